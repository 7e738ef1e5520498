// Drawing files: DXF text and the stand-in's binary DWG form.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "Fields.h"
#include "HostInternal.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/services.h"
#include "host/wholefile.h"

ZHOST_RX_DEFINE_MEMBERS(AcDbProxyObject)
AcDbProxyObject::AcDbProxyObject() = default;
AcDbProxyObject::~AcDbProxyObject() = default;
ZHOST_RX_DEFINE_MEMBERS(AcDbProxyEntity)
AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyEntity::~AcDbProxyEntity() = default;

namespace {

// The drawing's formats of lengths and angles, kept in both forms: their DXF header variable and
// how the database holds each.
struct FormatVar
{
    const char* szName;
    Adesk::Int16 (AcDbDatabase::*get)() const;
    Acad::ErrorStatus (AcDbDatabase::*set)(Adesk::Int16);
};
const FormatVar kFormatVars[] = {{"$LUNITS", &AcDbDatabase::lunits, &AcDbDatabase::setLunits},
                                 {"$LUPREC", &AcDbDatabase::luprec, &AcDbDatabase::setLuprec},
                                 {"$AUNITS", &AcDbDatabase::aunits, &AcDbDatabase::setAunits},
                                 {"$AUPREC", &AcDbDatabase::auprec, &AcDbDatabase::setAuprec}};

const FormatVar* formatVar(std::string_view name)
{
    for (const FormatVar& v : kFormatVars)
        if (name == v.szName) return &v;
    return nullptr;
}

}  // namespace

namespace {

using Item = HostDxfFiler::Item;
using ClassRow = ZHostClassRow;

// A class or DXF name of a file's object. A drawing has many objects of few classes: the objects
// of one class can share one string rather than each hold a copy of its own.
class ObjectName
{
public:
    ObjectName() = default;
    ObjectName(std::wstring s) : mp(std::make_shared<const std::wstring>(std::move(s))) {}
    ObjectName(const ACHAR* s) : ObjectName(std::wstring(s ? s : L"")) {}
    const std::wstring& str() const { return mp ? *mp : none(); }
    operator const std::wstring&() const { return str(); }
    const ACHAR* c_str() const { return str().c_str(); }
    bool empty() const { return str().empty(); }
    bool operator==(const ACHAR* s) const { return str() == s; }
    bool operator!=(const ACHAR* s) const { return str() != s; }

private:
    static const std::wstring& none()
    {
        static const std::wstring none;
        return none;
    }
    std::shared_ptr<const std::wstring> mp;
};

// One object as a file holds it, before it becomes an object of the database.
struct FileObject
{
    Adesk::Int64 handle = 0, owner = 0;
    // Where an object that names no owner belongs (as older files leave them): the object before it
    // in the file that holds it (a table's record, a block's entity), or model space.
    long ownerIndex = -1;
    bool paperSpace = false;  // an entity of the entities that names no owner and is in paper space (67)
    bool entity = false;      // read from a section of entities, or a chunk's entity
    ZHostDrawing::Form form = ZHostDrawing::kDxf;  // the form its record is in
    ObjectName cls;                                // the C++ class name (DWG) or the DXF name (DXF)
    ObjectName dxfName;                            // a chunk's record kept as DXF text: its DXF name
    std::wstring key;  // its name in its owner: a record's name or a dictionary key
    // The record (DWG form): a view of the drawing's bytes where they stay in memory while the
    // drawing is read (pDwg), else a copy of its own (more().dwg); or, read from a file through a
    // window (dwgInFile), where it lies in the file (dwgAt, nDwg bytes), taken again as it is read.
    const unsigned char* pDwg = nullptr;
    size_t nDwg = 0;
    bool dwgInFile = false;
    size_t dwgAt = 0;
    // A chunk whose check sum failed, its bytes kept as they are (more().raw; checksumFailed:
    // found so now, not kept so by the file).
    bool damagedChunk = false, checksumFailed = false;
    // The record (DXF form): the file's text of it (inText), or items [dxfFirst, dxfEnd) of pDxf, a
    // filer of its own holding it (a record without sections, without its head; a chunk's).
    bool inText = false;
    std::string_view dxfText;
    const HostDxfFiler* pDxf = nullptr;
    size_t dxfFirst = 0, dxfEnd = 0;
    // What few objects have, kept apart so that each of the many objects of a large drawing stays
    // small.
    struct More
    {
        std::vector<unsigned char> dwg;  // the record copied out of its chunk
        std::vector<unsigned char> raw;  // a damaged chunk's bytes
        std::unique_ptr<HostDxfFiler> pOwnDxf;
        std::vector<std::pair<std::wstring, Adesk::Int64>> entries;  // a dictionary's (DXF)
        std::string head, blockBegin, blockEnd;                      // kept as they stood (DXF)
        // A chunk of the binary form: what its object kept of the sections and after them.
        std::vector<std::pair<std::wstring, std::string>> sections;
        std::string tail;
        AcGePoint3d origin;  // a block's base point, from its begin entity (DXF)
        bool hasOrigin = false;
        std::wstring layerName, linetypeName;  // a chunk's: names as its object's file spelled them
        // A block record taken for a begin entity that named as its owner a handle several block
        // records had, none alone of its name: the name the begin gave.
        bool begunAmbiguously = false;
        std::wstring begunAs;
    };
    std::unique_ptr<More> pMore;
    More& more()
    {
        if (!pMore) pMore.reset(new More());
        return *pMore;
    }
    AcDbObject* pObj = nullptr;
    AcDbObjectId id;
    bool added = false, existing = false;
    bool cut = false;  // the last object of a file cut short: its record may be cut too
};

// An object's DWG record, wherever it is kept.
std::pair<const unsigned char*, size_t> dwgRecordOf(const FileObject& o)
{
    if (o.pDwg || !o.pMore) return std::make_pair(o.pDwg, o.nDwg);
    return std::make_pair(o.pMore->dwg.data(), o.pMore->dwg.size());
}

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

// --- CRC of a DWG chunk -----------------------------------------------------

// The check sum runs over every byte of a drawing on open and on save. Table-driven, eight bytes a
// step (each table carries a byte's remainder one byte further); where the processor multiplies
// without carries, long runs are folded sixteen bytes at a time instead (the same sums).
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

// The remainder c carried over the n bytes at p (neither inverted in nor out).
Adesk::UInt32 crcBytes(Adesk::UInt32 c, const unsigned char* p, size_t n)
{
    static const CrcTables tables;
    const auto& t = tables.t;
    for (; n >= 8; n -= 8, p += 8) {
        const Adesk::UInt32 lo = c ^ (Adesk::UInt32(p[0]) | Adesk::UInt32(p[1]) << 8 |
                                      Adesk::UInt32(p[2]) << 16 | Adesk::UInt32(p[3]) << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) c = (c >> 8) ^ t[0][(c ^ *p) & 0xFF];
    return c;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZHOST_CRC_FOLD 1

// Folding: sixteen bytes held as a polynomial S (byte 0's lowest bit its highest term, as the
// check sum reads them) followed by d bits D stand for S x^d + D; with S split into halves L
// (bytes 0-7) and H, that is L (x^(d+64) mod P) + H (x^d mod P) + D modulo the generator P, a
// product of at most 128 bits again. The constants are worked out here rather than written down.
struct CrcFoldKeys
{
    // x^power modulo P, placed as a 64-bit lane holds a half (x^k at bit 63 - k) and divided by x:
    // a product of two such lanes comes out one place over, times x.
    static uint64_t key(int power)
    {
        uint64_t r = 1;  // x^(power - 1) modulo P, P = x^32 + 0x04C11DB7
        for (int i = 1; i < power; ++i) {
            r <<= 1;
            if (r & (uint64_t(1) << 32)) r ^= 0x104C11DB7ull;
        }
        uint64_t lane = 0;
        for (int k = 0; k < 32; ++k)
            if (r >> k & 1) lane |= uint64_t(1) << (63 - k);
        return lane;
    }
    uint64_t by128[2] = {key(128 + 64), key(128)};  // one block on
    uint64_t by256[2] = {key(256 + 64), key(256)};
    uint64_t by384[2] = {key(384 + 64), key(384)};
    uint64_t by512[2] = {key(512 + 64), key(512)};     // four blocks on
    uint64_t by2048[2] = {key(2048 + 64), key(2048)};  // sixteen blocks on
};

__attribute__((target("pclmul,sse2"))) inline __m128i crcFold(__m128i s, __m128i keys, __m128i d)
{
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(s, keys, 0x00), _mm_clmulepi64_si128(s, keys, 0x11)), d);
}

// The remainder c carried over n bytes at p, n a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse2"))) Adesk::UInt32 crcFolded(Adesk::UInt32 c, const unsigned char* p,
                                                               size_t n)
{
    static const CrcFoldKeys keys;
    const __m128i k128 = _mm_set_epi64x(int64_t(keys.by128[1]), int64_t(keys.by128[0]));
    const __m128i k512 = _mm_set_epi64x(int64_t(keys.by512[1]), int64_t(keys.by512[0]));
    auto load = [](const unsigned char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    // The remainder so far joins the first bytes.
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(c)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; n -= 64, p += 64) {
        x0 = crcFold(x0, k512, load(p));
        x1 = crcFold(x1, k512, load(p + 16));
        x2 = crcFold(x2, k512, load(p + 32));
        x3 = crcFold(x3, k512, load(p + 48));
    }
    __m128i x = crcFold(crcFold(crcFold(x0, k128, x1), k128, x2), k128, x3);
    for (; n >= 16; n -= 16, p += 16) x = crcFold(x, k128, load(p));
    // What the folds leave is itself sixteen bytes of the message, read from a remainder of 0.
    unsigned char rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
    return crcBytes(0, rest, sizeof rest);
}

bool crcCanFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return can;
}

// Where the processor multiplies four blocks at once (512-bit registers), long runs are folded
// sixty-four bytes a register, four registers a step; the same sums again.
bool crcCanFoldWide()
{
    static const bool can = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq") &&
                            __builtin_cpu_supports("pclmul");
    return can;
}

__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i crcFoldWide(__m512i s, __m512i keys, __m512i d)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(s, keys, 0x00),
                                     _mm512_clmulepi64_epi128(s, keys, 0x11), d, 0x96);  // the three xored
}

// The remainder c carried over n bytes at p, n a multiple of 16 and at least 256.
__attribute__((target("avx512f,vpclmulqdq,pclmul,sse2"))) Adesk::UInt32 crcFoldedWide(Adesk::UInt32 c,
                                                                                      const unsigned char* p,
                                                                                      size_t n)
{
    static const CrcFoldKeys keys;
    const __m128i k128 = _mm_set_epi64x(int64_t(keys.by128[1]), int64_t(keys.by128[0]));
    const __m128i k256 = _mm_set_epi64x(int64_t(keys.by256[1]), int64_t(keys.by256[0]));
    const __m128i k384 = _mm_set_epi64x(int64_t(keys.by384[1]), int64_t(keys.by384[0]));
    const int64_t h512 = int64_t(keys.by512[1]), l512 = int64_t(keys.by512[0]);
    const int64_t h2048 = int64_t(keys.by2048[1]), l2048 = int64_t(keys.by2048[0]);
    const __m512i k512 = _mm512_set_epi64(h512, l512, h512, l512, h512, l512, h512, l512);
    const __m512i k2048 = _mm512_set_epi64(h2048, l2048, h2048, l2048, h2048, l2048, h2048, l2048);
    // The remainder so far joins the first bytes.
    __m512i x0 = _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(c))));
    __m512i x1 = _mm512_loadu_si512(p + 64), x2 = _mm512_loadu_si512(p + 128),
            x3 = _mm512_loadu_si512(p + 192);
    p += 256;
    n -= 256;
    for (; n >= 256; n -= 256, p += 256) {
        x0 = crcFoldWide(x0, k2048, _mm512_loadu_si512(p));
        x1 = crcFoldWide(x1, k2048, _mm512_loadu_si512(p + 64));
        x2 = crcFoldWide(x2, k2048, _mm512_loadu_si512(p + 128));
        x3 = crcFoldWide(x3, k2048, _mm512_loadu_si512(p + 192));
    }
    __m512i x = crcFoldWide(crcFoldWide(crcFoldWide(x0, k512, x1), k512, x2), k512, x3);
    for (; n >= 64; n -= 64, p += 64) x = crcFoldWide(x, k512, _mm512_loadu_si512(p));
    // The register's four blocks, the first three carried on to the last.
    alignas(64) unsigned char blocks[64];
    _mm512_store_si512(blocks, x);
    const __m128i zero = _mm_setzero_si128();
    __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 48));
    r = _mm_xor_si128(r, crcFold(_mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 32)), k128, zero));
    r = _mm_xor_si128(r, crcFold(_mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 16)), k256, zero));
    r = _mm_xor_si128(r, crcFold(_mm_load_si128(reinterpret_cast<const __m128i*>(blocks)), k384, zero));
    for (; n >= 16; n -= 16, p += 16)
        r = crcFold(r, k128, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    unsigned char rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), r);
    return crcBytes(0, rest, sizeof rest);
}
#endif

Adesk::UInt32 crc32(const unsigned char* p, size_t n)
{
    Adesk::UInt32 c = 0xFFFFFFFFu;
#ifdef ZHOST_CRC_FOLD
    if (n >= 64 && crcCanFold()) {
        const size_t whole = n & ~size_t(15);
        c = whole >= 256 && crcCanFoldWide() ? crcFoldedWide(c, p, whole) : crcFolded(c, p, whole);
        p += whole;
        n -= whole;
    }
#endif
    return ~crcBytes(c, p, n);
}

void putU32(std::string& out, Adesk::UInt32 v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
// The bytes of a DWG form as a reader takes them: from memory, or from a file as they are needed
// (one that cannot first be read whole into memory is read as its objects need it).
class DwgInput
{
public:
    virtual ~DwgInput() = default;
    // The next n bytes; false (and nothing to rely on in p) when fewer are left.
    virtual bool take(void* p, size_t n) = 0;
    // Whether n more bytes are there, asked before room is made for them.
    virtual bool holds(size_t n) const = 0;
    // The next n bytes where they lie, staying there while the drawing is read; null (nothing
    // taken) when the input does not keep its bytes in memory or fewer are left.
    virtual const unsigned char* takeInPlace(size_t) { return nullptr; }
    // The next n bytes where they lie until the next call, and where they start in the input (at);
    // null (nothing taken) when the input cannot give them again (again) or fewer are left.
    virtual const unsigned char* takeBriefly(size_t, size_t& /*at*/) { return nullptr; }
    // Once every chunk is taken: n bytes taken briefly before, from where they started, lying
    // where they are answered until the next call; null when the input no longer holds them.
    virtual const unsigned char* again(size_t /*at*/, size_t /*n*/) { return nullptr; }
};

class DwgBytesInput : public DwgInput
{
public:
    explicit DwgBytesInput(std::string_view bytes) : mBytes(bytes) {}
    bool take(void* p, size_t n) override
    {
        const unsigned char* at = takeInPlace(n);
        if (!at) return false;
        if (n) std::memcpy(p, at, n);
        return true;
    }
    bool holds(size_t n) const override { return mBytes.size() - mPos >= n; }
    const unsigned char* takeInPlace(size_t n) override
    {
        if (!holds(n)) return nullptr;
        const unsigned char* at = reinterpret_cast<const unsigned char*>(mBytes.data()) + mPos;
        mPos += n;
        return at;
    }

private:
    std::string_view mBytes;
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

// A drawing file of the binary form read through a window of a few hundred kilobytes, twice: its
// chunks in turn as its objects are found, then each object's record again as that object is
// read. The whole file is never held in memory: room the size of the drawing, taken afresh,
// costs a fault per page and several times the reading of its bytes. Nor is the file mapped: a
// page of a mapping that another program cuts off the file (truncating it while it is read) ends
// the process when touched. A file that shrinks as it is read gives what it still held.
class DwgFileWindow : public DwgInput
{
public:
    // The file (its descriptor stays the caller's) of the size it had when opened.
    DwgFileWindow(int fd, size_t size) : mFd(fd), mnLeft(size), mRoom(new unsigned char[kWindow]) {}
    bool take(void* p, size_t n) override
    {
        size_t at = 0;
        const unsigned char* from = takeBriefly(n, at);
        if (!from) return false;
        if (n) std::memcpy(p, from, n);
        return true;
    }
    bool holds(size_t n) const override { return mnLeft >= n; }
    const unsigned char* takeBriefly(size_t n, size_t& at) override
    {
        if (!holds(n)) return nullptr;
        if (mnEnd - mnPos < n && !fill(n)) {
            mnLeft = 0;
            return nullptr;
        }
        const unsigned char* p = mRoom.get() + mnPos;
        at = mnRoomAt + mnPos;
        mnPos += n;
        mnLeft -= n;
        return p;
    }
    const unsigned char* again(size_t at, size_t n) override
    {
        if (mbTaking) {  // the chunks are all taken: the room now holds what is read again
            mbTaking = false;
            mnRoomAt = mnEnd = 0;
        }
        if (at >= mnRoomAt && n <= mnEnd && at - mnRoomAt <= mnEnd - n) return mRoom.get() + (at - mnRoomAt);
        // n was taken from the file before: room for it is no more than the file held.
        grow(n, 0);
        mnRoomAt = at;
        mnEnd = readAt(at, 0, n);
        return mnEnd >= n ? mRoom.get() : nullptr;
    }

private:
    static constexpr size_t kWindow = size_t(256) << 10;

    // Makes the room hold at least n bytes from the next one on (n the file holds), reading as
    // many as fit.
    bool fill(size_t n)
    {
        if (mnPos > 0) {
            std::memmove(mRoom.get(), mRoom.get() + mnPos, mnEnd - mnPos);
            mnRoomAt += mnPos;
            mnEnd -= mnPos;
            mnPos = 0;
        }
        grow(n, mnEnd);
        mnEnd = readAt(mnRoomAt + mnEnd, mnEnd, n);
        return mnEnd >= n;
    }
    // Room for at least n bytes, its first nKeep kept.
    void grow(size_t n, size_t nKeep)
    {
        if (n <= mnRoom) return;
        std::unique_ptr<unsigned char[]> p(new unsigned char[n]);
        if (nKeep) std::memcpy(p.get(), mRoom.get(), nKeep);
        mRoom.swap(p);
        mnRoom = n;
    }
    // Reads the file from offset at into the room from `into` on, until it holds at least n bytes
    // or the room is full or the file ends; answers how far the room is filled.
    size_t readAt(size_t at, size_t into, size_t n)
    {
        while (into < n) {
            const ssize_t got = pread(mFd, mRoom.get() + into, mnRoom - into, off_t(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            into += size_t(got);
            at += size_t(got);
        }
        return into;
    }

    int mFd;
    size_t mnLeft;  // bytes of the file not yet taken
    // The window: bytes [mnPos, mnEnd) are the next ones. Not cleared when made: every byte is read
    // into before it is taken.
    std::unique_ptr<unsigned char[]> mRoom;
    size_t mnRoom = kWindow;
    size_t mnRoomAt = 0;  // where the room's first byte lies in the file
    size_t mnPos = 0, mnEnd = 0;
    bool mbTaking = true;
};

bool getU32(DwgInput& in, Adesk::UInt32& v)
{
    unsigned char b[4];
    if (!in.take(b, 4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= Adesk::UInt32(b[i]) << (8 * i);
    return true;
}

// The mark that starts every chunk of the DWG form ("CHNK").
constexpr Adesk::UInt32 kChunkMark = 0x4B4E4843;
constexpr size_t kChunkHeadSize = 16;

// A drawing written to a file goes out in pieces of about this size, each made in room kept from
// the last: the file's whole bytes are never held in memory at once, nor is memory the size of the
// drawing taken afresh from the system at every save.
constexpr size_t kPieceSize = size_t(1) << 20;

// The DWG form as it is made: its head, then each chunk's head (mark, size, check sums) beside its
// bytes as the filer wrote them. Into a file (pOut), the chunks go out a piece at a time as they
// are made; otherwise each is kept at its exact size and joined only at the end, into a string of
// the exact size: a drawing of many thousand objects is not copied again and again into a growing
// string.
struct DwgForm
{
    struct Chunk
    {
        std::string head;  // mark, size, check sum of the bytes, check sum of the head
        std::vector<unsigned char> data;
    };
    std::string head;
    std::vector<Chunk> chunks;
    std::ostream* pOut = nullptr;
    std::string piece;  // into a file: what is not yet written

    // A chunk: its mark, size and check sum, then the check sum of those, then its bytes (copied:
    // the caller's room is used again for the next chunk).
    void add(const std::vector<unsigned char>& data)
    {
        Chunk c;
        putU32(c.head, kChunkMark);
        putU32(c.head, Adesk::UInt32(data.size()));
        putU32(c.head, crc32(data.data(), data.size()));
        putU32(c.head, crc32(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size()));
        if (!pOut) {
            c.data = data;
            chunks.push_back(std::move(c));
            return;
        }
        if (piece.capacity() < kPieceSize) piece.reserve(kPieceSize + kPieceSize / 2);
        if (!head.empty()) {  // the form's own head goes before the first chunk
            piece += head;
            head.clear();
        }
        piece += c.head;
        piece.append(reinterpret_cast<const char*>(data.data()), data.size());
        if (piece.size() >= kPieceSize) flush();
    }
    // Into a file: writes what is not yet written.
    bool flush()
    {
        if (pOut && !piece.empty()) pOut->write(piece.data(), std::streamsize(piece.size()));
        piece.clear();
        return !pOut || bool(*pOut);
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

// Whether another record of the table has the name: a damaged file's record naming itself after
// another keeps the name it was placed under, or the table would hold two records of one name.
bool nameTakenInTable(AcDbSymbolTableRecord* pRec, const std::wstring& name)
{
    AcDbObject* pOwner = nullptr;
    if (acdbOpenAcDbObject(pOwner, pRec->ownerId(), AcDb::kForRead) != Acad::eOk) return false;
    AcDbObjectId other;
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(pOwner);
    const bool taken = pTable && pTable->getAt(name.c_str(), other) == Acad::eOk && other != pRec->objectId();
    pOwner->close();
    return taken;
}

typedef std::vector<std::pair<std::wstring, std::string>> KeptSections;

// A linetype of the binary form filed before its pattern's head was: what a DXF file gave of it
// stayed among the items the record keeps (in its class's section, or in the one section of a
// record without markers). Those items become its fields, taken out of what it keeps, so that a
// save writes each group once.
bool takePatternHead(AcDbLinetypeTableRecord* pLinetype, KeptSections& sections)
{
    for (size_t i = 0; i < sections.size(); ++i) {
        HostDxfFiler in, head, rest;
        if (!in.setText(sections[i].second)) continue;
        const bool whole = sections[i].first.empty() && (in.itemCount() == 0 || in.item(0).code != 100);
        if (sections[i].first != L"AcDbLinetypeTableRecord" && !whole) continue;
        std::set<int> taken;
        for (size_t k = 0; k < in.itemCount(); ++k) {
            const int code = in.item(k).code;
            const bool field = code == 70 || code == 3 || code == 72 || code == 73 || code == 40;
            (field && taken.insert(code).second ? head : rest).appendItem(code, in.item(k).value);
        }
        if (taken.empty()) return true;
        const bool ok = zhost::dxfIn(&head, [pLinetype](ZHostFields& fl) {
                            return fl.subclass(L"AcDbLinetypeTableRecord") &&
                                   ZHostRecordAccess::linetypeFields(*pLinetype, fl);
                        }) == Acad::eOk;
        sections[i].second = rest.takeText();
        // A section left empty stands only beside sections passed over, to keep their place.
        const bool passed =
            !whole && std::any_of(sections.begin(), sections.end(),
                                  [](const KeptSections::value_type& s) { return s.first.empty(); });
        if (sections[i].second.empty() && !passed) sections.erase(sections.begin() + long(i));
        return ok;
    }
    return true;
}

// Where a DXF table record's name stands among its items [from, to) (up to the next object): the
// first 2 of its own class's section (ownMarker), as DXF names a record; where that has none, the
// first 2 of the common section, as the stand-in's older files named it; in a record without
// markers, its first 2. The sections are found as the fields' reader finds them. Any other 2 is an
// item the record keeps where it stood: taken for the name, a save would give the record another.
// Without ownMarker (a kind the stand-in has no record class of), the record's first 2.
struct RecordName
{
    size_t at;    // the item, or kNoName
    bool common;  // it stands in the common section (or in a record without markers)
};
const size_t kNoName = size_t(-1);
template <class Code, class Value>
RecordName recordNameAt(size_t from, size_t to, Code code, Value value, const std::string& ownMarker)
{
    size_t end = from;
    bool markers = false;
    for (; end < to && code(end) != 0; ++end) markers = markers || code(end) == 100;
    auto sectionEnd = [&](size_t k) {
        while (k < end && code(k) != 100) ++k;
        return k;
    };
    auto firstName = [&](size_t k, size_t stop) {
        while (k < stop && code(k) != 2) ++k;
        return k < stop ? k : kNoName;
    };
    if (!markers || ownMarker.empty()) return RecordName{firstName(from, end), true};
    auto section = [&](size_t k, const std::string& marker, size_t& lo, size_t& hi) {
        for (; k < end; ++k)
            if (code(k) == 100 && value(k) == marker) {
                lo = k + 1;
                hi = sectionEnd(lo);
                return true;
            }
        return false;
    };
    size_t commonLo = from, commonHi = from, ownLo = from, ownHi = from;
    section(from, "AcDbSymbolTableRecord", commonLo, commonHi);
    section(commonHi, ownMarker, ownLo, ownHi);
    const size_t own = firstName(ownLo, ownHi);
    return own != kNoName ? RecordName{own, false} : RecordName{firstName(commonLo, commonHi), true};
}

// The fields the stand-in keeps for symbol-table records (the record classes
// file nothing of their own), in one description for both forms. Each record
// has its class's section after the common one, as DXF gives it; what else a
// file's record holds (a text style's font, a dimension style's other values)
// is kept with the record. pFileSections, reading the binary form, are the
// sections the record's chunk kept. nameInCommon, reading DXF: the record's
// name stands in its common section (recordNameAt).
bool recordFields(AcDbObject* pObj, ZHostFields& f, AcDbDatabase* pDb, KeptSections* pFileSections = nullptr,
                  bool nameInCommon = false)
{
    AcDbSymbolTableRecord* pRec = AcDbSymbolTableRecord::cast(pObj);
    if (!pRec) return true;
    std::wstring name;
    if (!f.reading()) name = ZHostRecordAccess::name(pObj->objectId().asOldId());
    // The stand-in's older files name a record in the common section (and give a block its base point).
    if (!f.subclass(L"AcDbSymbolTableRecord")) return false;
    const bool older = f.dxf() && f.reading() && nameInCommon;
    if ((older && !f.string(2, name)) || !f.subclass(pObj->isA()->name()) || (!older && !f.string(2, name)))
        return false;
    if (f.reading() && !name.empty() && !nameTakenInTable(pRec, name)) pRec->setName(name.c_str());
    if (AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(pObj)) {
        Adesk::Int16 color = Adesk::Int16(pLayer->color().colorIndex()), flags = 0;
        Adesk::Int16 weight = Adesk::Int16(pLayer->lineWeight());
        flags = Adesk::Int16((pLayer->isFrozen() ? 1 : 0) | (pLayer->isLocked() ? 4 : 0));
        std::wstring linetype;
        if (!f.reading())
            linetype = zhost::nameAsRead(pObj, &ZHostKept::linetypeName, pLayer->linetypeObjectId());
        // A layer that is off has a negative colour, as DXF has it.
        if (!f.reading() && pLayer->isOff()) color = Adesk::Int16(-color);
        if (f.dxf() && !f.reading() && linetype.empty()) linetype = L"Continuous";
        if (!(f.int16(70, flags) && f.int16(62, color) && f.string(6, linetype) && f.int16(370, weight)))
            return false;
        if (f.reading()) {
            AcCmColor c;
            c.setColorIndex(Adesk::UInt16(color < 0 ? -color : color));
            pLayer->setColor(c);
            pLayer->setIsOff(color < 0);
            pLayer->setIsFrozen((flags & 1) != 0);
            pLayer->setIsLocked((flags & 4) != 0);
            pLayer->setLineWeight(zhost::lineWeightOf(weight));
            // A linetype the file names but does not hold is made, as other programs do.
            const AcDbObjectId lt = zhost::recordNamed(pDb, false, linetype);
            if (!lt.isNull()) pLayer->setLinetypeObjectId(lt);
            zhost::keepSpelling(pObj, &ZHostKept::linetypeName, linetype, lt);
        }
    } else if (AcDbLinetypeTableRecord* pLinetype = AcDbLinetypeTableRecord::cast(pObj)) {
        if (f.reading() && !f.dxf() && !f.more())
            return !pFileSections || takePatternHead(pLinetype, *pFileSections);
        if (!ZHostRecordAccess::linetypeFields(*pLinetype, f)) return false;
    } else if (AcDbDimStyleTableRecord* pStyle = AcDbDimStyleTableRecord::cast(pObj)) {
        // The sizes a dimension is drawn with; a record filed before they were kept has none and
        // keeps a new style's. A size out of range keeps it too.
        double arrow = pStyle->dimasz(), text = pStyle->dimtxt();
        if (f.reading() && !f.dxf() && !f.more()) return true;
        if (!(f.real(41, arrow) && f.real(140, text))) return false;
        if (f.reading()) {
            pStyle->setDimasz(arrow);
            pStyle->setDimtxt(text);
        }
    } else if (AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(pObj)) {
        // DXF gives a block's base point to its begin entity; the stand-in's older files gave it here.
        AcGePoint3d origin = pBlock->origin();
        Adesk::Int16 units = Adesk::Int16(pBlock->blockInsertUnits());
        const bool withOrigin = !f.dxf() || older;
        if (!((!withOrigin || f.finitePoint(10, origin)) && f.int16(70, units))) return false;
        if (f.reading()) {
            if (withOrigin) pBlock->setOrigin(origin);
            if (units >= 0 && units <= 24) pBlock->setBlockInsertUnits(AcDb::UnitsValue(units));
        }
    }
    return true;
}

int liveRecords(AcDbObject* pTable, const std::vector<AcDbObject*>& all)
{
    int n = 0;
    for (AcDbObject* p : all) n += p->ownerId() == pTable->objectId() && !p->isErased() ? 1 : 0;
    return n;
}

// A table's head: its count of records (as written; a file's is passed over).
bool tableFields(AcDbObject* pTable, ZHostFields& f, AcDbDatabase* pDb)
{
    Adesk::Int16 count = 0;
    if (!f.reading() && pDb)
        count = Adesk::Int16(std::min(liveRecords(pTable, zhost::databaseObjects(pDb)), 32767));
    return f.subclass(L"AcDbSymbolTable") && f.int16(70, count);
}

// A dictionary's entries; read, they were already taken when the drawing was placed.
bool dictionaryFields(AcDbDictionary* pDict, ZHostFields& f)
{
    if (!f.subclass(L"AcDbDictionary")) return false;
    std::wstring key;
    AcDbObjectId id;
    if (f.reading()) {
        while (f.present(3)) {
            f.string(3, key);
            if (f.present(350))
                f.id(350, id);
            else if (f.present(360))
                f.id(360, id);
        }
        return true;
    }
    std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
    for (; !it->done(); it->next()) {
        key = it->name();
        id = it->objectId();
        if (!f.string(3, key) || !f.id(350, id)) return false;
    }
    return true;
}

bool isContainer(AcDbObject* p)
{
    return AcDbSymbolTable::cast(p) || AcDbDictionary::cast(p);
}

// What a proxy keeps: the form, how, and the record.
struct ProxyRecord
{
    ZHostDrawing::Form form;
    ZHostKeptAs keptAs;
    const std::string* pRecord;
    bool entity;
};
bool proxyRecord(AcDbObject* p, ProxyRecord& out)
{
    if (AcDbProxyObject* po = AcDbProxyObject::cast(p)) {
        out = ProxyRecord{po->form, po->keptAs,
                          po->form == ZHostDrawing::kDwg ? &po->dwgRecord : &po->dxfRecord, false};
        return true;
    }
    if (AcDbProxyEntity* pe = AcDbProxyEntity::cast(p)) {
        out = ProxyRecord{pe->form, pe->keptAs,
                          pe->form == ZHostDrawing::kDwg ? &pe->dwgRecord : &pe->dxfRecord, true};
        return true;
    }
    return false;
}

// A proxy's records, to be filled (null for an object that is no proxy).
struct ProxyRecordRef
{
    std::string* dwg = nullptr;
    std::string* dxf = nullptr;
};
ProxyRecordRef proxyRecordOf(AcDbObject* p)
{
    if (AcDbProxyObject* po = AcDbProxyObject::cast(p)) return ProxyRecordRef{&po->dwgRecord, &po->dxfRecord};
    if (AcDbProxyEntity* pe = AcDbProxyEntity::cast(p)) return ProxyRecordRef{&pe->dwgRecord, &pe->dxfRecord};
    return ProxyRecordRef();
}

// The record of an object: the host's fields, or the stand-in's for containers.
Acad::ErrorStatus dwgOutRecord(AcDbObject* p, HostDwgFiler& f)
{
    ProxyRecord kept;
    if (proxyRecord(p, kept)) {
        if (kept.form != ZHostDrawing::kDwg || kept.keptAs == ZHostKeptAs::kDamagedChunk)
            return Acad::eNotApplicable;
        // The record as it was read, value for value.
        std::vector<unsigned char> data = f.takeData();
        data.insert(data.end(), kept.pRecord->begin(), kept.pRecord->end());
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
    ProxyRecord kept;
    if (proxyRecord(p, kept)) {
        // A record the binary form holds has no DXF text: such a drawing saves in that form only.
        if (kept.form != ZHostDrawing::kDxf) return Acad::eNotApplicable;
        return f.appendText(*kept.pRecord) ? Acad::eOk : Acad::eInvalidInput;
    }
    AcDbDatabase* pDb = p->database();
    Acad::ErrorStatus es;
    if (AcDbSymbolTableRecord::cast(p))
        es = zhost::dxfOut(
            &f, [p](ZHostFields& fl) { return recordFields(p, fl, nullptr); }, p);
    else if (AcDbDictionary* pDict = AcDbDictionary::cast(p))
        es = zhost::dxfOut(
            &f, [pDict](ZHostFields& fl) { return dictionaryFields(pDict, fl); }, p);
    else if (AcDbSymbolTable::cast(p))
        es = zhost::dxfOut(
            &f, [p, pDb](ZHostFields& fl) { return tableFields(p, fl, pDb); }, p);
    else
        es = p->dxfOutFields(&f);
    const ZHostKept* pKept = zhost::keptOf(p);
    if (es == Acad::eOk && pKept && !pKept->tail.empty() && !f.appendText(pKept->tail))
        es = Acad::eInvalidInput;
    return es;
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

// The live objects of the database in the order they were added, with their names in their owners.
std::vector<Saved> liveObjects(AcDbDatabase* pDb)
{
    std::vector<Saved> out;
    for (AcDbObject* p : zhost::databaseObjects(pDb)) {
        if (p->isErased()) continue;
        Saved s{p, classNameOf(p), dxfNameOf(p), L""};
        if (const ACHAR* name = ZHostRecordAccess::name(p->objectId().asOldId())) s.key = name;
        std::string rest;
        if (isProxyTable(s) && zhost::keptOf(p))
            s.key = zhost::dxfText(takeItem(zhost::keptOf(p)->head, 2, rest));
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

// DXF gives several kinds one name, and a record of one of these is told its kind by its markers
// (dimensionClass, ofAnotherPolyline), not by the class row of its name.
bool toldByMarkers(const std::wstring& dxfName)
{
    return dxfName == L"DIMENSION" || dxfName == L"POLYLINE" || dxfName == L"VERTEX";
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
    // A row is found by its DXF name; of a name the markers tell apart, by its class too: such a row
    // is its class's alone, and counts no record kept of another kind (a dimension or a polyline of a
    // kind the stand-in has no class of), which a read does not give its class.
    auto key = [](const ClassRow& r) {
        return std::make_pair(r.dxfName, toldByMarkers(r.dxfName) ? r.name : std::wstring());
    };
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
        if (found == out.end()) found = out.insert(out.end(), row);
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
        for (size_t i = 0; i < mObjs.size(); ++i) {
            mIndex[mObjs[i].pObj->objectId().asOldId()] = i;
            mOwned[mObjs[i].pObj->ownerId().asOldId()].push_back(i);
        }
    }

    Acad::ErrorStatus write(std::string& out)
    {
        // Each block's begin and end entities the drawing does not keep take handles past the objects'.
        mNextHandle = zhost::handseed(mpDb);
        Adesk::Int64 handseed = mNextHandle;
        for (const Saved& s : mObjs)
            if (AcDbBlockTableRecord::cast(s.pObj)) {
                const ZHostKept* pKept = zhost::keptOf(s.pObj);
                handseed += (pKept && !pKept->blockBegin.empty() ? 0 : 1) +
                            (pKept && !pKept->blockEnd.empty() ? 0 : 1);
            }
        header(handseed);
        classes();
        tables();
        blocks();
        section(L"ENTITIES");
        for (AcDbObjectId id : blockEntities(mpDb->blockTableId(), true)) entity(id);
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
                auto it = mIndex.find((mpDb->*k.table)().asOldId());
                if (it != mIndex.end()) table(mObjs[it->second], k.kind);
            }
            for (const Saved& s : mObjs)
                if (isProxyTable(s) && s.key == k.kind) table(s, k.kind);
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

    // A block's entities in their order (model space's only when asked).
    std::vector<AcDbObjectId> blockEntities(AcDbObjectId blockTableId, bool modelSpace)
    {
        std::vector<AcDbObjectId> out;
        for (size_t i : mOwned[blockTableId.asOldId()]) {
            AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(mObjs[i].pObj);
            if (!pBlock || isModelSpace(mObjs[i]) != modelSpace) continue;
            for (AcDbObjectId id : ZHostRecordAccess::entities(pBlock)) out.push_back(id);
        }
        return out;
    }
    static bool isModelSpace(const Saved& s) { return zhost::upperKey(s.key.c_str()) == L"*MODEL_SPACE"; }
    bool ownedByEntityOrBlock(AcDbObject* p)
    {
        AcDbObject* pOwner = zhost::objectOf(p->ownerId().asOldId());
        return pOwner && !pOwner->isErased() &&
               (AcDbEntity::cast(pOwner) || AcDbBlockTableRecord::cast(pOwner));
    }
    // An entity, then the entities it owns (a polyline's vertices, an insert's attributes).
    void entity(AcDbObjectId id)
    {
        auto it = mIndex.find(id.asOldId());
        if (it != mIndex.end() && AcDbEntity::cast(mObjs[it->second].pObj)) entity(mObjs[it->second]);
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
                keptBlockEntity(pKept->blockBegin, pBlock->objectId());
            } else {
                f.writeString(AcDb::DxfCode(5), hexHandle(mNextHandle++).c_str());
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
            if (!isModelSpace(s))
                for (AcDbObjectId id : ZHostRecordAccess::entities(pBlock)) entity(id);
            f.writeString(AcDb::DxfCode(0), L"ENDBLK");
            if (pKept && !pKept->blockEnd.empty()) {
                keptBlockEntity(pKept->blockEnd, pBlock->objectId());
            } else {
                f.writeString(AcDb::DxfCode(5), hexHandle(mNextHandle++).c_str());
                f.writeObjectId(AcDb::DxfCode(330), pBlock->objectId());
                f.writeString(AcDb::DxfCode(100), L"AcDbEntity");
                f.writeString(AcDb::DxfCode(8), L"0");
                f.writeString(AcDb::DxfCode(100), L"AcDbBlockEnd");
            }
        }
        endsec();
    }

    // A block's begin or end entity kept as the file had it, its owner the block's record as it
    // stands now (a damaged file may have named another object, or a record given a new handle).
    void keptBlockEntity(const std::string& kept, AcDbObjectId blockId)
    {
        HostDxfFiler in;
        if (!in.setText(kept)) {
            fail(Acad::eInvalidInput);
            return;
        }
        bool owner = false;
        for (size_t i = 0; i < in.itemCount(); ++i) {
            const int code = in.item(i).code;
            if (code == 330 && !owner) {
                owner = true;
                f.writeObjectId(AcDb::DxfCode(330), blockId);
            } else {
                f.appendItem(code, in.item(i).value);
            }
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
            auto owner = pOwner ? mIndex.find(pOwner->objectId().asOldId()) : mIndex.end();
            if (owner != mIndex.end() &&
                (AcDbSymbolTable::cast(pOwner) || isProxyTable(mObjs[owner->second])))
                continue;
            object(s);
        }
        endsec();
    }

    AcDbDatabase* mpDb;
    std::ostream* mpOut;
    HostDxfFiler f;
    std::vector<Saved> mObjs;
    std::map<Adesk::Int64, size_t> mIndex;               // by id
    std::map<Adesk::Int64, std::vector<size_t>> mOwned;  // by owner id, in the order added
    std::set<AcDbObject*> mWritten;
    Adesk::Int64 mNextHandle = 0;
    Acad::ErrorStatus mEs = Acad::eOk;

public:
    AcDbObject* mWhy = nullptr;  // an object kept in the other form, or holding a non-finite real
};

// Text (DXF kept as it stood) in a chunk: its length, then its bytes.
void putText(HostDwgFiler& f, const std::string& text)
{
    f.writeInt32(Adesk::Int32(text.size()));
    f.writeBytes(text.data(), text.size());
}
bool getText(HostDwgFiler& f, std::string& text)
{
    Adesk::Int32 n = 0;
    if (f.readInt32(&n) != Acad::eOk || n < 0 || size_t(n) > f.data().size() - f.position()) return false;
    text.assign(size_t(n), '\0');
    return f.readBytes(n ? &text[0] : nullptr, size_t(n)) == Acad::eOk;
}
std::wstring getString(HostDwgFiler& f, bool& ok)
{
    ACHAR* p = nullptr;
    ok = ok && f.readString(&p) == Acad::eOk;
    std::wstring s = p ? p : L"";
    acutDelBuffer(p);
    return s;
}
// A string's characters as the binary form holds them (n of 32 bits each at chars), up to the first
// null one.
void charsOf(const unsigned char* chars, size_t n, std::wstring& s)
{
    size_t len = 0;
    for (Adesk::UInt32 c; len < n; ++len) {
        std::memcpy(&c, chars + 4 * len, 4);
        if (c == 0) break;
    }
    s.resize(len);
    for (size_t i = 0; i < len; ++i) {
        Adesk::UInt32 c;
        std::memcpy(&c, chars + 4 * i, 4);
        s[i] = ACHAR(c);
    }
}
// For a filer reading the bytes at `bytes` in place: the filer checks the next value is a string
// and passes over it; answers where its characters lie and how many the value holds (null when it
// does not read).
const unsigned char* stringInPlace(HostDwgFiler& f, const unsigned char* bytes, bool& ok, size_t& n)
{
    const size_t at = f.position();
    ok = ok && f.readString(nullptr) == Acad::eOk;
    if (!ok) return nullptr;
    // The string's tag, its count of characters, then each character in 32 bits.
    Adesk::UInt32 count;
    std::memcpy(&count, bytes + at + 1, 4);
    n = count;
    return bytes + at + 5;
}
// As getString, with the characters taken from where they lie (up to the first null one, as
// getString keeps them) into s, with no buffer of the filer's made and freed for each. s is empty
// when the string does not read.
void getStringInPlace(HostDwgFiler& f, const unsigned char* bytes, bool& ok, std::wstring& s)
{
    size_t n = 0;
    const unsigned char* chars = stringInPlace(f, bytes, ok, n);
    s.clear();
    if (chars) charsOf(chars, n, s);
}

// What an object keeps of a file, in a chunk: a flag, then the kept items, then (flag 2) the names
// as the file spelled them.
void putKept(HostDwgFiler& f, const ZHostKept* pKept)
{
    const bool spelled = pKept && !(pKept->layerName.empty() && pKept->linetypeName.empty());
    f.writeUInt8(pKept && !pKept->empty() ? (spelled ? 2 : 1) : 0);
    if (!pKept || pKept->empty()) return;
    putText(f, pKept->head);
    f.writeInt32(Adesk::Int32(pKept->sections.size()));
    for (const auto& section : pKept->sections) {
        f.writeString(section.first.c_str());
        putText(f, section.second);
    }
    putText(f, pKept->tail);
    putText(f, pKept->blockBegin);
    putText(f, pKept->blockEnd);
    if (!spelled) return;
    f.writeString(pKept->layerName.c_str());
    f.writeString(pKept->linetypeName.c_str());
}
bool getKept(HostDwgFiler& f, FileObject& o)
{
    Adesk::UInt8 any = 0;
    if (f.readUInt8(&any) != Acad::eOk) return false;
    if (!any) return true;
    Adesk::Int32 n = 0;
    FileObject::More& m = o.more();
    bool ok = getText(f, m.head) && f.readInt32(&n) == Acad::eOk;
    for (Adesk::Int32 i = 0; ok && i < n; ++i) {
        std::wstring name = getString(f, ok);
        std::string text;
        ok = ok && getText(f, text);
        if (ok) m.sections.emplace_back(name, std::move(text));
    }
    ok = ok && getText(f, m.tail) && getText(f, m.blockBegin) && getText(f, m.blockEnd);
    if (ok && any == 2) {
        m.layerName = getString(f, ok);
        m.linetypeName = getString(f, ok);
    }
    return ok;
}

// The kinds of chunk and how an object chunk holds its record.
enum ChunkKind : Adesk::UInt8
{
    kHeaderChunk = 'H',
    kObjectChunk = 'O',
    kEndChunk = 'E'
};
enum RecordForm : Adesk::UInt8
{
    kRecordValues = 0,  // the object's record, value after value
    kRecordDxf = 1,     // a record kept as DXF text
    kRecordDamaged = 2  // the bytes of a damaged chunk, kept as they are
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
                       std::wstring* pWhy, std::ostream* pOut = nullptr)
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

// --- reading ----------------------------------------------------------------

// A piece of the file that could be neither read nor kept: reported, and the drawing is not saved.
void lose(AcDbDatabase* pDb, ZHostDrawing::Report& report, const std::wstring& what)
{
    report.damaged.push_back(what);
    zhost::drawingState(pDb).lost.push_back(what);
}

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

// A drawing file being taken into a database: its objects, the ids they were given by handle, and
// what the read found.
struct Reading
{
    AcDbDatabase* pDb;
    std::vector<FileObject>& objs;
    ZHostDrawing::Form form;
    const std::map<std::wstring, ClassRow>& fileClasses;
    ZHostDrawing::Report& report;
    HostFilerFaults::HandleMap map;  // file handle to id
    zhost::HandleTable<FileObject*> byHandle;
    bool nodTaken = false;
    // The filer each DXF record is read through, one for all: its items' room, taken for the
    // largest record, is used again rather than taken afresh for every object.
    std::unique_ptr<HostDxfFiler> pRecordFiler;
    DwgInput* pIn = nullptr;  // where the records left in the file are taken again
    // Handles several of the file's objects had: the objects of each, in file order.
    std::unordered_map<Adesk::Int64, std::vector<FileObject*>> shared;
    // The owner taken for an object that names one of those handles as its owner.
    std::unordered_map<const FileObject*, const FileObject*> ownerTaken;
    // Those handles whose first object stands in the drawing beside another: what names one is
    // taken as the first, and is reported.
    HostFilerFaults::HandleSet watched;
    struct Ambiguity
    {
        size_t order;  // the naming object's place in the file
        std::wstring from, how;
        Adesk::Int64 handle;
        const FileObject* pTaken;
    };
    std::vector<Ambiguity> ambiguities;
    // The records placed in each table by name (its key upper-cased): the handle of the file's
    // first record of the name.
    std::map<std::pair<Adesk::Int64, std::wstring>, Adesk::Int64> recordNames;
};

std::wstring describe(const FileObject& o)
{
    return L"object " + hexHandle(o.handle) + L" (" + o.cls.str() + L")";
}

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
    // A DXF file's objects are of their DXF names.
    auto it = rowOf(o.cls.str(), r.form == ZHostDrawing::kDwg);
    if (it == r.fileClasses.end()) it = rowOf(o.dxfName.str(), false);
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
    return entity ? makeProxyOf<AcDbProxyEntity>(row, o.form, keptAs)
                  : makeProxyOf<AcDbProxyObject>(row, o.form, keptAs);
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
        // chunk keeps the class it names.
        const bool dimension =
            c ? c->dxfName() && std::wcscmp(c->dxfName(), L"DIMENSION") == 0 : dxfName == L"DIMENSION";
        if (o.form == ZHostDrawing::kDxf && dimension && !(c && o.damagedChunk)) {
            AcRxClass* told = dimensionClass(o, scratch);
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
        if (ofAnotherPolyline(o, dxfName, otherPolyline, scratch)) {
            // Nor is it of the class a chunk names (the polyface mesh's, or its vertex's).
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

// The objects by handle (the first of a handle given twice), and the keys of dictionary entries.
// An entry is the object of its handle that names the dictionary as its owner (of several, a
// damaged file's, the first not named yet). An object that entries name under several keys (a
// damaged file's: in items kept of a subclass of no known name, or in another object of its
// owner's handle) takes the first. A save writes that key for it, and no other before it, so that
// the next read takes the same.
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
            FileObject** pOne = r.byHandle.find(e.second);
            if (!pOne) continue;
            const std::vector<FileObject*>* pAll = sharedHandle(r, e.second);
            FileObject* pEntry = nullptr;
            size_t nOwned = 0;
            for (size_t k = 0, n = pAll ? pAll->size() : 1; k < n; ++k) {
                FileObject* c = pAll ? (*pAll)[k] : *pOne;
                if (c->owner != o.handle) continue;
                ++nOwned;
                if (!pEntry && !keyed[size_t(c - r.objs.data())]) pEntry = c;
            }
            if (!pEntry) continue;
            keyed[size_t(pEntry - r.objs.data())] = true;
            pEntry->key = e.first;
            if (nOwned > 1) ambiguous(r, o, L"its entry \"" + e.first + L"\"", e.second, pEntry);
        }
    }
}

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

// An object whose owner's handle several objects had is owned by the one the file puts it in (the
// table or block it stands in), else by the one whose entries name it, else by one that can own
// it. Where that leaves several, the first, and the owner is ambiguous; where none can own it, it
// goes as it would under the first.
void takeSharedOwners(Reading& r)
{
    if (r.shared.empty()) return;
    for (FileObject& o : r.objs) {
        const std::vector<FileObject*>* pAll = sharedHandle(r, o.owner);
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
            if (c->pMore)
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
bool implicitOwner(Reading& r, const FileObject& o, AcDbObjectId& ownerId)
{
    if (AcDbEntity::cast(o.pObj)) {
        ownerId = o.paperSpace ? blockId(r.pDb, ACDB_PAPER_SPACE) : modelSpaceId(r.pDb);
        return !ownerId.isNull();
    }
    ownerId = tableOfRecord(r.pDb, o.pObj);
    return true;
}

// Whether the owner can hold the object: an entity belongs to a block, a record to the table of
// its kind (one placed elsewhere would not be written with them).
bool ownerHolds(Reading& r, const FileObject& o, AcDbObjectId ownerId)
{
    if (AcDbEntity::cast(o.pObj))
        return AcDbBlockTableRecord::cast(zhost::objectOf(ownerId.asOldId())) != nullptr;
    if (AcDbSymbolTableRecord::cast(o.pObj)) return ownerId == tableOfRecord(r.pDb, o.pObj);
    return true;
}

const wchar_t* keptWhere(const FileObject& o)
{
    return AcDbEntity::cast(o.pObj)              ? L"in model space"
           : AcDbSymbolTableRecord::cast(o.pObj) ? L"in its table"
                                                 : L"without an owner";
}

// Whether the owner of o is placed (its id; null for the drawing itself), or false to wait for a
// later pass. An owner that cannot hold it leaves it where it would go without one.
bool ownerOf(Reading& r, const FileObject& o, AcDbObjectId& ownerId)
{
    AcDbObjectId named;
    if (o.owner != 0) {
        // An owner whose handle several objects had: the one taken for it.
        auto taken = r.ownerTaken.empty() ? r.ownerTaken.end() : r.ownerTaken.find(&o);
        const FileObject* pTaken = taken == r.ownerTaken.end() ? nullptr : taken->second;
        if (pTaken && !pTaken->added) return false;  // it comes in a later pass
        if (pTaken && (pTaken->pObj || pTaken->existing)) {
            named = pTaken->id;
        } else if (const Adesk::Int64* placed = r.map.find(o.owner)) {
            named.setFromOldId(*placed);
        } else {
            FileObject* const* pOwner = r.byHandle.find(o.owner);
            if (pOwner && !(*pOwner)->added) return false;  // it comes in a later pass
            if (!implicitOwner(r, o, ownerId)) return false;
            r.report.damaged.push_back(describe(o) + L": its owner " + hexHandle(o.owner) +
                                       L" is not in the drawing; it is kept " + keptWhere(o));
            return true;
        }
    } else if (o.ownerIndex >= 0) {
        const FileObject& owner = r.objs[size_t(o.ownerIndex)];
        if (!owner.added) return false;
        if (owner.pObj || owner.existing) named = owner.id;
    }
    if (named.isNull()) return implicitOwner(r, o, ownerId);
    if (ownerHolds(r, o, named)) {
        ownerId = named;
        return true;
    }
    if (!implicitOwner(r, o, ownerId)) return false;
    const Adesk::Int64 ownerHandle = o.owner != 0 ? o.owner : r.objs[size_t(o.ownerIndex)].handle;
    r.report.damaged.push_back(describe(o) + L": its owner " + hexHandle(ownerHandle) +
                               L" cannot hold it; it is kept " + keptWhere(o));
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
        const auto named = r.recordNames.emplace(std::make_pair(ownerId.asOldId(), zhost::upperKey(o.key.c_str())),
                                                 o.handle);
        if (pTable->getAt(o.key.c_str(), o.id) == Acad::eOk) {
            o.existing = true;
            if (!named.second)
                r.report.damaged.push_back(describe(o) + L": its name \"" + o.key + L"\" is record " +
                                           hexHandle(named.first->second) +
                                           L"'s; it is taken as that record, its own fields left out");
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

// Places every object, in passes: an owner comes before what it owns, wherever the file has it.
void placeObjects(Reading& r)
{
    for (bool progress = true; progress;) {
        progress = false;
        for (FileObject& o : r.objs) {
            if (o.added) continue;
            Acad::ErrorStatus es = Acad::eOk;
            AcDbObjectId ownerId;
            const bool root = o.owner == 0 && o.ownerIndex < 0 && !AcDbEntity::cast(o.pObj) &&
                              !AcDbSymbolTableRecord::cast(o.pObj);
            if (root || AcDbSymbolTable::cast(o.pObj)) {
                AcDbObjectId existing = existingContainer(r, o.pObj);
                if (!existing.isNull()) {
                    o.id = existing;
                    o.existing = true;
                } else {
                    es = zhost::addObject(r.pDb, o.pObj, AcDbObjectId::kNull, o.id);
                }
            } else if (!ownerOf(r, o, ownerId)) {
                continue;  // a later pass
            } else if (ownerId.isNull()) {
                es = zhost::addObject(r.pDb, o.pObj, AcDbObjectId::kNull, o.id);
            } else {
                es = placeUnder(r, o, ownerId);
            }
            o.added = true;
            progress = true;
            if (es != Acad::eOk) {
                lose(r.pDb, r.report, describe(o) + L": it has no place in the drawing");
                delete o.pObj;
                o.pObj = nullptr;
                continue;
            }
            if (o.handle != 0 && r.byHandle[o.handle] == &o) r.map[o.handle] = o.id.asOldId();
            if (o.existing) {
                delete o.pObj;
                o.pObj = nullptr;
            } else if (!o.pObj->objectId().isNull()) {
                o.pObj->close();  // so that what it owns can open it; reopened for its record
            }
        }
    }
    // Entities still waiting for model space: the file lost its record, which is made again.
    for (FileObject& o : r.objs)
        if (!o.added && AcDbEntity::cast(o.pObj) && modelSpaceId(r.pDb).isNull()) {
            if (!makeModelSpace(r)) break;
            placeObjects(r);
            return;
        }
    // Owners that never came: the objects waiting on them have no place either.
    for (FileObject& o : r.objs)
        if (!o.added) {
            o.added = true;
            lose(r.pDb, r.report, describe(o) + L": its owner is not in the drawing");
            delete o.pObj;
            o.pObj = nullptr;
        }
}

// Every object placed takes the handle it had in the file; an object with none, or with one another
// object had first, keeps the new one it was given.
void keepFileHandles(Reading& r)
{
    // The objects an earlier object of the file gave its handle: a later record taken as one of
    // them (of its name) leaves it the first's.
    std::set<Adesk::Int64> given;
    for (FileObject& o : r.objs) {
        if (o.handle == 0 || (!o.pObj && !o.existing)) continue;
        AcDbObject* pObj = zhost::objectOf(o.id.asOldId());
        const bool first = given.insert(o.id.asOldId()).second;
        if (r.byHandle[o.handle] == &o && !first && zhost::handleOf(pObj) != o.handle) continue;
        if (r.byHandle[o.handle] == &o) {
            zhost::setHandle(pObj, o.handle);
        } else if (zhost::handleOf(pObj) == o.handle) {
            // A second table, or a second record of a name, taken as the one that has the handle.
            r.report.damaged.push_back(describe(o) +
                                       L": another object has its handle; the two are taken as one");
        } else {
            r.report.damaged.push_back(describe(o) + L": another object has its handle; it now has handle " +
                                       hexHandle(zhost::handleOf(pObj)));
        }
    }
}

bool placed(const FileObject& o)
{
    return o.added && (o.pObj || o.existing);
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

Adesk::Int64 parseHandle(std::string_view v);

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

// The current handle of an object of the file and its class.
std::wstring describeNow(const FileObject& o)
{
    AcDbObject* p = zhost::objectOf(o.id.asOldId());
    return L"object " + hexHandle(p ? zhost::handleOf(p) : o.handle) + L" (" + o.cls.str() + L")";
}

// Each reference to a handle several objects had, where they stand apart in the drawing: which it
// was taken as, and which it was not. A damaged file may have very many; the first are said.
void reportAmbiguities(Reading& r)
{
    const size_t kMostSaid = 50;
    std::stable_sort(
        r.ambiguities.begin(), r.ambiguities.end(),
        [](const Reading::Ambiguity& a, const Reading::Ambiguity& b) { return a.order < b.order; });
    std::set<std::tuple<size_t, std::wstring, std::wstring, Adesk::Int64>> said;
    size_t nSaid = 0, nMore = 0;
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
        if (apart.size() < 2 || !said.emplace(a.order, a.from, a.how, a.handle).second) continue;
        if (nSaid == kMostSaid) {
            ++nMore;
            continue;
        }
        ++nSaid;
        std::wstring line = a.from + L": " + a.how + L" names " + hexHandle(a.handle) + L", which " +
                            std::to_wstring(apart.size()) + L" objects had; it is taken as " +
                            describeNow(*a.pTaken) + L", not ";
        for (size_t k = 0; k < others.size(); ++k)
            line += (k == 0 ? L"" : k + 1 == others.size() ? L" or " : L", ") + others[k];
        r.report.damaged.push_back(line);
    }
    if (nMore)
        r.report.damaged.push_back(
            L"and " + std::to_wstring(nMore) +
            L" more references name a handle several objects had; they are not listed");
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
    readRecordItems(o, f);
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
    // What nothing read stays with the object.
    if (es == Acad::eOk && !f.atEOF()) zhost::keptOf(p, true)->tail = restOf(f, f.position(), f.itemCount());
    if (es != Acad::eOk && (o.pDxf || o.inText)) record = dxfRecordOf(o);
    return es;
}

// The records, read into the objects placed for them; the file's handles become their ids. A record
// that does not read is kept as the file held it; the drawing's structure is read as far as it goes.
void readRecords(Reading& r)
{
    size_t nRead = 0;
    std::vector<HostFilerFaults::HandleNamed> named;
    for (FileObject& o : r.objs) {
        named.clear();
        if (r.report.progress) r.report.progress(nRead++, r.objs.size());
        // The database's own containers take what the file's held beyond their entries.
        if (!o.pObj && !(o.existing && isContainer(zhost::objectOf(o.id.asOldId())))) continue;
        if (o.dwgInFile) {
            // Taken again where it lies in the file; gone when the file was cut short since.
            o.pDwg = r.pIn ? r.pIn->again(o.dwgAt, o.nDwg) : nullptr;
            if (!o.pDwg) {
                lose(r.pDb, r.report, describe(o) + L": its record is no longer in the file");
                continue;
            }
        }
        AcDbObject* p = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbObject(p, o.id, AcDb::kForWrite);
        if (es != Acad::eOk) {
            lose(r.pDb, r.report, describe(o) + L": it cannot be opened");
            continue;
        }
        zhost::dropKept(p);
        ProxyRecordRef kept = proxyRecordOf(p);
        std::string record;
        if (kept.dwg || kept.dxf) {
            if (o.damagedChunk) {
                if (o.pMore) kept.dwg->assign(o.pMore->raw.begin(), o.pMore->raw.end());
                r.report.damaged.push_back(describe(o) +
                                           (o.checksumFailed ? L": its chunk is damaged (check sum)"
                                                             : L": it was kept from a damaged chunk") +
                                           L"; it is kept as read");
            } else {
                const auto bytes = dwgRecordOf(o);
                kept.dwg->assign(bytes.first, bytes.first + bytes.second);
                if (o.pDxf || o.inText) *kept.dxf = dxfRecordOf(o);
            }
        } else if ((es = readRecord(r, o, p, record, named)) != Acad::eOk) {
            std::wstring line = describe(o) + L": its record is damaged (" + zhost::statusWords(es) + L")";
            if (isStructure(p->isA())) {
                r.report.damaged.push_back(line + L"; it is read as far as it goes");
            } else {
                r.report.damaged.push_back(line + L"; it is kept as read");
                p = keepUnread(p, o, std::move(record));
            }
        } else if (o.checksumFailed) {
            r.report.damaged.push_back(describe(o) +
                                       L": its chunk is damaged (check sum); it is read as it stands");
        }
        FileObject::More* m = o.pMore.get();
        if (m &&
            (!m->head.empty() || !m->blockBegin.empty() || !m->blockEnd.empty() || !m->sections.empty() ||
             !m->tail.empty() || !m->layerName.empty() || !m->linetypeName.empty())) {
            ZHostKept* pKept = zhost::keptOf(p, true);
            pKept->head = std::move(m->head);
            pKept->blockBegin = std::move(m->blockBegin);
            pKept->blockEnd = std::move(m->blockEnd);
            // A chunk of the binary form carries what the object kept of its sections, and the
            // names as its file spelled them.
            if (o.form == ZHostDrawing::kDwg) {
                pKept->sections = std::move(m->sections);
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

// Takes the file's objects into the database: each made, placed under its owner, given its file
// handle and read.
void adopt(AcDbDatabase* pDb, std::vector<FileObject>& objs, ZHostDrawing::Form form,
           const std::map<std::wstring, ClassRow>& fileClasses, ZHostDrawing::Report& report,
           DwgInput* pIn = nullptr)
{
    Reading r{pDb, objs, form, fileClasses, report, {}, {}, false, nullptr, pIn, {}, {}, {}, {}, {}};
    // A handle out of the database's range is not kept: its object is given a new one, as one whose
    // handle another object had first.
    for (FileObject& o : objs)
        if (o.handle < 0 || o.handle > zhost::kLargestHandle) {
            report.damaged.push_back(describe(o) + L": its handle is out of range; it is given a new one");
            o.handle = 0;
        }
    makeObjects(r);
    indexHandles(r);
    // Objects are placed with handles past the file's, then take the file's; the seed is then
    // what the file's was, or above what it holds.
    Adesk::Int64 top = 0;
    for (const FileObject& o : objs) top = std::max(top, o.handle);
    zhost::raiseHandseed(pDb, top + 1);
    const Adesk::Int64 seed = zhost::handseed(pDb);
    zhost::reserveObjects(pDb, objs.size());
    takeSharedOwners(r);
    placeObjects(r);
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
    if (modelSpaceId(pDb).isNull()) makeModelSpace(r);
    giveEntitiesAndLayersRecords(pDb);
    zhost::databaseSetDefaults(pDb);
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
        zhost::drawingState(mpDb).classes = mRows;
        adopt(mpDb, mObjs, ZHostDrawing::kDwg, mClasses, mReport, &mIn);
        return Acad::eOk;
    }

private:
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
            mRows.push_back(row);
            mClasses[row.name] = row;
            if (!row.dxfName.empty()) mClasses.emplace(row.dxfName, row);
        }
        ok = ok && head.readInt32(&mnObjects) == Acad::eOk;
        ZHostDrawingState& state = zhost::drawingState(mpDb);
        if (framed) ok = ok && getText(head, state.headerVars) && getText(head, state.sections);
        if (!ok) return false;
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
    std::vector<FileObject> mObjs;
    std::vector<ClassRow> mRows;
    std::map<std::wstring, ClassRow> mClasses;
};

Acad::ErrorStatus readDwg(AcDbDatabase* pDb, DwgInput& in, ZHostDrawing::Report& report)
{
    DwgReader reader(pDb, in, report);
    return reader.read();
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

// The class of a table of a kind (null for a kind the stand-in does not have).
const ACHAR* tableClass(std::string_view kind)
{
    return kind == "LTYPE"          ? L"AcDbLinetypeTable"
           : kind == "LAYER"        ? L"AcDbLayerTable"
           : kind == "STYLE"        ? L"AcDbTextStyleTable"
           : kind == "DIMSTYLE"     ? L"AcDbDimStyleTable"
           : kind == "BLOCK_RECORD" ? L"AcDbBlockTable"
                                    : nullptr;
}

// The DXF form read group by group: the header's variables, the class rows, the objects of the
// tables, blocks, entities and objects, and the sections the stand-in does not read (kept whole).
// The items of a file's text, split a window of some megabytes at a time as the reading walks
// them: the items of a whole drawing at once would take memory of the size of its text again.
// Items are numbered from the start of the text; the values are views of the text.
class DxfItems
{
public:
    // Whether the whole text splits into items (it is split once through, window by window). The
    // first window stays: the reading starts there, and a text no larger is not split again.
    bool split(std::string_view text)
    {
        mText = text;
        mnCount = mnBase = mnKeep = mnBaseAt = 0;
        mWindow.readText(std::string_view());
        // An item's place in the text is held in 32 bits.
        if (text.size() > UINT32_MAX) return false;
        for (size_t at = 0; at < text.size();) {
            const size_t to = piece(at, kWindowSize);
            // The windows after the first are only counted here: they are split again as they
            // are read.
            size_t n = 0;
            const std::string_view window = text.substr(at, to - at);
            if (at == 0 ? !mWindow.readText(window) : !HostDxfFiler::countItems(window, n)) {
                mnCount = 0;
                mWindow.readText(std::string_view());
                return false;
            }
            mnCount += at == 0 ? mWindow.itemCount() : n;
            at = to;
        }
        return true;
    }
    size_t count() const { return mnCount; }
    int code(size_t k)
    {
        if (k < mnBase || k >= mnBase + mWindow.itemCount()) load(k);
        return mWindow.itemCode(k - mnBase);
    }
    std::string_view value(size_t k) { return item(k).value; }
    // No item before k is asked for again.
    void keepFrom(size_t k) { mnKeep = k; }
    // The text of items [first, end).
    std::string_view text(size_t first, size_t end)
    {
        const size_t from = startOf(first);
        return mText.substr(from, startOf(end) - from);
    }

private:
    static constexpr size_t kWindowSize = size_t(4) << 20;

    HostDxfFiler::Item item(size_t k)
    {
        if (k < mnBase || k >= mnBase + mWindow.itemCount()) load(k);
        return mWindow.item(k - mnBase);
    }
    // Where item k's group-code line starts (the text's end for the count).
    size_t startOf(size_t k)
    {
        if (k >= mnCount) return mText.size();
        if (k == mnBase) return mnBaseAt;
        const std::string_view v = value(k - 1);
        size_t at = size_t(v.data() + v.size() - mText.data());
        while (at < mText.size() && mText[at] == '\r') ++at;  // a value ends before its carriage returns
        return at < mText.size() ? at + 1 : at;
    }
    // A window from the first item still asked for, holding item k.
    void load(size_t k)
    {
        size_t first = std::min(mnKeep, k), at = 0;
        if (first >= mnBase && first <= mnBase + mWindow.itemCount())
            at = startOf(first);
        else
            first = 0;  // before the window: split again from the start
        for (size_t size = kWindowSize;; size *= 2) {
            const size_t to = piece(at, size);
            mWindow.readText(mText.substr(at, to - at));
            if (k - first < mWindow.itemCount() || to == mText.size()) break;
        }
        mnBase = first;
        mnBaseAt = at;
    }
    // The end of a piece of whole items from at (an item's start), about size long.
    size_t piece(size_t at, size_t size) const
    {
        if (mText.size() - at <= size) return mText.size();
        auto lineAfter = [this](size_t p) {
            const size_t nl = mText.find('\n', p);
            return nl == std::string_view::npos ? mText.size() : nl + 1;
        };
        size_t to = lineAfter(at + size - 1);
        // An item is two lines: an odd count ends inside one.
        if (newlines(mText.data() + at, mText.data() + to) % 2) to = lineAfter(to);
        return to;
    }
    // The newlines in [p, end), eight bytes at a time: each window's are counted.
    static size_t newlines(const char* p, const char* end)
    {
        const uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL, kNewlines = 0x0A0A0A0A0A0A0A0AULL;
        size_t n = 0;
        for (; end - p >= 8; p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint64_t x = w ^ kNewlines;  // a zero byte where a newline stands
            // The high bit of each byte that is zero, and only of those.
            const uint64_t zero = ~(((x & kLow) + kLow) | x | kLow);
            n += size_t(((zero >> 7) * 0x0101010101010101ULL) >> 56);  // the bytes' sum
        }
        for (; p != end; ++p) n += *p == '\n' ? 1 : 0;
        return n;
    }

    std::string_view mText;
    HostDxfFiler mWindow;
    size_t mnCount = 0, mnBase = 0, mnKeep = 0, mnBaseAt = 0;
};

class DxfReader
{
public:
    DxfReader(AcDbDatabase* pDb, ZHostDrawing::Report& report) : mpDb(pDb), mReport(report) {}

    Acad::ErrorStatus read(std::string_view in)
    {
        // The items are views of the bytes, which outlive every filer reading them.
        // A file cut short may end inside a group: what comes before it still reads.
        std::string_view text(in);
        bool parsed = all.split(text);
        for (int tries = 0; !parsed && tries < 2 && !text.empty(); ++tries) {
            size_t nl = text.find_last_of('\n', text.size() - 2);
            text = text.substr(0, nl == std::string::npos ? 0 : nl + 1);
            parsed = all.split(text);
        }
        mnItems = all.count();
        if (!parsed || text.empty()) {
            mReport.refused = L"not DXF group-code text";
            return Acad::eInvalidInput;
        }
        if (mnItems == 0 || code(0) != 0 || value(0) != "SECTION") {
            mReport.refused = L"not a DXF drawing";
            return Acad::eInvalidInput;
        }
        bool sawEof = false;
        size_t i = 0;
        while (i < mnItems) {
            all.keepFrom(i);
            if (code(i) != 0) {  // stray items between objects are skipped
                ++i;
                continue;
            }
            // One group: from this 0 to the next.
            size_t end = i + 1;
            while (end < mnItems && code(end) != 0) ++end;
            const std::string_view type = value(i);
            if (type == "SECTION") {
                mSection = (i + 1 < end && code(i + 1) == 2) ? value(i + 1) : std::string_view();
                if (mSection == "HEADER") header(i + 2, end);
                if (!known(mSection)) {
                    i = keepSection(i);
                    continue;
                }
            } else if (type == "ENDSEC") {
                mSection = std::string_view();
            } else if (type == "EOF") {
                sawEof = true;
                break;
            } else if (mSection == "CLASSES" && type == "CLASS") {
                classRow(i, end);
            } else if (mSection == "TABLES" && type == "TABLE") {
                mTable = long(add(i, end, false));
            } else if (mSection == "TABLES" && type == "ENDTAB") {
                mTable = -1;
            } else if (mSection == "BLOCKS" && type == "BLOCK") {
                blockBegin(i, end);
            } else if (mSection == "BLOCKS" && type == "ENDBLK") {
                blockEnd(i, end);
            } else if (structureWord(type) || structureWord(decoded(type))) {
                // Out of its place a word of the file's structure is no object: kept, it would be
                // written back where it is read as structure.
                if (known(mSection))
                    mReport.damaged.push_back(L"a " + zhost::dxfText(type) +
                                              L" group stands among the objects of " +
                                              zhost::dxfText(mSection) + L"; it is left out");
            } else if (mSection == "TABLES") {
                mObjs[add(i, end, false)].ownerIndex = mTable;
            } else if (mSection == "BLOCKS") {
                mObjs[add(i, end, true)].ownerIndex = mBlock;
            } else if (mSection == "ENTITIES") {
                add(i, end, true);
            } else if (mSection == "OBJECTS") {
                add(i, end, false);
            }
            i = end;
        }
        if (!sawEof) {
            lose(mpDb, mReport, L"the drawing is cut short: it ends before its EOF");
            if (!mObjs.empty()) mObjs.back().cut = true;
        }
        if (r12Layout()) {
            takeR12Spaces();
            mReport.notSaved =
                L"the drawing is in R12's layout" +
                (versionNumber() >= 0 ? L" (" + zhost::dxfText(mVersion) + L")" : std::wstring()) +
                L", which the stand-in can show but not save";
            zhost::drawingState(mpDb).notSaved = mReport.notSaved;
        }
        spaceRecords();
        zhost::raiseHandseed(mpDb, std::max(mHandseed, mTopHandle + 1));
        adopt(mpDb, mObjs, ZHostDrawing::kDxf, mClasses, mReport);
        return Acad::eOk;
    }

private:
    int code(size_t k) { return all.code(k); }
    std::string_view value(size_t k) { return all.value(k); }
    static bool structureWord(std::string_view s)
    {
        return s == "TABLE" || s == "ENDTAB" || s == "BLOCK" || s == "ENDBLK" || s == "CLASS" ||
               s == "SECTION" || s == "ENDSEC" || s == "EOF";
    }
    // A type name as it is read and written back: escapes decoded, cut at a NUL. Only a name with
    // either differs from its text.
    static std::string decoded(std::string_view type)
    {
        if (type.find_first_of(std::string_view("\0^", 2)) == std::string_view::npos) return std::string();
        return zhost::toUtf8(zhost::dxfText(type));
    }
    static bool known(std::string_view s)
    {
        return s == "HEADER" || s == "CLASSES" || s == "TABLES" || s == "BLOCKS" || s == "ENTITIES" ||
               s == "OBJECTS";
    }
    void keepItems(size_t from, size_t end, std::string& out)
    {
        HostDxfFiler kept;
        for (size_t k = from; k < end; ++k) kept.appendItem(code(k), value(k));
        out += kept.takeText();
    }
    // The largest handle the file gives in range (one beyond it is given a new one).
    void seen(std::string_view h)
    {
        const Adesk::Int64 handle = parseHandle(h);
        if (handle <= zhost::kLargestHandle) mTopHandle = std::max(mTopHandle, handle);
    }

    // The header's variables: units and handle seed read, the rest kept but those written anew.
    void header(size_t from, size_t end)
    {
        std::string& kept = zhost::drawingState(mpDb).headerVars;
        kept.clear();
        for (size_t k = from; k < end;) {
            size_t next = k + 1;
            while (next < end && code(next) != 9) ++next;
            const std::string_view name = code(k) == 9 ? value(k) : std::string_view();
            long long n = 0;
            if (name == "$INSUNITS" && k + 1 < next && code(k + 1) == 70) {
                if (headerNumber(name, k + 1, n) && n >= 0 && n <= 24) mpDb->setInsunits(AcDb::UnitsValue(n));
            } else if (name == "$HANDSEED" && k + 1 < next) {
                mHandseed = parseHandle(value(k + 1));
            } else if (const FormatVar* pVar = formatVar(name); pVar && k + 1 < next && code(k + 1) == 70) {
                // Formats out of range keep the defaults.
                if (headerNumber(name, k + 1, n) && n >= INT16_MIN && n <= INT16_MAX)
                    (mpDb->*pVar->set)(Adesk::Int16(n));
            } else if (code(k) != 9) {
                // Items before the first variable belong to none: kept, they would be written
                // after the variables written first and taken for a part of the last of those.
                mReport.damaged.push_back(
                    L"the drawing's header has items before its first variable; they are left out");
            } else if (name != "$ACADVER") {
                keepItems(k, next, kept);
            } else if (k + 1 < next && code(k + 1) == 1) {
                mVersion = std::string(value(k + 1));
            }
            k = next;
        }
    }
    // A header variable's number, item k; false, and reported, for a value that is no number of its
    // group: the drawing keeps its own, which a save writes.
    bool headerNumber(std::string_view name, size_t k, long long& n)
    {
        if (zhost::dxfInteger(code(k), value(k), n)) return true;
        mReport.damaged.push_back(L"the drawing's header variable " + zhost::dxfText(name) +
                                  L" is not a number; it is left out");
        return false;
    }
    // A section the stand-in does not read, kept whole; where reading goes on.
    size_t keepSection(size_t from)
    {
        size_t end = from + 1;
        while (end < mnItems && !(code(end) == 0 && (value(end) == "ENDSEC" || value(end) == "EOF"))) ++end;
        if (end < mnItems && value(end) == "ENDSEC") ++end;
        keepItems(from, end, zhost::drawingState(mpDb).sections);
        mSection = std::string_view();
        return end;
    }
    void classRow(size_t i, size_t end)
    {
        ClassRow row;
        bool numbers = true;
        for (size_t k = i + 1; k < end; ++k) {
            const int c = code(k);
            const std::string_view v = value(k);
            if (c == 1) row.dxfName = zhost::dxfText(v);
            if (c == 2) row.name = zhost::dxfText(v);
            if (c == 3) row.appName = zhost::dxfText(v);
            if (c != 90 && c != 91 && c != 280 && c != 281) continue;
            // A value that is no number of its group reads as none.
            long long n = 0;
            if (!zhost::dxfInteger(c, v, n) || n < INT32_MIN || n > INT32_MAX) {
                numbers = false;
                n = 0;
            }
            if (c == 90) row.proxyFlags = int(n);
            if (c == 91) row.count = int(n);
            if (c == 280) row.wasProxy = n != 0;
            if (c == 281) row.entity = n != 0;
        }
        if (!numbers)
            mReport.damaged.push_back(L"the class row of " + row.dxfName +
                                      L" has a value that is not a number; it reads as 0");
        mClasses[row.dxfName] = row;
        zhost::drawingState(mpDb).classes.push_back(row);
    }

    // An object's group: its head (handle, owner, reactors and the like, a table's kind) and its
    // record, from its first section marker to the end, or, for a record without markers, all but
    // its head. Answers its place in the objects.
    size_t add(size_t i, size_t end, bool entity)
    {
        FileObject o;
        o.cls = zhost::dxfText(value(i));
        o.entity = entity;
        const bool table = value(i) == "TABLE";
        size_t first = i + 1;
        while (first < end && code(first) != 100) ++first;
        const bool sections = first < end;
        std::unique_ptr<HostDxfFiler> own(sections ? nullptr : new HostDxfFiler(AcDb::kFileFiler, mpDb));
        HostDxfFiler head;
        bool otherOwners = false;
        bool ownerNamed = false;  // owner 0 (none) is named too, as a save names it
        for (size_t k = i + 1; k < (sections ? first : end); ++k) {
            const int c = code(k);
            if ((c == 5 || c == 105) && o.handle == 0) {
                o.handle = parseHandle(value(k));
                seen(value(k));
            } else if (c == 330 && !ownerNamed) {
                ownerNamed = true;
                // A table is the drawing's own, whatever owner its group names: one taken as
                // another's entry would be written twice, as a table and as that entry.
                if (!table) o.owner = parseHandle(value(k));
            } else if (c == 330 && sections) {
                // Another owner before the record: kept in the head, it would be written before
                // the owner and be taken for it when read again.
                otherOwners = true;
            } else if (c == 2 && table && o.key.empty()) {
                // A kind the stand-in has no table of stays in the head, which its proxy keeps.
                o.key = zhost::dxfText(value(k));
                if (!tableClass(value(k))) head.appendItem(c, value(k));
            } else if (c == 102 && !value(k).empty() && value(k)[0] == '{') {
                // An application's group: kept, but the extension dictionary's link, which the
                // dictionary's owner gives again. One not closed before the record is its opening
                // item alone: taken to run on, it would take in the owner a save writes after it
                // (and the record's items, kept with the record too).
                const size_t headEnd = sections ? first : end;
                size_t close = k + 1;
                while (close < headEnd && !(code(close) == 102 && value(close) == "}")) ++close;
                if (close == headEnd) {
                    head.appendItem(c, value(k));
                    continue;
                }
                if (value(k) != "{ACAD_XDICTIONARY")
                    for (size_t g = k; g <= close; ++g) head.appendItem(code(g), value(g));
                k = close;
            } else if (sections) {
                head.appendItem(c, value(k));
            } else {
                own->appendItem(c, value(k));
            }
        }
        if (otherOwners)
            mReport.damaged.push_back(describe(o) +
                                      L": it names more than one owner; the others are left out");
        if (sections)
            ++mnMarked;
        else if (entity)
            ++mnUnmarkedEntities;
        // An entity of the entities that names no owner (as R12 gives them all) is in paper space
        // when its 67 says so; one that names its owner is that owner's.
        if (entity && !ownerNamed && mSection == "ENTITIES")
            for (size_t k = i + 1; k < end; ++k)
                if (code(k) == 67) {
                    // A flag that is no number is not set.
                    long long flag = 0;
                    o.paperSpace = zhost::dxfInteger(67, value(k), flag) && flag == 1;
                    mPaperSpace = mPaperSpace || o.paperSpace;
                    break;
                }
        std::string headText = head.takeText();
        if (!headText.empty()) o.more().head = std::move(headText);
        if (table) {
            const ACHAR* cls = tableClass(zhost::toUtf8(o.key));
            if (cls) o.cls = cls;
        }
        if (own) {
            o.dxfFirst = 0;
            o.dxfEnd = own->itemCount();
            o.pDxf = own.get();
            o.more().pOwnDxf = std::move(own);
        } else {
            o.inText = true;
            o.dxfText = all.text(first, end);
        }
        // The record's items: the file's [first, end), or those of its own filer.
        const HostDxfFiler* pOwn = o.pDxf;
        const size_t from = pOwn ? 0 : first, to = pOwn ? pOwn->itemCount() : end;
        auto codeAt = [&](size_t k) { return pOwn ? pOwn->item(k).code : code(k); };
        auto valueAt = [&](size_t k) { return pOwn ? pOwn->item(k).value : value(k); };
        if (o.cls == L"DICTIONARY")
            for (size_t e = from; e + 1 < to; ++e)
                if (codeAt(e) == 3 && (codeAt(e + 1) == 350 || codeAt(e + 1) == 360))
                    o.more().entries.emplace_back(zhost::dxfText(valueAt(e)), parseHandle(valueAt(e + 1)));
        // A record is named wherever it stands: one that a damaged file put among the entities
        // is still its table's, and taken as the record of its name the table has.
        if (!table && (mSection == "TABLES" || tableClass(value(i)))) {
            const ACHAR* tableOfKind = tableClass(value(i));
            const std::string ownMarker = tableOfKind ? zhost::toUtf8(tableOfKind) + "Record" : std::string();
            const size_t at = recordNameAt(from, to, codeAt, valueAt, ownMarker).at;
            if (at != kNoName) o.key = zhost::dxfText(valueAt(at));
        }
        if (o.cls == L"BLOCK_RECORD" && o.handle) mBlockRecords[o.handle].push_back(mObjs.size());
        mObjs.push_back(std::move(o));
        return mObjs.size() - 1;
    }

    // A block's begin entity, kept with its block record (made when the file has none, as older
    // files leave them); the entities up to its end entity are the block's.
    void blockBegin(size_t i, size_t end)
    {
        Adesk::Int64 handle = 0, owner = 0;
        std::wstring name;
        AcGePoint3d origin;
        bool originRead = true;
        for (size_t k = i + 1; k < end; ++k) {
            const int c = code(k);
            if (c == 5 && handle == 0) handle = parseHandle(value(k));
            if (c == 330 && owner == 0) owner = parseHandle(value(k));
            if (c == 2 && name.empty()) name = zhost::dxfText(value(k));
            if (c == 10) originRead = zhost::dxfReal(value(k), origin.x) && originRead;
            if (c == 20) originRead = zhost::dxfReal(value(k), origin.y) && originRead;
            if (c == 30) originRead = zhost::dxfReal(value(k), origin.z) && originRead;
        }
        // The begin is kept as it stands, whatever it holds.
        if (!originRead)
            mReport.damaged.push_back(
                L"the begin of block " + name +
                L": its base point is not a number and is not taken; it is kept as read");
        if (handle) seen(narrowHex(handle));
        // The block's record: the one the begin names as its owner, else the one of its name. Of
        // several records of the owner's handle (a damaged file's), the one of its name; where
        // none or several are, the first, and the owner is ambiguous.
        mBlock = -1;
        bool ownerTaken = false, ambiguous = false;
        auto records = owner ? mBlockRecords.find(owner) : mBlockRecords.end();
        if (records != mBlockRecords.end()) {
            const std::vector<size_t>& all = records->second;
            mBlock = long(all.front());
            if (all.size() > 1) {
                long named = -1;
                size_t nNamed = 0;
                for (size_t k : all)
                    if (zhost::upperKey(mObjs[k].key.c_str()) == zhost::upperKey(name.c_str())) {
                        named = long(k);
                        ++nNamed;
                    }
                if (nNamed == 1)
                    mBlock = named;
                else
                    ambiguous = true;
            }
        }
        for (size_t k = 0; k < mObjs.size() && mBlock < 0; ++k)
            ownerTaken = ownerTaken || (owner && mObjs[k].handle == owner);
        for (size_t k = 0; k < mObjs.size() && mBlock < 0; ++k) {
            const FileObject& o = mObjs[k];
            if (o.cls == L"BLOCK_RECORD" && zhost::upperKey(o.key.c_str()) == zhost::upperKey(name.c_str()))
                mBlock = long(k);
        }
        // None: made (an older file has no records), with the handle the begin names unless an
        // object of another kind has it.
        if (mBlock < 0) {
            FileObject o;
            o.cls = L"BLOCK_RECORD";
            o.key = name;
            o.handle = ownerTaken ? 0 : owner;
            mObjs.push_back(std::move(o));
            mBlock = long(mObjs.size() - 1);
            if (mObjs.back().handle) mBlockRecords[mObjs.back().handle].push_back(size_t(mBlock));
        }
        FileObject& rec = mObjs[size_t(mBlock)];
        if (ambiguous && !rec.more().begunAmbiguously) {
            rec.more().begunAmbiguously = true;
            rec.more().begunAs = name;
        }
        rec.more().origin = origin;
        rec.more().hasOrigin = originRead;
        // A block the file begins twice keeps its first begin and end.
        if (rec.more().blockBegin.empty()) keepItems(i + 1, end, rec.more().blockBegin);
    }
    void blockEnd(size_t i, size_t end)
    {
        for (size_t k = i + 1; k < end; ++k)
            if (code(k) == 5) seen(value(k));
        if (mBlock >= 0 && mObjs[size_t(mBlock)].more().blockEnd.empty())
            keepItems(i + 1, end, mObjs[size_t(mBlock)].more().blockEnd);
        mBlock = -1;
    }
    // Whether the records are in R12's layout: the header names a version before R13 (AC1012), or,
    // where it names none (or none of that form), the entities carry no subclass markers and no
    // record does.
    bool r12Layout() const
    {
        const int version = versionNumber();
        if (version >= 0) return version < 1012;
        return mnUnmarkedEntities > 0 && mnMarked == 0;
    }
    // The number of the header's version ("AC" and four digits), or -1.
    int versionNumber() const
    {
        if (mVersion.size() != 6 || mVersion.compare(0, 2, "AC") != 0) return -1;
        int version = 0;
        for (size_t k = 2; k < mVersion.size(); ++k) {
            if (mVersion[k] < '0' || mVersion[k] > '9') return -1;
            version = version * 10 + (mVersion[k] - '0');
        }
        return version;
    }
    // R12 keeps model and paper space as the blocks $MODEL_SPACE and $PAPER_SPACE: they are the
    // drawing's, not blocks of those names beside them.
    void takeR12Spaces()
    {
        for (FileObject& o : mObjs) {
            if (o.cls != L"BLOCK_RECORD") continue;
            const std::wstring key = zhost::upperKey(o.key.c_str());
            if (key == L"$MODEL_SPACE") o.key = ACDB_MODEL_SPACE;
            if (key == L"$PAPER_SPACE") o.key = ACDB_PAPER_SPACE;
        }
    }
    // Model space, which a file without block records (an older one) has only in its entities; and
    // paper space, when an entity is in it and the file has no record of it.
    void spaceRecords()
    {
        spaceRecord(ACDB_MODEL_SPACE);
        if (mPaperSpace) spaceRecord(ACDB_PAPER_SPACE);
    }
    void spaceRecord(const ACHAR* name)
    {
        const std::wstring key = zhost::upperKey(name);
        for (const FileObject& o : mObjs)
            if (o.cls == L"BLOCK_RECORD" && zhost::upperKey(o.key.c_str()) == key) return;
        if (!blockId(mpDb, name).isNull()) return;
        FileObject o;
        o.cls = L"BLOCK_RECORD";
        o.key = name;
        mObjs.push_back(std::move(o));
    }

    AcDbDatabase* mpDb;
    ZHostDrawing::Report& mReport;
    DxfItems all;
    size_t mnItems = 0;
    std::string_view mSection;
    std::vector<FileObject> mObjs;
    std::map<std::wstring, ClassRow> mClasses;
    long mTable = -1, mBlock = -1;  // the table and the block being read
    Adesk::Int64 mHandseed = 0, mTopHandle = 0;
    std::string mVersion;                         // the header's $ACADVER
    size_t mnMarked = 0, mnUnmarkedEntities = 0;  // records with subclass markers, entities without
    bool mPaperSpace = false;                     // an entity of the entities is in paper space
    // The block records by handle (several, a damaged file's, of one), as read so far.
    std::unordered_map<Adesk::Int64, std::vector<size_t>> mBlockRecords;
};

Acad::ErrorStatus readDxf(AcDbDatabase* pDb, std::string_view in, ZHostDrawing::Report& report)
{
    DxfReader reader(pDb, report);
    return reader.read(in);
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

Acad::ErrorStatus saveToBytes(AcDbDatabase* pDb, Form form, std::string& bytes, std::wstring* pWhy)
{
    DwgForm dwg;
    std::string text;
    Acad::ErrorStatus es = make(pDb, form, text, dwg, pWhy);
    if (es != Acad::eOk) return es;
    if (form != kDwg) {
        bytes.swap(text);
        return Acad::eOk;
    }
    bytes.clear();
    bytes.reserve(dwg.size());
    dwg.each([&bytes](const char* p, size_t n) { bytes.append(p, n); });
    return Acad::eOk;
}

Acad::ErrorStatus save(AcDbDatabase* pDb, const char* path, Form form, std::wstring* pWhy)
{
    // A save that is refused is refused before the file is touched. The drawing is written beside
    // the file as it is made, and takes the file's place only when written whole: a save that
    // fails leaves the file as it was.
    if (!pDb) return Acad::eNullObjectPointer;
    const std::wstring why = refusal(pDb, Acad::eOk, nullptr);
    if (!why.empty()) {
        if (pWhy) *pWhy = why;
        return Acad::eNotApplicable;
    }
    HostWholeFile file(path);
    std::string text;
    DwgForm dwg;
    Acad::ErrorStatus es =
        file.error() ? Acad::eFileNotFound : make(pDb, form, text, dwg, pWhy, &file.stream());
    if (es == Acad::eOk && !file.commit()) es = Acad::eFileNotFound;
    // A file that cannot be written says why, in the system's words.
    if (es == Acad::eFileNotFound && file.error() && pWhy) *pWhy = zhost::fromUtf8(file.reason());
    return es;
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
bool damagedDwgHead(std::string_view bytes)
{
    const size_t n = std::min(bytes.size(), sizeof kDwgMagic);
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) same += bytes[i] == kDwgMagic[i] ? 1 : 0;
    const bool binary =
        bytes.substr(0, 64).find('\0') != std::string_view::npos || bytes.size() < sizeof kDwgMagic;
    return n > 0 && binary && same * 2 >= n;
}

// Bytes that are not of the binary form: DXF text, or a binary drawing whose head is damaged.
Acad::ErrorStatus readText(AcDbDatabase* pDb, std::string_view bytes, Report& r)
{
    if (damagedDwgHead(bytes)) {
        r.refused = bytes.size() < sizeof kDwgMagic ? L"a drawing of the binary form cut short in its header"
                                                    : L"a drawing of the binary form whose header is damaged";
        return Acad::eInvalidInput;
    }
    return readDxf(pDb, bytes, r);
}

// A file's bytes, read into memory of the reader's own. The file itself is not mapped: a page
// of a mapping that another program cuts off the file (truncating it while it is read) ends the
// process when touched. Memory taken afresh costs a fault per page on first touch, several times
// the reading itself for a large drawing: the room is asked for in huge pages where the system
// gives them, a fault per 2 MB. Empty when the file cannot be read this way (a pipe, a file of no
// size); a file that shrinks as it is read gives what it still held.
class FileBytes
{
public:
    explicit FileBytes(const char* path)
    {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            uint64_t(st.st_size) < uint64_t(SIZE_MAX) / 2) {
            const size_t size = size_t(st.st_size);
            mnRoom = (size + kHuge - 1) / kHuge * kHuge + kHuge;  // and room to align
            void* p = mmap(nullptr, mnRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                mpRoom = p;
                char* const data = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + kHuge - 1) &
                                                           ~uintptr_t(kHuge - 1));
                madvise(data, size, MADV_HUGEPAGE);  // a hint: without it the reading is only slower
                size_t got = 0;
                while (got < size) {
                    const ssize_t n = ::read(fd, data + got, size - got);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    got += size_t(n);
                }
                mpData = data;
                mnSize = got;
            }
        }
        close(fd);
    }
    ~FileBytes()
    {
        if (mpRoom) munmap(mpRoom, mnRoom);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    bool read() const { return mpRoom != nullptr; }
    std::string_view bytes() const { return std::string_view(mpData, mnSize); }

private:
    static constexpr size_t kHuge = size_t(2) << 20;
    void* mpRoom = nullptr;
    size_t mnRoom = 0;
    const char* mpData = nullptr;
    size_t mnSize = 0;
};

}  // namespace

Acad::ErrorStatus readFromBytes(AcDbDatabase* pDb, const std::string& bytes, Report* pReport)
{
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) return Acad::eNullObjectPointer;
    return guardedRead(r, [&] {
        DwgBytesInput dwg(bytes);
        if (formOf(bytes) == kDwg) return readDwg(pDb, dwg, r);
        return readText(pDb, bytes, r);
    });
}

namespace {

// A file of the binary form read through a window, its records taken again as they are read,
// rather than each copied into room of its own or the whole held at once. Not done (false) for a
// file that is not a regular file of the binary form; es is then untouched.
bool readDwgFile(AcDbDatabase* pDb, const char* path, Report* pReport, Acad::ErrorStatus& es)
{
    const int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return false;
    struct stat st;
    char magic[sizeof kDwgMagic];
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(sizeof magic) ||
        pread(fd, magic, sizeof magic, 0) != ssize_t(sizeof magic) ||
        std::memcmp(magic, kDwgMagic, sizeof magic) != 0) {
        close(fd);
        return false;
    }
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) {
        es = Acad::eNullObjectPointer;
    } else {
        DwgFileWindow dwg(fd, size_t(st.st_size));
        es = guardedRead(r, [&] { return readDwg(pDb, dwg, r); });
        // Its records were checked as the objects were found and read after: a file written over
        // in between may not hold what was read.
        struct stat now;
        if (es == Acad::eOk &&
            (fstat(fd, &now) != 0 || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
             now.st_mtim.tv_nsec != st.st_mtim.tv_nsec))
            r.damaged.push_back(L"the file changed while it was read: its objects may differ from it");
    }
    close(fd);
    return true;
}

}  // namespace

Acad::ErrorStatus read(AcDbDatabase* pDb, const char* path, Report* pReport)
{
    Acad::ErrorStatus es = Acad::eOk;
    if (readDwgFile(pDb, path, pReport, es)) return es;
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
    // The DWG form of a file of known size.
    char magic[sizeof kDwgMagic];
    if (size > 0 && in.read(magic, sizeof magic) && std::memcmp(magic, kDwgMagic, sizeof magic) == 0) {
        Report local;
        Report& r = pReport ? *pReport : local;
        if (!pDb) return Acad::eNullObjectPointer;
        // Not a regular file (or one no longer there): read as the stream gives it.
        in.seekg(0, std::ios::beg);
        DwgFileInput dwg(in, size_t(size));
        return guardedRead(r, [&] { return readDwg(pDb, dwg, r); });
    }
    if (size > 0) {
        const FileBytes file(path);
        if (file.read()) {
            Report local;
            Report& r = pReport ? *pReport : local;
            if (!pDb) return Acad::eNullObjectPointer;
            return guardedRead(r, [&] { return readText(pDb, file.bytes(), r); });
        }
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
