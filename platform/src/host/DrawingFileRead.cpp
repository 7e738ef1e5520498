// Reading a drawing file into a database, whichever its form: its objects made, placed under
// their owners and read.
#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>
#include <set>

#include "DrawingFileInternal.h"
#include "host/hatch.h"

namespace zdrawing {

// A piece of the file that could be neither read nor kept: reported, and the drawing is not saved.
void lose(AcDbDatabase* pDb, ZHostDrawing::Report& report, const std::wstring& what)
{
    report.damaged.push_back(what);
    zhost::drawingState(pDb).lost.push_back(what);
}

void lose(AcDbDatabase* pDb, ZHostDrawing::Report& report, const std::wstring& what, ManyAlike& alike)
{
    if (alike.said()) report.damaged.push_back(what);
    zhost::drawingState(pDb).lost.push_back(what);
}

namespace {

AcRxClass* classByDxfName(const std::wstring& dxfName)
{
    std::unique_ptr<AcRxDictionaryIterator> it(acrxClassDictionary()->newIterator());
    AcRxClass* found = nullptr;
    for (; !it->done(); it->next()) {
        AcRxClass* c = AcRxClass::cast(it->object());
        // Several host classes share a DXF name; the one that can be made is taken.
        if (c && c->dxfName() && dxfName == c->dxfName() && c->constructor() && !found) found = c;
    }
    return found;
}

template <class Proxy>
AcDbObject* makeProxyOf(const ClassRow& row, ZHostDrawing::Form form, ZHostKeptAs keptAs)
{
    Proxy* p = new Proxy;
    p->keptAs = keptAs;
    p->originalClassName = row.name;
    p->originalDxfName = row.dxfName;
    p->originalAppName = row.appName;
    p->originalProxyFlags = row.proxyFlags;
    p->form = form;
    return p;
}

}  // namespace

std::wstring describe(const FileObject& o)
{
    // A chunk keeping a record of DXF's own kinds (an application name) names no class: its DXF name.
    const std::wstring& cls = o.cls.empty() ? o.dxfName.str() : o.cls.str();
    if (o.handle == 0 && o.place != 0)
        return cls + (o.inChunk ? L" in chunk " : L" at line ") + std::to_wstring(o.place);
    return L"object " + hexHandle(o.handle) + L" (" + cls + L")";
}

bool headsSequence(const std::wstring& dxfName)
{
    return dxfName == L"POLYLINE" || dxfName == L"INSERT";
}

bool goesOnSequence(const std::wstring& headName, const std::wstring& dxfName)
{
    return dxfName == L"SEQEND" || dxfName == (headName == L"POLYLINE" ? L"VERTEX" : L"ATTRIB");
}

namespace {

// The drawing's structure (its tables, records and dictionaries): read as it stands from a damaged
// chunk, where other objects are kept as the chunk's bytes.
bool isStructure(AcRxClass* c)
{
    return c && (c->isDerivedFrom(AcDbSymbolTable::desc()) ||
                 c->isDerivedFrom(AcDbSymbolTableRecord::desc()) || c->isDerivedFrom(AcDbDictionary::desc()));
}

// A proxy keeping what the file holds of an object: its class row (from the file, else from its
// class in this session), its form and how it keeps it.
AcDbObject* proxyFor(Reading& r, const FileObject& o, AcRxClass* c, ZHostKeptAs keptAs)
{
    // The row of a class name (byName) or of a DXF name. The binary form's rows are found by either
    // name in one map: a row found by its other name is not the object's (an object whose DXF name
    // is an entity class's name, as a damaged file gives it, would become an entity).
    auto rowOf = [&r](const std::wstring& key, bool byName) {
        // An object without a name of its class is not of a row that has none.
        auto it = key.empty() ? r.fileClasses.end() : r.fileClasses.find(key);
        if (it == r.fileClasses.end() || (byName ? it->second.name : it->second.dxfName) == key) return it;
        for (it = r.fileClasses.begin(); it != r.fileClasses.end(); ++it)
            if ((byName ? it->second.name : it->second.dxfName) == key) break;
        return it;
    };
    // A DXF file's objects are of their DXF names. The binary form's are of their classes, and of a
    // class of rows of two DXF names (a damaged file's), of the row of theirs.
    auto it = rowOf(o.cls.str(), r.form == ZHostDrawing::kDwg);
    if (r.form == ZHostDrawing::kDwg && it != r.fileClasses.end() && !o.dxfName.empty() &&
        it->second.dxfName != o.dxfName.str()) {
        auto both = std::find_if(r.fileClasses.begin(), r.fileClasses.end(), [&o](const auto& row) {
            return row.second.name == o.cls.str() && row.second.dxfName == o.dxfName.str();
        });
        if (both != r.fileClasses.end()) it = both;
    }
    if (it == r.fileClasses.end()) {
        it = rowOf(o.dxfName.str(), false);
        // A row of a DXF name the markers tell apart is its class's alone, as a save counts it
        // (classRowKey): an object of the binary form of another class, or of none, is not of it
        // (taking the row of an entity, an object without an owner would move into model space).
        if (r.form == ZHostDrawing::kDwg && it != r.fileClasses.end() && toldByMarkers(it->second.dxfName) &&
            it->second.name != o.cls.str())
            it = r.fileClasses.end();
    }
    // But a row naming a class this session has of that DXF name, which the record was not made as, is
    // another kind's of the name: the record's markers told it apart (a dimension, a polyline).
    if (r.form == ZHostDrawing::kDxf && it != r.fileClasses.end()) {
        AcRxClass* named = it->second.name.empty() ? nullptr : zhost::findClass(it->second.name.c_str());
        if (named && named != c && named->dxfName() && it->second.dxfName == named->dxfName())
            it = r.fileClasses.end();
    }
    ClassRow row;
    if (it != r.fileClasses.end()) row = it->second;
    if (c && row.appName.empty()) {
        row.appName = c->appName() ? c->appName() : L"";
        row.proxyFlags = c->proxyFlags();
        row.dxfName = c->dxfName() ? c->dxfName() : L"";
    }
    if (r.form == ZHostDrawing::kDwg) row.name = o.cls.str();
    if (r.form == ZHostDrawing::kDwg && !o.dxfName.empty()) row.dxfName = o.dxfName.str();
    if (r.form == ZHostDrawing::kDxf) row.dxfName = o.cls.str();
    const bool entity =
        o.entity || (it != r.fileClasses.end() && row.entity) || (c && c->isDerivedFrom(AcDbEntity::desc()));
    // A damaged chunk is kept as its bytes, whatever form of record they held: they are the binary
    // form's, and only it writes them back.
    const ZHostDrawing::Form form = keptAs == ZHostKeptAs::kDamagedChunk ? ZHostDrawing::kDwg : o.form;
    return entity ? makeProxyOf<AcDbProxyEntity>(row, form, keptAs)
                  : makeProxyOf<AcDbProxyObject>(row, form, keptAs);
}

void readRecordItems(const FileObject& o, HostDxfFiler& f);

// The stand-in's polyface mesh and its vertices carry DXF's names POLYLINE and VERTEX, but not the
// record of a 2D or 3D polyline or a polygon mesh (flags without 64, or their markers), nor of its
// vertices (those that follow it, or of their markers or flags without 128), in DXF: those are kept
// as read. The stand-in's own records of them give no flags. otherPolyline: the vertices that follow are of
// a polyline kept as read.
bool ofAnotherPolyline(const FileObject& o, const std::wstring& dxfName, bool& otherPolyline,
                       HostDxfFiler& items)
{
    const bool dxf = o.form == ZHostDrawing::kDxf;
    const bool polyline = dxf && dxfName == L"POLYLINE", vertex = dxf && dxfName == L"VERTEX";
    if (!polyline && !vertex) {
        otherPolyline = false;
        return false;
    }
    bool other = vertex && otherPolyline, flagged = false;
    readRecordItems(o, items);
    for (size_t k = 0; k < items.itemCount() && !other; ++k) {
        const std::string_view v = items.item(k).value;
        if (items.itemCode(k) == AcDb::kDxfSubclass)
            other = polyline
                        ? v == "AcDb2dPolyline" || v == "AcDb3dPolyline" || v == "AcDbPolygonMesh"
                        : v == "AcDb2dVertex" || v == "AcDb3dPolylineVertex" || v == "AcDbPolygonMeshVertex";
        else if (items.itemCode(k) == 70 && !flagged) {
            flagged = true;
            // Flags that are no number read as none: the record is kept as read.
            long long flags = 0;
            other = !zhost::dxfInteger(70, v, flags) || (flags & (polyline ? 64 : 128)) == 0;
        }
    }
    if (polyline) otherPolyline = other;
    return other;
}

// DXF gives every kind of dimension the name DIMENSION: a record is of the class its markers name
// (a rotated dimension's marker follows the aligned one's), or, without markers (R12's), of the kind
// in its type's low bits (0 rotated, 1 aligned). Null for another kind (angular, radial, diametric,
// ordinate), which the stand-in has no class of and keeps as read.
AcRxClass* dimensionClass(const FileObject& o, HostDxfFiler& items)
{
    readRecordItems(o, items);
    bool marked = false, rotated = false, aligned = false, typed = false;
    int kind = 0;  // DXF's default type
    for (size_t k = 0; k < items.itemCount(); ++k) {
        const std::string_view v = items.item(k).value;
        if (items.itemCode(k) == AcDb::kDxfSubclass) {
            marked = true;
            rotated = rotated || v == "AcDbRotatedDimension";
            aligned = v == "AcDbAlignedDimension";
        } else if (items.itemCode(k) == 70 && !typed) {
            typed = true;
            // The bits above are flags; a type that is no number names no kind, kept as read.
            long long type = 0;
            kind = zhost::dxfInteger(70, v, type) ? int(type & 15) : -1;
        }
    }
    if (marked ? rotated : kind == 0) return zhost::findClass(L"AcDbRotatedDimension");
    if (marked ? aligned : kind == 1) return zhost::findClass(L"AcDbAlignedDimension");
    return nullptr;
}

// DXF gives an array insert the name INSERT too: a record is one when it has the array's marker, or,
// without markers (R12's), a column or row count; any other is an insert.
AcRxClass* insertClass(const FileObject& o, HostDxfFiler& items)
{
    readRecordItems(o, items);
    bool marked = false, array = false, counted = false;
    for (size_t k = 0; k < items.itemCount(); ++k) {
        const int code = items.itemCode(k);
        if (code == AcDb::kDxfSubclass) {
            marked = true;
            array = array || items.item(k).value == "AcDbMInsertBlock";
        } else if (code == 70 || code == 71) {
            counted = true;
        }
    }
    return zhost::findClass((marked ? array : counted) ? L"AcDbMInsertBlock" : L"AcDbBlockReference");
}

// The stand-in's multileader keeps the leader lines the product's tags build, in a layout of its own;
// a multileader as CAD programs write it (its content and leaders within CONTEXT_DATA{) is not of it,
// and is kept as read: read into the stand-in's fields, its content's base point and text style would
// be taken for the plane and the style and written back in their place.
bool ofAnotherMLeader(const FileObject& o, const std::wstring& dxfName, HostDxfFiler& items)
{
    if (o.form != ZHostDrawing::kDxf || dxfName != L"MULTILEADER") return false;
    readRecordItems(o, items);
    for (size_t k = 0; k < items.itemCount(); ++k)
        if (items.itemCode(k) == 300 && items.item(k).value == "CONTEXT_DATA{") return true;
    return false;
}

// An object of its class for each, or a proxy keeping its record for a class this session lacks.
void makeObjects(Reading& r)
{
    // Many objects of few classes: each DXF name is looked up once, and each class name a DWG
    // file's objects share (one string for the objects of a class) once.
    std::map<std::wstring, AcRxClass*> classesByDxfName;
    std::unordered_map<const std::wstring*, AcRxClass*> classesBySharedName;
    bool otherPolyline = false;
    HostDxfFiler scratch;
    for (FileObject& o : r.objs) {
        // A chunk names the C++ class; DXF the DXF name (and the stand-in's tables their class).
        AcRxClass* c = nullptr;
        if (r.form == ZHostDrawing::kDwg) {
            auto found = classesBySharedName.find(&o.cls.str());
            if (found == classesBySharedName.end())
                found = classesBySharedName.emplace(&o.cls.str(), zhost::findClass(o.cls.c_str())).first;
            c = found->second;
            // A record kept as DXF text is of its DXF name, as DXF reads it: a class of the name
            // with another DXF name (a damaged file's row gave the object that name) does not
            // read it.
            if (c && o.form == ZHostDrawing::kDxf && !o.dxfName.empty() &&
                o.dxfName.str() != (c->dxfName() ? c->dxfName() : L""))
                c = nullptr;
        } else if (o.cls.str().rfind(L"AcDb", 0) == 0) {
            c = zhost::findClass(o.cls.c_str());
        }
        const std::wstring& dxfName = r.form == ZHostDrawing::kDwg ? o.dxfName.str() : o.cls.str();
        // A record of a dimension as DXF holds it, named DIMENSION or by its class (saved as DIMENSION),
        // in DXF or kept so in a chunk, is of the kind its markers tell, as the next read of its DXF
        // takes it; a class the chunk names that they do not tell is not the object's. A damaged
        // chunk keeps the class it names. An insert, plain or of an array, is told the same way.
        const bool dimension =
            c ? c->dxfName() && std::wcscmp(c->dxfName(), L"DIMENSION") == 0 : dxfName == L"DIMENSION";
        const bool insert =
            c ? c->dxfName() && std::wcscmp(c->dxfName(), L"INSERT") == 0 : dxfName == L"INSERT";
        if (o.form == ZHostDrawing::kDxf && (dimension || insert) && !(c && o.damagedChunk)) {
            AcRxClass* told = dimension ? dimensionClass(o, scratch) : insertClass(o, scratch);
            if (r.form == ZHostDrawing::kDwg && c && c != told) o.cls = told ? told->name() : L"";
            c = told;
        } else if (!c && o.form == ZHostDrawing::kDxf && !dxfName.empty() && dxfName != L"TABLE") {
            auto found = classesByDxfName.find(dxfName);
            if (found == classesByDxfName.end())
                found = classesByDxfName.emplace(dxfName, classByDxfName(dxfName)).first;
            c = found->second;
        }
        if (o.damagedChunk && !(o.checksumFailed && isStructure(c))) {
            o.pObj = proxyFor(r, o, c, ZHostKeptAs::kDamagedChunk);
            continue;
        }
        if (ofAnotherPolyline(o, dxfName, otherPolyline, scratch) || ofAnotherMLeader(o, dxfName, scratch)) {
            // Nor is it of the class a chunk names (the polyface mesh's or its vertex's, the multileader's).
            if (r.form == ZHostDrawing::kDwg && c && o.cls == c->name()) o.cls = ObjectName();
            o.pObj = proxyFor(r, o, nullptr, ZHostKeptAs::kUnregistered);
            continue;
        }
        AcRxObject* made = c ? c->create() : nullptr;
        o.pObj = AcDbObject::cast(made);
        if (made && !o.pObj) delete made;
        // A class the drawing names but this session does not have: kept as read.
        if (!o.pObj) o.pObj = proxyFor(r, o, nullptr, ZHostKeptAs::kUnregistered);
    }
}

// The database's own object a file object stands for: a table, the named-object dictionary.
AcDbObjectId existingContainer(Reading& r, AcDbObject* pObj)
{
    AcDbObjectId existing;
    if (AcDbBlockTable::cast(pObj)) existing = r.pDb->blockTableId();
    if (AcDbLayerTable::cast(pObj)) existing = r.pDb->layerTableId();
    if (AcDbLinetypeTable::cast(pObj)) existing = r.pDb->linetypeTableId();
    if (AcDbTextStyleTable::cast(pObj)) existing = r.pDb->textStyleTableId();
    if (AcDbDimStyleTable::cast(pObj)) existing = r.pDb->dimStyleTableId();
    if (AcDbDictionary::cast(pObj) && !r.nodTaken) {
        existing = r.pDb->namedObjectsDictionaryId();
        r.nodTaken = true;
    }
    return existing;
}

// The table a record belongs in when the file names none.
AcDbObjectId tableOfRecord(AcDbDatabase* pDb, AcDbObject* pObj)
{
    if (AcDbBlockTableRecord::cast(pObj)) return pDb->blockTableId();
    if (AcDbLayerTableRecord::cast(pObj)) return pDb->layerTableId();
    if (AcDbLinetypeTableRecord::cast(pObj)) return pDb->linetypeTableId();
    if (AcDbTextStyleTableRecord::cast(pObj)) return pDb->textStyleTableId();
    if (AcDbDimStyleTableRecord::cast(pObj)) return pDb->dimStyleTableId();
    return AcDbObjectId();
}

// The tables the stand-in has no classes of, kept as read themselves (viewports, views, UCSs,
// application names): their kind and the marker of their records' own class.
const struct
{
    const wchar_t* kind;
    const char* marker;
} kKeptRecordKinds[] = {{L"VPORT", "AcDbViewportTableRecord"},
                        {L"VIEW", "AcDbViewTableRecord"},
                        {L"UCS", "AcDbUCSTableRecord"},
                        {L"APPID", "AcDbRegAppTableRecord"}};

// The kind of table a record kept as read is of, or null for any other object.
const wchar_t* keptRecordKind(AcDbObject* pObj)
{
    const AcDbProxyObject* pProxy = AcDbProxyObject::cast(pObj);
    if (!pProxy) return nullptr;
    for (const auto& k : kKeptRecordKinds)
        if (pProxy->originalDxfName == k.kind) return k.kind;
    return nullptr;
}

// A record kept as read whose items give it no name (2) is given an empty one, which its save
// writes: readers refuse a table record without a name (ezdxf refuses the whole file), and the
// stand-in's own records save an empty name too. It goes where DXF names a record, after its own
// class's marker (else after its first markers, or first of all). False where the record has a
// name, or its text does not read.
bool nameKeptRecord(AcDbObject* pObj, std::string& dxf)
{
    const wchar_t* kind = keptRecordKind(pObj);
    const char* marker = nullptr;
    for (const auto& k : kKeptRecordKinds)
        if (kind == k.kind) marker = k.marker;
    HostDxfFiler in;
    if (!marker || dxf.empty() || !in.setText(dxf)) return false;
    const size_t n = in.itemCount();
    size_t at = 0;  // the item the name goes before
    bool own = false;
    for (size_t k = 0; k < n; ++k) {
        const HostDxfFiler::Item item = in.item(k);
        if (item.code == 2) return false;
        if (item.code == 100 && !own && (k == at || item.value == marker)) {
            at = k + 1;
            own = item.value == marker;
        }
    }
    HostDxfFiler out;
    for (size_t k = 0; k <= n; ++k) {
        if (k == at) out.appendItem(2, std::string_view());
        if (k < n) out.appendItem(in.item(k).code, in.item(k).value);
    }
    dxf = out.takeText();
    return true;
}

// The tables kept as read, by kind (a file's TABLE of a kind the stand-in has no class of).
void indexKeptTables(Reading& r)
{
    for (const FileObject& o : r.objs) {
        const AcDbProxyObject* pProxy = AcDbProxyObject::cast(o.pObj);
        if (pProxy && pProxy->originalDxfName == L"TABLE") r.keptTables[o.key].push_back(&o);
    }
}

}  // namespace

AcDbObjectId blockId(AcDbDatabase* pDb, const ACHAR* name)
{
    AcDbObjectId id;
    AcDbBlockTable* pTable = nullptr;
    if (pDb->getBlockTable(pTable) == Acad::eOk) {
        pTable->getAt(name, id);
        pTable->close();
    }
    return id;
}

namespace {

AcDbObjectId modelSpaceId(AcDbDatabase* pDb)
{
    return blockId(pDb, ACDB_MODEL_SPACE);
}

// A drawing has a model space: one whose file lost its record (or whose name was damaged) is
// given it again, empty.
bool makeModelSpace(Reading& r)
{
    AcDbBlockTable* pTable = nullptr;
    if (r.pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return false;
    AcDbBlockTableRecord* pModel = new AcDbBlockTableRecord;
    pModel->setName(ACDB_MODEL_SPACE);
    const bool made = pTable->add(pModel) == Acad::eOk;
    if (made) {
        pModel->close();
        r.report.damaged.push_back(L"the drawing's model space is not in it; it is made again");
    } else {
        delete pModel;
    }
    pTable->close();
    return made;
}

// Where an object goes when the file names no owner for it, or one that is not in the drawing (as
// damage leaves it): a record to its table, an entity to model space, or paper space for one the
// file puts there (waiting while there is none), another object to the drawing itself (a null id).
// A record kept as read goes to the first table of its kind the file has, waiting for it
// (pAwaited) while it is not placed, or to the drawing where the file has none.
bool implicitOwner(Reading& r, const FileObject& o, AcDbObjectId& ownerId, const FileObject*& pAwaited)
{
    if (AcDbEntity::cast(o.pObj)) {
        ownerId = o.paperSpace ? blockId(r.pDb, ACDB_PAPER_SPACE) : modelSpaceId(r.pDb);
        return !ownerId.isNull();
    }
    ownerId = tableOfRecord(r.pDb, o.pObj);
    if (const wchar_t* kind = keptRecordKind(o.pObj)) {
        auto tables = r.keptTables.find(kind);
        if (tables == r.keptTables.end()) return true;
        const FileObject& table = *tables->second.front();
        if (!table.added) {
            pAwaited = &table;
            return false;
        }
        if (table.pObj || table.existing) ownerId = table.id;
    }
    return true;
}

// Whether the owner can hold the object: an entity belongs to a block, a record to a table of its
// kind (one placed elsewhere would not be written with them).
bool ownerHolds(Reading& r, const FileObject& o, AcDbObjectId ownerId)
{
    if (AcDbEntity::cast(o.pObj))
        return AcDbBlockTableRecord::cast(zhost::objectOf(ownerId.asOldId())) != nullptr;
    if (AcDbSymbolTableRecord::cast(o.pObj)) return ownerId == tableOfRecord(r.pDb, o.pObj);
    if (const wchar_t* kind = keptRecordKind(o.pObj)) {
        auto tables = r.keptTables.find(kind);
        return tables != r.keptTables.end() &&
               std::any_of(tables->second.begin(), tables->second.end(),
                           [ownerId](const FileObject* t) { return t->added && t->id == ownerId; });
    }
    return true;
}

const wchar_t* keptWhere(const FileObject& o, AcDbObjectId ownerId)
{
    // A record kept as read without a table of its kind is saved in one the save makes.
    return AcDbEntity::cast(o.pObj)                     ? L"in model space"
           : ownerId.isNull() && keptRecordKind(o.pObj) ? L"in a table of its kind"
           : ownerId.isNull()                           ? L"without an owner"
                                                        : L"in its table";
}

// Whether the owner of o is placed (its id; null for the drawing itself), or false to wait: for
// the object of the file it names (pAwaited), or, where that is null, for the space it would go to
// without one. An owner that cannot hold it leaves it where it would go without one.
bool ownerOf(Reading& r, const FileObject& o, AcDbObjectId& ownerId, const FileObject*& pAwaited)
{
    pAwaited = nullptr;
    if (!r.placing.inRing.empty()) {
        auto ring = r.placing.inRing.find(&o);
        if (ring != r.placing.inRing.end()) {
            if (!implicitOwner(r, o, ownerId, pAwaited)) return false;
            if (r.placing.ownOwner.said())
                r.report.damaged.push_back(describe(o) + L": its owner " + hexHandle(ring->second->handle) +
                                           L" would make it its own owner; it is kept " +
                                           keptWhere(o, ownerId));
            return true;
        }
    }
    if (o.sequence != FileObject::kNoSequence) {
        // A record of a sequence goes with its head, whatever owner it names; one whose head has no
        // place goes as any other object.
        const FileObject& head = r.objs[size_t(o.ownerIndex)];
        if (!head.added) {
            pAwaited = &head;
            return false;
        }
        const AcDbObject* pHead = head.pObj ? zhost::objectOf(head.id.asOldId()) : nullptr;
        if (AcDbEntity::cast(pHead)) {
            ownerId = o.sequence == FileObject::kUnderHead ? head.id : pHead->ownerId();
            return true;
        }
    }
    // An entity listed between a block's begin and its end (DXF) is that block's, as other programs
    // read it, whatever owner it names: ezdxf, moving into a block an object it does not know, leaves
    // it the owner it had. One naming another is said.
    if (o.owner != 0 && o.ownerIndex >= 0 && o.sequence == FileObject::kNoSequence &&
        o.owner != r.objs[size_t(o.ownerIndex)].handle && AcDbEntity::cast(o.pObj)) {
        const FileObject& listedIn = r.objs[size_t(o.ownerIndex)];
        if (!listedIn.added) {
            pAwaited = &listedIn;
            return false;
        }
        const AcDbObject* pBlock =
            listedIn.pObj || listedIn.existing ? zhost::objectOf(listedIn.id.asOldId()) : nullptr;
        if (AcDbBlockTableRecord::cast(pBlock)) {
            ownerId = listedIn.id;
            if (r.placing.listedInBlock.said()) {
                const ACHAR* name = ZHostRecordAccess::name(ownerId.asOldId());
                r.report.damaged.push_back(describe(o) + L": it stands in block \"" + (name ? name : L"") +
                                           L"\" but names " + hexHandle(o.owner) +
                                           L" as its owner; it is kept in the block");
            }
            return true;
        }
    }
    AcDbObjectId named;
    if (o.owner != 0) {
        // An owner whose handle several objects had: the one taken for it.
        auto taken = r.ownerTaken.empty() ? r.ownerTaken.end() : r.ownerTaken.find(&o);
        const FileObject* pTaken = taken == r.ownerTaken.end() ? nullptr : taken->second;
        if (pTaken && !pTaken->added) {
            pAwaited = pTaken;
            return false;
        }
        if (pTaken && (pTaken->pObj || pTaken->existing)) {
            named = pTaken->id;
        } else if (const Adesk::Int64* placed = r.map.find(o.owner)) {
            named.setFromOldId(*placed);
        } else {
            FileObject* const* pOwner = r.byHandle.find(o.owner);
            if (pOwner && !(*pOwner)->added) {
                pAwaited = *pOwner;
                return false;
            }
            if (!implicitOwner(r, o, ownerId, pAwaited)) return false;
            if (r.placing.ownerMissing.said())
                r.report.damaged.push_back(describe(o) + L": its owner " + hexHandle(o.owner) +
                                           L" is not in the drawing; it is kept " + keptWhere(o, ownerId));
            return true;
        }
    } else if (o.ownerIndex >= 0) {
        const FileObject& owner = r.objs[size_t(o.ownerIndex)];
        if (!owner.added) {
            pAwaited = &owner;
            return false;
        }
        if (owner.pObj || owner.existing) named = owner.id;
    }
    if (named.isNull()) return implicitOwner(r, o, ownerId, pAwaited);
    if (ownerHolds(r, o, named)) {
        ownerId = named;
        return true;
    }
    if (!implicitOwner(r, o, ownerId, pAwaited)) return false;
    const Adesk::Int64 ownerHandle = o.owner != 0 ? o.owner : r.objs[size_t(o.ownerIndex)].handle;
    if (r.placing.ownerCannotHold.said())
        r.report.damaged.push_back(describe(o) + L": its owner " + hexHandle(ownerHandle) +
                                   L" cannot hold it; it is kept " + keptWhere(o, ownerId));
    return true;
}

// Puts one object in its place: the database's own containers, a block's entity, a table's record,
// a dictionary's entry or an object of its owner.
Acad::ErrorStatus placeUnder(Reading& r, FileObject& o, AcDbObjectId ownerId)
{
    AcDbObject* pObj = o.pObj;
    AcDbObject* pOwner = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(pOwner, ownerId, AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    // Each kind asked only as far as it decides (most objects are entities of a block).
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(pOwner);
    AcDbEntity* pEntity = pBlock ? AcDbEntity::cast(pObj) : nullptr;
    AcDbSymbolTable* pTable = nullptr;
    AcDbSymbolTableRecord* pRec = nullptr;
    AcDbDictionary* pDict = nullptr;
    if (pEntity) {
        es = pBlock->appendAcDbEntity(o.id, pEntity);
    } else if ((pTable = AcDbSymbolTable::cast(pOwner)) != nullptr &&
               (pRec = AcDbSymbolTableRecord::cast(pObj)) != nullptr && !o.key.empty()) {
        // A table holds one record of a name: a later record of the file that gives it again (a
        // damaged file's) is taken as the earlier one, and said.
        const auto named =
            r.recordNames.emplace(std::make_pair(ownerId.asOldId(), zhost::upperKey(o.key.c_str())), &o);
        if (pTable->getAt(o.key.c_str(), o.id) == Acad::eOk) {
            o.existing = true;
            const FileObject& first = *named.first->second;
            if (!named.second && r.placing.nameTaken.said())
                r.report.damaged.push_back(describe(o) + L": its name \"" + o.key + L"\" is " +
                                           (first.handle ? L"record " + hexHandle(first.handle) + L"'s"
                                                         : L"that of the " + describe(first)) +
                                           L"; it is taken as that record, its own fields left out");
        } else {
            pRec->setName(o.key.c_str());
            es = pTable->add(o.id, pRec);
        }
    } else if ((pDict = AcDbDictionary::cast(pOwner)) != nullptr && !o.key.empty()) {
        if (pDict->getAt(o.key.c_str(), o.id) == Acad::eOk)
            o.existing = true;
        else
            es = pDict->setAt(o.key.c_str(), pObj, o.id);
    } else {
        es = zhost::addObject(r.pDb, pObj, ownerId, o.id);
    }
    pOwner->close();
    return es;
}

// Places one object under its owner, or false (nothing done) while it waits: for the object of the
// file pAwaited points to, or, where that is null, for the space it would go to without an owner.
bool placeObject(Reading& r, FileObject& o, const FileObject*& pAwaited)
{
    zhost::countLookupSteps(1);
    pAwaited = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    AcDbObjectId ownerId;
    const bool root = o.owner == 0 && o.ownerIndex < 0 && !AcDbEntity::cast(o.pObj) &&
                      !AcDbSymbolTableRecord::cast(o.pObj) && !keptRecordKind(o.pObj);
    if (root || AcDbSymbolTable::cast(o.pObj)) {
        AcDbObjectId existing = existingContainer(r, o.pObj);
        if (!existing.isNull()) {
            o.id = existing;
            o.existing = true;
        } else {
            es = zhost::addObject(r.pDb, o.pObj, AcDbObjectId::kNull, o.id);
        }
    } else if (!ownerOf(r, o, ownerId, pAwaited)) {
        return false;
    } else if (ownerId.isNull()) {
        es = zhost::addObject(r.pDb, o.pObj, AcDbObjectId::kNull, o.id);
    } else {
        es = placeUnder(r, o, ownerId);
    }
    o.added = true;
    if (es != Acad::eOk) {
        lose(r.pDb, r.report, describe(o) + L": it has no place in the drawing", r.placing.unplaced);
        delete o.pObj;
        o.pObj = nullptr;
        return true;
    }
    if (o.handle != 0 && r.byHandle[o.handle] == &o) r.map[o.handle] = o.id.asOldId();
    if (o.existing) {
        delete o.pObj;
        o.pObj = nullptr;
    } else if (!o.pObj->objectId().isNull()) {
        o.pObj->close();  // so that what it owns can open it; reopened for its record
    }
    return true;
}

// Places every object once its owner is placed, wherever the file has it, in the order of passes
// over the file that each place in file order what they can: an object waiting on one placed later
// in the file is placed in that pass, on one placed earlier, in the next. Each object waits on its
// owner (or on model or paper space, for an entity of none) in a list of its own, and is looked at
// again only when that is placed: passes over every object waiting took the square of the depth of
// owners listed after what they own.
void placeObjects(Reading& r)
{
    const size_t n = r.objs.size();
    const size_t kNone = size_t(-1);
    // The objects waiting on each object of the file (its first, and each one's next), and on each
    // space; made when the first waits.
    std::vector<size_t> firstWaiting, nextWaiting;
    size_t waitingForSpace[2] = {kNone, kNone};  // model, paper
    // Objects to look at again, in order of pass, then of place in the file.
    typedef std::pair<size_t, size_t> Turn;
    std::priority_queue<Turn, std::vector<Turn>, std::greater<Turn>> turns;
    auto release = [&](size_t& first, size_t at, size_t pass) {
        for (size_t k = first; k != kNone; k = nextWaiting[k]) turns.emplace(k > at ? pass : pass + 1, k);
        first = kNone;
    };
    size_t pass = 0;
    auto look = [&](size_t i) {
        FileObject& o = r.objs[i];
        if (o.added) return;
        const FileObject* pAwaited = nullptr;
        AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(o.pObj);
        if (!placeObject(r, o, pAwaited)) {
            if (firstWaiting.empty()) {
                firstWaiting.assign(n, kNone);
                nextWaiting.assign(n, kNone);
            }
            size_t& first = pAwaited ? firstWaiting[size_t(pAwaited - r.objs.data())]
                                     : waitingForSpace[o.paperSpace ? 1 : 0];
            nextWaiting[i] = first;
            first = i;
            return;
        }
        if (firstWaiting.empty()) return;
        release(firstWaiting[i], i, pass);
        // A space comes with its block's record.
        if (pBlock && waitingForSpace[0] != kNone && !modelSpaceId(r.pDb).isNull())
            release(waitingForSpace[0], i, pass);
        if (pBlock && waitingForSpace[1] != kNone && !blockId(r.pDb, ACDB_PAPER_SPACE).isNull())
            release(waitingForSpace[1], i, pass);
    };
    // Objects waiting on one another in a ring (a record owned by its own block's begin or by itself,
    // two records owning each other) would wait for ever. Once nothing else can be placed, each chain
    // of waits is walked once: each object of a ring is taken as one whose owner is not in the drawing
    // and looked at again, and what waits on it follows. A record of a sequence waits on its head, not
    // on an owner it names, and stays with it. False when no ring is left to take.
    auto takeRings = [&]() {
        if (std::all_of(firstWaiting.begin(), firstWaiting.end(), [](size_t k) { return k == kNone; }))
            return false;
        std::vector<size_t> awaited(n, kNone), walk(n, kNone);
        for (size_t j = 0; j < n; ++j)
            for (size_t k = firstWaiting[j]; k != kNone; k = nextWaiting[k]) awaited[k] = j;
        std::vector<size_t> taken;
        for (size_t i = 0; i < n; ++i) {
            size_t k = i;
            for (; k != kNone && walk[k] == kNone; k = awaited[k]) walk[k] = i;
            if (k == kNone || walk[k] != i) continue;  // no ring, or one walked before
            const size_t first = k;
            do {
                const FileObject& o = r.objs[k];
                if (o.sequence == FileObject::kNoSequence &&
                    r.placing.inRing.emplace(&o, &r.objs[awaited[k]]).second)
                    taken.push_back(k);
                k = awaited[k];
            } while (k != first);
        }
        for (size_t k : taken) release(firstWaiting[awaited[k]], n, pass);
        return !taken.empty();
    };
    for (size_t i = 0; i < n; ++i) look(i);
    for (bool madeModelSpace = false;;) {
        while (!turns.empty()) {
            const Turn turn = turns.top();
            turns.pop();
            pass = turn.first;
            look(turn.second);
        }
        if (takeRings()) continue;
        // Entities still waiting for model space: the file lost its record, which is made again.
        if (madeModelSpace || !modelSpaceId(r.pDb).isNull()) break;
        const bool entityWaiting = std::any_of(r.objs.begin(), r.objs.end(), [](const FileObject& o) {
            return !o.added && AcDbEntity::cast(o.pObj);
        });
        if (!entityWaiting || !makeModelSpace(r)) break;
        madeModelSpace = true;
        release(waitingForSpace[0], n, pass);
    }
    // Owners that never came: the objects waiting on them have no place either.
    ManyAlike ownerNeverPlaced;
    for (FileObject& o : r.objs)
        if (!o.added) {
            o.added = true;
            lose(r.pDb, r.report, describe(o) + L": its owner is not in the drawing", ownerNeverPlaced);
            delete o.pObj;
            o.pObj = nullptr;
        }
    const Reading::Placing& p = r.placing;
    p.ownerMissing.sayRest(
        r.report,
        L"objects name an owner that is not in the drawing; each is kept where it would go without one");
    p.ownerCannotHold.sayRest(
        r.report, L"objects name an owner that cannot hold them; each is kept where it would go without one");
    p.listedInBlock.sayRest(r.report,
                            L"entities stand in a block but name another owner; each is kept in "
                            L"the block it stands in");
    p.ownOwner.sayRest(r.report,
                       L"objects name an owner that would make them their own; each is kept where it "
                       L"would go without one");
    p.nameTaken.sayRest(r.report,
                        L"records are named as an earlier record of their table; each is taken as "
                        L"that record, its own fields left out");
    p.unplaced.sayRest(r.report, L"objects have no place in the drawing");
    ownerNeverPlaced.sayRest(r.report, L"objects' owners are not in the drawing");
}

// A dictionary owned by an object that is neither a dictionary nor a table is that object's
// extension dictionary. Of several (a damaged file's), the one of the lowest handle, so that the
// next read takes the same one in either form: a save writes them in an order of its own, and the
// binary form does not name the link.
void linkExtensionDictionaries(Reading& r)
{
    for (FileObject& o : r.objs) {
        if (!o.pObj || !AcDbDictionary::cast(o.pObj)) continue;
        AcDbObject* pOwner = zhost::objectOf(o.pObj->ownerId().asOldId());
        if (!pOwner || isContainer(pOwner)) continue;
        const AcDbObjectId linked = pOwner->extensionDictionary();
        if (linked.isNull() || zhost::handleOf(o.pObj) < zhost::handleOfId(linked.asOldId()))
            zhost::setExtensionDictionary(pOwner, o.id);
    }
}

// What of a DXF record nothing read: the items after the filer's position to the end of the object.
std::string restOf(const HostDxfFiler& f, size_t from, size_t end)
{
    HostDxfFiler rest;
    for (size_t k = from; k < end; ++k) rest.appendItem(f.item(k).code, f.item(k).value);
    return rest.takeText();
}

// The filer reads the object's DXF record (none: no items).
void readRecordItems(const FileObject& o, HostDxfFiler& f)
{
    if (o.inText)
        f.readText(o.dxfText);
    else if (o.pDxf)
        f.readItemsOf(*o.pDxf, o.dxfFirst, o.dxfEnd);
    else
        f.readText(std::string_view());
}

// The object's DXF record as text() gives it.
std::string dxfRecordOf(const FileObject& o)
{
    if (!o.inText) return o.pDxf ? restOf(*o.pDxf, o.dxfFirst, o.dxfEnd) : std::string();
    HostDxfFiler f;
    readRecordItems(o, f);
    return restOf(f, 0, f.itemCount());
}

// The items of an entity's head that may be its fields (QGIS writes its layer, colour and lineweight
// before the record's first marker, dime an arc's centre and radius) as text, the application's
// groups left in the head. A group is kept whole, as the head kept it: to the first close after its
// opening, or its opening alone.
std::string fieldsOfHead(std::string& head)
{
    HostDxfFiler items, fields, rest;
    if (head.empty() || !items.setText(head)) return std::string();
    for (size_t k = 0; k < items.itemCount(); ++k) {
        const HostDxfFiler::Item item = items.item(k);
        size_t close = k;
        if (item.code == 102 && !item.value.empty() && item.value[0] == '{') {
            close = k + 1;
            while (close < items.itemCount() &&
                   !(items.itemCode(close) == 102 && items.item(close).value == "}"))
                ++close;
            if (close == items.itemCount()) close = k;
        }
        HostDxfFiler& to = item.code == 102 ? rest : fields;
        for (; k <= close; ++k) to.appendItem(items.itemCode(k), items.item(k).value);
        k = close;
    }
    if (fields.itemCount() == 0) return std::string();
    head = rest.takeText();
    return fields.takeText();
}

// A record its class did not read: the object becomes a proxy keeping the record as the file held it
// (it draws nothing, and is written back unchanged in its form).
AcDbObject* keepUnread(AcDbObject* p, const FileObject& o, std::string record)
{
    AcRxClass* c = p->isA();
    ClassRow row{c->name(),
                 c->dxfName() ? c->dxfName() : L"",
                 c->appName() ? c->appName() : L"",
                 c->proxyFlags(),
                 false,
                 false,
                 0};
    AcDbObject* pProxy = AcDbEntity::cast(p)
                             ? makeProxyOf<AcDbProxyEntity>(row, o.form, ZHostKeptAs::kUnread)
                             : makeProxyOf<AcDbProxyObject>(row, o.form, ZHostKeptAs::kUnread);
    const ProxyRecordRef kept = proxyRecordOf(pProxy);
    *(o.form == ZHostDrawing::kDwg ? kept.dwg : kept.dxf) = std::move(record);
    zhost::replaceObject(p, pProxy);
    return pProxy;
}

// Lineweights off the host's list, each read as the nearest standard one: said once, as other values a
// reader could not take as written are, the first few by value.
void sayWeightsTaken(std::map<int, int>& taken, ZHostDrawing::Report& report)
{
    if (taken.empty()) return;
    const size_t kNamed = 10;
    std::wstring line =
        L"lineweights that are none of the standard ones are read as the nearest standard lineweight:";
    size_t n = 0;
    for (auto it = taken.begin(); it != taken.end() && n < kNamed; ++it, ++n)
        line += (n ? L", " : L" ") + std::to_wstring(it->first) + L" as " + std::to_wstring(it->second);
    if (taken.size() > kNamed) line += L" and " + std::to_wstring(taken.size() - kNamed) + L" others";
    report.damaged.push_back(line);
    taken.clear();
}

// Says once the codes of the items before records' first markers that are left out, read by none, as
// it could not be told which field of the record they give (more than one class lacked a field of
// the code, or a list reads it).
void sayUntoldLeadCodes(std::set<int>& codes, ZHostDrawing::Report& report)
{
    if (codes.empty()) return;
    std::wstring line =
        L"items before a record's first marker that cannot be told to be one field of the "
        L"record are left out: codes";
    size_t n = 0;
    for (auto it = codes.begin(); it != codes.end() && n < 10; ++it, ++n)
        line += (n ? L", " : L" ") + std::to_wstring(*it);
    if (codes.size() > n) line += L" and " + std::to_wstring(codes.size() - n) + L" others";
    report.damaged.push_back(line);
    codes.clear();
}

// Reads an object's record from the file's record as its form holds it; on failure, the record.
Acad::ErrorStatus readRecord(Reading& r, FileObject& o, AcDbObject* p, std::string& record,
                             std::vector<HostFilerFaults::HandleNamed>& named)
{
    AcDbDatabase* pDb = r.pDb;
    // A dictionary's entries were taken as it was placed.
    const HostFilerFaults::HandleSet* pWatched =
        r.watched.empty() || AcDbDictionary::cast(p) ? nullptr : &r.watched;
    if (o.form == ZHostDrawing::kDwg) {
        // Read where the record lies, not copied.
        HostDwgFiler f(AcDb::kFileFiler, pDb);
        const auto bytes = dwgRecordOf(o);
        f.readData(bytes.first, bytes.second);
        f.setHandleMap(&r.map);
        f.watchHandles(pWatched, &named);
        Acad::ErrorStatus es = Acad::eOk;
        KeptSections* pSections = o.pMore ? &o.pMore->sections : nullptr;
        if (AcDbSymbolTableRecord::cast(p))
            es = zhost::dwgIn(
                &f, [p, pDb, pSections](ZHostFields& fl) { return recordFields(p, fl, pDb, pSections); });
        else if (AcDbDictionary::cast(p))
            es = otherEntriesIn(f, nullptr) ? Acad::eOk : Acad::eDwgObjectImproperlyRead;
        else if (!isContainer(p))
            es = p->dwgInFields(&f);
        if (es == Acad::eOk && !f.atEnd()) es = Acad::eDwgObjectImproperlyRead;
        if (es != Acad::eOk) record.assign(bytes.first, bytes.first + bytes.second);
        return es;
    }
    if (!r.pRecordFiler) r.pRecordFiler.reset(new HostDxfFiler(AcDb::kFileFiler, pDb));
    HostDxfFiler& f = *r.pRecordFiler;
    f.resetFilerStatus();
    f.resetCallCount();
    // What an entity's head holds beside its application's groups is read with its record, before its
    // first marker (its fields may stand there); the head keeps it while the record does not read.
    std::string head = AcDbEntity::cast(p) && o.pMore ? o.pMore->head : std::string();
    std::string lead = fieldsOfHead(head);
    if (!lead.empty() && !f.setText(lead + (o.inText ? std::string(o.dxfText) : dxfRecordOf(o))))
        lead.clear();
    if (lead.empty()) readRecordItems(o, f);
    // A dictionary's entries were taken as it was placed, wherever they stand: none is kept again.
    if (o.cls == L"DICTIONARY") dropEntries(f);
    f.setHandleMap(&r.map);
    f.watchHandles(pWatched, &named);
    Acad::ErrorStatus es;
    if (AcDbSymbolTableRecord::cast(p)) {
        const bool nameInCommon =
            recordNameAt(
                f.position(), f.itemCount(), [&f](size_t k) { return f.itemCode(k); },
                [&f](size_t k) { return f.item(k).value; }, zhost::toUtf8(p->isA()->name()))
                .common;
        es = zhost::dxfIn(
            &f,
            [p, pDb, nameInCommon](ZHostFields& fl) {
                return recordFields(p, fl, pDb, nullptr, nameInCommon);
            },
            p);
    } else if (AcDbDictionary* pDict = AcDbDictionary::cast(p))
        es = zhost::dxfIn(
            &f, [pDict](ZHostFields& fl) { return dictionaryFields(pDict, fl); }, p);
    else if (AcDbSymbolTable::cast(p))
        es = zhost::dxfIn(
            &f, [p, pDb](ZHostFields& fl) { return tableFields(p, fl, pDb); }, p);
    else
        es = p->dxfInFields(&f);
    if (o.cut && es == Acad::eOk) es = Acad::eEndOfFile;  // what is there may be a record cut short
    if (es == Acad::eOk && !lead.empty()) {
        // What of it no field read goes back to the head, after the groups.
        if (ZHostKept* pKept = zhost::keptForChange(p)) head += pKept->head, pKept->head.clear();
        o.pMore->head = std::move(head);
    }
    // What nothing read stays with the object.
    if (es == Acad::eOk && !f.atEOF())
        zhost::keptForChange(p, true)->tail = restOf(f, f.position(), f.itemCount());
    if (es != Acad::eOk && (o.pDxf || o.inText)) record = dxfRecordOf(o);
    return es;
}

// The records, read into the objects placed for them; the file's handles become their ids. A record
// that does not read is kept as the file held it; the drawing's structure is read as far as it goes.
void readRecords(Reading& r)
{
    size_t nRead = 0;
    std::vector<HostFilerFaults::HandleNamed> named;
    ManyAlike gone, unopened, chunksDamaged, unreadKept, unreadStructure, readAsItStands, hatchesCut,
        nameless;
    // A table record its file gives no name, as its save names it.
    const wchar_t kNameless[] = L": it has no name; it is kept with an empty one";
    std::map<int, int>& weightsTaken = zhost::drawingState(r.pDb).weightsTaken;
    weightsTaken.clear();
    std::set<int>& untoldLeadCodes = zhost::drawingState(r.pDb).untoldLeadCodes;
    untoldLeadCodes.clear();
    for (FileObject& o : r.objs) {
        named.clear();
        if (r.report.progress) r.report.progress(nRead++, r.objs.size());
        // The database's own containers take what the file's held beyond their entries.
        if (!o.pObj && !(o.existing && isContainer(zhost::objectOf(o.id.asOldId())))) continue;
        if (o.dwgInFile) {
            // Taken again where it lies in the file; gone when the file was cut short since.
            o.pDwg = r.pIn ? r.pIn->again(o.dwgAt, o.nDwg) : nullptr;
            if (!o.pDwg) {
                lose(r.pDb, r.report, describe(o) + L": its record is no longer in the file", gone);
                continue;
            }
        }
        AcDbObject* p = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbObject(p, o.id, AcDb::kForWrite);
        if (es != Acad::eOk) {
            lose(r.pDb, r.report, describe(o) + L": it cannot be opened", unopened);
            continue;
        }
        zhost::dropKept(p);
        ProxyRecordRef kept = proxyRecordOf(p);
        std::string record;
        if (kept.dwg || kept.dxf) {
            if (o.damagedChunk) {
                if (o.pMore) kept.dwg->assign(o.pMore->raw.begin(), o.pMore->raw.end());
                if (chunksDamaged.said())
                    r.report.damaged.push_back(describe(o) +
                                               (o.checksumFailed ? L": its chunk is damaged (check sum)"
                                                                 : L": it was kept from a damaged chunk") +
                                               L"; it is kept as read");
            } else {
                const auto bytes = dwgRecordOf(o);
                kept.dwg->assign(bytes.first, bytes.first + bytes.second);
                if (o.pDxf || o.inText) *kept.dxf = dxfRecordOf(o);
                if (nameKeptRecord(p, *kept.dxf) && nameless.said())
                    r.report.damaged.push_back(describe(o) + kNameless);
            }
        } else if ((es = readRecord(r, o, p, record, named)) != Acad::eOk) {
            const bool structure = isStructure(p->isA());
            if ((structure ? unreadStructure : unreadKept).said())
                r.report.damaged.push_back(
                    describe(o) + L": its record is damaged (" + zhost::statusWords(es) +
                    (structure ? L"); it is read as far as it goes" : L"); it is kept as read"));
            if (!structure) p = keepUnread(p, o, std::move(record));
        } else if (o.checksumFailed && readAsItStands.said()) {
            r.report.damaged.push_back(describe(o) +
                                       L": its chunk is damaged (check sum); it is read as it stands");
        } else if (o.unnamed && o.key.empty() && nameless.said()) {
            r.report.damaged.push_back(describe(o) + kNameless);
        }
        // A hatch's pattern or loops that its read worked out only in part.
        const AcDbHatch* pHatch = AcDbHatch::cast(p);
        const std::wstring cut = pHatch ? ZHostRecordAccess::evaluationCut(*pHatch) : std::wstring();
        if (!cut.empty() && hatchesCut.said()) r.report.damaged.push_back(describe(o) + cut);
        FileObject::More* m = o.pMore.get();
        if (m &&
            (!m->head.empty() || !m->blockBegin.empty() || !m->blockEnd.empty() || !m->sections.empty() ||
             !m->placed.empty() || !m->tail.empty() || !m->layerName.empty() || !m->linetypeName.empty())) {
            ZHostKept* pKept = zhost::keptForChange(p, true);
            pKept->head = std::move(m->head);
            pKept->blockBegin = std::move(m->blockBegin);
            pKept->blockEnd = std::move(m->blockEnd);
            // A chunk of the binary form carries what the object kept of its sections, and the
            // names as its file spelled them.
            if (o.form == ZHostDrawing::kDwg) {
                pKept->sections = std::move(m->sections);
                pKept->placed = std::move(m->placed);
                pKept->tail = std::move(m->tail);
                if (!m->layerName.empty()) pKept->layerName = std::move(m->layerName);
                if (!m->linetypeName.empty()) pKept->linetypeName = std::move(m->linetypeName);
            }
        }
        if (m && m->hasOrigin)
            if (AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(p)) pBlock->setOrigin(m->origin);
        if (!r.watched.empty()) noteSharedReferences(r, o, p, named);
        p->close();
    }
    gone.sayRest(r.report, L"objects' records are no longer in the file");
    unopened.sayRest(r.report, L"objects cannot be opened");
    chunksDamaged.sayRest(r.report, L"objects' chunks are damaged; each is kept as read");
    unreadKept.sayRest(r.report, L"objects' records are damaged; each is kept as read");
    unreadStructure.sayRest(r.report, L"objects' records are damaged; each is read as far as it goes");
    readAsItStands.sayRest(r.report, L"objects' chunks are damaged (check sum); each is read as it stands");
    hatchesCut.sayRest(r.report, L"hatches are drawn in part; each is kept as read");
    nameless.sayRest(r.report, L"table records have no name; each is kept with an empty one");
    sayWeightsTaken(weightsTaken, r.report);
    sayUntoldLeadCodes(untoldLeadCodes, r.report);
    if (r.report.progress) r.report.progress(r.objs.size(), r.objs.size());
}

// Whether id is a record of the class, with a name.
bool isNamedRecord(AcDbObjectId id, AcRxClass* pClass)
{
    AcDbObject* p = zhost::objectOf(id.asOldId());
    const ACHAR* name = p && p->isKindOf(pClass) ? ZHostRecordAccess::name(id.asOldId()) : nullptr;
    return name && *name;
}

// Every entity has a layer and a linetype, and every layer a linetype, once the drawing is read,
// as far as a save names them. DXF names layer "0" and linetype ByLayer for an entity of none: the
// drawing is given the record of that name when it lacks one, so that the next read finds what
// the save names. An entity the file gave a record of another table, or one without a name, takes
// that layer or linetype itself. A layer of no linetype takes Continuous, made when the drawing
// has none. An entity kept as read keeps its record as it stands.
void giveEntitiesAndLayersRecords(AcDbDatabase* pDb)
{
    AcRxClass* const pLayerClass = AcDbLayerTableRecord::desc();
    AcRxClass* const pLinetypeClass = AcDbLinetypeTableRecord::desc();
    bool noLayer = false, noLinetype = false;
    std::vector<AcDbObjectId> without;
    for (AcDbObject* p : zhost::databaseObjects(pDb)) {
        AcDbEntity* pEntity = AcDbEntity::cast(p);
        if (!pEntity || p->isErased() || AcDbProxyEntity::cast(p)) continue;
        const AcDbObjectId layer = pEntity->layerId(), linetype = pEntity->linetypeId();
        noLayer = noLayer || layer.isNull();
        noLinetype = noLinetype || linetype.isNull();
        if ((!layer.isNull() && !isNamedRecord(layer, pLayerClass)) ||
            (!linetype.isNull() && !isNamedRecord(linetype, pLinetypeClass)))
            without.push_back(p->objectId());
    }
    for (AcDbObjectId id : without) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenObject(pEntity, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (!pEntity->layerId().isNull() && !isNamedRecord(pEntity->layerId(), pLayerClass)) {
            const AcDbObjectId layer = zhost::recordNamed(pDb, true, L"0");
            if (!layer.isNull()) pEntity->setLayer(layer);
        }
        if (!pEntity->linetypeId().isNull() && !isNamedRecord(pEntity->linetypeId(), pLinetypeClass)) {
            const AcDbObjectId linetype = zhost::recordNamed(pDb, false, L"ByLayer");
            if (!linetype.isNull()) pEntity->setLinetype(linetype);
        }
        pEntity->close();
    }
    if (noLayer) zhost::recordNamed(pDb, true, L"0");
    if (noLinetype) zhost::recordNamed(pDb, false, L"ByLayer");

    without.clear();
    for (AcDbObject* p : zhost::databaseObjects(pDb))
        if (AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(p))
            if (!p->isErased() && !isNamedRecord(pLayer->linetypeObjectId(), pLinetypeClass))
                without.push_back(p->objectId());
    if (without.empty()) return;
    const AcDbObjectId continuous = zhost::recordNamed(pDb, false, L"Continuous");
    if (continuous.isNull()) return;
    for (AcDbObjectId id : without) {
        AcDbLayerTableRecord* pLayer = nullptr;
        if (acdbOpenObject(pLayer, id, AcDb::kForWrite) != Acad::eOk) continue;
        pLayer->setLinetypeObjectId(continuous);
        pLayer->close();
    }
}

// The binary form names the head of a sequence as the owner of its records, which follow it: a
// record that goes on the sequence of the object right before it (the head, or its last record)
// and names the head is under it. Another is placed as any other object.
void followSequences(Reading& r)
{
    long head = -1;
    for (size_t k = 0; k < r.objs.size(); ++k) {
        FileObject& o = r.objs[k];
        if (head >= 0 && o.entity && o.owner != 0 && o.owner == r.objs[size_t(head)].handle &&
            goesOnSequence(r.objs[size_t(head)].dxfName, o.dxfName)) {
            o.ownerIndex = head;
            o.sequence = FileObject::kUnderHead;
            if (o.dxfName == L"SEQEND") head = -1;
            continue;
        }
        head = o.entity && headsSequence(o.dxfName) ? long(k) : -1;
    }
}

// While it lives, the hatches read into the database share the bounds of their pattern lines.
class PatternsShared
{
public:
    explicit PatternsShared(AcDbDatabase* pDb) : mpDb(pDb)
    {
        zhost::drawingState(pDb).pPatternShare = &mShare;
    }
    ~PatternsShared() { zhost::drawingState(mpDb).pPatternShare = nullptr; }
    PatternsShared(const PatternsShared&) = delete;
    PatternsShared& operator=(const PatternsShared&) = delete;
    // Names the hatch whose lines spent the share, once, with those read after it.
    void report(Reading& r) const
    {
        if (!mShare.spentIn) return;
        const auto o = std::find_if(r.objs.begin(), r.objs.end(),
                                    [this](const FileObject& f) { return f.id.asOldId() == mShare.spentIn; });
        r.report.damaged.push_back((o != r.objs.end() ? describe(*o) : std::wstring(L"a hatch")) +
                                   ZHostRecordAccess::patternShareCut(mShare));
    }

private:
    AcDbDatabase* mpDb;
    ZHostPatternShare mShare;
};

}  // namespace

// Takes the file's objects into the database: each made, placed under its owner, given its file
// handle and read.
void adopt(AcDbDatabase* pDb, std::vector<FileObject>& objs, ZHostDrawing::Form form,
           const std::map<std::wstring, ClassRow>& fileClasses, ZHostDrawing::Report& report, DwgInput* pIn)
{
    Reading r{pDb, objs, form, fileClasses, report, {}, {}, false, nullptr, pIn, {}, {}, {}, {}, {}, {}};
    const PatternsShared patterns(pDb);
    // A handle out of the database's range is not kept: its object is given a new one, as one whose
    // handle another object had first.
    ManyAlike outOfRange;
    for (FileObject& o : objs)
        if (o.handle < 0 || o.handle > zhost::kLargestHandle) {
            if (outOfRange.said())
                report.damaged.push_back(describe(o) +
                                         L": its handle is out of range; it is given a new one");
            o.handle = 0;
        }
    outOfRange.sayRest(report, L"objects' handles are out of range; each is given a new one");
    if (form == ZHostDrawing::kDwg) followSequences(r);
    makeObjects(r);
    indexHandles(r);
    indexKeptTables(r);
    // Objects are placed with handles past the file's, then take the file's; the seed is then
    // what the file's was, or above what it holds.
    Adesk::Int64 top = 0;
    for (const FileObject& o : objs) top = std::max(top, o.handle);
    zhost::raiseHandseed(pDb, top + 1);
    const Adesk::Int64 seed = zhost::handseed(pDb);
    zhost::reserveObjects(pDb, objs.size());
    takeSharedOwners(r);
    placeObjects(r);
    keepEntries(r);
    keepFileHandles(r);
    watchSharedHandles(r);
    zhost::settleHandseed(pDb, seed);
    linkExtensionDictionaries(r);
    // Every drawing has these linetypes, as a host keeps them; one a file lacks (another program
    // may leave them out) is made again, past the file's handles, before the records that may name
    // it are read.
    const ACHAR* const standardLinetypes[] = {L"ByBlock", L"ByLayer", L"Continuous"};
    for (const ACHAR* name : standardLinetypes) zhost::recordNamed(pDb, false, name);
    readRecords(r);
    // A damaged record read as it stands may have taken another name: the drawing has them still.
    for (const ACHAR* name : standardLinetypes) zhost::recordNamed(pDb, false, name);
    reportAmbiguities(r);
    takeKeptFields(r);
    patterns.report(r);
    reportReferencesWithoutBlock(r);
    reportBlockNesting(pDb, report);
    if (modelSpaceId(pDb).isNull()) makeModelSpace(r);
    giveEntitiesAndLayersRecords(pDb);
    zhost::databaseSetDefaults(pDb);
}

}  // namespace zdrawing
