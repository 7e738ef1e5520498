// Turning, radius and round vanes.

#include <gtest/gtest.h>

#include "acc/AccTestUtil.h"
#include "GeomAccVaneRad.h"
#include "GeomAccVaneRound.h"
#include "GeomAccVaneTurn.h"
#include "RecordFailures.h"

TEST(GeomAccVane, TurningAndRoundRecords)
{
    // Version 0 is the bare mesh after the version byte.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0));
    putShell(v0, accBox(CGeomPoint3d::kOrigin));
    CGeomAccVaneTurn t;
    t.m_strName = L"old";
    // A version 0 record has no flag, so the vane must come out visible even if the object was
    // hidden before.
    t.m_bVisible = 0;
    ASSERT_EQ(1, t.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(8, t.m_aPoints.length());
    EXPECT_EQ(1, t.m_bVisible);

    CGeomAccVaneRound r;
    r.m_strKey = L"rv";
    r.m_bVisible = 0;
    static_cast<CGeomShell&>(r) = accBox(CGeomPoint3d(1, 1, 1));
    CMemoryFiler f;
    ASSERT_EQ(1, r.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1));
    // Two version numbers stand side by side: the vane's own byte, put just before, and that of
    // the base record nested inside it. Each is checked on its own when read.
    putBase(expected, L"", L"rv", r, 1, 0);
    EXPECT_TRUE(f.matches(expected));
    f.rewind();
    CGeomAccVaneRound back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(0, back.m_bVisible);
    EXPECT_EQ(1, back.IsIdentical(&r));
    expectEveryFilerCallFailure(r);

    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    EXPECT_EQ(0, back.Open(&v2));
    EXPECT_EQ(kObjectTurningVane, t.getType());
    EXPECT_EQ(kObjectRoundVane, r.getType());
}

TEST(GeomAccVaneRad, OptionFollowsTheRecordVersion)
{
    CGeomAccVaneRad v;
    // A new vane starts with option 0, while a record too old to have an option reads as 1. The
    // two defaults must not be merged, or old vanes would change their meaning.
    EXPECT_EQ(0, v.m_nOption);
    EXPECT_EQ(kObjectRadiusVane, v.getType());
    v.m_aValue.append(1.5);
    v.m_aValue.append(-2.5);
    v.m_strKey = L"rad";

    CMemoryFiler f;
    ASSERT_EQ(1, v.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(2));
    putBase(expected, L"", L"rad", v);
    // After the base record come the count as a short, the numbers, and the option last, also as a
    // short.
    expected.put(FilerTok::Short(2))
        .put(FilerTok::Double(1.5))
        .put(FilerTok::Double(-2.5))
        .put(FilerTok::Short(0));
    EXPECT_TRUE(f.matches(expected));
    f.rewind();
    CGeomAccVaneRad back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(0, back.m_nOption);
    EXPECT_EQ(1, back.IsIdentical(&v));
    expectEveryFilerCallFailure(v);

    // Version 1: no option in the record, which means 1.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    putBase(v1, L"n", L"rad", accBox(CGeomPoint3d::kOrigin));
    v1.put(FilerTok::Short(1)).put(FilerTok::Double(4));
    // The object is reused on purpose: it still holds two numbers and option 0, so one number and
    // option 1 show that both were replaced.
    ASSERT_EQ(1, back.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ(1, back.m_nOption);
    ASSERT_EQ(1, back.m_aValue.length());
    EXPECT_EQ(4.0, back.m_aValue[0]);

    // Version 0: name and key, the numbers, then the bare mesh.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0)).put(FilerTok::String(L"n0")).put(FilerTok::String(L"k0"));
    v0.put(FilerTok::Short(0));
    putShell(v0, accBox(CGeomPoint3d::kOrigin));
    // As with the other vanes, a record without a flag must make a hidden object visible again.
    back.m_bVisible = 0;
    ASSERT_EQ(1, back.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(1, back.m_nOption);
    // A count of zero must also remove the number left from the version 1 read.
    EXPECT_EQ(0, back.m_aValue.length());
    EXPECT_EQ(CString(L"k0"), back.m_strKey);
    EXPECT_EQ(1, back.m_bVisible);
    EXPECT_EQ(8, back.m_aPoints.length());
}

TEST(GeomAccVaneRad, CountsAreUnsignedShorts)
{
    // 40,000 numbers: the short count reads as a negative number unless taken unsigned.
    CMemoryFiler f;
    f.put(FilerTok::Char(2));
    putBase(f, L"", L"k", accBox(CGeomPoint3d::kOrigin));
    // As a signed short, 40000 becomes 40000 - 65536 = -25536. Only the unsigned reading gives
    // 40000 back.
    f.put(FilerTok::Short(static_cast<short>(40000)));
    for (int i = 0; i < 40000; ++i) f.put(FilerTok::Double(i));
    f.put(FilerTok::Short(3));
    CGeomAccVaneRad v;
    ASSERT_EQ(1, v.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(40000, v.m_aValue.length());
    // Each number equals its index, so the last one shows that none was skipped on the way.
    EXPECT_EQ(39999.0, v.m_aValue[39999]);
    EXPECT_EQ(3, v.m_nOption);

    // It writes back as the same short; one number more than a short can count is refused.
    CMemoryFiler out;
    ASSERT_EQ(1, v.Save(&out));
    EXPECT_EQ(1, out.matches(f) ? 1 : 0);
    // 65535 is the largest count that 16 bits can hold and must still be written.
    v.m_aValue.setLogicalLength(65535);
    CMemoryFiler ok;
    EXPECT_EQ(1, v.Save(&ok));
    // 65536 would wrap to 0 in the short, and a reader would then take the first number for the
    // option.
    v.m_aValue.append(0.0);
    CMemoryFiler refused;
    EXPECT_EQ(0, v.Save(&refused));
    // The count is checked before the first token is written, so a refused Save leaves no partial
    // record behind.
    EXPECT_EQ(0, refused.tokenCount());

    // A count beyond the record fails where the record ends.
    CMemoryFiler cut;
    cut.put(FilerTok::Char(1));
    putBase(cut, L"", L"k", accBox(CGeomPoint3d::kOrigin));
    // Taken as unsigned, -1 announces 65535 numbers, but only one follows.
    cut.put(FilerTok::Short(-1)).put(FilerTok::Double(1));
    EXPECT_EQ(0, v.Open(&cut));
    // The vane held 65536 numbers before. Open drops them first and keeps the one it could read,
    // although it fails.
    EXPECT_EQ(1, v.m_aValue.length());
}

TEST(GeomAccVaneRad, IdentityComparesOptionAndNumbers)
{
    CGeomAccVaneRad a;
    a.m_strKey = L"rad";
    for (double d : {1.0, 2.0, 3.0}) a.m_aValue.append(d);
    CGeomAccVaneRad b(a);
    b.m_aValue[1] += 5e-7;
    EXPECT_EQ(1, a.IsIdentical(&b));
    // Set afresh from 2.0, so the earlier 5e-7 doesn't add to the difference.
    b.m_aValue[1] = 2.0 + 2e-6;
    EXPECT_EQ(0, a.IsIdentical(&b));
    b = a;
    // The two remaining numbers still agree, so only the length differs.
    b.m_aValue.removeAt(2);
    EXPECT_EQ(0, a.IsIdentical(&b));
    b = a;
    b.m_nOption = 1;
    EXPECT_EQ(0, a.IsIdentical(&b));
}
