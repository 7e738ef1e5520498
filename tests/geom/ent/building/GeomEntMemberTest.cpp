// Columns, steel members and bar joists: elevations from the sizes and the frame's tilt, their
// inverse moves, and the extents boxes of steel members and bar joists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GeomEntBar.h"
#include "GeomEntColumn.h"
#include "GeomEntSteel.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "StateGuard.h"

namespace {

void setFrame(CGeomEntity& e, const CGeomPoint3d& o, const CGeomVector3d& x, const CGeomVector3d& z)
{
    CGeomShell& f = *e.m_pShell;
    f.m_ptOrigin = o;
    f.m_vXDir = x;
    f.m_vZDir = z;
}

// The least and greatest coordinates of the shell's vertices in the entity's frame.
void frameBox(const CGeomShell& shell, const CGeomAxis& frame, CGeomPoint3d& lo, CGeomPoint3d& hi)
{
    const CGeomVector3d y = frame.vYDir();
    lo = CGeomPoint3d(1e300, 1e300, 1e300);
    hi = CGeomPoint3d(-1e300, -1e300, -1e300);
    for (int i = 0; i < shell.m_aPoints.length(); ++i) {
        const CGeomVector3d d = shell.m_aPoints[i] - frame.m_ptOrigin;
        const double c[3] = {d.dotProduct(frame.m_vXDir), d.dotProduct(y), d.dotProduct(frame.m_vZDir)};
        lo = CGeomPoint3d(std::min(lo.x, c[0]), std::min(lo.y, c[1]), std::min(lo.z, c[2]));
        hi = CGeomPoint3d(std::max(hi.x, c[0]), std::max(hi.y, c[1]), std::max(hi.z, c[2]));
    }
}

void expectFrameBox(const CGeomShell& shell, const CGeomAxis& frame, const CGeomPoint3d& lo,
                    const CGeomPoint3d& hi)
{
    CGeomPoint3d a, b;
    frameBox(shell, frame, a, b);
    expectNear(lo, a, 1e-9);
    expectNear(hi, b, 1e-9);
}

bool hasVertex(const CGeomShell& shell, const CGeomPoint3d& pt)
{
    for (int i = 0; i < shell.m_aPoints.length(); ++i) {
        if (shell.m_aPoints[i].isEqualTo(pt, 1e-9)) return true;
    }
    return false;
}

const double kSin30 = 0.5;
const double kCos30 = std::sqrt(3.0) / 2.0;

}  // namespace

TEST(GeomEntColumn, ElevationsFromItsFoot)
{
    MeasureGuard units;
    CGeomEntColumn column;
    EXPECT_EQ(kObjectColumn, column.getType());
    column.m_fHeight = 120.0;
    column.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(120.0, column.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(60.0, column.GetElevation(kElevationCentre));
    EXPECT_DOUBLE_EQ(0.0, column.GetElevation(kElevationBottom));
    column.SetElevation(kElevationCentre, 100.0);
    EXPECT_DOUBLE_EQ(40.0, column.m_pShell->m_ptOrigin.z);
    expectNear(CGeomPoint3d(0, 0, 40), column.m_aPoints[0]);  // the whole entity moves
    column.SetElevation(kElevationTop, 200.0);
    EXPECT_DOUBLE_EQ(80.0, column.m_pShell->m_ptOrigin.z);
    column.SetElevation(kElevationBottom, 5.0);
    EXPECT_DOUBLE_EQ(5.0, column.m_pShell->m_ptOrigin.z);
    column.SetElevation(static_cast<_ELEVATIONTYPE>(4), 50.0);
    EXPECT_DOUBLE_EQ(5.0, column.m_pShell->m_ptOrigin.z);

    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    column.m_fHeight = 254.0;
    column.m_pShell->m_ptOrigin.z = 2540.0;
    EXPECT_DOUBLE_EQ(110.0, column.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(105.0, column.GetElevation(kElevationCentre));
    column.SetElevation(kElevationTop, 110.0);
    EXPECT_NEAR(2540.0, column.m_pShell->m_ptOrigin.z, 1e-9);
}

TEST(GeomEntSteel, ElevationsFollowTheLevelAxisAndTheTilt)
{
    MeasureGuard units;
    const struct
    {
        const char* szWhat;
        CGeomVector3d x, z;
        double top, bottom;
    } cases[] = {
        // Along world X, Y up: the section's Y range; Y down: the same, from the other sizes.
        {"X level, Y up", CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0), 106.0, 94.0},
        {"X level, Y down", CGeomVector3d(0, -1, 0), CGeomVector3d(1, 0, 0), 106.0, 94.0},
        // Y level: the X range (s1 -2, s2 8), by the sign of X's z.
        {"Y level, X up", CGeomVector3d(0, 0, 1), CGeomVector3d(1, 0, 0), 108.0, 98.0},
        {"Y level, X down", CGeomVector3d(0, 0, -1), CGeomVector3d(1, 0, 0), 102.0, 92.0},
        // Tilted 30 degrees from vertical with X level: sin(t) scales the offsets.
        {"tilted", CGeomVector3d(0, 1, 0), CGeomVector3d(kSin30, 0, kCos30), 103.0, 97.0},
        // Vertical: sin(t) is 0.
        {"vertical", CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 100.0, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CGeomEntSteel steel;
        steel.m_fMinX = -2;
        steel.m_fMaxX = 8;
        steel.m_fMinY = -6;
        steel.m_fMaxY = 6;
        steel.m_fLength = 100;
        setFrame(steel, CGeomPoint3d(0, 0, 100), c.x, c.z);
        EXPECT_NEAR(c.top, steel.GetElevation(kElevationTop), 1e-9);
        EXPECT_NEAR(c.bottom, steel.GetElevation(kElevationBottom), 1e-9);
        EXPECT_DOUBLE_EQ(100.0, steel.GetElevation(kElevationCentre));
        EXPECT_DOUBLE_EQ(100.0, steel.GetElevation(static_cast<_ELEVATIONTYPE>(9)));
        // Each setter is the inverse of its getter.
        for (int t : {0, 1, 2}) {
            const _ELEVATIONTYPE nType = static_cast<_ELEVATIONTYPE>(t);
            steel.SetElevation(nType, 150.0);
            EXPECT_NEAR(150.0, steel.GetElevation(nType), 1e-9) << t;
        }
    }

    // Neither X nor Y level: the insertion's elevation for every type, and only the centre moves.
    CGeomEntSteel steel;
    steel.m_fMaxY = 6;
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
    setFrame(steel, CGeomPoint3d(0, 0, 100), CGeomVector3d(1 / r2, 0, -1 / r2),
             CGeomVector3d(1 / r3, 1 / r3, 1 / r3));
    for (int t : {0, 1, 2}) EXPECT_DOUBLE_EQ(100.0, steel.GetElevation(static_cast<_ELEVATIONTYPE>(t)));
    steel.SetElevation(kElevationTop, 10.0);
    steel.SetElevation(kElevationBottom, 10.0);
    EXPECT_DOUBLE_EQ(100.0, steel.m_pShell->m_ptOrigin.z);
    steel.SetElevation(kElevationCentre, 10.0);
    EXPECT_DOUBLE_EQ(10.0, steel.m_pShell->m_ptOrigin.z);
}

TEST(GeomEntSteel, ExtentsBoxSpansTheSectionAndTheLength)
{
    CGeomEntSteel steel;
    steel.m_fMinX = 0;
    steel.m_fMaxX = 10;
    steel.m_fMinY = -2;
    steel.m_fMaxY = 4;
    steel.m_fLength = 100;
    setFrame(steel, CGeomPoint3d(5, 6, 7), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    CGeomShell box;
    box.createBox(CGeomPoint3d(-50, -50, -50), CGeomPoint3d(-40, -40, -40));  // replaced
    ASSERT_EQ(1, steel.CreateExtentsBox(box));
    EXPECT_EQ(8, box.m_aPoints.length());
    EXPECT_EQ(6, box.m_aFaces.length());
    // A section off the axis keeps its place: (0, -2, 0) to (10, 4, 100) in the member's frame.
    expectFrameBox(box, *steel.m_pShell, CGeomPoint3d(0, -2, 0), CGeomPoint3d(10, 4, 100));

    // A section centred on the axis.
    steel.m_fMinX = -5;
    steel.m_fMaxX = 5;
    steel.m_fMinY = -3;
    steel.m_fMaxY = 3;
    ASSERT_EQ(1, steel.CreateExtentsBox(box));
    expectFrameBox(box, *steel.m_pShell, CGeomPoint3d(-5, -3, 0), CGeomPoint3d(5, 3, 100));
}

TEST(GeomEntBar, ElevationsOfALevelAndATiltedJoist)
{
    MeasureGuard units;
    CGeomEntBar bar;
    EXPECT_EQ(kObjectBarJoist, bar.getType());
    bar.m_fValue3 = -24;
    bar.m_fValue4 = 0;
    bar.m_fValue5 = 240;
    bar.m_fValue6 = 200;
    setFrame(bar, CGeomPoint3d(10, 20, 120), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(120.0, bar.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(120.0, bar.GetElevation(kElevationCentre));
    EXPECT_DOUBLE_EQ(96.0, bar.GetElevation(kElevationBottom));
    bar.SetElevation(kElevationBottom, 50.0);
    expectNear(CGeomPoint3d(10, 20, 74), bar.m_pShell->m_ptOrigin);
    expectNear(CGeomVector3d(1, 0, 0), bar.m_pShell->m_vXDir);  // the move keeps the directions
    expectNear(CGeomVector3d(0, 0, 1), bar.m_pShell->m_vZDir);
    bar.SetElevation(kElevationTop, 100.0);
    EXPECT_DOUBLE_EQ(100.0, bar.m_pShell->m_ptOrigin.z);
    bar.SetElevation(kElevationCentre, 30.0);
    EXPECT_DOUBLE_EQ(30.0, bar.m_pShell->m_ptOrigin.z);

    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    bar.m_pShell->m_ptOrigin.z = 2540.0;
    EXPECT_DOUBLE_EQ(100.0, bar.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(100.0 - 24.0 / 25.4, bar.GetElevation(kElevationBottom));
    bar.SetElevation(kElevationBottom, 10.0);
    EXPECT_NEAR(10.0 * 25.4 + 24.0, bar.m_pShell->m_ptOrigin.z, 1e-9);
    CGeomMeasure::PopLength();

    // Pitched 30 degrees about its level Y: cos(t) scales the section, sin(t) the chord offset.
    bar.m_fValue4 = 4;
    setFrame(bar, CGeomPoint3d(0, 0, 100), CGeomVector3d(kCos30, 0, -kSin30),
             CGeomVector3d(kSin30, 0, kCos30));
    EXPECT_NEAR(100.0 + 4.0 * kCos30, bar.GetElevation(kElevationTop), 1e-9);
    EXPECT_NEAR(100.0 - 24.0 * kCos30 + kSin30 * 20.0, bar.GetElevation(kElevationBottom), 1e-9);
    for (int t : {0, 2}) {
        const _ELEVATIONTYPE nType = static_cast<_ELEVATIONTYPE>(t);
        bar.SetElevation(nType, 150.0);
        EXPECT_NEAR(150.0, bar.GetElevation(nType), 1e-9) << t;
    }

    // Rolled so that Y is not level: the insertion's elevation, and only the centre moves it.
    setFrame(bar, CGeomPoint3d(0, 0, 100), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(100.0, bar.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(100.0, bar.GetElevation(kElevationBottom));
    bar.SetElevation(kElevationTop, 10.0);
    bar.SetElevation(kElevationBottom, 10.0);
    bar.SetElevation(static_cast<_ELEVATIONTYPE>(3), 10.0);
    EXPECT_DOUBLE_EQ(100.0, bar.m_pShell->m_ptOrigin.z);
    bar.SetElevation(kElevationCentre, 10.0);
    EXPECT_DOUBLE_EQ(10.0, bar.m_pShell->m_ptOrigin.z);
}

TEST(GeomEntBar, ChordBoxes)
{
    CGeomEntBar bar;
    bar.m_fValue1 = -6;
    bar.m_fValue2 = 6;
    bar.m_fValue5 = 240;
    bar.m_fValue6 = 200;
    bar.m_fValue7 = 8;
    bar.m_fValue8 = 30;
    bar.m_fValue9 = 4;
    setFrame(bar, CGeomPoint3d(100, 50, 200), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    const CGeomAxis& frame = *bar.m_pShell;

    CGeomShell bottom;
    ASSERT_EQ(1, bar.CreateExtentsBotCordBox(bottom));
    EXPECT_EQ(8, bottom.m_aPoints.length());
    expectFrameBox(bottom, frame, CGeomPoint3d(20, -6, -22), CGeomPoint3d(220, 6, -18));

    // The middle box and the two end seats; each seat shares its two inner top corners with the
    // middle box, so the combined mesh holds 20 vertices and the 18 faces of the three boxes.
    CGeomShell top;
    ASSERT_EQ(1, bar.CreateExtentsTopCordBox(top));
    EXPECT_EQ(20, top.m_aPoints.length());
    EXPECT_EQ(18, top.m_aFaces.length());
    expectFrameBox(top, frame, CGeomPoint3d(0, -6, 0), CGeomPoint3d(240, 6, 8));
    const CGeomVector3d y = frame.vYDir();
    auto at = [&](double x, double w, double z) {
        return frame.m_ptOrigin + frame.m_vXDir * x + y * w + frame.m_vZDir * z;
    };
    for (double w : {-6.0, 6.0}) {
        EXPECT_TRUE(hasVertex(top, at(4, w, 4)));  // the middle box's lower edge
        EXPECT_TRUE(hasVertex(top, at(236, w, 4)));
        EXPECT_TRUE(hasVertex(top, at(4, w, 0)));  // the seats reach down to the frame
        EXPECT_TRUE(hasVertex(top, at(240, w, 0)));
        EXPECT_TRUE(hasVertex(top, at(4, w, 8)));  // shared corners
        EXPECT_TRUE(hasVertex(top, at(236, w, 8)));
    }

    // A joist off its axis keeps its boxes over its own width.
    bar.m_fValue1 = 0;
    bar.m_fValue2 = 12;
    ASSERT_EQ(1, bar.CreateExtentsBotCordBox(bottom));
    expectFrameBox(bottom, frame, CGeomPoint3d(20, 0, -22), CGeomPoint3d(220, 12, -18));
    ASSERT_EQ(1, bar.CreateExtentsTopCordBox(top));
    expectFrameBox(top, frame, CGeomPoint3d(0, 0, 0), CGeomPoint3d(240, 12, 8));
}
