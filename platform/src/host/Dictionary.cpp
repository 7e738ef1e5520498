// Dictionaries of drawing objects.
#include <cwchar>
#include <map>
#include <vector>

#include "HostInternal.h"
#include "host/db.h"
#include "host/services.h"

// An entry whose object has been erased stays in the map until its key is set again, renamed over
// or removed. Lookups therefore test live() as well as finding the key.
struct AcDbDictionary::Entries
{
    struct Entry
    {
        // The name as the caller spelled it, given back by nameAt() and the iterator: "Walls" is
        // filed under "WALLS" but still reads "Walls".
        std::wstring key;
        AcDbObjectId id;
    };
    std::map<std::wstring, Entry> byKey;  // by upper-case key: the iteration order
};

// A copy of the names and ids taken when the iterator is made, so later changes to the
// dictionary's map do not disturb a walk in progress.
struct AcDbDictionaryIterator::Impl
{
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries;
    size_t pos = 0;
};

namespace {
bool live(AcDbObjectId id)
{
    return id.isValid() && !id.isErased();
}
// Whether the dictionary owns the entry's object: one held elsewhere is not the dictionary's to
// erase or let go of.
bool owns(const AcDbDictionary* pDict, AcDbObjectId id)
{
    const AcDbObject* p = zhost::objectOf(id.asOldId());
    return p && p->ownerId() == pDict->objectId();
}
}  // namespace

ZHOST_RX_DEFINE_MEMBERS(AcDbDictionary)

AcDbDictionary::AcDbDictionary() : mpEntries(new Entries) {}
AcDbDictionary::~AcDbDictionary()
{
    // Frees the names and ids only; the objects they refer to are not touched.
    delete mpEntries;
}

// An erased object counts as a missing key. On failure id is left as the caller passed it.
Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const
{
    assertReadEnabled();
    if (!key) return Acad::eInvalidInput;
    auto it = mpEntries->byKey.find(zhost::upperKey(key));
    if (it == mpEntries->byKey.end() || !live(it->second.id)) return Acad::eKeyNotFound;
    id = it->second.id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& pObj, AcDb::OpenMode mode) const
{
    pObj = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getAt(key, id);
    return es == Acad::eOk ? acdbOpenAcDbObject(pObj, id, mode) : es;
}

// Walks the whole map, as it is indexed by key and not by id. An object held under two keys gives
// the one first in upper-case order. The name is a new string that the caller must free.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, ACHAR*& pName) const
{
    assertReadEnabled();
    pName = nullptr;
    for (auto& e : mpEntries->byKey)
        if (e.second.id == id && live(id)) {
            pName = acutNewString(e.second.key.c_str());
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* key) const
{
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const
{
    assertReadEnabled();
    // The first match settles the answer, since liveness belongs to the id and would be the same
    // under another key.
    for (auto& e : mpEntries->byKey)
        if (e.second.id == id) return live(id);
    return false;
}

Adesk::UInt32 AcDbDictionary::numEntries() const
{
    assertReadEnabled();
    Adesk::UInt32 n = 0;
    // Counted on each call, because the map's own size would include entries of erased objects.
    for (auto& e : mpEntries->byKey)
        if (live(e.second.id)) ++n;
    return n;
}

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* pNewValue, AcDbObjectId& retObjId)
{
    if (!key || !*key) return Acad::eInvalidInput;
    if (!pNewValue) return Acad::eNullObjectPointer;
    if (!database()) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // An object without a database passes and is added further down; one already in this database
    // only changes owner.
    if (pNewValue->database() && pNewValue->database() != database()) return Acad::eAlreadyInDb;
    std::wstring k = zhost::upperKey(key);
    auto it = mpEntries->byKey.find(k);
    // An object not yet in a database has a null id, which must not pass for a match. On a true
    // match the old spelling stays: setting "WALLS" over "Walls" keeps "Walls".
    if (it != mpEntries->byKey.end() && it->second.id == pNewValue->objectId() &&
        !pNewValue->objectId().isNull() && pNewValue->ownerId() == objectId()) {
        retObjId = it->second.id;  // already there under this key
        return Acad::eOk;
    }
    AcDbObjectId id = pNewValue->objectId();
    // What the key named goes, unless another owner holds it (or it is the object itself).
    const bool eraseOld = it != mpEntries->byKey.end() && it->second.id != id && owns(this, it->second.id);
    // Adding comes before erasing, so a failed add returns with the old entry and its object still
    // in place.
    if (!pNewValue->database()) {
        Acad::ErrorStatus es = zhost::addObject(database(), pNewValue, objectId(), id);
        if (es != Acad::eOk) return es;
    } else
        pNewValue->setOwnerId(objectId());
    // Must come before the assignment below, which overwrites the old id in the very entry that
    // the iterator points to.
    if (eraseOld) zhost::forceErase(zhost::objectOf(it->second.id.asOldId()));
    mpEntries->byKey[k] = Entries::Entry{key, id};
    retObjId = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key)
{
    AcDbObjectId id;
    return remove(key, id);
}

// The object is let go of, not erased: its owner becomes null if it was this dictionary, and an
// object owned elsewhere keeps its owner.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId)
{
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!key) return Acad::eInvalidInput;
    auto it = mpEntries->byKey.find(zhost::upperKey(key));
    if (it == mpEntries->byKey.end() || !live(it->second.id)) return Acad::eKeyNotFound;
    returnId = it->second.id;
    if (owns(this, returnId))
        if (AcDbObject* p = zhost::objectOf(returnId.asOldId())) p->setOwnerId(AcDbObjectId::kNull);
    mpEntries->byKey.erase(it);
    return Acad::eOk;
}

bool AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName)
{
    if (!isWriteEnabled() || !oldName || !newName || !*newName) return false;
    std::wstring oldKey = zhost::upperKey(oldName), newKey = zhost::upperKey(newName);
    auto it = mpEntries->byKey.find(oldKey);
    if (it == mpEntries->byKey.end() || !live(it->second.id)) return false;
    // Names that differ only in case share one key, so "walls" to "Walls" skips this test and
    // changes just the spelling. An erased object's entry under the new key does not block the
    // rename; it is overwritten.
    if (oldKey != newKey) {
        auto taken = mpEntries->byKey.find(newKey);
        if (taken != mpEntries->byKey.end() && live(taken->second.id)) return false;
    }
    // Copied out first, since erasing the entry invalidates the iterator.
    Entries::Entry e{newName, it->second.id};
    mpEntries->byKey.erase(it);
    mpEntries->byKey[newKey] = e;
    return true;
}

// Files an object under a key without changing its owner, which setAt() would do. It also refuses
// a key already in live use instead of replacing what is there.
Acad::ErrorStatus ZHostRecordAccess::holdEntry(AcDbDictionary& dict, const ACHAR* key, AcDbObjectId id)
{
    if (!key || !*key) return Acad::eInvalidInput;
    if (!dict.isWriteEnabled()) return Acad::eNotOpenForWrite;
    const AcDbObject* p = zhost::objectOf(id.asOldId());
    if (!p || !dict.database() || p->database() != dict.database()) return Acad::eInvalidInput;
    // Indexing creates an empty entry for a new key, so it waits until the other checks have
    // passed; a call they refuse leaves nothing behind. The new entry's null id is not live, so it
    // goes on to be filled.
    AcDbDictionary::Entries::Entry& e = dict.mpEntries->byKey[zhost::upperKey(key)];
    if (live(e.id)) return Acad::eDuplicateKey;
    e = AcDbDictionary::Entries::Entry{key, id};
    return Acad::eOk;
}

// The iterator takes over the copied list and deletes it with itself; the caller deletes the
// iterator.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const
{
    assertReadEnabled();
    auto* p = new AcDbDictionaryIterator::Impl;
    for (auto& e : mpEntries->byKey)
        if (live(e.second.id)) p->entries.emplace_back(e.second.key, e.second.id);
    return new AcDbDictionaryIterator(p);
}

AcDbDictionaryIterator::~AcDbDictionaryIterator()
{
    delete mpImpl;
}
// The text belongs to the iterator's own copy and lasts only as long as the iterator.
const ACHAR* AcDbDictionaryIterator::name() const
{
    return done() ? nullptr : mpImpl->entries[mpImpl->pos].first.c_str();
}
AcDbObjectId AcDbDictionaryIterator::objectId() const
{
    return done() ? AcDbObjectId::kNull : mpImpl->entries[mpImpl->pos].second;
}
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode mode)
{
    pObject = nullptr;
    if (done()) return Acad::eInvalidIndex;
    return acdbOpenAcDbObject(pObject, objectId(), mode);
}
bool AcDbDictionaryIterator::done() const
{
    return mpImpl->pos >= mpImpl->entries.size();
}
bool AcDbDictionaryIterator::next()
{
    // Entries erased since the iterator was made are passed over.
    if (!done()) ++mpImpl->pos;
    while (!done() && !live(mpImpl->entries[mpImpl->pos].second)) ++mpImpl->pos;
    // With A, B and C listed and B erased since, a step from A moves the position from 0 to 2.
    // Past the end it stays put and answers false.
    return !done();
}
// An unknown id leaves the position unchanged. Liveness is not tested here, so the position can
// land on an entry erased since the list was made.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id)
{
    for (size_t i = 0; i < mpImpl->entries.size(); ++i)
        if (mpImpl->entries[i].second == id) {
            mpImpl->pos = i;
            return true;
        }
    return false;
}
