/*
 * Files named lists of strings and copies them into a variable scope on request. Open and Save
 * walk the same layout, so a change to one needs the same change in the other, and both return 0
 * at the first filer call that fails. Open appends a list only once all its values are read, so a
 * failed read leaves the lists completed before it.
 */
#include "VrexVarListRecord.h"

#include "GeomVarListScope.h"

VREX_DEFINE_MEMBERS(CVrexVarListRecord, AcDbObject, L"VREX_VARIABLELIST", CVrexRxClass::kProxyObject)

namespace {
const wchar_t kMarker[] = L"CVrexVarListRecord";
const char kVersion = 0;
// Counts are filed as a short: 32767 survives the casts in Save, while 32768 would turn negative
// and read back as no entries.
const int kMaxCount = 0x7FFF;
}  // namespace

CVrexVarListRecord::CVrexVarListRecord() {}

CVrexVarListRecord::CVrexVarListRecord(const CVrexVarListRecord& other)
    : CVrexFiled(other), m_aLists(other.m_aLists)
{}

CVrexVarListRecord& CVrexVarListRecord::operator=(const CVrexVarListRecord& other)
{
    if (this != &other) {
        CVrexFiled::operator=(other);
        m_aLists = other.m_aLists;
    }
    return *this;
}

CVrexVarListRecord::~CVrexVarListRecord() {}

int CVrexVarListRecord::Open(CVrexFiler* pFiler)
{
    // Cleared before the null check, so a failed Open leaves none of the earlier lists.
    m_aLists.setLogicalLength(0);
    char cVersion = 0;
    short nLists = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion) || cVersion != kVersion ||
        !pFiler->get(&nLists))
        return 0;
    // Lists and values are appended as they are read: a count from the file sizes nothing.
    for (int i = 0; i < nLists; ++i) {
        CString name;
        short nValues = 0;
        if (!pFiler->get(&name) || !pFiler->get(&nValues)) return 0;
        CGeomVarListItem item(name);
        for (int k = 0; k < nValues; ++k) {
            CString value;
            if (!pFiler->get(&value)) return 0;
            item.m_aValues.append(value);
        }
        m_aLists.append(item);
    }
    return 1;
}

int CVrexVarListRecord::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr || m_aLists.length() > kMaxCount) return 0;
    const short nLists = short(m_aLists.length());
    if (!pFiler->setHead(kMarker, kVersion) || !pFiler->set(nLists)) return 0;
    for (int i = 0; i < m_aLists.length(); ++i) {
        const CGeomVarListItem& item = m_aLists[i];
        // Tested only when its list is reached, so a refusal here comes after the head and earlier
        // lists were written.
        if (item.m_aValues.length() > kMaxCount) return 0;
        const short nValues = short(item.m_aValues.length());
        if (!pFiler->set(CString(item.getName())) || !pFiler->set(nValues)) return 0;
        for (int k = 0; k < nValues; ++k) {
            if (!pFiler->set(item.m_aValues[k])) return 0;
        }
    }
    return 1;
}

void CVrexVarListRecord::GetVariable(CGeomVarListScope& scope) const
{
    assertReadEnabled();
    // A copy first: the scope may hold what this record is built from.
    const AcObjArray<CGeomVarListItem> lists(m_aLists);
    scope.clear();
    for (int i = 0; i < lists.length(); ++i) scope.AddVariable(lists[i]);
}
