// The host's DWG filer interface and the stand-in's binary stream filer.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "HostInternal.h"
#include "host/filer.h"

// --- failure injection --------------------------------------------------------

HostFilerFaults::HostFilerFaults()
    : mnCalls(0), mnFailAt(0), mbFailFrom(false), mbSetStatus(false), mFailStatus(Acad::eOk)
{}

Adesk::Int64 HostFilerFaults::mapHandle(Adesk::Int64 handle, int code, size_t at) const
{
    if (!mpHandleMap || handle == 0) return handle;
    if (mpWatched && mpNamed && mpWatched->contains(handle))
        mpNamed->push_back(HandleNamed{handle, code, at});
    const Adesk::Int64* pId = mpHandleMap->find(handle);
    return pId ? *pId : 0;
}

Adesk::Int64 HostFilerFaults::outHandle(Adesk::Int64 id) const
{
    return mbWriteHandles ? zhost::handleOfId(id) : id;
}

void HostFilerFaults::failAt(int nthCall, Acad::ErrorStatus es, bool setStatus)
{
    mnFailAt = nthCall;
    mnNoFailureMask = nthCall > 0 ? 0 : ~size_t(0);
    mbFailFrom = false;
    mFailStatus = es;
    mbSetStatus = setStatus;
}
void HostFilerFaults::failFrom(int nthCall, Acad::ErrorStatus es, bool setStatus)
{
    failAt(nthCall, es, setStatus);
    mbFailFrom = true;
}
void HostFilerFaults::clearFailure()
{
    mnFailAt = 0;
    mnNoFailureMask = ~size_t(0);
    mbFailFrom = false;
}
Acad::ErrorStatus HostFilerFaults::injectedFailure(bool& setStatus) const
{
    if (mFailStatus == Acad::eOk) return Acad::eOk;
    if (mnCalls == mnFailAt || (mbFailFrom && mnCalls > mnFailAt)) {
        setStatus = mbSetStatus;
        return mFailStatus;
    }
    return Acad::eOk;
}

// --- AcDbDwgFiler -------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbDwgFiler)
AcDbDwgFiler::AcDbDwgFiler() = default;
AcDbDwgFiler::~AcDbDwgFiler() = default;
AcDbDatabase* AcDbDwgFiler::database() const
{
    return nullptr;
}

// --- HostDwgFiler -------------------------------------------------------------

namespace {

// A real whose exponent bits are all ones is an infinity or a NaN. Its upper half (the second four
// of its little-endian bytes) holds the exponent: plus one at the exponent's lowest bit, it carries
// into the top bit, which no other exponent reaches.
inline std::uint32_t carriedExponent(const unsigned char* p)
{
    std::uint32_t upper;
    std::memcpy(&upper, p + 4, 4);
    return (upper & 0x7FF00000u) + 0x00100000u;
}

// Whether the n reals whose bytes lie at p are finite numbers, told from their bits where they lie
// with one test for them all; the reads' common case gives n as an index for each.
inline bool finiteReals(const unsigned char* p, size_t n)
{
    std::uint32_t carried = 0;
    for (size_t i = 0; i < n; ++i) carried |= carriedExponent(p + 8 * i);
    return (carried >> 31) == 0;
}
template <size_t... I>
inline bool finiteReals(const unsigned char* p, std::index_sequence<I...>)
{
    return ((carriedExponent(p + 8 * I) | ... | std::uint32_t(0)) >> 31) == 0;
}

// The reals a value of the type holds, x first.
constexpr size_t realsOf(HostDwgFiler::Type t)
{
    return t == HostDwgFiler::kTDouble                                     ? 1
           : t == HostDwgFiler::kTPoint2d || t == HostDwgFiler::kTVector2d ? 2
           : t == HostDwgFiler::kTPoint3d || t == HostDwgFiler::kTVector3d ? 3
                                                                           : 0;
}

}  // namespace

HostDwgFiler::HostDwgFiler(AcDb::FilerType type, AcDbDatabase* pDb)
    : mPos(0), mStatus(Acad::eOk), mType(type), mpDb(pDb)
{}
HostDwgFiler::~HostDwgFiler() = default;

Acad::ErrorStatus HostDwgFiler::fail(Acad::ErrorStatus es)
{
    mStatus = es;
    return es;
}

// Every value is its tag byte, then its bytes as they lie in memory (little-endian here).
// A counted value (string, bytes) takes room for its n bytes after its tag, then fills it.
Acad::ErrorStatus HostDwgFiler::room(Type t, size_t n, unsigned char*& pBytes)
{
    bool setStatus;
    Acad::ErrorStatus es = countCall(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    own();
    const size_t at = mData.size();
    mData.resize(at + 1 + n);
    ownedChanged();
    mData[at] = (unsigned char)t;
    pBytes = &mData[at + 1];
    return Acad::eOk;
}

// A drawing file holds no real that is not a finite number: the write of one is refused.
Acad::ErrorStatus HostDwgFiler::put(Type t, const void* p, size_t n)
{
    if (mType == AcDb::kFileFiler && !finiteReals(static_cast<const unsigned char*>(p), realsOf(t))) {
        noteNonFinite();
        return fail(Acad::eInvalidInput);
    }
    bool setStatus;
    Acad::ErrorStatus es = countCall(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    own();
    mData.push_back((unsigned char)t);
    const unsigned char* b = static_cast<const unsigned char*>(p);
    mData.insert(mData.end(), b, b + n);
    ownedChanged();
    return Acad::eOk;
}

// A value read through the general path: counted (and failed where a failure is set), then taken
// when it is whole and of its type (into p, when given), else failed. Out of line: the reads below
// take the common case themselves and come here for the rest, so theirs needs no stack frame.
// A drawing file holds no real that is not a finite number: one there is no value of its type.
__attribute__((noinline)) Acad::ErrorStatus HostDwgFiler::get(Type t, void* p, size_t n)
{
    bool setStatus;
    Acad::ErrorStatus es = countCall(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    const size_t left = mnBytes - mPos;
    const unsigned char* at = mpBytes + mPos;
    if (left > n && *at == t) {
        if (mType == AcDb::kFileFiler && !finiteReals(at + 1, realsOf(t))) return fail(Acad::eWrongDataType);
        if (p) std::memcpy(p, at + 1, n);
        mPos += 1 + n;
        return Acad::eOk;
    }
    if (left == 0) return fail(Acad::eEndOfObject);
    if (*at != t) return fail(Acad::eWrongDataType);
    return fail(Acad::eEndOfObject);
}

// The common case of a read (nothing set to fail, the value whole and of its type, its reals
// finite): one test of the bound (none while a failure is set), one of the tag and one of its
// reals' exponents, then the value copied where it lies. Anything else goes through get.
#define ZHOST_DWG_TAKE(TAG, P, N)                                                       \
    do {                                                                                \
        const size_t pos = mPos;                                                        \
        if (pos + (N) < (mnBytes & noFailureMask()) && mpBytes[pos] == (TAG) &&         \
            finiteReals(mpBytes + pos + 1, std::make_index_sequence<realsOf(TAG)>())) { \
            countUnfailedCall();                                                        \
            if (P) std::memcpy((P), mpBytes + pos + 1, (N));                            \
            mPos = pos + 1 + (N);                                                       \
            return Acad::eOk;                                                           \
        }                                                                               \
    } while (false)

#define ZHOST_DWG_PLAIN(NAME, TYPE, TAG)                \
    Acad::ErrorStatus HostDwgFiler::read##NAME(TYPE* p) \
    {                                                   \
        ZHOST_DWG_TAKE(TAG, p, sizeof(TYPE));           \
        return get(TAG, p, sizeof(TYPE));               \
    }                                                   \
    Acad::ErrorStatus HostDwgFiler::write##NAME(TYPE v) \
    {                                                   \
        return put(TAG, &v, sizeof v);                  \
    }

ZHOST_DWG_PLAIN(Int8, Adesk::Int8, kTInt8)
ZHOST_DWG_PLAIN(Int16, Adesk::Int16, kTInt16)
ZHOST_DWG_PLAIN(Int32, Adesk::Int32, kTInt32)
ZHOST_DWG_PLAIN(Int64, Adesk::Int64, kTInt64)
ZHOST_DWG_PLAIN(UInt8, Adesk::UInt8, kTUInt8)
ZHOST_DWG_PLAIN(UInt16, Adesk::UInt16, kTUInt16)
ZHOST_DWG_PLAIN(UInt32, Adesk::UInt32, kTUInt32)
ZHOST_DWG_PLAIN(UInt64, Adesk::UInt64, kTUInt64)
ZHOST_DWG_PLAIN(Double, double, kTDouble)

Acad::ErrorStatus HostDwgFiler::readBool(bool* p)
{
    unsigned char v = 0;
    Acad::ErrorStatus es = get(kTBool, &v, 1);
    if (es == Acad::eOk && p) *p = v != 0;
    return es;
}
Acad::ErrorStatus HostDwgFiler::writeBool(bool v)
{
    unsigned char b = v ? 1 : 0;
    return put(kTBool, &b, 1);
}

// Points and vectors are their N doubles, x first, in the stream as in memory.
#define ZHOST_DWG_COORDS(NAME, TYPE, TAG, N)                                                     \
    static_assert(sizeof(TYPE) == N * sizeof(double) && std::is_trivially_copyable<TYPE>::value, \
                  #TYPE " is its coordinates");                                                  \
    Acad::ErrorStatus HostDwgFiler::read##NAME(TYPE* p)                                          \
    {                                                                                            \
        ZHOST_DWG_TAKE(TAG, p, sizeof(TYPE));                                                    \
        return get(TAG, p, sizeof(TYPE));                                                        \
    }                                                                                            \
    Acad::ErrorStatus HostDwgFiler::write##NAME(const TYPE& c)                                   \
    {                                                                                            \
        double v[N];                                                                             \
        for (unsigned i = 0; i < N; ++i) v[i] = c[i];                                            \
        return put(TAG, v, sizeof v);                                                            \
    }

ZHOST_DWG_COORDS(Point2d, AcGePoint2d, kTPoint2d, 2)
ZHOST_DWG_COORDS(Point3d, AcGePoint3d, kTPoint3d, 3)
ZHOST_DWG_COORDS(Vector2d, AcGeVector2d, kTVector2d, 2)
ZHOST_DWG_COORDS(Vector3d, AcGeVector3d, kTVector3d, 3)

Acad::ErrorStatus HostDwgFiler::writeId(Type t, const AcDbObjectId& id)
{
    Adesk::Int64 v = outHandle(id.asOldId());
    return put(t, &v, sizeof v);
}
Acad::ErrorStatus HostDwgFiler::readId(Type t, AcDbObjectId* p)
{
    Adesk::Int64 v = 0;
    // The common case taken as the plain reads take it (ZHOST_DWG_TAKE), the rest through get.
    const size_t pos = mPos;
    if (pos + sizeof v < (mnBytes & noFailureMask()) && mpBytes[pos] == t) {
        countUnfailedCall();
        std::memcpy(&v, mpBytes + pos + 1, sizeof v);
        mPos = pos + 1 + sizeof v;
    } else {
        const Acad::ErrorStatus es = get(t, &v, sizeof v);
        if (es != Acad::eOk) return es;
    }
    if (p) p->setFromOldId(mapHandle(v, 0, pos));
    return Acad::eOk;
}
Acad::ErrorStatus HostDwgFiler::readSoftPointerId(AcDbSoftPointerId* p)
{
    return readId(kTSoftPointerId, p);
}
Acad::ErrorStatus HostDwgFiler::writeSoftPointerId(const AcDbSoftPointerId& id)
{
    return writeId(kTSoftPointerId, id);
}
Acad::ErrorStatus HostDwgFiler::readHardPointerId(AcDbHardPointerId* p)
{
    return readId(kTHardPointerId, p);
}
Acad::ErrorStatus HostDwgFiler::writeHardPointerId(const AcDbHardPointerId& id)
{
    return writeId(kTHardPointerId, id);
}
Acad::ErrorStatus HostDwgFiler::readSoftOwnershipId(AcDbSoftOwnershipId* p)
{
    return readId(kTSoftOwnershipId, p);
}
Acad::ErrorStatus HostDwgFiler::writeSoftOwnershipId(const AcDbSoftOwnershipId& id)
{
    return writeId(kTSoftOwnershipId, id);
}
Acad::ErrorStatus HostDwgFiler::readHardOwnershipId(AcDbHardOwnershipId* p)
{
    return readId(kTHardOwnershipId, p);
}
Acad::ErrorStatus HostDwgFiler::writeHardOwnershipId(const AcDbHardOwnershipId& id)
{
    return writeId(kTHardOwnershipId, id);
}

// A string: tag, 32-bit count of characters, then each character as 32 bits.
Acad::ErrorStatus HostDwgFiler::writeString(const ACHAR* s)
{
    size_t n = s ? std::wcslen(s) : 0;
    if (n > 0x7FFFFFFF) return Acad::eInvalidInput;
    unsigned char* pBytes = nullptr;
    Acad::ErrorStatus es = room(kTString, 4 + 4 * n, pBytes);
    if (es != Acad::eOk) return es;
    Adesk::UInt32 count = Adesk::UInt32(n);
    std::memcpy(pBytes, &count, 4);
    for (size_t i = 0; i < n; ++i) {
        Adesk::UInt32 c = Adesk::UInt32(s[i]);
        std::memcpy(pBytes + 4 + 4 * i, &c, 4);
    }
    return Acad::eOk;
}

// The head of a counted value (strings, bytes): the call is counted, the tag
// checked and the count read and checked against what the stream still holds
// (the count comes from the stream: nothing is sized from it before that).
Acad::ErrorStatus HostDwgFiler::getCount(Type t, size_t unit, Adesk::UInt32& count)
{
    bool setStatus;
    Acad::ErrorStatus es = countCall(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    if (mPos >= mnBytes) return fail(Acad::eEndOfObject);
    if (mpBytes[mPos] != t) return fail(Acad::eWrongDataType);
    size_t left = mnBytes - mPos - 1;
    if (left < 4) return fail(Acad::eEndOfObject);
    std::memcpy(&count, mpBytes + mPos + 1, 4);
    if ((left - 4) / unit < count) return fail(Acad::eEndOfObject);
    return Acad::eOk;
}

Acad::ErrorStatus HostDwgFiler::readString(ACHAR** pp)
{
    if (pp) *pp = nullptr;
    Adesk::UInt32 count;
    Acad::ErrorStatus es = getCount(kTString, 4, count);
    if (es != Acad::eOk) return es;
    if (!pp || count == 0) {  // passed over, or the empty string (its room is shared)
        if (pp) *pp = zhost::emptyBuffer();
        mPos += 5 + 4 * size_t(count);
        return Acad::eOk;
    }
    ACHAR* s = zhost::newTextBuffer(size_t(count) + 1);
    const unsigned char* chars = mpBytes + mPos + 5;
    if (sizeof(ACHAR) == 4) {
        if (count) std::memcpy(s, chars, 4 * size_t(count));
    } else {
        for (size_t i = 0; i < count; ++i) {
            Adesk::UInt32 c;
            std::memcpy(&c, chars + 4 * i, 4);
            s[i] = ACHAR(c);
        }
    }
    s[count] = 0;
    mPos += 5 + 4 * size_t(count);
    *pp = s;
    return Acad::eOk;
}

// Bytes: tag, 32-bit count, the bytes. As from a real stream, one value may be
// read in several consecutive parts; a part larger than what is left fails.
Acad::ErrorStatus HostDwgFiler::writeBytes(const void* p, Adesk::UIntPtr n)
{
    if (n > 0xFFFFFFFFu || (n && !p)) return Acad::eInvalidInput;
    unsigned char* pBytes = nullptr;
    Acad::ErrorStatus es = room(kTBytes, 4 + size_t(n), pBytes);
    if (es != Acad::eOk) return es;
    Adesk::UInt32 count = Adesk::UInt32(n);
    std::memcpy(pBytes, &count, 4);
    if (n) std::memcpy(pBytes + 4, p, size_t(n));
    return Acad::eOk;
}

Acad::ErrorStatus HostDwgFiler::readBytes(void* p, Adesk::UIntPtr n)
{
    Adesk::UInt32 count;
    if (mBytesDone == 0) {
        Acad::ErrorStatus es = getCount(kTBytes, 1, count);
        if (es != Acad::eOk) return es;
    } else {
        // The rest of a value already begun: its head was checked by the first part.
        bool setStatus;
        Acad::ErrorStatus es = countCall(setStatus);
        if (es != Acad::eOk) return setStatus ? fail(es) : es;
        std::memcpy(&count, mpBytes + mPos + 1, 4);
    }
    if (n > count - mBytesDone) return fail(Acad::eWrongDataType);
    if (n && p) std::memcpy(p, mpBytes + mPos + 5 + mBytesDone, n);
    mBytesDone += size_t(n);
    if (mBytesDone == count) {
        mPos += 5 + size_t(count);
        mBytesDone = 0;
    }
    return Acad::eOk;
}

void HostDwgFiler::setData(std::vector<unsigned char> data)
{
    mData = std::move(data);
    mbBorrowed = false;
    ownedChanged();
    rewind();
}

void HostDwgFiler::readData(const unsigned char* p, size_t n)
{
    mData.clear();
    mpBytes = n ? p : nullptr;
    mnBytes = n;
    mbBorrowed = true;
    rewind();
}

void HostDwgFiler::ownBorrowed() const
{
    mData.assign(mpBytes, mpBytes + mnBytes);
    mbBorrowed = false;
    mpBytes = mData.data();
}

std::vector<unsigned char> HostDwgFiler::takeData()
{
    own();
    std::vector<unsigned char> data;
    data.swap(mData);
    ownedChanged();
    rewind();
    return data;
}

std::vector<HostDwgFiler::Type> HostDwgFiler::types() const
{
    std::vector<Type> out;
    for (const auto& v : layout()) out.push_back(v.first);
    return out;
}

std::vector<std::pair<HostDwgFiler::Type, size_t>> HostDwgFiler::layout() const
{
    std::vector<std::pair<Type, size_t>> out;
    size_t pos = 0;
    while (pos < mnBytes) {
        Type t = Type(mpBytes[pos]);
        size_t n;
        switch (t) {
            case kTInt8:
            case kTUInt8:
            case kTBool:
                n = 1;
                break;
            case kTInt16:
            case kTUInt16:
                n = 2;
                break;
            case kTInt32:
            case kTUInt32:
                n = 4;
                break;
            case kTInt64:
            case kTUInt64:
            case kTDouble:
            case kTSoftPointerId:
            case kTHardPointerId:
            case kTSoftOwnershipId:
            case kTHardOwnershipId:
                n = 8;
                break;
            case kTPoint2d:
            case kTVector2d:
                n = 16;
                break;
            case kTPoint3d:
            case kTVector3d:
                n = 24;
                break;
            case kTString:
            case kTBytes: {
                if (mnBytes - pos - 1 < 4) return {};
                Adesk::UInt32 count;
                std::memcpy(&count, mpBytes + pos + 1, 4);
                n = 4 + size_t(count) * (t == kTString ? 4 : 1);
                break;
            }
            default:
                return {};
        }
        if (mnBytes - pos - 1 < n) return {};
        out.emplace_back(t, pos);
        pos += 1 + n;
    }
    return out;
}

bool HostDwgFiler::saveToFile(const char* path) const
{
    FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return false;
    bool ok = mnBytes == 0 || std::fwrite(mpBytes, 1, mnBytes, f) == mnBytes;
    return std::fclose(f) == 0 && ok;
}

bool HostDwgFiler::loadFromFile(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::vector<unsigned char> data;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) setData(std::move(data));
    return ok;
}
