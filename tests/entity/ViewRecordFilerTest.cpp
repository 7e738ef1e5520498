// Viewport records as a drawing keeps them: written through the host's DWG and DXF filers and
// read back.

#include <gtest/gtest.h>

#include "GeomViewPort.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Three of the four lists get one entry and the visible texts stay empty, so the trip covers an
// empty list between filled ones.
CGeomViewPort sampleViewport()
{
    CGeomViewPort port;
    port.m_bActive = 1;
    port.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    port.m_vUp = CGeomVector3d(0, 0, 1);
    port.m_vNormal = CGeomVector3d(-1, 0, 0);
    CGeomViewSet visible(CGeomLayerParam(3, 1, 5, VrexDb::kLnWtByBlock, L"DASHED", 2.5));
    visible.m_aLines.append(AcTwoObject<CGeomPoint3d>(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0.5, -2)));
    port.m_aVisibleSets.append(visible);
    // Colour, line weight, line type and scale all differ from the visible set's, so exchanging
    // the two lists on the way would show.
    CGeomViewSet hidden(CGeomLayerParam(3, 1, 6, VrexDb::kLnWtByLayer, L"HIDDEN", 1.0));
    hidden.m_aLines.append(AcTwoObject<CGeomPoint3d>(CGeomPoint3d(4, 4, 4), CGeomPoint3d(5, 5, 5)));
    port.m_aHiddenSets.append(hidden);
    CGeomViewText texts;
    texts.m_nKind = 3;
    texts.m_nColor = 7;
    CGeomText text(CGeomAxis(CGeomPoint3d(9, 8, 7)));
    text.m_strText = L"\u0414\u0443\u043a\u0442 1";
    texts.m_aTexts.append(text);
    port.m_aHiddenTexts.append(texts);
    return port;
}

// The fatal length checks come before the indexing of b's lists. The first entries of a are read
// without a check, so a must be filled the way sampleViewport fills it.
void expectSame(const CGeomViewPort& a, const CGeomViewPort& b)
{
    EXPECT_EQ(a.m_bActive, b.m_bActive);
    EXPECT_TRUE(a.m_ptOrigin == b.m_ptOrigin);
    EXPECT_TRUE(a.m_vUp == b.m_vUp);
    EXPECT_TRUE(a.m_vNormal == b.m_vNormal);
    ASSERT_EQ(1, b.m_aVisibleSets.length());
    ASSERT_EQ(1, b.m_aHiddenSets.length());
    EXPECT_EQ(0, b.m_aVisibleTexts.length());
    ASSERT_EQ(1, b.m_aHiddenTexts.length());
    EXPECT_EQ(L"DASHED", b.m_aVisibleSets[0].m_strLineType);
    EXPECT_EQ(2.5, b.m_aVisibleSets[0].m_fLineTypeScale);
    ASSERT_EQ(1, b.m_aVisibleSets[0].m_aLines.length());
    EXPECT_TRUE(a.m_aVisibleSets[0].m_aLines[0].second == b.m_aVisibleSets[0].m_aLines[0].second);
    EXPECT_EQ(6, b.m_aHiddenSets[0].m_nColor);
    EXPECT_EQ(7, b.m_aHiddenTexts[0].m_nColor);
    ASSERT_EQ(1, b.m_aHiddenTexts[0].m_aTexts.length());
    EXPECT_EQ(a.m_aHiddenTexts[0].m_aTexts[0].m_strText, b.m_aHiddenTexts[0].m_aTexts[0].m_strText);
}

template <class HostFiler>
void roundTrip(const CGeomViewPort& port)
{
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, port.Save(&out));
    // The second CVrexFiler reads from the same host filer, which must first return to the start
    // of what was written.
    host.rewind();
    CVrexFiler in(&host);
    CGeomViewPort back;
    ASSERT_EQ(1, back.Open(&in));
    expectSame(port, back);
}

}  // namespace

TEST(ViewRecordFiler, ViewportRoundTripsThroughDwgAndDxf)
{
    // One constant record serves both filers, so nothing from the DWG trip can reach the DXF one.
    // A fatal failure in roundTrip leaves only that call, and the DXF trip still runs.
    const CGeomViewPort port = sampleViewport();
    roundTrip<HostDwgFiler>(port);
    roundTrip<HostDxfFiler>(port);
}
