// Drawing files: DXF text and the stand-in's binary DWG form.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "Fields.h"
#include "HostInternal.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/services.h"

ZHOST_RX_DEFINE_MEMBERS(AcDbProxyObject)
AcDbProxyObject::AcDbProxyObject() = default;
AcDbProxyObject::~AcDbProxyObject() = default;
ZHOST_RX_DEFINE_MEMBERS(AcDbProxyEntity)
AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyEntity::~AcDbProxyEntity() = default;

namespace {

using Item = HostDxfFiler::Item;

// One object as a file holds it, before it becomes an object of the database.
struct FileObject
{
    Adesk::Int64 handle = 0, owner = 0;
    std::wstring cls;                // the C++ class name (DWG) or the DXF name (DXF)
    std::wstring key;                // its name in its owner: a record's name or a dictionary key
    std::vector<unsigned char> dwg;  // the record (DWG form)
    // The record (DXF form): items [dxfFirst, dxfEnd) of the file's filer.
    const HostDxfFiler* pDxf = nullptr;
    size_t dxfFirst = 0, dxfEnd = 0;
    std::vector<std::pair<std::wstring, Adesk::Int64>> entries;  // a dictionary's (DXF)
    AcDbObject* pObj = nullptr;
    bool added = false, existing = false;
};

struct ClassRow
{
    std::wstring name, dxfName, appName;
    int proxyFlags = 0;
    bool wasProxy = false, entity = false;
    int count = 0;
};

std::wstring hexHandle(Adesk::Int64 h)
{
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%" PRIX64, uint64_t(h));
    return buf;
}

// --- CRC of a DWG chunk -----------------------------------------------------

// Table-driven, eight bytes a step (each table carries a byte's remainder one byte further):
// the check sum runs over every byte of a drawing on open and on save.
struct CrcTables
{
    Adesk::UInt32 t[8][256];
    CrcTables()
    {
        for (Adesk::UInt32 b = 0; b < 256; ++b) {
            Adesk::UInt32 c = b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            t[0][b] = c;
        }
        for (int j = 1; j < 8; ++j)
            for (int b = 0; b < 256; ++b) t[j][b] = (t[j - 1][b] >> 8) ^ t[0][t[j - 1][b] & 0xFF];
    }
};

Adesk::UInt32 crc32(const unsigned char* p, size_t n)
{
    static const CrcTables tables;
    const auto& t = tables.t;
    Adesk::UInt32 c = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8) {
        const Adesk::UInt32 lo = c ^ (Adesk::UInt32(p[0]) | Adesk::UInt32(p[1]) << 8 |
                                      Adesk::UInt32(p[2]) << 16 | Adesk::UInt32(p[3]) << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) c = (c >> 8) ^ t[0][(c ^ *p) & 0xFF];
    return ~c;
}

void putU32(std::string& out, Adesk::UInt32 v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
// The bytes of a DWG form as a reader takes them: from memory, or from a file as they are needed
// (a large drawing is not first read whole into memory).
class DwgInput
{
public:
    virtual ~DwgInput() = default;
    // The next n bytes; false (and nothing to rely on in p) when fewer are left.
    virtual bool take(void* p, size_t n) = 0;
    // Whether n more bytes are there, asked before room is made for them.
    virtual bool holds(size_t n) const = 0;
};

class DwgBytesInput : public DwgInput
{
public:
    explicit DwgBytesInput(const std::string& bytes) : mBytes(bytes) {}
    bool take(void* p, size_t n) override
    {
        if (!holds(n)) return false;
        if (n) std::memcpy(p, mBytes.data() + mPos, n);
        mPos += n;
        return true;
    }
    bool holds(size_t n) const override { return mBytes.size() - mPos >= n; }

private:
    const std::string& mBytes;
    size_t mPos = 0;
};

// A file of known size; one cut short while it is read ends where its bytes end.
class DwgFileInput : public DwgInput
{
public:
    DwgFileInput(std::istream& in, size_t size) : mIn(in), mLeft(size) {}
    bool take(void* p, size_t n) override
    {
        if (!holds(n)) return false;
        mIn.read(static_cast<char*>(p), std::streamsize(n));
        if (size_t(mIn.gcount()) != n) {
            mLeft = 0;
            return false;
        }
        mLeft -= n;
        return true;
    }
    bool holds(size_t n) const override { return mLeft >= n; }

private:
    std::istream& mIn;
    size_t mLeft;
};

bool getU32(DwgInput& in, Adesk::UInt32& v)
{
    unsigned char b[4];
    if (!in.take(b, 4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= Adesk::UInt32(b[i]) << (8 * i);
    return true;
}

// The DWG form as it is made: its head, then each chunk's size and check sum beside its bytes as
// the filer wrote them. Joined only at the end, into a string of the exact size or straight into
// the file: a drawing of many thousand objects is not copied again and again into a growing string
// (nor is a block of that size mapped afresh at every save).
struct DwgForm
{
    struct Chunk
    {
        std::string head;  // size and check sum
        std::vector<unsigned char> data;
    };
    std::string head;
    std::vector<Chunk> chunks;

    void add(std::vector<unsigned char> data)
    {
        Chunk c;
        putU32(c.head, Adesk::UInt32(data.size()));
        putU32(c.head, crc32(data.data(), data.size()));
        c.data = std::move(data);
        chunks.push_back(std::move(c));
    }
    // Every piece in order to write(const char*, size_t).
    template <class Write>
    void each(Write write) const
    {
        write(head.data(), head.size());
        for (const Chunk& c : chunks) {
            write(c.head.data(), c.head.size());
            write(reinterpret_cast<const char*>(c.data.data()), c.data.size());
        }
    }
    size_t size() const
    {
        size_t n = 0;
        each([&n](const char*, size_t k) { n += k; });
        return n;
    }
};

// --- what a record of the host's containers holds ----------------------------

// The fields the stand-in keeps for symbol-table records (the record classes
// file nothing of their own), in one description for both forms.
bool recordFields(AcDbObject* pObj, ZHostFields& f, AcDbDatabase* pDb)
{
    AcDbSymbolTableRecord* pRec = AcDbSymbolTableRecord::cast(pObj);
    if (!pRec) return true;
    std::wstring name;
    if (!f.reading()) name = ZHostRecordAccess::name(pObj->objectId().asOldId());
    if (!f.subclass(L"AcDbSymbolTableRecord") || !f.string(2, name)) return false;
    if (f.reading() && !name.empty()) pRec->setName(name.c_str());
    if (AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(pObj)) {
        Adesk::Int16 color = Adesk::Int16(pLayer->color().colorIndex()), flags = 0;
        Adesk::Int16 weight = Adesk::Int16(pLayer->lineWeight());
        flags = Adesk::Int16((pLayer->isFrozen() ? 1 : 0) | (pLayer->isLocked() ? 4 : 0));
        std::wstring linetype;
        if (!f.reading()) {
            const ACHAR* lt = ZHostRecordAccess::name(pLayer->linetypeObjectId().asOldId());
            linetype = lt ? lt : L"";
        }
        // A layer that is off has a negative colour, as DXF has it.
        if (!f.reading() && pLayer->isOff()) color = Adesk::Int16(-color);
        if (!(f.subclass(L"AcDbLayerTableRecord") && f.int16(70, flags) && f.int16(62, color) &&
              f.string(6, linetype) && f.int16(370, weight)))
            return false;
        if (f.reading()) {
            AcCmColor c;
            c.setColorIndex(Adesk::UInt16(color < 0 ? -color : color));
            pLayer->setColor(c);
            pLayer->setIsOff(color < 0);
            pLayer->setIsFrozen((flags & 1) != 0);
            pLayer->setIsLocked((flags & 4) != 0);
            pLayer->setLineWeight(zhost::lineWeightOf(weight));
            AcDbLinetypeTable* pTable = nullptr;
            if (pDb && pDb->getLinetypeTable(pTable) == Acad::eOk) {
                AcDbObjectId lt;
                if (pTable->getAt(linetype.c_str(), lt) == Acad::eOk) pLayer->setLinetypeObjectId(lt);
                pTable->close();
            }
        }
    } else if (AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(pObj)) {
        AcGePoint3d origin = pBlock->origin();
        Adesk::Int16 units = Adesk::Int16(pBlock->blockInsertUnits());
        if (!(f.subclass(L"AcDbBlockTableRecord") && f.finitePoint(10, origin) && f.int16(70, units)))
            return false;
        if (f.reading()) {
            pBlock->setOrigin(origin);
            if (units >= 0 && units <= 24) pBlock->setBlockInsertUnits(AcDb::UnitsValue(units));
        }
    }
    return true;
}

bool isContainer(AcDbObject* p)
{
    return AcDbSymbolTable::cast(p) || AcDbDictionary::cast(p);
}

// The record of an object: the host's fields, or the stand-in's for containers.
Acad::ErrorStatus dwgOutRecord(AcDbObject* p, HostDwgFiler& f)
{
    const std::string* pKept = nullptr;
    if (AcDbProxyObject* px = AcDbProxyObject::cast(p)) {
        if (px->form != ZHostDrawing::kDwg) return Acad::eNotApplicable;
        pKept = &px->dwgRecord;
    } else if (AcDbProxyEntity* px = AcDbProxyEntity::cast(p)) {
        if (px->form != ZHostDrawing::kDwg) return Acad::eNotApplicable;
        pKept = &px->dwgRecord;
    }
    if (pKept) {
        // The record as it was read, value for value.
        std::vector<unsigned char> data = f.data();
        data.insert(data.end(), pKept->begin(), pKept->end());
        f.setData(std::move(data));
        return Acad::eOk;
    }
    if (AcDbSymbolTableRecord::cast(p))
        return zhost::dwgOut(&f, [p](ZHostFields& fl) { return recordFields(p, fl, nullptr); });
    if (isContainer(p)) return Acad::eOk;
    return p->dwgOutFields(&f);
}

Acad::ErrorStatus dxfOutRecord(AcDbObject* p, HostDxfFiler& f)
{
    const std::string* pKept = nullptr;
    if (AcDbProxyObject* px = AcDbProxyObject::cast(p)) {
        if (px->form != ZHostDrawing::kDxf) return Acad::eNotApplicable;
        pKept = &px->dxfRecord;
    } else if (AcDbProxyEntity* px = AcDbProxyEntity::cast(p)) {
        if (px->form != ZHostDrawing::kDxf) return Acad::eNotApplicable;
        pKept = &px->dxfRecord;
    }
    if (pKept) return f.appendText(*pKept) ? Acad::eOk : Acad::eInvalidInput;
    if (AcDbSymbolTableRecord::cast(p))
        return zhost::dxfOut(&f, [p](ZHostFields& fl) { return recordFields(p, fl, nullptr); });
    if (AcDbDictionary* pDict = AcDbDictionary::cast(p)) {
        Acad::ErrorStatus es = f.writeString(AcDb::DxfCode(100), L"AcDbDictionary");
        std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
        for (; es == Acad::eOk && !it->done(); it->next()) {
            es = f.writeString(AcDb::DxfCode(3), it->name());
            if (es == Acad::eOk) es = f.writeObjectId(AcDb::DxfCode(350), it->objectId());
        }
        return es;
    }
    if (AcDbSymbolTable::cast(p)) return f.writeString(AcDb::DxfCode(100), L"AcDbSymbolTable");
    return p->dxfOutFields(&f);
}

// --- writing ----------------------------------------------------------------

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

// The live objects of the database in the order they were added, with their names in their owners.
std::vector<Saved> liveObjects(AcDbDatabase* pDb)
{
    std::vector<Saved> out;
    for (AcDbObject* p : zhost::databaseObjects(pDb)) {
        if (p->isErased()) continue;
        Saved s{p, classNameOf(p), dxfNameOf(p), L""};
        if (const ACHAR* name = ZHostRecordAccess::name(p->objectId().asOldId())) s.key = name;
        AcDbDictionary* pDict = AcDbDictionary::cast(zhost::objectOf(p->ownerId().asOldId()));
        if (pDict) {
            std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
            for (; !it->done(); it->next())
                if (it->objectId() == p->objectId()) s.key = it->name();
        }
        out.push_back(s);
    }
    return out;
}

Adesk::Int64 nextHandle(AcDbDatabase* pDb)
{
    Adesk::Int64 h = 0;
    for (AcDbObject* p : zhost::databaseObjects(pDb)) h = std::max(h, p->objectId().asOldId());
    return h + 1;
}

// The custom classes: every registered class with an application name, then
// the classes of the proxies the drawing keeps.
std::vector<ClassRow> customClasses(const std::vector<Saved>& objs)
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
        auto same = [&](const ClassRow& r) {
            return r.wasProxy && r.name == row.name && r.dxfName == row.dxfName;
        };
        auto found = std::find_if(out.begin(), out.end(), same);
        if (found == out.end()) found = out.insert(out.end(), row);
        ++found->count;
    }
    return out;
}

Acad::ErrorStatus saveDwg(AcDbDatabase* pDb, DwgForm& out)
{
    out.head.assign(ZHostDrawing::kDwgMagic, sizeof ZHostDrawing::kDwgMagic);
    putU32(out.head, ZHostDrawing::kDwgVersion);
    std::vector<Saved> objs = liveObjects(pDb);
    HostDwgFiler head(AcDb::kFileFiler, pDb);
    head.writeInt32(Adesk::Int32(pDb->insunits()));
    head.writeInt64(nextHandle(pDb));
    std::vector<ClassRow> classes = customClasses(objs);
    head.writeInt32(Adesk::Int32(classes.size()));
    for (const ClassRow& c : classes) {
        head.writeString(c.name.c_str());
        head.writeString(c.dxfName.c_str());
        head.writeString(c.appName.c_str());
        head.writeInt32(c.proxyFlags);
        head.writeBool(c.entity);
    }
    head.writeInt32(Adesk::Int32(objs.size()));
    if (head.filerStatus() != Acad::eOk) return head.filerStatus();
    out.add(head.takeData());
    for (const Saved& s : objs) {
        HostDwgFiler f(AcDb::kFileFiler, pDb);
        f.writeInt64(s.pObj->objectId().asOldId());
        f.writeString(s.cls.c_str());
        f.writeInt64(s.pObj->ownerId().asOldId());
        f.writeString(s.key.c_str());
        Acad::ErrorStatus es = dwgOutRecord(s.pObj, f);
        if (es == Acad::eOk) es = f.filerStatus();
        if (es != Acad::eOk) return es;
        out.add(f.takeData());
    }
    return Acad::eOk;
}

Acad::ErrorStatus saveDxf(AcDbDatabase* pDb, std::string& out)
{
    std::vector<Saved> objs = liveObjects(pDb);
    HostDxfFiler f(AcDb::kFileFiler, pDb);
    Adesk::Int64 handseed = nextHandle(pDb);
    std::vector<AcDbObject*> blocks;
    for (const Saved& s : objs)
        if (AcDbBlockTableRecord::cast(s.pObj)) blocks.push_back(s.pObj);
    // Each block's begin and end entities take handles past the objects'.
    Adesk::Int64 blockHandles = handseed;
    handseed += Adesk::Int64(2 * blocks.size());
    auto section = [&](const ACHAR* name) {
        f.writeString(AcDb::DxfCode(0), L"SECTION");
        f.writeString(AcDb::DxfCode(2), name);
    };
    auto endsec = [&]() { f.writeString(AcDb::DxfCode(0), L"ENDSEC"); };
    auto head = [&](const Saved& s, const std::wstring& type) {
        f.writeString(AcDb::DxfCode(0), type.c_str());
        f.writeObjectId(AcDb::DxfCode(5), s.pObj->objectId());
        f.writeObjectId(AcDb::DxfCode(330), s.pObj->ownerId());
    };
    Acad::ErrorStatus es = Acad::eOk;
    auto record = [&](const Saved& s) {
        if (es == Acad::eOk) es = dxfOutRecord(s.pObj, f);
    };

    section(L"HEADER");
    f.writeString(AcDb::DxfCode(9), L"$ACADVER");
    f.writeString(AcDb::DxfCode(1), zhost::fromUtf8(ZHostDrawing::kDxfVersion).c_str());
    f.writeString(AcDb::DxfCode(9), L"$HANDSEED");
    f.writeString(AcDb::DxfCode(5), hexHandle(handseed).c_str());
    f.writeString(AcDb::DxfCode(9), L"$INSUNITS");
    f.writeInt16(AcDb::DxfCode(70), Adesk::Int16(pDb->insunits()));
    endsec();

    section(L"CLASSES");
    for (const ClassRow& c : customClasses(objs)) {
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

    // The tables in the order a reader needs them: linetypes before the layers that name them.
    section(L"TABLES");
    const AcDbObjectId tables[] = {pDb->linetypeTableId(), pDb->layerTableId(), pDb->textStyleTableId(),
                                   pDb->dimStyleTableId(), pDb->blockTableId()};
    for (AcDbObjectId tableId : tables) {
        for (const Saved& t : objs) {
            if (t.pObj->objectId() != tableId) continue;
            head(t, L"TABLE");
            AcDbObject* p = t.pObj;
            f.writeString(AcDb::DxfCode(2), AcDbLinetypeTable::cast(p)    ? L"LTYPE"
                                            : AcDbLayerTable::cast(p)     ? L"LAYER"
                                            : AcDbTextStyleTable::cast(p) ? L"STYLE"
                                            : AcDbDimStyleTable::cast(p)  ? L"DIMSTYLE"
                                                                          : L"BLOCK_RECORD");
            record(t);
            for (const Saved& s : objs)
                if (s.pObj->ownerId() == tableId && AcDbSymbolTableRecord::cast(s.pObj)) {
                    head(s, s.dxfName);
                    record(s);
                }
            f.writeString(AcDb::DxfCode(0), L"ENDTAB");
        }
    }
    endsec();

    section(L"BLOCKS");
    for (size_t i = 0; i < blocks.size(); ++i) {
        const ACHAR* name = ZHostRecordAccess::name(blocks[i]->objectId().asOldId());
        f.writeString(AcDb::DxfCode(0), L"BLOCK");
        f.writeString(AcDb::DxfCode(5), hexHandle(blockHandles + Adesk::Int64(2 * i)).c_str());
        f.writeObjectId(AcDb::DxfCode(330), blocks[i]->objectId());
        f.writeString(AcDb::DxfCode(100), L"AcDbEntity");
        f.writeString(AcDb::DxfCode(8), L"0");
        f.writeString(AcDb::DxfCode(100), L"AcDbBlockBegin");
        f.writeString(AcDb::DxfCode(2), name ? name : L"");
        f.writeInt16(AcDb::DxfCode(70), 0);
        f.writePoint3d(AcDb::DxfCode(10), AcGePoint3d());
        f.writeString(AcDb::DxfCode(0), L"ENDBLK");
        f.writeString(AcDb::DxfCode(5), hexHandle(blockHandles + Adesk::Int64(2 * i + 1)).c_str());
        f.writeObjectId(AcDb::DxfCode(330), blocks[i]->objectId());
        f.writeString(AcDb::DxfCode(100), L"AcDbEntity");
        f.writeString(AcDb::DxfCode(8), L"0");
        f.writeString(AcDb::DxfCode(100), L"AcDbBlockEnd");
    }
    endsec();

    section(L"ENTITIES");
    for (const Saved& s : objs)
        if (AcDbEntity::cast(s.pObj)) {
            head(s, s.dxfName);
            record(s);
        }
    endsec();

    section(L"OBJECTS");
    for (const Saved& s : objs)
        if (!AcDbEntity::cast(s.pObj) && !AcDbSymbolTable::cast(s.pObj) &&
            !AcDbSymbolTableRecord::cast(s.pObj)) {
            head(s, s.dxfName);
            record(s);
        }
    endsec();
    f.writeString(AcDb::DxfCode(0), L"EOF");
    if (es == Acad::eOk) es = f.filerStatus();
    if (es != Acad::eOk) return es;
    out = f.takeText();
    return Acad::eOk;
}

// --- reading ----------------------------------------------------------------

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
AcDbObject* makeProxyOf(const ClassRow& row, ZHostDrawing::Form form)
{
    Proxy* p = new Proxy;
    p->originalClassName = row.name;
    p->originalDxfName = row.dxfName;
    p->originalAppName = row.appName;
    p->originalProxyFlags = row.proxyFlags;
    p->form = form;
    return p;
}

// The handles a kept record holds are turned into the ids of the objects read for them.
std::string remapDwg(const std::vector<unsigned char>& raw, const HostFilerFaults::HandleMap& map)
{
    HostDwgFiler f;
    f.setData(raw);
    std::string out(raw.begin(), raw.end());
    for (const auto& v : f.layout()) {
        if (v.first < HostDwgFiler::kTSoftPointerId || v.first > HostDwgFiler::kTHardOwnershipId) continue;
        Adesk::Int64 h;
        std::memcpy(&h, &out[v.second + 1], sizeof h);
        auto it = map.find(h);
        h = h == 0 ? 0 : it == map.end() ? 0 : it->second;
        std::memcpy(&out[v.second + 1], &h, sizeof h);
    }
    return out;
}
std::string remapDxf(const FileObject& o, const HostFilerFaults::HandleMap& map)
{
    HostDxfFiler kept;
    for (size_t k = o.dxfFirst; k < o.dxfEnd; ++k) {
        const Item item = o.pDxf->item(k);
        int c = item.code;
        bool handle =
            c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481 || c == 1005;
        const std::string value(item.value);
        char* end = nullptr;
        unsigned long long h = handle ? std::strtoull(value.c_str(), &end, 16) : 0;
        if (!handle || value.empty() || !end || *end || h == 0) {
            kept.appendItem(c, item.value);
            continue;
        }
        auto it = map.find(Adesk::Int64(h));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%" PRIX64, uint64_t(it == map.end() ? 0 : it->second));
        kept.appendItem(c, buf);
    }
    return kept.takeText();
}

// Takes the file's objects into the database: containers first by owner, then every record read.
void adopt(AcDbDatabase* pDb, std::vector<FileObject>& objs, ZHostDrawing::Form form,
           const std::map<std::wstring, ClassRow>& fileClasses, ZHostDrawing::Report& report)
{
    HostFilerFaults::HandleMap map;
    auto describe = [](const FileObject& o) {
        return L"object " + hexHandle(o.handle) + L" (" + o.cls + L")";
    };
    // Many objects of few classes: each DXF name is looked up once.
    std::map<std::wstring, AcRxClass*> classesByDxfName;
    for (FileObject& o : objs) {
        bool byName = form == ZHostDrawing::kDwg || o.cls.rfind(L"AcDb", 0) == 0;
        AcRxClass* c = nullptr;
        if (byName) {
            c = zhost::findClass(o.cls.c_str());
        } else {
            auto found = classesByDxfName.find(o.cls);
            if (found == classesByDxfName.end())
                found = classesByDxfName.emplace(o.cls, classByDxfName(o.cls)).first;
            c = found->second;
        }
        AcRxObject* made = c ? c->create() : nullptr;
        o.pObj = AcDbObject::cast(made);
        if (made && !o.pObj) delete made;
        if (!o.pObj) {
            // A class the drawing names but this session does not have: kept as read.
            auto it = fileClasses.find(o.cls);
            ClassRow row;
            if (it != fileClasses.end()) row = it->second;
            if (form == ZHostDrawing::kDwg) row.name = o.cls;
            if (form == ZHostDrawing::kDxf) row.dxfName = o.cls;
            bool entity = row.entity;
            if (it == fileClasses.end() && form == ZHostDrawing::kDxf) {
                // A DXF entity's record starts with the entity's section.
                for (size_t k = o.dxfFirst; k < o.dxfEnd; ++k)
                    if (o.pDxf->item(k).code == 100) {
                        entity = o.pDxf->item(k).value == "AcDbEntity";
                        break;
                    }
            }
            o.pObj =
                entity ? makeProxyOf<AcDbProxyEntity>(row, form) : makeProxyOf<AcDbProxyObject>(row, form);
        }
    }
    std::map<Adesk::Int64, FileObject*> byHandle;
    for (FileObject& o : objs)
        if (o.handle != 0 && !byHandle.count(o.handle)) byHandle[o.handle] = &o;
    // Dictionary keys of DXF children come from their dictionary's entries.
    for (FileObject& o : objs)
        for (auto& e : o.entries) {
            auto it = byHandle.find(e.second);
            if (it != byHandle.end() && it->second->owner == o.handle) it->second->key = e.first;
        }
    bool nodTaken = false;
    for (bool progress = true; progress;) {
        progress = false;
        for (FileObject& o : objs) {
            if (o.added) continue;
            AcDbObjectId id;
            Acad::ErrorStatus es = Acad::eNotApplicable;
            AcDbObject* pObj = o.pObj;
            if (o.handle == 0 || byHandle[o.handle] != &o) {
                es = Acad::eDuplicateKey;
            } else if (o.owner == 0 || AcDbSymbolTable::cast(pObj)) {
                AcDbObjectId existing;
                if (AcDbBlockTable::cast(pObj)) existing = pDb->blockTableId();
                if (AcDbLayerTable::cast(pObj)) existing = pDb->layerTableId();
                if (AcDbLinetypeTable::cast(pObj)) existing = pDb->linetypeTableId();
                if (AcDbTextStyleTable::cast(pObj)) existing = pDb->textStyleTableId();
                if (AcDbDimStyleTable::cast(pObj)) existing = pDb->dimStyleTableId();
                if (AcDbDictionary::cast(pObj) && !nodTaken) {
                    existing = pDb->namedObjectsDictionaryId();
                    nodTaken = true;
                }
                if (!existing.isNull()) {
                    id = existing;
                    o.existing = true;
                    es = Acad::eOk;
                } else {
                    es = zhost::addObject(pDb, pObj, AcDbObjectId::kNull, id);
                }
            } else {
                auto ownerIt = map.find(o.owner);
                if (ownerIt == map.end()) {
                    if (byHandle.count(o.owner) && !byHandle[o.owner]->added) continue;  // a later pass
                    es = Acad::eKeyNotFound;
                } else {
                    AcDbObjectId ownerId;
                    ownerId.setFromOldId(ownerIt->second);
                    AcDbObject* pOwner = nullptr;
                    es = acdbOpenAcDbObject(pOwner, ownerId, AcDb::kForWrite);
                    if (es == Acad::eOk) {
                        AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(pOwner);
                        AcDbSymbolTable* pTable = AcDbSymbolTable::cast(pOwner);
                        AcDbDictionary* pDict = AcDbDictionary::cast(pOwner);
                        AcDbSymbolTableRecord* pRec = AcDbSymbolTableRecord::cast(pObj);
                        if (pBlock && AcDbEntity::cast(pObj)) {
                            es = pBlock->appendAcDbEntity(id, AcDbEntity::cast(pObj));
                        } else if (pTable && pRec && !o.key.empty()) {
                            if (pTable->getAt(o.key.c_str(), id) == Acad::eOk) {
                                o.existing = true;
                            } else {
                                pRec->setName(o.key.c_str());
                                es = pTable->add(id, pRec);
                            }
                        } else if (pDict && !o.key.empty()) {
                            if (pDict->getAt(o.key.c_str(), id) == Acad::eOk)
                                o.existing = true;
                            else
                                es = pDict->setAt(o.key.c_str(), pObj, id);
                        } else {
                            es = zhost::addObject(pDb, pObj, ownerId, id);
                        }
                        pOwner->close();
                    }
                }
            }
            o.added = true;
            progress = true;
            if (es != Acad::eOk) {
                report.damaged.push_back(describe(o) + L": it has no place in the drawing");
                delete o.pObj;
                o.pObj = nullptr;
                continue;
            }
            map[o.handle] = id.asOldId();
            if (o.existing) {
                delete o.pObj;
                o.pObj = nullptr;
            } else if (!o.pObj->objectId().isNull()) {
                o.pObj->close();  // so that what it owns can open it; reopened for its record
            }
        }
    }
    // Owners that never came: the objects waiting on them have no place either.
    for (FileObject& o : objs)
        if (!o.added) {
            report.damaged.push_back(describe(o) + L": its owner is not in the drawing");
            delete o.pObj;
            o.pObj = nullptr;
        }

    // The records, with the file's handles turned into the new ids.
    size_t nRead = 0;
    for (FileObject& o : objs) {
        if (report.progress) report.progress(nRead++, objs.size());
        if (!o.pObj) continue;
        AcDbObject* p = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbObject(p, o.pObj->objectId(), AcDb::kForWrite);
        if (es != Acad::eOk) {
            report.damaged.push_back(describe(o) + L": it cannot be opened");
            continue;
        }
        AcDbProxyObject* po = AcDbProxyObject::cast(p);
        AcDbProxyEntity* pe = AcDbProxyEntity::cast(p);
        if (po || pe) {
            std::string dwg = remapDwg(o.dwg, map);
            std::string dxf = o.pDxf ? remapDxf(o, map) : std::string();
            if (po) po->dwgRecord = dwg, po->dxfRecord = dxf;
            if (pe) pe->dwgRecord = dwg, pe->dxfRecord = dxf;
        } else if (isContainer(p)) {
        } else if (form == ZHostDrawing::kDwg) {
            HostDwgFiler f(AcDb::kFileFiler, pDb);
            f.setData(std::move(o.dwg));
            f.setHandleMap(&map);
            if (AcDbSymbolTableRecord::cast(p))
                es = zhost::dwgIn(&f, [p, pDb](ZHostFields& fl) { return recordFields(p, fl, pDb); });
            else
                es = p->dwgInFields(&f);
            if (es == Acad::eOk && !f.atEnd()) es = Acad::eDwgObjectImproperlyRead;
        } else {
            HostDxfFiler f(AcDb::kFileFiler, pDb);
            if (o.pDxf) f.readItemsOf(*o.pDxf, o.dxfFirst, o.dxfEnd);
            f.setHandleMap(&map);
            if (AcDbSymbolTableRecord::cast(p))
                es = zhost::dxfIn(&f, [p, pDb](ZHostFields& fl) { return recordFields(p, fl, pDb); });
            else
                es = p->dxfInFields(&f);
        }
        if (es != Acad::eOk) {
            report.damaged.push_back(describe(o) + L": its record is damaged (" + zhost::statusWords(es) +
                                     L")");
            p->erase();
        }
        p->close();
    }
    if (report.progress) report.progress(objs.size(), objs.size());
    zhost::databaseSetDefaults(pDb);
}

Acad::ErrorStatus readDwg(AcDbDatabase* pDb, DwgInput& in, ZHostDrawing::Report& report)
{
    char magic[sizeof ZHostDrawing::kDwgMagic];
    Adesk::UInt32 version = 0;
    if (!in.take(magic, sizeof magic) || std::memcmp(magic, ZHostDrawing::kDwgMagic, sizeof magic) != 0) {
        report.refused = L"not a drawing of this program";
        return Acad::eInvalidInput;
    }
    if (!getU32(in, version)) {
        report.refused = L"the file ends inside its header";
        return Acad::eEndOfFile;
    }
    if (version != ZHostDrawing::kDwgVersion) {
        report.refused = L"a drawing of format version " + std::to_wstring(version) +
                         L", this program reads " + std::to_wstring(ZHostDrawing::kDwgVersion);
        return Acad::eInvalidInput;
    }
    // A chunk: its size, its check sum, its bytes (taken straight into the storage of the filer
    // that reads them). False when the file ends inside it.
    auto chunk = [&](std::vector<unsigned char>& data, bool& intact) {
        Adesk::UInt32 size = 0, crc = 0;
        if (!getU32(in, size) || !getU32(in, crc) || !in.holds(size)) return false;
        data.resize(size);
        if (!in.take(data.data(), size)) return false;
        intact = crc32(data.data(), size) == crc;
        return true;
    };
    std::vector<unsigned char> data;
    bool intact = false;
    if (!chunk(data, intact) || !intact) {
        report.refused = L"the drawing's header is damaged";
        return intact ? Acad::eEndOfFile : Acad::eInvalidInput;
    }
    HostDwgFiler head(AcDb::kFileFiler, pDb);
    head.setData(std::move(data));
    Adesk::Int32 units = 0, nClasses = 0, nObjects = 0;
    Adesk::Int64 handseed = 0;
    head.readInt32(&units);
    head.readInt64(&handseed);
    head.readInt32(&nClasses);
    std::map<std::wstring, ClassRow> fileClasses;
    for (Adesk::Int32 i = 0; i < nClasses && head.filerStatus() == Acad::eOk; ++i) {
        ACHAR *name = nullptr, *dxf = nullptr, *app = nullptr;
        Adesk::Int32 flags = 0;
        bool entity = false;
        head.readString(&name);
        head.readString(&dxf);
        head.readString(&app);
        head.readInt32(&flags);
        head.readBool(&entity);
        if (head.filerStatus() == Acad::eOk && name)
            fileClasses[name] = ClassRow{name, dxf ? dxf : L"", app ? app : L"", flags, false, entity, 0};
        acutDelBuffer(name);
        acutDelBuffer(dxf);
        acutDelBuffer(app);
    }
    head.readInt32(&nObjects);
    if (head.filerStatus() != Acad::eOk) {
        report.refused = L"the drawing's header is damaged";
        return Acad::eInvalidInput;
    }
    if (units >= 0 && units <= 24) pDb->setInsunits(AcDb::UnitsValue(units));
    std::vector<FileObject> objs;
    Adesk::Int32 n = 0;
    for (; n < nObjects; ++n) {
        if (!chunk(data, intact)) {
            report.damaged.push_back(L"the drawing is cut short: " + std::to_wstring(nObjects - n) +
                                     L" of its objects are missing");
            break;
        }
        FileObject o;
        HostDwgFiler f(AcDb::kFileFiler, pDb);
        f.setData(std::move(data));
        ACHAR *cls = nullptr, *key = nullptr;
        f.readInt64(&o.handle);
        f.readString(&cls);
        f.readInt64(&o.owner);
        f.readString(&key);
        o.cls = cls ? cls : L"";
        o.key = key ? key : L"";
        acutDelBuffer(cls);
        acutDelBuffer(key);
        if (!intact || f.filerStatus() != Acad::eOk) {
            report.damaged.push_back(L"object " + hexHandle(o.handle) + L" (" + o.cls +
                                     L"): its record is damaged (check sum)");
            continue;
        }
        o.dwg.assign(f.data().begin() + std::ptrdiff_t(f.position()), f.data().end());
        objs.push_back(std::move(o));
    }
    adopt(pDb, objs, ZHostDrawing::kDwg, fileClasses, report);
    return Acad::eOk;
}

// A handle's hexadecimal text; 0 when it is none.
Adesk::Int64 parseHandle(std::string_view v)
{
    unsigned long long h = 0;
    const char* end = v.data() + v.size();
    std::from_chars_result r = std::from_chars(v.data(), end, h, 16);
    if (!v.empty() && r.ec == std::errc() && r.ptr == end) return Adesk::Int64(h);
    // Anything else reads as strtoull reads it.
    const std::string text(v);
    char* stop = nullptr;
    h = std::strtoull(text.c_str(), &stop, 16);
    return (text.empty() || !stop || *stop) ? 0 : Adesk::Int64(h);
}

int parseInt(std::string_view v)
{
    return std::atoi(std::string(v).c_str());
}

Acad::ErrorStatus readDxf(AcDbDatabase* pDb, const std::string& in, ZHostDrawing::Report& report)
{
    // The items are views of the bytes, which outlive every filer reading them.
    HostDxfFiler all(AcDb::kFileFiler, pDb);
    // A file cut short may end inside a group: what comes before it still reads.
    std::string_view text(in);
    bool parsed = all.readText(text);
    for (int tries = 0; !parsed && tries < 2 && !text.empty(); ++tries) {
        size_t nl = text.find_last_of('\n', text.size() - 2);
        text = text.substr(0, nl == std::string::npos ? 0 : nl + 1);
        parsed = all.readText(text);
    }
    const size_t nItems = all.itemCount();
    if (!parsed || text.empty()) {
        report.refused = L"not DXF group-code text";
        return Acad::eInvalidInput;
    }
    if (nItems == 0 || all.item(0).code != 0 || all.item(0).value != "SECTION") {
        report.refused = L"not a DXF drawing";
        return Acad::eInvalidInput;
    }
    auto code = [&](size_t k) { return all.item(k).code; };
    auto value = [&](size_t k) { return all.item(k).value; };
    std::vector<FileObject> objs;
    std::map<std::wstring, ClassRow> fileClasses;
    std::string_view section;
    bool sawEof = false;
    size_t i = 0;
    while (i < nItems) {
        if (code(i) != 0) {  // stray items between objects are skipped
            ++i;
            continue;
        }
        // One group: from this 0 to the next.
        size_t end = i + 1;
        while (end < nItems && code(end) != 0) ++end;
        const std::string_view type = value(i);
        if (type == "SECTION") {
            section = (i + 1 < end && code(i + 1) == 2) ? value(i + 1) : std::string_view();
            // The header's variables are 9 groups inside the section's own group.
            for (size_t k = i + 2; section == "HEADER" && k + 1 < end; ++k)
                if (code(k) == 9 && value(k) == "$INSUNITS" && code(k + 1) == 70) {
                    int u = parseInt(value(k + 1));
                    if (u >= 0 && u <= 24) pDb->setInsunits(AcDb::UnitsValue(u));
                }
        } else if (type == "ENDSEC") {
            section = std::string_view();
        } else if (type == "EOF") {
            sawEof = true;
            break;
        } else if (section == "CLASSES" && type == "CLASS") {
            ClassRow row;
            for (size_t k = i + 1; k < end; ++k) {
                const std::string v(value(k));
                if (code(k) == 1) row.dxfName = zhost::fromUtf8(v);
                if (code(k) == 2) row.name = zhost::fromUtf8(v);
                if (code(k) == 3) row.appName = zhost::fromUtf8(v);
                if (code(k) == 90) row.proxyFlags = std::atoi(v.c_str());
                if (code(k) == 281) row.entity = std::atoi(v.c_str()) != 0;
            }
            fileClasses[row.dxfName] = row;
        } else if (section == "BLOCKS" || type == "ENDTAB") {
            // Block begin and end entities are made again from the block records.
        } else if (section == "TABLES" || section == "ENTITIES" || section == "OBJECTS") {
            FileObject o;
            o.cls = zhost::fromUtf8(std::string(type));
            size_t k = i + 1;
            if (k < end && code(k) == 5) o.handle = parseHandle(value(k++));
            if (k < end && code(k) == 330) o.owner = parseHandle(value(k++));
            if (type == "TABLE") {
                // The table's kind names the class.
                std::string_view kind = (k < end && code(k) == 2) ? value(k) : std::string_view();
                o.cls = kind == "LTYPE"      ? L"AcDbLinetypeTable"
                        : kind == "LAYER"    ? L"AcDbLayerTable"
                        : kind == "STYLE"    ? L"AcDbTextStyleTable"
                        : kind == "DIMSTYLE" ? L"AcDbDimStyleTable"
                                             : L"AcDbBlockTable";
                if (k < end && code(k) == 2) ++k;
            }
            o.pDxf = &all;
            o.dxfFirst = k;
            o.dxfEnd = end;
            if (type == "DICTIONARY")
                for (size_t e = k; e + 1 < end; ++e)
                    if (code(e) == 3 && code(e + 1) == 350)
                        o.entries.emplace_back(zhost::fromUtf8(std::string(value(e))),
                                               parseHandle(value(e + 1)));
            if (section == "TABLES" && type != "TABLE")
                for (size_t r = k; r < end; ++r)
                    if (code(r) == 2) {
                        o.key = zhost::fromUtf8(std::string(value(r)));
                        break;
                    }
            objs.push_back(std::move(o));
        }
        i = end;
    }
    if (!sawEof) report.damaged.push_back(L"the drawing is cut short: it ends before its EOF");
    adopt(pDb, objs, ZHostDrawing::kDxf, fileClasses, report);
    return Acad::eOk;
}

}  // namespace

namespace ZHostDrawing {

std::vector<AcDbObjectId> modelSpace(AcDbDatabase* pDb)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    if (!pDb || pDb->getBlockTable(pTable) != Acad::eOk) return ids;
    if (pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableRecordIterator* it = nullptr;
        if (pModel->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) {
                AcDbObjectId id;
                if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
            }
            delete it;
        }
        pModel->close();
    }
    pTable->close();
    return ids;
}

Form formOf(const std::string& bytes)
{
    return bytes.size() >= sizeof kDwgMagic && std::memcmp(bytes.data(), kDwgMagic, sizeof kDwgMagic) == 0
               ? kDwg
               : kDxf;
}

std::string comparableDxf(const std::string& text)
{
    HostDxfFiler f;
    if (!f.setText(text)) return std::string();
    std::map<std::string, int> numbers;
    std::string out;
    bool seed = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const Item item = f.item(i);
        std::string v(item.value);
        const int c = item.code;
        const bool handle = c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399);
        if (seed)
            v = "seed";
        else if (handle && v != "0")
            v = "#" + std::to_string(numbers.emplace(v, int(numbers.size()) + 1).first->second);
        seed = c == 9 && item.value == "$HANDSEED";
        out += std::to_string(c) + "|" + v + "\n";
    }
    return out;
}

Acad::ErrorStatus saveToBytes(AcDbDatabase* pDb, Form form, std::string& bytes)
{
    if (!pDb) return Acad::eNullObjectPointer;
    if (form != kDwg) return saveDxf(pDb, bytes);
    DwgForm dwg;
    Acad::ErrorStatus es = saveDwg(pDb, dwg);
    if (es != Acad::eOk) return es;
    bytes.clear();
    bytes.reserve(dwg.size());
    dwg.each([&bytes](const char* p, size_t n) { bytes.append(p, n); });
    return Acad::eOk;
}

Acad::ErrorStatus save(AcDbDatabase* pDb, const char* path, Form form)
{
    // The whole drawing is made before the file is touched: a save that fails leaves it as it was.
    if (!pDb) return Acad::eNullObjectPointer;
    std::string bytes;
    DwgForm dwg;
    Acad::ErrorStatus es = form == kDwg ? saveDwg(pDb, dwg) : saveDxf(pDb, bytes);
    if (es != Acad::eOk) return es;
    std::ofstream out(path ? path : "", std::ios::binary);
    if (!out) return Acad::eFileNotFound;
    if (form == kDwg)
        dwg.each([&out](const char* p, size_t n) { out.write(p, std::streamsize(n)); });
    else
        out.write(bytes.data(), std::streamsize(bytes.size()));
    return out.good() ? Acad::eOk : Acad::eFileNotFound;
}

// A read that runs out of memory is refused, not thrown.
template <class Read>
Acad::ErrorStatus guardedRead(Report& r, Read read)
{
    try {
        return read();
    } catch (const std::exception&) {
        r.refused = L"out of memory while reading";
        return Acad::eOutOfMemory;
    }
}

namespace {

// A file of the binary form whose magic is damaged or cut short: binary bytes (text never holds a
// NUL) with the magic's bytes mostly in place. Reported as such rather than as text that is not DXF.
bool damagedDwgHead(const std::string& bytes)
{
    const size_t n = std::min(bytes.size(), sizeof kDwgMagic);
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) same += bytes[i] == kDwgMagic[i] ? 1 : 0;
    const bool binary = bytes.find('\0') < 64 || bytes.size() < sizeof kDwgMagic;
    return n > 0 && binary && same * 2 >= n;
}

}  // namespace

Acad::ErrorStatus readFromBytes(AcDbDatabase* pDb, const std::string& bytes, Report* pReport)
{
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) return Acad::eNullObjectPointer;
    return guardedRead(r, [&] {
        DwgBytesInput dwg(bytes);
        if (formOf(bytes) == kDwg) return readDwg(pDb, dwg, r);
        if (damagedDwgHead(bytes)) {
            r.refused = bytes.size() < sizeof kDwgMagic
                            ? L"a drawing of the binary form cut short in its header"
                            : L"a drawing of the binary form whose header is damaged";
            return Acad::eInvalidInput;
        }
        return readDxf(pDb, bytes, r);
    });
}

Acad::ErrorStatus read(AcDbDatabase* pDb, const char* path, Report* pReport)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        if (pReport) pReport->refused = L"the file cannot be opened";
        return Acad::eFileNotFound;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    // The DWG form of a file of known size is read chunk by chunk as the objects need it.
    char magic[sizeof kDwgMagic];
    if (size > 0 && in.read(magic, sizeof magic) && std::memcmp(magic, kDwgMagic, sizeof magic) == 0) {
        Report local;
        Report& r = pReport ? *pReport : local;
        if (!pDb) return Acad::eNullObjectPointer;
        in.seekg(0, std::ios::beg);
        DwgFileInput dwg(in, size_t(size));
        return guardedRead(r, [&] { return readDwg(pDb, dwg, r); });
    }
    in.clear();
    in.seekg(0, std::ios::beg);
    // Other files are read straight into storage of the file's size rather than through a growing
    // stream and a copy of it; a file without a size (a pipe) or one still growing gives the rest
    // as it comes.
    if (size > 0) {
        bytes.resize(size_t(size));
        in.read(&bytes[0], size);
        bytes.resize(size_t(in.gcount()));
    }
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, size_t(in.gcount()));
    return readFromBytes(pDb, bytes, pReport);
}

}  // namespace ZHostDrawing
