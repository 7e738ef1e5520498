// Duct connector records as a drawing keeps them: written through the host's DWG and DXF filers
// and read back.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomLayerInfo.h"
#include "GeomNodeType.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Fills the two sides, index 0 and 1, differently: side 0 gets one frame in m_aAcc, side 1 one
// sleeve in m_aLink. A reader that swapped or skipped a side would then fail expectSame, which
// also relies on these exact counts and values.
CGeomConnDuct sampleConnector()
{
    CGeomConnDuct c;
    c.m_nShape = kGeomNodeRect;
    c.m_fDimensionX = 20;
    c.m_fDimensionY = 10;
    c.m_ptOrigin = CGeomPoint3d(1, -2, 3);
    c.m_bDoubleWall = 1;
    c.m_bOption = 0;
    c.setInsulationGap(0.5);
    // U+0416 lies outside Latin-1, so the name comes back equal only if the filers keep wide text.
    c.m_strName[0] = L"Flange \u0416";
    c.m_strName[1] = L"Outer";
    c.m_fLength[1] = 1.25;
    c.m_fProfileB[0] = 1;
    c.m_nProfile[0] = 6;
    c.m_nProfile[1] = 11;
    c.m_fInset[1] = 0.25;
    CGeomConnAcc frame;
    frame.m_nKind = kConnAccFrame;
    frame.m_fWidth = 2;
    frame.m_strMateName = L"Mate";
    const CGeomLayerInfo rec(1, 3, VrexDb::kLnWtByBlock, L"DASHED", 1.0);
    frame.setLayer(&rec);
    c.m_aAcc[0].append(frame);
    CGeomConnAcc sleeve;
    sleeve.m_nKind = kConnAccSleeve;
    // An offset of 0.25 and a length of 2 must give the realLength of 2.5 that expectSame looks
    // for: 2 plus 0.25 twice.
    sleeve.m_fOffset = 0.25;
    sleeve.m_fLength = 2;
    c.m_aLink[1].append(sleeve);
    // Runs after the shape and dimensions are set; expectSame then compares the point and edge
    // counts of the saved and the read shell.
    c.CreateShell();
    return c;
}

// Takes the original as a and the copy read back as b. Doubles are compared exactly, without a
// tolerance, so sample values should stay ones that both filers can return unchanged.
void expectSame(const CGeomConnDuct& a, const CGeomConnDuct& b)
{
    EXPECT_EQ(a.m_nShape, b.m_nShape);
    EXPECT_EQ(a.m_fDimensionX, b.m_fDimensionX);
    // The casts compare the two objects as axes only, through the base type.
    EXPECT_TRUE(static_cast<const CGeomAxis&>(a) == static_cast<const CGeomAxis&>(b));
    EXPECT_EQ(a.m_bDoubleWall, b.m_bDoubleWall);
    EXPECT_EQ(a.m_bOption, b.m_bOption);
    EXPECT_EQ(a.getInsulationGap(), b.getInsulationGap());
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(a.m_strName[k], b.m_strName[k]);
        EXPECT_EQ(a.m_fLength[k], b.m_fLength[k]);
        EXPECT_EQ(a.m_fInset[k], b.m_fInset[k]);
        EXPECT_EQ(a.m_nProfile[k], b.m_nProfile[k]);
        EXPECT_EQ(a.m_aAcc[k].length(), b.m_aAcc[k].length());
        EXPECT_EQ(a.m_aLink[k].length(), b.m_aLink[k].length());
    }
    EXPECT_EQ(a.m_aPoints.length(), b.m_aPoints.length());
    EXPECT_EQ(a.m_aEdges.length(), b.m_aEdges.length());
    // From here the checks index into b, so each length or pointer is asserted first; a failed
    // assertion leaves this function before the access.
    ASSERT_EQ(1, b.m_aAcc[0].length());
    ASSERT_NE(nullptr, b.m_aAcc[0][0].getLayer());
    EXPECT_EQ(3, b.m_aAcc[0][0].getLayer()->m_nColor);
    EXPECT_EQ(L"DASHED", b.m_aAcc[0][0].getLayer()->m_strLineType);
    ASSERT_EQ(1, b.m_aLink[1].length());
    EXPECT_EQ(2.5, b.m_aLink[1][0].realLength());
}

}  // namespace

// One host filer holds the record for both directions: Save writes into it, rewind moves it back
// to the start, and a second CVrexFiler reads it. Each format has a block of its own, so nothing
// carries over from DWG to DXF.
TEST(ConnRecordFiler, ConnectorRoundTripsThroughDwgAndDxf)
{
    const CGeomConnDuct c = sampleConnector();
    {
        HostDwgFiler dwg;
        CVrexFiler out(&dwg);
        ASSERT_EQ(1, c.Save(&out));
        dwg.rewind();
        CVrexFiler in(&dwg);
        CGeomConnDuct back;
        ASSERT_EQ(1, back.Open(&in));
        expectSame(c, back);
    }
    {
        HostDxfFiler dxf;
        CVrexFiler out(&dxf);
        ASSERT_EQ(1, c.Save(&out));
        dxf.rewind();
        CVrexFiler in(&dxf);
        CGeomConnDuct back;
        ASSERT_EQ(1, back.Open(&in));
        expectSame(c, back);
    }
}
