// Flexible ducts: the finish frame, the two end sections, end snapping, elevations of the start
// and the internal block of every version.

#include <gtest/gtest.h>

#include "GeomEntFlex.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

// A hose from (0,0,z) to (50,0,z) of that diameter; the start leaves along its Z.
CGeomEntFlex hose(const CGeomVector3d& vStartZ, double z, double fDiameter)
{
    // The start's X comes from perpVector(), so a caller can pass any Z direction and still get
    // two axes at right angles. The finish is fixed: 50 along X at the same z, leaving along X.
    // The diameter is not a member but a variable named "Diameter" in set 1, and the necks, the
    // elevations and getDiameter() all depend on it.
    CGeomEntFlex f;
    f.setStart(CGeomAxis(CGeomPoint3d(0, 0, z), vStartZ.perpVector(), vStartZ));
    f.setFinish(CGeomAxis(CGeomPoint3d(50, 0, z), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis));
    f.getVars(1)->AddVariable(CGeomVariable(L"Diameter", fDiameter));
    return f;
}

}  // namespace

TEST(GeomEntFlex, NewHoseAndItsNecks)
{
    // With no "Diameter" variable the section is still round but has zero size. A missing diameter
    // is therefore read as 0 and is not an error.
    CGeomEntFlex f;
    EXPECT_EQ(kObjectFlexDuct, f.getType());
    EXPECT_TRUE(f.getFinish() == CGeomAxis());
    CGeomConnNeck finish = f.GetFinishNeck();
    EXPECT_EQ(kGeomNodeRound, finish.m_nShape);
    EXPECT_EQ(0.0, finish.m_fDimensionX);
    EXPECT_EQ(0.0, finish.m_fDimensionY);

    f = hose(CGeomVector3d::kXAxis, 5.0, 8.0);
    finish = f.GetFinishNeck();
    // The cast compares just the axis part of the neck with the finish. Shape and dimensions are
    // checked apart, and a round section carries the diameter in both dimensions.
    EXPECT_TRUE(static_cast<const CGeomAxis&>(finish) == f.getFinish());
    EXPECT_EQ(8.0, finish.m_fDimensionX);
    EXPECT_EQ(8.0, finish.m_fDimensionY);

    // The start section faces out of the hose: X and Z turned round, the origin kept.
    const CGeomAxis start = f.getStart();
    const CGeomConnNeck neck = f.GetStartNeck();
    EXPECT_EQ(kGeomNodeRound, neck.m_nShape);
    EXPECT_EQ(8.0, neck.m_fDimensionX);
    EXPECT_EQ(8.0, neck.m_fDimensionY);
    expectNear(start.m_ptOrigin, neck.m_ptOrigin);
    // Turning X and Z together leaves Y = Z x X as it was, so the frame stays right-handed.
    // Turning Z alone would mirror it.
    expectNear(-start.m_vXDir, neck.m_vXDir);
    expectNear(-start.m_vZDir, neck.m_vZDir);
}

TEST(GeomEntFlex, SetStartMovesTheFrameOnly)
{
    CGeomEntFlex f;
    // The box gives the shell a mesh with its lower corner at the origin. If setStart moved the
    // mesh with the frame, that corner would end up at x = 7.
    f.m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    f.setStart(CGeomAxis(CGeomPoint3d(7, 0, 0), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis));
    expectNear(CGeomPoint3d(7, 0, 0), f.getStart().m_ptOrigin);
    expectNear(CGeomVector3d::kXAxis, f.getStart().m_vZDir);
    CGeomPoint3d lo, hi;
    ASSERT_TRUE(f.m_pShell->MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d(0, 0, 0), lo);
}

TEST(GeomEntFlex, SnapsAtBothEndsInEndModeOnly)
{
    CGeomEntFlex f = hose(CGeomVector3d::kXAxis, 5.0, 8.0);
    CGeomPoint3d pick;
    CGeomMatrix3d view;
    AcMemArray<CGeomPoint3d> aPoints;
    // Mid mode must leave the array untouched, so the same array can then be used for end mode and
    // hold exactly two points.
    f.getOsnapPoints(kGeomOsnapMid, pick, view, aPoints);
    EXPECT_EQ(0, aPoints.length());
    f.getOsnapPoints(kGeomOsnapEnd, pick, view, aPoints);
    ASSERT_EQ(2, aPoints.length());
    // The order is fixed: the start first, then the finish.
    expectNear(CGeomPoint3d(0, 0, 5), aPoints[0]);
    expectNear(CGeomPoint3d(50, 0, 5), aPoints[1]);
}

TEST(GeomEntFlex, ElevationOfTheStart)
{
    const CGeomEntFlex across = hose(CGeomVector3d::kXAxis, 120.0, 10.0);
    // The start runs level, so the radius counts: 120 + 10 / 2 = 125 at the top and 120 - 5 = 115
    // at the bottom. A type outside the three named ones, here 5, reads as the centre.
    EXPECT_DOUBLE_EQ(125.0, across.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(120.0, across.GetElevation(kElevationCentre));
    EXPECT_DOUBLE_EQ(115.0, across.GetElevation(kElevationBottom));
    EXPECT_DOUBLE_EQ(120.0, across.GetElevation(static_cast<_ELEVATIONTYPE>(5)));

    // Straight up, straight down and a 45 degree slant. For a start that is not level the radius
    // is left out, and top, centre and bottom all give the z of the origin.
    for (const CGeomVector3d& z :
         {CGeomVector3d::kZAxis, -CGeomVector3d::kZAxis, CGeomVector3d(1, 0, 1).normal(1e-12)}) {
        const CGeomEntFlex up = hose(z, 120.0, 10.0);
        for (int t = 0; t < 3; ++t) EXPECT_DOUBLE_EQ(120.0, up.GetElevation(static_cast<_ELEVATIONTYPE>(t)));
    }

    MeasureGuard measure;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // The position is in drawing units and the diameter is not: 120 * 25.4 = 3048 mm reads back as
    // 120, and half of the unscaled 10 is added to give 125.
    const CGeomEntFlex mm = hose(CGeomVector3d::kYAxis, 120.0 * 25.4, 10.0);
    EXPECT_NEAR(125.0, mm.GetElevation(kElevationTop), 1e-9);
}

// Setting the elevation does not look at the start's direction, and the finish moves along.
TEST(GeomEntFlex, SetElevationMovesTheWholeHose)
{
    MeasureGuard measure;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const double s = CGeomMeasure::ScaleLength();
    const struct
    {
        // With radius 5, asking for 125 puts the centre at 125 - 5 = 120 for type 0 (top), at 125
        // for type 1 (centre) and at 125 + 5 = 130 for type 2 (bottom). Type 3 is no known
        // reference, and the hose stays at the 7 it was built with.
        int nType;
        double fValue;
        double fStartZ;  // inches
    } cases[] = {{0, 125, 120}, {1, 125, 125}, {2, 125, 130}, {3, 125, 7}};
    for (const CGeomVector3d& z : {CGeomVector3d::kXAxis, CGeomVector3d::kZAxis}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.nType << " z " << z.z);
            CGeomEntFlex f = hose(z, 7.0 * s, 10.0);
            f.SetElevation(static_cast<_ELEVATIONTYPE>(c.nType), c.fValue);
            EXPECT_NEAR(c.fStartZ * s, f.getStart().m_ptOrigin.z, 1e-9);
            // The finish takes the same shift in z as the start, and its x stays at 50.
            EXPECT_NEAR(c.fStartZ * s, f.getFinish().m_ptOrigin.z, 1e-9);
            EXPECT_NEAR(50.0, f.getFinish().m_ptOrigin.x, 1e-9);
        }
    }
}

TEST(GeomEntFlex, CopiesTransformAndClear)
{
    CGeomEntFlex f = hose(CGeomVector3d::kXAxis, 0.0, 10.0);
    // The clone belongs to the caller and is deleted below. Everything needed from p must be read
    // before that.
    CGeomEntity* pClone = f.clone();
    const CGeomEntFlex* p = CGeomEntFlex::cast(pClone);
    ASSERT_NE(nullptr, p);
    expectNear(CGeomPoint3d(50, 0, 0), p->getFinish().m_ptOrigin);
    EXPECT_EQ(10.0, p->getDiameter());
    delete pClone;
    CGeomEntity base;
    EXPECT_EQ(nullptr, CGeomEntFlex::cast(&base));
    CGeomEntFlex other;
    // Copying from an entity of another class does nothing, so the finish is still the default
    // one.
    other.copy(&base);
    expectNear(CGeomPoint3d(0, 0, 0), other.getFinish().m_ptOrigin);
    other.copy(&f);
    expectNear(CGeomPoint3d(50, 0, 0), other.getFinish().m_ptOrigin);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 3, 0));
    f.transformBy(m);
    expectNear(CGeomPoint3d(0, 3, 0), f.getStart().m_ptOrigin);
    expectNear(CGeomPoint3d(50, 3, 0), f.getFinish().m_ptOrigin);

    // Clearing drops the variables, and the diameter falls to 0, but the finish frame keeps its
    // last place. Code that reuses a cleared hose has to set the finish again.
    f.clear();
    expectNear(CGeomPoint3d(50, 3, 0), f.getFinish().m_ptOrigin);
    EXPECT_EQ(0.0, f.getDiameter());
}

TEST(GeomEntFlex, InternalBlockOfEveryVersion)
{
    const CGeomEntFlex f = hose(CGeomVector3d::kXAxis, 0.0, 10.0);
    CMemoryFiler w;
    ASSERT_EQ(1, f.SaveInternal(&w));
    // The block starts with its version, which is 2 for what is written now.
    EXPECT_EQ(FilerTok::Char(2).n, w.token(0).n);
    w.rewind();
    CGeomEntFlex back;
    ASSERT_EQ(1, back.OpenInternal(&w));
    EXPECT_TRUE(w.atEnd());
    EXPECT_TRUE(back.getFinish() == f.getFinish());
    expectEveryWriteFailure([&](CMemoryFiler& out) { return f.SaveInternal(&out); });
    // Each call reads into a new hose, so nothing left by a read that broke off can help the next
    // one.
    expectEveryReadFailure(w, [](CMemoryFiler& r) {
        CGeomEntFlex p;
        return p.OpenInternal(&r);
    });

    const CGeomAxis finish(CGeomPoint3d(1, 2, 3), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis);
    for (int nVersion = 0; nVersion <= 1; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler old;
        old.put(FilerTok::Char(static_cast<char>(nVersion)));
        ASSERT_TRUE(finish.Save(&old));
        // Version 0 has one number after the finish and version 1 has two. The reader must consume
        // them, as atEnd() checks below, or whatever follows the block in a record would be read
        // from the wrong place.
        for (int i = 0; i <= nVersion; ++i) old.put(FilerTok::Double(9.0));
        old.rewind();
        CGeomEntFlex o;
        ASSERT_EQ(1, o.OpenInternal(&old));
        EXPECT_TRUE(old.atEnd());
        EXPECT_TRUE(o.getFinish() == finish);
        expectEveryReadFailure(old, [](CMemoryFiler& r) {
            CGeomEntFlex p;
            return p.OpenInternal(&r);
        });
    }
    // Versions on both sides of the known range 0 to 2 are refused, although a whole finish frame
    // follows the version.
    for (char c : {char(3), char(-1)}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(c));
        ASSERT_TRUE(finish.Save(&bad));
        bad.rewind();
        CGeomEntFlex o;
        EXPECT_EQ(0, o.OpenInternal(&bad)) << int(c);
    }
}
