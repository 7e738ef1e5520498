// The entity's public block in every version it reads, and the stand-alone record.

#include <gtest/gtest.h>

#include "EntTestUtil.h"
#include "GeomTestUtil.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

const _GUID kPattern = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

// An entity with every optional part, variables, a list and two points.
void fillEntity(CGeomEntity& e)
{
    e.m_Id = kPattern;
    // The top bit is set on purpose of the cast: the kind is filed as a signed int, where this
    // value is negative, and must come back as the same unsigned number.
    e.m_dwKind = 0x80000001u;
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    e.addPoint(CGeomPoint3d(1, 2, 3));
    e.addPoint(CGeomPoint3d(4, 5, 6));
    // Scopes 1 and 0 are separate objects and are filed in that order, 1 first.
    e.getVars(1)->AddVariable(CGeomVariable(L"Width", 12.0));
    e.getVars(0)->AddVariable(CGeomVariable(L"Floor", L"2"));
    e.getList()->AddVariable(CGeomVarListItem(L"Sizes"));
    addOptionalParts(e);
    e.m_nDrawType = 3;
}

// The flag byte: the token after the list scope, found by writing the block up to it.
int flagByte(const CGeomEntity& e)
{
    CMemoryFiler f;
    EXPECT_EQ(1, e.SavePublic(&f));
    CMemoryFiler head;
    // These writes must follow the order of SavePublic token for token. If the layout changes
    // there and not here, the index below points at some other token.
    head.set(char(4));
    head.set(e.m_Id);
    head.set(static_cast<int>(e.m_dwKind));
    e.m_pShell->Save(&head);
    // The cast holds for up to 32,767 points; the entities measured here have none or two.
    head.set(static_cast<short>(e.m_aPoints.length()));
    for (int i = 0; i < e.m_aPoints.length(); ++i) head.set(e.m_aPoints[i]);
    e.getVars(1)->Save(&head);
    e.getVars(0)->Save(&head);
    e.getList()->Save(&head);
    // Tokens are numbered from 0, so the count of those ahead of the flag byte is also its index.
    const FilerTok& t = f.token(head.tokenCount());
    EXPECT_EQ(CMemoryFiler::kChar, t.type);
    return static_cast<int>(t.n) & 0xFF;
}

// The legacy wireframe record of version 2 with one line and one point, no draw type.
void putLegacyWire(CMemoryFiler& f)
{
    f.put(FilerTok::Char(2)).put(FilerTok::Double(0)).put(FilerTok::Int(1)).put(FilerTok::Char(0));
    CGeomLine line(CGeomPoint3d(0, 0, 0), CGeomPoint3d(3, 0, 0));
    // A failing ASSERT leaves this helper but not the calling test, which would then go on with a
    // record cut short.
    ASSERT_EQ(1, line.Save(&f));
    // This point does not stay with the wire: reading the block puts it into the entity's own
    // point list.
    f.put(FilerTok::Int(1)).put(FilerTok::Point3d(7, 8, 9));
}

}  // namespace

TEST(GeomEntityRecord, FlagByteAndRoundTrip)
{
    CGeomEntity bare;
    EXPECT_EQ(0x00, flagByte(bare));
    // 9 is binary 1001 and the draw type has the low three bits, so 1 is filed. Without the mask
    // the fourth bit, 0x08, would announce a view that is not there.
    bare.m_nDrawType = 9;
    EXPECT_EQ(0x01, flagByte(bare));

    CTestEntity e;
    fillEntity(e);
    e.m_fOwn = 6.5;
    // The four optional parts set 0x40, 0x20, 0x10 and 0x08, together 0x78, and the draw type adds
    // 3.
    EXPECT_EQ(0x7B, flagByte(e));

    CMemoryFiler f;
    ASSERT_EQ(1, e.Save(&f));
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    // The stand-alone record starts with a version byte of its own, ahead of the public block and
    // its version 4.
    EXPECT_EQ(0, f.token(0).n);
    f.rewind();
    CTestEntity back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    // Identity ignores the mesh, the kind word and the draw type, so those fields are compared one
    // by one below.
    EXPECT_EQ(1, back.IsIdentical(&e));
    EXPECT_EQ(0x80000001u, back.m_dwKind);
    EXPECT_EQ(3, back.m_nDrawType);
    EXPECT_EQ(6.5, back.m_fOwn);
    ASSERT_EQ(2, back.m_aPoints.length());
    expectNear(CGeomPoint3d(4, 5, 6), back.m_aPoints[1]);
    EXPECT_EQ(1, back.getList()->Size());
    ASSERT_NE(nullptr, back.getView());
    EXPECT_EQ(1, back.getView()->m_bActive);
    ASSERT_NE(nullptr, back.getWire());
    EXPECT_EQ(1, back.getWire()->m_aItems.length());
    ASSERT_NE(nullptr, back.getImage());
    EXPECT_EQ(2, back.getImage()->m_nPixelWidth);
    ASSERT_NE(nullptr, back.getBody());
    EXPECT_EQ(1, back.getBody()->m_aSolids.length());
    EXPECT_EQ(8, back.m_pShell->m_aPoints.length());

    expectEveryFilerCallFailure(e);
}

TEST(GeomEntityRecord, VersionFourLeavesOnlyWhatItBrings)
{
    CGeomEntity full;
    fillEntity(full);
    CGeomEntity bare;
    CMemoryFiler f;
    ASSERT_EQ(1, bare.SavePublic(&f));
    f.rewind();
    // The target is full beforehand, so whatever the bare block lacks has to be removed by the
    // read. A part whose flag bit is clear ends up as a null pointer, not as an empty object.
    ASSERT_EQ(1, full.OpenPublic(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(nullptr, full.getView());
    EXPECT_EQ(nullptr, full.getWire());
    EXPECT_EQ(nullptr, full.getImage());
    EXPECT_EQ(nullptr, full.getBody());
    EXPECT_EQ(0, full.m_aPoints.length());
    EXPECT_EQ(0, full.getVars(1)->Size());
    EXPECT_EQ(0u, full.m_dwKind);
    EXPECT_EQ(0, full.m_nDrawType);
}

TEST(GeomEntityRecord, PointCountsAreSignedShorts)
{
    // A negative count reads as no point, and the block goes on after it.
    CGeomEntity e;
    CMemoryFiler damaged;
    // The block is put together by hand because SavePublic takes the count from the list and so
    // cannot produce a negative one.
    damaged.set(char(4));
    damaged.set(kPattern);
    damaged.set(int(0));
    e.m_pShell->Save(&damaged);
    damaged.put(FilerTok::Short(-2));
    e.getVars(1)->Save(&damaged);
    e.getVars(0)->Save(&damaged);
    e.getList()->Save(&damaged);
    damaged.set(char(0));
    damaged.rewind();
    CGeomEntity back;
    // A point held beforehand shows that the old list is dropped even when the block brings no
    // point.
    back.addPoint(CGeomPoint3d(5, 5, 5));
    ASSERT_EQ(1, back.OpenPublic(&damaged));
    EXPECT_TRUE(damaged.atEnd());
    EXPECT_EQ(0, back.m_aPoints.length());

    // More points than a short counts: the first 32,767 are filed.
    CGeomEntity many;
    // Appending directly skips the search for a nearby point that addPoint makes for its merging.
    for (int i = 0; i < 32769; ++i) many.m_aPoints.append(CGeomPoint3d(i, 0, 0));
    CMemoryFiler big;
    ASSERT_EQ(1, many.SavePublic(&big));
    big.rewind();
    ASSERT_EQ(1, back.OpenPublic(&big));
    // Reaching the end shows that the filed count and the filed points agree. Cast straight to a
    // short, 32,769 would have become -32,767, and the points after it would have been read as
    // something else.
    EXPECT_TRUE(big.atEnd());
    ASSERT_EQ(32767, back.m_aPoints.length());
    EXPECT_EQ(32766.0, back.m_aPoints[32766].x);
}

// A point list broken part-way, in its first run of reads or a later one: the entity keeps
// exactly the points read before the break.
TEST(GeomEntityRecord, PointsBrokenPartWayKeepThoseBefore)
{
    CGeomEntity src;
    // Neighbouring points lie far more than the merge tolerance apart, so all 70 stay separate.
    for (int i = 0; i < 70; ++i) src.addPoint(CGeomPoint3d(i, 2 * i, 3));
    CMemoryFiler f;
    ASSERT_EQ(1, src.SavePublic(&f));
    CMemoryFiler head;
    head.set(char(4));
    head.set(src.m_Id);
    head.set(static_cast<int>(src.m_dwKind));
    src.m_pShell->Save(&head);
    head.set(short(70));
    // Each point is a single token, so the point with the number nBreak, counted from 1, is read
    // by call nBefore + nBreak. The check below confirms that the first point follows directly.
    const int nBefore = head.tokenCount();
    ASSERT_EQ(CMemoryFiler::kPoint3d, f.tokenType(nBefore));
    for (int nBreak : {1, 2, 64, 65, 70}) {
        f.rewind();
        f.failAt(nBefore + nBreak);
        CGeomEntity back;
        EXPECT_EQ(0, back.OpenPublic(&f)) << nBreak;
        // With nBreak 1 not even the first point is read and the list is empty; with 65 the first
        // 64 stay, although the read as a whole fails.
        ASSERT_EQ(nBreak - 1, back.m_aPoints.length()) << nBreak;
        for (int i = 0; i < nBreak - 1; ++i)
            EXPECT_EQ(CGeomPoint3d(i, 2 * i, 3), back.m_aPoints[i]) << nBreak;
    }
    f.failAt(0);
}

TEST(GeomEntityRecord, VersionThreeHasNoBody)
{
    CGeomEntity src;
    fillEntity(src);
    src.m_nDrawType = 2;
    CMemoryFiler f;
    // Up to the flag byte the layout is that of version 4. After it come the parts that are
    // flagged, here the wire and the image.
    f.set(char(3));
    f.set(src.m_Id);
    f.set(static_cast<int>(src.m_dwKind));
    src.m_pShell->Save(&f);
    f.set(short(1));
    f.set(CGeomPoint3d(1, 2, 3));
    src.getVars(1)->Save(&f);
    src.getVars(0)->Save(&f);
    src.getList()->Save(&f);
    // Bit 0x08 is clear, so the view set on the target below has to go. The low bits give draw
    // type 2.
    f.set(char(0x40 | 0x20 | 0x10 | 2));  // the body bit is not looked at
    src.getWire()->Save(&f);
    src.getImage()->Save(&f);
    f.rewind();

    CGeomEntity e;
    const CGeomBody b = entBody();
    // Body and view are both set before reading because they end differently: the view becomes
    // null, while the body object stays.
    e.setBody(&b);
    const CGeomViewPort v = entView();
    e.setView(&v);
    ASSERT_EQ(1, e.OpenPublic(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(2, e.m_nDrawType);
    EXPECT_EQ(nullptr, e.getView());
    EXPECT_NE(nullptr, e.getWire());
    EXPECT_NE(nullptr, e.getImage());
    // The body is left as the reset left it: kept, but emptied.
    ASSERT_NE(nullptr, e.getBody());
    EXPECT_TRUE(e.getBody()->isEmpty());
    EXPECT_EQ(1, e.m_aPoints.length());
    EXPECT_TRUE(e.m_Id.Data1 == kPattern.Data1);
}

TEST(GeomEntityRecord, VersionTwoAlwaysHasAView)
{
    CGeomEntity src;
    fillEntity(src);
    CMemoryFiler f;
    f.set(char(2));
    f.set(src.m_Id);
    f.set(int(5));
    src.m_pShell->Save(&f);
    putLegacyWire(f);
    // In this version the view has no flag: it is always filed, between the legacy wire and the
    // variables.
    CGeomViewPort().Save(&f);
    src.getVars(1)->Save(&f);
    src.getVars(0)->Save(&f);
    src.getList()->Save(&f);
    f.rewind();

    CGeomEntity e;
    // Version 2 files no draw type, so a value left over from before must be reset to 0 by the
    // read.
    e.m_nDrawType = 6;
    ASSERT_EQ(1, e.OpenPublic(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_NE(nullptr, e.getView());
    EXPECT_EQ(5u, e.m_dwKind);
    EXPECT_EQ(0, e.m_nDrawType);
    ASSERT_NE(nullptr, e.getWire());
    EXPECT_EQ(1, e.getWire()->m_aItems.length());
    ASSERT_EQ(1, e.m_aPoints.length());
    expectNear(CGeomPoint3d(7, 8, 9), e.m_aPoints[0]);
    EXPECT_EQ(1, e.getList()->Size());
}

TEST(GeomEntityRecord, VersionsZeroAndOneCarryTheInternalBlock)
{
    CGeomEntity src;
    fillEntity(src);
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.set(char(version));
        src.m_pShell->Save(&f);
        // A legacy wire of version 0 without any line: the entity keeps no wire.
        f.put(FilerTok::Char(0))
            .put(FilerTok::Double(0))
            .put(FilerTok::Int(1))
            .put(FilerTok::Point3d(0, 0, 0));
        f.put(FilerTok::Int(0));
        src.getVars(1)->Save(&f);
        src.getVars(0)->Save(&f);
        if (version == 1) {
            // Version 1 brings pattern and kind, after the variables. Version 0 has neither, and
            // the entity keeps the 99 and the 3 it is given below.
            f.set(kPattern);
            f.set(int(77));
        }
        f.put(FilerTok::Char(0)).put(FilerTok::Double(4.25));  // CTestEntity's internal block
        f.rewind();

        CTestEntity e;
        e.m_Id.Data1 = 99;
        e.m_dwKind = 3;
        const CGeomWire w = entWire(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
        // Set beforehand, so that the null pointer found after reading proves the old wire was
        // removed.
        e.setWire(&w);
        ASSERT_EQ(1, e.OpenPublic(&f));
        EXPECT_TRUE(f.atEnd());
        // For these two versions OpenPublic itself calls OpenInternal, so the derived class's data
        // is read even without a stand-alone record.
        EXPECT_EQ(1, e.m_nInternalReads);
        EXPECT_EQ(4.25, e.m_fOwn);
        EXPECT_EQ(nullptr, e.getWire());
        EXPECT_EQ(nullptr, e.getView());
        EXPECT_EQ(0, e.getList()->Size());
        EXPECT_EQ(1, e.getVars(1)->Size());
        EXPECT_EQ(version == 0 ? 99u : kPattern.Data1, e.m_Id.Data1);
        EXPECT_EQ(version == 0 ? 3u : 77u, e.m_dwKind);
    }

    // A stand-alone record around a block of version 0 holds a further internal block after it.
    CMemoryFiler standAlone;
    standAlone.set(char(0));
    // The first 0 is the version of the record, this one the version of the public block inside
    // it.
    standAlone.set(char(0));
    src.m_pShell->Save(&standAlone);
    standAlone.put(FilerTok::Char(0)).put(FilerTok::Double(0)).put(FilerTok::Int(0)).put(FilerTok::Int(0));
    src.getVars(1)->Save(&standAlone);
    src.getVars(0)->Save(&standAlone);
    standAlone.put(FilerTok::Char(0)).put(FilerTok::Double(1));
    // OpenPublic reads the first internal block with 1 and Open then reads this one with 2. The
    // later read overwrites the earlier, so 2 remains.
    standAlone.put(FilerTok::Char(0)).put(FilerTok::Double(2));
    standAlone.rewind();
    CTestEntity twice;
    ASSERT_EQ(1, twice.Open(&standAlone));
    EXPECT_TRUE(standAlone.atEnd());
    EXPECT_EQ(2, twice.m_nInternalReads);
    EXPECT_EQ(2.0, twice.m_fOwn);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(5));
    CGeomEntity e;
    EXPECT_EQ(0, e.OpenPublic(&bad));
    EXPECT_EQ(0, e.OpenPublic(nullptr));
}

TEST(GeomEntityRecord, StandAloneRecord)
{
    CGeomEntity e;
    fillEntity(e);
    CMemoryFiler f;
    ASSERT_EQ(1, e.Save(&f));
    // The base's internal block: one byte, 0.
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(f.tokenCount() - 1));
    EXPECT_EQ(0, f.token(f.tokenCount() - 1).n);

    // Any other record version is refused before anything else is read.
    CMemoryFiler one;
    one.put(FilerTok::Char(1));
    // Everything from token 1 on is copied unchanged, so the version byte is the one difference
    // from a readable record.
    for (int i = 1; i < f.tokenCount(); ++i) one.put(f.token(i));
    CGeomEntity back;
    EXPECT_EQ(0, back.Open(&one));
    EXPECT_EQ(1, one.readPosition());

    // The base reads an internal byte of any value.
    CMemoryFiler seven;
    // The loop stops one token early to leave out the old internal byte, and 7 takes its place.
    for (int i = 0; i + 1 < f.tokenCount(); ++i) seven.put(f.token(i));
    seven.put(FilerTok::Char(7));
    ASSERT_EQ(1, back.Open(&seven));
    EXPECT_TRUE(seven.atEnd());
    EXPECT_EQ(1, back.IsIdentical(&e));

    expectEveryFilerCallFailure(e);
}
