// Writing a drawing: the DXF text and the chunks of the binary form, and why a save is refused.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "DrawingFileInternal.h"

namespace zdrawing {

bool toldByMarkers(const std::wstring& dxfName)
{
    return dxfName == L"DIMENSION" || dxfName == L"POLYLINE" || dxfName == L"VERTEX" || dxfName == L"INSERT";
}

std::pair<std::wstring, std::wstring> classRowKey(const ClassRow& row)
{
    return std::make_pair(row.dxfName, toldByMarkers(row.dxfName) ? row.name : std::wstring());
}

bool ClassRowsTaken::take(const ClassRow& row, ZHostDrawing::Form form, ZHostDrawing::Report& report)
{
    if (form == ZHostDrawing::kDxf && row.dxfName.empty()) {
        report.damaged.push_back(L"the class row of " + row.name + L" gives no DXF name; it is left out");
        return false;
    }
    if (!mKeys.insert(classRowKey(row)).second) {
        report.damaged.push_back(L"the class row of " + (row.dxfName.empty() ? row.name : row.dxfName) +
                                 L" is given again; it is left out");
        return false;
    }
    return true;
}

namespace {

struct Saved
{
    AcDbObject* pObj;
    std::wstring cls, dxfName, key;
};

std::wstring classNameOf(AcDbObject* p)
{
    if (AcDbProxyObject* px = AcDbProxyObject::cast(p)) return px->originalClassName;
    if (AcDbProxyEntity* px = AcDbProxyEntity::cast(p)) return px->originalClassName;
    return p->isA() ? p->isA()->name() : L"";
}
std::wstring dxfNameOf(AcDbObject* p)
{
    if (AcDbProxyObject* px = AcDbProxyObject::cast(p)) return px->originalDxfName;
    if (AcDbProxyEntity* px = AcDbProxyEntity::cast(p)) return px->originalDxfName;
    for (AcRxClass* c = p->isA(); c; c = c->myParent())
        if (c->dxfName() && *c->dxfName()) return c->dxfName();
    return L"ACDBOBJECT";
}

bool isProxyTable(const Saved& s)
{
    return (AcDbProxyObject::cast(s.pObj) != nullptr) && s.dxfName == L"TABLE";
}

// A kept head's items split into its first item of the code, if any, and the rest.
std::string takeItem(const std::string& head, int code, std::string& rest)
{
    HostDxfFiler in, out;
    std::string found;
    if (!in.setText(head)) {
        rest = head;
        return found;
    }
    for (size_t i = 0; i < in.itemCount(); ++i) {
        if (in.item(i).code == code && found.empty())
            found = std::string(in.item(i).value);
        else
            out.appendItem(in.item(i).code, in.item(i).value);
    }
    rest = out.takeText();
    return found;
}

// Whether the text holds an owner item (330) before its first section marker: after an object's
// head that names no owner, a read would take it for the owner.
bool ownerItemFirst(const std::string& text)
{
    HostDxfFiler in;
    if (text.empty() || !in.setText(text)) return false;
    for (size_t i = 0; i < in.itemCount() && in.item(i).code != AcDb::kDxfSubclass; ++i)
        if (in.item(i).code == 330) return true;
    return false;
}

// Whether what is written of the object after its head may begin with an owner item, as a damaged
// file's record kept as read may hold one: its head names its owner, 0, ahead of it.
bool recordOwnerFirst(AcDbObject* p)
{
    ProxyRecord kept;
    if (proxyRecord(p, kept))
        return kept.form == ZHostDrawing::kDxf && kept.pRecord && ownerItemFirst(*kept.pRecord);
    const ZHostKept* pKept = zhost::keptOf(p);
    return pKept && ownerItemFirst(pKept->tail);
}

// The live objects of the database in the order they were added, with their names in their owners.
std::vector<Saved> liveObjects(AcDbDatabase* pDb)
{
    std::vector<Saved> out;
    // Each dictionary's names by id, walked once: a dictionary of many entries walked again for
    // each of them took the square of their number. An object under two names takes the first; its
    // dictionary's record gives the other (otherEntries).
    std::unordered_map<Adesk::Int64, std::unordered_map<Adesk::Int64, std::wstring>> names;
    for (AcDbObject* p : zhost::databaseObjects(pDb)) {
        if (p->isErased()) continue;
        Saved s{p, classNameOf(p), dxfNameOf(p), L""};
        if (const ACHAR* name = ZHostRecordAccess::name(p->objectId().asOldId())) s.key = name;
        std::string rest;
        if (isProxyTable(s) && zhost::keptOf(p))
            s.key = zhost::dxfText(takeItem(zhost::keptOf(p)->head, 2, rest));
        AcDbDictionary* pDict = AcDbDictionary::cast(zhost::objectOf(p->ownerId().asOldId()));
        if (pDict) {
            auto walked =
                names.emplace(pDict->objectId().asOldId(), std::unordered_map<Adesk::Int64, std::wstring>());
            if (walked.second) {
                std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
                for (; !it->done(); it->next())
                    walked.first->second.emplace(it->objectId().asOldId(), it->name());
            }
            auto named = walked.first->second.find(p->objectId().asOldId());
            if (named != walked.first->second.end()) s.key = named->second;
        }
        out.push_back(s);
    }
    return out;
}

// The class rows: every registered class with an application name, then the classes of the proxies
// the drawing keeps, then the rows the file it was read from held for classes neither names. The
// proxies' rows stand in the order of the file's rows (those the file lacked after them, in the
// order of their objects): the objects' order is the order they were placed in, which a read of the
// save need not repeat (an entity without an owner waits for model space), so rows in that order
// would change at every save.
std::vector<ClassRow> customClasses(AcDbDatabase* pDb, const std::vector<Saved>& objs)
{
    std::vector<ClassRow> out;
    std::unique_ptr<AcRxDictionaryIterator> it(acrxClassDictionary()->newIterator());
    for (; !it->done(); it->next()) {
        AcRxClass* c = AcRxClass::cast(it->object());
        if (!c || !c->appName() || !*c->appName() || !c->dxfName() || !*c->dxfName()) continue;
        ClassRow r{c->name(),
                   c->dxfName(),
                   c->appName(),
                   c->proxyFlags(),
                   false,
                   c->isDerivedFrom(AcDbEntity::desc()),
                   0};
        for (const Saved& s : objs) r.count += s.pObj->isA() == c ? 1 : 0;
        out.push_back(r);
    }
    const size_t nRegistered = out.size();
    // A row is found by its key (classRowKey): a row of a name the markers tell apart is its class's
    // alone, and counts no record kept of another kind (a dimension or a polyline of a kind the
    // stand-in has no class of), which a read does not give its class.
    const auto key = classRowKey;
    auto find = [&out, &key](const ClassRow& row) {
        return std::find_if(out.begin(), out.end(), [&](const ClassRow& r) { return key(r) == key(row); });
    };
    std::map<std::wstring, int> nameless;
    for (const Saved& s : objs) {
        ClassRow row;
        if (AcDbProxyEntity* pe = AcDbProxyEntity::cast(s.pObj))
            row = ClassRow{pe->originalClassName,
                           pe->originalDxfName,
                           pe->originalAppName,
                           pe->originalProxyFlags,
                           true,
                           true,
                           0};
        else if (AcDbProxyObject* po = AcDbProxyObject::cast(s.pObj))
            row = ClassRow{po->originalClassName,
                           po->originalDxfName,
                           po->originalAppName,
                           po->originalProxyFlags,
                           true,
                           false,
                           0};
        else
            continue;
        auto found = find(row);
        if (row.name.empty()) {
            // An object of the file's own kinds has no row of its own; it counts in the row of its
            // DXF name, when there is one (of no class, for a name the markers tell apart).
            if (found != out.end())
                ++found->count;
            else
                ++nameless[row.dxfName];
            continue;
        }
        if (found == out.end())
            found = out.insert(out.end(), row);
        else
            // Its objects are entities only when every one of them is: a row taken from whichever
            // record was placed first would change with the order a read places them in (an
            // entity without an owner waits for model space), and a row that called an object of
            // the objects an entity would move it into model space when read again.
            found->entity = found->entity && row.entity;
        ++found->count;
    }
    const std::vector<ClassRow>& fileRows = zhost::drawingState(pDb).classes;
    std::map<std::pair<std::wstring, std::wstring>, size_t> fileOrder;
    for (size_t i = 0; i < fileRows.size(); ++i) fileOrder.emplace(key(fileRows[i]), i);
    auto orderOf = [&fileOrder, &fileRows, &key](const ClassRow& r) {
        auto at = fileOrder.find(key(r));
        return at == fileOrder.end() ? fileRows.size() : at->second;
    };
    std::stable_sort(out.begin() + long(nRegistered), out.end(),
                     [&](const ClassRow& a, const ClassRow& b) { return orderOf(a) < orderOf(b); });
    // The file's rows for classes neither names, counting the objects the drawing has of them (not
    // what the file said it had, which the binary form does not keep).
    for (ClassRow r : fileRows)
        if (find(r) == out.end()) {
            r.count = key(r).second.empty() ? nameless[r.dxfName] : 0;
            out.push_back(r);
        }
    return out;
}

// The kinds of table in the order DXF gives them, with the database's table of the kinds it has.
struct TableKind
{
    const ACHAR* kind;
    AcDbObjectId (AcDbDatabase::*table)() const;
};
const TableKind kTableKinds[] = {
    {L"VPORT", nullptr},
    {L"LTYPE", &AcDbDatabase::linetypeTableId},
    {L"LAYER", &AcDbDatabase::layerTableId},
    {L"STYLE", &AcDbDatabase::textStyleTableId},
    {L"VIEW", nullptr},
    {L"UCS", nullptr},
    {L"APPID", nullptr},
    {L"DIMSTYLE", &AcDbDatabase::dimStyleTableId},
    {L"BLOCK_RECORD", &AcDbDatabase::blockTableId},
};

// The DXF form: its sections in order, each object as its type, handle, kept head items, owner and
// record; a block's entities between its begin and end entities, model space's in the entities.
class DxfWriter
{
public:
    // Into pOut, when given, the text goes out a piece at a time as it is made.
    DxfWriter(AcDbDatabase* pDb, std::ostream* pOut)
        : mpDb(pDb), mpOut(pOut), f(AcDb::kFileFiler, pDb), mObjs(liveObjects(pDb))
    {
        f.setWriteHandles(true);
        mIndex.reserve(mObjs.size());
        mWritten.reserve(mObjs.size());
        for (size_t i = 0; i < mObjs.size(); ++i) {
            mIndex[mObjs[i].pObj->objectId().asOldId()] = i;
            mOwned[mObjs[i].pObj->ownerId().asOldId()].push_back(i);
        }
    }

    Acad::ErrorStatus write(std::string& out)
    {
        // Each block's begin and end entities the drawing does not keep, or keeps with a handle an
        // object has, and each table made for records of a kind the drawing has no table of, take
        // handles past the objects'.
        mNextHandle = zhost::handseed(mpDb);
        Adesk::Int64 made = 0;
        for (size_t i : mOwned[0])
            for (const TableKind& k : kTableKinds)
                if (!k.table && mObjs[i].dxfName == k.kind && AcDbProxyObject::cast(mObjs[i].pObj))
                    mTableMade[k.kind].push_back(i);
        for (auto it = mTableMade.begin(); it != mTableMade.end();)
            it = keptTableOf(it->first) ? mTableMade.erase(it) : std::next(it);
        made += Adesk::Int64(mTableMade.size());
        for (const Saved& s : mObjs)
            if (AcDbBlockTableRecord::cast(s.pObj)) {
                const ZHostKept* pKept = zhost::keptOf(s.pObj);
                const std::string none;
                for (const std::string* pText :
                     {pKept ? &pKept->blockBegin : &none, pKept ? &pKept->blockEnd : &none}) {
                    const Adesk::Int64 h = keptHandle(*pText);
                    // One the drawing does not keep, or keeps with an object's handle.
                    made += pText->empty() || heldByObject(h) ? 1 : 0;
                    if (h <= 0 || h > zhost::kLargestHandle) continue;
                    mKeptHandles.push_back(h);
                    mNextHandle = std::max(mNextHandle, h + 1);
                }
            }
        // Past the largest handle the save gives the lowest free ones (giveHandle): the seed stays
        // past the largest.
        header(std::min(mNextHandle + made, zhost::kLargestHandle + 1));
        classes();
        tables();
        blocks();
        section(L"ENTITIES");
        for (AcDbObjectId id : spaceEntities()) entity(id);
        // Entities of no block, nor of another entity.
        for (const Saved& s : mObjs)
            if (AcDbEntity::cast(s.pObj) && !mWritten.count(s.pObj) && !ownedByEntityOrBlock(s.pObj))
                entity(s);
        endsec();
        objects();
        if (!zhost::drawingState(mpDb).sections.empty() && !f.appendText(zhost::drawingState(mpDb).sections))
            fail(Acad::eInvalidInput);
        f.writeString(AcDb::DxfCode(0), L"EOF");
        if (mEs == Acad::eOk) mEs = f.filerStatus();
        if (mEs != Acad::eOk) return mEs;
        if (!mpOut)
            out = f.takeText();
        else if (!f.flushTo(*mpOut))
            return Acad::eFileNotFound;
        return Acad::eOk;
    }

private:
    void fail(Acad::ErrorStatus es)
    {
        if (mEs == Acad::eOk) mEs = es;
    }
    // The handle a block's begin or end entity kept as read gives (0 for none).
    static Adesk::Int64 keptHandle(const std::string& kept)
    {
        HostDxfFiler in;
        if (kept.empty() || !in.setText(kept)) return 0;
        for (size_t i = 0; i < in.itemCount(); ++i)
            if (in.item(i).code == 5) return parseHandle(in.item(i).value);
        return 0;
    }
    bool heldByObject(Adesk::Int64 h) const { return h != 0 && zhost::objectOfHandle(mpDb, h) != nullptr; }
    // A handle for what the save makes: the next past every handle of the drawing, and past the
    // largest, the lowest that neither an object nor a kept begin or end has (once the largest is
    // taken, the drawing's own new objects take those too).
    Adesk::Int64 giveHandle()
    {
        if (mNextHandle <= zhost::kLargestHandle) return mNextHandle++;
        if (mKeptHandleSet.empty()) mKeptHandleSet.insert(mKeptHandles.begin(), mKeptHandles.end());
        while (heldByObject(mLowFree) || mKeptHandleSet.count(mLowFree)) ++mLowFree;
        return mLowFree++;
    }
    // The object just written, named where the save fails for a cause of its own (refusal).
    void blame(AcDbObject* p)
    {
        if (!mWhy && (mEs == Acad::eNotApplicable || f.refusedNonFinite())) mWhy = p;
    }
    void section(const ACHAR* name)
    {
        f.writeString(AcDb::DxfCode(0), L"SECTION");
        f.writeString(AcDb::DxfCode(2), name);
    }
    void endsec() { f.writeString(AcDb::DxfCode(0), L"ENDSEC"); }

    void header(Adesk::Int64 handseed)
    {
        section(L"HEADER");
        f.writeString(AcDb::DxfCode(9), L"$ACADVER");
        f.writeString(AcDb::DxfCode(1), zhost::fromUtf8(ZHostDrawing::kDxfVersion).c_str());
        f.writeString(AcDb::DxfCode(9), L"$HANDSEED");
        f.writeString(AcDb::DxfCode(5), hexHandle(handseed).c_str());
        f.writeString(AcDb::DxfCode(9), L"$INSUNITS");
        f.writeInt16(AcDb::DxfCode(70), Adesk::Int16(mpDb->insunits()));
        for (const FormatVar& v : kFormatVars) {
            f.writeString(AcDb::DxfCode(9), zhost::fromUtf8(v.szName).c_str());
            f.writeInt16(AcDb::DxfCode(70), (mpDb->*v.get)());
        }
        const std::string& kept = zhost::drawingState(mpDb).headerVars;
        if (!kept.empty() && !f.appendText(kept)) fail(Acad::eInvalidInput);
        endsec();
    }

    void classes()
    {
        section(L"CLASSES");
        for (const ClassRow& c : customClasses(mpDb, mObjs)) {
            f.writeString(AcDb::DxfCode(0), L"CLASS");
            f.writeString(AcDb::DxfCode(1), c.dxfName.c_str());
            f.writeString(AcDb::DxfCode(2), c.name.c_str());
            f.writeString(AcDb::DxfCode(3), c.appName.c_str());
            f.writeInt32(AcDb::DxfCode(90), c.proxyFlags);
            f.writeInt32(AcDb::DxfCode(91), c.count);
            f.writeInt16(AcDb::DxfCode(280), c.wasProxy ? 1 : 0);
            f.writeInt16(AcDb::DxfCode(281), c.entity ? 1 : 0);
        }
        endsec();
    }

    // An object's group 0, handle, extension dictionary, kept head items and owner.
    void head(AcDbObject* p, const std::wstring& type)
    {
        f.writeString(AcDb::DxfCode(0), type.c_str());
        // A dimension style's handle has its own code.
        f.writeObjectId(AcDb::DxfCode(AcDbDimStyleTableRecord::cast(p) ? 105 : 5), p->objectId());
        if (!p->extensionDictionary().isNull()) {
            f.writeString(AcDb::DxfCode(102), L"{ACAD_XDICTIONARY");
            f.writeObjectId(AcDb::DxfCode(360), p->extensionDictionary());
            f.writeString(AcDb::DxfCode(102), L"}");
        }
        const ZHostKept* pKept = zhost::keptOf(p);
        if (pKept && !pKept->head.empty() && !f.appendText(pKept->head)) fail(Acad::eInvalidInput);
        // An object of no owner names none, but the root dictionary, whose owner DXF gives as 0: an
        // audit (ezdxf's) deletes any other object of owner 0. A record of a table made for it names
        // that table.
        const auto made = mMadeOwner.find(p);
        if (made != mMadeOwner.end())
            f.writeString(AcDb::DxfCode(330), hexHandle(made->second).c_str());
        else if (!p->ownerId().isNull() || p->objectId() == mpDb->namedObjectsDictionaryId() ||
                 recordOwnerFirst(p))
            f.writeObjectId(AcDb::DxfCode(330), p->ownerId());
    }
    void object(const Saved& s)
    {
        mWritten.insert(s.pObj);
        head(s.pObj, s.dxfName);
        if (mEs != Acad::eOk) return;
        mEs = dxfOutRecord(s.pObj, f);
        blame(s.pObj);
        if (mEs == Acad::eOk && mpOut && !f.flushTo(*mpOut, kPieceSize)) mEs = Acad::eFileNotFound;
    }

    void tables()
    {
        section(L"TABLES");
        std::set<std::wstring> done;
        for (const TableKind& k : kTableKinds) {
            done.insert(k.kind);
            if (k.table) {
                if (const size_t* pAt = mIndex.find((mpDb->*k.table)().asOldId())) table(mObjs[*pAt], k.kind);
            }
            for (const Saved& s : mObjs)
                if (isProxyTable(s) && s.key == k.kind) table(s, k.kind);
            const auto made = mTableMade.find(k.kind);
            if (made != mTableMade.end()) tableMade(k.kind, made->second);
        }
        for (const Saved& s : mObjs)
            if (isProxyTable(s) && !done.count(s.key)) table(s, s.key.c_str());
        endsec();
    }
    void table(const Saved& t, const ACHAR* kind)
    {
        mWritten.insert(t.pObj);
        f.writeString(AcDb::DxfCode(0), L"TABLE");
        f.writeString(AcDb::DxfCode(2), kind);
        f.writeObjectId(AcDb::DxfCode(5), t.pObj->objectId());
        const ZHostKept* pKept = zhost::keptOf(t.pObj);
        std::string head;
        if (pKept) takeItem(pKept->head, 2, head);  // the kind, written above
        if (!head.empty() && !f.appendText(head)) fail(Acad::eInvalidInput);
        f.writeObjectId(AcDb::DxfCode(330), t.pObj->ownerId());
        if (mEs == Acad::eOk) mEs = dxfOutRecord(t.pObj, f);
        for (size_t i : mOwned[t.pObj->objectId().asOldId()]) object(mObjs[i]);
        f.writeString(AcDb::DxfCode(0), L"ENDTAB");
    }
    bool keptTableOf(const std::wstring& kind) const
    {
        return std::any_of(mObjs.begin(), mObjs.end(),
                           [&kind](const Saved& s) { return isProxyTable(s) && s.key == kind; });
    }
    // Records kept of a kind the drawing has no table of (their file gave them another table as
    // their owner, or none): DXF holds a record in a table of its kind alone, so the save writes one
    // for them, as a table kept as read writes itself. A read of the save keeps it.
    void tableMade(const ACHAR* kind, const std::vector<size_t>& records)
    {
        const Adesk::Int64 handle = giveHandle();
        f.writeString(AcDb::DxfCode(0), L"TABLE");
        f.writeString(AcDb::DxfCode(2), kind);
        f.writeString(AcDb::DxfCode(5), hexHandle(handle).c_str());
        f.writeString(AcDb::DxfCode(330), L"0");
        f.writeString(AcDb::DxfCode(100), L"AcDbSymbolTable");
        f.writeInt16(AcDb::DxfCode(70), Adesk::Int16(std::min(records.size(), size_t(INT16_MAX))));
        for (size_t i : records) {
            mMadeOwner[mObjs[i].pObj] = handle;
            object(mObjs[i]);
        }
        f.writeString(AcDb::DxfCode(0), L"ENDTAB");
    }

    // The entities of model space and of the active layout's paper space in their order, as DXF
    // holds them in its entities (readers of that section alone find them there; a paper space's
    // carry 67, as the entity writes it); other layouts' stay in their blocks.
    std::vector<AcDbObjectId> spaceEntities()
    {
        std::vector<AcDbObjectId> out;
        for (bool model : {true, false})
            for (size_t i : mOwned[mpDb->blockTableId().asOldId()]) {
                AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(mObjs[i].pObj);
                if (!pBlock || !inEntities(mObjs[i]) || isModelSpace(mObjs[i]) != model) continue;
                for (AcDbObjectId id : ZHostRecordAccess::entities(pBlock)) out.push_back(id);
            }
        return out;
    }
    static bool isModelSpace(const Saved& s) { return zhost::upperKey(s.key.c_str()) == L"*MODEL_SPACE"; }
    static bool inEntities(const Saved& s)
    {
        return isModelSpace(s) || zhost::upperKey(s.key.c_str()) == zhost::upperKey(ACDB_PAPER_SPACE);
    }
    bool ownedByEntityOrBlock(AcDbObject* p)
    {
        AcDbObject* pOwner = zhost::objectOf(p->ownerId().asOldId());
        return pOwner && !pOwner->isErased() &&
               (AcDbEntity::cast(pOwner) || AcDbBlockTableRecord::cast(pOwner));
    }
    // An entity, then the entities it owns (a polyline's vertices, an insert's attributes).
    void entity(AcDbObjectId id)
    {
        const size_t* pAt = mIndex.find(id.asOldId());
        if (pAt && AcDbEntity::cast(mObjs[*pAt].pObj)) entity(mObjs[*pAt]);
    }
    void entity(const Saved& s)
    {
        if (mWritten.count(s.pObj)) return;
        object(s);
        for (size_t i : mOwned[s.pObj->objectId().asOldId()])
            if (AcDbEntity::cast(mObjs[i].pObj)) entity(mObjs[i]);
    }

    void blocks()
    {
        section(L"BLOCKS");
        for (size_t i : mOwned[mpDb->blockTableId().asOldId()]) {
            const Saved& s = mObjs[i];
            AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(s.pObj);
            if (!pBlock) continue;
            const ZHostKept* pKept = zhost::keptOf(s.pObj);
            f.writeString(AcDb::DxfCode(0), L"BLOCK");
            if (pKept && !pKept->blockBegin.empty()) {
                keptBlockEntity(pKept->blockBegin, s, true);
            } else {
                f.writeString(AcDb::DxfCode(5), hexHandle(giveHandle()).c_str());
                f.writeObjectId(AcDb::DxfCode(330), pBlock->objectId());
                f.writeString(AcDb::DxfCode(100), L"AcDbEntity");
                f.writeString(AcDb::DxfCode(8), L"0");
                f.writeString(AcDb::DxfCode(100), L"AcDbBlockBegin");
                f.writeString(AcDb::DxfCode(2), s.key.c_str());
                f.writeInt16(AcDb::DxfCode(70), 0);
                f.writePoint3d(AcDb::DxfCode(10), pBlock->origin());
                blame(pBlock);
                f.writeString(AcDb::DxfCode(3), s.key.c_str());
                f.writeString(AcDb::DxfCode(1), L"");
            }
            if (!inEntities(s))
                for (AcDbObjectId id : ZHostRecordAccess::entities(pBlock)) entity(id);
            f.writeString(AcDb::DxfCode(0), L"ENDBLK");
            if (pKept && !pKept->blockEnd.empty()) {
                keptBlockEntity(pKept->blockEnd, s, false);
            } else {
                f.writeString(AcDb::DxfCode(5), hexHandle(giveHandle()).c_str());
                f.writeObjectId(AcDb::DxfCode(330), pBlock->objectId());
                f.writeString(AcDb::DxfCode(100), L"AcDbEntity");
                f.writeString(AcDb::DxfCode(8), L"0");
                f.writeString(AcDb::DxfCode(100), L"AcDbBlockEnd");
            }
        }
        endsec();
    }

    // A block's begin or end entity kept as the file had it, its owner the block's record as it
    // stands now (a damaged file may have named another object, or a record given a new handle),
    // and a begin's name the record's where it has one (a begin a damaged file gave another name is
    // its record's all the same). A handle an object has is the object's: the entity takes a new one.
    void keptBlockEntity(const std::string& kept, const Saved& block, bool begin)
    {
        HostDxfFiler in;
        if (!in.setText(kept)) {
            fail(Acad::eInvalidInput);
            return;
        }
        const std::wstring key = zhost::upperKey(block.key.c_str());
        // One kept without an owner (a damaged file's) names its record, after its handle as DXF has
        // it: a read takes the block from its owner, where its name could find another.
        bool hasHandle = false, ownerDue = true;
        for (size_t i = 0; i < in.itemCount(); ++i) {
            hasHandle = hasHandle || in.item(i).code == 5;
            ownerDue = ownerDue && in.item(i).code != 330;
        }
        if (ownerDue && !hasHandle) {
            f.writeObjectId(AcDb::DxfCode(330), block.pObj->objectId());
            ownerDue = false;
        }
        bool handle = false, owner = false, named = false;
        std::string_view name;  // the begin's name as kept, which its 3 repeats
        for (size_t i = 0; i < in.itemCount(); ++i) {
            const int code = in.item(i).code;
            const std::string_view value = in.item(i).value;
            if (code == 5 && !handle) {
                handle = true;
                if (heldByObject(parseHandle(value)))
                    f.writeString(AcDb::DxfCode(5), hexHandle(giveHandle()).c_str());
                else
                    f.appendItem(code, value);
                if (ownerDue) f.writeObjectId(AcDb::DxfCode(330), block.pObj->objectId());
                ownerDue = false;
                continue;
            } else if (code == 330 && !owner) {
                owner = true;
                f.writeObjectId(AcDb::DxfCode(330), block.pObj->objectId());
                continue;
            } else if (begin && ((code == 2 && !named) || (code == 3 && named && value == name))) {
                if (code == 2) {
                    named = true;
                    name = value;
                }
                if (!key.empty() && zhost::upperKey(zhost::dxfText(value).c_str()) != key) {
                    f.writeString(AcDb::DxfCode(code), block.key.c_str());
                    continue;
                }
            }
            f.appendItem(code, value);
        }
    }

    void objects()
    {
        section(L"OBJECTS");
        for (const Saved& s : mObjs) {
            if (mWritten.count(s.pObj) || AcDbEntity::cast(s.pObj) || AcDbSymbolTable::cast(s.pObj) ||
                isProxyTable(s))
                continue;
            // A table's records were written with it.
            AcDbObject* pOwner = zhost::objectOf(s.pObj->ownerId().asOldId());
            const size_t* pOwnerAt = pOwner ? mIndex.find(pOwner->objectId().asOldId()) : nullptr;
            if (pOwnerAt && (AcDbSymbolTable::cast(pOwner) || isProxyTable(mObjs[*pOwnerAt]))) continue;
            object(s);
        }
        endsec();
    }

    AcDbDatabase* mpDb;
    std::ostream* mpOut;
    HostDxfFiler f;
    std::vector<Saved> mObjs;
    zhost::HandleTable<size_t> mIndex;                             // by id
    std::unordered_map<Adesk::Int64, std::vector<size_t>> mOwned;  // by owner id, in the order added
    std::unordered_set<const AcDbObject*> mWritten;
    std::map<std::wstring, std::vector<size_t>> mTableMade;          // records by kind, for tables made
    std::unordered_map<const AcDbObject*, Adesk::Int64> mMadeOwner;  // the table made for each
    Adesk::Int64 mNextHandle = 0, mLowFree = 1;
    // The handles of the blocks' begin and end entities kept as read, no object's.
    std::vector<Adesk::Int64> mKeptHandles;
    std::unordered_set<Adesk::Int64> mKeptHandleSet;
    Acad::ErrorStatus mEs = Acad::eOk;

public:
    AcDbObject* mWhy = nullptr;  // an object kept in the other form, or holding a non-finite real
};

// An object's chunk: its handle, class, DXF name, owner, name in its owner, how its record is
// held, whether it is an entity, what it keeps of the file it was read from, and its record.
Acad::ErrorStatus objectChunk(AcDbDatabase* pDb, const Saved& s, HostDwgFiler& f)
{
    ProxyRecord kept;
    const bool proxy = proxyRecord(s.pObj, kept);
    const RecordForm form = !proxy                                      ? kRecordValues
                            : kept.keptAs == ZHostKeptAs::kDamagedChunk ? kRecordDamaged
                            : kept.form == ZHostDrawing::kDxf           ? kRecordDxf
                                                                        : kRecordValues;
    f.setWriteHandles(true);
    f.writeUInt8(kObjectChunk);
    f.writeInt64(zhost::handleOf(s.pObj));
    f.writeString(s.cls.c_str());
    f.writeString(s.dxfName.c_str());
    f.writeInt64(zhost::handleOfId(s.pObj->ownerId().asOldId()));
    f.writeString(s.key.c_str());
    f.writeUInt8(form);
    f.writeBool(AcDbEntity::cast(s.pObj) != nullptr);
    putKept(f, zhost::keptOf(s.pObj));
    if (form != kRecordValues) {
        putText(f, *kept.pRecord);
        return f.filerStatus();
    }
    (void)pDb;
    Acad::ErrorStatus es = dwgOutRecord(s.pObj, f);
    return es == Acad::eOk ? f.filerStatus() : es;
}

Acad::ErrorStatus saveDwg(AcDbDatabase* pDb, DwgForm& out, AcDbObject*& pWhy)
{
    out.head.assign(ZHostDrawing::kDwgMagic, sizeof ZHostDrawing::kDwgMagic);
    putU32(out.head, ZHostDrawing::kDwgVersion);
    std::vector<Saved> objs = liveObjects(pDb);
    HostDwgFiler head(AcDb::kFileFiler, pDb);
    head.writeUInt8(kHeaderChunk);
    head.writeInt32(Adesk::Int32(pDb->insunits()));
    head.writeInt64(zhost::handseed(pDb));
    std::vector<ClassRow> classes = customClasses(pDb, objs);
    head.writeInt32(Adesk::Int32(classes.size()));
    for (const ClassRow& c : classes) {
        head.writeString(c.name.c_str());
        head.writeString(c.dxfName.c_str());
        head.writeString(c.appName.c_str());
        head.writeInt32(c.proxyFlags);
        head.writeBool(c.entity);
        head.writeBool(c.wasProxy);
    }
    head.writeInt32(Adesk::Int32(objs.size()));
    putText(head, zhost::drawingState(pDb).headerVars);
    putText(head, zhost::drawingState(pDb).sections);
    // The formats of lengths and angles came last; a header without them reads with the defaults.
    for (const FormatVar& v : kFormatVars) head.writeInt16((pDb->*v.get)());
    if (head.filerStatus() != Acad::eOk) return head.filerStatus();
    out.add(head.data());
    // One room for every object's record, kept from object to object.
    std::vector<unsigned char> record;
    for (const Saved& s : objs) {
        HostDwgFiler f(AcDb::kFileFiler, pDb);
        record.clear();
        f.setData(std::move(record));
        Acad::ErrorStatus es = objectChunk(pDb, s, f);
        if (es != Acad::eOk) {
            if (es == Acad::eNotApplicable || f.refusedNonFinite()) pWhy = s.pObj;
            return es;
        }
        record = f.takeData();
        out.add(record);
    }
    HostDwgFiler end(AcDb::kFileFiler, pDb);
    end.writeUInt8(kEndChunk);
    end.writeInt32(Adesk::Int32(objs.size()));
    out.add(end.data());
    return out.flush() ? Acad::eOk : Acad::eFileNotFound;
}

Acad::ErrorStatus saveDxf(AcDbDatabase* pDb, std::string& out, std::ostream* pOut, AcDbObject*& pWhy)
{
    DxfWriter w(pDb, pOut);
    const Acad::ErrorStatus es = w.write(out);
    pWhy = w.mWhy;
    return es;
}

}  // namespace

// Why the drawing cannot be saved as asked, or empty: what it lost as it was read, the layout of
// the file it was read from, an object it keeps as the binary form holds it (which DXF cannot), or
// an object holding a real that is not a finite number (which neither form holds; its write was
// refused, eInvalidInput).
std::wstring refusal(AcDbDatabase* pDb, Acad::ErrorStatus es, AcDbObject* pObj)
{
    const ZHostDrawingState& state = zhost::drawingState(pDb);
    const std::vector<std::wstring>& lost = state.lost;
    if (!lost.empty())
        return L"the drawing did not read whole (" + lost.front() +
               (lost.size() > 1 ? L", and " + std::to_wstring(lost.size() - 1) + L" more" : std::wstring()) +
               L"): saved, it would hold less than its file";
    if (!state.notSaved.empty()) return state.notSaved;
    if (es == Acad::eNotApplicable && pObj)
        return L"object " + hexHandle(zhost::handleOf(pObj)) + L" (" + classNameOf(pObj) +
               L") is kept as the binary form holds it, which DXF cannot hold";
    if (es == Acad::eInvalidInput && pObj)
        return L"object " + hexHandle(zhost::handleOf(pObj)) + L" (" + classNameOf(pObj) +
               L") holds a value that is not a finite number, which a drawing file cannot hold";
    return std::wstring();
}

// The drawing in the form asked: DXF text in text, the binary form's pieces in dwg; or, given
// pOut, either form written to it as it is made.
Acad::ErrorStatus make(AcDbDatabase* pDb, ZHostDrawing::Form form, std::string& text, DwgForm& dwg,
                       std::wstring* pWhy, std::ostream* pOut)
{
    if (!pDb) return Acad::eNullObjectPointer;
    std::wstring why = refusal(pDb, Acad::eOk, nullptr);
    Acad::ErrorStatus es = why.empty() ? Acad::eOk : Acad::eNotApplicable;
    AcDbObject* pObj = nullptr;
    dwg.pOut = pOut;
    if (es == Acad::eOk)
        es = form == ZHostDrawing::kDwg ? saveDwg(pDb, dwg, pObj) : saveDxf(pDb, text, pOut, pObj);
    if (why.empty()) why = refusal(pDb, es, pObj);
    if (pWhy) *pWhy = why;
    return es;
}

}  // namespace zdrawing
