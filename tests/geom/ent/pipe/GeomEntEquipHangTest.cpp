// Equipment (connector snapping, moving and its record) and hangers (rod points by style, the
// elevation rules and the record of every version).

#include <gtest/gtest.h>

#include <cmath>

#include "GeomConst.h"
#include "GeomEntEquip.h"
#include "GeomEntHang.h"
#include "GeomMeasure.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

CGeomConnDuct ductEnd(const CGeomPoint3d& p)
{
    // The connector leaves along X, with its section's X along Y.
    CGeomConnDuct c;
    c.m_ptOrigin = p;
    c.m_vXDir = CGeomVector3d::kYAxis;
    c.m_vZDir = CGeomVector3d::kXAxis;
    return c;
}

CGeomConnPipe pipeEnd(const CGeomPoint3d& p)
{
    CGeomConnPipe c;
    c.m_ptOrigin = p;
    c.m_vXDir = CGeomVector3d::kXAxis;
    c.m_vZDir = CGeomVector3d::kZAxis;
    c.m_fDiameter = 2.0;
    c.m_fLength = 3.0;  // its end lies off the origin: snapping must not use it
    return c;
}

CGeomEntEquip unit()
{
    // The x of each origin is its place in the combined order, ducts before pipes, which lets the
    // snap test compare against a running number.
    CGeomEntEquip e;
    e.m_aConnDuct.append(ductEnd(CGeomPoint3d(1, 0, 0)));
    e.m_aConnDuct.append(ductEnd(CGeomPoint3d(2, 0, 0)));
    e.m_aConnPipe.append(pipeEnd(CGeomPoint3d(3, 0, 0)));
    return e;
}

// The hanger of the style tests: top 10, width 20, rod gap 2, size B 4 on the world frame.
CGeomEntHang hanger(DWORD dwKind)
{
    // Size A, the second gap, the height and the angle are left as the constructor makes them. A
    // test that depends on one of them sets it itself.
    CGeomEntHang h;
    // The kind holds two things: the arrangement of the rods in the bits from 0x100 up, and the
    // family in the low bits 1, 2 and 4. So 0x201 is a pair of family 1.
    h.m_dwKind = dwKind;
    h.m_fTop = 10.0;
    h.m_fWidth = 20.0;
    h.m_fRodGap1 = 2.0;
    h.m_fSizeB = 4.0;
    return h;
}

void expectPoints(const CGeomEntHang& h, const CGeomPoint3d& c, const CGeomPoint3d& r1,
                  const CGeomPoint3d& r2)
{
    CGeomPoint3d pc, p1, p2;
    // The centre comes first, then the two rods. A single rod fills all three outputs, so a caller
    // can't tell the number of rods from which points were set.
    h.GetHangerPoints(pc, p1, p2);
    expectNear(c, pc, 1e-9);
    expectNear(r1, p1, 1e-9);
    expectNear(r2, p2, 1e-9);
}

}  // namespace

TEST(GeomEntEquip, SnapsAtConnectorOriginsInEndModeOnly)
{
    CGeomEntEquip e = unit();
    EXPECT_EQ(kObjectEquipment, e.getType());
    // The size is the sum of both lists: two ducts and one pipe.
    EXPECT_EQ(3, e.ConnectorSize());
    CGeomPoint3d pick;
    CGeomMatrix3d view;
    AcMemArray<CGeomPoint3d> aPoints;
    e.getOsnapPoints(kGeomOsnapMid, pick, view, aPoints);
    EXPECT_EQ(0, aPoints.length());
    e.getOsnapPoints(kGeomOsnapEnd, pick, view, aPoints);
    ASSERT_EQ(3, aPoints.length());
    // Ducts come first, then pipes. The pipe has to answer (3,0,0); its far end, 3 along Z, would
    // be (3,0,3).
    for (int i = 0; i < 3; ++i) expectNear(CGeomPoint3d(i + 1, 0, 0), aPoints[i]);
}

TEST(GeomEntEquip, CopiesCastAndClear)
{
    const CGeomEntEquip e = unit();
    CGeomEntity* pClone = e.clone();
    const CGeomEntEquip* p = CGeomEntEquip::cast(pClone);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(2, p->m_aConnDuct.length());
    EXPECT_EQ(1, p->m_aConnPipe.length());
    delete pClone;

    CGeomEntity base;
    EXPECT_EQ(nullptr, CGeomEntEquip::cast(&base));
    // A null pointer is a valid argument for the cast and gives null back.
    EXPECT_EQ(nullptr, CGeomEntEquip::cast(static_cast<const CGeomEntity*>(nullptr)));
    CGeomEntEquip other;
    // The source is no equipment, so the lists stay empty.
    other.copy(&base);
    EXPECT_EQ(0, other.ConnectorSize());
    other.copy(&e);
    EXPECT_EQ(3, other.ConnectorSize());
    // The alias names the same object, which makes the next line a self-assignment. All three
    // connectors must survive it; emptying the lists before copying would lose them.
    const CGeomEntEquip& alias = other;
    other = alias;
    EXPECT_EQ(3, other.ConnectorSize());
    expectNear(CGeomPoint3d(3, 0, 0), other.m_aConnPipe[0].m_ptOrigin);
    other.clear();
    EXPECT_EQ(0, other.ConnectorSize());
}

// Lists longer than a one-byte count still move whole, and are refused by the record.
TEST(GeomEntEquip, LongListsMoveWholeAndAreNotFiled)
{
    // The first pass fills the duct list and the second the pipe list, since each has its own
    // count in the record.
    for (int nList = 0; nList < 2; ++nList) {
        SCOPED_TRACE(nList);
        CGeomEntEquip e;
        // 130 does not fit a signed byte, where it would turn into 130 - 256 = -126. A loop or a
        // count kept in such a byte would stop early or not run at all.
        for (int i = 0; i < 130; ++i) {
            if (nList == 0)
                e.m_aConnDuct.append(ductEnd(CGeomPoint3d(i, 0, 0)));
            else
                e.m_aConnPipe.append(pipeEnd(CGeomPoint3d(i, 0, 0)));
        }
        CGeomMatrix3d m;
        m.setToTranslation(CGeomVector3d(0, 0, 5));
        e.transformBy(m);
        for (int i = 0; i < 130; ++i) {
            const CGeomPoint3d& pt = nList == 0 ? e.m_aConnDuct[i].m_ptOrigin : e.m_aConnPipe[i].m_ptOrigin;
            ASSERT_NEAR(5.0, pt.z, 1e-12) << i;
        }
        CMemoryFiler f;
        EXPECT_EQ(0, e.SaveInternal(&f));
        // The refusal comes before the first token is written, not halfway through. That also lets
        // the same filer be used for the save below.
        EXPECT_EQ(0, f.tokenCount());

        // 127 is the most a list can hold.
        if (nList == 0)
            e.m_aConnDuct.setLogicalLength(127);
        else
            e.m_aConnPipe.setLogicalLength(127);
        ASSERT_EQ(1, e.SaveInternal(&f));
        f.rewind();
        CGeomEntEquip back;
        ASSERT_EQ(1, back.OpenInternal(&f));
        // The full count comes from one list, and the other was saved and read back as empty.
        EXPECT_EQ(127, back.ConnectorSize());
    }
}

TEST(GeomEntEquip, InternalBlock)
{
    const CGeomEntEquip e = unit();
    CMemoryFiler f;
    ASSERT_EQ(1, e.SaveInternal(&f));
    // The version comes first, then the number of ducts.
    EXPECT_EQ(FilerTok::Char(1).n, f.token(0).n);
    EXPECT_EQ(FilerTok::Char(2).n, f.token(1).n);
    f.rewind();
    CGeomEntEquip back;
    // The target already holds a pipe. One pipe after reading, and not two, shows that the stored
    // lists replace the old ones.
    back.m_aConnPipe.append(pipeEnd(CGeomPoint3d()));
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(2, back.m_aConnDuct.length());
    ASSERT_EQ(1, back.m_aConnPipe.length());
    expectNear(CGeomPoint3d(2, 0, 0), back.m_aConnDuct[1].m_ptOrigin);
    EXPECT_DOUBLE_EQ(3.0, back.m_aConnPipe[0].m_fLength);

    expectEveryWriteFailure([&](CMemoryFiler& w) { return e.SaveInternal(&w); });
    // A new equipment is built for each read, so connectors from a read that broke off do not
    // carry over.
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomEntEquip p;
        return p.OpenInternal(&r);
    });

    // Version 0 holds nothing more: an equipment without connectors.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0));
    // The target begins with three connectors, so reading a version 0 block has to empty the lists
    // and not just skip them.
    CGeomEntEquip old = unit();
    ASSERT_EQ(1, old.OpenInternal(&v0));
    EXPECT_EQ(0, old.ConnectorSize());

    // A negative count reads as an empty list; an unknown version fails.
    CMemoryFiler neg;
    // The duct count is -3 and the pipe count 0. No connector data follows, so the reader must not
    // try to fetch any for the negative count.
    neg.put(FilerTok::Char(1)).put(FilerTok::Char(-3)).put(FilerTok::Char(0));
    ASSERT_EQ(1, old.OpenInternal(&neg));
    EXPECT_EQ(0, old.ConnectorSize());
    for (char c : {char(2), char(-1)}) {
        CMemoryFiler bad;
        // Two zero counts follow the version, so the block would be complete if the version were
        // accepted.
        bad.put(FilerTok::Char(c)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
        EXPECT_EQ(0, old.OpenInternal(&bad)) << int(c);
    }
}

TEST(GeomEntHang, RodPointsByStyle)
{
    // A pair widened by size B.
    expectPoints(hanger(0x201), CGeomPoint3d(0, 0, 10), CGeomPoint3d(-14, 0, 10), CGeomPoint3d(14, 0, 10));

    // One rod offset by half of size A: all three points at the offset centre.
    CGeomEntHang single = hanger(0x101);
    // Half of 6 moves the rod by 3 towards minus X. The width and the gaps play no part for a
    // single rod.
    single.m_fSizeA = 6.0;
    expectPoints(single, CGeomPoint3d(-3, 0, 10), CGeomPoint3d(-3, 0, 10), CGeomPoint3d(-3, 0, 10));
    // Without a family bit nothing offsets it.
    single.m_dwKind = 0x100;
    expectPoints(single, CGeomPoint3d(0, 0, 10), CGeomPoint3d(0, 0, 10), CGeomPoint3d(0, 0, 10));

    // The slanted pair: each rod by its own gap, leaning along Y.
    CGeomEntHang slanted = hanger(0x801);
    // The half width 10 and half of size B, 2, are shared, and each rod adds its own gap: 10 + 2 +
    // 2 = 14 and 10 + 3 + 2 = 15. At 45 degrees the shift along Y is as long as the one along X,
    // and the two rods shift to opposite sides.
    slanted.m_fRodGap2 = 3.0;
    slanted.m_fAngle = GeomConst::kPi / 4.0;
    expectPoints(slanted, CGeomPoint3d(0, 0, 10), CGeomPoint3d(-14, 14, 10), CGeomPoint3d(15, -15, 10));

    // Widening by arrangement and family (size A 6, size B 4: half 3 or 2 on top of 12).
    const struct
    {
        DWORD dwKind;
        // The base is half the width plus the gap, 10 + 2 = 12. The 0x200 pairs add half of size B
        // in each family, the 0x300 pairs half of size A, and the 0x500 pairs half of size B in
        // family 2 alone. Without a family bit nothing is added, so 0x200 stays at 12. With
        // several bits set the lowest one decides: 0x506 gives 14 like 0x502, not 12 like 0x504.
        double fHalfSpan;
    } pairs[] = {
        {0x202, 14}, {0x204, 14}, {0x200, 12}, {0x301, 15}, {0x304, 15},
        {0x501, 12}, {0x502, 14}, {0x504, 12}, {0x506, 14},  // 0x6: family 2, the lowest bit
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwKind);
        CGeomEntHang h = hanger(c.dwKind);
        // Size A differs from size B so that a pair widened by the wrong one shows up as 14
        // against 15.
        h.m_fSizeA = 6.0;
        expectPoints(h, CGeomPoint3d(0, 0, 10), CGeomPoint3d(-c.fHalfSpan, 0, 10),
                     CGeomPoint3d(c.fHalfSpan, 0, 10));
    }
    // Any other arrangement: one rod at the centre.
    expectPoints(hanger(0x401), CGeomPoint3d(0, 0, 10), CGeomPoint3d(0, 0, 10), CGeomPoint3d(0, 0, 10));

    // The points follow the insertion axis.
    CGeomEntHang turned = hanger(0x201);
    turned.m_pShell->m_ptOrigin = CGeomPoint3d(100, 0, 0);
    // The local X now points along world Y, so the rods at -14 and 14 move to that axis, and the
    // origin adds 100 to x. The top is still measured along Z.
    turned.m_pShell->m_vXDir = CGeomVector3d::kYAxis;
    expectPoints(turned, CGeomPoint3d(100, 0, 10), CGeomPoint3d(100, -14, 10), CGeomPoint3d(100, 14, 10));
}

TEST(GeomEntHang, Elevation)
{
    MeasureGuard measure;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const double s = CGeomMeasure::ScaleLength();

    CGeomEntHang h = hanger(0x201);
    h.m_fTop = 10.0 * s;
    h.m_fHeight = 4.0 * s;
    h.m_pShell->m_ptOrigin = CGeomPoint3d(0, 0, 100.0 * s);
    // The insertion point is the bottom. The top adds m_fTop, 100 + 10 = 110, while the centre
    // adds half of m_fHeight, 100 + 4 / 2 = 102, so the centre is not the middle between top and
    // bottom.
    EXPECT_NEAR(110.0, h.GetElevation(kElevationTop), 1e-9);
    EXPECT_NEAR(102.0, h.GetElevation(kElevationCentre), 1e-9);
    EXPECT_NEAR(100.0, h.GetElevation(kElevationBottom), 1e-9);

    // Setting is the reverse of reading: the origin goes to 50 - 10 = 40 for the top, 50 - 2 = 48
    // for the centre and 50 for the bottom. The result does not depend on where the hanger stood
    // before, so the calls can follow each other.
    h.SetElevation(kElevationTop, 50.0);
    EXPECT_NEAR(40.0 * s, h.m_pShell->m_ptOrigin.z, 1e-9);
    h.SetElevation(kElevationCentre, 50.0);
    EXPECT_NEAR(48.0 * s, h.m_pShell->m_ptOrigin.z, 1e-9);
    h.SetElevation(kElevationBottom, 50.0);
    EXPECT_NEAR(50.0 * s, h.m_pShell->m_ptOrigin.z, 1e-9);
    // An unknown type leaves the hanger where the last call put it.
    h.SetElevation(static_cast<_ELEVATIONTYPE>(7), 10.0);
    EXPECT_NEAR(50.0 * s, h.m_pShell->m_ptOrigin.z, 1e-9);

    // Tilted: the insertion z for every type, and neither top nor centre moves it.
    CGeomEntHang tilted = h;
    tilted.m_pShell->m_vZDir = CGeomVector3d(0, 1, 1).normal(1e-12);
    tilted.m_pShell->m_vXDir = CGeomVector3d::kXAxis;
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(50.0, tilted.GetElevation(static_cast<_ELEVATIONTYPE>(t)), 1e-9);
    tilted.SetElevation(kElevationTop, 0.0);
    tilted.SetElevation(kElevationCentre, 0.0);
    EXPECT_NEAR(50.0 * s, tilted.m_pShell->m_ptOrigin.z, 1e-9);
    // The bottom is the insertion point itself, so it can be set however the hanger is tilted.
    tilted.SetElevation(kElevationBottom, 20.0);
    EXPECT_NEAR(20.0 * s, tilted.m_pShell->m_ptOrigin.z, 1e-9);
}

TEST(GeomEntHang, CopiesAndClearKeepTheIdFlag)
{
    CGeomEntHang h = hanger(0x801);
    h.m_connId = CGeomObjId(12);
    h.m_connId.m_nType = kObjectDuct;
    h.m_connId.m_nConn = 1;
    h.m_idHungFrom = CGeomObjId(13);
    // The flag is set to false here so that the end of the test can tell whether clearing touches
    // it.
    h.m_idHungFrom.m_bHost = false;
    h.m_fAngle = 0.5;
    h.m_fRodGap2 = 7.0;

    CGeomEntity* pClone = h.clone();
    const CGeomEntHang* p = CGeomEntHang::cast(pClone);
    ASSERT_NE(nullptr, p);
    // The clone carries both references, the connector number included, and the sizes that
    // hanger() does not set.
    EXPECT_EQ(12, p->m_connId.get());
    EXPECT_EQ(1, p->m_connId.m_nConn);
    EXPECT_EQ(13, p->m_idHungFrom.get());
    EXPECT_DOUBLE_EQ(0.5, p->m_fAngle);
    EXPECT_DOUBLE_EQ(7.0, p->m_fRodGap2);
    delete pClone;
    CGeomEntEquip equip;
    EXPECT_EQ(nullptr, CGeomEntHang::cast(&equip));

    h.clear();
    EXPECT_TRUE(h.m_connId.isNull());
    // The mask compares the low byte alone, so the check holds whether the cleared number is
    // stored as -1 or as 255.
    EXPECT_EQ(255, h.m_connId.m_nConn & 0xFF);
    EXPECT_TRUE(h.m_idHungFrom.isNull());
    // Clearing empties the reference but leaves its host flag as it was. A hanger that is cleared
    // and used again keeps the kind of reference it had.
    EXPECT_FALSE(h.m_idHungFrom.m_bHost);
    for (double f :
         {h.m_fTop, h.m_fHeight, h.m_fWidth, h.m_fRodGap1, h.m_fRodGap2, h.m_fSizeA, h.m_fSizeB, h.m_fAngle})
        EXPECT_EQ(0.0, f);
}

TEST(GeomEntHang, InternalBlockRoundTrip)
{
    CGeomEntHang h = hanger(0x801);
    h.m_connId = CGeomObjId(12);
    h.m_connId.m_nConn = 2;
    h.m_idHungFrom = CGeomObjId(13);
    h.m_fHeight = 1.0;
    h.m_fRodGap2 = 3.0;
    h.m_fSizeA = 5.0;
    h.m_fAngle = 0.25;
    CMemoryFiler f;
    ASSERT_EQ(1, h.SaveInternal(&f));
    // Blocks are written as version 4, one past the newest of the older layouts tested further
    // down.
    EXPECT_EQ(FilerTok::Char(4).n, f.token(0).n);
    f.rewind();
    CGeomEntHang back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(12, back.m_connId.get());
    EXPECT_EQ(2, back.m_connId.m_nConn);
    EXPECT_EQ(13, back.m_idHungFrom.get());
    // The eight values all differ, so two fields that are swapped between writing and reading
    // cannot pass unseen.
    const double expected[] = {10, 1, 20, 2, 3, 5, 4, 0.25};
    const double got[] = {back.m_fTop,     back.m_fHeight, back.m_fWidth, back.m_fRodGap1,
                          back.m_fRodGap2, back.m_fSizeA,  back.m_fSizeB, back.m_fAngle};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(expected[i], got[i]) << i;

    expectEveryWriteFailure([&](CMemoryFiler& w) { return h.SaveInternal(&w); });
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomEntHang p;
        return p.OpenInternal(&r);
    });
}

// Older records: the hung-from id as an old reference, and the sizes a version lacks kept.
TEST(GeomEntHang, OlderInternalBlocks)
{
    // How many sizes after top and height each version holds, in the order of the record.
    const struct
    {
        int nVersion;
        // Each later version adds two numbers: none, then width and gap 1, then the two sizes,
        // then gap 2 and the angle.
        int nSizes;  // of width, gap 1, [gap 2,] size A, size B[, angle]
    } cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}};
    CGeomConnId id(12);
    id.m_nConn = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CMemoryFiler f;
        f.put(FilerTok::Char(static_cast<char>(c.nVersion)));
        ASSERT_TRUE(id.Save(&f));
        // The reference is put as a host reference token, and the reader has to turn it into the
        // same id, 13, that a current block gives.
        f.put(FilerTok::HostRef(13));
        f.put(FilerTok::Double(10)).put(FilerTok::Double(1));
        // The values count up from 100, so a field that reads back as 103 must have come from the
        // fourth place.
        for (int i = 0; i < c.nSizes; ++i) f.put(FilerTok::Double(100 + i));
        f.rewind();

        CGeomEntHang back;
        // All six are preset to -1, a value the record does not contain. A field still at -1
        // afterwards was neither read nor reset, so a caller has to give these fields sensible
        // values before opening an older block.
        back.m_fWidth = back.m_fRodGap1 = back.m_fRodGap2 = back.m_fSizeA = back.m_fSizeB = back.m_fAngle =
            -1;
        ASSERT_EQ(1, back.OpenInternal(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(12, back.m_connId.get());
        EXPECT_EQ(1, back.m_connId.m_nConn);
        EXPECT_EQ(13, back.m_idHungFrom.get());
        EXPECT_DOUBLE_EQ(10.0, back.m_fTop);
        EXPECT_DOUBLE_EQ(1.0, back.m_fHeight);
        // Width and gap 1 hold the first two places in every version that has sizes, so one rule
        // covers versions 1 to 3.
        EXPECT_DOUBLE_EQ(c.nSizes >= 2 ? 100 : -1, back.m_fWidth);
        EXPECT_DOUBLE_EQ(c.nSizes >= 2 ? 101 : -1, back.m_fRodGap1);
        // Version 2 has no second gap, so size A follows gap 1 directly and takes 102. In version
        // 3 the second gap stands between them and pushes size A to 103, size B to 104 and the
        // angle to 105. Reading one layout as the other would mix up gap and size.
        if (c.nVersion == 2) {
            EXPECT_DOUBLE_EQ(102, back.m_fSizeA);
            EXPECT_DOUBLE_EQ(103, back.m_fSizeB);
            EXPECT_DOUBLE_EQ(-1, back.m_fRodGap2);
            EXPECT_DOUBLE_EQ(-1, back.m_fAngle);
        } else if (c.nVersion == 3) {
            EXPECT_DOUBLE_EQ(102, back.m_fRodGap2);
            EXPECT_DOUBLE_EQ(103, back.m_fSizeA);
            EXPECT_DOUBLE_EQ(104, back.m_fSizeB);
            EXPECT_DOUBLE_EQ(105, back.m_fAngle);
        } else {
            EXPECT_DOUBLE_EQ(-1, back.m_fSizeA);
            EXPECT_DOUBLE_EQ(-1, back.m_fSizeB);
        }
        // The failure check runs for each older layout too, since each one ends at a different
        // place.
        expectEveryReadFailure(f, [](CMemoryFiler& r) {
            CGeomEntHang p;
            return p.OpenInternal(&r);
        });
    }
    CMemoryFiler bad;
    // The first version number after the current one is refused.
    bad.put(FilerTok::Char(5));
    CGeomEntHang h;
    EXPECT_EQ(0, h.OpenInternal(&bad));
}
