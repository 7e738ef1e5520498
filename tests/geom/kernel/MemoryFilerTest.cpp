#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "MemoryFiler.h"

namespace {

const GUID kGuid = {0x89ABCDEFu, 0xFEDC, 0x1234, {0x00, 0x7F, 0x80, 0xFF, 1, 2, 3, 4}};

CGeomObjId plainId(__int64 v)
{
    CGeomObjId id(v);
    id.m_bHost = false;
    return id;
}

CGeomMatrix3d someMatrix()
{
    CGeomMatrix3d m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = i * 10 + j + 0.5;
    return m;
}

// Writes one value of every type the interface files.
int writeAll(IGeomFiler* f)
{
    unsigned char block[] = {1, 2, 250};
    return f->set(block, 3) && f->set(static_cast<unsigned char*>(nullptr), 0) &&
           f->set(CGeomObjId(__int64(77))) && f->set(plainId(-5)) && f->set(CGeomVector2d(1, 2)) &&
           f->set(CGeomPoint2d(3, 4)) && f->set(someMatrix()) && f->set(CGeomVector3d(5, 6, 7)) &&
           f->set(CGeomPoint3d(8, 9, 10)) && f->set(kGuid) && f->set(CString(L"Ж\u00e9x")) && f->set(-2.25) &&
           f->set(__int64(1) << 40) && f->set(-123456) && f->set(short(-2)) && f->set(char(-1));
}

}  // namespace

TEST(MemoryFiler, RoundTripOfEveryType)
{
    CMemoryFiler f;
    ASSERT_TRUE(writeAll(&f));
    f.rewind();

    unsigned char* p = nullptr;
    int n = -1;
    ASSERT_TRUE(f.get(p, n));
    ASSERT_EQ(3, n);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(250, p[2]);
    delete[] p;
    ASSERT_TRUE(f.get(p, n));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(0, n);

    CGeomObjId host, plain;
    plain.m_bHost = true;
    ASSERT_TRUE(f.get(&host));
    EXPECT_TRUE(host.m_bHost);
    EXPECT_EQ(77, host.get());
    ASSERT_TRUE(f.get(&plain));
    EXPECT_FALSE(plain.m_bHost);
    EXPECT_EQ(-5, plain.get());

    CGeomVector2d v2;
    CGeomPoint2d p2;
    CGeomMatrix3d m;
    CGeomVector3d v3;
    CGeomPoint3d p3;
    ASSERT_TRUE(f.get(&v2) && f.get(&p2) && f.get(&m) && f.get(&v3) && f.get(&p3));
    EXPECT_EQ(2.0, v2.y);
    EXPECT_EQ(3.0, p2.x);
    EXPECT_EQ(0, std::memcmp(someMatrix().m, m.m, sizeof m.m));
    EXPECT_EQ(7.0, v3.z);
    EXPECT_EQ(9.0, p3.y);

    GUID g = GUID_NULL;
    ASSERT_TRUE(f.get(&g));
    EXPECT_TRUE(g == kGuid);

    CString s(L"old content");
    ASSERT_TRUE(f.get(&s));
    EXPECT_TRUE(s == L"Ж\u00e9x");

    double d = 0;
    __int64 i64 = 0;
    int i = 0;
    short sh = 0;
    char c = 0;
    ASSERT_TRUE(f.get(&d) && f.get(&i64) && f.get(&i) && f.get(&sh) && f.get(&c));
    EXPECT_EQ(-2.25, d);
    EXPECT_EQ(__int64(1) << 40, i64);
    EXPECT_EQ(-123456, i);
    EXPECT_EQ(-2, sh);
    EXPECT_EQ(-1, c);
    EXPECT_TRUE(f.atEnd());
    EXPECT_FALSE(f.get(&c));  // past the end: a plain failure, not a test failure
}

// Composite values are split as the host-side filer splits them.
TEST(MemoryFiler, ExactTokenSequence)
{
    CMemoryFiler f;
    unsigned char block[] = {9, 8};
    ASSERT_TRUE(f.set(plainId(12)) && f.set(CGeomObjId(__int64(13))) && f.set(block, 2) && f.set(kGuid));
    std::vector<FilerTok> expected = {FilerTok::Char(0),
                                      FilerTok::Int64(12),
                                      FilerTok::Char(1),
                                      FilerTok::HostRef(13),
                                      FilerTok::Int(2),
                                      FilerTok::Bytes({9, 8}),
                                      FilerTok::Int(int(0x89ABCDEFu)),
                                      FilerTok::Short(0xFEDC),
                                      FilerTok::Short(0x1234)};
    for (int b : {0x00, 0x7F, 0x80, 0xFF, 1, 2, 3, 4}) expected.push_back(FilerTok::Char(b));
    EXPECT_TRUE(f.matches(expected));
    EXPECT_EQ(17, f.tokenCount());
    EXPECT_EQ(CMemoryFiler::kHostRef, f.tokenType(3));

    CMemoryFiler ref;
    ref.putObjId(plainId(12)).putObjId(CGeomObjId(__int64(13))).putBlock(block, 2).putGuid(kGuid);
    EXPECT_TRUE(f.matches(ref));

    // Differences are found: value, type, length, and Any matches by type only.
    expected[1] = FilerTok::Int64(11);
    EXPECT_FALSE(f.matches(expected));
    expected[1] = FilerTok::Any(CMemoryFiler::kInt);
    EXPECT_FALSE(f.matches(expected));
    expected[1] = FilerTok::Any(CMemoryFiler::kInt64);
    EXPECT_TRUE(f.matches(expected));
    expected.pop_back();
    EXPECT_FALSE(f.matches(expected));
    expected.push_back(FilerTok::Char(4));
    expected.push_back(FilerTok::Char(5));
    EXPECT_FALSE(f.matches(expected));
}

// Records read small fields into the low bytes of a prepared int and rely on the rest.
TEST(MemoryFiler, NarrowReadsStoreExactlyTheirBytes)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(3)).put(FilerTok::Short(-2));
    int a = 0x55555555;
    int b = 0;
    ASSERT_TRUE(f.get(reinterpret_cast<char*>(&a)));
    ASSERT_TRUE(f.get(reinterpret_cast<short*>(&b)));
    EXPECT_EQ(0x55555503, a);
    EXPECT_EQ(0xFFFE, b);
}

TEST(MemoryFiler, WrongTypeFailsTheTest)
{
    CMemoryFiler f;
    f.put(FilerTok::Short(7));
    int i = 42;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(f.get(&i)), "read of int at token 0, which is short 7");
    EXPECT_EQ(42, i);
    EXPECT_EQ(0, f.readPosition());

    f.setStrictTypes(false);
    char c = 0;
    EXPECT_FALSE(f.get(&c));  // no test failure recorded
    short s = 0;
    ASSERT_TRUE(f.get(&s));
    EXPECT_EQ(7, s);
}

TEST(MemoryFiler, PointsAndVectorsAreDistinctTypes)
{
    CMemoryFiler f;
    f.setStrictTypes(false);
    f.put(FilerTok::Point3d(1, 2, 3));
    CGeomVector3d v(9, 9, 9);
    EXPECT_FALSE(f.get(&v));
    EXPECT_EQ(9.0, v.x);  // untouched on failure
    CGeomPoint3d p;
    EXPECT_TRUE(f.get(&p));
    EXPECT_EQ(3.0, p.z);
}

// Every call of a write or a read can be made to fail, and stays failed.
TEST(MemoryFiler, FailsAtTheNthCall)
{
    CMemoryFiler counter;
    ASSERT_TRUE(writeAll(&counter));
    const int total = counter.calls();
    EXPECT_EQ(counter.tokenCount(), total);

    for (int n = 1; n <= total; ++n) {
        CMemoryFiler f;
        f.failAt(n);
        EXPECT_FALSE(writeAll(&f)) << "write failing at " << n;
        EXPECT_TRUE(f.hasFailed());
        EXPECT_EQ(n - 1, f.tokenCount());
        char c = 1;
        EXPECT_FALSE(f.set(c));  // sticky
    }

    CMemoryFiler f;
    f.putGuid(kGuid);
    for (int n = 1; n <= 11; ++n) {
        f.rewind();
        f.failAt(n);
        GUID g = GUID_NULL;
        EXPECT_FALSE(f.get(&g)) << "read failing at " << n;
        EXPECT_TRUE(g == GUID_NULL);
    }
    f.rewind();
    f.failAt(0);
    GUID g = GUID_NULL;
    EXPECT_TRUE(f.get(&g));
    EXPECT_EQ(11, f.calls());
}

TEST(MemoryFiler, ObjIdReadsAndOldHostReferences)
{
    CMemoryFiler f;
    f.put(FilerTok::HostRef(31)).putObjId(plainId(4)).put(FilerTok::Char(0)).put(FilerTok::HostRef(5));
    CGeomObjId old = plainId(0);
    ASSERT_TRUE(f.getAdesk(&old));
    EXPECT_FALSE(old.m_bHost);  // the flag stays as it was
    EXPECT_EQ(31, old.get());
    CGeomObjId id;
    ASSERT_TRUE(f.get(&id));
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(4, id.get());
    // Flag 0 promises a 64-bit value; a host reference there is a wrong type.
    CGeomObjId bad(__int64(9));
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(f.get(&bad)), "read of int64");
    EXPECT_EQ(9, bad.get());
}

// The reader owns the block from its allocation on, also when the read then fails.
TEST(MemoryFiler, ByteBlockOwnership)
{
    unsigned char block[] = {1, 2, 3, 4, 5};
    CMemoryFiler f;
    ASSERT_TRUE(f.set(block, 5));
    f.rewind();
    f.failAt(2);  // the count reads, the bytes do not
    unsigned char* p = reinterpret_cast<unsigned char*>(&f);
    int n = 99;
    EXPECT_FALSE(f.get(p, n));
    EXPECT_NE(nullptr, p);
    EXPECT_EQ(0, n);
    delete[] p;  // ASan reports a leak or a bad free if the rule is broken

    f.rewind();
    f.failAt(1);  // the count fails: nothing allocated
    p = block;
    n = 5;
    EXPECT_FALSE(f.get(p, n));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(0, n);

    EXPECT_FALSE(f.set(nullptr, 3));
    EXPECT_FALSE(f.set(block, -1));

    // Untrusted counts: negative, or more than the stored bytes, allocate nothing.
    f.clear();
    f.put(FilerTok::Int(-4)).put(FilerTok::Int(1000000000)).put(FilerTok::Bytes({1, 2}));
    p = block;
    EXPECT_FALSE(f.get(p, n));
    EXPECT_EQ(nullptr, p);
    EXPECT_FALSE(f.get(p, n));
    EXPECT_EQ(nullptr, p);
}
