/*
 * Holds ordered (name, display) pairs and defines the process-wide lists, which are constructed
 * empty. Entries are added with the name to store and the text to show; LoadDisplayName can then
 * replace the texts by position with those of a string resource, and SortDisplay reorders the
 * pairs. Because loading matches line to entry by position, it has to come before sorting. The two
 * GetShape functions also rely on position, in g_listShape.
 */
#include "GeomVarEnumList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GeomVarDblList.h"
#include "windows.h"

// The process-wide lists are defined together so that they are built in one
// known order at load (the number lists first) and destroyed in reverse at unload.
CGeomVarDblList CGeomVarDblList::g_listDuctSize;
CGeomVarDblList CGeomVarDblList::g_listPipeAngles;
CGeomVarDblList CGeomVarDblList::g_listPipeDiams;
CGeomVarDblList CGeomVarDblList::g_listPipeLength;

CGeomVarEnumList CGeomVarEnumList::g_listAccessories;
CGeomVarEnumList CGeomVarEnumList::g_listAlMaterial;
CGeomVarEnumList CGeomVarEnumList::g_listConnOval;
CGeomVarEnumList CGeomVarEnumList::g_listConnRect;
CGeomVarEnumList CGeomVarEnumList::g_listConnRound;
CGeomVarEnumList CGeomVarEnumList::g_listCouplingCatalogs;
CGeomVarEnumList CGeomVarEnumList::g_listDamperOval;
CGeomVarEnumList CGeomVarEnumList::g_listDamperRect;
CGeomVarEnumList CGeomVarEnumList::g_listDamperRound;
CGeomVarEnumList CGeomVarEnumList::g_listDrawProfile;
CGeomVarEnumList CGeomVarEnumList::g_listFlangeType;
CGeomVarEnumList CGeomVarEnumList::g_listFloor;
CGeomVarEnumList CGeomVarEnumList::g_listFont;
CGeomVarEnumList CGeomVarEnumList::g_listFrameType;
CGeomVarEnumList CGeomVarEnumList::g_listGauge;
CGeomVarEnumList CGeomVarEnumList::g_listHand;
CGeomVarEnumList CGeomVarEnumList::g_listHandleType;
CGeomVarEnumList CGeomVarEnumList::g_listJoint;
CGeomVarEnumList CGeomVarEnumList::g_listLock;
CGeomVarEnumList CGeomVarEnumList::g_listManufac;
CGeomVarEnumList CGeomVarEnumList::g_listMarkAs;
CGeomVarEnumList CGeomVarEnumList::g_listMaterial;
CGeomVarEnumList CGeomVarEnumList::g_listMount;
CGeomVarEnumList CGeomVarEnumList::g_listNoYes;
CGeomVarEnumList CGeomVarEnumList::g_listOffsetMode;
CGeomVarEnumList CGeomVarEnumList::g_listOrientOval;
CGeomVarEnumList CGeomVarEnumList::g_listOrientRect;
CGeomVarEnumList CGeomVarEnumList::g_listOvalExplode;
CGeomVarEnumList CGeomVarEnumList::g_listOvalSpin;
CGeomVarEnumList CGeomVarEnumList::g_listPatternName;
CGeomVarEnumList CGeomVarEnumList::g_listPatternType;
CGeomVarEnumList CGeomVarEnumList::g_listPipeJoint;
CGeomVarEnumList CGeomVarEnumList::g_listPipeMaterial;
CGeomVarEnumList CGeomVarEnumList::g_listPipeSystem;
CGeomVarEnumList CGeomVarEnumList::g_listPosition;
CGeomVarEnumList CGeomVarEnumList::g_listPressureClass;
CGeomVarEnumList CGeomVarEnumList::g_listRackPosition;
CGeomVarEnumList CGeomVarEnumList::g_listRadiusVane;
CGeomVarEnumList CGeomVarEnumList::g_listRadiusVanesMethod;
CGeomVarEnumList CGeomVarEnumList::g_listRoundVane;
CGeomVarEnumList CGeomVarEnumList::g_listSeam;
// Position carries meaning here: entries 0, 1 and 2 must stay rectangular, round and oval, because
// both GetShape functions translate between index and shape code. Sorting this list or inserting
// near its front would change the codes.
CGeomVarEnumList CGeomVarEnumList::g_listShape;
CGeomVarEnumList CGeomVarEnumList::g_listSide;
CGeomVarEnumList CGeomVarEnumList::g_listSingleDouble;
CGeomVarEnumList CGeomVarEnumList::g_listSpecInstr;
CGeomVarEnumList CGeomVarEnumList::g_listSpecification;
CGeomVarEnumList CGeomVarEnumList::g_listStifExt;
CGeomVarEnumList CGeomVarEnumList::g_listSysNo;
CGeomVarEnumList CGeomVarEnumList::g_listTapPosition;
CGeomVarEnumList CGeomVarEnumList::g_listTapType;
CGeomVarEnumList CGeomVarEnumList::g_listTextAlign;
CGeomVarEnumList CGeomVarEnumList::g_listTieRod;
CGeomVarEnumList CGeomVarEnumList::g_listTurningVane;
CGeomVarEnumList CGeomVarEnumList::g_listUnitModel;
CGeomVarEnumList CGeomVarEnumList::g_listZone;

CGeomVarEnumList::CGeomVarEnumList() {}

CGeomVarEnumList::CGeomVarEnumList(const CGeomVarEnumList& other)
{
    *this = other;
}

CGeomVarEnumList& CGeomVarEnumList::operator=(const CGeomVarEnumList& other)
{
    if (this != &other) m_entries = other.m_entries;
    return *this;
}

CGeomVarEnumList::~CGeomVarEnumList() {}

void CGeomVarEnumList::AddName(LPCTSTR szName)
{
    // The name doubles as display text until LoadDisplayName replaces it.
    AddValue(szName, szName);
}

void CGeomVarEnumList::AddValue(LPCTSTR szName, LPCTSTR szDisplay)
{
    // Equal names are not refused; FindName then finds the earliest of them.
    m_entries.append(Entry(CString(szName), CString(szDisplay)));
}

void CGeomVarEnumList::InsertValue(int nIndex, LPCTSTR szName, LPCTSTR szDisplay)
{
    // The upper bound is inclusive, unlike in GetName: with three entries, 3 is accepted here and
    // 4 is ignored.
    if (nIndex < 0 || nIndex > m_entries.length()) return;
    m_entries.insertAt(nIndex, Entry(CString(szName), CString(szDisplay)));
}

int CGeomVarEnumList::FindName(LPCTSTR szName) const
{
    // A null text counts as not found, so GetShape passes null on without a check of its own.
    if (!szName) return -1;
    for (int i = 0; i < m_entries.length(); ++i)
        if (m_entries[i].first.CompareNoCase(szName) == 0) return i;
    return -1;
}

int CGeomVarEnumList::FindDisplay(LPCTSTR szDisplay) const
{
    if (!szDisplay) return -1;
    for (int i = 0; i < m_entries.length(); ++i)
        if (m_entries[i].second.CompareNoCase(szDisplay) == 0) return i;
    return -1;
}

LPCTSTR CGeomVarEnumList::GetName(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_entries.length()) return nullptr;
    // The pointer refers to the entry's own string, so it must not be kept across a change to the
    // list.
    return m_entries[nIndex].first;
}

LPCTSTR CGeomVarEnumList::GetDisplay(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_entries.length()) return nullptr;
    return m_entries[nIndex].second;
}

int CGeomVarEnumList::LoadDisplayName(HINSTANCE hModule, UINT nId)
{
    const int kBufferSize = 260;
    wchar_t buffer[kBufferSize];
    // At most 259 characters arrive, since LoadStringW cuts a longer string to leave room for the
    // terminator. Lines beyond the cut are lost and count as absent below.
    int nLength = LoadStringW(hModule, nId, buffer, kBufferSize);
    // The entries are still untouched here, so a missing string leaves the old texts in place.
    if (nLength <= 0) return 0;
    if (nLength >= kBufferSize) nLength = kBufferSize - 1;

    // One display text per line; runs of line feeds are one separator.
    const wchar_t* p = buffer;
    const wchar_t* const pEnd = buffer + nLength;
    // With two entries, "\nRed\n\nBlue" gives Red and Blue: leading and doubled line feeds are
    // skipped, so no line can supply an empty text.
    for (int i = 0; i < m_entries.length(); ++i) {
        while (p < pEnd && *p == L'\n') ++p;
        // Entries filled so far keep their new texts. With three entries and two lines, the first
        // two change, the third keeps its old text and the result is 0.
        if (p == pEnd) return 0;
        const wchar_t* q = p;
        while (q < pEnd && *q != L'\n') ++q;
        // The line ends at a line feed, not a null, so it is copied into a terminated string
        // first.
        m_entries[i].second = CString(std::wstring(p, q).c_str());
        p = q;
    }
    // Lines left over after the last entry are ignored.
    return 1;
}

int CGeomVarEnumList::compareDisplay(const Entry& a, const Entry& b)
{
    return a.second.CompareNoCase(b.second);
}

void CGeomVarEnumList::SortDisplay()
{
    // Sorted outside the array: its items own strings and must be moved by assignment.
    std::vector<Entry> entries(m_entries.asArrayPtr(), m_entries.asArrayPtr() + m_entries.length());
    // The comparison must be strict, as std::sort requires. The sort is not stable, so entries
    // whose display texts differ only in case may end up in either order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return compareDisplay(a, b) < 0; });
    for (int i = 0; i < m_entries.length(); ++i) m_entries[i] = entries[static_cast<size_t>(i)];
}

void CGeomVarEnumList::RemoveAll()
{
    // Gives up the storage as well as the entries.
    m_entries.setPhysicalLength(0);
}

int CGeomVarEnumList::Size() const
{
    return m_entries.length();
}

CString CGeomVarEnumList::GetShape(_GEOMNODETYPE nShape)
{
    // Codes run from 1 and entries from 0, so round, code 2, reads entry 1.
    if (nShape < kGeomNodeRect || nShape > kGeomNodeOval) return CString();
    LPCTSTR szName = g_listShape.GetName(nShape - 1);
    return szName ? CString(szName) : CString();
}

_GEOMNODETYPE CGeomVarEnumList::GetShape(LPCTSTR szName)
{
    // The place of the match decides, not its spelling. A name found at entry 3 or later gives
    // kGeomNodeNone, just like one not found.
    switch (g_listShape.FindName(szName)) {
        case 0:
            return kGeomNodeRect;
        case 1:
            return kGeomNodeRound;
        case 2:
            return kGeomNodeOval;
        default:
            return kGeomNodeNone;
    }
}
