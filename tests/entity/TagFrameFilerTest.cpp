// Tag frames and tag leaders as a drawing keeps them: written through the host's DWG and DXF
// filers and read back.

#include <gtest/gtest.h>

#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomLayerInfo.h"
#include "GeomVarSelect.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Sends a tag frame and a tag leader through a save and a reopen, and compares the result with the
// source member by member. The sample functions supply filled objects, roundTrip does the saving
// and reading with the host filer it is given, and the expectSame overload for the type does the
// comparing. Default objects take the same path, which covers empty lists.
CGeomAccTagFrame sampleFrame()
{
    CGeomAccTagFrame f;
    f.m_fWidth = 6.5;
    f.m_fHeight = 2.25;
    f.m_nCurrent = 1;
    // The two records differ in shape alone, so a swapped order would show; m_nCurrent = 1 is the
    // index of the second.
    for (const wchar_t* shape : {L"Flat Oval", L"Hexagon Square"}) {
        CGeomAccTagFrameRec r;
        r.m_strName = L"Frame \u0416";
        r.m_strShape = shape;
        r.m_fWidth = 3;
        r.m_fHeight = 1.5;
        r.m_pSelect->m_nValue = 250;
        r.m_pLayerOuter->m_bVisible = 1;
        r.m_pLayerOuter->m_nColor = 5;
        r.m_pLayerOuter->m_strLineType = L"HIDDEN";
        r.m_pLayerInner->m_nLineWeight = VrexDb::kLnWtByBlock;
        r.m_pLayerInner->m_fLineTypeScale = 0.5;
        f.m_aRecords.append(r);
    }
    return f;
}

// Of each record it compares just the members sampleFrame fills in, so a member added there needs
// a line here to be tested.
void expectSame(const CGeomAccTagFrame& a, const CGeomAccTagFrame& b)
{
    EXPECT_EQ(a.m_fWidth, b.m_fWidth);
    EXPECT_EQ(a.m_fHeight, b.m_fHeight);
    EXPECT_EQ(a.m_nCurrent, b.m_nCurrent);
    // Stops before the loop when the counts differ, since the loop indexes both lists by the
    // length of the first.
    ASSERT_EQ(a.m_aRecords.length(), b.m_aRecords.length());
    for (int i = 0; i < a.m_aRecords.length(); ++i) {
        const CGeomAccTagFrameRec& ra = a.m_aRecords[i];
        const CGeomAccTagFrameRec& rb = b.m_aRecords[i];
        EXPECT_EQ(ra.m_strName, rb.m_strName);
        EXPECT_EQ(ra.m_strShape, rb.m_strShape);
        EXPECT_EQ(ra.m_fWidth, rb.m_fWidth);
        EXPECT_EQ(ra.m_fHeight, rb.m_fHeight);
        EXPECT_EQ(ra.m_pSelect->m_nValue, rb.m_pSelect->m_nValue);
        EXPECT_EQ(ra.m_pLayerOuter->m_bVisible, rb.m_pLayerOuter->m_bVisible);
        EXPECT_EQ(ra.m_pLayerOuter->m_nColor, rb.m_pLayerOuter->m_nColor);
        EXPECT_EQ(ra.m_pLayerOuter->m_strLineType, rb.m_pLayerOuter->m_strLineType);
        EXPECT_EQ(ra.m_pLayerInner->m_nLineWeight, rb.m_pLayerInner->m_nLineWeight);
        EXPECT_EQ(ra.m_pLayerInner->m_fLineTypeScale, rb.m_pLayerInner->m_fLineTypeScale);
    }
}

CGeomAccTagLead sampleLeader()
{
    CGeomAccTagLead l;
    l.m_bLeader = 1;
    l.m_bMLeader = 1;
    l.m_bArrow = 0;
    l.m_strStyle = L"Annotative";
    l.m_aVertex.append(CGeomPoint3d(1, 2, 3));
    // Negative, zero and large coordinates, all different, so that a lost sign or exchanged axes
    // would show.
    l.m_aVertex.append(CGeomPoint3d(-4.5, 0, 1e6));
    return l;
}

// m_bSpline is compared too, though sampleLeader leaves it at its default.
void expectSame(const CGeomAccTagLead& a, const CGeomAccTagLead& b)
{
    EXPECT_EQ(a.m_bLeader, b.m_bLeader);
    EXPECT_EQ(a.m_bMLeader, b.m_bMLeader);
    EXPECT_EQ(a.m_bSpline, b.m_bSpline);
    EXPECT_EQ(a.m_bArrow, b.m_bArrow);
    EXPECT_EQ(a.m_strStyle, b.m_strStyle);
    ASSERT_EQ(a.m_aVertex.length(), b.m_aVertex.length());
    for (int i = 0; i < a.m_aVertex.length(); ++i) {
        EXPECT_EQ(a.m_aVertex[i].x, b.m_aVertex[i].x);
        EXPECT_EQ(a.m_aVertex[i].y, b.m_aVertex[i].y);
        EXPECT_EQ(a.m_aVertex[i].z, b.m_aVertex[i].z);
    }
}

// Saves through a host filer, reads back into a default object and compares.
template <class T, class Filer>
void roundTrip(const T& src)
{
    Filer host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, src.Save(&out));
    host.rewind();
    CVrexFiler in(&host);
    T back;
    ASSERT_EQ(1, back.Open(&in));
    // The overload is chosen by T. Those in this unnamed namespace have to stand above the
    // template, because lookup by argument type would not find a later one for a type from the
    // headers.
    expectSame(src, back);
}

}  // namespace

TEST(TagFrameFiler, FrameRoundTripsThroughDwgAndDxf)
{
    roundTrip<CGeomAccTagFrame, HostDwgFiler>(sampleFrame());
    roundTrip<CGeomAccTagFrame, HostDxfFiler>(sampleFrame());
    // With no records the comparison comes down to the frame's own members and a count of 0. A
    // failed ASSERT in an earlier call leaves only that roundTrip, so this one still runs.
    roundTrip<CGeomAccTagFrame, HostDxfFiler>(CGeomAccTagFrame());
}

TEST(TagFrameFiler, LeaderRoundTripsThroughDwgAndDxf)
{
    roundTrip<CGeomAccTagLead, HostDwgFiler>(sampleLeader());
    roundTrip<CGeomAccTagLead, HostDxfFiler>(sampleLeader());
    // A default leader has no vertices, so this checks that an empty list reads back empty.
    roundTrip<CGeomAccTagLead, HostDwgFiler>(CGeomAccTagLead());
}
