/*
 * Keeps the display records of an object family, looks them up by object type, and translates
 * lineweight codes for the host and for display. Lookups go through the member GetRecord, a linear
 * search, and both single-record AddRecord forms consult it before appending, which is what keeps
 * a type from being added twice. The static forms add a null check and then call the members.
 * CheckLayerRecords rebuilds the list from the kinds that m_nType calls for, so the type has to be
 * set before it runs.
 */
#include "GeomLayerSet.h"

#include "GeomFilerField.h"

// After the three special codes, the values are widths in hundredths of a millimetre, in ascending
// order: 25 is 0.25 mm.
const VrexDb::LineWeight CGeomLayerSet::g_aLineWeight[] = {VrexDb::kLnWtByLayer,
                                                           VrexDb::kLnWtByBlock,
                                                           VrexDb::kLnWtByLwDefault,
                                                           static_cast<VrexDb::LineWeight>(0),
                                                           static_cast<VrexDb::LineWeight>(5),
                                                           static_cast<VrexDb::LineWeight>(9),
                                                           static_cast<VrexDb::LineWeight>(13),
                                                           static_cast<VrexDb::LineWeight>(15),
                                                           static_cast<VrexDb::LineWeight>(18),
                                                           static_cast<VrexDb::LineWeight>(20),
                                                           static_cast<VrexDb::LineWeight>(25),
                                                           static_cast<VrexDb::LineWeight>(30),
                                                           static_cast<VrexDb::LineWeight>(35),
                                                           static_cast<VrexDb::LineWeight>(40),
                                                           static_cast<VrexDb::LineWeight>(50),
                                                           static_cast<VrexDb::LineWeight>(53),
                                                           static_cast<VrexDb::LineWeight>(60),
                                                           static_cast<VrexDb::LineWeight>(70),
                                                           static_cast<VrexDb::LineWeight>(80),
                                                           static_cast<VrexDb::LineWeight>(90),
                                                           static_cast<VrexDb::LineWeight>(100),
                                                           static_cast<VrexDb::LineWeight>(106),
                                                           static_cast<VrexDb::LineWeight>(120),
                                                           static_cast<VrexDb::LineWeight>(140),
                                                           static_cast<VrexDb::LineWeight>(158),
                                                           static_cast<VrexDb::LineWeight>(200),
                                                           static_cast<VrexDb::LineWeight>(211)};

// The header declares the array without a bound, so its size can be taken only here, after the
// definition. Other code needs this count to walk the table.
const int CGeomLayerSet::g_nLineWeight = static_cast<int>(sizeof(g_aLineWeight) / sizeof(g_aLineWeight[0]));

VrexDb::LineWeight CGeomLayerSet::HostLineWeight(int nCode)
{
    // Only an exact match counts and nothing is rounded: 25 returns itself, while 27 falls through
    // to by layer.
    for (VrexDb::LineWeight nWeight : g_aLineWeight)
        if (nCode == nWeight) return nWeight;
    return VrexDb::kLnWtByLayer;
}

int CGeomLayerSet::g_nLWUnits = 0;

namespace {

// Part kinds every duct set carries, in the order the layer tables list them:
// connectors, the fitting's extra shells, rod, collar, damper, the three
// vanes, internal and external stiffeners, connector accessories, duct
// grille, access door.
const char kDuctKinds[] = {9, 10, 11, 19, 26, 25, 29, 30, 31, 20, 39, 46, 50, 49};
const char kPipeKinds[] = {11};

}  // namespace

CGeomLayerSet::CGeomLayerSet() : m_nType(0), m_aRecord() {}

CGeomLayerSet::CGeomLayerSet(const CGeomLayerSet& other) : m_nType(other.m_nType), m_aRecord(other.m_aRecord)
{}

CGeomLayerSet::~CGeomLayerSet() {}

CGeomLayerSet& CGeomLayerSet::operator=(const CGeomLayerSet& other)
{
    m_nType = other.m_nType;
    m_aRecord = other.m_aRecord;  // the array ignores assignment to itself
    return *this;
}

// Both sides are narrowed to signed char because a record keeps its type in a char, so a type
// above 127 compares alike whether char is signed or not. The result points into m_aRecord and
// holds only until the array next grows or is replaced.
CGeomLayerParam* CGeomLayerSet::GetRecord(_OBJECTTYPE nType)
{
    const signed char nKey = static_cast<signed char>(nType);
    for (int i = 0; i < m_aRecord.length(); ++i)
        if (static_cast<signed char>(m_aRecord[i].m_nType) == nKey) return &m_aRecord[i];
    return nullptr;
}

const CGeomLayerParam* CGeomLayerSet::GetRecord(_OBJECTTYPE nType) const
{
    return const_cast<CGeomLayerSet*>(this)->GetRecord(nType);
}

CGeomLayerParam* CGeomLayerSet::AddRecord(const CGeomLayerParam& record)
{
    // An existing record is overwritten in place, so it keeps its position in the list. A record
    // that already lives in this array always finds a match here, so the append below never gets a
    // reference into the array it is growing.
    CGeomLayerParam* pRecord = GetRecord(static_cast<_OBJECTTYPE>(record.m_nType));
    if (pRecord) {
        *pRecord = record;
        return pRecord;
    }
    m_aRecord.append(record);
    return &m_aRecord[m_aRecord.length() - 1];
}

CGeomLayerParam* CGeomLayerSet::AddRecord(_OBJECTTYPE nType)
{
    CGeomLayerParam* pRecord = GetRecord(nType);
    // Unlike the overload that takes a record, this one leaves an existing record's settings as
    // they are.
    if (pRecord) return pRecord;
    CGeomLayerParam record;
    record.m_nType = static_cast<char>(nType);
    m_aRecord.append(record);
    return &m_aRecord[m_aRecord.length() - 1];
}

void CGeomLayerSet::AddRecord(const AcObjArray<CGeomLayerParam>& aRecord)
{
    if (&aRecord == &m_aRecord) return;  // every record would replace itself
    // This merges rather than replaces: types absent from the source keep their records, and where
    // the source repeats a type, its last record wins.
    for (int i = 0; i < aRecord.length(); ++i) AddRecord(aRecord[i]);
}

void CGeomLayerSet::AddRecord(const CGeomLayerSet& other)
{
    AddRecord(other.m_aRecord);
}

int CGeomLayerSet::InitRecord(CGeomLayerParam& record) const
{
    // The caller sets m_nType in the record as the search key. When nothing matches, the record is
    // left untouched.
    const CGeomLayerParam* pRecord = GetRecord(static_cast<_OBJECTTYPE>(record.m_nType));
    if (!pRecord) return 0;
    record = *pRecord;
    return 1;
}

int CGeomLayerSet::IsVisible(_OBJECTTYPE nType) const
{
    const CGeomLayerParam* pRecord = GetRecord(nType);
    // A type without a record counts as visible, so only an explicit record can hide it.
    return pRecord ? pRecord->m_bVisible : 1;
}

CGeomLayerParam* CGeomLayerSet::GetRecord(CGeomLayerSet* pSet, _OBJECTTYPE nType)
{
    return pSet ? pSet->GetRecord(nType) : nullptr;
}

const CGeomLayerParam* CGeomLayerSet::GetRecord(const CGeomLayerSet* pSet, _OBJECTTYPE nType)
{
    return pSet ? pSet->GetRecord(nType) : nullptr;
}

CGeomLayerParam* CGeomLayerSet::AddRecord(CGeomLayerSet* pSet, const CGeomLayerParam& record)
{
    return pSet ? pSet->AddRecord(record) : nullptr;
}

CGeomLayerParam* CGeomLayerSet::AddRecord(CGeomLayerSet* pSet, _OBJECTTYPE nType)
{
    return pSet ? pSet->AddRecord(nType) : nullptr;
}

int CGeomLayerSet::InitRecord(const CGeomLayerSet* pSet, CGeomLayerParam& record)
{
    return pSet ? pSet->InitRecord(record) : 0;
}

int CGeomLayerSet::IsVisible(const CGeomLayerSet* pSet, _OBJECTTYPE nType)
{
    return pSet ? pSet->IsVisible(nType) : 1;
}

// Required kinds keep their existing settings, missing ones get a default record, and other kinds
// are dropped. A set whose type is neither duct nor pipe requires nothing, so its records are
// cleared.
int CGeomLayerSet::CheckLayerRecords()
{
    const char* pKinds = nullptr;
    int nKinds = 0;
    if (m_nType == kObjectDuct) {
        pKinds = kDuctKinds;
        nKinds = static_cast<int>(sizeof(kDuctKinds));
    } else if (m_nType == kObjectPipe) {
        pKinds = kPipeKinds;
        nKinds = static_cast<int>(sizeof(kPipeKinds));
    }

    // The length test catches surplus records, which the loop never looks at. With equal lengths
    // and every required kind found, there is no room for an extra or a duplicate: 15 records that
    // include all 14 duct kinds still count as changed.
    int bChanged = nKinds != m_aRecord.length() ? 1 : 0;
    // Built apart from m_aRecord, because GetRecord keeps searching the old records during the
    // loop.
    AcObjArray<CGeomLayerParam> aRequired;
    for (int i = 0; i < nKinds; ++i) {
        const CGeomLayerParam* pRecord = GetRecord(static_cast<_OBJECTTYPE>(pKinds[i]));
        if (pRecord) {
            aRequired.append(*pRecord);
        } else {
            aRequired.append(CGeomLayerParam(pKinds[i], 1, 256, VrexDb::kLnWtByLayer, L"ByLayer", 1.0));
            bChanged = 1;
        }
    }
    if (bChanged) m_aRecord = aRequired;
    return bChanged;
}

CString CGeomLayerSet::getLineWeightDisplayName(VrexDb::LineWeight nLineWeight)
{
    // The three special codes are not widths, so they must be named before the arithmetic below.
    switch (nLineWeight) {
        case VrexDb::kLnWtByLwDefault:
            return CString(L"ByDefault");
        case VrexDb::kLnWtByBlock:
            return CString(L"ByBlock");
        case VrexDb::kLnWtByLayer:
            return CString(L"ByLayer");
        default:
            break;
    }
    // Code 25 is 0.25 mm, shown as 0.25 mm, or in inches as 0.25 / 25.4 = 0.00984, rounded to
    // 0.010.
    const double fMillimetres = static_cast<int>(nLineWeight) * 0.01;
    CString str;
    if (g_nLWUnits == 1)
        str.Format(L"%0.2f mm", fMillimetres);
    else
        str.Format(L"%0.3f\"", fMillimetres / 25.4);
    return str;
}

int CGeomLayerSet::Open(IGeomFiler* pFiler)
{
    // The type is cleared first, so a record with an unknown version leaves the set untyped,
    // though the earlier records stay in the array.
    m_nType = 0;
    char nVersion = 0;
    if (!pFiler->get(&nVersion) || nVersion != 0) return 0;
    short nCount = 0;
    if (!GeomGetLowByte(pFiler, m_nType) || !pFiler->get(&nCount)) return 0;
    return CGeomLayerParam::OpenArray(pFiler, m_aRecord, nCount);
}

int CGeomLayerSet::Save(IGeomFiler* pFiler) const
{
    // The leading 0 is the only version that Open accepts. The type goes out as one byte, which is
    // enough for 3 and 36.
    return GeomSetByte(pFiler, 0) && GeomSetByte(pFiler, m_nType) &&
           CGeomLayerParam::SaveArray(pFiler, m_aRecord);
}
