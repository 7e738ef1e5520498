// The end section: tap footprint, elevations, the 90-degree swap, assignment and its record.

#include <gtest/gtest.h>

#include "GeomConnNeck.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

#include <cmath>

namespace {

// Shape and sizes are written straight into the fields, so the neck keeps the default frame and
// has no mesh. Tests that need either add it afterwards.
CGeomConnNeck makeNeck(int nShape, double w, double h)
{
    CGeomConnNeck n;
    n.m_nShape = nShape;
    n.m_fDimensionX = w;
    n.m_fDimensionY = h;
    return n;
}

// A small mesh so that copies and records can be told apart by it.
void addTriangle(CGeomShell& s)
{
    // Each addPoint result goes straight into the face loop, so the order of the calls is the
    // winding. Here it runs counter-clockwise seen from +Z, which agrees with the normal set
    // below.
    CGeomFace f;
    f.m_aLoop.append(s.addPoint(CGeomPoint3d(0, 0, 0), 0));
    f.m_aLoop.append(s.addPoint(CGeomPoint3d(1, 0, 0), 0));
    f.m_aLoop.append(s.addPoint(CGeomPoint3d(0, 1, 0), 0));
    f.m_vNormal = CGeomVector3d::kZAxis;
    s.addFace(f);
}

// A neck standing upright: Z horizontal along world X, with the given X direction.
CGeomConnNeck uprightNeck(int nShape, double w, double h, const CGeomVector3d& x)
{
    CGeomConnNeck n = makeNeck(nShape, w, h);
    // The section lies in the plane across world X, so world Z falls inside it. The X direction
    // passed in must be perpendicular to world X; whether it is level or vertical decides which
    // size counts as the height.
    n.m_ptOrigin = CGeomPoint3d(0, 0, 100);
    n.m_vZDir = CGeomVector3d::kXAxis;
    n.m_vXDir = x;
    return n;
}

}  // namespace

TEST(GeomConnNeck, ConstructorsTakeOnlyTheirPart)
{
    const CGeomConnNeck def;
    EXPECT_EQ(0, def.m_nShape);
    EXPECT_EQ(0.0, def.getDimensionX());
    EXPECT_EQ(0.0, def.getDimensionY());
    EXPECT_TRUE(def.isEmpty());

    // The shell gets both a moved origin and a mesh, so the two conversions below can be told
    // apart by what they carry over.
    CGeomShell shell;
    shell.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    addTriangle(shell);
    const CGeomConnNeck fromShell(shell);
    EXPECT_EQ(3, fromShell.m_aPoints.length());
    EXPECT_EQ(1, fromShell.m_aFaces.length());
    expectNear(CGeomPoint3d(1, 2, 3), fromShell.m_ptOrigin);
    EXPECT_EQ(0, fromShell.m_nShape);

    // The cast picks the axis constructor although the object is a shell. The origin must arrive
    // and the mesh must not.
    const CGeomConnNeck fromAxis(static_cast<const CGeomAxis&>(shell));
    EXPECT_TRUE(fromAxis.isEmpty());
    expectNear(CGeomPoint3d(1, 2, 3), fromAxis.m_ptOrigin);
}

// Three assignments run on the same neck, and each check depends on what the step before left in
// it.
TEST(GeomConnNeck, AssignmentFromABaseKeepsShapeAndSizes)
{
    CGeomShell shell;
    shell.m_ptOrigin = CGeomPoint3d(5, 0, 0);
    addTriangle(shell);

    CGeomConnNeck n = makeNeck(kGeomNodeRect, 20, 10);
    n = shell;
    EXPECT_EQ(kGeomNodeRect, n.m_nShape);
    EXPECT_EQ(20.0, n.m_fDimensionX);
    EXPECT_EQ(10.0, n.m_fDimensionY);
    EXPECT_EQ(3, n.m_aPoints.length());
    expectNear(CGeomPoint3d(5, 0, 0), n.m_ptOrigin);

    CGeomAxis axis(CGeomPoint3d(7, 7, 7));
    // Assigning an axis replaces the frame alone, so the three points taken from the shell are
    // still there.
    n = axis;
    expectNear(CGeomPoint3d(7, 7, 7), n.m_ptOrigin);
    EXPECT_EQ(3, n.m_aPoints.length());
    EXPECT_EQ(20.0, n.m_fDimensionX);

    CGeomConnNeck other = makeNeck(kGeomNodeOval, 30, 12);
    // Assignment from another neck takes everything, its empty mesh included, so the three points
    // disappear.
    n = other;
    EXPECT_EQ(kGeomNodeOval, n.m_nShape);
    EXPECT_EQ(30.0, n.m_fDimensionX);
    EXPECT_TRUE(n.isEmpty());
}

TEST(GeomConnNeck, TapSizeTurnsRectangularAndOvalSectionsOnly)
{
    // At 90 degrees the footprint is 20·cos 90 + 10·sin 90 = 10 by 10·cos 90 + 20·sin 90 = 20, so
    // the sides change places.
    const CGeomPoint2d r = makeNeck(kGeomNodeRect, 20, 10).getTapSize(90);
    EXPECT_NEAR(10.0, r.x, 1e-9);
    EXPECT_NEAR(20.0, r.y, 1e-9);
    // The oval follows the formula of a turned rectangle's bounding box: at 30 degrees 20 by 10
    // becomes about 22.32 by 18.66.
    const CGeomPoint2d o = makeNeck(kGeomNodeOval, 20, 10).getTapSize(30);
    const double a = 30 * kTestPi / 180;
    EXPECT_NEAR(20 * std::cos(a) + 10 * std::sin(a), o.x, 1e-9);
    EXPECT_NEAR(10 * std::cos(a) + 20 * std::sin(a), o.y, 1e-9);
    // A round section looks alike at every angle. The comparison is exact because no rounding may
    // creep into the diameter, and the unused second size stays 0.
    for (double angle : {0.0, 45.0, 90.0, 137.0}) {
        const CGeomPoint2d c = makeNeck(kGeomNodeRound, 12, 0).getTapSize(angle);
        EXPECT_EQ(12.0, c.x);
        EXPECT_EQ(0.0, c.y);
    }
}

TEST(GeomConnNeck, ElevationNeedsAnUprightSectionForTopAndBottom)
{
    MeasureGuard guard;
    // Coordinates are now millimetres while the section sizes stay in the internal unit. Only the
    // origin height is divided by 25.4: the centre is 100 / 25.4 = 3.937, and a size of 20 puts
    // the top at 13.937.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    struct Case
    {
        int nShape;
        CGeomVector3d x;
        int nResult;
        double fTop;  // top elevation when answered
    };
    const double s = std::sqrt(0.5);
    // Half of whichever size stands vertical is added to the centre. The sign of X does not
    // matter, as the oval with X pointing down shows. A tilted rectangle or a neck without a shape
    // has no answer.
    const Case cases[] = {
        {kGeomNodeRound, CGeomVector3d(0, 1, 0), 1, 100 / 25.4 + 10},
        {kGeomNodeRect, CGeomVector3d(0, 1, 0), 1, 100 / 25.4 + 5},   // X horizontal: the height
        {kGeomNodeRect, CGeomVector3d(0, 0, 1), 1, 100 / 25.4 + 10},  // X vertical: the width
        {kGeomNodeOval, CGeomVector3d(0, 0, -1), 1, 100 / 25.4 + 10},
        {kGeomNodeRect, CGeomVector3d(0, s, s), 0, 0},  // tilted 45 degrees
        {kGeomNodeNone, CGeomVector3d(0, 1, 0), 0, 0},
    };
    for (const Case& c : cases) {
        const CGeomConnNeck n = uprightNeck(c.nShape, 20, 10, c.x);
        // The -1 start values show that a refused call leaves its output alone.
        double top = -1, bottom = -1;
        EXPECT_EQ(c.nResult, n.getElevation(kElevationTop, top)) << "shape " << c.nShape;
        EXPECT_EQ(c.nResult, n.getElevation(kElevationBottom, bottom)) << "shape " << c.nShape;
        if (c.nResult) {
            EXPECT_NEAR(c.fTop, top, 1e-9);
            // The bottom mirrors the top about the centre: 2 · 3.937 - 13.937 = -6.063.
            EXPECT_NEAR(2 * (100 / 25.4) - c.fTop, bottom, 1e-9);
        } else {
            EXPECT_EQ(-1.0, top);
            EXPECT_EQ(-1.0, bottom);
        }
        double centre = -1;
        // The centre needs neither a shape nor an upright section, so it is answered in all the
        // cases, those with no top included.
        EXPECT_EQ(1, n.getElevation(kElevationCentre, centre));
        EXPECT_NEAR(100 / 25.4, centre, 1e-9);
    }

    // Z straight up: the centre only.
    CGeomConnNeck flat = makeNeck(kGeomNodeRound, 10, 0);
    flat.m_ptOrigin = CGeomPoint3d(0, 0, 25.4);
    double out = 42;
    EXPECT_EQ(0, flat.getElevation(kElevationTop, out));
    EXPECT_EQ(42.0, out);
    EXPECT_EQ(0, flat.getElevation(static_cast<_ELEVATIONTYPE>(5), out));
    EXPECT_EQ(42.0, out);
    EXPECT_EQ(1, flat.getElevation(kElevationCentre, out));
    EXPECT_NEAR(1.0, out, 1e-12);
}

// A swap exchanges the sizes and turns X a quarter turn clockwise about Z, so the outline stays
// where it was: the side of 20 still lies along world X.
TEST(GeomConnNeck, SwapToComplementTurnsOnlyRectangularSections)
{
    CGeomConnNeck n = makeNeck(kGeomNodeRect, 20, 10);
    addTriangle(n);
    ASSERT_EQ(1, n.swapToComplement());
    EXPECT_EQ(10.0, n.m_fDimensionX);
    EXPECT_EQ(20.0, n.m_fDimensionY);
    expectNear(CGeomVector3d(0, -1, 0), n.m_vXDir);
    expectNear(CGeomVector3d::kZAxis, n.m_vZDir);
    // A second swap restores the sizes but leaves X pointing at (-1, 0, 0). Two swaps make a half
    // turn, not the original frame.
    ASSERT_EQ(1, n.swapToComplement());
    EXPECT_EQ(20.0, n.m_fDimensionX);
    expectNear(CGeomVector3d(-1, 0, 0), n.m_vXDir);
    EXPECT_EQ(3, n.m_aPoints.length());

    // The oval is refused although it too has two different sizes and getTapSize does turn it.
    for (int nShape : {kGeomNodeRound, kGeomNodeOval, kGeomNodeNone}) {
        CGeomConnNeck o = makeNeck(nShape, 20, 10);
        EXPECT_EQ(0, o.swapToComplement());
        EXPECT_EQ(20.0, o.m_fDimensionX);
        expectNear(CGeomVector3d::kXAxis, o.m_vXDir);
    }
}

TEST(GeomConnNeck, RecordRoundTripsAndReadsVersionZero)
{
    CGeomConnNeck n = makeNeck(kGeomNodeOval, 20.5, 10.25);
    n.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    addTriangle(n);
    CMemoryFiler f;
    ASSERT_EQ(1, n.Save(&f));
    EXPECT_EQ(FilerTok::Char(1).n, f.token(0).n);
    f.rewind();
    CGeomConnNeck back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(kGeomNodeOval, back.m_nShape);
    EXPECT_EQ(20.5, back.m_fDimensionX);
    EXPECT_EQ(10.25, back.m_fDimensionY);
    EXPECT_EQ(3, back.m_aPoints.length());
    expectNear(CGeomPoint3d(1, 2, 3), back.m_ptOrigin);

    // Version 0: a frame alone; the mesh read before is dropped.
    CMemoryFiler old;
    // The record is built by hand in reading order: neck version, frame version, origin, X, Z,
    // then shape and both sizes. It is read into the neck that still holds the mesh from above,
    // which shows that Open clears it.
    old.put(FilerTok::Char(0)).put(FilerTok::Char(2));
    old.put(FilerTok::Point3d(4, 5, 6)).put(FilerTok::Vector3d(1, 0, 0)).put(FilerTok::Vector3d(0, 0, 1));
    old.put(FilerTok::Char(2)).put(FilerTok::Double(8)).put(FilerTok::Double(0));
    ASSERT_EQ(1, back.Open(&old));
    EXPECT_TRUE(old.atEnd());
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(kGeomNodeRound, back.m_nShape);
    EXPECT_EQ(8.0, back.m_fDimensionX);
    expectNear(CGeomPoint3d(4, 5, 6), back.m_ptOrigin);

    for (int v : {2, 3, -1}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(v));
        CGeomConnNeck x;
        EXPECT_EQ(0, x.Open(&bad)) << "version " << v;
    }
    // The neck passed here still has its triangle, so the record under test includes mesh data.
    expectEveryFilerCallFailure(n);
}
