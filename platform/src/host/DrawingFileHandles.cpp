// Handles of a drawing file: as text, and those several of a damaged file's objects had, with the
// references to them that are ambiguous.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "DrawingFileInternal.h"

namespace zdrawing {

std::wstring hexHandle(Adesk::Int64 h)
{
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%" PRIX64, uint64_t(h));
    return buf;
}

std::string narrowHex(Adesk::Int64 h)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIX64, uint64_t(h));
    return buf;
}

namespace {

// The objects of a handle several of the file's objects had (null when at most one had it).
const std::vector<FileObject*>* sharedHandle(const Reading& r, Adesk::Int64 handle)
{
    if (r.shared.empty() || handle == 0) return nullptr;
    auto it = r.shared.find(handle);
    return it == r.shared.end() ? nullptr : &it->second;
}

// A reference of the object (or, named in who, of what it keeps) to a handle several objects had,
// taken as one of them; reported once the drawing is read if they stand apart in it.
void ambiguous(Reading& r, const FileObject& from, std::wstring how, Adesk::Int64 handle,
               const FileObject* pTaken, const std::wstring& who = std::wstring())
{
    r.ambiguities.push_back(Reading::Ambiguity{
        size_t(&from - r.objs.data()), who.empty() ? describe(from) : who, std::move(how), handle, pTaken});
}

}  // namespace

// The objects by handle (the first of a handle given twice), and the keys of dictionary entries.
// In DXF an entry is placed as the object of its handle that names the dictionary as its owner (of
// several, a damaged file's, the first not named yet); the binary form gives that key in the
// object's chunk. An object that entries name under several keys takes the first. A save writes
// that key for it, and no other before it, so that the next read takes the same. Every entry is
// kept once the objects are placed (keepEntries).
void indexHandles(Reading& r)
{
    r.byHandle.reserve(r.objs.size());
    r.map.reserve(r.objs.size());
    for (FileObject& o : r.objs) {
        if (o.handle == 0) continue;
        const std::pair<FileObject**, bool> put = r.byHandle.insert(o.handle, &o);
        if (put.second) continue;
        std::vector<FileObject*>& all = r.shared[o.handle];
        if (all.empty()) all.push_back(*put.first);
        all.push_back(&o);
    }
    std::vector<bool> keyed(r.objs.size());
    for (FileObject& o : r.objs) {
        if (!o.pMore) continue;
        for (auto& e : o.pMore->entries) {
            FileObject* pEntry = nullptr;
            FileObject** pOne = r.form == ZHostDrawing::kDxf ? r.byHandle.find(e.second) : nullptr;
            const std::vector<FileObject*>* pAll = pOne ? sharedHandle(r, e.second) : nullptr;
            size_t nOwned = 0;
            for (size_t k = 0, n = pAll ? pAll->size() : pOne ? 1 : 0; k < n; ++k) {
                FileObject* c = pAll ? (*pAll)[k] : *pOne;
                if (c->owner != o.handle) continue;
                ++nOwned;
                if (!pEntry && !keyed[size_t(c - r.objs.data())]) pEntry = c;
            }
            r.entries.push_back(Reading::Entry{&o, &e, pEntry});
            if (!pEntry) continue;
            keyed[size_t(pEntry - r.objs.data())] = true;
            pEntry->key = e.first;
            if (nOwned > 1) ambiguous(r, o, L"its entry \"" + e.first + L"\"", e.second, pEntry);
        }
    }
}

namespace {

// Whether the table is of the record's kind.
bool tableOfKind(AcDbObject* pTable, AcDbObject* pRec)
{
    return (AcDbBlockTable::cast(pTable) && AcDbBlockTableRecord::cast(pRec)) ||
           (AcDbLayerTable::cast(pTable) && AcDbLayerTableRecord::cast(pRec)) ||
           (AcDbLinetypeTable::cast(pTable) && AcDbLinetypeTableRecord::cast(pRec)) ||
           (AcDbTextStyleTable::cast(pTable) && AcDbTextStyleTableRecord::cast(pRec)) ||
           (AcDbDimStyleTable::cast(pTable) && AcDbDimStyleTableRecord::cast(pRec));
}

// Whether one object of the file can own another by their kinds, as placing them asks: an entity
// belongs to a block, a record to the table of its kind.
bool canOwn(const FileObject& owner, const FileObject& o)
{
    if (&owner == &o) return false;
    if (AcDbEntity::cast(o.pObj)) return AcDbBlockTableRecord::cast(owner.pObj) != nullptr;
    if (AcDbSymbolTableRecord::cast(o.pObj)) return tableOfKind(owner.pObj, o.pObj);
    return true;
}

// Where an object names its owner: a DXF group, a field of a chunk of the binary form.
const wchar_t* ownerLink(const Reading& r)
{
    return r.form == ZHostDrawing::kDxf ? L"its owner group 330" : L"its owner field";
}

}  // namespace

// An object whose owner's handle several objects had is owned by the one the file puts it in (the
// table or block it stands in), else by the one whose entries name it (in DXF: the binary form's
// dictionaries list only the entries their objects do not give), else by one that can own it. Where
// that leaves several, the first, and the owner is ambiguous; where none can own it, it goes as it
// would under the first.
void takeSharedOwners(Reading& r)
{
    if (r.shared.empty()) return;
    for (FileObject& o : r.objs) {
        // A record of a sequence goes with its head, whatever it names.
        const std::vector<FileObject*>* pAll =
            o.sequence == FileObject::kNoSequence ? sharedHandle(r, o.owner) : nullptr;
        if (!pAll) continue;
        if (o.ownerIndex >= 0) {
            const FileObject& in = r.objs[size_t(o.ownerIndex)];
            if (in.handle == o.owner && !(in.pMore && in.pMore->begunAmbiguously)) {
                r.ownerTaken[&o] = &in;
                continue;
            }
        }
        std::vector<const FileObject*> owning, naming;
        for (const FileObject* c : *pAll) {
            if (!canOwn(*c, o)) continue;
            owning.push_back(c);
            if (c->pMore && r.form == ZHostDrawing::kDxf)
                for (const auto& e : c->pMore->entries)
                    if (e.second == o.handle) {
                        naming.push_back(c);
                        break;
                    }
        }
        const std::vector<const FileObject*>& fit = naming.empty() ? owning : naming;
        if (fit.empty()) continue;
        r.ownerTaken[&o] = fit.front();
        if (fit.size() > 1) ambiguous(r, o, ownerLink(r), o.owner, fit.front());
    }
    for (FileObject& o : r.objs)
        if (o.pMore && o.pMore->begunAmbiguously)
            ambiguous(r, o, ownerLink(r), o.handle, &o, L"the begin of block \"" + o.pMore->begunAs + L"\"");
}

// Every object placed takes the handle it had in the file; an object with none, or with one another
// object had first, keeps the new one it was given.
void keepFileHandles(Reading& r)
{
    // The objects an earlier object of the file gave its handle: a later record taken as one of
    // them (of its name) leaves it the first's.
    zhost::HandleTable<bool> given;
    given.reserve(r.objs.size());
    ManyAlike takenAsOne, givenAnother;
    for (FileObject& o : r.objs) {
        if (o.handle == 0 || (!o.pObj && !o.existing)) continue;
        AcDbObject* pObj = zhost::objectOf(o.id.asOldId());
        const bool first = given.insert(o.id.asOldId(), true).second;
        if (r.byHandle[o.handle] == &o && !first && zhost::handleOf(pObj) != o.handle) continue;
        if (r.byHandle[o.handle] == &o) {
            zhost::setHandle(pObj, o.handle);
        } else if (zhost::handleOf(pObj) == o.handle) {
            // A second table, or a second record of a name, taken as the one that has the handle.
            if (takenAsOne.said())
                r.report.damaged.push_back(describe(o) +
                                           L": another object has its handle; the two are taken as one");
        } else if (givenAnother.said()) {
            r.report.damaged.push_back(describe(o) + L": another object has its handle; it now has handle " +
                                       hexHandle(zhost::handleOf(pObj)));
        }
    }
    takenAsOne.sayRest(r.report, L"objects have a handle another object has; each is taken as that one");
    givenAnother.sayRest(r.report, L"objects have a handle another object has; each is given a new one");
}

namespace {

bool placed(const FileObject& o)
{
    return o.added && (o.pObj || o.existing);
}

}  // namespace

// Every entry of a dictionary as read names its object: one that no object was placed under
// (another key of an object, an object held elsewhere: a table's record, another dictionary's
// entry) is held by the dictionary without owning it. An entry naming no object of the file is said
// and left out, and so is one whose key names another object. An entry of an object that has no
// place is left out with it (said where it was lost).
void keepEntries(Reading& r)
{
    AcDbDictionary* pDict = nullptr;
    const FileObject* pOpen = nullptr;
    ManyAlike namingNothing, keyTaken;
    for (const Reading::Entry& e : r.entries) {
        const std::wstring& key = e.pEntry->first;
        const Adesk::Int64 handle = e.pEntry->second;
        AcDbObjectId id;
        if (e.pKeyed) {
            if (!placed(*e.pKeyed)) continue;
            id = e.pKeyed->id;
        } else if (const Adesk::Int64* pId = r.map.find(handle)) {
            id.setFromOldId(*pId);
            if (sharedHandle(r, handle))
                ambiguous(r, *e.pDict, L"its entry \"" + key + L"\"", handle, r.byHandle[handle]);
        } else {
            if (!r.byHandle.find(handle) && namingNothing.said())
                r.report.damaged.push_back(describe(*e.pDict) + L": its entry \"" + key + L"\" names " +
                                           hexHandle(handle) +
                                           L", which is not in the drawing; it is left out");
            continue;
        }
        if (e.pDict != pOpen) {
            if (pDict) pDict->close();
            pDict = nullptr;
            pOpen = e.pDict;
            if (placed(*e.pDict) && acdbOpenObject(pDict, e.pDict->id, AcDb::kForWrite) != Acad::eOk)
                pDict = nullptr;
        }
        if (!pDict) continue;  // lost, and said so
        AcDbObjectId held;
        if (pDict->getAt(key.c_str(), held) != Acad::eOk)
            ZHostRecordAccess::holdEntry(*pDict, key.c_str(), id);
        else if (held != id && keyTaken.said())
            r.report.damaged.push_back(describe(*e.pDict) + L": its entry \"" + key + L"\" names " +
                                       hexHandle(handle) + L", and the key another object; it is left out");
    }
    if (pDict) pDict->close();
    namingNothing.sayRest(r.report, L"entries name objects that are not in the drawing; each is left out");
    keyTaken.sayRest(r.report, L"entries name an object whose key names another; each is left out");
}

// The handles several objects had whose first stands in the drawing beside another: a record that
// names one takes it as the first, and is reported.
void watchSharedHandles(Reading& r)
{
    for (const auto& s : r.shared) {
        const Adesk::Int64* pFirst = r.map.find(s.first);
        if (!pFirst) continue;
        for (const FileObject* c : s.second)
            if (placed(*c) && c->id.asOldId() != *pFirst) {
                r.watched.insert(s.first, true);
                break;
            }
    }
}

namespace {

// The references of DXF items kept as they stood (written back so, each names what its handle
// names then): each item's group and handle.
void keptDxfReferences(const std::string& text, std::vector<std::pair<std::wstring, Adesk::Int64>>& out)
{
    if (text.empty()) return;
    HostDxfFiler f;
    if (!f.setText(text)) return;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const int c = f.item(i).code;
        if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481)
            out.emplace_back(L"its group " + std::to_wstring(c), parseHandle(f.item(i).value));
    }
}

// The references of a record of the binary form, each said as which of them it is and its kind
// (only the one whose value stands at the offset when one is asked).
void dwgReferences(const unsigned char* p, size_t n, std::vector<std::pair<std::wstring, Adesk::Int64>>& out,
                   size_t only = size_t(-1))
{
    HostDwgFiler f;
    f.readData(p, n);
    size_t nth = 0;
    for (const auto& v : f.layout()) {
        const wchar_t* kind = v.first == HostDwgFiler::kTSoftPointerId     ? L"soft pointer"
                              : v.first == HostDwgFiler::kTHardPointerId   ? L"hard pointer"
                              : v.first == HostDwgFiler::kTSoftOwnershipId ? L"soft owner"
                              : v.first == HostDwgFiler::kTHardOwnershipId ? L"hard owner"
                                                                           : nullptr;
        if (!kind) continue;
        ++nth;
        if (only != size_t(-1) && v.second != only) continue;
        Adesk::Int64 handle = 0;
        std::memcpy(&handle, p + v.second + 1, sizeof handle);
        out.emplace_back(L"its reference " + std::to_wstring(nth) + L" (a " + kind + L")", handle);
    }
}

}  // namespace

// What of an object's record names a watched handle: the references its reading took (named), and
// those it keeps as the file held them.
void noteSharedReferences(Reading& r, const FileObject& o, AcDbObject* p,
                          const std::vector<HostFilerFaults::HandleNamed>& named)
{
    std::vector<std::pair<std::wstring, Adesk::Int64>> refs;
    const auto bytes = dwgRecordOf(o);
    for (const HostFilerFaults::HandleNamed& n : named) {
        if (n.code != 0) {
            refs.emplace_back(L"its group " + std::to_wstring(n.code), n.handle);
        } else {
            const size_t before = refs.size();
            dwgReferences(bytes.first, bytes.second, refs, n.at);
            if (refs.size() == before) refs.emplace_back(L"a reference", n.handle);
        }
    }
    if (const ZHostKept* pKept = zhost::keptOf(p)) {
        keptDxfReferences(pKept->head, refs);
        for (const auto& section : pKept->sections) keptDxfReferences(section.second, refs);
        for (const ZHostKeptPlace& p : pKept->placed) keptDxfReferences(p.text, refs);
        keptDxfReferences(pKept->tail, refs);
    }
    ProxyRecord kept;
    if (proxyRecord(p, kept) && kept.keptAs != ZHostKeptAs::kDamagedChunk) {
        if (kept.form == ZHostDrawing::kDxf)
            keptDxfReferences(*kept.pRecord, refs);
        else
            dwgReferences(reinterpret_cast<const unsigned char*>(kept.pRecord->data()), kept.pRecord->size(),
                          refs);
    }
    for (auto& ref : refs)
        if (r.watched.contains(ref.second))
            ambiguous(r, o, std::move(ref.first), ref.second, r.byHandle[ref.second]);
}

namespace {

// The current handle of an object of the file and its class.
std::wstring describeNow(const FileObject& o)
{
    AcDbObject* p = zhost::objectOf(o.id.asOldId());
    return L"object " + hexHandle(p ? zhost::handleOf(p) : o.handle) + L" (" + o.cls.str() + L")";
}

}  // namespace

// Each reference to a handle several objects had, where they stand apart in the drawing: which it
// was taken as, and which it was not. A damaged file may have very many; the first are said.
void reportAmbiguities(Reading& r)
{
    std::stable_sort(
        r.ambiguities.begin(), r.ambiguities.end(),
        [](const Reading::Ambiguity& a, const Reading::Ambiguity& b) { return a.order < b.order; });
    std::set<std::tuple<size_t, std::wstring, std::wstring, Adesk::Int64>> said;
    ManyAlike alike;
    for (const Reading::Ambiguity& a : r.ambiguities) {
        const std::vector<FileObject*>* pAll = sharedHandle(r, a.handle);
        if (!pAll || !a.pTaken || !placed(*a.pTaken)) continue;
        std::vector<Adesk::Int64> apart{a.pTaken->id.asOldId()};
        std::vector<std::wstring> others;
        for (const FileObject* c : *pAll) {
            if (!placed(*c) || std::find(apart.begin(), apart.end(), c->id.asOldId()) != apart.end())
                continue;
            apart.push_back(c->id.asOldId());
            others.push_back(describeNow(*c));
        }
        if (apart.size() < 2 || !said.emplace(a.order, a.from, a.how, a.handle).second || !alike.said())
            continue;
        std::wstring line = a.from + L": " + a.how + L" names " + hexHandle(a.handle) + L", which " +
                            std::to_wstring(apart.size()) + L" objects had; it is taken as " +
                            describeNow(*a.pTaken) + L", not ";
        for (size_t k = 0; k < others.size(); ++k)
            line += (k == 0 ? L"" : k + 1 == others.size() ? L" or " : L", ") + others[k];
        r.report.damaged.push_back(line);
    }
    alike.sayRest(r.report, L"references name a handle several objects had; they are not listed");
}

}  // namespace zdrawing
