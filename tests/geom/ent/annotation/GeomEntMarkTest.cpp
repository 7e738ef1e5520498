// Marks: the owned tag id, clearing, copies, and the internal block of every version with the
// value and the flag filed by kind and the size variable of the old records.

#include <gtest/gtest.h>

#include "GeomEntMark.h"
#include "GeomShell.h"
#include "GeomTagId.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Checks how a mark copies its tag id and how its internal record reads in versions 0 to 4. Saving
// writes version 4: the kind, two ids, a double for kind 1 or a char for kind 2, and the tag id
// last. Records of versions 0 to 3 are put together token by token, and the size found in versions
// 0 and 1 ends up as a variable in scope 1. This helper fills the value and the flag whatever the
// kind, so a zero after a round trip shows that the field was not filed.
CGeomEntMark mark(int nKind)
{
    CGeomEntMark m;
    m.m_nKind = nKind;
    m.m_fValue = 2.5;
    m.m_nFlag = 7;
    m.m_id1 = 11;
    m.m_id2 = 12;
    m.m_pTagId->m_nIndex = 3;
    m.m_pTagId->m_strFirst = L"first";
    return m;
}

// The tag id record the old marks end with.
CGeomTagId storedTagId()
{
    CGeomTagId id;
    id.m_nIndex = 5;
    id.m_strSecond = L"stored";
    return id;
}

// Gives 0.0 when scope 1 has no size variable, which the tests of versions 2 and 3 count on.
double markSize(const CGeomEntMark& m)
{
    return m.getVars(1)->GetVarDblValue(CGeomEntMark::g_szMarkSize);
}

}  // namespace

TEST(GeomEntMark, TagIdIsAssignedInPlaceAndClearKeepsTheReferences)
{
    CGeomEntMark a = mark(1);
    CGeomEntMark b;
    EXPECT_EQ(kObjectMark, b.getType());
    // Taken before the assignment to show that the contents are copied into the existing tag id.
    // Code holding this pointer stays valid, and the two marks never share one object.
    CGeomTagId* pOwn = b.m_pTagId;
    b = a;
    EXPECT_EQ(pOwn, b.m_pTagId);
    EXPECT_NE(a.m_pTagId, b.m_pTagId);
    EXPECT_EQ(3, b.m_pTagId->m_nIndex);
    EXPECT_EQ(CString(L"first"), b.m_pTagId->m_strFirst);
    EXPECT_EQ(1, b.m_nKind);
    EXPECT_EQ(2.5, b.m_fValue);
    EXPECT_EQ(7, b.m_nFlag);
    EXPECT_EQ(11, b.m_id1);
    EXPECT_EQ(12, b.m_id2);

    const CGeomEntMark& self = b;
    // Assigning a mark to itself must keep the tag id's contents.
    b = self;
    EXPECT_EQ(3, b.m_pTagId->m_nIndex);

    CGeomEntity* pClone = a.clone();
    ASSERT_NE(nullptr, CGeomEntMark::cast(pClone));
    EXPECT_NE(a.m_pTagId, CGeomEntMark::cast(pClone)->m_pTagId);
    CGeomEntMark c;
    c.copy(pClone);
    EXPECT_EQ(12, c.m_id2);
    delete pClone;

    // Clearing resets the kind, value and flag only. Both ids and the tag id survive, so a reused
    // mark still carries its old references.
    c.clear();
    EXPECT_EQ(0, c.m_nKind);
    EXPECT_EQ(0.0, c.m_fValue);
    EXPECT_EQ(0, c.m_nFlag);
    EXPECT_EQ(11, c.m_id1);
    EXPECT_EQ(12, c.m_id2);
    EXPECT_EQ(3, c.m_pTagId->m_nIndex);
}

TEST(GeomEntMark, ValueAndFlagAreFiledByKind)
{
    // Kinds 0, 3, 4 and 200 file neither value nor flag. 200 is above the signed char range and
    // must still come back as 200, not as -56.
    for (int nKind : {0, 1, 2, 3, 4, 200}) {
        const CGeomEntMark m = mark(nKind);
        CMemoryFiler f;
        ASSERT_EQ(1, m.SaveInternal(&f)) << nKind;
        CMemoryFiler expected;
        expected.put(FilerTok::Char(4)).put(FilerTok::Char(nKind));
        expected.putObjId(CGeomObjId(11)).putObjId(CGeomObjId(12));
        if (nKind == 1) expected.put(FilerTok::Double(2.5));
        if (nKind == 2) expected.put(FilerTok::Char(7));
        m.m_pTagId->Save(&expected);
        EXPECT_TRUE(f.matches(expected)) << nKind;

        f.rewind();
        CGeomEntMark back;
        ASSERT_EQ(1, back.OpenInternal(&f)) << nKind;
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(nKind, back.m_nKind);
        EXPECT_EQ(nKind == 1 ? 2.5 : 0.0, back.m_fValue);
        EXPECT_EQ(nKind == 2 ? 7 : 0, back.m_nFlag);
        EXPECT_EQ(11, back.m_id1);
        EXPECT_EQ(3, back.m_pTagId->m_nIndex);
    }
    expectEveryFilerCallFailure(mark(1));
    expectEveryFilerCallFailure(mark(2));
}

// The kind is stored in one byte, so 257 (256 + 1) becomes 1. Choosing the following field by the
// full 257 would write no double, and the reader, seeing kind 1, would then find the tag id where
// it expects one.
TEST(GeomEntMark, AKindOutsideAByteSavesWhatReadsBack)
{
    // 257 files as kind 1: the value must follow it.
    const CGeomEntMark m = mark(257);
    CMemoryFiler f;
    ASSERT_EQ(1, m.SaveInternal(&f));
    f.rewind();
    CGeomEntMark back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.m_nKind);
    EXPECT_EQ(2.5, back.m_fValue);
}

TEST(GeomEntMark, VersionZeroGivesKindOneAndTheStoredSize)
{
    CGeomEntMark m;
    // A version 0 record has no tag id, so this 9 must still be there after the read.
    m.m_pTagId->m_nIndex = 9;
    m.getVars(1)->AddVariable(CGeomVariable(L"marksize", 1.0));
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Point3d(1, 2, 3));
    f.put(FilerTok::Point2d(0, 0)).put(FilerTok::Point2d(1, 1)).put(FilerTok::Point2d(2, 2));
    // The integer 6 becomes the size 6.0. The 2D points and the label must be read past as well,
    // or the ids behind them would be misread.
    f.put(FilerTok::Int(6)).put(FilerTok::String(L"label"));
    f.put(FilerTok::HostRef(21)).put(FilerTok::HostRef(22));
    ASSERT_EQ(1, m.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, m.m_nKind);
    expectNear(CGeomPoint3d(1, 2, 3), m.m_pShell->m_ptOrigin);
    EXPECT_EQ(21, m.m_id1);
    EXPECT_EQ(22, m.m_id2);
    // Replaces the variable of that name, ignoring case.
    EXPECT_EQ(1, m.getVars(1)->Size());
    EXPECT_EQ(6.0, markSize(m));
    EXPECT_EQ(9, m.m_pTagId->m_nIndex);
}

TEST(GeomEntMark, VersionsOneToThree)
{
    const struct
    {
        int nVersion;
        int nKind;
    } cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 0}, {3, 1}, {3, 2}, {3, 4}};
    for (const auto& c : cases) {
        CGeomEntMark m;
        // The preset 9 tells the versions apart: version 3 replaces it with the stored 5, versions
        // 1 and 2 leave it.
        m.m_pTagId->m_nIndex = 9;
        CMemoryFiler f;
        f.put(FilerTok::Char(c.nVersion)).put(FilerTok::Char(c.nKind));
        f.put(FilerTok::HostRef(31)).put(FilerTok::HostRef(32));
        if (c.nVersion == 1) f.put(FilerTok::Double(4.5));  // the size comes before the kind's value
        if (c.nKind == 1) f.put(FilerTok::Double(8.25));
        if (c.nKind == 2) f.put(FilerTok::Char(1));
        if (c.nVersion == 3) storedTagId().Save(&f);
        ASSERT_EQ(1, m.OpenInternal(&f)) << c.nVersion << " " << c.nKind;
        EXPECT_TRUE(f.atEnd()) << c.nVersion << " " << c.nKind;
        EXPECT_EQ(c.nKind, m.m_nKind);
        // For version 1, kind 1 the record holds 4.5 and then 8.25. The first goes to the size
        // variable and the second to the value, so a swapped order fails here and in the size
        // check.
        EXPECT_EQ(c.nKind == 1 ? 8.25 : 0.0, m.m_fValue);
        EXPECT_EQ(c.nKind == 2 ? 1 : 0, m.m_nFlag);
        EXPECT_EQ(31, m.m_id1);
        EXPECT_EQ(32, m.m_id2);
        EXPECT_EQ(c.nVersion == 1 ? 4.5 : 0.0, markSize(m));
        EXPECT_EQ(c.nVersion == 1 ? 1 : 0, m.getVars(1)->Size());
        EXPECT_EQ(c.nVersion == 3 ? 5 : 9, m.m_pTagId->m_nIndex);
    }
}

TEST(GeomEntMark, UnknownVersionsAndShortRecordsFail)
{
    // 5 is one past the newest version. The rest of the record is a complete version 4 body of
    // kind 0, so the version alone must make the read fail.
    for (int nVersion : {5, -1, 100}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(nVersion)).put(FilerTok::Char(0));
        f.putObjId(CGeomObjId(1)).putObjId(CGeomObjId(2));
        CGeomTagId().Save(&f);
        CGeomEntMark m;
        EXPECT_EQ(0, m.OpenInternal(&f)) << nVersion;
    }
    // A version 1 record of kind 1 cut after its size: nothing is taken from it.
    CMemoryFiler g;
    g.put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::HostRef(31)).put(FilerTok::HostRef(32));
    g.put(FilerTok::Double(4.5));
    CGeomEntMark m;
    // Kind 1 needs one more double, which is missing. The kind, id and size read before that point
    // must not show up in the mark.
    EXPECT_EQ(0, m.OpenInternal(&g));
    EXPECT_EQ(0, m.m_nKind);
    EXPECT_EQ(0, m.m_id1);
    EXPECT_EQ(0, m.getVars(1)->Size());
}
