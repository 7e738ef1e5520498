/*
 * Checks the drawable geometry classes, mostly by letting them draw into a CRecordingWorld, which
 * stores each primitive with its points, colour and mode for later inspection. Copying and
 * assignment are tested on the public members, because a drawable holds its id and colour through
 * pointers that a copy could end up sharing. Tests that draw create a world of their own, so
 * primitive indices start at 0 and follow the order of the draw calls.
 */
#include "GeomColor.h"
#include "GeomDrawable.h"
#include "GeomObjId.h"
#include "GeomPick.h"
#include "GeomSegm.h"
#include "GeomSnapPoint.h"
#include "GeomWorld.h"

#include "RecordingWorld.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Packs red into the lowest byte and blue into the third, so rgb(255, 127, 0) gives 0x007FFF.
// Arguments must lie in 0 to 255, since a larger one spills into the next channel.
unsigned long rgb(int r, int g, int b)
{
    return static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) |
           (static_cast<unsigned long>(b) << 16);
}

void expectPolyline(const CRecordingWorld::Primitive& p, const std::vector<CGeomPoint3d>& expected)
{
    // A failing ASSERT returns from this helper only, and the calling test goes on. The size check
    // must precede the loop, which indexes p.points by the expected count.
    ASSERT_EQ(CRecordingWorld::kPolyline, p.kind);
    ASSERT_EQ(expected.size(), p.points.size());
    for (size_t i = 0; i < expected.size(); ++i) expectNear(expected[i], p.points[i]);
}

}  // namespace

TEST(GeomColor, PaletteEntries)
{
    const struct
    {
        int index;
        unsigned long value;
    } cases[] = {
        {0, rgb(255, 255, 255)},   {1, rgb(255, 0, 0)},       {2, rgb(255, 255, 0)},
        {3, rgb(0, 255, 0)},       {4, rgb(0, 255, 255)},     {5, rgb(0, 0, 255)},
        {6, rgb(255, 0, 255)},     {7, rgb(255, 255, 255)},   {8, rgb(128, 128, 128)},
        {9, rgb(192, 192, 192)},   {10, rgb(255, 0, 0)},      {11, rgb(255, 127, 127)},
        {12, rgb(165, 0, 0)},      {13, rgb(165, 82, 82)},    {21, rgb(255, 159, 127)},
        {33, rgb(165, 124, 82)},   {121, rgb(127, 255, 223)}, {211, rgb(255, 127, 255)},
        {249, rgb(38, 19, 23)},    {250, rgb(0, 0, 0)},       {251, rgb(51, 51, 51)},
        {254, rgb(204, 204, 204)}, {255, rgb(255, 255, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, CGeomColor::g_clrACAD[c.index]) << c.index;
    // This literal bypasses rgb(), so a wrong byte order in the helper cannot hide the same
    // mistake in the palette.
    EXPECT_EQ(0x0000FFul, CGeomColor::g_clrACAD[1]);  // red in the lowest byte
}

TEST(GeomColor, IndexAndRgb)
{
    CGeomColor c;
    EXPECT_EQ(0xFFFFFFul, c.getRGB());
    // A new colour has index -1, which differs from the 0 that setColor leaves behind further
    // down.
    EXPECT_EQ(-1, c.getIndex());
    c.setIndex(1);
    EXPECT_EQ(0x0000FFul, c.getRGB());
    // 300 lies past entry 255 and ends as index 0; wrapping would give 44 and clamping 255.
    c.setIndex(300);
    EXPECT_EQ(0, c.getIndex());
    EXPECT_EQ(0xFFFFFFul, c.getRGB());  // the stored white of entry 0
    c.setColor(0x00FF00);
    EXPECT_EQ(0, c.getIndex());
    EXPECT_EQ(0x00FF00ul, c.getRGB());
    c.setIndex(121);
    c.m_clrRGB = 0x123456;  // the palette wins while an index is set
    EXPECT_EQ(rgb(127, 255, 223), c.getRGB());
    const CGeomColor copy(c);
    EXPECT_EQ(121, copy.getIndex());
    // Read directly from the member, because getRGB would return the palette colour of 121 and not
    // reveal a lost RGB value.
    EXPECT_EQ(0x123456ul, copy.m_clrRGB);
}

TEST(GeomDrawable, CopyOwnsItsOwnIdAndColour)
{
    CGeomDrawable a;
    EXPECT_TRUE(a.m_pId->m_bHost);
    EXPECT_TRUE(a.m_pId->isNull());
    EXPECT_EQ(0, a.m_nDrawType);
    // Values unlike the defaults, so the checks on b fail if the copy merely constructs fresh
    // members.
    a.m_pId->m_bHost = false;
    a.m_pId->set(77);
    a.m_pColor->setIndex(3);
    a.m_nDrawType = 2;

    CGeomDrawable b(a);
    EXPECT_NE(a.m_pId, b.m_pId);
    EXPECT_NE(a.m_pColor, b.m_pColor);
    EXPECT_FALSE(b.m_pId->m_bHost);
    EXPECT_EQ(77, b.m_pId->get());
    EXPECT_EQ(3, b.m_pColor->getIndex());
    EXPECT_EQ(2, b.m_nDrawType);

    b.m_pColor->setIndex(5);
    EXPECT_EQ(3, a.m_pColor->getIndex());

    CGeomDrawable c;
    CGeomColor* pColour = c.m_pColor;
    c = a;
    EXPECT_EQ(pColour, c.m_pColor);  // assignment fills the objects it owns
    EXPECT_EQ(77, c.m_pId->get());
    // Self-assignment through a reference: the id must still read 77 when source and target are
    // one object.
    CGeomDrawable& alias = c;
    c = alias;
    EXPECT_EQ(77, c.m_pId->get());
}

TEST(GeomDrawable, BaseDrawsNothing)
{
    CGeomDrawable d;
    CRecordingWorld w;
    // The base class reports success without drawing, so a true result does not prove that
    // primitives were added.
    EXPECT_TRUE(d.worldDraw(&w));
    d.viewportDraw(&w);
    EXPECT_TRUE(d.isDrawEmpty());
    AcMemArray<CGeomPoint3d> pts;
    CGeomPoint3d pick;
    CGeomMatrix3d view;
    d.getOsnapPoints(kGeomOsnapEnd, pick, view, pts);
    EXPECT_EQ(0, pts.length());
    CGeomPoint3d lo(1, 1, 1), hi(2, 2, 2);
    // Returns true yet leaves the caller's lower corner as it was, so callers need sensible start
    // values.
    EXPECT_TRUE(d.getGeomExtents(lo, hi));
    expectNear(CGeomPoint3d(1, 1, 1), lo);
    EXPECT_TRUE(w.primitives().empty());
}

TEST(GeomPick, DrawsTheWindowInThePlane)
{
    CGeomPick pick(CGeomPoint3d(0, 0, 4), CGeomPoint3d(2, 3, 9));
    CRecordingWorld w;
    w.setInitialColor(0x0000FF);
    EXPECT_TRUE(pick.worldDraw(&w));
    ASSERT_EQ(1u, w.primitives().size());
    // The corners have Z 4 and 9, but the outline lies at Z 0, so only their X and Y count. It
    // runs up Y first and repeats the start as a fifth point to close the window.
    expectPolyline(w.primitives()[0], {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}, {2, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(0x0000FFul, w.primitives()[0].color);

    pick.m_pId->set(5);
    // Unlike a copied CGeomDrawable, which carries the id over, a copied pick takes its corners
    // along but not the id 5.
    const CGeomPick copy(pick);
    expectNear(CGeomPoint3d(2, 3, 9), copy.m_ptSecond);
    EXPECT_TRUE(copy.m_pId->isNull());  // the drawable part starts fresh
    EXPECT_EQ(1, copy.m_bFlag);
    EXPECT_EQ(0, copy.m_nExtra);
}

TEST(GeomSnapPoint, MarkersByMode)
{
    CRecordingWorld w;
    EXPECT_TRUE(CGeomSnapPoint(kGeomOsnapEnd, CGeomPoint3d(5, 5, 7)).worldDraw(&w));
    EXPECT_TRUE(CGeomSnapPoint(kGeomOsnapMid, CGeomPoint3d(5, 5, 7)).worldDraw(&w));
    EXPECT_TRUE(CGeomSnapPoint(kGeomOsnapNode, CGeomPoint3d(5, 5, 7)).worldDraw(&w));
    // Three calls returned true but only two primitives arrive: the node mode draws nothing.
    ASSERT_EQ(2u, w.primitives().size());
    // Both markers reach 1 unit from (5, 5) in X and Y and ignore the point's Z of 7. The end mode
    // gives a closed square, the mid mode a triangle with its tip at (5, 6).
    expectPolyline(w.primitives()[0], {{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}, {4, 4, 0}});
    expectPolyline(w.primitives()[1], {{4, 4, 0}, {5, 6, 0}, {6, 4, 0}, {4, 4, 0}});

    CGeomSnapPoint a(kGeomOsnapMid, CGeomPoint3d(1, 2, 3));
    CGeomSnapPoint b;
    EXPECT_EQ(0, b.m_nMode);
    b = a;
    EXPECT_EQ(kGeomOsnapMid, b.m_nMode);
    expectNear(CGeomPoint3d(1, 2, 3), b.m_ptPoint);
}

TEST(GeomSegm, FlagTravelsWithTheSegment)
{
    CGeomSegm s(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0));
    EXPECT_EQ(0, s.m_bVisible);
    s.m_bVisible = 1;
    CGeomSegm t;
    t = s;
    EXPECT_EQ(1, t.m_bVisible);
    CGeomLine3d& asLine = t;
    // Called through the line base class, the transform must still move both stored end points,
    // here by 2 along Y.
    asLine.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 2, 0)));
    expectNear(CGeomPoint3d(0, 2, 0), t.m_ptStart);
    expectNear(CGeomPoint3d(1, 2, 0), t.m_ptEnd);
    EXPECT_TRUE(t.isOn(CGeomPoint3d(0.5, 2, 0), 1e-6));
    EXPECT_FALSE(t.isOn(CGeomPoint3d(1.5, 2, 0), 1e-6));  // a segment, not a line
}

TEST(GeomWorld, EyeTransformsAreInverse)
{
    CRecordingWorld w;
    // The arguments are the eye point, its X direction and its Z direction. The eye coordinates
    // (1, 2, 0) become (10, 0, 0) + 1 * (0, 1, 0) + 2 * (0, 0, 1) = (10, 1, 2).
    w.setEye(CGeomPoint3d(10, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    CGeomMatrix3d toWorld, toEye;
    w.getEyeToWorldTransform(toWorld);
    w.getWorldToEyeTransform(toEye);
    // Eye X is world Y, eye Y = Z x X is world Z.
    expectNear(CGeomPoint3d(10, 1, 2), toWorld * CGeomPoint3d(1, 2, 0), 1e-12);
    expectNear(CGeomPoint3d(1, 2, 0), toEye * CGeomPoint3d(10, 1, 2), 1e-12);
}

TEST(GeomWorld, RecordingWorldKeepsColoursAndModes)
{
    CRecordingWorld w;
    EXPECT_EQ(1, w.isWorldDrawMode());
    w.setColor(0x0000FF);
    const CGeomPoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
    w.polyline(2, pts);
    // Colour and mode are recorded per primitive at the time of drawing, so these two changes
    // affect the arc and not the polyline before it.
    w.setWorldDrawMode(false);
    w.restoreColor();
    w.arc(pts[0], CGeomPoint3d(0.5, 0.5, 0), pts[1]);
    EXPECT_EQ(0, w.isWorldDrawMode());
    ASSERT_EQ(2u, w.primitives().size());
    EXPECT_EQ(0x0000FFul, w.primitives()[0].color);
    EXPECT_TRUE(w.primitives()[0].worldMode);
    EXPECT_EQ(0xFFFFFFul, w.primitives()[1].color);
    EXPECT_FALSE(w.primitives()[1].worldMode);
    EXPECT_EQ(0u, w.colorDepth());
    // The single setColor has already been undone, so this call has nothing to restore and is
    // counted as unbalanced.
    w.restoreColor();
    EXPECT_EQ(1, w.unbalancedRestores());
}
