// The binary form's framing: the check sum of its chunks, and how a chunk holds texts, names and
// what an object keeps of the file it was read from.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstring>

#include "DrawingFileInternal.h"

namespace zdrawing {

namespace {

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

}  // namespace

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

// What an object keeps of a file, in a chunk: a flag, then the kept items, then (flag 2 and 3) the
// names as the file spelled them, then (flag 3) the items kept among the sections' lists, each its
// section, the steps of its place and its text.
void putKept(HostDwgFiler& f, const ZHostKept* pKept)
{
    const bool spelled = pKept && !(pKept->layerName.empty() && pKept->linetypeName.empty());
    const bool placed = pKept && !pKept->placed.empty();
    f.writeUInt8(pKept && !pKept->empty() ? (placed ? 3 : spelled ? 2 : 1) : 0);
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
    if (!spelled && !placed) return;
    f.writeString(pKept->layerName.c_str());
    f.writeString(pKept->linetypeName.c_str());
    if (!placed) return;
    f.writeInt32(Adesk::Int32(pKept->placed.size()));
    for (const ZHostKeptPlace& p : pKept->placed) {
        f.writeString(p.section.c_str());
        f.writeInt32(Adesk::Int32(p.path.size()));
        for (Adesk::Int32 step : p.path) f.writeInt32(step);
        putText(f, p.text);
    }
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
    if (ok && any >= 2) {
        m.layerName = getString(f, ok);
        m.linetypeName = getString(f, ok);
    }
    n = 0;
    if (ok && any == 3) ok = f.readInt32(&n) == Acad::eOk;
    for (Adesk::Int32 i = 0; ok && i < n; ++i) {
        ZHostKeptPlace p;
        p.section = getString(f, ok);
        Adesk::Int32 steps = 0;
        ok = ok && f.readInt32(&steps) == Acad::eOk;
        for (Adesk::Int32 k = 0; ok && k < steps; ++k) {
            Adesk::Int32 step = 0;
            ok = f.readInt32(&step) == Acad::eOk;
            p.path.push_back(step);
        }
        ok = ok && getText(f, p.text);
        if (ok) m.placed.push_back(std::move(p));
    }
    return ok;
}

}  // namespace zdrawing
