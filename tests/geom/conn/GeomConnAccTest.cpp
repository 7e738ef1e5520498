// Connector accessories: real length, the owned display record, the bodies of frames and sleeves
// about their own frame origin, and the record of every version.

#include <gtest/gtest.h>

#include "GeomConnAcc.h"
#include "GeomConnDuct.h"
#include "GeomConnTestUtil.h"
#include "GeomLayerInfo.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

#include <cmath>
#include <memory>

namespace {

// Distance of a point from the connector's axis, and its height above the connector's origin.
double radiusOf(const CGeomPoint3d& p, const CGeomConnDuct& c)
{
    const CGeomVector3d v = p - c.m_ptOrigin;
    return (v - c.m_vZDir * v.dotProduct(c.m_vZDir)).length();
}

// The sign is kept, so a point behind the origin gives a negative height. Both helpers give true
// distances only while m_vZDir has unit length.
double heightOf(const CGeomPoint3d& p, const CGeomConnDuct& c)
{
    return (p - c.m_ptOrigin).dotProduct(c.m_vZDir);
}

// Runs f over the points and compares the smallest and largest value, so both bounds must be
// reached, not merely respected. With lo equal to hi, all points must share one value, which is
// how the tests check that a frame is flat.
void expectRange(const CGeomConnAcc& a, const CGeomConnDuct& c,
                 double (*f)(const CGeomPoint3d&, const CGeomConnDuct&), double lo, double hi,
                 double eps = 1e-9)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_FALSE(a.isEmpty());
    double mn = 1e300, mx = -1e300;
    for (int i = 0; i < a.m_aPoints.length(); ++i) {
        mn = std::min(mn, f(a.m_aPoints[i], c));
        mx = std::max(mx, f(a.m_aPoints[i], c));
    }
    EXPECT_NEAR(lo, mn, eps);
    EXPECT_NEAR(hi, mx, eps);
}

// The leading 0 and the scale 2.5 differ from the 1 and 1.0 that the round trip test expects after
// reading. That lets it tell a value left out of the record from one carried through it.
CGeomLayerInfo layer(int nColor)
{
    return CGeomLayerInfo(0, nColor, VrexDb::kLnWtByBlock, L"DASHED", 2.5);
}

}  // namespace

TEST(GeomConnAcc, RealLengthOfSleevesOnly)
{
    // Length 2 plus the offset 0.25 at both ends gives 2.5; the thickness does not enter. The sum
    // is exact in binary, so EXPECT_EQ is enough.
    EXPECT_EQ(2.5, makeSleeve(0.25, 2, 0.1).realLength());
    EXPECT_EQ(0.0, makeFrame(3).realLength());
    CGeomConnAcc none;
    // A length alone is not enough: the kind decides, and a default accessory does not count as a
    // sleeve.
    none.m_fLength = 4;
    EXPECT_EQ(0.0, none.realLength());
}

TEST(GeomConnAcc, DisplayRecordIsOwnedAndCopied)
{
    const CGeomLayerInfo rec = layer(5);
    // Held on the heap so that the source can be destroyed before the copy is read.
    auto src = std::make_unique<CGeomConnAcc>(makeFrame(1));
    src->setLayer(&rec);
    ASSERT_NE(nullptr, src->getLayer());
    EXPECT_NE(&rec, src->getLayer());

    CGeomConnAcc copy(*src);
    ASSERT_NE(nullptr, copy.getLayer());
    EXPECT_NE(src->getLayer(), copy.getLayer());
    // If the copy shared the record with its source, the reads below would use freed memory.
    src.reset();
    EXPECT_EQ(5, copy.getLayer()->m_nColor);
    EXPECT_EQ(L"DASHED", copy.getLayer()->m_strLineType);

    // Self-assignment and setting the record it holds keep the record.
    const CGeomConnAcc& self = copy;
    // An assignment that released the held record before copying from the right-hand side would
    // lose it here.
    copy = self;
    ASSERT_NE(nullptr, copy.getLayer());
    EXPECT_EQ(5, copy.getLayer()->m_nColor);
    // The argument points at the record the accessory itself owns, so setLayer must not free the
    // old one before it has taken the new one.
    copy.setLayer(copy.getLayer());
    ASSERT_NE(nullptr, copy.getLayer());
    EXPECT_EQ(L"DASHED", copy.getLayer()->m_strLineType);

    // Assigning from an accessory without a display record must drop the held one, not keep it
    // beside the new kind.
    copy = makeSleeve(0, 1, 0);
    EXPECT_EQ(nullptr, copy.getLayer());
    EXPECT_EQ(kConnAccSleeve, copy.m_nKind);
}

TEST(GeomConnAcc, RoundFrameLiesInThePlaneThroughTheOrigin)
{
    MeasureGuard guard;
    struct Case
    {
        double fScale;
        double fLength;
    };
    // The first two cases differ just in the end length, and both expect height 0, so the length
    // must not shift the frame. The third repeats the second in millimeters, where sizes grow by
    // 25.4.
    for (const Case& k : {Case{1.0, 0.0}, Case{1.0, 3.0}, Case{25.4, 3.0}}) {
        if (k.fScale != 1.0) CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
        CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
        // An origin away from zero shows that the points carry the connector's position; a body
        // built about the world origin would miss the ranges.
        c.m_ptOrigin = CGeomPoint3d(100, 50, 20);
        c.m_fInset[0] = 1;
        c.m_fLength[0] = k.fLength;
        CGeomConnAcc a = makeFrame(2);
        ASSERT_EQ(1, a.ConstructShellRound(&c, 0));
        // The accessory's origin is the end point, 3 along the axis in the later cases, although
        // its points stay in the plane through the connector's origin.
        expectNear(c.getEnd(), a.m_ptOrigin, 1e-9);
        EXPECT_EQ(24, a.m_aFaces.length());
        EXPECT_EQ(48, a.m_aPoints.length());
        // Two rims of 24 points make 48 edges, 24 fewer than the sleeve below, which also counts
        // the sides between its faces.
        EXPECT_EQ(48, a.m_aEdges.length());
        // The rims lie 2 apart, the width given to makeFrame, before scaling.
        expectRange(a, c, radiusOf, 4.5 * k.fScale, 6.5 * k.fScale, 1e-6);
        expectRange(a, c, heightOf, 0.0, 0.0);
        expectNear(CGeomVector3d(0, 0, -1), a.m_aFaces[0].m_vNormal);
        // Undoes the push of this pass, so that the next case starts from the unit it expects.
        if (k.fScale != 1.0) CGeomMeasure::PopLength();
    }
}

TEST(GeomConnAcc, RoundSleeveBandFromTheEndPoint)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    c.m_fLength[0] = 2;
    CGeomConnAcc a = makeSleeve(0.25, 2, 1);
    ASSERT_EQ(1, a.ConstructShellRound(&c, 0));
    EXPECT_EQ(24, a.m_aFaces.length());
    EXPECT_EQ(72, a.m_aEdges.length());  // two rims, and the sides shared by neighbours
    // The band starts at length 2 plus offset 0.25 and runs on for its own length 2, hence 2.25 to
    // 4.25 before scaling.
    expectRange(a, c, heightOf, 25.4 * 2.25, 25.4 * 4.25, 1e-9);
    // Half the thickness is added to the radius: (10 + 1) / 2 = 5.5.
    expectRange(a, c, radiusOf, 25.4 * 5.5, 25.4 * 5.5, 1e-6);
    // Each of the 24 faces covers 15 degrees. The first lies between 0 and -15, so its normal
    // points along the middle, at -7.5.
    const double q = -7.5 * kTestPi / 180;
    expectNear(CGeomVector3d(std::cos(q), std::sin(q), 0), a.m_aFaces[0].m_vNormal, 1e-12);
}

TEST(GeomConnAcc, RectangularFrameAndSleeveAboutTheOrigin)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const double S = 25.4;
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_fInset[0] = 0.5;
    c.m_fLength[0] = 3;
    CGeomConnAcc frame = makeFrame(1);
    ASSERT_EQ(1, frame.ConstructShellRect(&c, 0));
    // Unlike the round frame, this one takes the connector's origin and not its end point, though
    // the end length is 3.
    expectNear(c.m_ptOrigin, frame.m_ptOrigin);
    ASSERT_EQ(1, frame.m_aFaces.length());
    ASSERT_EQ(1, frame.m_aFaces[0].m_aHoles.length());
    // Four corners of the outer loop and four of the hole. One face with a hole replaces the ring
    // of separate faces used for the round shape.
    EXPECT_EQ(8, frame.m_aPoints.length());
    EXPECT_EQ(8, frame.m_aEdges.length());
    expectNear(CGeomVector3d::kZero, frame.m_aFaces[0].m_vNormal);
    // Outer loop at (a/2 + w, b/2 + w) with a = 19, b = 9; the hole at (a/2, b/2).
    expectNear(CGeomPoint3d(10.5 * S, 5.5 * S, 0), frame.m_aPoints[frame.m_aFaces[0].m_aLoop[0]], 1e-9);
    expectNear(CGeomPoint3d(9.5 * S, 4.5 * S, 0), frame.m_aPoints[(*frame.m_aFaces[0].m_aHoles[0])[0]], 1e-9);

    // A recessed profile moves the frame forward by B - I.
    c.m_nProfile[0] = 7;
    c.m_fProfileB[0] = 3;
    // Builds into the same accessory again. The old body must be replaced, or its points at height
    // 0 would still set the lower bound.
    ASSERT_EQ(1, frame.ConstructShellRect(&c, 0));
    // B is 3 and the inset 0.5, so the frame moves by 2.5 before scaling.
    expectRange(frame, c, heightOf, 2.5 * S, 2.5 * S);

    // The band sits offset past the end point along the axis, at every scale.
    CGeomConnAcc sleeve = makeSleeve(0.25, 2, 1);
    ASSERT_EQ(1, sleeve.ConstructShellRect(&c, 0));
    EXPECT_EQ(4, sleeve.m_aFaces.length());
    EXPECT_EQ(8, sleeve.m_aPoints.length());
    EXPECT_EQ(12, sleeve.m_aEdges.length());
    // End length 3 plus offset 0.25 gives 3.25, and the length 2 leads to 5.25. The profile set
    // above is still in force but does not move the sleeve.
    expectRange(sleeve, c, heightOf, 3.25 * S, 5.25 * S);
    expectNear(CGeomVector3d::kYAxis, sleeve.m_aFaces[0].m_vNormal);
    expectNear(CGeomVector3d::kXAxis, sleeve.m_aFaces[1].m_vNormal);
    // The inset takes 0.5 off each side and half the thickness 1 adds it back, so the corner
    // returns to the half sizes 10 and 5.
    expectNear(CGeomPoint3d(-10 * S, 5 * S, 3.25 * S), sleeve.m_aPoints[0], 1e-9);
}

TEST(GeomConnAcc, OvalFrameAndSleeve)
{
    CGeomConnDuct c = makeConn(kGeomNodeOval, 20, 10);
    c.m_fLength[0] = 1;
    CGeomConnAcc frame = makeFrame(1);
    ASSERT_EQ(1, frame.ConstructShellOval(&c, 0));
    // No unit is pushed in this test, so sizes appear unscaled. The 26 faces are two straight
    // strips and 24 faces for the round ends.
    EXPECT_EQ(26, frame.m_aFaces.length());
    expectRange(frame, c, heightOf, 0.0, 0.0);
    // The straight strips run from x = -5 to 5 between y = 5 and 6.
    expectNear(CGeomPoint3d(5, 5, 0), frame.m_aPoints[frame.m_aFaces[0].m_aLoop[0]]);
    expectNear(CGeomPoint3d(-5, 6, 0), frame.m_aPoints[frame.m_aFaces[0].m_aLoop[2]]);
    EXPECT_EQ(kEdgeSmooth, frame.m_aEdges[0].m_cKind1);
    EXPECT_EQ(kEdgeSharp, frame.m_aEdges[1].m_cKind1);

    CGeomConnAcc sleeve = makeSleeve(0, 2, 1);
    ASSERT_EQ(1, sleeve.ConstructShellOval(&c, 0));
    EXPECT_EQ(26, sleeve.m_aFaces.length());
    expectRange(sleeve, c, heightOf, 1.0, 3.0);
    // s' = 20 - 10 + 1, r = (10 + 1) / 2.
    expectNear(CGeomPoint3d(-5.5, 5.5, 1), sleeve.m_aPoints[sleeve.m_aFaces[0].m_aLoop[0]]);
    expectNear(CGeomVector3d::kYAxis, sleeve.m_aFaces[0].m_vNormal);
    // Face 13 is the opposite strip: one strip and twelve arc faces come before it.
    expectNear(CGeomVector3d(0, -1, 0), sleeve.m_aFaces[13].m_vNormal);
}

TEST(GeomConnAcc, BuildersRefuseOtherKinds)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    c.m_ptOrigin = CGeomPoint3d(1, 0, 0);
    CGeomConnAcc a = makeFrame(1);
    // A body is built first, so that the empty shell after the refusal proves that the old one was
    // cleared.
    ASSERT_EQ(1, a.ConstructShellRound(&c, 0));
    a.m_nKind = 768;
    EXPECT_EQ(0, a.ConstructShellRound(&c, 0));
    EXPECT_TRUE(a.isEmpty());
    expectNear(CGeomPoint3d(1, 0, 0), a.m_ptOrigin);
    EXPECT_EQ(0, a.ConstructShellRect(&c, 0));
    EXPECT_EQ(0, a.ConstructShellOval(&c, 0));
    // The kind is still 768, so this shows that a null connector is survived, not which check
    // turns it away.
    EXPECT_EQ(0, a.ConstructShellOval(nullptr, 0));
}

TEST(GeomConnAcc, RecordRoundTripsWithoutVisibilityAndScale)
{
    CGeomConnAcc a = makeSleeve(0.25, 2, 0.1);
    a.m_strMateName = L"Mate";
    a.m_strName = L"Second";
    const CGeomLayerInfo rec = layer(3);
    a.setLayer(&rec);
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    ASSERT_EQ(1, a.ConstructShellRound(&c, 0));

    CMemoryFiler f;
    ASSERT_EQ(1, a.Save(&f));
    f.rewind();
    CGeomConnAcc back;
    ASSERT_EQ(1, back.Open(&f));
    // The reader must consume exactly what was written; a skipped or surplus field would show up
    // here.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(kConnAccSleeve, back.m_nKind);
    EXPECT_EQ(0.25, back.m_fOffset);
    EXPECT_EQ(2.0, back.m_fLength);
    EXPECT_EQ(0.1, back.m_fThickness);
    EXPECT_EQ(L"Mate", back.m_strMateName);
    EXPECT_EQ(L"Second", back.m_strName);
    EXPECT_EQ(a.m_aPoints.length(), back.m_aPoints.length());
    ASSERT_NE(nullptr, back.getLayer());
    EXPECT_EQ(3, back.getLayer()->m_nColor);
    EXPECT_EQ(VrexDb::kLnWtByBlock, back.getLayer()->m_nLineWeight);
    EXPECT_EQ(L"DASHED", back.getLayer()->m_strLineType);
    // The record was saved with 0 and 2.5, but neither is stored, so reading yields 1 and 1.0.
    EXPECT_EQ(1, back.getLayer()->m_bVisible);
    EXPECT_EQ(1.0, back.getLayer()->m_fLineTypeScale);

    // Reading a record without a display record drops the one held.
    CGeomConnAcc plain = makeFrame(2);
    CMemoryFiler g;
    ASSERT_EQ(1, plain.Save(&g));
    g.rewind();
    ASSERT_EQ(1, back.Open(&g));
    EXPECT_EQ(nullptr, back.getLayer());
    EXPECT_EQ(2.0, back.m_fWidth);

    expectEveryFilerCallFailure(a);
}

TEST(GeomConnAcc, OldRecords)
{
    // Version 0: a sleeve's length and thickness; the offset stays.
    CMemoryFiler v0;
    // The tokens stand in reading order: version, kind, length, thickness. This version has no
    // shell between version and kind.
    v0.put(FilerTok::Char(0)).put(FilerTok::Int(512)).put(FilerTok::Double(3)).put(FilerTok::Double(0.5));
    CGeomConnAcc a;
    a.m_fOffset = 0.75;
    ASSERT_EQ(1, a.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(3.0, a.m_fLength);
    EXPECT_EQ(0.5, a.m_fThickness);
    EXPECT_EQ(0.75, a.m_fOffset);

    // Version 1: the mate name alone, then the display record.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    putEmptyShell(v1);
    // The offset is the last of the three sizes here, after length and thickness.
    v1.put(FilerTok::Int(512)).put(FilerTok::Double(2)).put(FilerTok::Double(0.1)).put(FilerTok::Double(0.2));
    v1.put(FilerTok::String(L"M")).put(FilerTok::Char(1)).put(FilerTok::Int(7)).put(FilerTok::Int(-1));
    v1.put(FilerTok::String(L"HIDDEN"));
    CGeomConnAcc b;
    ASSERT_EQ(1, b.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ(0.2, b.m_fOffset);
    EXPECT_EQ(L"M", b.m_strMateName);
    ASSERT_NE(nullptr, b.getLayer());
    EXPECT_EQ(7, b.getLayer()->m_nColor);

    // Version 3: a kind of its own reads without sizes and cannot be saved.
    CMemoryFiler v3;
    v3.put(FilerTok::Char(3));
    putEmptyShell(v3);
    // The kind is a Short here, not an Int as before. No sizes follow it, just both names and a 0
    // for no display record.
    v3.put(FilerTok::Short(768))
        .put(FilerTok::String(L"M"))
        .put(FilerTok::String(L"N"))
        .put(FilerTok::Char(0));
    CGeomConnAcc c;
    ASSERT_EQ(1, c.Open(&v3));
    EXPECT_TRUE(v3.atEnd());
    EXPECT_EQ(768, c.m_nKind);
    EXPECT_EQ(L"N", c.m_strName);
    CMemoryFiler out;
    EXPECT_EQ(0, c.Save(&out));

    // Before version 3 such a kind is refused, and so is an unknown version.
    for (int v : {0, 2}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(v));
        // Version 0 goes straight from the version to the kind; version 2 has the shell in
        // between.
        if (v) putEmptyShell(bad);
        bad.put(FilerTok::Int(768));
        CGeomConnAcc d;
        EXPECT_EQ(0, d.Open(&bad)) << "version " << v;
    }
    CMemoryFiler v4;
    v4.put(FilerTok::Char(4));
    CGeomConnAcc e;
    EXPECT_EQ(0, e.Open(&v4));
}
