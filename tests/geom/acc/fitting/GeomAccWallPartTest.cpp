// Access doors and duct grilles: defaults, their record in its filed order, exact identity.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "acc/AccTestUtil.h"
#include "GeomAccAccessDoor.h"
#include "GeomAccDuctGrill.h"
#include "RecordFailures.h"

namespace {

// Each number equals the index of its field and each text is different, so any two fields swapped
// in the record or left out of a copy can be told apart.
CGeomAccAccessDoor sampleDoor()
{
    CGeomAccAccessDoor d;
    static_cast<CGeomShell&>(d) = accBox(CGeomPoint3d(0, 0, 0));
    d.m_strName = L"AD1";
    d.m_strKey = L"door-key";
    d.m_nOption = 2;
    d.m_strText1 = L"t1";
    d.m_strText2 = L"t2";
    d.m_fValue1 = 1;
    d.m_fValue2 = 2;
    d.m_strMount = L"Field";
    d.m_fValue3 = 3;
    d.m_fValue4 = 4;
    d.m_fValue5 = 5;
    d.m_fValue6 = 6;
    d.m_fValue7 = 7;
    return d;
}

}  // namespace

TEST(GeomAccWallPart, DefaultsAndTypes)
{
    CGeomAccAccessDoor d;
    EXPECT_EQ(kObjectAccessDoor, d.getType());
    EXPECT_EQ(kObjectDuctGrille, CGeomAccDuctGrill().getType());
    EXPECT_EQ(0, d.m_nOption);
    // The mount text and value 4 have defaults of their own; a door that sets neither is still
    // written with Shop and 12.
    EXPECT_EQ(CString(L"Shop"), d.m_strMount);
    EXPECT_EQ(12.0, d.m_fValue4);
    EXPECT_EQ(0.0, d.m_fValue3);
    EXPECT_EQ(1, d.m_bVisible);
}

TEST(GeomAccWallPart, RecordKeepsItsFiledOrder)
{
    const CGeomAccAccessDoor d = sampleDoor();
    CMemoryFiler f;
    ASSERT_EQ(1, d.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(0));
    putBase(expected, L"AD1", L"door-key", d);
    // The filed order doesn't follow the numbering: the option is a single byte, the mount text
    // stands between values 2 and 5, value 5 precedes 3 and 4, and the two texts come before
    // values 6 and 7. Records already written depend on this order.
    expected.put(FilerTok::Char(2)).put(FilerTok::Double(1)).put(FilerTok::Double(2));
    expected.put(FilerTok::String(L"Field"));
    expected.put(FilerTok::Double(5)).put(FilerTok::Double(3)).put(FilerTok::Double(4));
    expected.put(FilerTok::String(L"t1")).put(FilerTok::String(L"t2"));
    expected.put(FilerTok::Double(6)).put(FilerTok::Double(7));
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomAccDuctGrill g;  // the grille reads the very same record
    // Nothing in the record says whether it is a door or a grille, so whoever reads it must create
    // the right class beforehand.
    ASSERT_EQ(1, g.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(5.0, g.m_fValue5);
    EXPECT_EQ(3.0, g.m_fValue3);
    EXPECT_EQ(4.0, g.m_fValue4);
    EXPECT_EQ(CString(L"t2"), g.m_strText2);
    EXPECT_EQ(7.0, g.m_fValue7);

    expectEveryFilerCallFailure(d);
}

TEST(GeomAccWallPart, OptionByteReadsZeroExtendedAndOtherVersionsFail)
{
    CGeomAccAccessDoor d = sampleDoor();
    // 200 doesn't fit a signed byte and would come back as 200 - 256 = -56 if the byte were sign
    // extended.
    d.m_nOption = 200;
    CMemoryFiler f;
    ASSERT_EQ(1, d.Save(&f));
    f.rewind();
    CGeomAccAccessDoor back;
    // All bits are set beforehand, so a read that filled only the low byte would not give 200
    // either.
    back.m_nOption = -1;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(200, back.m_nOption);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    putBase(bad, L"AD1", L"k", accBox(CGeomPoint3d::kOrigin));
    EXPECT_EQ(0, back.Open(&bad));
    // Only the version byte has been consumed, although a whole base record follows it. The
    // version is judged before anything else is read.
    EXPECT_EQ(1, bad.readPosition());
}

TEST(GeomAccWallPart, IdentityComparesExactly)
{
    const CGeomAccAccessDoor d = sampleDoor();
    struct Case
    {
        const char* what;
        std::function<void(CGeomAccAccessDoor&)> change;
        int identical;
    };
    // Values 3 to 5, the name, the mesh and the flag don't count for identity. The other fields
    // must match exactly: even 1e-9 matters, unlike the tolerance used for rods. The option 258 is
    // 0x102 and shares its low byte with the sample's 2, so comparing only the byte that is filed
    // would wrongly call the two equal.
    const Case cases[] = {
        {"value 3", [](CGeomAccAccessDoor& x) { x.m_fValue3 += 1; }, 1},
        {"value 4", [](CGeomAccAccessDoor& x) { x.m_fValue4 = 99; }, 1},
        {"value 5", [](CGeomAccAccessDoor& x) { x.m_fValue5 = -1; }, 1},
        {"name, mesh, flag",
         [](CGeomAccAccessDoor& x) {
             x.m_strName = L"other";
             x.m_bVisible = 0;
             x.clear();
         },
         1},
        {"value 1 by 1e-9", [](CGeomAccAccessDoor& x) { x.m_fValue1 += 1e-9; }, 0},
        {"value 2", [](CGeomAccAccessDoor& x) { x.m_fValue2 += 1e-9; }, 0},
        {"value 6", [](CGeomAccAccessDoor& x) { x.m_fValue6 += 1e-9; }, 0},
        {"value 7", [](CGeomAccAccessDoor& x) { x.m_fValue7 += 1e-9; }, 0},
        {"option", [](CGeomAccAccessDoor& x) { x.m_nOption = 258; }, 0},
        {"mount case", [](CGeomAccAccessDoor& x) { x.m_strMount = L"field"; }, 0},
        {"text 1", [](CGeomAccAccessDoor& x) { x.m_strText1 = L"T1"; }, 0},
        {"text 2", [](CGeomAccAccessDoor& x) { x.m_strText2 = L""; }, 0},
        {"key", [](CGeomAccAccessDoor& x) { x.m_strKey = L"Door-key"; }, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one change never hides behind another.
        CGeomAccAccessDoor other(d);
        c.change(other);
        EXPECT_EQ(c.identical, d.IsIdentical(&other)) << c.what;
        // Asked from both sides, as the answer must not depend on which object does the comparing.
        EXPECT_EQ(c.identical, other.IsIdentical(&d)) << c.what;
    }

    // A NaN is never equal, not even to itself.
    CGeomAccAccessDoor nan(d);
    nan.m_fValue6 = std::nan("");
    // A shortcut that returns 1 when both pointers are the same would break this rule.
    EXPECT_EQ(0, nan.IsIdentical(&nan));

    // A grille with the same key and fields is another kind of thing.
    CGeomAccDuctGrill g;
    // Assigning through the common base copies the key and all shared fields but leaves the type a
    // grille's.
    static_cast<CGeomAccWallPart&>(g) = d;
    EXPECT_EQ(0, d.IsIdentical(&g));
    EXPECT_EQ(0, g.IsIdentical(&d));
    CGeomAccDuctGrill g2(g);
    // Two grilles with this content are identical, so the zeros above come from the type alone.
    EXPECT_EQ(1, g.IsIdentical(&g2));
}
