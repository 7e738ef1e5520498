// Reading the binary form chunk by chunk.
#include <cstring>
#include <map>

#include "DrawingFileInternal.h"

namespace zdrawing {

namespace {

bool getU32(DwgInput& in, Adesk::UInt32& v)
{
    unsigned char b[4];
    if (!in.take(b, 4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= Adesk::UInt32(b[i]) << (8 * i);
    return true;
}

// The binary form read chunk by chunk: the drawing's header, then each object's chunk.
class DwgReader
{
public:
    DwgReader(AcDbDatabase* pDb, DwgInput& in, ZHostDrawing::Report& report)
        : mpDb(pDb), mIn(in), mReport(report)
    {}

    Acad::ErrorStatus read()
    {
        char magic[sizeof ZHostDrawing::kDwgMagic];
        if (!mIn.take(magic, sizeof magic) ||
            std::memcmp(magic, ZHostDrawing::kDwgMagic, sizeof magic) != 0) {
            mReport.refused = L"not a drawing of this program";
            return Acad::eInvalidInput;
        }
        if (!getU32(mIn, mVersion)) {
            mReport.refused = L"the file ends inside its header";
            return Acad::eEndOfFile;
        }
        if (mVersion != ZHostDrawing::kDwgVersion && mVersion != ZHostDrawing::kDwgVersionFirst) {
            mReport.refused = L"a drawing of format version " + std::to_wstring(mVersion) +
                              L", this program reads " + std::to_wstring(ZHostDrawing::kDwgVersionFirst) +
                              L" and " + std::to_wstring(ZHostDrawing::kDwgVersion);
            return Acad::eInvalidInput;
        }
        const Acad::ErrorStatus es = mVersion == ZHostDrawing::kDwgVersionFirst ? readFirst() : readFramed();
        if (es != Acad::eOk) return es;
        if (mLatin1) mReport.damaged.push_back(zhost::kValuesReadAsLatin1);
        if (mCut) mReport.damaged.push_back(zhost::kValuesReadUpToNul);
        zhost::drawingState(mpDb).classes = mRows;
        adopt(mpDb, mObjs, ZHostDrawing::kDwg, mClasses, mReport, &mIn);
        return Acad::eOk;
    }

private:
    // DXF text a chunk keeps, which a save wrote as the DXF drawing held it before a value that is
    // no UTF-8 was read as Latin-1, and one holding a NUL up to it, as the drawing was read: read so
    // here, as every value of the drawing it names was.
    void inUtf8(std::string& text)
    {
        mLatin1 = zhost::keptInUtf8(text) || mLatin1;
        mCut = zhost::keptUpToNul(text) || mCut;
    }

    // The first version: each chunk its size, its check sum and its bytes; the count of objects in
    // the header tells where the drawing ends.
    Acad::ErrorStatus readFirst()
    {
        std::vector<unsigned char> data;
        bool intact = false;
        auto chunk = [&]() {
            Adesk::UInt32 size = 0, crc = 0;
            if (!getU32(mIn, size) || !getU32(mIn, crc) || !mIn.holds(size)) return false;
            data.resize(size);
            if (!mIn.take(data.data(), size)) return false;
            intact = crc32(data.data(), size) == crc;
            ++mnChunks;
            return true;
        };
        if (!chunk() || !intact || !header(Chunk{data.data(), data.size(), false})) {
            mReport.refused = L"the drawing's header is damaged";
            return intact ? Acad::eEndOfFile : Acad::eInvalidInput;
        }
        Adesk::Int32 n = 0;
        for (; n < mnObjects; ++n) {
            if (!chunk()) {
                lose(mpDb, mReport,
                     L"the drawing is cut short: " + std::to_wstring(mnObjects - n) +
                         L" of its objects are missing");
                break;
            }
            object(Chunk{data.data(), data.size(), false}, intact);
        }
        return Acad::eOk;
    }

    // The framed version: a chunk whose head is damaged is passed over to the next mark whose head
    // checks; what lies between is read as the damaged chunk when it can be.
    Acad::ErrorStatus readFramed()
    {
        unsigned char head[kChunkHeadSize];
        size_t have = 0;
        std::vector<unsigned char> skipped, data;
        bool first = true, ended = false;
        for (;;) {
            // The next head: taken whole where the file holds it, else byte by byte to its end.
            if (mIn.holds(kChunkHeadSize - have)) {
                mIn.take(head + have, kChunkHeadSize - have);
                have = kChunkHeadSize;
            } else {
                while (have < kChunkHeadSize && mIn.take(head + have, 1)) ++have;
            }
            if (have < kChunkHeadSize) {
                skipped.insert(skipped.end(), head, head + have);
                if (!skipped.empty()) passedOver(skipped, first, ended);
                break;
            }
            if (!headChecks(head)) {
                // One byte on: a mark further may start the next chunk.
                skipped.push_back(head[0]);
                std::memmove(head, head + 1, kChunkHeadSize - 1);
                have = kChunkHeadSize - 1;
                continue;
            }
            have = 0;
            if (!skipped.empty()) {
                passedOver(skipped, first, ended);
                skipped.clear();
            }
            const Adesk::UInt32 size = u32(head + 4), crc = u32(head + 8);
            if (!mIn.holds(size)) {
                // Cut short inside the chunk: what is there is the damaged chunk.
                data.clear();
                unsigned char b;
                while (mIn.take(&b, 1)) data.push_back(b);
                chunk(Chunk{data.data(), data.size(), false}, false, first, ended);
                break;
            }
            // Where the input keeps its bytes, the objects' records are read where they lie; where
            // it can give them again, they are taken again when read.
            Chunk c{mIn.takeInPlace(size), size, true};
            size_t at = 0;
            if (!c.p && (c.p = mIn.takeBriefly(size, at)) != nullptr) {
                c = Chunk{c.p, size, false, true, at};
            } else if (!c.p) {
                data.resize(size);
                mIn.take(data.data(), size);
                c = Chunk{data.data(), size, false};
            }
            chunk(c, crc32(c.p, size) == crc, first, ended);
            if (ended) break;
        }
        if (!ended) {
            std::wstring missing;
            if (mnObjects >= 0 && mnRead < mnObjects)
                missing = L": " + std::to_wstring(mnObjects - mnRead) + L" of its objects are missing";
            lose(mpDb, mReport,
                 L"the drawing is cut short" + (missing.empty() ? L": it has no end" : missing));
        }
        return Acad::eOk;
    }

    static Adesk::UInt32 u32(const unsigned char* p)
    {
        return Adesk::UInt32(p[0]) | Adesk::UInt32(p[1]) << 8 | Adesk::UInt32(p[2]) << 16 |
               Adesk::UInt32(p[3]) << 24;
    }
    static bool headChecks(const unsigned char* head)
    {
        return u32(head) == kChunkMark && u32(head + 12) == crc32(head, 12);
    }
    // Bytes passed over to find the next chunk: a chunk whose head was damaged (its bytes read as
    // that chunk when its size and check sum still hold for them), or what is left of one.
    void passedOver(const std::vector<unsigned char>& bytes, bool& first, bool& ended)
    {
        if (bytes.size() >= kChunkHeadSize) {
            std::vector<unsigned char> data(bytes.begin() + kChunkHeadSize, bytes.end());
            const bool intact =
                u32(&bytes[4]) == data.size() && u32(&bytes[8]) == crc32(data.data(), data.size());
            if (intact) mReport.damaged.push_back(L"a chunk's head is damaged; its bytes are whole and read");
            chunk(Chunk{data.data(), data.size(), false}, intact, first, ended);
        } else {
            lose(mpDb, mReport, L"a chunk of the drawing is damaged beyond reading");
        }
    }
    // A chunk's bytes; lasting: they stay where they are while the drawing is read; again: the
    // input gives them again from where they start in it (at).
    struct Chunk
    {
        const unsigned char* p;
        size_t size;
        bool lasting;
        bool again = false;
        size_t at = 0;
    };
    void chunk(const Chunk& data, bool intact, bool& first, bool& ended)
    {
        ++mnChunks;
        const Adesk::UInt8 kind = data.size > 1 && data.p[0] == HostDwgFiler::kTUInt8 ? data.p[1] : 0;
        if (first) {
            first = false;
            if (kind == kHeaderChunk && intact && header(data)) return;
            lose(mpDb, mReport, L"the drawing's header is damaged");
            if (kind == kHeaderChunk) return;
        }
        if (kind == kEndChunk) {
            if (!intact) mReport.damaged.push_back(L"the drawing's end is damaged");
            ended = true;
            return;
        }
        object(data, intact);
    }

    bool header(const Chunk& data)
    {
        HostDwgFiler head(AcDb::kFileFiler, mpDb);
        head.readData(data.p, data.size);
        const bool framed = mVersion != ZHostDrawing::kDwgVersionFirst;
        Adesk::UInt8 kind = kHeaderChunk;
        Adesk::Int32 units = 0, nClasses = 0;
        Adesk::Int64 handseed = 0;
        if (framed) head.readUInt8(&kind);
        head.readInt32(&units);
        head.readInt64(&handseed);
        head.readInt32(&nClasses);
        bool ok = kind == kHeaderChunk && head.filerStatus() == Acad::eOk;
        ClassRowsTaken taken;
        for (Adesk::Int32 i = 0; ok && i < nClasses; ++i) {
            ClassRow row;
            row.name = getString(head, ok);
            row.dxfName = getString(head, ok);
            row.appName = getString(head, ok);
            Adesk::Int32 flags = 0;
            ok = ok && head.readInt32(&flags) == Acad::eOk && head.readBool(&row.entity) == Acad::eOk &&
                 (!framed || head.readBool(&row.wasProxy) == Acad::eOk);
            row.proxyFlags = flags;
            if (!ok) break;
            if (!taken.take(row, ZHostDrawing::kDwg, mReport)) continue;
            mRows.push_back(row);
            mClasses[row.name] = row;
            if (!row.dxfName.empty()) mClasses.emplace(row.dxfName, row);
        }
        ok = ok && head.readInt32(&mnObjects) == Acad::eOk;
        ZHostDrawingState& state = zhost::drawingState(mpDb);
        if (framed) ok = ok && getText(head, state.headerVars) && getText(head, state.sections);
        if (!ok) return false;
        inUtf8(state.headerVars);
        inUtf8(state.sections);
        if (units >= 0 && units <= 24) mpDb->setInsunits(AcDb::UnitsValue(units));
        // Formats out of range keep the defaults.
        for (const FormatVar& v : kFormatVars) {
            Adesk::Int16 n = 0;
            if (!framed || head.atEnd() || head.readInt16(&n) != Acad::eOk) break;
            (mpDb->*v.set)(n);
        }
        zhost::raiseHandseed(mpDb, handseed);
        // Room for the objects the header counts, as far as the bytes left can hold their chunks: a
        // count the file overstates takes no more than its own size allows.
        constexpr size_t kLeastChunk = kChunkHeadSize + 32;
        if (mnObjects > 0 && mIn.holds(size_t(mnObjects) * kLeastChunk)) mObjs.reserve(size_t(mnObjects));
        return true;
    }

    // An object's chunk. One whose check sum failed is kept as its bytes when its head still reads
    // (the drawing's containers and records are read as they stand); else it is lost.
    void object(const Chunk& data, bool intact)
    {
        ++mnRead;
        // Made where the list keeps it (an object is several hundred bytes), dropped if lost.
        FileObject& o = mObjs.emplace_back();
        o.form = ZHostDrawing::kDwg;
        o.inChunk = true;
        o.place = mnChunks;
        HostDwgFiler f(AcDb::kFileFiler, mpDb);
        // The head is read where the chunk lies.
        f.readData(data.p, data.size);
        const unsigned char* base = data.p;  // where the filer's bytes start in the chunk
        const bool framed = mVersion != ZHostDrawing::kDwgVersionFirst;
        bool ok = true;
        Adesk::UInt8 kind = kObjectChunk, form = kRecordValues;
        if (framed) ok = f.readUInt8(&kind) == Acad::eOk && kind == kObjectChunk;
        // A damaged chunk whose kind does not read may still hold an object after it.
        if (framed && !ok && !intact && data.size > 2) {
            ok = true;
            base = data.p + 2;
            f.readData(base, data.size - 2);
        }
        ok = ok && f.readInt64(&o.handle) == Acad::eOk;
        o.cls = sharedName(f, base, ok);
        if (framed) o.dxfName = sharedName(f, base, ok);
        ok = ok && f.readInt64(&o.owner) == Acad::eOk;
        getStringInPlace(f, base, ok, o.key);
        if (framed)
            ok = ok && f.readUInt8(&form) == Acad::eOk && form <= kRecordDamaged &&
                 f.readBool(&o.entity) == Acad::eOk && getKept(f, o);
        std::string text;
        if (ok && form != kRecordValues) ok = getText(f, text);
        if (!ok) {
            const Adesk::Int64 handle = o.handle;
            mObjs.pop_back();
            lose(mpDb, mReport,
                 (intact ? L"an object's chunk does not read" : L"a damaged chunk of the drawing") +
                     std::wstring(handle ? L" (object " + hexHandle(handle) + L")" : L"") +
                     L": its object is lost");
            return;
        }
        if (o.pMore) {
            FileObject::More& m = *o.pMore;
            for (std::string* pText : {&m.head, &m.tail, &m.blockBegin, &m.blockEnd}) inUtf8(*pText);
            for (auto& section : m.sections) inUtf8(section.second);
        }
        if (form == kRecordDxf) inUtf8(text);
        if (!intact) {
            o.checksumFailed = true;
            o.damagedChunk = true;
            o.more().raw.assign(data.p, data.p + data.size);
        }
        if (form == kRecordDxf) {
            o.form = ZHostDrawing::kDxf;
            std::unique_ptr<HostDxfFiler>& own = o.more().pOwnDxf;
            own.reset(new HostDxfFiler(AcDb::kFileFiler, mpDb));
            if (!own->setText(text)) own->setText(std::string());
            o.pDxf = own.get();
            o.dxfEnd = o.pDxf->itemCount();
        } else if (form == kRecordDamaged) {
            o.damagedChunk = true;
            o.more().raw.assign(text.begin(), text.end());
        } else {
            // The record is what follows the head: seen where the chunk lies when it stays there,
            // else copied out of it.
            const unsigned char* record = base + f.position();
            const size_t n = size_t(data.p + data.size - record);
            // A dictionary's record lists the entries its objects' chunks do not give, as far as
            // it reads (its own read says where it does not).
            if (n != 0 && o.cls == L"AcDbDictionary") {
                HostDwgFiler entries;
                entries.readData(record, n);
                otherEntriesIn(entries, &o.more().entries);
            }
            if (data.lasting) {
                o.pDwg = record;
                o.nDwg = n;
            } else if (data.again) {
                o.dwgInFile = true;
                o.dwgAt = data.at + size_t(record - data.p);
                o.nDwg = n;
            } else {
                o.more().dwg.assign(record, record + n);
            }
        }
    }

    // A name's length and its first, middle and last eight bytes (two characters each), mixed by a
    // multiply: enough to tell a drawing's few class names apart for the table (the bytes are
    // compared whole on a match), at a fraction of the cost of hashing them all.
    static size_t nameHash(std::string_view raw)
    {
        const uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const size_t n = raw.size();
        uint64_t h = n;
        if (n < 8) {
            uint64_t w = 0;
            if (n) std::memcpy(&w, raw.data(), n);
            h = (h ^ w) * kMul;
        } else {
            for (const size_t at : {size_t(0), (n / 2) & ~size_t(7), n - 8}) {
                uint64_t w;
                std::memcpy(&w, raw.data() + at, 8);
                h = (h ^ w) * kMul;
                h ^= h >> 29;
            }
        }
        return size_t(h ^ (h >> 32));
    }

    // A name of the chunk's head, read in place: the very string of an object before it of that name
    // (compared as the bytes stand), among the first few names the drawing has.
    ObjectName sharedName(HostDwgFiler& f, const unsigned char* bytes, bool& ok)
    {
        size_t n = 0;
        const unsigned char* chars = stringInPlace(f, bytes, ok, n);
        if (!chars) return ObjectName();
        const std::string_view raw(reinterpret_cast<const char*>(chars), 4 * n);
        const size_t hash = nameHash(raw);
        size_t slot = hash % kNameSlots;
        for (; mNameSlots[slot] != 0; slot = (slot + 1) % kNameSlots) {
            const SeenName& seen = mNames[mNameSlots[slot] - 1];
            if (seen.hash == hash && seen.raw == raw) return seen.name;
        }
        std::wstring s;
        charsOf(chars, n, s);
        ObjectName name(std::move(s));
        // A drawing has few classes; one naming many more keeps only the first ones.
        if (mNames.size() < kNameSlots / 2) {
            mNames.push_back(SeenName{hash, std::string(raw), name});
            mNameSlots[slot] = static_cast<unsigned short>(mNames.size());
        }
        return name;
    }

    AcDbDatabase* mpDb;
    DwgInput& mIn;
    ZHostDrawing::Report& mReport;
    struct SeenName
    {
        size_t hash;
        std::string raw;
        ObjectName name;
    };
    static constexpr size_t kNameSlots = 512;
    std::vector<SeenName> mNames;  // the names of the chunks' heads so far
    std::vector<unsigned short> mNameSlots =
        std::vector<unsigned short>(kNameSlots);  // 1 + index in mNames, by hash
    Adesk::UInt32 mVersion = 0;
    Adesk::Int32 mnObjects = -1, mnRead = 0;
    // The chunks taken so far, the header's first.
    Adesk::UInt32 mnChunks = 0;
    bool mLatin1 = false;  // a kept text's value was read as Latin-1
    bool mCut = false;     // and one up to a NUL
    std::vector<FileObject> mObjs;
    std::vector<ClassRow> mRows;
    std::map<std::wstring, ClassRow> mClasses;
};

}  // namespace

Acad::ErrorStatus readDwg(AcDbDatabase* pDb, DwgInput& in, ZHostDrawing::Report& report)
{
    DwgReader reader(pDb, in, report);
    return reader.read();
}

}  // namespace zdrawing
