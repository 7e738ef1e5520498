// The wide string with shared, copy-on-write storage.
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "TextCodec.h"
#include "WideFormat.h"
#include "afx.h"

namespace {

// Storage header; the characters follow it directly.
struct CStringData
{
    // Counts the CString objects that share this block. Allocate starts it at 1, and the Release
    // that takes it from 1 to 0 frees the block.
    std::atomic<int> refs;
    int length;
    int capacity;  // characters, not counting the terminator
    int locked;    // a buffer handed out by GetBuffer is not shared
    wchar_t* data() noexcept { return reinterpret_cast<wchar_t*>(this + 1); }
};
static_assert(sizeof(CStringData) % alignof(wchar_t) == 0, "characters follow the header");

// The one empty string every empty CString points at; never written, never freed.
struct EmptyStorage
{
    CStringData header;
    wchar_t terminator;
};
// The terminator directly follows the header, so data() on this header yields a valid empty text.
// Capacity 0 leaves no room for characters.
EmptyStorage g_empty = {{{1}, 0, 0, 0}, L'\0'};

CStringData* EmptyData() noexcept
{
    return &g_empty.header;
}

// Steps back from the characters to their header. It works only for the start of a block's text,
// such as m_pszData, never for a caller's pointer or a position inside the text.
CStringData* HeaderOf(const wchar_t* psz) noexcept
{
    return reinterpret_cast<CStringData*>(const_cast<wchar_t*>(psz)) - 1;
}

// The longest text whose header, characters and terminator together still fit in an int byte
// count. With a 16-byte header and 4-byte characters that is (2147483647 - 16) / 4 - 1 =
// 536870906.
const int kMaxLength =
    (INT_MAX - static_cast<int>(sizeof(CStringData))) / static_cast<int>(sizeof(wchar_t)) - 1;

int CheckedSum(int a, int b)
{
    // The limit is compared with a subtraction because a + b could overflow before it was tested;
    // b is known not to be negative by then.
    if (a < 0 || b < 0 || a > kMaxLength - b) throw std::bad_alloc();
    return a + b;
}

// Returns a block that carries one reference, owned by the caller, with length 0. The caller
// copies its text in and then sets the length and the terminator.
CStringData* Allocate(int capacity)
{
    if (capacity < 0 || capacity > kMaxLength) throw std::bad_alloc();
    size_t bytes = sizeof(CStringData) + (static_cast<size_t>(capacity) + 1) * sizeof(wchar_t);
    void* mem = ::operator new(bytes);
    CStringData* d = new (mem) CStringData{{1}, 0, capacity, 0};
    d->data()[0] = L'\0';
    d->data()[capacity] = L'\0';
    return d;
}

// Gives up one reference. The shared empty storage is skipped because copies of it are not counted
// either.
void Release(CStringData* d) noexcept
{
    if (d == EmptyData()) return;
    // The acquire-release order makes writes done through other references visible to the thread
    // that frees the block.
    if (d->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        d->~CStringData();
        ::operator delete(d);
    }
}

int LengthOf(const wchar_t* psz) noexcept
{
    if (!psz) return 0;
    size_t n = wcslen(psz);
    return n > static_cast<size_t>(kMaxLength) ? kMaxLength : static_cast<int>(n);
}

bool IsTrimSpace(wchar_t ch) noexcept
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
}

// Going to upper case first and then to lower makes two lower-case letters that share one
// upper-case form compare equal.
wchar_t FoldCase(wchar_t ch) noexcept
{
    return zplatform::ToLowerChar(zplatform::ToUpperChar(ch));
}

}  // namespace

CString::CString() noexcept : m_pszData(EmptyData()->data()) {}

CString::CString(const CString& src) : m_pszData(EmptyData()->data())
{
    CStringData* d = HeaderOf(src.m_pszData);
    // A locked buffer may be written through the raw pointer from GetBuffer at any moment, so the
    // copy gets characters of its own. Otherwise the copy would change along with it.
    if (d->locked) {
        Assign(src.m_pszData, d->length);
    } else if (d != EmptyData()) {
        // Relaxed order is enough here: src already holds a reference, so the block cannot vanish
        // while the count goes up.
        d->refs.fetch_add(1, std::memory_order_relaxed);
        m_pszData = src.m_pszData;
    }
}

// Takes over the reference without touching the count; src must then point at the empty storage,
// or both destructors would release the same block.
CString::CString(CString&& src) noexcept : m_pszData(src.m_pszData)
{
    src.m_pszData = EmptyData()->data();
}

CString::CString(const wchar_t* psz) : m_pszData(EmptyData()->data())
{
    // An empty text leaves the shared empty storage as it is (objects made empty are many).
    if (psz && *psz) Assign(psz, LengthOf(psz));
}

// The length is taken as given, so zero characters inside the range become part of the text.
CString::CString(const wchar_t* pch, int nLength) : m_pszData(EmptyData()->data())
{
    if (pch && nLength > 0) Assign(pch, nLength);
}

CString::CString(const char* psz) : m_pszData(EmptyData()->data())
{
    if (!psz) return;
    std::wstring w = zplatform::WideFromNarrow(psz, strlen(psz));
    if (w.size() > static_cast<size_t>(kMaxLength)) throw std::bad_alloc();
    Assign(w.data(), static_cast<int>(w.size()));
}

CString::CString(wchar_t ch, int nRepeat) : m_pszData(EmptyData()->data())
{
    if (nRepeat <= 0) return;
    wchar_t* p = PrepareWrite(nRepeat);
    for (int i = 0; i < nRepeat; ++i) p[i] = ch;
    // PrepareWrite keeps the old length, which is 0 here, so the text counts only once the length
    // is set.
    SetLength(nRepeat);
}

CString::~CString()
{
    Release(HeaderOf(m_pszData));
}

CString& CString::operator=(const CString& src)
{
    if (src.m_pszData != m_pszData) {
        // The copy is made before anything is given up, so a failed allocation leaves this string
        // as it was. The old block goes away with the temporary.
        CString copy(src);
        std::swap(m_pszData, copy.m_pszData);
    }
    return *this;
}

// The two strings trade blocks, so src holds this string's former text until it is assigned or
// destroyed.
CString& CString::operator=(CString&& src) noexcept
{
    std::swap(m_pszData, src.m_pszData);
    return *this;
}

CString& CString::operator=(const wchar_t* psz)
{
    Assign(psz, LengthOf(psz));
    return *this;
}

CString& CString::operator=(const char* psz)
{
    CString copy(psz);
    std::swap(m_pszData, copy.m_pszData);
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    Assign(&ch, 1);
    return *this;
}

// Reads the stored count instead of scanning. After writing through GetBuffer it is out of date
// until ReleaseBuffer sets it.
int CString::GetLength() const noexcept
{
    return HeaderOf(m_pszData)->length;
}

BOOL CString::IsEmpty() const noexcept
{
    return GetLength() == 0;
}

void CString::Empty() noexcept
{
    Release(HeaderOf(m_pszData));
    m_pszData = EmptyData()->data();
}

wchar_t CString::GetAt(int nIndex) const noexcept
{
    // An index equal to the length is out of range too and gives the zero character.
    return (nIndex >= 0 && nIndex < GetLength()) ? m_pszData[nIndex] : L'\0';
}

void CString::SetAt(int nIndex, wchar_t ch)
{
    int len = GetLength();
    if (nIndex < 0 || nIndex >= len) return;
    PrepareWrite(len)[nIndex] = ch;
}

// Makes the buffer unique and at least nMinCapacity long, keeping the text.
wchar_t* CString::PrepareWrite(int nMinCapacity)
{
    CStringData* d = HeaderOf(m_pszData);
    // The empty storage counts as shared although its reference count is 1, since writing to it
    // would change every empty string.
    bool shared = d == EmptyData() || d->refs.load(std::memory_order_acquire) > 1;
    if (!shared && d->capacity >= nMinCapacity) return m_pszData;
    int capacity = nMinCapacity;
    if (!shared && d->capacity < nMinCapacity) {
        // Growing in place: leave room so that repeated appends stay linear.
        int grown = d->capacity > kMaxLength / 2 ? kMaxLength : d->capacity + d->capacity / 2;
        if (grown > capacity) capacity = grown;
    }
    // A capacity below the current length would cut the text when the block is shared, so callers
    // that want the text kept pass at least the length.
    int keep = d->length < capacity ? d->length : capacity;
    // The new block starts unlocked, and pointers taken from the old one no longer belong to this
    // string.
    CStringData* fresh = Allocate(capacity);
    wmemcpy(fresh->data(), m_pszData, static_cast<size_t>(keep));
    fresh->length = keep;
    fresh->data()[keep] = L'\0';
    Release(d);
    m_pszData = fresh->data();
    return m_pszData;
}

// Needs a block of its own with a capacity of at least nLength, normally from PrepareWrite;
// neither is checked here. The empty storage is left alone because it must not be written.
void CString::SetLength(int nLength) noexcept
{
    CStringData* d = HeaderOf(m_pszData);
    if (d == EmptyData()) return;
    d->length = nLength;
    m_pszData[nLength] = L'\0';
}

void CString::Assign(const wchar_t* pch, int nLength)
{
    if (!pch || nLength <= 0) {
        Empty();
        return;
    }
    // The source may lie inside this string's own buffer: copy into fresh storage.
    CStringData* fresh = Allocate(nLength);
    wmemcpy(fresh->data(), pch, static_cast<size_t>(nLength));
    fresh->length = nLength;
    fresh->data()[nLength] = L'\0';
    // The old block is released only after the copy, which allows assigning a string a part of its
    // own text.
    Release(HeaderOf(m_pszData));
    m_pszData = fresh->data();
}

void CString::Append(const wchar_t* pch, int nLength)
{
    if (!pch || nLength <= 0) return;
    int len = GetLength();
    int total = CheckedSum(len, nLength);
    CStringData* d = HeaderOf(m_pszData);
    // Writing in place needs a sole owner as well as room, otherwise the other holders of the
    // block would see their storage change.
    bool inPlace = d != EmptyData() && d->refs.load(std::memory_order_acquire) == 1 && d->capacity >= total;
    if (inPlace) {
        wmemmove(m_pszData + len, pch, static_cast<size_t>(nLength));
        SetLength(total);
        return;
    }
    // New storage first, so a source inside the old buffer stays valid while copied.
    int capacity = total;
    if (d != EmptyData() && len > 0) {
        // For "abcd" with capacity 4, appending one character needs 5 but reserves 4 + 2 = 6, so
        // one more character then fits without a new block.
        int grown = len > kMaxLength / 2 ? kMaxLength : len + len / 2;
        if (grown > capacity) capacity = grown;
    }
    CStringData* fresh = Allocate(capacity);
    wmemcpy(fresh->data(), m_pszData, static_cast<size_t>(len));
    wmemcpy(fresh->data() + len, pch, static_cast<size_t>(nLength));
    fresh->length = total;
    fresh->data()[total] = L'\0';
    Release(d);
    m_pszData = fresh->data();
}

CString& CString::operator+=(const CString& str)
{
    CString keep(str);  // str may be *this
    Append(keep.m_pszData, keep.GetLength());
    return *this;
}

CString& CString::operator+=(const wchar_t* psz)
{
    Append(psz, LengthOf(psz));
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    // r first shares the block of a. The append finds the count above 1, or the empty storage, and
    // moves r to a new block, so a is unchanged.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const wchar_t* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const wchar_t* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, wchar_t b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(wchar_t a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const wchar_t* psz) const noexcept
{
    // Null compares as an empty text. The comparison ends at the first zero character, even if the
    // stored length goes further.
    return wcscmp(m_pszData, psz ? psz : L"");
}

int CString::CompareNoCase(const wchar_t* psz) const noexcept
{
    const wchar_t* a = m_pszData;
    const wchar_t* b = psz ? psz : L"";
    for (;; ++a, ++b) {
        wchar_t ca = FoldCase(*a);
        wchar_t cb = FoldCase(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        // Testing for the end after the inequality makes a text that is a prefix of the other the
        // smaller one: "ab" against "ABC" gives -1.
        if (ca == L'\0') return 0;
    }
}

int CString::Find(wchar_t ch, int nStart) const noexcept
{
    int len = GetLength();
    // A start equal to the length is a miss here. The substring search below accepts it, so an
    // empty substring is found at the very end.
    if (nStart < 0 || nStart >= len) return -1;
    const wchar_t* p = wmemchr(m_pszData + nStart, ch, static_cast<size_t>(len - nStart));
    return p ? static_cast<int>(p - m_pszData) : -1;
}

int CString::Find(const wchar_t* pszSub, int nStart) const noexcept
{
    int len = GetLength();
    if (!pszSub || nStart < 0 || nStart > len) return -1;
    // The search stops at the first zero character, while the single-character search covers the
    // whole stored length.
    const wchar_t* p = wcsstr(m_pszData + nStart, pszSub);
    return p ? static_cast<int>(p - m_pszData) : -1;
}

int CString::ReverseFind(wchar_t ch) const noexcept
{
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pszData[i] == ch) return i;
    return -1;
}

CString CString::Mid(int nFirst, int nCount) const
{
    int len = GetLength();
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0 || nFirst >= len) return CString();
    // Written as a subtraction because nCount may be INT_MAX, as the one-argument Mid passes it,
    // and adding nFirst would overflow. "abcdef" with Mid(4, 10) is limited to 2 characters, "ef".
    if (nCount > len - nFirst) nCount = len - nFirst;
    // Asking for the whole text returns a copy that can share the block instead of duplicating it.
    if (nFirst == 0 && nCount == len) return *this;
    return CString(m_pszData + nFirst, nCount);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int len = GetLength();
    if (nCount < 0) return CString();
    if (nCount > len) nCount = len;
    // "abcdef" with Right(2) becomes Mid(4, 2), "ef". A count of 0 starts at the length, which Mid
    // answers with an empty string.
    return Mid(len - nCount, nCount);
}

namespace {

// The trimming calls share one shape: a predicate over the characters to drop.
template <class Pred>
void TrimEnds(CString& s, bool left, bool right, Pred drop)
{
    const wchar_t* p = s.GetString();
    int len = s.GetLength();
    // The text to keep is the half-open range from first to last: "  a " ends with first 2 and
    // last 3. In an all-blank text first reaches the end, the right-hand loop stops at once and
    // the result is empty.
    int first = 0, last = len;
    if (left)
        while (first < last && drop(p[first])) ++first;
    if (right)
        while (last > first && drop(p[last - 1])) --last;
    // With nothing to trim the string is not assigned, so it keeps sharing its block.
    if (first != 0 || last != len) s = s.Mid(first, last - first);
}

auto InSet(const wchar_t* set)
{
    // wcschr also finds the set's own terminator, so the zero character is excluded explicitly. A
    // null set drops nothing. Just the pointer is captured, so the set must outlive the predicate.
    return [set](wchar_t ch) { return set && ch != L'\0' && wcschr(set, ch) != nullptr; };
}

auto IsChar(wchar_t target)
{
    return [target](wchar_t ch) { return ch == target; };
}

}  // namespace

CString& CString::TrimLeft()
{
    TrimEnds(*this, true, false, IsTrimSpace);
    return *this;
}
CString& CString::TrimLeft(wchar_t chTarget)
{
    TrimEnds(*this, true, false, IsChar(chTarget));
    return *this;
}
CString& CString::TrimLeft(const wchar_t* pszTargets)
{
    TrimEnds(*this, true, false, InSet(pszTargets));
    return *this;
}
CString& CString::TrimRight()
{
    TrimEnds(*this, false, true, IsTrimSpace);
    return *this;
}
CString& CString::TrimRight(wchar_t chTarget)
{
    TrimEnds(*this, false, true, IsChar(chTarget));
    return *this;
}
CString& CString::TrimRight(const wchar_t* pszTargets)
{
    TrimEnds(*this, false, true, InSet(pszTargets));
    return *this;
}
CString& CString::Trim()
{
    TrimEnds(*this, true, true, IsTrimSpace);
    return *this;
}
CString& CString::Trim(wchar_t chTarget)
{
    TrimEnds(*this, true, true, IsChar(chTarget));
    return *this;
}
CString& CString::Trim(const wchar_t* pszTargets)
{
    TrimEnds(*this, true, true, InSet(pszTargets));
    return *this;
}

// Returns the length after the deletion. A negative index counts as 0, and a count past the end is
// cut to what is left.
int CString::Delete(int nIndex, int nCount)
{
    int len = GetLength();
    if (nIndex < 0) nIndex = 0;
    if (nCount <= 0 || nIndex >= len) return len;
    if (nCount > len - nIndex) nCount = len - nIndex;
    wchar_t* p = PrepareWrite(len);
    // "abcdef" with Delete(1, 2) moves the 3 characters "def" down to index 1, and SetLength then
    // ends the text at 4: "adef".
    wmemmove(p + nIndex, p + nIndex + nCount, static_cast<size_t>(len - nIndex - nCount));
    SetLength(len - nCount);
    return len - nCount;
}

int CString::Insert(int nIndex, wchar_t ch)
{
    // The temporary string lives until the inner Insert returns, so its characters stay valid for
    // the whole call.
    return Insert(nIndex, CString(ch).m_pszData);
}

int CString::Insert(int nIndex, const wchar_t* psz)
{
    int len = GetLength();
    int n = LengthOf(psz);
    if (n == 0) return len;
    if (nIndex < 0) nIndex = 0;
    if (nIndex > len) nIndex = len;
    // The result is built in a separate string, so psz may point into this one, and a failed
    // allocation leaves this text unchanged. An index past the end has become an append.
    CString result(m_pszData, nIndex);
    result.Append(psz, n);
    result.Append(m_pszData + nIndex, len - nIndex);
    std::swap(m_pszData, result.m_pszData);
    return GetLength();
}

int CString::Replace(wchar_t chOld, wchar_t chNew)
{
    int len = GetLength();
    int count = 0;
    for (int i = 0; i < len; ++i) {
        if (m_pszData[i] != chOld) continue;
        // The block is separated at the first match only; later calls return the same buffer.
        // m_pszData has to be read afresh in each round because that first call may have replaced
        // it.
        PrepareWrite(len)[i] = chNew;
        ++count;
    }
    return count;
}

int CString::Replace(const wchar_t* pszOld, const wchar_t* pszNew)
{
    int oldLen = LengthOf(pszOld);
    if (oldLen == 0) return 0;
    int newLen = LengthOf(pszNew);
    int len = GetLength();
    CString result;
    int count = 0;
    int pos = 0;
    for (;;) {
        const wchar_t* hit = wcsstr(m_pszData + pos, pszOld);
        if (!hit) break;
        int at = static_cast<int>(hit - m_pszData);
        result.Append(m_pszData + pos, at - pos);
        result.Append(pszNew, newLen);
        // The search resumes behind the match in the old text, so replaced text is never searched
        // again. Replacing "aa" by "b" in "aaa" finds one match and gives "ba".
        pos = at + oldLen;
        ++count;
    }
    if (count == 0) return 0;
    // The tail is copied by length, so characters behind an embedded zero are kept although the
    // search does not reach them.
    result.Append(m_pszData + pos, len - pos);
    std::swap(m_pszData, result.m_pszData);
    return count;
}

CString& CString::MakeUpper()
{
    int len = GetLength();
    for (int i = 0; i < len; ++i) {
        wchar_t up = zplatform::ToUpperChar(m_pszData[i]);
        // Writing only on a real difference leaves a text that is already in upper case in its
        // shared block.
        if (up != m_pszData[i]) PrepareWrite(len)[i] = up;
    }
    return *this;
}

CString& CString::MakeLower()
{
    int len = GetLength();
    for (int i = 0; i < len; ++i) {
        wchar_t low = zplatform::ToLowerChar(m_pszData[i]);
        if (low != m_pszData[i]) PrepareWrite(len)[i] = low;
    }
    return *this;
}

// The returned buffer belongs to the string and holds at least the requested characters plus a
// terminator. The caller ends writing with ReleaseBuffer, which restores the length and lets
// copies share the block again.
wchar_t* CString::GetBuffer(int nMinBufferLength)
{
    int len = GetLength();
    int need = nMinBufferLength > len ? nMinBufferLength : len;
    // Asking for at least 1 forces PrepareWrite to leave the shared empty storage, which must be
    // neither written nor locked.
    if (need == 0) need = 1;  // a writable buffer even for an empty string
    wchar_t* p = PrepareWrite(need);
    HeaderOf(p)->locked = 1;
    return p;
}

wchar_t* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0) nNewLength = 0;
    wchar_t* p = GetBuffer(nNewLength);
    // The length is set before the caller writes. Characters beyond the old text have no defined
    // content until then, and a smaller length cuts the text.
    SetLength(nNewLength);
    return p;
}

void CString::ReleaseBuffer(int nNewLength)
{
    CStringData* d = HeaderOf(m_pszData);
    if (d == EmptyData()) return;
    if (d->refs.load(std::memory_order_acquire) > 1) {
        // Released without GetBuffer while shared: never change the other copies.
        PrepareWrite(d->length);
        d = HeaderOf(m_pszData);
    }
    // A negative length means the text ends at its first zero character, looked for within the
    // capacity only: after GetBuffer(10) and writing "abc" with its terminator it becomes 3. A
    // length above the capacity is reduced to it.
    if (nNewLength < 0 || nNewLength > d->capacity)
        nNewLength = nNewLength < 0 ? static_cast<int>(wcsnlen(m_pszData, static_cast<size_t>(d->capacity)))
                                    : d->capacity;
    d->locked = 0;
    SetLength(nNewLength);
}

void CString::FormatV(const wchar_t* pszFormat, va_list args)
{
    // Formatting goes to separate storage first, so an argument may point at this string's own
    // text.
    std::wstring out;
    zplatform::FormatWide(out, pszFormat, args);
    if (out.size() > static_cast<size_t>(kMaxLength)) throw std::bad_alloc();
    Assign(out.data(), static_cast<int>(out.size()));
}

void CString::AppendFormatV(const wchar_t* pszFormat, va_list args)
{
    std::wstring out;
    zplatform::FormatWide(out, pszFormat, args);
    if (out.size() > static_cast<size_t>(kMaxLength)) throw std::bad_alloc();
    // As the text is complete before the append, a failure while formatting leaves the string
    // unchanged.
    Append(out.data(), static_cast<int>(out.size()));
}

void CString::Format(const wchar_t* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // FormatV can throw, for instance when memory runs out, and va_end must run on that path too
    // before the exception goes on.
    try {
        FormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void CString::AppendFormat(const wchar_t* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    try {
        AppendFormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}
