// Symbol tables, their records and iterators, and the block table record.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "Fields.h"
#include "HostInternal.h"
#include "host/db.h"
#include "host/handletable.h"
#include "host/gi.h"
#include "host/services.h"

namespace {
// Keeps named records in symbol tables and entities in block table records, both as lists of ids
// in the order they were added. add() registers a record with the database, links it to its table
// through mTable and lists it; setName() follows that link so that renamed() can correct the name
// index. Look-ups by name go through getAt() and a NameIndex that index() makes when it is needed.
// Iterators take the ids into a cursor of their own, and the macro at the end derives the typed
// tables from the common one.
bool live(AcDbObjectId id)
{
    return id.isValid() && !id.isErased();
}

const ACHAR* nameOf(AcDbObjectId id)
{
    // Null when the id does not lead to a symbol table record. The text belongs to the record and
    // is good until its next rename.
    return ZHostRecordAccess::name(id.asOldId());
}

// The list grows by half its length, not by a fixed step: a drawing of many thousand entities in a
// block, or records in a table, would otherwise copy its whole list again every few of them while
// it is read.
void appendGrowing(AcDbObjectIdArray& ids, AcDbObjectId id)
{
    // The step is changed only when the list is full: at 1000 ids a smaller step is raised to 500,
    // at 1500 to 750. The larger of the two is kept, so a short list does not end up with a step
    // of 0.
    if (ids.length() == ids.physicalLength()) ids.setGrowLength(std::max(ids.growLength(), ids.length() / 2));
    ids.append(id);
}
}  // namespace

const ACHAR* ZHostRecordAccess::name(Adesk::Int64 id)
{
    // Reaches the object by its id without opening it, so there is nothing to close and no open
    // mode is checked.
    AcDbSymbolTableRecord* p = AcDbSymbolTableRecord::cast(zhost::objectOf(id));
    return p ? p->mName.c_str() : nullptr;
}

void ZHostRecordAccess::setFont(const AcDbTextStyleTableRecord& record, AcGiTextStyle& style)
{
    style.setFont(record.mTypeface.c_str(), record.mBold, record.mItalic, record.mCharset,
                  record.mPitchAndFamily);
}

bool ZHostRecordAccess::linetypeFields(AcDbLinetypeTableRecord& record, ZHostFields& f)
{
    // The length goes through a local, so mLength changes only once all the fields have been
    // accepted. The chain stops at the first field refused, and the order of the calls is the
    // order of the fields.
    double length = record.mLength;
    if (!(f.int16(70, record.mFlags) && f.string(3, record.mComments) && f.int16(72, record.mAlignment) &&
          f.int16(73, record.mDashes) && f.finite(40, length)))
        return false;
    record.mLength = length;
    return true;
}

bool zhost::isRecordNamed(AcDbObjectId id, const ACHAR* key)
{
    // The key must be in upperKey's form already, since only the record's name is folded by the
    // comparison.
    const ACHAR* name = ZHostRecordAccess::name(id.asOldId());
    return name && isUpperKey(name, key);
}

AcDbLayerTableRecord* zhost::layerOf(AcDbObjectId id)
{
    return AcDbLayerTableRecord::cast(objectOf(id.asOldId()));
}

Adesk::UInt16& ZHostRecordAccess::indexBesideRgb(AcDbLayerTableRecord& layer)
{
    // Handed out by reference, so a caller can change it as well as read it, without the write
    // check the layer's setters make.
    return layer.mIndexBesideRgb;
}

std::vector<AcDbObjectId> ZHostRecordAccess::entities(const AcDbBlockTableRecord* pBlock)
{
    std::vector<AcDbObjectId> out;
    // A null block gives an empty list. Erased entities are included, as their ids stay in
    // mEntities.
    for (int i = 0; pBlock && i < pBlock->mEntities.length(); ++i) out.push_back(pBlock->mEntities[i]);
    return out;
}

size_t ZHostRecordAccess::entityCount(const AcDbBlockTableRecord* pBlock)
{
    return pBlock ? size_t(pBlock->mEntities.length()) : 0;
}
AcDbObjectId ZHostRecordAccess::entityAt(const AcDbBlockTableRecord* pBlock, size_t i)
{
    // The count of a null block is 0, so the test fails before pBlock is used; an index past the
    // end gives a null id in the same way.
    return i < entityCount(pBlock) ? pBlock->mEntities[int(i)] : AcDbObjectId();
}

// --- records ----------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord)
AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const
{
    assertReadEnabled();
    // A copy that the caller owns and gives back with acutDelBuffer(); the overload below lends
    // the record's own text instead.
    pName = acutNewString(mName.c_str());
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const
{
    assertReadEnabled();
    pName = mName.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName)
{
    if (!pName) return Acad::eNullObjectPointer;
    assertWriteEnabled();
    // A record read from a file is given the name it was placed under again.
    if (mName == pName) return Acad::eOk;
    // The table that holds the record finds it by its new name from now on.
    AcDbSymbolTable* pTable =
        mTable.isNull() ? nullptr : AcDbSymbolTable::cast(zhost::objectOf(mTable.asOldId()));
    // A record not yet added to a table has no index to correct, so the name is simply stored.
    if (!pTable) {
        mName = pName;
        return Acad::eOk;
    }
    // oldName starts with the new name and the swap exchanges the two. The record must have its
    // new name before renamed() is called, because that reads the new name from the record and
    // gets only the old one from here.
    std::wstring oldName = pName;
    mName.swap(oldName);
    pTable->renamed(objectId(), oldName);
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbLayerTableRecord)
AcDbLayerTableRecord::AcDbLayerTableRecord()
    : mLineWeight(AcDb::kLnWtByLwDefault), mOff(false), mFrozen(false), mLocked(false)
{
    mColor.setColorIndex(7);
}
AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;
void AcDbLayerTableRecord::setColor(const AcCmColor& color)
{
    // As in the other setters here, the write check comes before the member changes.
    assertWriteEnabled();
    mColor = color;
}
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id)
{
    assertWriteEnabled();
    mLinetype = id;
}
Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight)
{
    assertWriteEnabled();
    mLineWeight = weight;
    return Acad::eOk;
}
void AcDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    mOff = off;
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen)
{
    assertWriteEnabled();
    mFrozen = frozen;
    return Acad::eOk;
}
void AcDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    mLocked = locked;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbLinetypeTableRecord)
AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() = default;

ZHOST_RX_DEFINE_MEMBERS(AcDbDimStyleTableRecord)
AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() : mDimasz(0.18), mDimtxt(0.18) {}
AcDbDimStyleTableRecord::~AcDbDimStyleTableRecord() = default;
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimasz(double size)
{
    // Written as a negated comparison so that a NaN is refused too. An arrow size of 0 is
    // accepted, while setDimtxt() wants a height above 0.
    if (!(size >= 0.0) || !std::isfinite(size)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mDimasz = size;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxt(double height)
{
    if (!(height > 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mDimtxt = height;
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbTextStyleTableRecord)
AcDbTextStyleTableRecord::AcDbTextStyleTableRecord()
    : mFileName(L"txt"),
      mBold(false),
      mItalic(false),
      mCharset(0),
      mPitchAndFamily(0),
      mTextSize(0.0),
      mXScale(1.0)
{}
AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;
Acad::ErrorStatus AcDbTextStyleTableRecord::font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const
{
    assertReadEnabled();
    // The typeface is a new string for the caller to free, unlike fileName(), which lends the
    // record's own text.
    pTypeface = acutNewString(mTypeface.c_str());
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* pTypeface, bool bold, bool italic,
                                                    int charset, int pitchAndFamily)
{
    assertWriteEnabled();
    // A std::wstring cannot be assigned from a null pointer, so null is stored as an empty name.
    mTypeface = pTypeface ? pTypeface : L"";
    mBold = bold;
    mItalic = italic;
    mCharset = charset;
    mPitchAndFamily = pitchAndFamily;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& pName) const
{
    assertReadEnabled();
    pName = mFileName.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* pName)
{
    assertWriteEnabled();
    mFileName = pName ? pName : L"";
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size)
{
    // A size of 0 is accepted and a NaN refused; setXScale() refuses 0 as well.
    if (!(size >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextSize = size;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale)
{
    if (!(scale > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mXScale = scale;
    return Acad::eOk;
}

// --- block table record -----------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbBlockTableRecord)
AcDbBlockTableRecord::AcDbBlockTableRecord() : mUnits(AcDb::kUnitsUndefined) {}
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* pEntity)
{
    AcDbObjectId id;
    return appendAcDbEntity(id, pEntity);
}
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* pEntity)
{
    // Each refusal comes before the block changes: its list gains the id only once addObject() has
    // succeeded, so it holds no id of an entity that was turned away.
    if (!pEntity) return Acad::eNullObjectPointer;
    if (!database()) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (pEntity->database()) return Acad::eAlreadyInDb;
    Acad::ErrorStatus es = zhost::addObject(database(), pEntity, objectId(), entityId);
    if (es != Acad::eOk) return es;
    appendGrowing(mEntities, entityId);
    return es;
}
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator,
                                                    bool atBeginning, bool skipDeleted) const
{
    assertReadEnabled();
    pIterator = new AcDbBlockTableRecordIterator;
    // The iterator takes the list as it stands now, so entities appended during the walk are not
    // met by it. The caller owns the iterator.
    pIterator->mIds = mEntities;
    pIterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setBlockInsertUnits(AcDb::UnitsValue units)
{
    assertWriteEnabled();
    mUnits = units;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin)
{
    assertWriteEnabled();
    mOrigin = origin;
    return Acad::eOk;
}

ZHostIdCursor::ZHostIdCursor() : mPos(0) {}
ZHostIdCursor::~ZHostIdCursor() = default;
void ZHostIdCursor::start(bool atBeginning, bool skipDeleted)
{
    // On an empty list a start from the end gives -1 and one from the beginning gives 0; done() is
    // true for both.
    mPos = atBeginning ? 0 : mIds.length() - 1;
    // Erased ids are passed over in the direction of the walk: with the last two of five ids
    // erased, a start from the end stops at position 2.
    if (skipDeleted)
        while (!done() && !live(mIds[mPos])) mPos += atBeginning ? 1 : -1;
}
bool ZHostIdCursor::done() const
{
    // Both ends are tested because a walk may run either way.
    return mPos < 0 || mPos >= mIds.length();
}
void ZHostIdCursor::step(bool forward, bool skipDeleted)
{
    // The position moves at least once, and on past erased ids when asked. The test of done() must
    // come before mIds is read, or the walk would read past the list.
    do mPos += forward ? 1 : -1;
    while (skipDeleted && !done() && !live(mIds[mPos]));
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator() = default;
AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() = default;
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    if (done()) return Acad::eInvalidIndex;
    id = mIds[mPos];
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity, AcDb::OpenMode mode,
                                                          bool openErased) const
{
    // Cleared first, so that the caller has no stale pointer when the walk is done.
    pEntity = nullptr;
    if (done()) return Acad::eInvalidIndex;
    return acdbOpenAcDbEntity(pEntity, mIds[mPos], mode, openErased);
}

// --- tables -----------------------------------------------------------------

// The records' positions in the table by their names' keys and by their ids: a key gives its first
// record, and each record the next of its key, in the table's order. The keys are upperKey's, made
// under the C library's locale of the moment (whose towupper folds only ASCII in the C locale the
// stand-in runs in): they are made again when the locale has changed since, so that a look-up
// matches the names as a walk of the table compares them. A key is held as its hash, in one flat
// array, since a drawing of many thousand names looks each up several times as it is read: the
// rare records of another key of the same hash share its chain, and a look-up compares the names.
struct AcDbSymbolTable::NameIndex
{
    // Ends a chain in next. Positions start at 0, so it cannot be mistaken for one.
    static constexpr int kNone = -1;
    struct Ends
    {
        // The first and last positions of a chain; the tail lets a record be added at the end
        // without walking the chain.
        int head, tail;
    };
    std::string locale;
    zhost::HandleTable<Ends> byKey;  // by the key's hash
    // next[pos] is the position that follows pos in its chain. A record is in one chain at a time,
    // so one slot for each position is enough.
    std::vector<int> next;           // by position
    zhost::HandleTable<int> byId;

    static std::string currentLocale()
    {
        // With a null locale setlocale only asks. The text it returns may be overwritten by a
        // later call, so it is copied into a string.
        const char* p = std::setlocale(LC_CTYPE, nullptr);
        return p ? p : "";
    }
    bool current() const
    {
        // Compared in place, as this runs at every look-up and needs no string of its own.
        const char* p = std::setlocale(LC_CTYPE, nullptr);
        return locale == (p ? p : "");
    }
    void add(int pos, AcDbObjectId id, const ACHAR* name)
    {
        byId[id.asOldId()] = pos;
        // Every position gets a slot, even that of a record without a name, which is found by its
        // id but stands in no chain.
        if (next.size() <= size_t(pos)) next.resize(size_t(pos) + 1, kNone);
        if (name) place(zhost::upperKey(name), pos);
    }
    static Adesk::Int64 hashOf(const std::wstring& key)
    {
        return Adesk::Int64(std::hash<std::wstring>()(key));
    }
    // The record at pos among those of the key, in the table's order: a record added goes last at
    // once, a renamed one where it stands.
    void place(const std::wstring& key, int pos)
    {
        // pos must not be in a chain at this point: renamed() takes it out of the old one first,
        // and add() brings a new position.
        next[size_t(pos)] = kNone;
        // insert() either makes a chain of this one record or gives the ends of the chain already
        // there.
        const auto at = byKey.insert(hashOf(key), Ends{pos, pos});
        if (at.second) return;
        Ends& e = *at.first;
        // Say the chain is 2, 5, 9. Position 12 goes after the tail, position 1 becomes the head,
        // and position 7 takes the walk below.
        if (pos > e.tail) {
            next[size_t(e.tail)] = pos;
            e.tail = pos;
        } else if (pos < e.head) {
            next[size_t(pos)] = e.head;
            e.head = pos;
        } else {
            // For 7 in 2, 5, 9 the walk stops at 5, whose next is 9, and 7 is linked between them.
            // No test for the chain's end is needed: pos lies before the tail here, so the walk
            // stops at the tail's predecessor at the latest.
            int k = e.head;
            while (next[size_t(k)] < pos) k = next[size_t(k)];
            next[size_t(pos)] = next[size_t(k)];
            next[size_t(k)] = pos;
        }
    }
    void remove(const std::wstring& key, int pos)
    {
        const Adesk::Int64 hash = hashOf(key);
        Ends* pEnds = byKey.find(hash);
        if (!pEnds) return;
        Ends& e = *pEnds;
        int before = kNone;
        for (int k = e.head; k != pos; k = next[size_t(k)]) {
            // The position is not in this chain, so nothing is changed.
            if (k == kNone) return;
            before = k;
        }
        // Taking 5 out of 2, 5, 9 makes 2 point to 9. With no record before it, the head moves on
        // instead.
        if (before == kNone)
            e.head = next[size_t(pos)];
        else
            next[size_t(before)] = next[size_t(pos)];
        // Taking 9 out of 2, 5, 9 makes 5 the tail. If it was the only record, both ends are now
        // kNone.
        if (e.tail == pos) e.tail = before;
        next[size_t(pos)] = kNone;
        // An empty chain has to go, since place() would otherwise find it and take kNone for a
        // real tail. This comes last because e refers into the entry being erased.
        if (e.head == kNone) byKey.erase(hash);
    }
};

AcDbSymbolTable::NameIndex& AcDbSymbolTable::index() const
{
    // The reference returned is good until the index is made again, so a caller should not keep it
    // beyond its own look-up.
    if (mpIndex && mpIndex->current()) return *mpIndex;
    mpIndex.reset(new NameIndex);
    mpIndex->locale = NameIndex::currentLocale();
    // Records are added in rising position, so each one goes straight to its chain's tail.
    for (int i = 0; i < mRecords.length(); ++i) mpIndex->add(i, mRecords[i], nameOf(mRecords[i]));
    return *mpIndex;
}

void AcDbSymbolTable::renamed(AcDbObjectId id, const std::wstring& oldName)
{
    // Not made yet, or made under another locale: made whole at the next look-up.
    if (!mpIndex || !mpIndex->current()) return;
    const int* pPos = mpIndex->byId.find(id.asOldId());
    // The record already carries its new name here, as setName() stored it before calling.
    const ACHAR* name = nameOf(id);
    // Without a known position or a name there is no chain entry to move.
    if (!pPos || !name) return;
    const std::wstring oldKey = zhost::upperKey(oldName.c_str()), key = zhost::upperKey(name);
    // A change of case alone, such as "Walls" to "WALLS", folds to the same key and leaves the
    // chains as they are.
    if (key == oldKey) return;
    // Removed before it is placed, because both chains use the same slot of next and place()
    // overwrites it.
    mpIndex->remove(oldKey, *pPos);
    mpIndex->place(key, *pPos);
}

ZHOST_RX_DEFINE_MEMBERS(AcDbSymbolTable)
AcDbSymbolTable::AcDbSymbolTable(const ACHAR* recordClassName) : mRecordClass(recordClassName) {}
AcDbSymbolTable::~AcDbSymbolTable() = default;

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const
{
    assertReadEnabled();
    if (!name) return Acad::eInvalidInput;
    // Every entity read from DXF looks its layer and linetype up by name, and every block reference
    // its block: the records of the name's key only, the first live one (or erased, when asked)
    // in the table's order. A record replaced by a proxy keeps its place but has no name.
    const std::wstring key = zhost::upperKey(name);
    // Fetched before the find, since this call may rebuild the index for the present locale.
    const NameIndex& ix = index();
    const NameIndex::Ends* pEnds = ix.byKey.find(NameIndex::hashOf(key));
    if (!pEnds) return Acad::eKeyNotFound;
    for (int pos = pEnds->head; pos != NameIndex::kNone; pos = ix.next[size_t(pos)]) {
        AcDbObjectId rid = mRecords[pos];
        // A record passed over does not end the search: with an erased "A" at 3 and a live one at
        // 8, the result is 8, or 3 when erased records are asked for.
        if (!rid.isValid() || (rid.isErased() && !getErased)) continue;
        const ACHAR* n = nameOf(rid);
        // The chain is shared by keys of equal hash, so the name itself has to match. id is
        // written only here and keeps its value when nothing is found.
        if (n && zhost::isUpperKey(n, key.c_str())) {
            id = rid;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::openTyped(const ACHAR* name, AcDbObject*& pRec, AcDb::OpenMode mode,
                                             bool openErased, const AcRxClass* pClass) const
{
    pRec = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getAt(name, id, openErased);
    // The typed getAt() methods come through here with the class they expect, which is passed on
    // to the opening call.
    return es == Acad::eOk ? acdbOpenObjectOfClass(pRec, id, mode, openErased, pClass, true) : es;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode mode,
                                         bool openErased) const
{
    AcDbObject* p = nullptr;
    Acad::ErrorStatus es = openTyped(name, p, mode, openErased, AcDbSymbolTableRecord::desc());
    // On a failed look-up p is still null, and the cast keeps it null.
    pRec = static_cast<AcDbSymbolTableRecord*>(p);
    return es;
}

bool AcDbSymbolTable::has(const ACHAR* name) const
{
    AcDbObjectId id;
    // Erased records do not count, so the name of an erased record can be used again.
    return getAt(name, id) == Acad::eOk;
}
bool AcDbSymbolTable::has(AcDbObjectId id) const
{
    // The id must be both unerased and listed in this table; a live record of another table gives
    // false.
    return live(id) && index().byId.contains(id.asOldId());
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord)
{
    AcDbObjectId id;
    return add(id, pRecord);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord)
{
    // All the refusals, the duplicate name included, come before the record or the table is
    // changed.
    if (!pRecord) return Acad::eNullObjectPointer;
    if (!database()) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (pRecord->database()) return Acad::eAlreadyInDb;
    // The class is looked up by the name given to the table's constructor, so a layer table takes
    // AcDbLayerTableRecord and classes derived from it.
    if (!pRecord->isKindOf(zhost::findClass(mRecordClass.c_str()))) return Acad::eWrongObjectType;
    // A record may be named after it is added; only a name already in use is refused.
    const ACHAR* name = nullptr;
    // The const overload is chosen by the type of name; it lends the text, so nothing is freed
    // here.
    pRecord->getName(name);
    // Records with an empty name skip this test, so several of them may stand in one table.
    if (name && *name && has(name)) return Acad::eDuplicateKey;
    // A layer is drawn Continuous unless it is given a linetype of its own.
    AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(pRecord);
    // Done before the layer joins the database. If there is no linetype table or no Continuous in
    // it, the linetype stays null and the layer is added all the same.
    if (pLayer && pLayer->linetypeObjectId().isNull()) {
        AcDbLinetypeTable* pLinetypes = nullptr;
        if (database()->getLinetypeTable(pLinetypes) == Acad::eOk) {
            AcDbObjectId continuous;
            if (pLinetypes->getAt(L"Continuous", continuous) == Acad::eOk)
                pLayer->setLinetypeObjectId(continuous);
            // Closed whether or not Continuous was found, since getLinetypeTable() opened it.
            pLinetypes->close();
        }
    }
    Acad::ErrorStatus es = zhost::addObject(database(), pRecord, objectId(), recordId);
    if (es != Acad::eOk) return es;
    // From here on setName() can find the table and keep its index in step.
    pRecord->mTable = objectId();
    appendGrowing(mRecords, recordId);
    // The new record stands last in mRecords, hence length - 1. An index that is missing or of
    // another locale is left alone: index() will build it from mRecords, where the record already
    // is.
    if (mpIndex && mpIndex->current()) mpIndex->add(mRecords.length() - 1, recordId, nameOf(recordId));
    return es;
}

void AcDbSymbolTable::fillIterator(AcDbSymbolTableIterator* p, bool atBeginning, bool skipDeleted) const
{
    // The ids must be in place before start(), which reads their count and skips erased ones.
    p->mIds = mRecords;
    p->start(atBeginning, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const
{
    assertReadEnabled();
    // The caller owns the iterator and deletes it.
    pIterator = new AcDbSymbolTableIterator;
    fillIterator(pIterator, atBeginning, skipDeleted);
    return Acad::eOk;
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator() = default;
AcDbSymbolTableIterator::~AcDbSymbolTableIterator() = default;
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    if (done()) return Acad::eInvalidIndex;
    id = mIds[mPos];
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode mode,
                                                     bool openErased) const
{
    pRecord = nullptr;
    if (done()) return Acad::eInvalidIndex;
    return acdbOpenObject(pRecord, mIds[mPos], mode, openErased);
}
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id)
{
    // find() gives the position, or -1 for an id that is not in the list; the iterator then stays
    // where it was. An erased record can be sought too, as its state is not tested.
    int i = mIds.find(id);
    if (i < 0) return Acad::eInvalidInput;
    mPos = i;
    return Acad::eOk;
}

// Defines one table class with its iterator. #RECORD joined to L"" gives the wide class name by
// which add() checks new records, so RECORD must be the very name that findClass() knows. getAt()
// asks openTyped() for RECORD::desc(), which is what the static_cast rests on. add() passes
// straight to the common table, while newIterator() makes the typed iterator and lets
// fillIterator() set it up.
#define ZHOST_DEFINE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                                 \
    ZHOST_RX_DEFINE_MEMBERS(TABLE)                                                                         \
    TABLE::TABLE() : AcDbSymbolTable(L"" #RECORD) {}                                                       \
    TABLE::~TABLE() = default;                                                                             \
    Acad::ErrorStatus TABLE::getAt(const ACHAR* name, RECORD*& pRec, AcDb::OpenMode mode, bool openErased) \
        const                                                                                              \
    {                                                                                                      \
        AcDbObject* p = nullptr;                                                                           \
        Acad::ErrorStatus es = openTyped(name, p, mode, openErased, RECORD::desc());                       \
        pRec = static_cast<RECORD*>(p);                                                                    \
        return es;                                                                                         \
    }                                                                                                      \
    Acad::ErrorStatus TABLE::add(RECORD* pRecord)                                                          \
    {                                                                                                      \
        return AcDbSymbolTable::add(pRecord);                                                              \
    }                                                                                                      \
    Acad::ErrorStatus TABLE::add(AcDbObjectId& id, RECORD* pRecord)                                        \
    {                                                                                                      \
        return AcDbSymbolTable::add(id, pRecord);                                                          \
    }                                                                                                      \
    Acad::ErrorStatus TABLE::newIterator(ITERATOR*& pIterator, bool atBeginning, bool skipDeleted) const   \
    {                                                                                                      \
        assertReadEnabled();                                                                               \
        pIterator = new ITERATOR;                                                                          \
        fillIterator(pIterator, atBeginning, skipDeleted);                                                 \
        return Acad::eOk;                                                                                  \
    }                                                                                                      \
    ITERATOR::ITERATOR() = default;                                                                        \
    ITERATOR::~ITERATOR() = default;                                                                       \
    Acad::ErrorStatus ITERATOR::getRecord(RECORD*& pRecord, AcDb::OpenMode mode, bool openErased) const    \
    {                                                                                                      \
        pRecord = nullptr;                                                                                 \
        if (done()) return Acad::eInvalidIndex;                                                            \
        return acdbOpenObject(pRecord, mIds[mPos], mode, openErased);                                      \
    }

// For this line the constructor passes L"AcDbBlockTableRecord", and getAt() and getRecord() hand
// out AcDbBlockTableRecord pointers without a cast by the caller.
ZHOST_DEFINE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
ZHOST_DEFINE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
ZHOST_DEFINE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
ZHOST_DEFINE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
ZHOST_DEFINE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
