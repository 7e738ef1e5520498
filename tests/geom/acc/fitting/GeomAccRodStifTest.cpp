// Tie rods, stiffeners and the two stiffener sets: old records, identity, moving and meshes.

#include <gtest/gtest.h>

#include <climits>

#include "acc/AccTestUtil.h"
#include "GeomAccRod.h"
#include "GeomAccStif.h"
#include "GeomAccStifExt.h"
#include "GeomAccStifInt.h"
#include "GeomTestUtil.h"
#include "RecordFailures.h"

namespace {

// A rod record of version 0 or 1 with m_fValue5..7 = 5, 6, 1.5 and m_fValue1, 2 = 10, 20.
void putOldRod(CMemoryFiler& f, int version, int flagA, int flagB)
{
    f.put(FilerTok::Char(version)).put(FilerTok::String(L"R1")).put(FilerTok::Char(flagA));
    // Version 1 has a second flag right after the first; a version 0 record goes straight on to
    // the GUID.
    if (version == 1) f.put(FilerTok::Char(flagB));
    _GUID g = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // The -1 after the GUID ends up in none of the fields that the test checks.
    f.putGuid(g).put(FilerTok::Double(-1));
    f.put(FilerTok::Double(5)).put(FilerTok::Double(6)).put(FilerTok::Double(1.5));
    f.put(FilerTok::Double(10)).put(FilerTok::Double(20));
    putShell(f, accBox(CGeomPoint3d::kOrigin));
}

// The fields of a rod record from version 3 on, after the base record (and GUID).
void putRodFields(CMemoryFiler& f)
{
    // The filed order is 8, 1, 2, the option, 3, 4, 7, 5, 6. Each number equals the index of its
    // field, so two fields read in the wrong order show up at once.
    for (double v : {8.0, 1.0, 2.0}) f.put(FilerTok::Double(v));
    f.put(FilerTok::Char(1));
    for (double v : {3.0, 4.0, 7.0, 5.0, 6.0}) f.put(FilerTok::Double(v));
}

// Versions 2, 3 and 5 file these fields in different layouts but with the same numbers, so one set
// of checks serves them all.
void expectRodFields(const CGeomAccRod& r)
{
    EXPECT_EQ(1.0, r.m_fValue1);
    EXPECT_EQ(2.0, r.m_fValue2);
    EXPECT_EQ(1, r.m_bOption);
    EXPECT_EQ(3.0, r.m_fValue3);
    EXPECT_EQ(4.0, r.m_fValue4);
    EXPECT_EQ(5.0, r.m_fValue5);
    EXPECT_EQ(6.0, r.m_fValue6);
    EXPECT_EQ(7.0, r.m_fValue7);
    EXPECT_EQ(8.0, r.m_fValue8);
}

CGeomAccRod rodAt(const CGeomPoint3d& centre, const wchar_t* key = L"rod")
{
    CGeomAccRod r;
    // Assigning through the shell base replaces only the mesh and its origin, which lies at the
    // box centre. The rod's own values keep their defaults, so two rods from this helper differ
    // only in place and key.
    static_cast<CGeomShell&>(r) = accBox(centre);
    r.m_strKey = key;
    return r;
}

}  // namespace

// Old records qualify value 7 by a flag: 1.5 either stays as it is or becomes 1.5 * 90 = 135.
// Version 0 decides by flag A, where 1, 4 and 5 scale and 0 and 2 don't. Version 1 decides by flag
// B and ignores A, as the case with A = 5 and B = 2 shows, which stays at 1.5.
TEST(GeomAccRod, OldAngleFlagsScaleValue7)
{
    struct Case
    {
        int version, a, b;
        double value7;
    };
    const Case cases[] = {
        {0, 1, 0, 135.0}, {0, 4, 0, 135.0}, {0, 5, 0, 135.0}, {0, 2, 0, 1.5}, {0, 0, 0, 1.5},
        {1, 0, 1, 135.0}, {1, 0, 4, 135.0}, {1, 5, 2, 1.5},   {1, 2, 0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " A " << c.a << " B " << c.b);
        CMemoryFiler f;
        putOldRod(f, c.version, c.a, c.b);
        CGeomAccRod r;
        // The old record has no key, so Open must empty this one; otherwise the rod would keep the
        // identity of what it held before.
        r.m_strKey = L"kept";
        ASSERT_EQ(1, r.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(c.value7, r.m_fValue7);
        EXPECT_EQ(CString(L"R1"), r.m_strName);
        EXPECT_TRUE(r.m_strKey.IsEmpty());
        EXPECT_EQ(5.0, r.m_fValue5);
        EXPECT_EQ(6.0, r.m_fValue6);
        EXPECT_EQ(10.0, r.m_fValue1);
        EXPECT_EQ(20.0, r.m_fValue2);
        EXPECT_EQ(0.0, r.m_fValue8);  // not in the record: the default
        EXPECT_EQ(8, r.m_aPoints.length());
    }
}

TEST(GeomAccRod, NewerRecordsAndTheKeyGuid)
{
    // Version 2: the heading, then its own order, a dropped double, the option and the mesh.
    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    putHeading(v2, L"R2");
    // This order differs from that of later versions: 5, 6, 7, 8, 1, 2 and then the -99, which
    // must be consumed but stored nowhere. Skipping the read would shift the option and values 3
    // and 4 by one token.
    for (double v : {5.0, 6.0, 7.0, 8.0, 1.0, 2.0, -99.0}) v2.put(FilerTok::Double(v));
    v2.put(FilerTok::Char(1)).put(FilerTok::Double(3)).put(FilerTok::Double(4));
    putShell(v2, accBox(CGeomPoint3d::kOrigin));
    CGeomAccRod r;
    ASSERT_EQ(1, r.Open(&v2));
    EXPECT_TRUE(v2.atEnd());
    expectRodFields(r);
    EXPECT_EQ(CString(L"R2"), r.m_strName);
    EXPECT_EQ(8, r.m_aPoints.length());

    // Version 3: a GUID follows the base record only when the key is empty.
    for (const wchar_t* key : {L"", L"K"}) {
        CMemoryFiler v3;
        v3.put(FilerTok::Char(3));
        putBase(v3, L"R3", key, accBox(CGeomPoint3d::kOrigin));
        // With a key present the fields follow at once. A reader that expected the GUID in both
        // cases would take the first double for it and lose its place.
        if (!*key) v3.putGuid(_GUID{1, 2, 3, {0}});
        putRodFields(v3);
        CGeomAccRod r3;
        ASSERT_EQ(1, r3.Open(&v3)) << "key '" << (*key ? "K" : "") << "'";
        EXPECT_TRUE(v3.atEnd());
        expectRodFields(r3);
    }

    // Version 5 reads as 4 and is written back as 4.
    CMemoryFiler v5;
    v5.put(FilerTok::Char(5));
    putBase(v5, L"R5", L"K", accBox(CGeomPoint3d::kOrigin));
    putRodFields(v5);
    CGeomAccRod r5;
    ASSERT_EQ(1, r5.Open(&v5));
    expectRodFields(r5);
    CMemoryFiler out;
    ASSERT_EQ(1, r5.Save(&out));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(4));
    // The mesh is taken from r5 itself, so the expected record holds what was read from the
    // version 5 record.
    putBase(expected, L"R5", L"K", r5);
    putRodFields(expected);
    EXPECT_TRUE(out.matches(expected));

    CMemoryFiler v6;
    v6.put(FilerTok::Char(6));
    EXPECT_EQ(0, r5.Open(&v6));

    expectEveryFilerCallFailure(r5);
}

TEST(GeomAccRod, IdentityComparesMarkedFieldsWithinTolerance)
{
    const CGeomAccRod a = rodAt(CGeomPoint3d::kOrigin);
    // The mesh position and values 5 to 7 differ widely and still don't count for identity. Value
    // 1 does count, but 5e-7 is within the tolerance.
    CGeomAccRod b = rodAt(CGeomPoint3d(9, 9, 9));
    b.m_fValue5 = 50;
    b.m_fValue6 = 60;
    b.m_fValue7 = 70;
    b.m_fValue1 += 5e-7;
    EXPECT_EQ(1, a.IsIdentical(&b));
    // 2e-6 is too much, so the tolerance lies somewhere between 5e-7 and 2e-6.
    b.m_fValue8 += 2e-6;
    EXPECT_EQ(0, a.IsIdentical(&b));
    // Assigning a again removes the earlier differences, so the option alone decides the next
    // result.
    b = a;
    b.m_bOption = 1;
    EXPECT_EQ(0, a.IsIdentical(&b));
}

TEST(GeomAccStif, RecordsOfBothVersions)
{
    CMemoryFiler v0;
    // Version 0 files the name, a GUID, the option, three values and the mesh last. The name is
    // read past and not kept.
    v0.put(FilerTok::Char(0)).put(FilerTok::String(L"dropped")).putGuid(_GUID{1, 2, 3, {0}});
    v0.put(FilerTok::Char(0)).put(FilerTok::Double(3)).put(FilerTok::Double(4)).put(FilerTok::Double(5));
    putShell(v0, accBox(CGeomPoint3d::kOrigin));
    CGeomAccStif s;
    ASSERT_EQ(1, s.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_TRUE(s.m_strName.IsEmpty());
    // A new stiffener starts with option 1 and value 3 at 2, as checked at the end of this test,
    // so the 0 and the 5 here can only come from the record.
    EXPECT_EQ(0, s.m_bOption);
    EXPECT_EQ(5.0, s.m_fValue3);
    EXPECT_EQ(8, s.m_aPoints.length());

    s.m_strKey = L"st";
    CMemoryFiler f;
    ASSERT_EQ(1, s.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1));
    // Version 1 moves the mesh forward: it belongs to the base record, which now precedes the
    // option and the values.
    putBase(expected, L"", L"st", s);
    expected.put(FilerTok::Char(0))
        .put(FilerTok::Double(3))
        .put(FilerTok::Double(4))
        .put(FilerTok::Double(5));
    EXPECT_TRUE(f.matches(expected));
    expectEveryFilerCallFailure(s);

    CGeomAccStif d;
    EXPECT_EQ(kObjectStiffener, d.getType());
    EXPECT_EQ(1, d.m_bOption);
    EXPECT_EQ(2.0, d.m_fValue3);
}

TEST(GeomAccStifExt, OldRecordsAndElementCounts)
{
    // Version 0: the heading, then parameters, count and elements; no mesh of its own.
    CGeomAccStif elem;
    elem.m_strKey = L"e";
    elem.m_fValue1 = 7;
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0));
    putHeading(v0, L"SE");
    CGeomAccStifExt defaults;
    // A value unlike the default, to show that the parameters copied below reach the right fields.
    defaults.m_fValue9 = 42;
    {
        // The parameters as a version-2 set writes them, taken from its record.
        CMemoryFiler rec;
        ASSERT_EQ(1, defaults.Save(&rec));
        CMemoryFiler baseOnly;
        ASSERT_EQ(1, defaults.CGeomAccFitBase::Save(&baseOnly));
        // Token 0 is the set's version, the base record follows, and the last token is the element
        // count, as this set has no elements. What lies between is the parameters. With a base of
        // 10 tokens and a record of 40, for example, the loop copies tokens 11 to 38.
        for (int i = 1 + baseOnly.tokenCount(); i < rec.tokenCount() - 1; ++i) v0.put(rec.token(i));
    }
    v0.put(FilerTok::Int(2));
    ASSERT_EQ(1, elem.Save(&v0));
    ASSERT_EQ(1, elem.Save(&v0));
    v0.rewind();
    CGeomAccStifExt s;
    ASSERT_EQ(1, s.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(CString(L"SE"), s.m_strName);
    EXPECT_EQ(42.0, s.m_fValue9);
    EXPECT_EQ(3, s.m_bOption5);
    ASSERT_EQ(2, s.m_aStif.length());
    // The second element is checked because it is read correctly only if the first one consumed
    // exactly its own tokens.
    EXPECT_EQ(7.0, s.m_aStif[1].m_fValue1);
    // Version 0 has no mesh for the set itself, and the meshes of its elements don't make the set
    // count as filled.
    EXPECT_TRUE(s.isEmpty());

    // Version 1: a GUID after the base record when the key is empty.
    for (const wchar_t* key : {L"", L"K"}) {
        CMemoryFiler v1;
        CMemoryFiler v2;
        s.m_strKey = key;
        ASSERT_EQ(1, s.Save(&v2));
        // The version 1 record is spliced from a version 2 one: a new version byte, the base
        // tokens from index 1 on, the GUID if the key is empty, then the unchanged rest.
        v1.put(FilerTok::Char(1));
        CMemoryFiler baseOnly;
        ASSERT_EQ(1, s.CGeomAccFitBase::Save(&baseOnly));
        for (int i = 1; i <= baseOnly.tokenCount(); ++i) v1.put(v2.token(i));
        if (!*key) v1.putGuid(_GUID{1, 2, 3, {0}});
        for (int i = 1 + baseOnly.tokenCount(); i < v2.tokenCount(); ++i) v1.put(v2.token(i));
        CGeomAccStifExt back;
        ASSERT_EQ(1, back.Open(&v1));
        EXPECT_TRUE(v1.atEnd());
        EXPECT_EQ(1, back.IsIdentical(&s));
    }

    // A negative count reads as no element; a count far beyond the record reads what is there.
    for (int count : {-3, INT_MAX}) {
        CMemoryFiler f;
        // Without elements the count is the last token of the record, so leaving that token out
        // and putting another replaces the count and nothing else.
        s.m_aStif.setLogicalLength(0);
        ASSERT_EQ(1, s.Save(&f));
        CMemoryFiler damaged;
        for (int i = 0; i < f.tokenCount() - 1; ++i) damaged.put(f.token(i));
        damaged.put(FilerTok::Int(count));
        ASSERT_EQ(1, elem.Save(&damaged));
        damaged.rewind();
        CGeomAccStifExt back;
        // An element held beforehand shows that Open drops old elements even when the new count is
        // negative.
        back.m_aStif.append(elem);
        // With -3 the read succeeds with no elements and leaves the element behind the count
        // unread. With INT_MAX the first element is read, the second meets the end of the record,
        // and Open fails with one element in the list. A failed Open therefore leaves the set
        // partly filled.
        EXPECT_EQ(count < 0 ? 1 : 0, back.Open(&damaged)) << count;
        EXPECT_EQ(count < 0 ? 0 : 1, back.m_aStif.length()) << count;
    }

    CGeomAccStifExt full;
    full.m_strKey = L"x";
    // Two elements are added so that the records nested in the set are part of what is saved in
    // the failure check.
    full.m_aStif.append(elem);
    full.m_aStif.append(elem);
    expectEveryFilerCallFailure(full);
}

TEST(GeomAccStifExt, IdentityComparesParametersAndElements)
{
    CGeomAccStifExt a;
    a.m_strKey = L"SE";
    CGeomAccStif e;
    e.m_strKey = L"e";
    a.m_aStif.append(e);
    a.m_aStif.append(e);

    CGeomAccStifExt b(a);
    EXPECT_EQ(1, a.IsIdentical(&b));
    // The third element equals the others, so only the number of elements differs.
    b.m_aStif.append(e);
    EXPECT_EQ(0, a.IsIdentical(&b));
    b = a;
    // The change sits in the second element, so comparing just the first would miss it.
    b.m_aStif[1].m_fValue2 += 2e-6;
    EXPECT_EQ(0, a.IsIdentical(&b));
    b = a;
    b.m_fValue9 += 5e-7;
    EXPECT_EQ(1, a.IsIdentical(&b));
    // Together with the 5e-7 already added, the difference is now 2.5e-6 and beyond the tolerance.
    b.m_fValue9 += 2e-6;
    EXPECT_EQ(0, a.IsIdentical(&b));
    b = a;
    b.m_bOption4 = 1;
    EXPECT_EQ(0, a.IsIdentical(&b));
}

TEST(GeomAccStifInt, MovingAndFullMesh)
{
    CGeomAccStifInt s;
    // The rods stand 10 apart along x, so each can be told from its neighbours after the move.
    s.m_aRod.append(rodAt(CGeomPoint3d(0, 0, 0)));
    s.m_aRod.append(rodAt(CGeomPoint3d(10, 0, 0)));
    s.m_aRod.append(rodAt(CGeomPoint3d(20, 0, 0)));

    // No mesh of its own: the full mesh is the three rods'.
    CGeomShell out;
    EXPECT_EQ(1, s.CreateFullShell(out));
    // Three boxes of 8 points each give 24.
    EXPECT_EQ(24, out.m_aPoints.length());

    // With a mesh of its own it comes first; what out held stays.
    static_cast<CGeomShell&>(s) = accBox(CGeomPoint3d(0, 50, 0));
    CGeomShell out2 = accBox(CGeomPoint3d(0, -50, 0));
    EXPECT_EQ(1, s.CreateFullShell(out2));
    // 8 points already in the output, 8 of the set's own mesh and 24 of the rods give 40. The
    // set's own mesh therefore starts at index 8.
    ASSERT_EQ(40, out2.m_aPoints.length());
    expectNear(s.m_aPoints[0], out2.m_aPoints[8]);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 100));
    // Moving the set must carry its own mesh, its origin and every rod along; a rod left behind
    // would be out of place in the full mesh.
    s.transformBy(m);
    expectNear(CGeomPoint3d(0, 50, 100), s.m_ptOrigin);
    for (int i = 0; i < 3; ++i) expectNear(CGeomPoint3d(10.0 * i, 0, 100), s.m_aRod[i].m_ptOrigin);
    CGeomPoint3d lo, hi;
    s.m_aRod[2].MinMaxBox(lo, hi);
    // The centre of this rod is now (20, 0, 100) and the box reaches 1 to each side. The check
    // shows that the points moved too and not just the origin.
    expectNear(CGeomPoint3d(19, -1, 99), lo);

    // Deep copies: moving the copy leaves the source.
    CGeomAccStifInt c(s);
    // The copy moves by another 100 to z = 200, while the source must stay at 100.
    c.transformBy(m);
    expectNear(CGeomPoint3d(0, 0, 100), s.m_aRod[0].m_ptOrigin);
    // The two sets now lie 100 apart and are still identical, as position is no part of identity.
    EXPECT_EQ(1, s.IsIdentical(&c));
    // A set is compared rod by rod, so the key of a single rod is enough to make two sets differ.
    c.m_aRod[0].m_strKey = L"other";
    EXPECT_EQ(0, s.IsIdentical(&c));

    s.m_strKey = L"set";
    expectEveryFilerCallFailure(s);
    CMemoryFiler f;
    ASSERT_EQ(1, s.Save(&f));
    f.rewind();
    CGeomAccStifInt back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.IsIdentical(&s));
    EXPECT_EQ(3, back.m_aRod.length());
    EXPECT_EQ(kObjectInternalStiffener, back.getType());
    EXPECT_EQ(kObjectExternalStiffener, CGeomAccStifExt().getType());
}
