// Growable array of strings.
#include <new>
#include <utility>

#include "afx.h"

namespace {

// What out-of-range reads answer; never handed out for writing.
const CString g_noString;

}  // namespace

// An empty array owns no buffer. Afterwards slots 0 to m_nSize - 1 hold the elements, and slots
// from there up to m_nMaxSize are spare and kept empty.
CStringArray::CStringArray() noexcept : m_pData(nullptr), m_nSize(0), m_nMaxSize(0) {}

CStringArray::~CStringArray()
{
    delete[] m_pData;
}

void CStringArray::Reserve(INT_PTR nCapacity)
{
    // Never shrinks. Growth is by 16 or by half, so capacity reached one Add at a time runs 0, 16,
    // 24, 36, 54; a larger request is taken exactly.
    if (nCapacity <= m_nMaxSize) return;
    INT_PTR grown = m_nMaxSize + (m_nMaxSize < 16 ? 16 : m_nMaxSize / 2);
    if (grown > nCapacity) nCapacity = grown;
    // Allocated before anything else changes, so a throwing allocation leaves the array as it was.
    CString* fresh = new CString[static_cast<size_t>(nCapacity)];
    for (INT_PTR i = 0; i < m_nSize; ++i) fresh[i] = std::move(m_pData[i]);
    delete[] m_pData;
    m_pData = fresh;
    m_nMaxSize = nCapacity;
}

void CStringArray::SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/)
{
    if (nNewSize < 0) nNewSize = 0;
    if (nNewSize > m_nSize) {
        Reserve(nNewSize);
    } else {
        // Dropped slots are emptied but keep their place in the buffer, so growing again later
        // shows empty strings rather than old text.
        for (INT_PTR i = nNewSize; i < m_nSize; ++i) m_pData[i].Empty();
    }
    m_nSize = nNewSize;
}

void CStringArray::RemoveAll()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
}

const CString& CStringArray::GetAt(INT_PTR nIndex) const noexcept
{
    return (nIndex >= 0 && nIndex < m_nSize) ? m_pData[nIndex] : g_noString;
}

void CStringArray::SetAt(INT_PTR nIndex, const CString& str)
{
    if (nIndex >= 0 && nIndex < m_nSize) m_pData[nIndex] = str;
}

CString& CStringArray::ElementAt(INT_PTR nIndex) noexcept
{
    if (nIndex >= 0 && nIndex < m_nSize) return m_pData[nIndex];
    // A writable stand-in, emptied on every bad access, keeps a bad index from
    // touching memory outside the array.
    thread_local CString scratch;
    scratch.Empty();
    return scratch;
}

INT_PTR CStringArray::Add(const CString& str)
{
    CString keep(str);  // str may be an element that growing moves
    Reserve(m_nSize + 1);
    m_pData[m_nSize] = std::move(keep);
    // Answers the index of the new element, which is the size before the increment.
    return m_nSize++;
}

INT_PTR CStringArray::Append(const CStringArray& src)
{
    INT_PTR oldSize = m_nSize;
    // The count is taken first and src.m_pData is read only after Reserve, so appending an array
    // to itself doubles it.
    INT_PTR count = src.m_nSize;
    Reserve(m_nSize + count);
    for (INT_PTR i = 0; i < count; ++i) m_pData[m_nSize + i] = src.m_pData[i];
    m_nSize += count;
    return oldSize;
}

void CStringArray::Copy(const CStringArray& src)
{
    if (&src == this) return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

void CStringArray::InsertAt(INT_PTR nIndex, const CString& str, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0) return;
    // Copied because str may be an element that the shifting below overwrites.
    CString keep(str);
    if (nIndex >= m_nSize) {
        // Past the end: the array grows to take the new elements there.
        SetSize(nIndex + nCount);
    } else {
        INT_PTR oldSize = m_nSize;
        SetSize(m_nSize + nCount);
        // Runs from the back because the ranges can overlap: inserting 2 at index 1 of 3 elements
        // moves 2 to 4, then 1 to 3.
        for (INT_PTR i = oldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = keep;
}

void CStringArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nIndex >= m_nSize || nCount <= 0) return;
    // Compares with what is left instead of adding nIndex and nCount, which could overflow.
    if (nCount > m_nSize - nIndex) nCount = m_nSize - nIndex;
    for (INT_PTR i = nIndex + nCount; i < m_nSize; ++i) m_pData[i - nCount] = std::move(m_pData[i]);
    SetSize(m_nSize - nCount);
}
