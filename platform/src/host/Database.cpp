// The drawing database.
#include <algorithm>
#include <iterator>
#include <vector>

#include "HostInternal.h"
#include "host/handletable.h"
#include "host/leader.h"
#include "host/db.h"
#include "host/services.h"

// Holds a drawing's objects and settings, and gives each object its handle. Objects are kept
// twice, in a list that owns them and in a table that finds them by handle, and the zhost
// functions below change both as objects are adopted, renumbered, replaced and forgotten. The
// constructor makes the symbol tables and the named objects dictionary, then, if asked, the
// default records. A database built without those gets its current layer and linetypes from
// databaseSetDefaults once the records exist. The AcDbDatabase methods mostly read or check and
// set the fields here.
struct AcDbDatabase::Impl
{
    std::vector<AcDbObject*> objects;  // owned
    // Each entry must agree with the handle the object itself carries, so a change to one goes
    // with a change to the other.
    zhost::HandleTable<AcDbObject*> byHandle;
    Adesk::Int64 handseed = 1;  // above every handle of the database
    // Once the largest handle is taken, where the search for the lowest free one goes on.
    Adesk::Int64 lowFree = 1;
    // Handed out by reference through drawingState; takeBlockSegments reads its blockBudget there.
    ZHostDrawingState kept;
    // Set by the constructor and changed by no setter.
    AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable, nod;
    // Left unset by the constructor when no default drawing is built.
    AcDbObjectId clayer, celtype, byLayer, byBlock;
    AcDb::UnitsValue insunits = AcDb::kUnitsInches;
    // The setters keep lunits within 1 to 5, aunits within 0 to 4 and both precisions within 0 to
    // 8.
    Adesk::Int16 lunits = 2, luprec = 4, aunits = 0, auprec = 0;
    AcCmColor cecolor;
    AcDb::LineWeight celweight = AcDb::kLnWtByLayer;
    double celtscale = 1.0;
    std::vector<std::wstring> visualStyles{L"2dWireframe", L"Conceptual", L"Hidden",
                                           L"Realistic",   L"Shaded",     L"Shades of Gray",
                                           L"Sketchy",     L"Wireframe",  L"X-Ray"};
};

namespace zhost {
namespace {
// Gives a number not in the table and moves the seed past it: with the seed at 5 and handles 5 and
// 6 taken, it returns 7 and leaves 8. The caller must enter the number in the table.
Adesk::Int64 freeHandle(AcDbDatabase::Impl* p)
{
    while (p->handseed <= kLargestHandle && p->byHandle.contains(p->handseed)) ++p->handseed;
    if (p->handseed <= kLargestHandle) return p->handseed++;
    // Past the largest handle (a file's handles or seed took it), the lowest free one; the seed
    // stays above every handle, as a save writes it for the next program to give handles from.
    while (p->byHandle.contains(p->lowFree)) ++p->lowFree;
    // The search resumes from here next time, so handles freed below this point are not found
    // again.
    return p->lowFree++;
}
}  // namespace

// Takes ownership of the object, puts it last in the list and gives it a fresh handle. A loader
// that knows the object's own handle sets it afterwards with setHandle.
void databaseAdopt(AcDbDatabase* pDb, AcDbObject* pObj)
{
    AcDbDatabase::Impl* p = pDb->impl();
    p->objects.push_back(pObj);
    const Adesk::Int64 h = freeHandle(p);
    setObjectHandle(pObj, h);
    p->byHandle[h] = pObj;
}
// Makes room for n objects beyond those present, so that adding many does not regrow the list and
// the table again and again.
void databaseReserve(AcDbDatabase* pDb, size_t n)
{
    AcDbDatabase::Impl* p = pDb->impl();
    p->objects.reserve(p->objects.size() + n);
    p->byHandle.reserve(p->byHandle.size() + n);
}
// Gives an object a chosen handle, moving any other object that holds it to a fresh one. Say the
// object has 12, another has 5 and the seed is 13: asking for 5 gives the object 5 and the other
// 13, and leaves the seed at 14.
void setHandle(AcDbObject* pObj, Adesk::Int64 handle)
{
    AcDbDatabase* pDb = pObj ? pObj->database() : nullptr;
    // A request that is out of range, changes nothing or concerns an object outside a database is
    // dropped without a word to the caller.
    if (!pDb || handle <= 0 || handle > kLargestHandle || handleOf(pObj) == handle) return;
    AcDbDatabase::Impl* p = pDb->impl();
    // The old number has to leave the table, or it would go on leading to this object.
    p->byHandle.erase(handleOf(pObj));
    if (AcDbObject** pAt = p->byHandle.find(handle)) {
        // Kept before the slot is overwritten, as the displaced object still needs a handle.
        AcDbObject* pOther = *pAt;
        *pAt = pObj;
        p->handseed = std::max(p->handseed, handle + 1);
        // The wanted handle is in the table under its new holder by now, so it cannot be given out
        // again here.
        const Adesk::Int64 h = freeHandle(p);
        setObjectHandle(pOther, h);
        p->byHandle[h] = pOther;
    } else {
        p->byHandle[handle] = pObj;
    }
    setObjectHandle(pObj, handle);
    // A handle beyond the seed pushes it up: taking 200 with the seed at 14 makes it 201.
    p->handseed = std::max(p->handseed, handle + 1);
}
ZHostDrawingState& drawingState(AcDbDatabase* pDb)
{
    return pDb->impl()->kept;
}
Adesk::Int64 handseed(AcDbDatabase* pDb)
{
    return pDb ? pDb->impl()->handseed : 0;
}
// Only ever raises the seed. The highest value accepted is one past the largest handle, which
// marks the range as used up; anything above that is ignored, not cut down to fit.
void raiseHandseed(AcDbDatabase* pDb, Adesk::Int64 seed)
{
    if (pDb && seed <= kLargestHandle + 1) pDb->impl()->handseed = std::max(pDb->impl()->handseed, seed);
}
// Puts pNew in pOld's place, at the same position in the list. The table is searched by pNew's
// handle, so pNew must already carry pOld's. The old object is not deleted here.
void databaseReplace(AcDbDatabase* pDb, AcDbObject* pOld, AcDbObject* pNew)
{
    AcDbDatabase::Impl* p = pDb->impl();
    auto it = std::find(p->objects.rbegin(), p->objects.rend(), pOld);
    if (it != p->objects.rend()) *it = pNew;
    AcDbObject** pAt = p->byHandle.find(handleOf(pNew));
    if (pAt && *pAt == pOld) *pAt = pNew;
}
// Works the seed out afresh from the handles in use, so unlike raiseHandseed it can also lower it,
// though not below the floor. With 40 as the largest handle, a floor of 30 gives 41 and a floor of
// 100 gives 100. An empty table counts as 0.
void settleHandseed(AcDbDatabase* pDb, Adesk::Int64 floor)
{
    if (!pDb) return;
    AcDbDatabase::Impl* p = pDb->impl();
    Adesk::Int64 top = 0;
    p->byHandle.forEach([&top](Adesk::Int64 h, AcDbObject*) { top = std::max(top, h); });
    p->handseed = std::max(floor, top + 1);
}
// Gives null for a null database or an unknown handle. It does not look at whether the object is
// erased; callers that care must ask.
AcDbObject* objectOfHandle(AcDbDatabase* pDb, Adesk::Int64 handle)
{
    if (!pDb) return nullptr;
    AcDbObject* const* pAt = pDb->impl()->byHandle.find(handle);
    return pAt ? *pAt : nullptr;
}
void databaseForget(AcDbDatabase* pDb, AcDbObject* pObj)
{
    AcDbObject* const* pAt = pDb->impl()->byHandle.find(handleOf(pObj));
    // After databaseReplace the handle leads to the replacement, whose entry must outlive the old
    // object.
    if (pAt && *pAt == pObj) pDb->impl()->byHandle.erase(handleOf(pObj));
    // Searched from the back: a closing database deletes its objects last first, which would
    // otherwise search the whole list for each of them.
    auto& v = pDb->impl()->objects;
    auto it = std::find(v.rbegin(), v.rend(), pObj);
    // A reverse iterator's base is the element after the one it refers to, so it is advanced by
    // one first. For the last object, base alone would be the end of the list.
    if (it != v.rend()) v.erase(std::next(it).base());
}
// This is the live list, not a copy: adopting or forgetting an object while looping over it can
// invalidate the loop's iterators.
const std::vector<AcDbObject*>& databaseObjects(AcDbDatabase* pDb)
{
    return pDb->impl()->objects;
}
// Finds the standard linetypes and layer 0 by name and makes ByLayer and layer 0 current. Names
// are compared in upper case, so ByLayer and BYLAYER both match. A record that is not found leaves
// its field as it was.
void databaseSetDefaults(AcDbDatabase* pDb)
{
    AcDbDatabase::Impl* p = pDb->impl();
    for (AcDbObject* pObj : p->objects) {
        const ACHAR* name = ZHostRecordAccess::name(pObj->objectId().asOldId());
        // Objects with no name, and erased records, must not become current.
        if (!name || pObj->isErased()) continue;
        std::wstring key = upperKey(name);
        if (AcDbLinetypeTableRecord::cast(pObj)) {
            if (key == L"BYLAYER") p->byLayer = p->celtype = pObj->objectId();
            if (key == L"BYBLOCK") p->byBlock = pObj->objectId();
        } else if (AcDbLayerTableRecord::cast(pObj) && key == L"0") {
            p->clayer = pObj->objectId();
        }
    }
}
}  // namespace zhost

namespace {

// Adds a new object owned by the database itself and closes it.
AcDbObjectId addClosed(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId owner)
{
    AcDbObjectId id;
    zhost::addObject(pDb, pObj, owner, id);
    pObj->close();
    return id;
}

// Creates a named record in a table and returns its id, which stays null if the table cannot be
// opened.
template <class Table, class Record>
AcDbObjectId addRecord(AcDbObjectId tableId, const ACHAR* name)
{
    Table* pTable = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(pTable, tableId, AcDb::kForWrite) != Acad::eOk) return id;
    Record* pRec = new Record;
    pRec->setName(name);
    // Once added, the record belongs to the database and is only closed; if refused it is still
    // ours and must be deleted.
    if (pTable->add(id, pRec) == Acad::eOk)
        pRec->close();
    else
        delete pRec;
    pTable->close();
    return id;
}

template <class T>
Acad::ErrorStatus openTable(T*& p, AcDbObjectId id, AcDb::OpenMode mode)
{
    return acdbOpenObject(p, id, mode);
}

}  // namespace

ZHOST_RX_DEFINE_MEMBERS(AcDbDatabase)

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : mpImpl(new Impl)
{
    // The null id as owner marks these six as belonging to the database itself. They are made for
    // every database, since the getters below rely on their ids.
    AcDbObjectId none;
    mpImpl->blockTable = addClosed(this, new AcDbBlockTable, none);
    mpImpl->layerTable = addClosed(this, new AcDbLayerTable, none);
    mpImpl->linetypeTable = addClosed(this, new AcDbLinetypeTable, none);
    mpImpl->textStyleTable = addClosed(this, new AcDbTextStyleTable, none);
    mpImpl->dimStyleTable = addClosed(this, new AcDbDimStyleTable, none);
    mpImpl->nod = addClosed(this, new AcDbDictionary, none);
    // An empty database stops here, with no layer, linetype or space yet, so that records read in
    // do not meet defaults of the same name.
    if (!buildDefaultDrawing) return;
    addRecord<AcDbBlockTable, AcDbBlockTableRecord>(mpImpl->blockTable, ACDB_MODEL_SPACE);
    addRecord<AcDbBlockTable, AcDbBlockTableRecord>(mpImpl->blockTable, ACDB_PAPER_SPACE);
    mpImpl->byBlock =
        addRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(mpImpl->linetypeTable, L"ByBlock");
    mpImpl->byLayer =
        addRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(mpImpl->linetypeTable, L"ByLayer");
    // Not kept in a field; the id is needed just below, to give layer 0 its linetype.
    AcDbObjectId continuous =
        addRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(mpImpl->linetypeTable, L"Continuous");
    mpImpl->clayer = addRecord<AcDbLayerTable, AcDbLayerTableRecord>(mpImpl->layerTable, L"0");
    AcDbLayerTableRecord* pLayer = nullptr;
    if (acdbOpenObject(pLayer, mpImpl->clayer, AcDb::kForWrite) == Acad::eOk) {
        pLayer->setLinetypeObjectId(continuous);
        pLayer->close();
    }
    mpImpl->celtype = mpImpl->byLayer;
    addRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(mpImpl->textStyleTable, L"Standard");
    addRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(mpImpl->dimStyleTable, L"Standard");
    // The multileader styles, with "Standard".
    AcDbDictionary* pNod = nullptr;
    if (acdbOpenObject(pNod, mpImpl->nod, AcDb::kForWrite) != Acad::eOk) return;
    AcDbDictionary* pStyles = new AcDbDictionary;
    AcDbObjectId stylesId, standardId;
    // The dictionary goes into the drawing before its first style does. As in addRecord, what is
    // accepted is closed and what is refused is deleted.
    if (pNod->setAt(L"ACAD_MLEADERSTYLE", pStyles, stylesId) == Acad::eOk) {
        AcDbMLeaderStyle* pStandard = new AcDbMLeaderStyle;
        if (pStyles->setAt(L"Standard", pStandard, standardId) == Acad::eOk)
            pStandard->close();
        else
            delete pStandard;
        pStyles->close();
    } else {
        delete pStyles;
    }
    pNod->close();
}

AcDbDatabase::~AcDbDatabase()
{
    // Done while the objects and mpImpl still exist.
    zhost::servicesForgetDatabase(this);
    // Each object leaves the list as it is deleted; take them from the back.
    while (!mpImpl->objects.empty()) delete mpImpl->objects.back();
    // Comes last, because databaseForget works on this structure for each object deleted above.
    delete mpImpl;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj)
{
    AcDbObjectId id;
    return addAcDbObject(id, pObj);
}
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj)
{
    return zhost::addObject(this, pObj, AcDbObjectId::kNull, objId);
}

// Only looks up: the two unnamed arguments are ignored, so no object or handle is created. On
// failure retId is left untouched.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool, const AcDbHandle& h, Adesk::UInt32)
{
    AcDbObject* pObj = zhost::objectOfHandle(this, Adesk::Int64(h.value()));
    if (!pObj) return Acad::eUnknownHandle;
    retId = pObj->objectId();
    return Acad::eOk;
}

AcDb::UnitsValue AcDbDatabase::insunits() const
{
    return mpImpl->insunits;
}
Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue units)
{
    mpImpl->insunits = units;
    return Acad::eOk;
}
namespace {
// Both limits are allowed, and a refused value leaves the field alone: setLuprec(9) returns
// eInvalidInput and the precision stays at 4 if it was 4.
Acad::ErrorStatus setInRange(Adesk::Int16& field, Adesk::Int16 value, int nLow, int nHigh)
{
    if (value < nLow || value > nHigh) return Acad::eInvalidInput;
    field = value;
    return Acad::eOk;
}
}  // namespace

Adesk::Int16 AcDbDatabase::lunits() const
{
    return mpImpl->lunits;
}
Acad::ErrorStatus AcDbDatabase::setLunits(Adesk::Int16 format)
{
    return setInRange(mpImpl->lunits, format, 1, 5);
}
Adesk::Int16 AcDbDatabase::luprec() const
{
    return mpImpl->luprec;
}
Acad::ErrorStatus AcDbDatabase::setLuprec(Adesk::Int16 places)
{
    return setInRange(mpImpl->luprec, places, 0, 8);
}
Adesk::Int16 AcDbDatabase::aunits() const
{
    return mpImpl->aunits;
}
Acad::ErrorStatus AcDbDatabase::setAunits(Adesk::Int16 format)
{
    return setInRange(mpImpl->aunits, format, 0, 4);
}
Adesk::Int16 AcDbDatabase::auprec() const
{
    return mpImpl->auprec;
}
Acad::ErrorStatus AcDbDatabase::setAuprec(Adesk::Int16 places)
{
    return setInRange(mpImpl->auprec, places, 0, 8);
}

AcDbObjectId AcDbDatabase::clayer() const
{
    return mpImpl->clayer;
}
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id)
{
    AcDbObject* p = zhost::objectOf(id.asOldId());
    // The id must lead to an object, of the layer kind, in this same drawing; an id from another
    // open database would otherwise become current here.
    if (!p || !AcDbLayerTableRecord::cast(p) || p->database() != this) return Acad::eInvalidInput;
    mpImpl->clayer = id;
    return Acad::eOk;
}
AcDbObjectId AcDbDatabase::celtype() const
{
    return mpImpl->celtype;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id)
{
    AcDbObject* p = zhost::objectOf(id.asOldId());
    // ByLayer and ByBlock are linetype records too, so they pass this check like any other.
    if (!p || !AcDbLinetypeTableRecord::cast(p) || p->database() != this) return Acad::eInvalidInput;
    mpImpl->celtype = id;
    return Acad::eOk;
}
AcCmColor AcDbDatabase::cecolor() const
{
    return mpImpl->cecolor;
}
Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& c)
{
    mpImpl->cecolor = c;
    return Acad::eOk;
}
AcDb::LineWeight AcDbDatabase::celweight() const
{
    return mpImpl->celweight;
}
Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight w)
{
    mpImpl->celweight = w;
    return Acad::eOk;
}
double AcDbDatabase::celtscale() const
{
    return mpImpl->celtscale;
}
Acad::ErrorStatus AcDbDatabase::setCeltscale(double s)
{
    // Written as a negation so that NaN is refused along with zero and negative scales; a test for
    // s <= 0.0 would let it in.
    if (!(s > 0.0)) return Acad::eInvalidInput;
    mpImpl->celtscale = s;
    return Acad::eOk;
}

AcDbObjectId AcDbDatabase::blockTableId() const
{
    return mpImpl->blockTable;
}
AcDbObjectId AcDbDatabase::layerTableId() const
{
    return mpImpl->layerTable;
}
AcDbObjectId AcDbDatabase::linetypeTableId() const
{
    return mpImpl->linetypeTable;
}
AcDbObjectId AcDbDatabase::textStyleTableId() const
{
    return mpImpl->textStyleTable;
}
AcDbObjectId AcDbDatabase::dimStyleTableId() const
{
    return mpImpl->dimStyleTable;
}
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const
{
    return mpImpl->nod;
}
AcDbObjectId AcDbDatabase::byLayerLinetype() const
{
    return mpImpl->byLayer;
}
AcDbObjectId AcDbDatabase::byBlockLinetype() const
{
    return mpImpl->byBlock;
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& p, AcDb::OpenMode m)
{
    return openTable(p, mpImpl->blockTable, m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& p, AcDb::OpenMode m)
{
    return openTable(p, mpImpl->layerTable, m);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& p, AcDb::OpenMode m)
{
    return openTable(p, mpImpl->linetypeTable, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& p, AcDb::OpenMode m)
{
    return openTable(p, mpImpl->textStyleTable, m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& p, AcDb::OpenMode m)
{
    return openTable(p, mpImpl->dimStyleTable, m);
}
// These overloads choose the table by the pointer's type, so a template can open any of the five
// with one call.
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& p, AcDb::OpenMode m)
{
    return getBlockTable(p, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& p, AcDb::OpenMode m)
{
    return getLayerTable(p, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& p, AcDb::OpenMode m)
{
    return getLinetypeTable(p, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbTextStyleTable*& p, AcDb::OpenMode m)
{
    return getTextStyleTable(p, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbDimStyleTable*& p, AcDb::OpenMode m)
{
    return getDimStyleTable(p, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& p, AcDb::OpenMode m)
{
    return acdbOpenObject(p, mpImpl->nod, m);
}
AcDbObjectId AcDbDatabase::mleaderStyleDictionaryId() const
{
    // A notify open reads the entry whatever else has the dictionary open.
    AcDbDictionary* pNod = nullptr;
    AcDbObjectId id;
    // A null id therefore means either that the dictionary could not be opened or that it has no
    // such entry.
    if (acdbOpenObject(pNod, mpImpl->nod, AcDb::kForNotify) != Acad::eOk) return id;
    pNod->getAt(L"ACAD_MLEADERSTYLE", id);
    pNod->close();
    return id;
}
Acad::ErrorStatus AcDbDatabase::getMLeaderStyleDictionary(AcDbDictionary*& p, AcDb::OpenMode m)
{
    // Cleared first, so a caller that gets eKeyNotFound is not left with an old pointer.
    p = nullptr;
    AcDbObjectId id = mleaderStyleDictionaryId();
    return id.isNull() ? Acad::eKeyNotFound : acdbOpenObject(p, id, m);
}

// Appends to the caller's list without emptying it. The pointers lead into the strings held here,
// so they last only until setVisualStyleNames or the end of the database.
Acad::ErrorStatus AcDbDatabase::getVisualStyleList(AcArray<const ACHAR*>& list)
{
    for (auto& s : mpImpl->visualStyles) list.append(s.c_str());
    return Acad::eOk;
}
// Replaces the whole list. A null array leaves it empty whatever the count, and null entries are
// skipped, so three entries with one null give two names.
void AcDbDatabase::setVisualStyleNames(const ACHAR* const* names, int count)
{
    mpImpl->visualStyles.clear();
    for (int i = 0; names && i < count; ++i)
        if (names[i]) mpImpl->visualStyles.emplace_back(names[i]);
}

// Counts everything in the list, tables and dictionaries included, without leaving out erased
// objects.
int AcDbDatabase::numObjects() const
{
    return int(mpImpl->objects.size());
}
