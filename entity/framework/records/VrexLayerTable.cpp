/*
 * Keeps a drawing's display records for duct and pipe parts and puts them on the host's drawing
 * traits around a part. A table comes from the document dictionary, or from a lazily built
 * process-wide fallback when the drawing has none; either way it is taken with openLayerForDraw
 * and handed back with closeLayerForDraw. A push saves the current traits in the table itself and
 * the matching pop restores them, so the two must be paired on the same table. The static services
 * look up or create host layers and linetypes, and turn ByLayer and ByBlock values into concrete
 * ones by reading the entity's layer or owner.
 */
#include "VrexLayerTable.h"

#include "GeomArray.h"
#include "GeomColor.h"
#include "GeomEntity.h"
#include "GeomLayerSet.h"
#include "GeomSetting.h"
#include "VrexDocDict.h"
#include "VrexEntity.h"
#include "VrexViewPort.h"
#include "ZoltgeomArx.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/services.h"

VREX_DEFINE_MEMBERS(CVrexLayerTable, AcDbObject, L"VREX_LAYERTABLE", CVrexRxClass::kProxyObject)

CVrexLayerTable* CVrexLayerTable::g_pLayerDuct = nullptr;
// Both pointers start null, are filled by openLayerForDraw and are deleted by the guard object
// below. They are also how closeLayerForDraw recognises a table that must not be closed.
CVrexLayerTable* CVrexLayerTable::g_pLayerPipe = nullptr;

namespace {

// Save writes this text and Open demands it, so changing it makes tables in existing drawings
// unreadable.
const wchar_t kMarker[] = L"CVrexLayerTable";
// Raising this number needs a new case in Open, which refuses any version it doesn't list.
const char kVersion = 3;
// These are the keys under which the tables are stored in the document dictionary; a changed key
// would leave existing tables unfound.
const wchar_t kKeyDuct[] = L"VREX_LAYERTABLE";
const wchar_t kKeyPipe[] = L"VREX_PIPELAYER";

// The host's own names for inherited linetypes; AbsoluteLineType compares them without regard to
// case.
const wchar_t kByLayer[] = L"ByLayer";
const wchar_t kByBlock[] = L"ByBlock";

// Colour indices 0 and 256 are the host's reserved values for ByBlock and ByLayer; the indices
// between them are actual colours.
const int kColorByBlock = 0;
const int kColorByLayer = 256;

// The fallback tables live until the library unloads.
struct CFallbackTables
{
    // The fallback tables belong to no database, so nothing else frees them. The pointers are
    // nulled as well, so that a late reader finds no table rather than a dangling one.
    ~CFallbackTables()
    {
        delete CVrexLayerTable::g_pLayerDuct;
        delete CVrexLayerTable::g_pLayerPipe;
        CVrexLayerTable::g_pLayerDuct = nullptr;
        CVrexLayerTable::g_pLayerPipe = nullptr;
    }
} s_fallbackTables;

// Decides which types have a table at all: the openers treat a null key as a refusal, so a further
// table type needs a key here as well as its own creator and fallback.
const wchar_t* TableKey(_OBJECTTYPE nType)
{
    if (nType == kObjectDuct) return kKeyDuct;
    if (nType == kObjectPipe) return kKeyPipe;
    return nullptr;
}

// A new table of the type with the required and the settings' default records.
CVrexLayerTable* NewTable(_OBJECTTYPE nType)
{
    // The type is set first because setTableType completes the required records for that type; the
    // settings' defaults are then added to a set that already holds them. Any type other than duct
    // takes the pipe defaults, so callers must have narrowed the type beforehand.
    CVrexLayerTable* pTable = new CVrexLayerTable();
    pTable->setTableType(nType);
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const AcObjArray<CGeomLayerParam>& aDefaults =
        nType == kObjectDuct ? pSetting->m_aDuctLayer : pSetting->m_aPipeLayer;
    // This is the table's own set, not a copy, so records added through it land in the table.
    CGeomLayerSet* pSet = pTable->setGeometry();
    for (int i = 0; i < aDefaults.length(); ++i) pSet->AddRecord(aDefaults[i]);
    return pTable;
}

// OpenRecord takes a creator without arguments, so the table type is bound by choosing between
// this function and the next.
AcDbObject* NewDuctTable()
{
    return NewTable(kObjectDuct);
}

AcDbObject* NewPipeTable()
{
    return NewTable(kObjectPipe);
}

// The answer can still be null, when there are no host services or no working database, so callers
// test it again.
AcDbDatabase* WorkingDatabase(AcDbDatabase* pDb)
{
    if (pDb != nullptr) return pDb;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    return pServices != nullptr ? pServices->workingDatabase() : nullptr;
}

// The symbol-table record's name; empty when it cannot be opened.
CString RecordName(const AcDbObjectId& id)
{
    AcDbSymbolTableRecord* pRecord = nullptr;
    if (id.isNull() || acdbOpenObject(pRecord, id, AcDb::kForRead) != Acad::eOk || pRecord == nullptr)
        return CString();
    const ACHAR* pName = nullptr;
    CString name;
    // The name is copied into the CString before the record is closed, because the pointer refers
    // to text held by the record.
    if (pRecord->getName(pName) == Acad::eOk && pName != nullptr) name = pName;
    pRecord->close();
    return name;
}

// The entity's layer record or owning block reference, opened for read; null when it cannot be.
AcDbLayerTableRecord* OpenLayer(const AcDbEntity* pEntity)
{
    AcDbLayerTableRecord* pLayer = nullptr;
    if (acdbOpenObject(pLayer, pEntity->layerId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    return pLayer;
}

// The open is typed, so it also fails when the owner is some other kind of object than a block
// reference; callers then leave the value unresolved. A non-null result must be closed by the
// caller.
AcDbBlockReference* OpenOwner(const AcDbEntity* pEntity)
{
    AcDbBlockReference* pOwner = nullptr;
    if (acdbOpenObject(pOwner, pEntity->ownerId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    return pOwner;
}

}  // namespace

// ------------------------------------------------------------------ construction

CVrexLayerTable::CVrexLayerTable()
    : m_pSet(new CGeomLayerSet()),
      m_nSavedColor(kColorByLayer),
      m_nSavedLineWeight(VrexDb::kLnWtByLayer),
      m_fSavedLineTypeScale(1.0)
{}

// The layer set is copied in depth, since each table deletes its own in the destructor.
CVrexLayerTable::CVrexLayerTable(const CVrexLayerTable& other)
    : CVrexFiled(other),
      m_pSet(new CGeomLayerSet(*other.m_pSet)),
      m_nSavedColor(other.m_nSavedColor),
      m_nSavedLineWeight(other.m_nSavedLineWeight),
      m_savedLineType(other.m_savedLineType),
      m_fSavedLineTypeScale(other.m_fSavedLineTypeScale),
      m_savedLayer(other.m_savedLayer)
{}

// Copies the contents of the set and keeps the set object, so a pointer obtained earlier from
// getGeometry stays valid.
CVrexLayerTable& CVrexLayerTable::operator=(const CVrexLayerTable& other)
{
    if (this != &other) {
        CVrexFiled::operator=(other);
        *m_pSet = *other.m_pSet;
        m_nSavedColor = other.m_nSavedColor;
        m_nSavedLineWeight = other.m_nSavedLineWeight;
        m_savedLineType = other.m_savedLineType;
        m_fSavedLineTypeScale = other.m_fSavedLineTypeScale;
        m_savedLayer = other.m_savedLayer;
    }
    return *this;
}

CVrexLayerTable::~CVrexLayerTable()
{
    delete m_pSet;
}

// ------------------------------------------------------------------ record

int CVrexLayerTable::Save(CVrexFiler* pFiler) const
{
    // The head must come first, as Open reads it before anything else. The saved traits are
    // drawing-time state and aren't written.
    return pFiler != nullptr && pFiler->setHead(kMarker, kVersion) && m_pSet->Save(pFiler);
}

// The records are emptied before the head is checked, so a null filer, a wrong marker or an
// unknown version leaves an empty list rather than the old one. Required records are completed
// only after a successful read, once the type is known.
int CVrexLayerTable::Open(CVrexFiler* pFiler)
{
    m_pSet->m_aRecord.setLogicalLength(0);
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion)) return 0;
    int bRead = 0;
    switch (cVersion) {
        case 3:
            bRead = m_pSet->Open(pFiler);
            break;
        case 2:
        // Versions 1 and 2 share one layout, a type byte followed by the record list; they differ
        // only in the item format, which version 1 has in the old form.
        case 1: {
            char cType = 0;
            bRead = pFiler->get(&cType) && openRecords(pFiler, cVersion == 1);
            // The byte goes through unsigned char so that a type above 127 doesn't turn negative
            // where char is signed.
            m_pSet->m_nType = static_cast<unsigned char>(cType);
            break;
        }
        // Version 0 stored no type, so its records, in the old item format, are taken as those of
        // a duct table.
        case 0:
            bRead = openRecords(pFiler, 1);
            m_pSet->m_nType = kObjectDuct;
            break;
        default:
            return 0;
    }
    if (!bRead) return 0;
    m_pSet->CheckLayerRecords();
    return 1;
}

// Reads a count and then that many records; a count of zero or less reads none and succeeds. At
// the first record that fails it stops and answers 0, with the records read so far left in the
// set.
int CVrexLayerTable::openRecords(CVrexFiler* pFiler, int bOldItems)
{
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomLayerParam record;
        if (!(bOldItems ? CVrexViewPort::OpenOldItem(record, pFiler) : record.Open(pFiler))) return 0;
        m_pSet->m_aRecord.append(record);
    }
    return 1;
}

// ------------------------------------------------------------------ access

_OBJECTTYPE CVrexLayerTable::getTableType() const
{
    assertReadEnabled();
    return _OBJECTTYPE(m_pSet->m_nType);
}

void CVrexLayerTable::setTableType(_OBJECTTYPE nType)
{
    // The assertion has to come before the change: it checks that the table is open for write and
    // lets the host record the modification and its undo state.
    assertWriteEnabled();
    m_pSet->m_nType = nType;
    m_pSet->CheckLayerRecords();
}

const CGeomLayerSet* CVrexLayerTable::getGeometry() const
{
    assertReadEnabled();
    return m_pSet;
}

CGeomLayerSet* CVrexLayerTable::setGeometry()
{
    // The set is handed out for direct editing, which the host can't see, so the write assertion
    // is made here on behalf of the edits that follow. They belong within the same open.
    assertWriteEnabled();
    return m_pSet;
}

int CVrexLayerTable::CheckLayerRecords()
{
    assertWriteEnabled();
    return m_pSet->CheckLayerRecords();
}

// ------------------------------------------------------------------ opening

AcDbDictionary* CVrexLayerTable::openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return CVrexDocDict::OpenDocumentDictionary(nMode, pDb);
}

CVrexLayerTable* CVrexLayerTable::openLayerTable(_OBJECTTYPE nType, AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    const wchar_t* szKey = TableKey(nType);
    if (szKey == nullptr) return nullptr;
    // The class descriptor is passed along because the cast below is unchecked and relies on the
    // record being of this class.
    AcDbObject* pRecord = CVrexDocDict::OpenRecord(szKey, desc(), nMode, pDb,
                                                   nType == kObjectDuct ? &NewDuctTable : &NewPipeTable);
    return static_cast<CVrexLayerTable*>(pRecord);
}

// The type is tested first, since the fallback choice below would treat anything but duct as pipe.
CVrexLayerTable* CVrexLayerTable::openLayerForDraw(_OBJECTTYPE nType, AcDbDatabase* pDb)
{
    if (TableKey(nType) == nullptr) return nullptr;
    if (CVrexLayerTable* pTable = openLayerTable(nType, AcDb::kForRead, pDb)) return pTable;
    // A reference to the static pointer, so that the table built on first use is stored for later
    // calls. The fallback is shared by all drawings without a table of that type.
    CVrexLayerTable*& pFallback = nType == kObjectDuct ? g_pLayerDuct : g_pLayerPipe;
    if (pFallback == nullptr) pFallback = NewTable(nType);
    return pFallback;
}

void CVrexLayerTable::closeLayerForDraw(CVrexLayerTable* pTable)
{
    // A fallback table isn't resident in a database and was never opened, so closing it would be
    // an error.
    if (pTable != nullptr && pTable != g_pLayerDuct && pTable != g_pLayerPipe) pTable->close();
}

// ------------------------------------------------------------------ traits

int CVrexLayerTable::PushLayerTrait(const CGeomLayerInfo& info, AcGiSubEntityTraits& traits)
{
    // The saved layer doubles as the mark that something was pushed: when it is null, nothing else
    // is saved or set, and the matching pop answers 0. It must therefore be read before the traits
    // are altered.
    m_savedLayer = traits.layerId();
    if (m_savedLayer.isNull()) return 0;
    m_nSavedColor = traits.color();
    m_nSavedLineWeight = VrexDb::LineWeight(traits.lineWeight());
    m_savedLineType = traits.lineTypeId();
    m_fSavedLineTypeScale = traits.lineTypeScale();

    traits.setColor(Adesk::UInt16(info.m_nColor));
    traits.setLineWeight(AcDb::LineWeight(CGeomLayerSet::HostLineWeight(info.m_nLineWeight)));
    traits.setLineTypeScale(info.m_fLineTypeScale);
    // The name is looked up in the working database, whichever database the table belongs to. An
    // empty or unknown name gives a null id, and the current linetype stays in force.
    const AcDbObjectId linetype =
        info.m_strLineType.IsEmpty() ? AcDbObjectId() : findLineType(info.m_strLineType, nullptr);
    if (!linetype.isNull()) {
        traits.setLineType(linetype);
        return 1;
    }
    // The linetype was not changed, so the pop leaves it alone.
    m_savedLineType = AcDbObjectId();
    return 1;
}

int CVrexLayerTable::PopLayerTrait(AcGiSubEntityTraits& traits)
{
    if (m_savedLayer.isNull()) return 0;
    traits.setColor(Adesk::UInt16(m_nSavedColor));
    traits.setLineWeight(AcDb::LineWeight(m_nSavedLineWeight));
    traits.setLineTypeScale(m_fSavedLineTypeScale);
    if (!m_savedLineType.isNull()) traits.setLineType(m_savedLineType);
    traits.setLayer(m_savedLayer);
    return 1;
}

// Without a record of the kind it answers 1 and pushes nothing; the pop by type makes the same
// test and skips as well. The records must not gain or lose that kind between the two calls, or
// the pop would restore traits from an earlier push.
int CVrexLayerTable::PushLayerTrait(_OBJECTTYPE nType, AcGiSubEntityTraits& traits)
{
    const CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(m_pSet, nType);
    return pRecord != nullptr ? PushLayerTrait(*pRecord, traits) : 1;
}

int CVrexLayerTable::PopLayerTrait(_OBJECTTYPE nType, AcGiSubEntityTraits& traits)
{
    const CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(m_pSet, nType);
    return pRecord != nullptr ? PopLayerTrait(traits) : 1;
}

int CVrexLayerTable::PushLayerTrait(CVrexLayerTable* pTable, _OBJECTTYPE nType, AcGiSubEntityTraits& traits)
{
    return pTable != nullptr ? pTable->PushLayerTrait(nType, traits) : 0;
}

int CVrexLayerTable::PopLayerTrait(CVrexLayerTable* pTable, _OBJECTTYPE nType, AcGiSubEntityTraits& traits)
{
    return pTable != nullptr ? pTable->PopLayerTrait(nType, traits) : 0;
}

// ------------------------------------------------------------------ linetypes, lineweights, styles

AcDbObjectId CVrexLayerTable::findLineType(const wchar_t* szName, AcDbDatabase* pDb)
{
    AcDbObjectId found;
    if (szName == nullptr || *szName == 0) return found;
    pDb = WorkingDatabase(pDb);
    AcDbLinetypeTable* pTable = nullptr;
    if (pDb == nullptr || pDb->getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr)
        return found;
    AcDbLinetypeTableIterator* pIter = nullptr;
    if (pTable->newIterator(pIter) == Acad::eOk && pIter != nullptr) {
        // Walks the table and compares names without regard to case; the loop ends at the first
        // match because found is then no longer null.
        for (pIter->start(); !pIter->done() && found.isNull(); pIter->step()) {
            AcDbObjectId id;
            if (pIter->getRecordId(id) == Acad::eOk && RecordName(id).CompareNoCase(szName) == 0) found = id;
        }
        delete pIter;
    }
    pTable->close();
    return found;
}

CString CVrexLayerTable::getLineTypeDisplayName(AcDbObjectId& id, AcDbDatabase*)
{
    return RecordName(id);
}

int CVrexLayerTable::getLineTypeArray(CStringArray& aNames, AcDbDatabase* pDb)
{
    aNames.RemoveAll();
    pDb = WorkingDatabase(pDb);
    AcDbLinetypeTable* pTable = nullptr;
    if (pDb == nullptr || pDb->getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr)
        return 0;
    AcDbLinetypeTableIterator* pIter = nullptr;
    if (pTable->newIterator(pIter) == Acad::eOk && pIter != nullptr) {
        for (pIter->start(); !pIter->done(); pIter->step()) {
            AcDbObjectId id;
            // A record whose name can't be read still adds an empty string, so the array keeps one
            // entry for each id obtained.
            if (pIter->getRecordId(id) == Acad::eOk) aNames.Add(RecordName(id));
        }
        delete pIter;
    }
    pTable->close();
    return int(aNames.GetSize());
}

int CVrexLayerTable::getVisualStyleArray(CStringArray& aNames, AcDbDatabase* pDb)
{
    // Unlike the linetype services, a null database isn't replaced by the working one. Names are
    // appended to whatever the array already holds, and the answer is the length of the whole
    // array.
    if (pDb == nullptr) return 0;
    AcArray<const ACHAR*> aStyles;
    if (pDb->getVisualStyleList(aStyles) == Acad::eOk) {
        // The first style is the host's own working style, never offered.
        for (int i = 1; i < aStyles.length(); ++i) aNames.Add(aStyles[i]);
    }
    return int(aNames.GetSize());
}

// Fills two parallel arrays: the name at an index belongs to the value at the same index, so both
// are cleared and filled together.
int CVrexLayerTable::getLineWeightArray(CStringArray& aNames, AcMemArray<VrexDb::LineWeight>& aValues)
{
    aNames.RemoveAll();
    aValues.setLogicalLength(0);
    for (int i = 0; i < CGeomLayerSet::g_nLineWeight; ++i) {
        aValues.append(CGeomLayerSet::g_aLineWeight[i]);
        aNames.Add(CGeomLayerSet::getLineWeightDisplayName(CGeomLayerSet::g_aLineWeight[i]));
    }
    return CGeomLayerSet::g_nLineWeight;
}

CString CVrexLayerTable::GetCurrentLayerName(AcDbDatabase* pDb)
{
    pDb = WorkingDatabase(pDb);
    return pDb != nullptr ? RecordName(pDb->clayer()) : CString();
}

// Answers the id of the named layer, creating the layer in the working database when it is
// missing. An existing layer is returned as it is, without applying pInfo. The table is opened for
// write from the start because a record may have to be added. A null id means failure.
AcDbObjectId CVrexLayerTable::GetLayerId(const wchar_t* szName, _OBJECTTYPE nType,
                                         const CGeomLayerInfo* pInfo)
{
    AcDbObjectId id;
    AcDbDatabase* pDb = WorkingDatabase(nullptr);
    AcDbLayerTable* pTable = nullptr;
    if (pDb == nullptr || szName == nullptr || pDb->getLayerTable(pTable, AcDb::kForWrite) != Acad::eOk ||
        pTable == nullptr)
        return id;
    const Acad::ErrorStatus es = pTable->getAt(szName, id);
    // Only a missing key leads to creation; after any other error the id is cleared and the table
    // closed, so that a layer isn't added on top of an unexplained failure.
    if (es == Acad::eOk || es != Acad::eKeyNotFound) {
        if (es != Acad::eOk) id = AcDbObjectId();
        pTable->close();
        return id;
    }
    id = AcDbObjectId();
    // Without pInfo the colour comes from the type, while linetype and lineweight keep the new
    // record's own defaults: the empty name finds no linetype, and ByLayer skips the lineweight
    // setter, as a layer can't inherit from itself.
    const int nColor = pInfo != nullptr ? pInfo->m_nColor : CZoltgeomArx::GetLayerColorIndex(nType);
    const CString linetype = pInfo != nullptr ? pInfo->m_strLineType : CString();
    const VrexDb::LineWeight nLineWeight = pInfo != nullptr ? pInfo->m_nLineWeight : VrexDb::kLnWtByLayer;

    AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord();
    // The record is named before it is added: a table holds no record without a name.
    pLayer->setName(szName);
    const AcDbObjectId linetypeId = findLineType(linetype, pDb);
    if (!linetypeId.isNull()) pLayer->setLinetypeObjectId(linetypeId);
    if (nLineWeight != VrexDb::kLnWtByLayer)
        pLayer->setLineWeight(AcDb::LineWeight(CGeomLayerSet::HostLineWeight(nLineWeight)));
    AcCmColor color;
    color.setColorIndex(Adesk::UInt16(nColor));
    pLayer->setColor(color);
    // Ownership depends on the result: a record that was added belongs to the database and is only
    // closed, while a rejected one still belongs to this function and is deleted.
    if (pTable->add(id, pLayer) != Acad::eOk) {
        delete pLayer;
        id = AcDbObjectId();
    } else {
        pLayer->close();
    }
    pTable->close();
    return id;
}

// ------------------------------------------------------------------ resolution against an entity

int CVrexLayerTable::AbsoluteColor(const AcDbEntity* pEntity, int& nColor)
{
    // Answers 1 only when a value was replaced. For example, index 256 on an entity whose layer
    // has colour 3 becomes 3 with answer 1, whereas index 5 stays 5 with answer 0. Answer 0 also
    // covers a layer or owner that can't be opened, again with the value untouched.
    if (pEntity == nullptr) return 0;
    if (nColor == kColorByLayer) {
        AcDbLayerTableRecord* pLayer = OpenLayer(pEntity);
        if (pLayer == nullptr) return 0;
        nColor = pLayer->color().colorIndex();
        pLayer->close();
        return 1;
    }
    if (nColor == kColorByBlock) {
        AcDbBlockReference* pOwner = OpenOwner(pEntity);
        if (pOwner == nullptr) return 0;
        nColor = pOwner->colorIndex();
        pOwner->close();
        return 1;
    }
    return 0;
}

// Works like AbsoluteColor: ByLayer reads the layer record, ByBlock reads the owning block
// reference, and a concrete lineweight is left alone with answer 0.
int CVrexLayerTable::AbsoluteLineWeight(const AcDbEntity* pEntity, VrexDb::LineWeight& nLineWeight)
{
    if (pEntity == nullptr) return 0;
    if (nLineWeight == VrexDb::kLnWtByLayer) {
        AcDbLayerTableRecord* pLayer = OpenLayer(pEntity);
        if (pLayer == nullptr) return 0;
        nLineWeight = VrexDb::LineWeight(pLayer->lineWeight());
        pLayer->close();
        return 1;
    }
    if (nLineWeight == VrexDb::kLnWtByBlock) {
        AcDbBlockReference* pOwner = OpenOwner(pEntity);
        if (pOwner == nullptr) return 0;
        nLineWeight = VrexDb::LineWeight(pOwner->lineWeight());
        pOwner->close();
        return 1;
    }
    return 0;
}

// Resolves in two steps, because layer and block reference give only a linetype id: first the id,
// then the name from the linetype record. A name other than ByLayer or ByBlock is already concrete
// and answers 0.
int CVrexLayerTable::AbsoluteLineType(const AcDbEntity* pEntity, CString& strLineType)
{
    if (pEntity == nullptr) return 0;
    AcDbObjectId id;
    if (strLineType.CompareNoCase(kByLayer) == 0) {
        AcDbLayerTableRecord* pLayer = OpenLayer(pEntity);
        if (pLayer == nullptr) return 0;
        id = pLayer->linetypeObjectId();
        pLayer->close();
    } else if (strLineType.CompareNoCase(kByBlock) == 0) {
        AcDbBlockReference* pOwner = OpenOwner(pEntity);
        if (pOwner == nullptr) return 0;
        id = pOwner->linetypeId();
        pOwner->close();
    } else {
        return 0;
    }
    AcDbLinetypeTableRecord* pLinetype = nullptr;
    if (id.isNull() || acdbOpenObject(pLinetype, id, AcDb::kForRead) != Acad::eOk || pLinetype == nullptr)
        return 0;
    const ACHAR* pName = nullptr;
    if (pLinetype->getName(pName) == Acad::eOk && pName != nullptr) strLineType = pName;
    pLinetype->close();
    return 1;
}

// The three answers are ignored on purpose of the contract that each helper leaves its value
// unchanged on 0, so a record may come out partly resolved.
void CVrexLayerTable::ConvertToAbsolute(CGeomLayerInfo& info, const AcDbEntity* pEntity)
{
    AbsoluteColor(pEntity, info.m_nColor);
    AbsoluteLineWeight(pEntity, info.m_nLineWeight);
    AbsoluteLineType(pEntity, info.m_strLineType);
}

void CVrexLayerTable::ConvertToAbsolute(CGeomLayerSet& set, const AcDbEntity* pEntity)
{
    for (int i = 0; i < set.m_aRecord.length(); ++i) ConvertToAbsolute(set.m_aRecord[i], pEntity);
}

CGeomLayerSet* CVrexLayerTable::AllocLayerSet(const CVrexEntity* pEntity)
{
    if (pEntity == nullptr) return nullptr;
    const _OBJECTTYPE nType = pEntity->GetType();
    CGeomLayerSet* pSet = new CGeomLayerSet();
    pSet->m_nType = nType;
    // The entity's own record is filled in completely before the table's records are added, and
    // the pointer isn't used after that.
    CGeomLayerParam* pRecord = pSet->AddRecord(nType);
    pRecord->m_nLineWeight = VrexDb::LineWeight(pEntity->lineWeight());
    ACHAR* pLinetype = pEntity->linetype();
    pRecord->m_strLineType = pLinetype != nullptr ? pLinetype : L"";
    // The host allocates the linetype name for the caller; it is released once the CString has its
    // copy.
    acutDelBuffer(pLinetype);
    pRecord->m_fLineTypeScale = pEntity->linetypeScale();
    pRecord->m_nColor = pEntity->colorIndex();
    if (nType == kObjectDuct || nType == kObjectPipe) {
        CVrexLayerTable* pTable = openLayerForDraw(nType, pEntity->database());
        if (pTable != nullptr) {
            // The table's records are copied into the new set, so the table can be closed before
            // they are resolved and the drawing's own records keep their ByLayer and ByBlock
            // values.
            pSet->AddRecord(*pTable->getGeometry());
            closeLayerForDraw(pTable);
        }
    }
    ConvertToAbsolute(*pSet, pEntity);
    return pSet;
}

// Gives the entity's geometry a concrete colour: a true colour is passed on as a packed value,
// anything else as an index after ByLayer or ByBlock is resolved. When resolving fails, the
// unresolved index is stored.
void CVrexLayerTable::InitGeometryColor(CVrexEntity* pEntity)
{
    if (pEntity == nullptr) return;
    CGeomEntity* pGeometry = pEntity->setGeometry();
    if (pGeometry == nullptr) return;
    const AcCmColor color = pEntity->color();
    if (color.colorMethod() == AcCmEntityColor::kByColor) {
        // Red takes the lowest byte, then green, then blue: red 255, green 128 and blue 64 give
        // 255 + 32768 + 4194304 = 4227327.
        const unsigned long rgb = color.red() + color.green() * 256ul + color.blue() * 65536ul;
        pGeometry->m_pColor->setColor(rgb);
        return;
    }
    int nColor = color.colorIndex();
    AbsoluteColor(pEntity, nColor);
    pGeometry->m_pColor->setIndex(nColor);
}
