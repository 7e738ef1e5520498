/*
 * Tests a coordinate frame that is built and filed as an origin, an X and a Z direction, with Y
 * worked out from those: transforms, signed distances, matrices, unit scaling, view directions and
 * the record format. The current view is requested through the shared module object, so those
 * tests hold a CScriptedArx or CArxGuard that sets the answer and restores the descriptor
 * afterwards. Record tests pass tokens through a CMemoryFiler, which pins the order in which Save
 * writes and Open reads. Scaling follows a global length unit, so that test holds a MeasureGuard.
 */
#include "GeomAxis.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"

#include "ArxGuard.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "ScriptedArx.h"
#include "StateGuard.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const CGeomVector3d kX(1, 0, 0);
const CGeomVector3d kZ(0, 0, 1);

// Calls each virtual slot through the base and records which override ran.
struct SlotProbe : CGeomAxis
{
    // Owned by the test and must outlive the probe, because the destructor still writes to it.
    std::vector<int>* pCalls;
    explicit SlotProbe(std::vector<int>* p) : pCalls(p) {}
    ~SlotProbe() override { pCalls->push_back(1); }
    void transformBy(const CGeomMatrix3d&) override { pCalls->push_back(2); }
    void reset() override { pCalls->push_back(3); }
    void reverse() override { pCalls->push_back(4); }
    void rotate(double) override { pCalls->push_back(5); }
    double signedZDistanceTo(const CGeomPoint3d&) const override
    {
        pCalls->push_back(6);
        return 0;
    }
    double signedXDistanceTo(const CGeomPoint3d&) const override
    {
        pCalls->push_back(7);
        return 0;
    }
    double signedYDistanceTo(const CGeomPoint3d&) const override
    {
        pCalls->push_back(8);
        return 0;
    }
    int Open(IGeomFiler*) override
    {
        pCalls->push_back(9);
        return 1;
    }
    int Save(IGeomFiler*) const override
    {
        pCalls->push_back(10);
        return 1;
    }
};

}  // namespace

TEST(GeomAxis, DefaultsResetAndReverse)
{
    // The lengths 2 and 3 show that the constructor does not normalise the directions.
    CGeomAxis a(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 2, 0), CGeomVector3d(3, 0, 0));
    expectNear(CGeomVector3d(0, 2, 0), a.m_vXDir);  // stored as given
    const CGeomAxis before = a;
    // In a right-handed frame Y can stay while X turns over only if Z turns over too. Negation is
    // exact in floating point, so a second reverse gives back a frame that compares equal.
    a.reverse();
    expectNear(CGeomPoint3d(1, 2, 3), a.m_ptOrigin);
    expectNear(CGeomVector3d(0, -2, 0), a.m_vXDir);
    expectNear(before.vYDir(), a.vYDir());  // Y stays
    a.reverse();
    EXPECT_TRUE(a == before);
    a.reset();
    EXPECT_TRUE(a == CGeomAxis());
    expectNear(CGeomVector3d(0, 1, 0), a.vYDir());
}

TEST(GeomAxis, VirtualSlotsInOrder)
{
    std::vector<int> calls;
    {
        // The inner scope destroys the probe before the log is compared. Deleting through the base
        // pointer must reach the derived destructor, which is why its 1 comes last in the expected
        // list.
        std::unique_ptr<CGeomAxis> p(new SlotProbe(&calls));
        CMemoryFiler f;
        p->transformBy(CGeomMatrix3d());
        p->reset();
        p->reverse();
        p->rotate(1);
        p->signedZDistanceTo(CGeomPoint3d());
        p->signedXDistanceTo(CGeomPoint3d());
        p->signedYDistanceTo(CGeomPoint3d());
        p->Open(&f);
        p->Save(&f);
    }
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1}), calls);
}

TEST(GeomAxis, TransformNormalisesAndRotateTurnsAboutZ)
{
    CGeomAxis a(CGeomPoint3d(1, 0, 0));
    CGeomMatrix3d scale;
    // Scaling by 3 about the world origin moves (1,0,0) to (3,0,0). The directions would grow to
    // length 3 as well, but transformBy brings them back to unit length.
    scale.setToScaling(3.0, CGeomPoint3d::kOrigin);
    a.transformBy(scale);
    expectNear(CGeomPoint3d(3, 0, 0), a.m_ptOrigin);
    expectNear(kX, a.m_vXDir);
    expectNear(kZ, a.m_vZDir);

    // acos(-1) is pi, so this is a quarter turn: X goes to +Y, and the origin stays because the
    // turning axis runs through it.
    a.rotate(std::acos(-1.0) / 2);
    expectNear(CGeomPoint3d(3, 0, 0), a.m_ptOrigin, 1e-12);
    expectNear(CGeomVector3d(0, 1, 0), a.m_vXDir, 1e-12);
}

TEST(GeomAxis, DistancesProjectionAndHalfLine)
{
    const CGeomAxis a(CGeomPoint3d(1, 1, 1));
    EXPECT_NEAR(1.0, a.signedYDistanceTo(CGeomPoint3d(1, 2, 1)), 1e-12);
    // Only the offset along X counts: -1 - 1 = -2. The 5s in y and z have no effect.
    EXPECT_NEAR(-2.0, a.signedXDistanceTo(CGeomPoint3d(-1, 5, 5)), 1e-12);
    EXPECT_NEAR(4.0, a.signedZDistanceTo(CGeomPoint3d(7, 7, 5)), 1e-12);
    // A longer Z still measures true distances.
    const CGeomAxis b(CGeomPoint3d(0, 0, 0), kX, CGeomVector3d(0, 0, 5));
    // With Z of length 5 the plain dot product would be 10. Dividing by that length gives the true
    // distance of 2.
    EXPECT_NEAR(2.0, b.signedZDistanceTo(CGeomPoint3d(0, 0, 2)), 1e-12);

    // The result is the foot on the plane through the origin perpendicular to Z, not a point on
    // the Z line: x and y keep their 7 and only z drops to 1.
    expectNear(CGeomPoint3d(7, 7, 1), a.projOnZ(CGeomPoint3d(7, 7, 5)), 1e-12);
    EXPECT_TRUE(a.isOnZ(CGeomPoint3d(1, 1, 9)));
    EXPECT_FALSE(a.isOnZ(CGeomPoint3d(1, 1, 0)));  // behind the origin
}

TEST(GeomAxis, MatricesBetweenFrames)
{
    // X is world Y and Z is world Z, so one unit along local X leads from the origin (1,2,3) to
    // (1,3,3). The origin matrix is the way back.
    const CGeomAxis a(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    const CGeomPoint3d local(1, 0, 0);
    const CGeomPoint3d world = a.getWorldMatrix() * local;
    expectNear(CGeomPoint3d(1, 3, 3), world, 1e-12);
    expectNear(local, a.getOriginMatrix() * world, 1e-12);

    const CGeomAxis b(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    // The align matrix carries this frame onto b. The point one unit along X from a's origin
    // therefore lands one unit along X from b's origin, at (1,0,0).
    expectNear(CGeomPoint3d(1, 0, 0), a.getAlignMatrix(b) * world, 1e-12);
}

TEST(GeomAxis, ScalingFollowsTheDrawingUnit)
{
    MeasureGuard units;
    // Set after the guard is in place, so that the guard can restore the previous unit.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const CGeomAxis a(CGeomPoint3d(1, 1, 1));
    // The frame's origin is the fixed point of the scaling. Other points scale by their offset
    // from it: x = 2 is 1 away, so it becomes 1 + 1 * 25.4.
    expectNear(a.m_ptOrigin, a.scalePoint(a.m_ptOrigin));
    expectNear(CGeomPoint3d(1 + 25.4, 1, 1), a.scalePoint(CGeomPoint3d(2, 1, 1)), 1e-12);
    expectNear(CGeomPoint3d(2, 1, 1), a.unscalePoint(CGeomPoint3d(1 + 25.4, 1, 1)), 1e-12);

    // Scaling another frame moves only its origin; its directions must come back unchanged.
    const CGeomAxis other(CGeomPoint3d(2, 1, 1), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    const CGeomAxis scaled = a.scaleAxis(other);
    expectNear(CGeomPoint3d(1 + 25.4, 1, 1), scaled.m_ptOrigin, 1e-12);
    expectNear(other.m_vXDir, scaled.m_vXDir);
    expectNear(other.m_vZDir, scaled.m_vZDir);
    expectNear(other.m_ptOrigin, a.unscaleAxis(scaled).m_ptOrigin, 1e-12);
}

TEST(GeomAxisView, FixedViewCodes)
{
    // These factors give unit vectors: r2 for two equal components and r3 for three.
    const double r2 = 1 / std::sqrt(2.0), r3 = 1 / std::sqrt(3.0);
    const struct
    {
        int code;
        CGeomVector3d x, z;
    } cases[] = {
        {1, {1, 0, 0}, {0, 0, 1}},          {2, {-1, 0, 0}, {0, 0, -1}},     {3, {0, -1, 0}, {-1, 0, 0}},
        {4, {0, 1, 0}, {1, 0, 0}},          {5, {1, 0, 0}, {0, -1, 0}},      {6, {-1, 0, 0}, {0, 1, 0}},
        {7, {r2, -r2, 0}, {-r3, -r3, r3}},  {8, {r2, r2, 0}, {r3, -r3, r3}}, {9, {-r2, r2, 0}, {r3, r3, r3}},
        {10, {-r2, -r2, 0}, {-r3, r3, r3}},
    };
    CScriptedArx app;  // must not be asked for fixed codes
    for (const auto& c : cases) {
        // The directions start out wrong on purpose, so the check shows that InitViewAxis replaces
        // both of them and leaves the origin alone.
        CGeomAxis a(CGeomPoint3d(4, 5, 6), CGeomVector3d(7, 7, 7), CGeomVector3d(8, 8, 8));
        EXPECT_EQ(1, a.InitViewAxis(static_cast<_TEXTVIEWDIRECTION>(c.code))) << c.code;
        expectNear(CGeomPoint3d(4, 5, 6), a.m_ptOrigin);
        expectNear(c.x, a.m_vXDir, 1e-12);
        expectNear(c.z, a.m_vZDir, 1e-12);
    }
    EXPECT_TRUE(app.requests().empty());

    // An unknown code returns 0, yet the directions do not keep their old values: they become the
    // plan view, X and Z of the world.
    for (int bad : {11, -1}) {
        CGeomAxis a(CGeomPoint3d(4, 5, 6), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
        EXPECT_EQ(0, a.InitViewAxis(static_cast<_TEXTVIEWDIRECTION>(bad)));
        expectNear(kX, a.m_vXDir);
        expectNear(kZ, a.m_vZDir);
    }
}

TEST(GeomAxisView, CurrentViewWithoutOutsideApplication)
{
    CArxGuard guard;
    // Cleared only after the guard has been made, or the guard would save the null pointer instead
    // of the real one.
    CZoltgeomArx::GetArx()->m_pfnRequest = nullptr;
    CGeomAxis a(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    EXPECT_EQ(0, a.InitViewAxis(kTextViewCurrent));
    expectNear(CGeomPoint3d(1, 2, 3), a.m_ptOrigin);
    expectNear(kX, a.m_vXDir);
    expectNear(kZ, a.m_vZDir);
}

TEST(GeomAxisView, CurrentViewAsTheHandlerWritesIt)
{
    CScriptedArx app;
    CGeomAxis a(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    bool planBefore = false;
    // The request carries a pointer to the axis itself, so the handler writes straight into a.
    // planBefore notes that the plan directions were already set when the request arrived.
    app.on(ARXREQ_VIEWAXIS, [&](tagARXREQUEST* r) {
        CGeomAxis* p = static_cast<CGeomAxis*>(r->m_pData);
        planBefore = p == &a && p->m_vXDir.isEqualTo(kX, 1e-12) && p->m_vZDir.isEqualTo(kZ, 1e-12) &&
                     r->m_nSubject == 0;
        // Not unit, not perpendicular: taken as given.
        p->m_ptOrigin.set(9, 9, 9);
        p->m_vXDir.set(2, 0, 0);
        p->m_vZDir.set(1, 1, 1);
        return 1;
    });
    EXPECT_EQ(1, a.InitViewAxis(kTextViewCurrent));
    EXPECT_TRUE(planBefore);
    ASSERT_EQ(1, app.count(ARXREQ_VIEWAXIS));
    expectNear(CGeomPoint3d(9, 9, 9), a.m_ptOrigin);
    expectNear(CGeomVector3d(2, 0, 0), a.m_vXDir);
    expectNear(CGeomVector3d(1, 1, 1), a.m_vZDir);

    // A handler that writes and then declines leaves the plan frame.
    app.answerViewAxis(CGeomPoint3d(9, 9, 9), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0), 0);
    EXPECT_EQ(0, a.InitViewAxis(kTextViewCurrent));
    expectNear(kX, a.m_vXDir);
    expectNear(kZ, a.m_vZDir);
}

TEST(GeomAxisRecord, SaveWritesVersionTwo)
{
    const CGeomAxis a(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    CMemoryFiler f;
    ASSERT_EQ(1, a.Save(&f));
    // Four tokens make up a record: the version, the origin, X and Z. Y is not stored.
    EXPECT_TRUE(f.matches({FilerTok::Char(2), FilerTok::Point3d(1, 2, 3), FilerTok::Vector3d(0, 1, 0),
                           FilerTok::Vector3d(1, 0, 0)}));
    f.rewind();
    CGeomAxis b;
    ASSERT_EQ(1, b.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_TRUE(a == b);
}

TEST(GeomAxisRecord, OlderVersions)
{
    for (int version : {0, 1, 2}) {
        // Versions 0 and 2 share one layout, and version 1 adds a trailing byte. The atEnd check
        // proves that this byte is consumed, as otherwise the next record would be read from the
        // wrong place.
        CMemoryFiler f;
        f.put(FilerTok::Char(version)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Vector3d(0, 2, 0));
        f.put(FilerTok::Vector3d(3, 0, 0));
        if (version == 1) f.put(FilerTok::Char(77));  // read and dropped
        CGeomAxis a;
        ASSERT_EQ(1, a.Open(&f)) << version;
        EXPECT_TRUE(f.atEnd()) << version;
        expectNear(CGeomVector3d(0, 2, 0), a.m_vXDir);  // not normalised
        expectNear(CGeomVector3d(3, 0, 0), a.m_vZDir);
    }
    CMemoryFiler bad;
    // Version 3 is unknown and must be refused.
    bad.put(FilerTok::Char(3)).put(FilerTok::Point3d(1, 2, 3));
    CGeomAxis a;
    EXPECT_EQ(0, a.Open(&bad));
    // A version-1 record without its extra byte is truncated.
    CMemoryFiler shortV1;
    shortV1.put(FilerTok::Char(1)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Vector3d(0, 1, 0));
    shortV1.put(FilerTok::Vector3d(1, 0, 0));
    EXPECT_EQ(0, a.Open(&shortV1));
    expectNear(CGeomPoint3d(1, 2, 3), a.m_ptOrigin);  // what was read stays
}

TEST(GeomAxisRecord, EveryFailingCallFails)
{
    expectEveryFilerCallFailure(CGeomAxis(CGeomPoint3d(1, 2, 3)));
}
