// Objects of the drawing database: ids, handles, open modes, and the entity base.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <memory>
#include <vector>

#include "EntityGeom.h"
#include "Fields.h"
#include "host/handletable.h"
#include "HostInternal.h"
#include "host/db.h"
#include "host/gi.h"
#include "host/hooks.h"
#include "host/services.h"

namespace {

// The modes an object is open in, the latest last: the few an object is open in at once are held
// in place (no storage of their own for each of a drawing's many objects, and no more room in it
// than a list would take), more in a list.
class OpenModes
{
public:
    OpenModes() = default;
    // The members' own initializers have already run, so the assignment starts from an empty,
    // valid object.
    OpenModes(const OpenModes& other) { *this = other; }
    OpenModes& operator=(const OpenModes& other)
    {
        if (this == &other) return *this;
        // Copies every slot whether used or not. Once the modes are in a list the slots are only
        // leftovers, and m_n with m_pListed tells which form counts.
        std::copy(other.m_inPlace, other.m_inPlace + kInPlace, m_inPlace);
        m_n = other.m_n;
        // A copy of the list, never the same list: replaceObject gives one object's modes to
        // another and then deletes the first.
        m_pListed.reset(other.m_pListed ? new std::vector<AcDb::OpenMode>(*other.m_pListed) : nullptr);
        return *this;
    }

    bool empty() const { return m_n == 0; }
    // Needs at least one mode; close() asks empty() first.
    AcDb::OpenMode back() const { return data()[m_n - 1]; }
    void push_back(AcDb::OpenMode m)
    {
        // Once a list has been made it stays the storage, even when pops bring the count back to
        // three or fewer, because the slots are no longer kept up to date.
        if (!m_pListed && m_n < kInPlace) {
            m_inPlace[m_n++] = m;
            return;
        }
        // The fourth open moves the modes out: with read, read, notify in place, the list starts
        // as a copy of those three, and the new mode then goes on its end, so m_n becomes 4.
        if (!m_pListed) m_pListed.reset(new std::vector<AcDb::OpenMode>(m_inPlace, m_inPlace + m_n));
        m_pListed->push_back(m);
        ++m_n;
    }
    void pop_back()
    {
        // Needs at least one mode, as back() does. The count and the list shrink together, which
        // keeps end() right in both forms.
        --m_n;
        if (m_pListed) m_pListed->pop_back();
    }
    // Open once, in mode m.
    void only(AcDb::OpenMode m)
    {
        // The list has to go first: while it exists data() points into it and the slot set below
        // would not be seen.
        m_pListed.reset();
        m_inPlace[0] = m;
        m_n = 1;
    }
    // Gives writable modes, so that upgradeOpen and downgradeOpen can change them where they
    // stand. A push_back may move the modes and leave these pointers behind.
    AcDb::OpenMode* begin() { return data(); }
    AcDb::OpenMode* end() { return data() + m_n; }

private:
    static constexpr int kInPlace = 3;
    AcDb::OpenMode* data() { return m_pListed ? m_pListed->data() : m_inPlace; }
    const AcDb::OpenMode* data() const { return m_pListed ? m_pListed->data() : m_inPlace; }
    AcDb::OpenMode m_inPlace[kInPlace] = {};
    // The number of modes in either form; with a list it equals the list's size.
    int m_n = 0;
    std::unique_ptr<std::vector<AcDb::OpenMode>> m_pListed;
};

}  // namespace

// What an object knows of its place in a database. It is made by impl() when first needed, so an
// object without one counts as having null ids, handle 0, no database and no open modes.
struct AcDbObject::Impl
{
    AcDbObjectId id, owner, extDict;
    Adesk::Int64 handle = 0;
    // Not null exactly while the object belongs to a database. Adding, closing, the access tests
    // and the destructor all go by it.
    AcDbDatabase* pDb = nullptr;
    bool erased = false;
    // Totals of the modes in opens, so that an open can be granted or refused without going
    // through them. Opening, closing and changing mode must update both, or close() would lower
    // the wrong count.
    int readers = 0, notifiers = 0;
    bool writer = false;
    OpenModes opens;                  // to close the latest open first
    std::unique_ptr<ZHostKept> kept;  // what a drawing file held that the stand-in does not read
};

namespace {

// Finds objects by id for all databases together: ids come from one counter, so two databases
// never share one. It holds plain pointers and owns none of the objects.
struct ObjectRegistry
{
    zhost::HandleTable<AcDbObject*> objects;  // by id
    // Goes up with each object added and is never turned back, so the id of a deleted object does
    // not come to mean another one.
    Adesk::Int64 nextId = 1;
};

ObjectRegistry& registry()
{
    // Made at the first call, so it is ready however early another static object asks for it.
    // Being on the heap, it is not destroyed by itself at exit.
    static ObjectRegistry* s = new ObjectRegistry;  // outlives every database
    return *s;
}

struct RegistryCleanup
{
    // Frees the table alone, not the objects it points to. If nothing has asked for the registry
    // before, this call makes it first.
    ~RegistryCleanup() { delete &registry(); }
} g_registryCleanup;

// Raised by the assert methods of AcDbObject, which count a wrong access and let the caller go on.
int g_assertFailures = 0;
// Relaxed loads and stores, not an atomic increment: a count for tests, read in the thread that
// searched, costs a search no locked instruction.
std::atomic<unsigned long long> g_lookupSteps{0};

}  // namespace

namespace zhost {

void countLookupSteps(unsigned long long n)
{
    // The load and the store are two steps, so threads counting at the same moment can overwrite
    // each other's steps; the total is exact when one thread searches.
    g_lookupSteps.store(g_lookupSteps.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

// Gives null for an id that is not registered. An erased object is still found, since erasing only
// sets a flag; callers that care must ask isErased().
AcDbObject* objectOf(Adesk::Int64 id)
{
    countLookupSteps(1);
    AcDbObject* const* p = registry().objects.find(id);
    return p ? *p : nullptr;
}

// Puts a new object into a database and leaves it open for write, so the caller has to close it.
// On any error nothing has changed and the object is still the caller's to delete.
Acad::ErrorStatus addObject(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId ownerId, AcDbObjectId& outId)
{
    if (!pDb) return Acad::eNotInDatabase;
    if (!pObj) return Acad::eNullObjectPointer;
    AcDbObject::Impl* p = pObj->impl();
    // An object belongs to one database at a time; a second add would give it another id and leave
    // the first one registered.
    if (p->pDb) return Acad::eAlreadyInDb;
    // Taken after the checks, so a refused add uses up no id.
    Adesk::Int64 n = registry().nextId++;
    p->id.setFromOldId(n);
    p->pDb = pDb;
    p->owner = ownerId;
    p->writer = true;
    // Exactly one write open, matching the writer flag above, so that a single close() ends it.
    p->opens.only(AcDb::kForWrite);
    // The id leads to the object before the database is told of it.
    registry().objects[n] = pObj;
    databaseAdopt(pDb, pObj);
    outId = p->id;
    return Acad::eOk;
}

// Makes room for n more objects ahead of a large load, so that the table need not grow step by
// step. It changes no object, and without a database only the registry gets the room.
void reserveObjects(AcDbDatabase* pDb, size_t n)
{
    registry().objects.reserve(registry().objects.size() + n);
    if (pDb) databaseReserve(pDb, n);
}

// Gives 0 for no object and also for an object that has not been given a handle.
Adesk::Int64 handleOf(const AcDbObject* pObj)
{
    if (!pObj) return 0;
    AcDbHandle h;
    pObj->getAcDbHandle(h);  // reads without giving the object a state of its own
    return Adesk::Int64(h.value());
}

// An id that leads nowhere gives 0, as objectOf then hands a null pointer on to handleOf.
Adesk::Int64 handleOfId(Adesk::Int64 id)
{
    return handleOf(objectOf(id));
}

void setObjectHandle(AcDbObject* pObj, Adesk::Int64 handle)
{
    if (pObj) pObj->impl()->handle = handle;
}

// Puts pNew in the place of pOld under the same id, so ids stored elsewhere now lead to pNew, and
// deletes pOld. Pointers to pOld are dead afterwards. What pOld kept from a file is not carried
// over.
void replaceObject(AcDbObject* pOld, AcDbObject* pNew)
{
    AcDbObject::Impl* o = pOld->impl();
    AcDbObject::Impl* n = pNew->impl();
    // Needs pOld in a database and pNew in none. Otherwise nothing happens, and both objects stay
    // as they were.
    if (!o->pDb || n->pDb) return;
    n->id = o->id;
    n->owner = o->owner;
    n->extDict = o->extDict;
    n->handle = o->handle;
    n->pDb = o->pDb;
    n->erased = o->erased;
    // The open state moves too: whoever had pOld open can close pNew as many times, in the same
    // order.
    n->readers = o->readers;
    n->notifiers = o->notifiers;
    n->writer = o->writer;
    n->opens = o->opens;
    // From here a lookup of the id finds pNew, which already has all its state.
    registry().objects[n->id.asOldId()] = pNew;
    databaseReplace(o->pDb, pOld, pNew);
    // Must come before the delete: with a database still set, the destructor would take the id,
    // now pNew's, out of the registry.
    o->pDb = nullptr;  // it leaves nothing of the database behind when deleted
    delete pOld;
}

void setExtensionDictionary(AcDbObject* pObj, AcDbObjectId dictId)
{
    if (pObj) pObj->impl()->extDict = dictId;
}

// The result belongs to the object and lasts until dropKept or the object's deletion. Null means
// that nothing was kept.
const ZHostKept* keptOf(const AcDbObject* pObj)
{
    return pObj ? pObj->impl()->kept.get() : nullptr;
}

// The way to what is kept for code that means to change it. Without create, an object that kept
// nothing gives null and gets no empty block.
ZHostKept* keptForChange(AcDbObject* pObj, bool create)
{
    if (!pObj) return nullptr;
    std::unique_ptr<ZHostKept>& kept = pObj->impl()->kept;
    if (!kept && create) kept.reset(new ZHostKept);
    // The dimension values are dropped on every such call, even if the caller then changes
    // nothing, since they may not fit what is kept afterwards.
    if (kept) kept->dimensionValues.reset();
    return kept.get();
}

void dropKept(AcDbObject* pObj)
{
    if (pObj) pObj->impl()->kept.reset();
}

// Takes the first finite real under the code out of the named sections: the value goes to the
// caller and its item leaves the kept text, so a save cannot write it a second time. When nothing
// is found, value is left untouched.
bool takeKeptReal(AcDbObject* pObj, std::initializer_list<const wchar_t*> sections, int code, double& value)
{
    ZHostKept* pKept = keptForChange(pObj);
    if (!pKept) return false;
    for (auto& section : pKept->sections) {
        // The kept order of the sections decides which is searched first, not the order of the
        // names passed in.
        if (std::none_of(sections.begin(), sections.end(),
                         [&section](const wchar_t* name) { return section.first == name; }))
            continue;
        HostDxfFiler in, out;
        // A section whose text cannot be set is left as it is, and the search goes on with the
        // next.
        if (!in.setText(section.second)) continue;
        for (size_t k = 0; k < in.itemCount(); ++k) {
            double v = 0.0;
            // An item of the right code whose value is no number, or is infinite or NaN, is passed
            // over and stays in the text.
            if (in.item(k).code != code || !dxfReal(in.item(k).value, v) || !std::isfinite(v)) continue;
            // Writes back every item but the one taken, in the same order. Asked for 40 in a
            // section of 40, 41, 40, it takes the first and leaves 41, 40.
            for (size_t i = 0; i < in.itemCount(); ++i)
                if (i != k) out.appendItem(in.itemCode(i), in.item(i).value);
            section.second = out.takeText();
            value = v;
            return true;
        }
    }
    return false;
}

// Remembers how a file spelled a record's name when that differs from the record only in case;
// which picks the string to use, the layer's or the linetype's.
void keepSpelling(AcDbObject* pObj, std::wstring ZHostKept::*which, const std::wstring& read,
                  AcDbObjectId record)
{
    const ACHAR* name = ZHostRecordAccess::name(record.asOldId());
    // With a record named Walls, a read WALLS is worth keeping; Walls itself is not, and neither
    // is Doors, which is another name.
    const bool spelled = name && read != name && isUpperKey(read.c_str(), upperKey(name).c_str());
    // When there is no spelling to keep, no block is made, but a spelling from an earlier read is
    // cleared.
    if (ZHostKept* pKept = keptForChange(pObj, spelled)) (pKept->*which) = spelled ? read : std::wstring();
}

// The name to write for a record: the kept spelling while it still fits, else the record's own
// name, and an empty string when the id names no record.
std::wstring nameAsRead(const AcDbObject* pObj, std::wstring ZHostKept::*which, AcDbObjectId record)
{
    const ACHAR* name = ZHostRecordAccess::name(record.asOldId());
    if (!name) return std::wstring();
    const ZHostKept* pKept = keptOf(pObj);
    const std::wstring* pSpelling = pKept ? &(pKept->*which) : nullptr;
    // Checked again at each use, because the record may have been renamed or the entity given
    // another one since. A kept WALLS no longer fits a record now called Doors, so Doors is
    // written.
    return pSpelling && !pSpelling->empty() && isUpperKey(pSpelling->c_str(), upperKey(name).c_str())
               ? *pSpelling
               : name;
}

// Marks the object erased without asking whether it is in a database or open for write, as erase()
// does.
void forceErase(AcDbObject* pObj)
{
    if (pObj) pObj->impl()->erased = true;
}

// The form in which names are compared without regard to case. A null pointer gives an empty key.
std::wstring upperKey(const ACHAR* s)
{
    std::wstring k = s ? s : L"";
    for (auto& c : k) c = wchar_t(std::towupper(wint_t(c)));
    return k;
}

// Compares a name with a key without building a string. The key must already be in upper case, as
// upperKey gives it: only the name's characters are converted. Neither may be null.
bool isUpperKey(const ACHAR* name, const ACHAR* key)
{
    for (; *name && *key; ++name, ++key)
        if (wchar_t(std::towupper(wint_t(*name))) != *key) return false;
    // Equal only when both have ended: for wall against WALLS the loop stops with an S left in the
    // key, so they differ.
    return *name == *key;
}

}  // namespace zhost

namespace HostHooks {
unsigned long long lookupSteps()
{
    return g_lookupSteps.load(std::memory_order_relaxed);
}
void resetLookupSteps()
{
    g_lookupSteps.store(0, std::memory_order_relaxed);
}
int assertFailures()
{
    return g_assertFailures;
}
void resetAssertFailures()
{
    g_assertFailures = 0;
}
}  // namespace HostHooks

// --- ids and handles --------------------------------------------------------

const AcDbObjectId AcDbObjectId::kNull;

// True for an erased object too; it turns false when the object is deleted.
bool AcDbObjectId::isValid() const
{
    return zhost::objectOf(mId) != nullptr;
}
// An id that leads to no object counts as not erased, so false alone does not mean that the object
// can be opened.
bool AcDbObjectId::isErased() const
{
    AcDbObject* p = zhost::objectOf(mId);
    return p && p->isErased();
}
AcDbDatabase* AcDbObjectId::database() const
{
    AcDbObject* p = zhost::objectOf(mId);
    return p ? p->database() : nullptr;
}
// The handle is the number stored with the object, not the id; an id that leads nowhere gives
// handle 0.
AcDbHandle AcDbObjectId::handle() const
{
    return AcDbHandle(Adesk::UInt64(zhost::handleOfId(mId)));
}

// Writes the handle in upper-case hexadecimal without leading zeros. It gives false for no buffer,
// or for one too short, which is then left as an empty string.
bool AcDbHandle::getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen) const
{
    if (!pBuf || nBufLen == 0) return false;
    // A 64-bit value has at most 16 hexadecimal digits; the size matches the 17 characters that
    // the overload without a length counts on.
    ACHAR tmp[17];
    int n = 0;
    Adesk::UInt64 v = mValue;
    // The digits come out lowest first: 31 gives F, then 1, and is turned round below to 1F. The
    // test stands at the end so that 0 still gives one digit.
    do {
        tmp[n++] = L"0123456789ABCDEF"[v & 15];
        v >>= 4;
    } while (v);
    // The closing zero needs room as well: 1F takes a buffer of 3.
    if (size_t(n) + 1 > nBufLen) {
        pBuf[0] = 0;
        return false;
    }
    for (int i = 0; i < n; ++i) pBuf[i] = tmp[n - 1 - i];
    pBuf[n] = 0;
    return true;
}
void AcDbHandle::getIntoAsciiBuffer(ACHAR* pBuf) const
{
    // The caller's buffer has to hold 17 characters, enough for any handle.
    getIntoAsciiBuffer(pBuf, 17);
}

// The first element of the name is the id itself. Nothing is looked up, so eOk does not say that
// the object exists; opening it will tell.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name)
{
    id.setFromOldId(Adesk::Int64(name[0]));
    return Acad::eOk;
}
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id)
{
    name[0] = Adesk::LongPtr(id.asOldId());
    name[1] = 0;
    return Acad::eOk;
}

// --- opening ----------------------------------------------------------------

Acad::ErrorStatus acdbOpenObjectOfClass(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased, const AcRxClass* pClass, bool checkClass)
{
    // Cleared before any check, so a caller never sees an old pointer after an error.
    pObj = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    AcDbObject* p = zhost::objectOf(id.asOldId());
    if (!p) return Acad::eUnknownHandle;
    AcDbObject::Impl* s = p->impl();
    if (s->erased && !openErased) return Acad::eWasErased;
    // Checked before the mode, so an object of the wrong class is not left open. With checkClass
    // set, a null class is refused as well.
    if (checkClass && (!pClass || !p->isKindOf(pClass))) return Acad::eNotThatKindOfClass;
    switch (mode) {
        case AcDb::kForRead:
            // Any number may read together, but not beside a writer.
            if (s->writer) return Acad::eWasOpenForWrite;
            ++s->readers;
            break;
        case AcDb::kForWrite:
            if (s->writer) return Acad::eWasOpenForWrite;
            // A writer must be alone among readers and writers. Notifiers do not stand in its way.
            if (s->readers) return Acad::eWasOpenForRead;
            s->writer = true;
            break;
        // Granted whatever else is open, a writer included.
        case AcDb::kForNotify:
            ++s->notifiers;
            break;
        default:
            return Acad::eInvalidInput;
    }
    // Reached only when the mode has been granted and counted, so each entry has a count or flag
    // for close() to undo.
    s->opens.push_back(mode);
    pObj = p;
    return Acad::eOk;
}

// Takes an object of any class, as the class check is switched off.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return acdbOpenObjectOfClass(pObj, id, mode, openErased, nullptr, false);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return acdbOpenObject(pEnt, id, mode, openErased);
}

// --- AcDbObject -------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbObject)

AcDbObject::AcDbObject() : mpImpl(nullptr) {}
// A copy does not take over the state: it starts outside any database, with no id, handle or
// owner, so two objects never claim one registry entry.
AcDbObject::AcDbObject(const AcDbObject&) : AcRxObject(), mpImpl(nullptr) {}
// The target keeps its own id, handle, owner and open modes; a derived class assigns its own data
// besides.
AcDbObject& AcDbObject::operator=(const AcDbObject&)
{
    return *this;
}

AcDbObject::~AcDbObject()
{
    // Only an object in a database is registered. Taking its id out here is what keeps later
    // lookups from reaching freed memory.
    if (mpImpl && mpImpl->pDb) {
        registry().objects.erase(mpImpl->id.asOldId());
        zhost::databaseForget(mpImpl->pDb, this);
    }
    delete mpImpl;
}

// Makes the state if there is none, even for a const object. The getters below test mpImpl
// instead, so asking an object that has no state does not cost it one.
AcDbObject::Impl* AcDbObject::impl() const
{
    if (!mpImpl) mpImpl = new Impl;
    return mpImpl;
}

AcDbObjectId AcDbObject::objectId() const
{
    return mpImpl ? mpImpl->id : AcDbObjectId::kNull;
}
AcDbObjectId AcDbObject::ownerId() const
{
    return mpImpl ? mpImpl->owner : AcDbObjectId::kNull;
}
Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId)
{
    // A null owner for an object without state is what it already has, so none is made for it.
    if (mpImpl || !ownerId.isNull()) impl()->owner = ownerId;
    return Acad::eOk;
}
AcDbDatabase* AcDbObject::database() const
{
    return mpImpl ? mpImpl->pDb : nullptr;
}
void AcDbObject::getAcDbHandle(AcDbHandle& handle) const
{
    handle = AcDbHandle(Adesk::UInt64(mpImpl ? mpImpl->handle : 0));
}
AcDbObjectId AcDbObject::extensionDictionary() const
{
    return mpImpl ? mpImpl->extDict : AcDbObjectId::kNull;
}

// Adds an empty dictionary owned by this object, which has to be in a database and open for write.
// An erased dictionary does not count, and its id is replaced by the new one's.
Acad::ErrorStatus AcDbObject::createExtensionDictionary()
{
    if (!database()) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!mpImpl->extDict.isNull() && !mpImpl->extDict.isErased()) return Acad::eAlreadyInDb;
    AcDbDictionary* pDict = new AcDbDictionary;
    AcDbObjectId id;
    Acad::ErrorStatus es = zhost::addObject(mpImpl->pDb, pDict, mpImpl->id, id);
    // A refused dictionary was not taken over by the database, so it is deleted here.
    if (es != Acad::eOk) {
        delete pDict;
        return es;
    }
    mpImpl->extDict = id;
    // addObject left it open for write; unless closed, it could not be opened by anyone else.
    pDict->close();
    return Acad::eOk;
}

// Undoes the latest open only. An object opened for read and then for notify loses the notify at
// the first close and the read at the second.
Acad::ErrorStatus AcDbObject::close()
{
    if (!database()) return Acad::eNotInDatabase;
    if (mpImpl->opens.empty()) return Acad::eNotOpenForRead;
    AcDb::OpenMode m = mpImpl->opens.back();
    mpImpl->opens.pop_back();
    if (m == AcDb::kForWrite)
        mpImpl->writer = false;
    else if (m == AcDb::kForRead)
        --mpImpl->readers;
    else
        --mpImpl->notifiers;
    return Acad::eOk;
}

// Only an open object changes its mode: one outside any database is never open.
Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (!mpImpl) return Acad::eNotOpenForRead;
    if (mpImpl->writer) return Acad::eWasOpenForWrite;
    // Only a single reader can become the writer. Two or more give eWasOpenForRead, none gives
    // eNotOpenForRead.
    if (mpImpl->readers != 1) return mpImpl->readers ? Acad::eWasOpenForRead : Acad::eNotOpenForRead;
    // The entry is rewritten where it stands, so that the matching close() clears writer and does
    // not lower readers. Read, notify becomes write, notify.
    for (auto& m : mpImpl->opens)
        if (m == AcDb::kForRead) m = AcDb::kForWrite;
    mpImpl->readers = 0;
    mpImpl->writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (!mpImpl || !mpImpl->writer) return Acad::eNotOpenForWrite;
    // The reverse of upgradeOpen: the write entry becomes a read entry, so the later close()
    // lowers readers back to 0.
    for (auto& m : mpImpl->opens)
        if (m == AcDb::kForWrite) m = AcDb::kForRead;
    mpImpl->writer = false;
    // Set, not added to: there are no readers beside a writer.
    mpImpl->readers = 1;
    return Acad::eOk;
}

// Sets the erased flag, or with false takes it back. The object stays in memory and registered, so
// bringing it back needs no more than opening it with openErased for write.
Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (!database()) return Acad::eNotInDatabase;
    if (!mpImpl->writer) return Acad::eNotOpenForWrite;
    mpImpl->erased = erasing;
    return Acad::eOk;
}

bool AcDbObject::isErased() const
{
    return mpImpl && mpImpl->erased;
}
bool AcDbObject::isReadEnabled() const
{
    // An object outside any database is free to use without being opened. Inside one, every open
    // mode allows reading.
    return !mpImpl || !mpImpl->pDb || mpImpl->writer || mpImpl->readers > 0 || mpImpl->notifiers > 0;
}
bool AcDbObject::isWriteEnabled() const
{
    return !mpImpl || !mpImpl->pDb || mpImpl->writer;
}
bool AcDbObject::isNotifyEnabled() const
{
    // Unlike the two tests above, this is false for an object outside a database.
    return mpImpl && mpImpl->pDb && mpImpl->notifiers > 0;
}
void AcDbObject::assertReadEnabled() const
{
    if (!isReadEnabled()) ++g_assertFailures;
}
// Counts a write to an object that is not open for it but does not stop the caller: the change
// that follows is still made. The two flags are not used.
void AcDbObject::assertWriteEnabled(bool, bool)
{
    if (!isWriteEnabled()) ++g_assertFailures;
}
void AcDbObject::assertNotifyEnabled() const
{
    // Being allowed to write is enough too, which also covers an object outside any database.
    if (!isNotifyEnabled() && !isWriteEnabled()) ++g_assertFailures;
}

// Goes through the fields a class files, in reading and in writing alike; false means failure.
// This base has none. The four methods below call it through the filer's kind, so an override
// serves DWG and DXF both ways.
bool AcDbObject::zhostFileFields(ZHostFields&)
{
    return true;
}
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    return zhost::dwgIn(pFiler, [this](ZHostFields& f) { return zhostFileFields(f); });
}
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* pFiler) const
{
    assertReadEnabled();
    // The const has to go because the same function also fills the fields when reading.
    AcDbObject* self = const_cast<AcDbObject*>(this);  // writing changes nothing
    return zhost::dwgOut(pFiler, [self](ZHostFields& f) { return self->zhostFileFields(f); });
}
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    return zhost::dxfIn(
        pFiler, [this](ZHostFields& f) { return zhostFileFields(f); }, this);
}
Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* pFiler) const
{
    assertReadEnabled();
    AcDbObject* self = const_cast<AcDbObject*>(this);
    return zhost::dxfOut(
        pFiler, [self](ZHostFields& f) { return self->zhostFileFields(f); }, self);
}

// Copies by filing: the source writes its fields into a filer in memory and this object reads them
// back. Id, handle and owner are not part of that and stay this object's own.
Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* pSrc)
{
    const AcDbObject* pObj = AcDbObject::cast(pSrc);
    if (!pObj) return Acad::eNullObjectPointer;
    // The very same class is needed, not just a common base, since both sides must go through the
    // same fields in the same order.
    if (pObj->isA() != isA()) return Acad::eNotThatKindOfClass;
    if (pObj == this) return Acad::eOk;
    HostDwgFiler filer(AcDb::kCopyFiler, database());
    Acad::ErrorStatus es = pObj->dwgOutFields(&filer);
    if (es != Acad::eOk) return es;
    // The filer stands at its end after the writing; the reading has to start at the first field.
    filer.rewind();
    return dwgInFields(&filer);
}

// --- extents -----------------------------------------------------------------

AcDbExtents::AcDbExtents() : mMin(1e20, 1e20, 1e20), mMax(-1e20, -1e20, -1e20) {}
// The corners may come in any order, since the box starts empty and grows over both. set() instead
// refuses a minimum above its maximum.
AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents()
{
    addPoint(min);
    addPoint(max);
}
Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max)
{
    if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidInput;
    mMin = min;
    mMax = max;
    return Acad::eOk;
}
// An empty box has its minimum at 1e20 and its maximum at -1e20, so the first point becomes both.
// That is why the two tests are separate: for x = 5 both must take effect.
void AcDbExtents::addPoint(const AcGePoint3d& p)
{
    for (unsigned i = 0; i < 3; ++i) {
        if (p[i] < mMin[i]) mMin[i] = p[i];
        if (p[i] > mMax[i]) mMax[i] = p[i];
    }
}
void AcDbExtents::addExt(const AcDbExtents& e)
{
    // The corners of an empty box are 1e20 and -1e20; adding them as points would blow this box up
    // to that size.
    if (e.isEmpty()) return;
    addPoint(e.mMin);
    addPoint(e.mMax);
}
void AcDbExtents::transformBy(const AcGeMatrix3d& m)
{
    if (isEmpty()) return;
    AcDbExtents out;
    // The three bits of i choose the corner: i = 5 has bits 1 and 4, so it is maximum x, minimum
    // y, maximum z.
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d c(i & 1 ? mMax.x : mMin.x, i & 2 ? mMax.y : mMin.y, i & 4 ? mMax.z : mMin.z);
        // All eight corners are needed, for after a turn any of them may be the outermost. A unit
        // square at the origin turned by 45 degrees spans about -0.71 to 0.71 in x and 0 to 1.41
        // in y.
        out.addPoint(m * c);
    }
    *this = out;
}

// Finds a layer or linetype by name and adds a record if the table has none, so reading an entity
// can add to the tables. Without a database or a name it gives a null id.
AcDbObjectId zhost::recordNamed(AcDbDatabase* pDb, bool layer, const std::wstring& name)
{
    AcDbObjectId id;
    if (!pDb || name.empty()) return id;
    AcDbSymbolTable* pTable = nullptr;
    AcDbObject* pObj = nullptr;
    if (acdbOpenAcDbObject(pObj, layer ? pDb->layerTableId() : pDb->linetypeTableId(), AcDb::kForRead) !=
        Acad::eOk)
        return id;
    pTable = AcDbSymbolTable::cast(pObj);
    // The table is opened for read and made writable only when a record is missing. If someone
    // else is reading it too, the upgrade is refused and nothing is added.
    if (pTable && pTable->getAt(name.c_str(), id) != Acad::eOk && pTable->upgradeOpen() == Acad::eOk) {
        AcDbSymbolTableRecord* pRecord = layer ? static_cast<AcDbSymbolTableRecord*>(new AcDbLayerTableRecord)
                                               : new AcDbLinetypeTableRecord;
        pRecord->setName(name.c_str());
        // An added record is the database's and still open for write, so it is closed; one the
        // table refused is still ours to delete.
        if (pTable->add(id, pRecord) == Acad::eOk)
            pRecord->close();
        else
            delete pRecord;
    }
    // Ends the one open made above, whether it is still a read or has become a write, because
    // upgradeOpen rewrites the entry.
    pObj->close();
    return id;
}

// --- AcDbEntity -------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbEntity)
ZHOST_DEFINE_FILING(AcDbEntity, AcDbObject)

namespace {

// Sets one of an entity's rarely changed values: their block is made for a value other than its
// default, not before.
template <class R, class T>
void setRare(R*& pRare, T R::*member, T value)
{
    if (!pRare) {
        // With no block, the default is what a getter already gives. Once a block exists it stays,
        // and setting a value back to its default just stores it there.
        if (value == R().*member) return;
        pRare = new R();
    }
    pRare->*member = value;
}

}  // namespace

// The codes that fileFields has gathered from outside the entity's own section of a DXF record.
const std::vector<int>& zhost::entityCommonCodes()
{
    static const std::vector<int> codes = {8, 6, 62, 370, 48, 60, 420, 440, 390, 347, 67, 410};
    return codes;
}

// In this section the 48 is the section's own value and must not be taken for the entity's
// linetype scale, which has the same code.
bool zhost::sectionOwnsCode(const std::wstring& section, int code)
{
    return code == 48 && section == L"AcDbMText";
}

namespace {

// The colour of the stand-in's older layout: its index, its method and the red, green and blue beside
// them whatever the method, in the binary form in this order.
bool olderColor(ZHostFields& f, Adesk::Int16& method, Adesk::Int16& index, Adesk::Int32& rgb)
{
    // The order of the calls is the order in the file, and && stops at the first failure; changing
    // it would read one field as another.
    if (!f.dxf()) return f.int16(62, index) && f.int16(63, method) && f.int32(420, rgb);
    // In DXF the method is read first because it decides how the rest is understood.
    if (!f.int16(63, method)) return false;
    if (method == AcCmEntityColor::kByColor) return f.int16(62, index) && f.int32(420, rgb);
    // Read from DXF: beside a colour that is not by rgb, the section's 420 is no colour, and another 420
    // the record gives the entity (after the class's marker, or a second in its section) is its true
    // colour, as the current layout reads one there; the index stays beside it as read.
    f.markOldLayout(420);
    // Takes the section's own 420 out of the way, so that the test below finds only another one.
    if (f.inSection(420) && !f.int32(420, rgb)) return false;
    if (!f.present(420)) return f.int16(62, index);
    // The caller sets a true colour only for this method, so the method read before has to give
    // way.
    method = AcCmEntityColor::kByColor;
    return f.int32(420, rgb);
}

// The layer of the stand-in's older layout, by its handle in the entity's section. Read from DXF, a 347
// gathered from after the class's marker is the entity's material, not the layer: a section without
// its own names none.
bool olderLayer(ZHostFields& f, AcDbObjectId& layerId)
{
    if (f.dxf() && f.reading() && !f.inSection(347)) {
        // True with a null id: a missing layer is not an error.
        layerId = AcDbObjectId();
        return true;
    }
    return f.id(347, layerId);
}

// Whether the entity stands in the paper space of a layout (*Paper_Space, *Paper_Space0, ...).
bool inPaperSpace(const AcDbEntity* p)
{
    // Compares the start of the owner's name in upper case, so *Paper_Space and *Paper_Space12
    // pass and *Model_Space does not. An owner without a name gives false.
    const ACHAR* block = ZHostRecordAccess::name(p->ownerId().asOldId());
    return block && zhost::upperKey(block).rfind(L"*PAPER_SPACE", 0) == 0;
}

}  // namespace

// DXF's layout: the layer and linetype by name (ByLayer when the entity names none), the colour as an
// index or, for a true colour, as its red, green and blue (an index beside it is left as it stood).
// A field at its default is left out, unless the entity kept an item of its code from a file, which
// a read would then take for its own.
bool AcDbEntity::fileFields(ZHostFields& f)
{
    Adesk::Int16 method = Adesk::Int16(mColor.colorMethod()), index = Adesk::Int16(mColor.colorIndex());
    // Packs red, green and blue from the high byte down: 255, 128, 0 becomes 0xFF8000, or
    // 16744448.
    Adesk::Int32 rgb = Adesk::Int32((Adesk::UInt32(mColor.red()) << 16) |
                                    (Adesk::UInt32(mColor.green()) << 8) | mColor.blue());
    Adesk::Int16 weight = Adesk::Int16(lineWeight()), visible = Adesk::Int16(visibility());
    double scale = linetypeScale();
    if (f.reading()) {
        // A read takes each field from the record or its default, never what the entity held.
        method = AcCmEntityColor::kByLayer;
        index = 256;
        rgb = 0;
        weight = Adesk::Int16(AcDb::kLnWtByLayer);
        visible = 0;
        scale = 1.0;
        mLayerId = mLinetypeId = AcDbObjectId();
    }
    // Used by both layouts, so the scale is checked and stored in one way. Only a read stores it;
    // writing leaves the entity as it is.
    auto scaleField = [&] {
        const bool ok = f.byDefault(48, scale, 1.0, [&](double& v) { return f.positive(48, v, 1.0); });
        if (f.reading()) setRare(mpRare, &Rare::linetypeScale, scale);
        return ok;
    };
    // The stand-in's older files named the layer and linetype by handle in the entity's section (a 347
    // gathered from after it is a material), and no layer by name anywhere; they always wrote markers.
    // Only their colour's method (63) there tells them: a 347 alone is DXF's material.
    const bool byHandle = f.dxf() && f.reading() && !f.whole() && f.inSection(63);
    // Other programs write the common fields before the markers (QGIS) or after the class's marker
    // (dxf-writer, FreeCAD): where the entity's section has none of a code, the last item of it before
    // the markers (as other readers take a record's head), else the first that no later section reads,
    // is the entity's.
    if (f.dxf()) f.gatherLater(zhost::entityCommonCodes());
    // There the 347 is the layer's: one after the class's marker is the entity's material.
    if (byHandle && !f.present(8)) f.markOldLayout(347);
    if (f.standard()) {
        // Writing starts from the names to save; reading starts from the defaults, which stay when
        // the record has no such item.
        std::wstring layer = f.reading() ? L"0" : zhost::nameAsRead(this, &ZHostKept::layerName, mLayerId),
                     linetype = f.reading() ? L"ByLayer"
                                            : zhost::nameAsRead(this, &ZHostKept::linetypeName, mLinetypeId);
        // In writing, an id that leads to no record gave an empty name; it is saved as layer 0.
        if (layer.empty()) layer = L"0";
        if (linetype.empty()) linetype = L"ByLayer";
        // A read goes by whether the record has a 420, a write by the entity's own colour method.
        // The method read or written elsewhere does not come into it.
        const bool trueColor =
            f.reading() ? f.present(420) : mColor.colorMethod() == AcCmEntityColor::kByColor;
        // What an entity has by default (linetype, colour 256 and weight by layer, scale 1, visible)
        // DXF leaves out, ByLayer in any spelling. Only a name the record gives has a spelling of its
        // own to keep.
        const bool layerGiven = f.reading() && f.present(8), linetypeGiven = f.reading() && f.present(6);
        // The default takes on the spelling about to be written: with BYLAYER kept, both sides are
        // BYLAYER, so they compare equal and the item is left out.
        const std::wstring byLayer =
            !f.reading() && zhost::isUpperKey(linetype.c_str(), L"BYLAYER") ? linetype : L"ByLayer";
        if (!f.string(8, layer) ||
            !f.byDefault(6, linetype, byLayer, [&](std::wstring& s) { return f.string(6, s); }))
            return false;
        if (!(trueColor ? f.int32(420, rgb) : f.int16Or(62, index, 256))) return false;
        if (!(f.int16Or(370, weight, Adesk::Int16(AcDb::kLnWtByLayer)) && scaleField() &&
              f.int16Or(60, visible, 0)))
            return false;
        // An entity of a layout's paper space says so (67) for readers of a drawing's entities that
        // take its space from that; one kept as read is written where it was kept.
        Adesk::Int16 paper = 1;
        if (!f.reading() && inPaperSpace(this) && f.mayLeaveOut(67) && !f.int16(67, paper)) return false;
        if (f.reading()) {
            // An empty name (a damaged file's) names none: the layer and linetype a save names for
            // none, as a record without the item has them.
            if (layer.empty()) layer = L"0";
            if (linetype.empty()) linetype = L"ByLayer";
            // Names become ids only with a database, the filer's own before the entity's. With
            // neither, both ids stay null, as they were reset above.
            if (AcDbDatabase* pDb = f.database() ? f.database() : database()) {
                // Comes before keepSpelling, which compares the name read with the name of the
                // record found or added here.
                mLayerId = zhost::recordNamed(pDb, true, layer);
                mLinetypeId = zhost::recordNamed(pDb, false, linetype);
                if (layerGiven) zhost::keepSpelling(this, &ZHostKept::layerName, layer, mLayerId);
                if (linetypeGiven) zhost::keepSpelling(this, &ZHostKept::linetypeName, linetype, mLinetypeId);
            }
            // Below, only kByColor is told apart; every other method sets the colour by its index.
            method = trueColor ? AcCmEntityColor::kByColor : AcCmEntityColor::kByACI;
        }
    } else if (!(olderLayer(f, mLayerId) && f.id(348, mLinetypeId) && olderColor(f, method, index, rgb) &&
                 f.int16(370, weight) && scaleField() && f.int16(60, visible))) {
        return false;
    }
    if (f.reading()) {
        // What a file holds is checked: unknown values read as the defaults.
        mColor = AcCmColor();
        // The casts keep the low byte of each shift: 0xFF8000 gives 255, 128 and 0 again. A
        // negative index without a true colour leaves the default colour.
        if (method == AcCmEntityColor::kByColor)
            mColor.setRGB(Adesk::UInt8(rgb >> 16), Adesk::UInt8(rgb >> 8), Adesk::UInt8(rgb));
        else if (index >= 0)
            mColor.setColorIndex(Adesk::UInt16(index));
        setRare(mpRare, &Rare::lineWeight, zhost::lineWeightOf(weight, f.database()));
        // Only 1 hides the entity; any other number reads as visible.
        setRare(mpRare, &Rare::visibility, visible == 1 ? AcDb::kInvisible : AcDb::kVisible);
    }
    return true;
}

AcDbEntity::AcDbEntity() : mpRare(nullptr) {}
// The block of rare values is copied, not shared, since each entity deletes its own. The copy
// belongs to no database, as the base's copy constructor leaves it.
AcDbEntity::AcDbEntity(const AcDbEntity& o)
    : AcDbObject(o),
      mColor(o.mColor),
      mLayerId(o.mLayerId),
      mLinetypeId(o.mLinetypeId),
      mpRare(o.mpRare ? new Rare(*o.mpRare) : nullptr)
{}
AcDbEntity& AcDbEntity::operator=(const AcDbEntity& o)
{
    AcDbObject::operator=(o);
    mColor = o.mColor;
    mLayerId = o.mLayerId;
    mLinetypeId = o.mLinetypeId;
    // The order also makes assigning an entity to itself work: the block is still there to be
    // copied.
    Rare* pRare = o.mpRare ? new Rare(*o.mpRare) : nullptr;  // copied before the old one goes
    delete mpRare;
    mpRare = pRare;
    return *this;
}
AcDbEntity::~AcDbEntity()
{
    delete mpRare;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool)
{
    // A wrong access is counted, and the colour is set all the same; the other setters work the
    // same way.
    assertWriteEnabled();
    mColor = color;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool)
{
    assertWriteEnabled();
    return mColor.setColorIndex(index);
}

namespace {

// Gives a new array that the caller must free with delete[]. An id that names no record gives an
// empty string, never null.
ACHAR* recordName(AcDbObjectId id)
{
    const ACHAR* name = ZHostRecordAccess::name(id.asOldId());
    if (!name) name = L"";
    size_t n = std::wcslen(name);
    ACHAR* out = new ACHAR[n + 1];
    // The extra character is the closing zero.
    std::wmemcpy(out, name, n + 1);
    return out;
}

// The database an entity takes its names from: its own, else the working one.
AcDbDatabase* namesDatabase(const AcDbEntity* pEnt)
{
    // An entity not yet in a database can still be given a layer or linetype by name, from the
    // working database.
    if (pEnt->database()) return pEnt->database();
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    return pServices ? pServices->workingDatabase() : nullptr;
}

}  // namespace

ACHAR* AcDbEntity::layer() const
{
    return recordName(mLayerId);
}
ACHAR* AcDbEntity::linetype() const
{
    return recordName(mLinetypeId);
}

// Takes only the id of a layer record. Any other id gives eInvalidInput and leaves the layer as it
// was.
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool, bool)
{
    assertWriteEnabled();
    AcDbObject* p = zhost::objectOf(layerId.asOldId());
    if (!p || !AcDbLayerTableRecord::cast(p)) return Acad::eInvalidInput;
    mLayerId = layerId;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetypeId, bool)
{
    assertWriteEnabled();
    AcDbObject* p = zhost::objectOf(linetypeId.asOldId());
    if (!p || !AcDbLinetypeTableRecord::cast(p)) return Acad::eInvalidInput;
    mLinetypeId = linetypeId;
    return Acad::eOk;
}
// Looks the name up and hands its id to the overload above. Unlike recordNamed it adds nothing: an
// unknown name returns the table's error and the layer stays.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool doSubents, bool)
{
    AcDbDatabase* pDb = namesDatabase(this);
    AcDbLayerTable* pTable = nullptr;
    if (!pDb || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return Acad::eNotInDatabase;
    AcDbObjectId id;
    Acad::ErrorStatus es = pTable->getAt(name, id);
    // Closed whatever the lookup gave, for a read left open would keep others from opening the
    // table for write.
    pTable->close();
    return es == Acad::eOk ? setLayer(id, doSubents) : es;
}
// Works as setLayer by name does, with the linetype table.
Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool doSubents)
{
    AcDbDatabase* pDb = namesDatabase(this);
    AcDbLinetypeTable* pTable = nullptr;
    if (!pDb || pDb->getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk) return Acad::eNotInDatabase;
    AcDbObjectId id;
    Acad::ErrorStatus es = pTable->getAt(name, id);
    pTable->close();
    return es == Acad::eOk ? setLinetype(id, doSubents) : es;
}
Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, bool)
{
    assertWriteEnabled();
    setRare(mpRare, &Rare::lineWeight, weight);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool)
{
    assertWriteEnabled();
    // Written as a negated test so that NaN, for which every comparison is false, is refused along
    // with zero and negative scales.
    if (!(scale > 0.0)) return Acad::eInvalidInput;
    setRare(mpRare, &Rare::linetypeScale, scale);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool)
{
    assertWriteEnabled();
    setRare(mpRare, &Rare::visibility, v);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* pEntity, bool)
{
    if (!pEntity) return Acad::eNullObjectPointer;
    assertWriteEnabled();
    mColor = pEntity->mColor;
    mLayerId = pEntity->mLayerId;
    mLinetypeId = pEntity->mLinetypeId;
    // The getters are asked, not the other entity's block, which may not exist; they give the
    // default then, and setRare makes no block here for it.
    setRare(mpRare, &Rare::lineWeight, pEntity->lineWeight());
    setRare(mpRare, &Rare::linetypeScale, pEntity->linetypeScale());
    setRare(mpRare, &Rare::visibility, pEntity->visibility());
    return Acad::eOk;
}
void AcDbEntity::setDatabaseDefaults()
{
    setDatabaseDefaults(namesDatabase(this));
}
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* pDb)
{
    // A null database means the one the entity takes its names from; if there is none either, the
    // entity is left unchanged.
    if (!pDb) pDb = namesDatabase(this);
    if (!pDb) return;
    assertWriteEnabled();
    mColor = pDb->cecolor();
    mLayerId = pDb->clayer();
    mLinetypeId = pDb->celtype();
    // Visibility is not among the defaults taken from the database and stays as it was.
    setRare(mpRare, &Rare::lineWeight, pDb->celweight());
    setRare(mpRare, &Rare::linetypeScale, pDb->celtscale());
}

Acad::ErrorStatus AcDbEntity::copyFrom(const AcRxObject* pSrc)
{
    Acad::ErrorStatus es = AcDbObject::copyFrom(pSrc);
    // The common properties are then copied straight from the source, so they match it exactly
    // whatever the filing made of them. An error in the filing skips this.
    if (es == Acad::eOk) es = setPropertiesFrom(AcDbEntity::cast(pSrc));
    return es;
}

// Public wrappers: each hands over to its sub* override. Those that may walk through block
// references make the walk, so that one operation shares one budget whatever it meets.
Adesk::Boolean AcDbEntity::worldDraw(AcGiWorldDraw* pWd)
{
    // Has to be a named local: it lasts until the draw has returned, where an unnamed one would
    // end on this line.
    const zhost::EntityWalk walk;
    return subWorldDraw(pWd);
}
void AcDbEntity::viewportDraw(AcGiViewportDraw* pVd)
{
    const zhost::EntityWalk walk;
    subViewportDraw(pVd);
}
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform)
{
    return subTransformBy(xform);
}
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const
{
    const zhost::EntityWalk walk;
    return subGetGeomExtents(extents);
}
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                             const AcGePoint3d& pick, const AcGePoint3d& last,
                                             const AcGeMatrix3d& view, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const
{
    const zhost::EntityWalk walk;
    return subGetOsnapPoints(mode, marker, pick, last, view, snapPoints, geomIds);
}
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                             const AcGePoint3d& pick, const AcGePoint3d& last,
                                             const AcGeMatrix3d& view, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds, const AcGeMatrix3d& insertion) const
{
    const zhost::EntityWalk walk;
    return subGetOsnapPoints(mode, marker, pick, last, view, snapPoints, geomIds, insertion);
}
Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const
{
    return subGetGripPoints(gripPoints, osnapModes, geomIds);
}
Acad::ErrorStatus AcDbEntity::getGripPoints(AcDbGripDataPtrArray& grips, double unitSize, int gripSize,
                                            const AcGeVector3d& viewDir, int bitflags) const
{
    return subGetGripPoints(grips, unitSize, gripSize, viewDir, bitflags);
}
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    return subMoveGripPointsAt(indices, offset);
}
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                               int bitflags)
{
    return subMoveGripPointsAt(appData, offset, bitflags);
}
Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const
{
    const zhost::EntityWalk walk;
    // The walk is still open during the call, so nested references met in the explode count
    // towards it.
    return subExplode(entitySet);
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect type,
                                            AcGePoint3dArray& points, Adesk::GsMarker thisMarker,
                                            Adesk::GsMarker otherMarker) const
{
    return subIntersectWith(pEnt, type, points, thisMarker, otherMarker);
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect type,
                                            const AcGePlane& plane, AcGePoint3dArray& points,
                                            Adesk::GsMarker thisMarker, Adesk::GsMarker otherMarker) const
{
    return subIntersectWith(pEnt, type, plane, points, thisMarker, otherMarker);
}
Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath& subId, bool all) const
{
    return subHighlight(subId, all);
}
Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath& subId, bool all) const
{
    return subUnhighlight(subId, all);
}
Acad::ErrorStatus AcDbEntity::getClassID(CLSID* pClsid) const
{
    return subGetClassID(pClsid);
}

Adesk::Boolean AcDbEntity::subWorldDraw(AcGiWorldDraw*)
{
    // Draws nothing; kTrue says that no drawing for each viewport is needed.
    return Adesk::kTrue;
}
void AcDbEntity::subViewportDraw(AcGiViewportDraw*) {}
Acad::ErrorStatus AcDbEntity::subGetClassID(CLSID* pClsid) const
{
    if (!pClsid) return Acad::eNullObjectPointer;
    *pClsid = GUID_NULL;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                                const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray&,
                                                AcDbIntArray&) const
{
    // Success with no points added: an entity without snap points is not an error.
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                                const AcGePoint3d& pick, const AcGePoint3d& last,
                                                const AcGeMatrix3d& view, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds, const AcGeMatrix3d& insertion) const
{
    // The entity's own points, asked in block coordinates, put in place.
    const AcGeMatrix3d back = insertion.inverse();
    // Held apart from snapPoints, which may already hold points of other entities; those must not
    // be moved by this insertion.
    AcGePoint3dArray own;
    // For an insertion moved by 10 in x, a pick at x = 12 is asked as 2, and a point found at 2 is
    // put in place at 12. The view goes on as it came, and the ids go straight to the caller's
    // array.
    Acad::ErrorStatus es = subGetOsnapPoints(mode, marker, back * pick, back * last, view, own, geomIds);
    // Points found are handed over even when the status is an error.
    for (int i = 0; i < own.length(); ++i) snapPoints.append(insertion * own[i]);
    return es;
}
Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&)
{
    // There is no geometry to move here, but a wrong access is still counted.
    assertWriteEnabled();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const
{
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcDbGripDataPtrArray&, double, int, const AcGeVector3d&,
                                               int) const
{
    // Differs from the eOk of the form with plain points, so a caller can tell an entity that
    // lacks this form from one that has no grips.
    return Acad::eNotImplementedYet;
}
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&)
{
    assertWriteEnabled();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d&, int)
{
    return Acad::eNotImplementedYet;
}
Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const
{
    // The extents are not touched, so a caller must look at the status before using them.
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect type,
                                               const AcGePlane& plane, AcGePoint3dArray& points,
                                               Adesk::GsMarker, Adesk::GsMarker) const
{
    // Both entities are taken apart into pieces, and each piece is projected onto the plane before
    // they are compared, so curves at different heights can still meet. The markers are not used.
    if (!pEnt) return Acad::eNullObjectPointer;
    std::vector<zhost::Piece> a, b;
    zhost::piecesOf(this, a);
    zhost::piecesOf(pEnt, b);
    // Each side has its own flag for being extended: kExtendThis sets the first, kExtendArg the
    // second, kExtendBoth both, and any other type neither.
    zhost::intersect(zhost::projected(a, plane), type == AcDb::kExtendThis || type == AcDb::kExtendBoth,
                     zhost::projected(b, plane), type == AcDb::kExtendArg || type == AcDb::kExtendBoth,
                     points);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect type,
                                               AcGePoint3dArray& points, Adesk::GsMarker,
                                               Adesk::GsMarker) const
{
    // As above but without a plane: the pieces are compared where they lie in space.
    if (!pEnt) return Acad::eNullObjectPointer;
    std::vector<zhost::Piece> a, b;
    zhost::piecesOf(this, a);
    zhost::piecesOf(pEnt, b);
    zhost::intersect(a, type == AcDb::kExtendThis || type == AcDb::kExtendBoth, b,
                     type == AcDb::kExtendArg || type == AcDb::kExtendBoth, points);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::getSubentClassId(const AcDbFullSubentPath& path, CLSID* clsId) const
{
    // These wrappers only pass the call on to the sub* method, which is the one a derived class
    // overrides; no walk is opened for them.
    return subGetSubentClassId(path, clsId);
}
Acad::ErrorStatus AcDbEntity::addSubentPaths(const AcDbFullSubentPathArray& paths)
{
    return subAddSubentPaths(paths);
}
Acad::ErrorStatus AcDbEntity::deleteSubentPaths(const AcDbFullSubentPathArray& paths)
{
    return subDeleteSubentPaths(paths);
}
Acad::ErrorStatus AcDbEntity::transformSubentPathsBy(const AcDbFullSubentPathArray& paths,
                                                     const AcGeMatrix3d& m)
{
    return subTransformSubentPathsBy(paths, m);
}
Acad::ErrorStatus AcDbEntity::getGripPointsAtSubentPath(const AcDbFullSubentPath& path,
                                                        AcDbGripDataPtrArray& grips, double unit, int size,
                                                        const AcGeVector3d& dir, int flags) const
{
    return subGetGripPointsAtSubentPath(path, grips, unit, size, dir, flags);
}
Acad::ErrorStatus AcDbEntity::moveGripPointsAtSubentPaths(const AcDbFullSubentPathArray& paths,
                                                          const AcDbVoidPtrArray& data,
                                                          const AcGeVector3d& offset, int flags)
{
    return subMoveGripPointsAtSubentPaths(paths, data, offset, flags);
}
Acad::ErrorStatus AcDbEntity::getSubentPathGeomExtents(const AcDbFullSubentPath& path, AcDbExtents& e) const
{
    return subGetSubentPathGeomExtents(path, e);
}
Acad::ErrorStatus AcDbEntity::getSubentPathsAtGsMarker(AcDb::SubentType type, Adesk::GsMarker mark,
                                                       const AcGePoint3d& pick, const AcGeMatrix3d& view,
                                                       int& numPaths, AcDbFullSubentPath*& paths,
                                                       int numInserts, AcDbObjectId* stack) const
{
    return subGetSubentPathsAtGsMarker(type, mark, pick, view, numPaths, paths, numInserts, stack);
}
Acad::ErrorStatus AcDbEntity::getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                       AcArray<Adesk::GsMarker>& markers) const
{
    return subGetGsMarkersAtSubentPath(path, markers);
}
AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath& id) const
{
    return subSubentPtr(id);
}
void AcDbEntity::gripStatus(AcDb::GripStat status)
{
    subGripStatus(status);
}
void AcDbEntity::subentGripStatus(AcDb::GripStat status, const AcDbFullSubentPath& path)
{
    subSubentGripStatus(status, path);
}

Acad::ErrorStatus AcDbEntity::subGetSubentClassId(const AcDbFullSubentPath&, CLSID*) const
{
    // The base entity has no parts that can be picked out by a path, so this and the methods like
    // it refuse, and a class that has such parts overrides them.
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subAddSubentPaths(const AcDbFullSubentPathArray&)
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subDeleteSubentPaths(const AcDbFullSubentPathArray&)
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subTransformSubentPathsBy(const AcDbFullSubentPathArray&, const AcGeMatrix3d&)
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetGripPointsAtSubentPath(const AcDbFullSubentPath&, AcDbGripDataPtrArray&,
                                                           double, int, const AcGeVector3d&, int) const
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAtSubentPaths(const AcDbFullSubentPathArray&,
                                                             const AcDbVoidPtrArray&, const AcGeVector3d&,
                                                             int)
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetSubentPathGeomExtents(const AcDbFullSubentPath&, AcDbExtents&) const
{
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetSubentPathsAtGsMarker(AcDb::SubentType, Adesk::GsMarker,
                                                          const AcGePoint3d&, const AcGeMatrix3d&,
                                                          int& numPaths, AcDbFullSubentPath*& paths, int,
                                                          AcDbObjectId*) const
{
    // Both outputs are set even though the call is refused, so that a caller who loops over the
    // paths or frees them finds none.
    numPaths = 0;
    paths = nullptr;
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetGsMarkersAtSubentPath(const AcDbFullSubentPath&,
                                                          AcArray<Adesk::GsMarker>&) const
{
    return Acad::eNotApplicable;
}
AcDbEntity* AcDbEntity::subSubentPtr(const AcDbFullSubentPath&) const
{
    // No part, no entity: callers have to allow for null.
    return nullptr;
}
void AcDbEntity::subGripStatus(AcDb::GripStat) {}
void AcDbEntity::subSubentGripStatus(AcDb::GripStat, const AcDbFullSubentPath&) {}

Acad::ErrorStatus AcDbEntity::subHighlight(const AcDbFullSubentPath&, bool) const
{
    // Reports success without doing anything; how an entity is shown highlighted is left to the
    // classes that override this.
    return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::subUnhighlight(const AcDbFullSubentPath&, bool) const
{
    return Acad::eOk;
}
