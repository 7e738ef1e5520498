#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "host/filer.h"
#include "host/services.h"

namespace {

// Writes one value of every kind through the DWG interface.
void writeAll(AcDbDwgFiler& f, const AcDbObjectId& id)
{
    f.writeInt8(-5);
    f.writeInt16(-30000);
    f.writeInt32(-2000000000);
    f.writeInt64(0x123456789ABCLL);
    f.writeUInt32(4000000000u);
    f.writeDouble(0.1);
    f.writeString(L"Ab\u0416");
    const unsigned char bytes[3] = {1, 0, 255};
    f.writeBytes(bytes, 3);
    f.writePoint2d(AcGePoint2d(1, 2));
    f.writePoint3d(AcGePoint3d(1, 2, 3));
    f.writeVector2d(AcGeVector2d(4, 5));
    f.writeVector3d(AcGeVector3d(4, 5, 6));
    f.writeSoftPointerId(id);
}

// A write of a real, point or vector from the coordinates at v, and its read into them, which leaves
// them as they were when it fails.
template <class Arg>
std::function<Acad::ErrorStatus(HostDwgFiler&, const double*)> writeFrom(
    Acad::ErrorStatus (HostDwgFiler::*write)(Arg))
{
    return [write](HostDwgFiler& f, const double* v) {
        std::decay_t<Arg> value;
        std::memcpy(static_cast<void*>(&value), v, sizeof value);  // its coordinates, as the filer holds them
        return (f.*write)(value);
    };
}
template <class T>
std::function<Acad::ErrorStatus(HostDwgFiler&, double*)> readInto(Acad::ErrorStatus (HostDwgFiler::*read)(T*))
{
    return [read](HostDwgFiler& f, double* v) {
        T value;
        std::memcpy(static_cast<void*>(&value), v, sizeof value);
        const Acad::ErrorStatus es = (f.*read)(&value);
        std::memcpy(static_cast<void*>(v), &value, sizeof value);
        return es;
    };
}

}  // namespace

TEST(HostDwgFiler, TypedValuesRoundTrip)
{
    HostDwgFiler out;
    AcDbObjectId id;
    id.setFromOldId(1234);
    writeAll(out, id);
    EXPECT_EQ(13, out.callCount());
    EXPECT_EQ(13u, out.types().size());

    HostDwgFiler in;
    in.setData(out.data());
    Adesk::Int8 i8;
    Adesk::Int16 i16;
    Adesk::Int32 i32;
    Adesk::Int64 i64;
    Adesk::UInt32 u32;
    double d;
    ACHAR* s = nullptr;
    unsigned char bytes[3];
    AcGePoint2d p2;
    AcGePoint3d p3;
    AcGeVector2d v2;
    AcGeVector3d v3;
    AcDbSoftPointerId rid;
    EXPECT_EQ(Acad::eOk, in.readInt8(&i8));
    EXPECT_EQ(Acad::eOk, in.readInt16(&i16));
    EXPECT_EQ(Acad::eOk, in.readInt32(&i32));
    EXPECT_EQ(Acad::eOk, in.readInt64(&i64));
    EXPECT_EQ(Acad::eOk, in.readUInt32(&u32));
    EXPECT_EQ(Acad::eOk, in.readDouble(&d));
    EXPECT_EQ(Acad::eOk, in.readString(&s));
    EXPECT_EQ(Acad::eOk, in.readBytes(bytes, 3));
    EXPECT_EQ(Acad::eOk, in.readPoint2d(&p2));
    EXPECT_EQ(Acad::eOk, in.readPoint3d(&p3));
    EXPECT_EQ(Acad::eOk, in.readVector2d(&v2));
    EXPECT_EQ(Acad::eOk, in.readVector3d(&v3));
    EXPECT_EQ(Acad::eOk, in.readSoftPointerId(&rid));
    EXPECT_EQ(-5, i8);
    EXPECT_EQ(-30000, i16);
    EXPECT_EQ(-2000000000, i32);
    EXPECT_EQ(0x123456789ABCLL, i64);
    EXPECT_EQ(4000000000u, u32);
    EXPECT_EQ(0.1, d);
    EXPECT_STREQ(L"Ab\u0416", s);
    acutDelBuffer(s);
    EXPECT_EQ(255, bytes[2]);
    EXPECT_EQ(AcGePoint2d(1, 2), p2);
    EXPECT_EQ(AcGePoint3d(1, 2, 3), p3);
    EXPECT_EQ(AcGeVector2d(4, 5), v2);
    EXPECT_EQ(AcGeVector3d(4, 5, 6), v3);
    EXPECT_EQ(id, rid);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(Acad::eOk, in.filerStatus());

    // Past the end of the data: a failure and an error status.
    EXPECT_EQ(Acad::eEndOfObject, in.readInt8(&i8));
    EXPECT_EQ(Acad::eEndOfObject, in.filerStatus());
}

TEST(HostDwgFiler, WrongTypeAndWrongLengthFail)
{
    HostDwgFiler f;
    f.writeInt32(7);
    f.writeBytes("abc", 3);
    f.rewind();
    Adesk::Int16 i16 = 99;
    EXPECT_EQ(Acad::eWrongDataType, f.readInt16(&i16));
    EXPECT_EQ(99, i16);
    EXPECT_EQ(Acad::eWrongDataType, f.filerStatus());
    f.resetFilerStatus();
    Adesk::Int32 i32;
    EXPECT_EQ(Acad::eOk, f.readInt32(&i32));  // the failed read consumed nothing
    char buf[4];
    EXPECT_EQ(Acad::eWrongDataType, f.readBytes(buf, 4));
    EXPECT_EQ(Acad::eOk, f.readBytes(buf, 3));
}

// Readers hand their own members to the reads: a read that fails, however it fails, leaves its
// target as it was.
TEST(HostDwgFiler, FailedReadsLeaveTheirTargetAsItWas)
{
    enum Failure
    {
        kOtherType,
        kCutShort,
        kInjected
    };
    // Each read's value written, then read back into a target holding another value.
    auto check = [](auto write, auto read, auto mark) {
        for (Failure how : {kOtherType, kCutShort, kInjected}) {
            SCOPED_TRACE(int(how));
            HostDwgFiler f;
            if (how == kOtherType)
                f.writeString(L"x");
            else
                write(f);
            std::vector<unsigned char> data = f.data();
            if (how == kCutShort) data.pop_back();
            f.setData(data);
            f.resetCallCount();
            if (how == kInjected) f.failAt(1);
            auto target = mark;
            EXPECT_NE(Acad::eOk, read(f, &target));
            EXPECT_TRUE(std::memcmp(&target, &mark, sizeof mark) == 0);
        }
    };
    check([](HostDwgFiler& f) { f.writeInt8(1); },
          [](HostDwgFiler& f, Adesk::Int8* p) { return f.readInt8(p); }, Adesk::Int8(-7));
    check([](HostDwgFiler& f) { f.writeInt16(1); },
          [](HostDwgFiler& f, Adesk::Int16* p) { return f.readInt16(p); }, Adesk::Int16(-7));
    check([](HostDwgFiler& f) { f.writeInt32(1); },
          [](HostDwgFiler& f, Adesk::Int32* p) { return f.readInt32(p); }, Adesk::Int32(-7));
    check([](HostDwgFiler& f) { f.writeDouble(1); },
          [](HostDwgFiler& f, double* p) { return f.readDouble(p); }, -7.5);
    check([](HostDwgFiler& f) { f.writePoint3d(AcGePoint3d(1, 2, 3)); },
          [](HostDwgFiler& f, AcGePoint3d* p) { return f.readPoint3d(p); }, AcGePoint3d(-7, 8, 9));
    check([](HostDwgFiler& f) { f.writeVector3d(AcGeVector3d(1, 2, 3)); },
          [](HostDwgFiler& f, AcGeVector3d* p) { return f.readVector3d(p); }, AcGeVector3d(-7, 8, 9));
    check([](HostDwgFiler& f) { f.writePoint2d(AcGePoint2d(1, 2)); },
          [](HostDwgFiler& f, AcGePoint2d* p) { return f.readPoint2d(p); }, AcGePoint2d(-7, 8));
}

// Neither form of a drawing holds a real that is not a finite number. In a double or in any
// coordinate of a point or vector, a NaN (quiet or signalling, of either sign) or an infinity fails
// its read as a value of another type would, on the quick path and the general one: the status
// set, the position left on the value, the target as it was. Its write is refused and writes
// nothing. The ends of the finite doubles (the largest, the smallest denormal, negative zero) read
// back bit for bit. A copy filer, which holds no drawing, carries any value.
TEST(HostDwgFiler, RealsThatAreNotFiniteNumbersAreNeitherReadNorWritten)
{
    typedef std::function<Acad::ErrorStatus(HostDwgFiler&, const double*)> Write;
    typedef std::function<Acad::ErrorStatus(HostDwgFiler&, double*)> Read;
    const struct
    {
        const char* what;
        int n;  // coordinates
        Write write;
        Read read;
    } kinds[] = {
        {"double", 1, writeFrom(&HostDwgFiler::writeDouble), readInto(&HostDwgFiler::readDouble)},
        {"2d point", 2, writeFrom(&HostDwgFiler::writePoint2d), readInto(&HostDwgFiler::readPoint2d)},
        {"3d point", 3, writeFrom(&HostDwgFiler::writePoint3d), readInto(&HostDwgFiler::readPoint3d)},
        {"2d vector", 2, writeFrom(&HostDwgFiler::writeVector2d), readInto(&HostDwgFiler::readVector2d)},
        {"3d vector", 3, writeFrom(&HostDwgFiler::writeVector3d), readInto(&HostDwgFiler::readVector3d)},
    };
    const uint64_t notFinite[] = {0x7FF8000000000000u, 0xFFF8000000000000u, 0x7FF0000000000001u,
                                  0xFFF0000000000001u, 0x7FFFFFFFFFFFFFFFu, 0x7FF0000000000000u,
                                  0xFFF0000000000000u};
    const double finite[] = {std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             -0.0,
                             0.0};
    auto asReal = [](uint64_t bits) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    const double mark[3] = {-7.5, 8.5, 9.5};
    for (const auto& k : kinds) {
        for (int i = 0; i < k.n; ++i) {
            std::vector<double> values(std::begin(finite), std::end(finite));
            for (uint64_t bits : notFinite) values.push_back(asReal(bits));
            for (double value : values) {
                const bool bFinite = std::isfinite(value);
                double coords[3] = {1.0, 2.0, 3.0};
                coords[i] = value;
                SCOPED_TRACE(std::string(k.what) + " coordinate " + std::to_string(i) + ": " +
                             std::to_string(value));
                // Written: refused where the value is not finite.
                HostDwgFiler out;
                EXPECT_EQ(bFinite ? Acad::eOk : Acad::eInvalidInput, k.write(out, coords));
                EXPECT_EQ(bFinite ? Acad::eOk : Acad::eInvalidInput, out.filerStatus());
                EXPECT_EQ(!bFinite, out.refusedNonFinite());
                EXPECT_EQ(bFinite, !out.data().empty());
                // The same value in a stream, as a damaged or hostile file holds it.
                HostDwgFiler copy(AcDb::kCopyFiler);
                ASSERT_EQ(Acad::eOk, k.write(copy, coords));
                std::vector<unsigned char> data = copy.data();
                for (bool bQuick : {true, false}) {
                    HostDwgFiler in;
                    in.setData(data);
                    if (!bQuick) in.failAt(1000000);
                    double target[3];
                    std::memcpy(target, mark, sizeof mark);
                    if (bFinite) {
                        ASSERT_EQ(Acad::eOk, k.read(in, target));
                        EXPECT_EQ(0, std::memcmp(coords, target, k.n * sizeof(double)));
                        EXPECT_TRUE(in.atEnd());
                    } else {
                        EXPECT_EQ(Acad::eWrongDataType, k.read(in, target));
                        EXPECT_EQ(Acad::eWrongDataType, in.filerStatus());
                        EXPECT_EQ(0u, in.position());
                        EXPECT_EQ(0, std::memcmp(mark, target, sizeof mark));
                    }
                    // A copy carries it as it stands.
                    copy.rewind();
                    std::memcpy(target, mark, sizeof mark);
                    if (!bQuick) copy.failAt(1000000);
                    ASSERT_EQ(Acad::eOk, k.read(copy, target));
                    EXPECT_EQ(0, std::memcmp(coords, target, k.n * sizeof(double)));
                    copy.clearFailure();
                }
            }
        }
    }
}

TEST(HostDwgFiler, BytesReadInParts)
{
    // As from a real stream, one byte value reads in consecutive parts; a value of
    // another type cannot be read while one is begun, and a part past its end fails.
    HostDwgFiler f;
    f.writeBytes("abcde", 5);
    f.writeInt8(9);
    f.rewind();
    char buf[5] = {};
    EXPECT_EQ(Acad::eOk, f.readBytes(buf, 2));
    Adesk::Int8 i8 = 0;
    EXPECT_EQ(Acad::eWrongDataType, f.readInt8(&i8));
    f.resetFilerStatus();
    EXPECT_EQ(Acad::eWrongDataType, f.readBytes(buf + 2, 4));
    f.resetFilerStatus();
    EXPECT_EQ(Acad::eOk, f.readBytes(buf + 2, 3));
    EXPECT_EQ(0, std::memcmp(buf, "abcde", 5));
    EXPECT_EQ(Acad::eOk, f.readInt8(&i8));
    EXPECT_EQ(9, i8);
}

// Empty strings among others: each reads as written and is freed as any string read is.
TEST(HostDwgFiler, EmptyStringsReadAndFreeAsAnyOther)
{
    HostDwgFiler f;
    for (const ACHAR* s : {L"", L"a", L"", L"bc", L""}) f.writeString(s);
    f.rewind();
    for (const ACHAR* expected : {L"", L"a", L"", L"bc", L""}) {
        ACHAR* s = nullptr;
        ASSERT_EQ(Acad::eOk, f.readString(&s));
        ASSERT_NE(nullptr, s);
        EXPECT_STREQ(expected, s);
        acutDelBuffer(s);
        EXPECT_EQ(nullptr, s);
    }
    EXPECT_TRUE(f.atEnd());
}

// Strings the caller holds at once, freed in any order, short and long (about the room the host
// keeps for the one string most callers free at once): each keeps its own text until it is freed.
TEST(HostDwgFiler, StringsHeldTogetherKeepTheirOwnText)
{
    const std::wstring texts[] = {L"first",
                                  L"second",
                                  std::wstring(511, L'a'),
                                  std::wstring(512, L'b'),
                                  std::wstring(513, L'c'),
                                  L"sixth",
                                  std::wstring(4000, L'd'),
                                  L"eighth"};
    // Per step: read the next string, or free the held string at this position.
    const int kRead = -1;
    const int steps[] = {kRead, kRead, 0, kRead, kRead, 1, 0, kRead, kRead, kRead, 2, 0, kRead, 1, 0, 0};
    HostDwgFiler f;
    for (const std::wstring& t : texts) ASSERT_EQ(Acad::eOk, f.writeString(t.c_str()));
    f.rewind();
    struct Held
    {
        ACHAR* p;
        const std::wstring* expected;
    };
    std::vector<Held> held;
    size_t next = 0;
    for (int step : steps) {
        if (step == kRead) {
            ASSERT_LT(next, std::size(texts));
            ACHAR* p = nullptr;
            ASSERT_EQ(Acad::eOk, f.readString(&p));
            held.push_back({p, &texts[next++]});
        } else {
            ASSERT_LT(size_t(step), held.size());
            acutDelBuffer(held[size_t(step)].p);
            EXPECT_EQ(nullptr, held[size_t(step)].p);
            held.erase(held.begin() + step);
        }
        for (const Held& h : held) ASSERT_EQ(*h.expected, std::wstring(h.p)) << "after " << next << " reads";
    }
    EXPECT_EQ(std::size(texts), next);
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(f.atEnd());
}

TEST(HostDwgFiler, DamagedStringCountIsRefusedBeforeAllocating)
{
    HostDwgFiler f;
    f.writeString(L"abc");
    std::vector<unsigned char> data = f.data();
    data[1] = data[2] = data[3] = data[4] = 0xFF;  // the count
    f.setData(data);
    ACHAR* s = reinterpret_cast<ACHAR*>(1);
    EXPECT_EQ(Acad::eEndOfObject, f.readString(&s));
    EXPECT_EQ(nullptr, s);
}

TEST(HostFilers, InjectedFailuresWithAndWithoutStatus)
{
    struct Case
    {
        bool setStatus;
        Acad::ErrorStatus expectedStatus;
    };
    const Case cases[] = {{true, Acad::eFilerError}, {false, Acad::eOk}};
    for (const Case& c : cases) {
        HostDwgFiler dwg;
        dwg.failAt(2, Acad::eFilerError, c.setStatus);
        EXPECT_EQ(Acad::eOk, dwg.writeInt8(1));
        EXPECT_EQ(Acad::eFilerError, dwg.writeInt8(2));
        EXPECT_EQ(Acad::eOk, dwg.writeInt8(3));
        EXPECT_EQ(c.expectedStatus, dwg.filerStatus());
        EXPECT_EQ(2u, dwg.types().size());  // the failed write wrote nothing

        HostDxfFiler dxf;
        dxf.writeInt32(AcDb::kDxfInt32, 5);
        dxf.rewind();
        dxf.failAt(2, Acad::eFilerError, c.setStatus);
        resbuf rb;
        std::memset(&rb, 0, sizeof rb);
        EXPECT_EQ(Acad::eFilerError, dxf.readResBuf(&rb));
        EXPECT_EQ(c.expectedStatus, dxf.filerStatus());
        dxf.pushBackItem();  // nothing was read: nothing moves
        EXPECT_EQ(Acad::eOk, dxf.readResBuf(&rb));
        EXPECT_EQ(5, rb.resval.rlong);
    }
    HostDwgFiler from;
    from.failFrom(2, Acad::eFilerError, false);
    from.writeInt8(1);
    EXPECT_NE(Acad::eOk, from.writeInt8(2));
    EXPECT_NE(Acad::eOk, from.writeInt8(3));
}

// Each read is one call, whether it takes its value or fails; a failure set for a call fails
// that read alone (or every read from it) and takes nothing, and a read told no place for its
// value passes over it.
TEST(HostDwgFiler, ReadsCountEveryCallAndFailWhereTold)
{
    HostDwgFiler out;
    out.writeInt8(-1);
    out.writeInt16(-2);
    out.writeDouble(3.5);
    out.writePoint3d(AcGePoint3d(4, 5, 6));
    out.writeString(L"ab");
    out.writeInt32(7);
    const std::vector<unsigned char> data = out.data();
    struct Case
    {
        int nth;
        bool from;
        bool setStatus;
    };
    const Case cases[] = {{1, false, true},  {2, false, false}, {4, false, true}, {5, false, true},
                          {6, false, false}, {3, true, true},   {6, true, false}, {9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nth);
        HostDwgFiler in;
        in.setData(data);
        if (c.from)
            in.failFrom(c.nth, Acad::eFilerError, c.setStatus);
        else
            in.failAt(c.nth, Acad::eFilerError, c.setStatus);
        Adesk::Int8 i8 = 0;
        Adesk::Int16 i16 = 0;
        double d = 0;
        AcGePoint3d p3;
        ACHAR* s = nullptr;
        Adesk::Int32 i32 = 0;
        const std::function<Acad::ErrorStatus()> reads[] = {
            [&] { return in.readInt8(&i8); },  [&] { return in.readInt16(&i16); },
            [&] { return in.readDouble(&d); }, [&] { return in.readPoint3d(&p3); },
            [&] { return in.readString(&s); }, [&] { return in.readInt32(&i32); }};
        int failures = 0;
        for (const auto& read : reads) {
            Acad::ErrorStatus es = read();
            if (es != Acad::eOk) {
                EXPECT_EQ(Acad::eFilerError, es);
                EXPECT_EQ(c.setStatus ? Acad::eFilerError : Acad::eOk, in.filerStatus());
                ++failures;
                in.clearFailure();
                in.resetFilerStatus();
                EXPECT_EQ(Acad::eOk, read());  // the failed read took nothing
            }
        }
        const int expectedFailures = c.nth <= 6 ? 1 : 0;
        EXPECT_EQ(expectedFailures, failures);
        EXPECT_EQ(6 + failures, in.callCount());
        EXPECT_EQ(-1, i8);
        EXPECT_EQ(-2, i16);
        EXPECT_EQ(3.5, d);
        EXPECT_EQ(AcGePoint3d(4, 5, 6), p3);
        EXPECT_STREQ(L"ab", s);
        acutDelBuffer(s);
        EXPECT_EQ(7, i32);
        EXPECT_TRUE(in.atEnd());
    }

    HostDwgFiler over;
    over.setData(data);
    Adesk::Int32 i32 = 0;
    EXPECT_EQ(Acad::eWrongDataType, over.readInt16(nullptr));  // one call, nothing taken
    over.resetFilerStatus();
    EXPECT_EQ(Acad::eOk, over.readInt8(nullptr));
    EXPECT_EQ(Acad::eOk, over.readInt16(nullptr));
    EXPECT_EQ(Acad::eOk, over.readDouble(nullptr));
    EXPECT_EQ(Acad::eOk, over.readPoint3d(nullptr));
    EXPECT_EQ(Acad::eOk, over.readString(nullptr));
    EXPECT_EQ(Acad::eOk, over.readInt32(&i32));
    EXPECT_EQ(7, i32);
    EXPECT_EQ(7, over.callCount());
    EXPECT_TRUE(over.atEnd());
}

TEST(HostDxfFiler, WritesGroupCodeText)
{
    HostDxfFiler f;
    f.writeString(AcDb::kDxfSubclass, L"CVrexEntity");
    f.writeInt8(AcDb::kDxfInt8, 14);
    f.writePoint2d(AcDb::kDxfXCoord, AcGePoint2d(1.5, -2));
    f.writeObjectId(AcDb::kDxfSoftPointerId, AcDbObjectId().setFromOldId(0x2A));
    EXPECT_EQ("100\nCVrexEntity\n280\n14\n 10\n1.5\n 20\n-2\n330\n2A\n", f.text());
}

TEST(HostDxfFiler, ItemsRoundTripInOrder)
{
    HostDxfFiler f;
    f.writeString(AcDb::kDxfSubclass, L"CVrexEntity");
    f.writeInt8(AcDb::kDxfInt8, -3);
    f.writeInt16(AcDb::kDxfInt16, -300);
    f.writeInt32(AcDb::kDxfInt32, -70000);
    f.writeInt64(AcDb::kDxfInt32, 0x7FFFFFFF12345678LL);  // a 64-bit value under group 90 stays whole
    f.writeDouble(AcDb::kDxfReal, 0.1);
    f.writeString(AcDb::kDxfText, L"two\nlines ^ caret");
    f.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(1, 2, 3));
    f.writePoint2d(AcDb::kDxfXCoord, AcGePoint2d(7, 8));
    f.writeVector3d(AcDb::kDxfNormalX, AcGeVector3d(0, 0, 1));
    f.writeObjectId(AcDb::kDxfSoftPointerId, AcDbObjectId().setFromOldId(1234));

    HostDxfFiler in;
    ASSERT_TRUE(in.setText(f.text()));
    EXPECT_TRUE(in.atSubclassData(L"CVrexEntity"));
    resbuf rb;
    std::memset(&rb, 0, sizeof rb);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(280, rb.restype);
    EXPECT_EQ(-3, rb.resval.rint);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(-300, rb.resval.rint);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(-70000, rb.resval.rlong);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(90, rb.restype);
    EXPECT_EQ(0x7FFFFFFF12345678LL, rb.resval.mnLongLong);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(0.1, rb.resval.rreal);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_STREQ(L"two\nlines ^ caret", rb.resval.rstring);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(3.0, rb.resval.rpoint[2]);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(7.0, rb.resval.rpoint[0]);
    EXPECT_EQ(8.0, rb.resval.rpoint[1]);
    EXPECT_EQ(0.0, rb.resval.rpoint[2]);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(210, rb.restype);
    EXPECT_EQ(1.0, rb.resval.rpoint[2]);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    AcDbObjectId id;
    acdbGetObjectId(id, rb.resval.rlname);
    EXPECT_EQ(1234, id.asOldId());

    // Past the end: a failure with an error status; a push-back moves nothing.
    EXPECT_TRUE(in.atEOF());
    EXPECT_EQ(Acad::eEndOfObject, in.readResBuf(&rb));
    EXPECT_EQ(Acad::eEndOfObject, in.filerStatus());
}

// Reals are written as "%.17g" writes them (or "%.*f" for a precision), whatever the finite value.
TEST(HostDxfFiler, RealsAreWrittenAsPrintfWritesThem)
{
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             -0.30000000000000004,
                             1.5,
                             1.0,
                             -150.0,
                             999999999999999.0,
                             -999999999999999.0,
                             1e15,
                             1e15 + 1.0,
                             4503599627370496.0,
                             1e16,
                             1e17,
                             1e-5,
                             1e-4,
                             123456789.123456789,
                             5e-324,
                             -2.2250738585072014e-308,
                             1e21,
                             1e300,
                             -1.7976931348623157e308,
                             1.0 / 3.0};
    for (int precision : {-1, 0, 3, 16, 40}) {
        HostDxfFiler f;
        for (double v : values) ASSERT_EQ(Acad::eOk, f.writeDouble(AcDb::kDxfReal, v, precision));
        ASSERT_EQ(std::size(values), f.itemCount());
        for (size_t i = 0; i < std::size(values); ++i) {
            // Room for the widest fixed text: a value near the largest double with 16 decimals.
            char expect[400];
            if (precision < 0)
                std::snprintf(expect, sizeof expect, "%.17g", values[i]);
            else
                std::snprintf(expect, sizeof expect, "%.*f", precision > 16 ? 16 : precision, values[i]);
            EXPECT_EQ(expect, f.item(i).value) << "precision " << precision;
        }
    }
}

// DXF holds finite decimals only: a non-finite real, alone or in a point, is refused and nothing is
// written ("inf" and "nan" would not read back).
TEST(HostDxfFiler, NonFiniteRealsAreNotWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        HostDxfFiler f;
        EXPECT_EQ(Acad::eInvalidInput, f.writeDouble(AcDb::kDxfReal, v));
        EXPECT_EQ(Acad::eInvalidInput, f.writeDouble(AcDb::kDxfReal, v, 3));
        EXPECT_EQ(Acad::eInvalidInput, f.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(1, v, 2)));
        EXPECT_EQ(Acad::eInvalidInput, f.writeVector2d(AcDb::kDxfNormalX, AcGeVector2d(v, 0)));
        resbuf rb{};
        rb.restype = AcDb::kDxfReal;
        rb.resval.rreal = v;
        EXPECT_EQ(Acad::eInvalidInput, f.writeResBuf(rb));
        EXPECT_EQ(0u, f.itemCount());
        EXPECT_EQ("", f.text());
        // Refused as the binary form refuses it: the status set, for the record's write to report.
        EXPECT_EQ(Acad::eInvalidInput, f.filerStatus());
        EXPECT_TRUE(f.refusedNonFinite());
    }
}

// What the system writes reads back exactly: reals at the ends of the doubles, denormals, negative
// zero and fractions of 17 digits, as values and in points, and integers at the ends of each
// group's range, signed and unsigned.
TEST(HostDxfFiler, TheSystemsOwnNumbersReadBackExactly)
{
    const double reals[] = {std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            -0.0,
                            1e300,
                            -1e-300,
                            0.30000000000000004,
                            -238.42839529173901,
                            1.0 / 3.0,
                            123456789.12345678,
                            9007199254740994.0,
                            6.123233995736766e-17};
    HostDxfFiler f;
    for (double v : reals) {
        ASSERT_EQ(Acad::eOk, f.writeDouble(AcDb::kDxfReal, v));
        ASSERT_EQ(Acad::eOk, f.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(v, -v, 0.1)));
    }
    // Each integer as the group's read gives it: a small one in rint (an unsigned 16-bit one keeps
    // its bits), a larger one whole.
    const struct
    {
        std::function<Acad::ErrorStatus(HostDxfFiler&)> write;
        bool bSmall;
        long long value;
    } integers[] = {
        {[](HostDxfFiler& o) { return o.writeInt16(AcDb::kDxfInt16, -32768); }, true, -32768},
        {[](HostDxfFiler& o) { return o.writeUInt16(AcDb::kDxfInt16, 65535); }, true, -1},
        {[](HostDxfFiler& o) { return o.writeInt8(AcDb::kDxfInt8, -128); }, true, -128},
        {[](HostDxfFiler& o) { return o.writeUInt8(AcDb::kDxfInt8, 255); }, true, 255},
        {[](HostDxfFiler& o) { return o.writeBool(AcDb::DxfCode(290), true); }, true, 1},
        {[](HostDxfFiler& o) { return o.writeInt32(AcDb::DxfCode(420), INT32_MIN); }, false, INT32_MIN},
        {[](HostDxfFiler& o) { return o.writeUInt32(AcDb::DxfCode(420), UINT32_MAX); }, false, UINT32_MAX},
        {[](HostDxfFiler& o) { return o.writeInt64(AcDb::kDxfInt32, INT64_MIN); }, false, INT64_MIN},
        {[](HostDxfFiler& o) { return o.writeInt64(AcDb::DxfCode(160), INT64_MAX); }, false, INT64_MAX},
    };
    for (const auto& c : integers) ASSERT_EQ(Acad::eOk, c.write(f));
    // The quick reading and the general one (taken while a failure is to be injected).
    for (bool bQuick : {true, false}) {
        f.rewind();
        f.resetCallCount();
        if (!bQuick) f.failAt(1000000);
        resbuf rb{};
        for (double v : reals) {
            ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
            EXPECT_EQ(0, std::memcmp(&v, &rb.resval.rreal, sizeof v)) << v;
            ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
            const double back[3] = {v, -v, 0.1};
            EXPECT_EQ(0, std::memcmp(back, rb.resval.rpoint, sizeof back)) << v;
        }
        for (const auto& c : integers) {
            ASSERT_EQ(Acad::eOk, f.readResBuf(&rb)) << c.value;
            EXPECT_EQ(c.value, c.bSmall ? rb.resval.rint : rb.resval.mnLongLong) << rb.restype;
        }
        EXPECT_TRUE(f.atEOF());
        f.clearFailure();
    }
}

// Fractions of every size a drawing holds are written digit for digit as "%.17g" writes them:
// random values of every exponent, exact ties at the eighteenth digit (printf rounds them to
// even), and the doubles next to powers of ten, where the digits roll over into one more.
TEST(HostDxfFiler, FractionsAreWrittenAsPrintfWritesThem)
{
    std::vector<double> values;
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 200000; ++i) {
        // Exponents from 2^-14 to 2^56, any mantissa, either sign.
        const std::uint64_t exponent = 1023 - 14 + random() % 71;
        const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | exponent << 52;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (int x = -4; x <= 15; ++x) {
        // j / 2^(17 - x) for odd j has exactly 18 significant digits, the last a 5.
        for (int i = 0; i < 2000; ++i) {
            const double lo = std::pow(10.0, x);
            const double j =
                std::floor(std::ldexp(lo, 17 - x) * (1 + 9 * std::ldexp(double(random() % 4096), -12)));
            values.push_back(std::ldexp(std::fmod(j, 2.0) == 0 ? j + 1 : j, x - 17));
        }
        for (double p : {std::pow(10.0, x), std::pow(10.0, x) * 5, std::pow(10.0, x) * 9.999999999999999}) {
            double v = p;
            for (int k = 0; k < 40; ++k) v = std::nextafter(v, 0.0);
            for (int k = 0; k < 80; ++k, v = std::nextafter(v, 1e300)) values.push_back(-v);
        }
    }
    HostDxfFiler f;
    for (double v : values) ASSERT_EQ(Acad::eOk, f.writeDouble(AcDb::kDxfReal, v));
    ASSERT_EQ(values.size(), f.itemCount());
    int wrong = 0;
    for (size_t i = 0; i < values.size() && wrong < 10; ++i) {
        char expect[400];
        std::snprintf(expect, sizeof expect, "%.17g", values[i]);
        if (f.item(i).value != expect) {
            ADD_FAILURE() << "wrote " << f.item(i).value << " for " << expect;
            ++wrong;
        }
    }
}

// The items of a file are read in place: from text the filer does not own, or as a range of
// another filer's items. Either way they read as the same text copied into a filer of its own,
// and writing to such a filer copies its items first.
TEST(HostDxfFiler, ItemsReadInPlaceReadAsACopyDoes)
{
    HostDxfFiler out;
    out.writeString(AcDb::DxfCode(0), L"FIRST");
    out.writeString(AcDb::kDxfSubclass, L"CVrexEntity");
    out.writeInt16(AcDb::kDxfInt16, -300);
    out.writeString(AcDb::kDxfText, L"caret ^ and\ttab \u0416");
    out.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(1, 0.1, 3));
    const ads_binary chunk{3, const_cast<char*>("\x01\x00\xFF")};
    out.writeBChunk(AcDb::kDxfBinaryChunk, chunk);
    out.writeObjectId(AcDb::kDxfSoftPointerId, AcDbObjectId().setFromOldId(0xBEEF));
    out.writeString(AcDb::DxfCode(0), L"NEXT");
    const std::string text = out.text();

    // Everything read through readResBuf, as "code|value" lines.
    auto readAll = [](HostDxfFiler& f) {
        std::string got;
        f.rewind();
        resbuf rb;
        std::memset(&rb, 0, sizeof rb);
        while (!f.atEOF()) {
            if (f.readResBuf(&rb) != Acad::eOk) return got + "failed at " + std::to_string(f.position());
            got += std::to_string(rb.restype) + "|";
            if (rb.restype == 100 || rb.restype == 1)
                got += std::string(rb.resval.rstring, rb.resval.rstring + std::wcslen(rb.resval.rstring));
            else if (rb.restype == 10)
                got += std::to_string(rb.resval.rpoint[1]);
            else if (rb.restype == 310)
                got += std::to_string(rb.resval.rbinary.clen);
            else if (rb.restype == 330)
                got += std::to_string(rb.resval.rlname[0]);
            else
                got += std::to_string(rb.resval.rint);
            got += "\n";
        }
        return got;
    };
    HostDxfFiler copied, inPlace;
    ASSERT_TRUE(copied.setText(text));
    ASSERT_TRUE(inPlace.readText(text));
    EXPECT_EQ(text, inPlace.text());
    ASSERT_EQ(copied.itemCount(), inPlace.itemCount());

    // One object's items: those between the two 0 groups.
    const size_t first = 1, last = copied.itemCount() - 1;
    HostDxfFiler range, rangeCopied;
    range.readItemsOf(inPlace, first, last);
    std::string rangeText;
    for (size_t i = first; i < last; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%3d\n", copied.item(i).code);
        rangeText += code + std::string(copied.item(i).value) + "\n";
    }
    ASSERT_TRUE(rangeCopied.setText(rangeText));
    EXPECT_EQ(rangeText, range.text());
    const std::string expect = readAll(rangeCopied);
    EXPECT_NE(std::string::npos, expect.find("1|caret ^ and\ttab "));
    EXPECT_EQ(expect, readAll(range));

    // Written to, the range becomes the filer's own; what it read from stays as it was.
    range.rewind();
    ASSERT_EQ(Acad::eOk, range.writeInt16(AcDb::kDxfInt16, 7));
    EXPECT_EQ(rangeText + " 70\n7\n", range.text());
    EXPECT_EQ(text, inPlace.text());
    ASSERT_EQ(Acad::eOk, inPlace.writeInt16(AcDb::kDxfInt16, 8));
    EXPECT_EQ(text + " 70\n8\n", inPlace.text());

    // Malformed text appends nothing and reads as no items.
    HostDxfFiler kept;
    ASSERT_TRUE(kept.appendText(" 70\n1\n"));
    EXPECT_FALSE(kept.appendText(" 70\n2\n 70\n"));
    EXPECT_EQ(" 70\n1\n", kept.text());
    EXPECT_FALSE(inPlace.readText("90\n"));
    EXPECT_EQ(0u, inPlace.itemCount());
}

// Items written are read back whenever the filer is read, between writes too; a group code the
// text cannot hold is refused and writes nothing.
TEST(HostDxfFiler, ItemsAreReadBetweenWrites)
{
    HostDxfFiler f;
    ASSERT_EQ(Acad::eOk, f.writeInt16(AcDb::kDxfInt16, 1));
    ASSERT_EQ(Acad::eOk, f.writeInt16(AcDb::kDxfInt16, 2));
    resbuf rb;
    std::memset(&rb, 0, sizeof rb);
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    EXPECT_EQ(1, rb.resval.rint);
    EXPECT_EQ(Acad::eInvalidInput, f.writeInt16(AcDb::DxfCode(40000), 5));
    EXPECT_EQ(Acad::eInvalidInput, f.writePoint3d(AcDb::DxfCode(32760), AcGePoint3d(1, 2, 3)));
    ASSERT_EQ(Acad::eOk, f.writeString(AcDb::kDxfText, L"three"));
    EXPECT_EQ(3u, f.itemCount());
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    EXPECT_EQ(2, rb.resval.rint);
    EXPECT_FALSE(f.atEOF());
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    EXPECT_STREQ(L"three", rb.resval.rstring);
    EXPECT_TRUE(f.atEOF());
    EXPECT_EQ(" 70\n1\n 70\n2\n  1\nthree\n", f.text());
    EXPECT_EQ(" 70\n1\n 70\n2\n  1\nthree\n", f.takeText());
    EXPECT_EQ(0u, f.itemCount());
    EXPECT_EQ("", f.text());

    // Each read straight after writes that grow (and move) the text, nothing else between them:
    // the read sees the items as written, the last one too, and then the end.
    HostDxfFiler g;
    for (short i = 0; i < 3000; ++i) {
        ASSERT_EQ(Acad::eOk, g.writeInt16(AcDb::kDxfInt16, i));
        ASSERT_EQ(Acad::eOk, g.writeDouble(AcDb::kDxfReal, i + 0.25));
        ASSERT_EQ(Acad::eOk, g.readResBuf(&rb));
        ASSERT_EQ(i % 2 == 0 ? 70 : 40, rb.restype) << i;
        if (i % 2 == 0)
            ASSERT_EQ(i / 2, rb.resval.rint) << i;
        else
            ASSERT_EQ(i / 2 + 0.25, rb.resval.rreal) << i;
    }
    for (short i = 3000; i < 6000; ++i) ASSERT_EQ(Acad::eOk, g.readResBuf(&rb)) << i;
    EXPECT_EQ(40, rb.restype);
    EXPECT_EQ(2999.25, rb.resval.rreal);
    EXPECT_EQ(Acad::eEndOfObject, g.readResBuf(&rb));
}

// Text written in pieces (flushed once long enough) comes out as the same filer written whole;
// kept text appended between writes goes in as text() gives it, malformed kept text appends
// nothing, and the items read afterwards are those written.
TEST(HostDxfFiler, TextWrittenInPiecesIsTheWholeText)
{
    HostDxfFiler whole, pieces;
    std::ostringstream out;
    auto write = [](HostDxfFiler& f, int i) {
        EXPECT_EQ(Acad::eOk, f.writeString(AcDb::DxfCode(0), L"OBJ"));
        EXPECT_EQ(Acad::eOk, f.writePoint3d(AcDb::DxfCode(10), AcGePoint3d(i, 0.5, -2)));
        // Kept text as other programs write it: carriage returns, codes not right-aligned.
        EXPECT_TRUE(f.appendText("5\r\nA" + std::to_string(i) + "\r\n 1000\nkept\n"));
        EXPECT_FALSE(f.appendText(" 70\n2\n 70\n"));
        EXPECT_EQ(Acad::eOk, f.writeInt16(AcDb::kDxfInt16, Adesk::Int16(i)));
    };
    for (int i = 0; i < 50; ++i) {
        write(whole, i);
        write(pieces, i);
        ASSERT_TRUE(pieces.flushTo(out, 100));
    }
    EXPECT_LT(pieces.text().size(), 100u);
    ASSERT_TRUE(pieces.flushTo(out));
    EXPECT_EQ("", pieces.text());
    EXPECT_EQ(whole.text(), out.str());
    EXPECT_NE(std::string::npos, out.str().find("  5\nA7\n1000\nkept\n 70\n7\n"));
    ASSERT_EQ(50u * 7, whole.itemCount());
    EXPECT_EQ(5, whole.item(4).code);
    EXPECT_EQ("A0", whole.item(4).value);
    EXPECT_EQ(70, whole.item(7 * 49 + 6).code);
    EXPECT_EQ("49", whole.item(7 * 49 + 6).value);
}

// A value longer than an item's size field holds is measured again when read: written, read from
// text with either line end (carriage returns before the newline), and as a range of another
// filer's items.
TEST(HostDxfFiler, LongValuesReadWhole)
{
    for (size_t n : {size_t(65534), size_t(65535), size_t(70000)}) {
        const std::wstring wide(n, L'a');
        HostDxfFiler out;
        ASSERT_EQ(Acad::eOk, out.writeString(AcDb::kDxfText, wide.c_str()));
        ASSERT_EQ(Acad::eOk, out.writeInt16(AcDb::kDxfInt16, 5));
        EXPECT_EQ(n, out.item(0).value.size());
        const std::string text = out.text();
        std::string crlf = text;
        crlf.insert(crlf.find('\n', 4), "\r\r");
        HostDxfFiler in, inCrlf, range;
        ASSERT_TRUE(in.readText(text));
        ASSERT_TRUE(inCrlf.setText(crlf));
        range.readItemsOf(inCrlf, 0, 2);
        for (HostDxfFiler* f : {&out, &in, &inCrlf, &range}) {
            f->rewind();
            resbuf rb;
            std::memset(&rb, 0, sizeof rb);
            ASSERT_EQ(Acad::eOk, f->readResBuf(&rb));
            EXPECT_EQ(wide, rb.resval.rstring);
            ASSERT_EQ(Acad::eOk, f->readResBuf(&rb));
            EXPECT_EQ(5, rb.resval.rint);
            EXPECT_EQ(text, f->text());
        }
    }
}

// Carriage returns at a line's end are its line end, however many: a value never ends in one, so
// what is read and written again reads the same.
TEST(HostDxfFiler, CarriageReturnsEndALine)
{
    HostDxfFiler in;
    ASSERT_TRUE(in.setText("  1\r\nab\rc\r\r\r\n 70\r\r\n5\n"));
    EXPECT_EQ("ab\rc", in.item(0).value);
    EXPECT_EQ(70, in.item(1).code);
    HostDxfFiler out;
    out.appendItem(in.item(0).code, in.item(0).value);
    EXPECT_EQ("  1\nab\rc\n", out.text());
}

// Every form of an item splits alike wherever it stands in the text, read or only counted: the
// common "%3d" code line and the others, values ending inside the first eight characters or after them, bytes
// with the high bit set beside a newline, and the item last in the text or followed by another.
TEST(HostDxfFiler, ItemsSplitAlikeWhereverTheyStand)
{
    const struct
    {
        std::string item;
        bool ok;
        int code;
        std::string value;
    } cases[] = {
        {"  8\nabc\n", true, 8, "abc"},
        {" 10\n\n", true, 10, ""},
        {"100\n1234567\n", true, 100, "1234567"},
        {"999\n12345678\n", true, 999, "12345678"},
        {"  0\n123456789012345678901\n", true, 0, "123456789012345678901"},
        {"  7\n\x8A\x0B\xFF\x8A\n", true, 7, "\x8A\x0B\xFF\x8A"},
        {"  8\r\nx\r\r\n", true, 8, "x"},
        {"1000\nx\n", true, 1000, "x"},
        {"32767\nx\n", true, 32767, "x"},
        {"8\nx\n", true, 8, "x"},
        {"  -5\nx\n", true, -5, "x"},
        {"\t 9\nx\n", true, 9, "x"},
        {" 1 2\nx\n", false, 0, ""},
        {"1 2\nx\n", false, 0, ""},
        {" a1\nx\n", false, 0, ""},
        {"32768\nx\n", false, 0, ""},
    };
    const std::string next = "  2\nnext\n";
    for (const auto& c : cases) {
        for (bool last : {true, false}) {
            // An item before it shifts it through every place within a word of eight characters.
            for (size_t shift = 0; shift < 9; ++shift) {
                const std::string text =
                    "  1\n" + std::string(shift, 'v') + "\n" + c.item + (last ? "" : next);
                HostDxfFiler f;
                ASSERT_EQ(c.ok, f.readText(text)) << c.item << " after " << shift;
                // Counting the items alone finds as many, and refuses what reading refuses.
                size_t nCounted = 99;
                EXPECT_EQ(c.ok, HostDxfFiler::countItems(text, nCounted)) << c.item << " after " << shift;
                EXPECT_EQ(f.itemCount(), nCounted) << c.item << " after " << shift;
                if (!c.ok) {
                    EXPECT_EQ(0u, f.itemCount());
                    continue;
                }
                ASSERT_EQ(last ? 2u : 3u, f.itemCount()) << c.item << " after " << shift;
                EXPECT_EQ(std::string(shift, 'v'), f.item(0).value);
                EXPECT_EQ(c.code, f.item(1).code) << c.item << " after " << shift;
                EXPECT_EQ(c.value, f.item(1).value) << c.item << " after " << shift;
                if (!last) {
                    EXPECT_EQ("next", f.item(2).value) << c.item << " after " << shift;
                }
            }
        }
    }
    // The last line needs no newline; a code line needs its value line.
    for (const char* text : {"  8\nx", "  1\n\n  8\nxy\r"}) {
        HostDxfFiler f;
        ASSERT_TRUE(f.readText(text)) << text;
        EXPECT_EQ(8, f.item(f.itemCount() - 1).code);
    }
    for (const char* text : {"  8\n", "  8", "  1\nabcdefghijkl\n  8\n"}) {
        HostDxfFiler f;
        EXPECT_FALSE(f.readText(text)) << text;
        size_t nCounted = 0;
        EXPECT_FALSE(HostDxfFiler::countItems(text, nCounted)) << text;
    }
}

TEST(HostDxfFiler, PushBackAndSubclassMarkers)
{
    HostDxfFiler f;
    f.writeString(AcDb::kDxfSubclass, L"CVrexFitting");
    f.writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(1, 2, 3));
    f.writeInt16(AcDb::kDxfInt16, 9);
    f.rewind();
    EXPECT_FALSE(f.atSubclassData(L"CVrexEntity"));  // another marker stays unread
    EXPECT_TRUE(f.atSubclassData(L"CVrexFitting"));
    resbuf rb;
    std::memset(&rb, 0, sizeof rb);
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    f.pushBackItem();  // the whole point comes back, not just its z
    f.pushBackItem();  // once only
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    EXPECT_EQ(10, rb.restype);
    EXPECT_EQ(2.0, rb.resval.rpoint[1]);
    ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
    EXPECT_EQ(9, rb.resval.rint);
}

// A subclass marker is compared in place with the name asked for: a marker with characters after
// the name is another marker, and the name is not read past its end. A text ends at a NUL, as
// every text read from a file does.
TEST(HostDxfFiler, SubclassMarkerComparedWhole)
{
    const std::string withNul("100\nAcDbEntity\0\0X\n", 18), nulFirst("100\n\0AcDbEntity\n", 16);
    const struct
    {
        std::string text;
        bool same;
    } cases[] = {{"100\nAcDbEntity\n", true},  {withNul, true},    {nulFirst, false},
                 {"100\nAcDbEnt\n", false},    {"100\n\n", false}, {"100\nAcDb\xC3\x89ntity\n", false},
                 {"100\nAcDbEntityX\n", false}};
    for (const auto& c : cases) {
        HostDxfFiler f;
        ASSERT_TRUE(f.setText(c.text));
        EXPECT_EQ(c.same, f.atSubclassData(L"AcDbEntity")) << c.text;
        EXPECT_EQ(c.same ? 1u : 0u, f.position());
    }
}

TEST(HostDxfFiler, BinaryChunksRoundTrip)
{
    // 600 bytes in chunks of 256, 256 and 88.
    std::string data(600, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    HostDxfFiler f;
    f.writeInt32(AcDb::kDxfInt32, 600);
    for (size_t at = 0; at < data.size(); at += 256) {
        ads_binary chunk;
        chunk.clen = short(data.size() - at < 256 ? data.size() - at : 256);
        chunk.buf = &data[at];
        ASSERT_EQ(Acad::eOk, f.writeBChunk(AcDb::kDxfBinaryChunk, chunk));
    }
    ASSERT_EQ(4u, f.items().size());
    EXPECT_EQ(310, f.items()[3].code);
    EXPECT_EQ(176u, f.items()[3].value.size());

    HostDxfFiler in;
    ASSERT_TRUE(in.setText(f.text()));
    resbuf rb;
    std::memset(&rb, 0, sizeof rb);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    std::string back;
    while (in.readResBuf(&rb) == Acad::eOk)
        back.append(rb.resval.rbinary.buf, size_t(rb.resval.rbinary.clen));
    EXPECT_EQ(data, back);

    HostDxfFiler bad;
    ASSERT_TRUE(bad.setText("310\nABC\n310\nZZ\n"));
    EXPECT_EQ(Acad::eWrongDataType, bad.readResBuf(&rb));
    EXPECT_FALSE(bad.setText("90\n"));  // a code without its value
}

TEST(HostFilers, SaveAndLoadThroughFiles)
{
    std::string dir = ::testing::TempDir();
    HostDwgFiler dwg;
    dwg.writeDouble(2.5);
    ASSERT_TRUE(dwg.saveToFile((dir + "host_filer.bin").c_str()));
    HostDwgFiler dwgIn;
    ASSERT_TRUE(dwgIn.loadFromFile((dir + "host_filer.bin").c_str()));
    double d = 0;
    EXPECT_EQ(Acad::eOk, dwgIn.readDouble(&d));
    EXPECT_EQ(2.5, d);

    HostDxfFiler dxf;
    dxf.writeString(AcDb::kDxfText, L"x");
    ASSERT_TRUE(dxf.saveToFile((dir + "host_filer.dxf").c_str()));
    HostDxfFiler dxfIn;
    ASSERT_TRUE(dxfIn.loadFromFile((dir + "host_filer.dxf").c_str()));
    EXPECT_EQ(dxf.text(), dxfIn.text());
    std::remove((dir + "host_filer.bin").c_str());
    std::remove((dir + "host_filer.dxf").c_str());
    EXPECT_FALSE(dxfIn.loadFromFile((dir + "no/such/file").c_str()));
}

TEST(HostDxfFiler, GroupCodeValueClasses)
{
    const struct
    {
        int code;
        AcDb::DwgDataType type;
    } cases[] = {
        {1, AcDb::kDwgText},
        {100, AcDb::kDwgText},
        {10, AcDb::kDwg3Real},
        {210, AcDb::kDwg3Real},
        {40, AcDb::kDwgReal},
        {70, AcDb::kDwgInt16},
        {90, AcDb::kDwgInt32},
        {160, AcDb::kDwgInt64},
        {280, AcDb::kDwgInt8},
        {290, AcDb::kDwgInt8},
        {310, AcDb::kDwgBChunk},
        {330, AcDb::kDwgSoftPointerId},
        {340, AcDb::kDwgHardPointerId},
        {350, AcDb::kDwgSoftOwnershipId},
        {360, AcDb::kDwgHardOwnershipId},
        {320, AcDb::kDwgHandle},
        {1004, AcDb::kDwgBChunk},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acdbGroupCodeToType(AcDb::DxfCode(c.code)), c.type) << "group " << c.code;
}

// Plain decimals take a fast reader; blanks, signs and long or far values take the general one. Both
// must accept and reject exactly the same texts with the same values.
TEST(HostDxfFiler, NumberTextsReadTheSameOnEitherPath)
{
    const struct
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {" 40\n1.5\n", true, 1.5},
        {"40\n-0.1 \t\r\n", true, -0.1},
        {"40\n  2\n", true, 2.0},
        {"40\n+3\n", true, 3.0},
        {"40\n.5\n", true, 0.5},
        {"40\n0x10\n", false, 0},
        {"40\n1e999\n", false, 0},
        {"40\n1e-999\n", true, 0.0},
        {"40\n-1e-999\n", true, -0.0},
        {"40\n0.30000000000000004\n", true, 0.30000000000000004},
        {"40\n-42\r\n", true, -42.0},
        {"40\n007\n", true, 7.0},
        {"40\n123456789012345\n", true, 123456789012345.0},
        {"40\n12345678901234567\n", true, 12345678901234567.0},
        {"40\n-0\n", true, -0.0},
        // Sixteen digits with a point among them are read at once, wherever the point stands: a
        // character just outside the digits, or above ASCII, anywhere among them refuses the text.
        {"40\n1.2345678901234567\n", true, 1.2345678901234567},
        {"40\n-9.99999999999999999\n", true, -9.99999999999999999},
        {"40\n0.000000000000000012\n", true, 0.000000000000000012},
        {"40\n0.1234567890123/56\n", false, 0},
        {"40\n0.:234567890123456\n", false, 0},
        {"40\n0.123456789012345\xb5\n", false, 0},
        {"40\n-238.42839529173901\n", true, -238.42839529173901},
        {"40\n123.4567890123/56\n", false, 0},
        {"40\n12345678:.1234567\n", false, 0},
        // Whole numbers of up to eight digits are read as one word.
        {"40\n1234567/\n", false, 0},
        {"40\n/1234567\n", false, 0},
        {"40\n-1234567:\n", false, 0},
        {"40\n-12345678\n", true, -12345678.0},
        {"40\n12abc\n", false, 0},
        {"40\n1.5 x\n", false, 0},
        {"40\n \n", false, 0},
        {"70\n42\n", true, 42},
        {"70\n  -7 \n", true, -7},
        {"70\n+5\n", true, 5},
        {"70\n70000\n", false, 0},
        {"70\n4 2\n", false, 0},
        {"70\n99999999999999999999\n", false, 0},
        {"90\n18446744073709551615\n", false, 0},  // beyond 64 bits
        {"90\n-\n", false, 0},
        // 16-bit items: the ends of the range (an unsigned text keeps its bits), zeros, signs,
        // lengths either side of the quick reading's six characters, garbage and nothing.
        {"70\n-32768\n", true, -32768},
        {"70\n-32769\n", false, 0},
        {"70\n65535\n", true, -1},
        {"70\n32768\n", true, -32768},
        {"70\n65536\n", false, 0},
        {"70\n-99999\n", false, 0},
        {"70\n-0\n", true, 0},
        {"70\n00042\n", true, 42},
        {"70\n0000000042\n", true, 42},
        {"70\n-00007\n", true, -7},
        {"70\n12345 \n", true, 12345},
        {"70\n-\n", false, 0},
        {"70\n--1\n", false, 0},
        {"70\n1-\n", false, 0},
        // Two characters, the length most indices have: blanks, and the characters beside the digits.
        {"70\n9 \n", true, 9},
        {"70\n 9\n", true, 9},
        {"70\n4:\n", false, 0},
        {"70\n/4\n", false, 0},
        {"70\n99\n", true, 99},
        {"70\n\n", false, 0},
        {"70\n0x1F\n", false, 0},
        // Two to four digits are read as one word: every length, leading zeros, the characters
        // either side of the digits, a byte above ASCII and a sign.
        {"70\n12\n", true, 12},
        {"70\n907\n", true, 907},
        {"70\n9999\n", true, 9999},
        {"70\n0010\n", true, 10},
        {"70\n1/\n", false, 0},
        {"70\n:12\n", false, 0},
        {"70\n12\xb3\n", false, 0},
        {"70\n-12\n", true, -12},
        {"70\n/\n", false, 0},
        {"280\n-5\n", true, -5},
        {"280\n256\n", false, 0},
        {"280\n255\n", true, 255},
        {"290\n1\n", true, 1},
        {"290\nyes\n", false, 0},
    };
    for (const auto& c : cases) {
        HostDxfFiler in;
        ASSERT_TRUE(in.setText(c.text)) << c.text;
        resbuf rb{};
        const bool ok = in.readResBuf(&rb) == Acad::eOk;
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!ok || !c.ok) continue;
        if (rb.restype == 40) {
            EXPECT_EQ(rb.resval.rreal, c.value) << c.text;
            EXPECT_EQ(std::signbit(rb.resval.rreal), std::signbit(c.value)) << c.text;
        } else if (rb.restype == 70 || rb.restype == 280 || rb.restype == 290)
            EXPECT_EQ(rb.resval.rint, short(c.value)) << c.text;
        else
            EXPECT_EQ(rb.resval.mnLongLong, static_cast<long long>(c.value)) << c.text;
    }
    // A group code line read fast or not: blanks around it, a sign, junk after it.
    HostDxfFiler in;
    EXPECT_TRUE(in.setText("\t+40 \r\n1\n"));
    EXPECT_FALSE(in.setText("40x\n1\n"));
    EXPECT_FALSE(in.setText("40000\n1\n"));
    const struct
    {
        const char* text;
        int code;  // 1 when refused
    } codes[] = {{"  70\n1\n", 70},     {"070\n1\n", 70},  {" 70\r\n1\n", 70}, {"-5\n1\n", -5},
                 {"32767\n1\n", 32767}, {"32768\n1\n", 1}, {"123456\n1\n", 1}, {"   \n1\n", 1},
                 {"70 \n1\n", 70},      {" \t 9\n1\n", 9}, {"1e1\n1\n", 1}};
    for (const auto& c : codes) {
        EXPECT_EQ(c.code != 1, in.setText(c.text)) << c.text;
        if (c.code != 1) {
            EXPECT_EQ(c.code, in.item(0).code) << c.text;
        }
    }
    // A NUL ends no number: a code or a value with one in it is no number at all, not the digits
    // before it (a code line of NULs once read as code 0 and ended the object it stood in).
    using namespace std::string_literals;
    for (const std::string& text : {"\0\0\0\1\n1\n"s, " 70\0\n1\n"s, "0\0 \n1\n"s}) {
        EXPECT_FALSE(in.setText(text)) << text.size();
        size_t nCounted = 0;
        EXPECT_FALSE(HostDxfFiler::countItems(text, nCounted)) << text.size();
    }
    for (const std::string& text : {"40\n1.5\0x\n"s, "40\n\0\n"s, "70\n12\0\n"s, "90\n\0\n"s, "90\n7\0 1\n"s,
                                    "330\n1F\0\n"s, "330\n\0\n"s}) {
        ASSERT_TRUE(in.setText(text)) << text.size();
        resbuf rb{};
        EXPECT_EQ(Acad::eWrongDataType, in.readResBuf(&rb)) << text.substr(0, 3);
    }
}

// DXF writes reals as finite decimals and integers as decimals within their group's range: any other
// text where a number is read fails the read with its status, on either path, whether a real stands
// alone or as a point's coordinate, and the read position stays on the item.
TEST(HostDxfFiler, NonNumbersFailTheirRead)
{
    std::vector<std::string> texts;
    for (const char* real : {"1e999", "-1e999",   "inf",  "-inf",  "+inf", "infinity", "nan", "NaN",
                             "-nan",  "nan(0x1)", "0x10", "0x1p3", "1.5x", "",         " ",   "1e",
                             "1e+",   ".",        "-",    "+-1",   "--1",  "1,5",      "1 5"}) {
        texts.push_back(std::string(" 40\n") + real + "\n");
        texts.push_back(std::string(" 10\n1\n 20\n") + real + "\n 30\n0\n");
        texts.push_back(std::string(" 10\n") + real + "\n 20\n1\n 30\n0\n");
    }
    for (const char* item :
         {" 70\n0x10\n", " 70\n1.5\n", " 70\n70000\n", " 70\n-32769\n", " 70\n1e3\n", " 70\nnan\n",
          "280\n256\n", "280\n-129\n", "290\n2\n", "290\n-1\n", "420\n99999999999\n", "420\n-2147483649\n",
          " 90\n99999999999999999999\n", " 90\n0x10\n", " 90\n1.5\n", "160\n+-5\n"})
        texts.push_back(item);
    for (const std::string& text : texts) {
        for (bool bQuick : {true, false}) {
            HostDxfFiler in;
            ASSERT_TRUE(in.setText(text)) << text;
            if (!bQuick) in.failAt(1000);
            resbuf rb{};
            rb.restype = 1234;
            EXPECT_EQ(Acad::eWrongDataType, in.readResBuf(&rb)) << text;
            EXPECT_EQ(Acad::eWrongDataType, in.filerStatus()) << text;
            EXPECT_EQ(0u, in.position()) << text;
            EXPECT_EQ(1234, rb.restype) << text;
        }
    }
    // The same numbers as DXF writes them read.
    HostDxfFiler in;
    ASSERT_TRUE(
        in.setText(" 40\n 1.5E+3 \n 40\n+.5\n 40\n5.\n 70\n+7\n290\n0\n420\n4294967295\n"
                   " 90\n99999999999\n"));
    resbuf rb{};
    for (double v : {1500.0, 0.5, 5.0}) {
        ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
        EXPECT_EQ(v, rb.resval.rreal);
    }
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(7, rb.resval.rint);
    ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
    EXPECT_EQ(0, rb.resval.rint);
    for (long long v : {4294967295LL, 99999999999LL}) {
        ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
        EXPECT_EQ(v, rb.resval.mnLongLong);
    }
}

// Every real text reads as the correctly rounded value strtod gives, bit for bit, whichever way
// the filer takes it: values written with 17 and 15 digits, exact halfway points between two
// doubles (which only exact arithmetic rounds right) and texts a hair beside them, leading zeros, 19 and 20
// significant digits, exponents at and beyond the ends of the quick reading, and digits in random places.
TEST(HostDxfFiler, RealTextsReadAsStrtodReadsThem)
{
    std::vector<std::string> texts = {
        // The first value stands too near the start of the text to be read as one word.
        "12", "0", "-0", "-0.000", "5.", "-.25",
        // Whole numbers of up to eight digits, and what only looks like one.
        "-7", "12345678", "-99999999", "00000001", "100000000", "12a4", "-", "1-2", "1 2",
        // Sixteen digits and a point, the point at each end and beyond them, a second point.
        ".1234567890123456", "1.234567890123456", "123456789012345.6", "1234567890123456.5",
        "1234567890123456.", "-999999999999999.9", "1.2345678901234567.8", "12.34567890123456x",
        "0.0000000000000001", "00000000000000.01", "1.23456789012345e3", "1.234567890123456789012",
        "9007199254740993",  // halfway: 2^53 + 1 rounds to even
        "9007199254740995", "18014398509481986", "0.1", "0.70710678118654757", "-0.38268343236508978",
        "1.2345678901234567e-05", "0.000000000000000000000000001", "1e27", "1e-27", "1e28", "1E-28", "1.5e+3",
        "9999999999999999999", "99999999999999999999", "00000000000000000000000123.5",
        "1234567890123456789e27", "1234567890123456789e-27", "7450580596923828125", "2.2250738585072014e-308",
        "4.9406564584124654e-324", "1.7976931348623157e308", "1e", "1e+", ".",
        // exactly halfway between two doubles, in few digits
        "4503599627370496.5", "4503599627370497.5", "2251799813685248.25", "-2251799813685248.75",
        "4503599627370496.49", "4503599627370496.51", "0.00000000000000000000000000001",
        "1.0000000000000000000", "1000000000000000000000e-3", "6.123233995736766e-17",
        "-0.019509032201612825"};
    unsigned long long state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        const unsigned long long r = next();
        const double d = std::ldexp(double(r >> 11), int(next() % 160) - 120);
        std::snprintf(buf, sizeof buf, "%.17g", d);
        texts.push_back(buf);
        std::snprintf(buf, sizeof buf, "%.15g", -d);
        texts.push_back(buf);
        // The point halfway between a double and the next, written whole.
        const long double mid = (static_cast<long double>((r >> 11) | (1ull << 52)) + 0.5L) *
                                std::ldexp(1.0L, int(next() % 40) - 30);
        std::snprintf(buf, sizeof buf, "%.21Lg", mid);
        texts.push_back(buf);
        // ...and rounded to 19 digits: a hair beside it.
        std::snprintf(buf, sizeof buf, "%.19Lg", mid);
        texts.push_back(buf);
        std::string digits = next() % 2 ? "-" : "";
        const int nDigits = 1 + int(next() % 21), nPoint = int(next() % (nDigits + 1));
        for (int k = 0; k < nDigits; ++k) {
            if (k == nPoint) digits += '.';
            digits += char('0' + next() % 10);
        }
        if (next() % 3 == 0) digits += "e" + std::to_string(int(next() % 70) - 35);
        texts.push_back(digits);
    }
    std::string text;
    for (const std::string& t : texts) text += " 40\n" + t + "\n";
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(text));
    int nChecked = 0;
    for (const std::string& t : texts) {
        char* end = nullptr;
        const double expect = std::strtod(t.c_str(), &end);
        const bool bExpect = !t.empty() && *end == 0 && end != t.c_str();
        resbuf rb{};
        const bool ok = in.readResBuf(&rb) == Acad::eOk;
        ASSERT_EQ(bExpect, ok) << t;
        if (!ok) {
            in.resetFilerStatus();
            in.setPosition(in.position() + 1);
            continue;
        }
        ASSERT_EQ(0, std::memcmp(&expect, &rb.resval.rreal, sizeof expect)) << t;
        ++nChecked;
    }
    EXPECT_GT(nChecked, 99000);
}
