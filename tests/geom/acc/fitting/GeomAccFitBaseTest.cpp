// The accessory base: its record, identity and full mesh.

#include <gtest/gtest.h>

#include "acc/AccTestUtil.h"
#include "GeomAccFitBase.h"
#include "GeomAccVaneRound.h"
#include "GeomAccVaneTurn.h"
#include "GeomTestUtil.h"
#include "RecordFailures.h"

// Two base records are written and read back here. The expected token list is built by hand, so
// the order of the fields is checked as well as their values.
TEST(GeomAccFitBase, RecordKeepsHiddenFlagNameKeyAndMesh)
{
    CGeomAccFitBase a;
    EXPECT_EQ(1, a.m_bVisible);
    EXPECT_EQ(kObjectBase, a.getType());
    static_cast<CGeomShell&>(a) = accBox(CGeomPoint3d(1, 2, 3));
    a.m_strName = L"Door 1";
    a.m_strKey = L"K-7";
    a.m_bVisible = 0;

    CMemoryFiler f;
    ASSERT_EQ(1, a.Save(&f));
    CMemoryFiler expected;
    // The last two arguments are the base record's own version, 1, and the visibility flag, 0.
    putBase(expected, L"Door 1", L"K-7", a, 1, 0);
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomAccFitBase b;
    ASSERT_EQ(1, b.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(0, b.m_bVisible);
    EXPECT_EQ(CString(L"Door 1"), b.m_strName);
    EXPECT_EQ(CString(L"K-7"), b.m_strKey);
    EXPECT_EQ(8, b.m_aPoints.length());

    // A flag of 256 must not come back as hidden through its byte.
    a.m_bVisible = 256;
    // 256 is 0x100 and its low byte is 0, so a flag cut down to a byte would be read back as
    // hidden. As b still holds 0 from the first read, a nonzero flag must come from this record.
    CMemoryFiler g;
    ASSERT_EQ(1, a.Save(&g));
    g.rewind();
    ASSERT_EQ(1, b.Open(&g));
    EXPECT_NE(0, b.m_bVisible);

    expectEveryFilerCallFailure(a);
}

TEST(GeomAccFitBase, VersionZeroIsVisibleAndOtherVersionsFail)
{
    CMemoryFiler f;
    putBase(f, L"n", L"k", accBox(CGeomPoint3d::kOrigin), 0);
    CGeomAccFitBase a;
    // Hidden beforehand, so the 1 expected below must be set by Open and can't be left over from
    // the constructor.
    a.m_bVisible = 0;
    ASSERT_EQ(1, a.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, a.m_bVisible);
    EXPECT_EQ(CString(L"k"), a.m_strKey);
    EXPECT_EQ(8, a.m_aPoints.length());

    // 2 and -1 lie just outside the accepted versions 0 and 1.
    for (int version : {2, -1}) {
        CMemoryFiler bad;
        putBase(bad, L"n", L"k", accBox(CGeomPoint3d::kOrigin), version);
        EXPECT_EQ(0, a.Open(&bad)) << version;
    }
    EXPECT_EQ(0, a.Open(nullptr));
}

TEST(GeomAccFitBase, IdentityIsTypeAndExactKey)
{
    CGeomAccVaneTurn turn;
    turn.m_strKey = L"Vane-A";
    static_cast<CGeomShell&>(turn) = accBox(CGeomPoint3d::kOrigin);

    CGeomAccVaneTurn other;  // another name, flag and mesh: still the same kind of thing
    other.m_strKey = L"Vane-A";
    other.m_strName = L"elsewhere";
    other.m_bVisible = 0;
    EXPECT_EQ(1, turn.IsIdentical(&other));

    CGeomAccVaneRound round;  // equal key, other class
    round.m_strKey = L"Vane-A";
    EXPECT_EQ(0, turn.IsIdentical(&round));
    EXPECT_EQ(0, round.IsIdentical(&turn));

    // Keys are compared with case, so a change of letter case alone makes another object.
    other.m_strKey = L"vane-a";
    EXPECT_EQ(0, turn.IsIdentical(&other));
    EXPECT_EQ(0, turn.IsIdentical(nullptr));
}

TEST(GeomAccFitBase, FullShellReplacesTheOutput)
{
    CGeomAccFitBase a;
    static_cast<CGeomShell&>(a) = accBox(CGeomPoint3d(5, 0, 0));
    // The output starts with nine points. Exactly eight afterwards shows that the base replaces
    // what it is given, whereas a stiffener set appends.
    CGeomShell out = accBox(CGeomPoint3d(-5, 0, 0));
    out.m_aPoints.append(CGeomPoint3d(100, 100, 100));
    EXPECT_EQ(1, a.CreateFullShell(out));
    ASSERT_EQ(8, out.m_aPoints.length());
    CGeomPoint3d lo, hi;
    out.MinMaxBox(lo, hi);
    // The box reaches 1 to each side of its centre, so x starts at 5 - 1 = 4. Left-over points of
    // the old box would pull it down to -6.
    expectNear(CGeomPoint3d(4, -1, -1), lo);

    // Copies are deep and carry every base field.
    a.m_strName = L"x";
    a.m_strKey = L"y";
    a.m_bVisible = 0;
    CGeomAccFitBase b(a);
    // Emptying the source after the copy would also empty b if the two shared their point storage.
    a.m_aPoints.setLogicalLength(0);
    EXPECT_EQ(8, b.m_aPoints.length());
    EXPECT_EQ(CString(L"y"), b.m_strKey);
    EXPECT_EQ(0, b.m_bVisible);
    const CGeomAccFitBase& self = b;
    // Assigning an object to itself must not clear the mesh before it is copied.
    b = self;
    EXPECT_EQ(8, b.m_aPoints.length());
}
