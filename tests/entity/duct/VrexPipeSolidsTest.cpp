// The pipe's solids: what each builder hands the host (read from the stand-in's recipe of each
// solid), the plane and per-curve roads of a sweep, the loft's retry, and RecalcLayout's operations,
// frame and rebuilding.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "GeomArc.h"
#include "GeomConst.h"
#include "PipeParts.h"
#include "SampleBuild.h"
#include "VrexPipe.h"
#include "host/gi.h"
#include "host/hooks.h"
#include "host/solid3d.h"

namespace {

using namespace pipe_parts;

class VrexPipeSolidsTest : public CEntityFixture
{
protected:
    ~VrexPipeSolidsTest() override { HostHooks::clearSolidFailures(); }
};

// The builders, opened for the tests.
class CBuilders : public CVrexPipe
{
public:
    using CVrexPipe::CreateSolidBox;
    using CVrexPipe::CreateSolidFrustum;
    using CVrexPipe::CreateSolidLoftCircleCircle;
    using CVrexPipe::CreateSolidSphere;
    using CVrexPipe::CreateSolidSweepCircle;
    using CVrexPipe::CreateSolidSweepHex;
    using CVrexPipe::CreateSolidSweepOct;
    using CVrexPipe::CreateSolidSweepRect;
    typedef AcDb3dSolid* (CVrexPipe::*Builder)(CGeomSolid*);
};

CGeomLine* Line(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return new CGeomLine(a, b);
}

const double kTol = 1e-9;

bool Near(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return a.distanceTo(b) < 1e-9;
}

AcDbExtents Extents(const AcDbEntity* pEntity)
{
    AcDbExtents e;
    EXPECT_EQ(Acad::eOk, pEntity->getGeomExtents(e));
    return e;
}

// The entity handed to the host as input k of the solid's first step.
template <class T>
const T* Input(const AcDb3dSolid& solid, size_t k)
{
    if (solid.recipe().empty() || solid.recipe()[0].inputs.size() <= k) return nullptr;
    return T::cast(solid.recipe()[0].inputs[k].get());
}

// A pipe whose frame is the world's, holding the recipe.
void WithBody(CVrexPipe& pipe, const CGeomBody& body)
{
    CGeomEntPipe* pPipe = pipe.setGeom();
    pPipe->m_pShell->m_ptOrigin = CGeomPoint3d::kOrigin;
    pPipe->m_pShell->m_vXDir = CGeomVector3d::kXAxis;
    pPipe->m_pShell->m_vZDir = CGeomVector3d::kZAxis;
    pPipe->setBody(&body);
}

}  // namespace

TEST_F(VrexPipeSolidsTest, SweptProfilesAsTheHostGetsThem)
{
    CBuilders b;
    const struct
    {
        short nType;
        CBuilders::Builder pfn;
        int nCorners;
        double fRadius;  // of the corners, or of the circle
    } cases[] = {
        {GEOMSOLID_SWEEPCIRCLE, &CBuilders::CreateSolidSweepCircle, 0, 0.5},
        {GEOMSOLID_SWEEPHEX, &CBuilders::CreateSolidSweepHex, 6, 1.0 / (2.0 * std::cos(GeomConst::kPi / 6))},
        {GEOMSOLID_SWEEPOCT, &CBuilders::CreateSolidSweepOct, 8, 1.0 / (2.0 * std::cos(GeomConst::kPi / 8))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        std::unique_ptr<CGeomSolid> pSolid(Solid(L"S", c.nType, {Line({0, 0, 0}, {10, 0, 0})}, 1.0));
        std::unique_ptr<AcDb3dSolid> pBuilt((b.*c.pfn)(pSolid.get()));
        ASSERT_NE(nullptr, pBuilt);
        ASSERT_EQ(1u, pBuilt->recipe().size());
        EXPECT_EQ(L"createSweptSolid", pBuilt->recipe()[0].operation);
        EXPECT_EQ(double(AcDbSweepOptions::kAlignSweepEntityToPath), pBuilt->recipe()[0].values[0]);
        if (c.nCorners == 0) {
            const AcDbCircle* pCircle = Input<AcDbCircle>(*pBuilt, 0);
            ASSERT_NE(nullptr, pCircle);
            EXPECT_DOUBLE_EQ(c.fRadius, pCircle->radius());
            EXPECT_TRUE(Near(AcGePoint3d::kOrigin, pCircle->center()));
            continue;
        }
        const AcDbPolyline* pProfile = Input<AcDbPolyline>(*pBuilt, 0);
        ASSERT_NE(nullptr, pProfile);
        ASSERT_EQ(unsigned(c.nCorners), pProfile->numVerts());
        EXPECT_TRUE(pProfile->isClosed());
        // The corners turn the other way round from the X axis: the last one made comes first.
        const double fTurn = GeomConst::kTwoPi / c.nCorners;
        for (int i = 0; i < c.nCorners; ++i) {
            AcGePoint2d pt;
            pProfile->getPointAt(unsigned(i), pt);
            const double fAngle = (c.nCorners - i) * fTurn;
            EXPECT_NEAR(c.fRadius * std::cos(fAngle), pt.x, kTol) << i;
            EXPECT_NEAR(c.fRadius * std::sin(fAngle), pt.y, kTol) << i;
        }
    }

    // The rectangle has a corner, not its centre, at the origin.
    std::unique_ptr<CGeomSolid> pRect(
        Solid(L"R", GEOMSOLID_SWEEPRECT, {Line({0, 0, 0}, {10, 0, 0})}, 2.0, 1.0));
    std::unique_ptr<AcDb3dSolid> pBuilt(b.CreateSolidSweepRect(pRect.get()));
    ASSERT_NE(nullptr, pBuilt);
    const AcDbPolyline* pProfile = Input<AcDbPolyline>(*pBuilt, 0);
    ASSERT_NE(nullptr, pProfile);
    ASSERT_EQ(4u, pProfile->numVerts());
    const AcGePoint2d aCorners[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    for (unsigned i = 0; i < 4; ++i) {
        AcGePoint2d pt;
        pProfile->getPointAt(i, pt);
        EXPECT_EQ(aCorners[i], pt) << i;
    }
    // The path: a polyline in the plane frame from the origin along +X, back in the path's own
    // coordinates by the end.
    const AcDbPolyline* pPath = Input<AcDbPolyline>(*pBuilt, 1);
    ASSERT_NE(nullptr, pPath);
    ASSERT_EQ(2u, pPath->numVerts());
    AcGePoint2d ptEnd;
    pPath->getPointAt(1, ptEnd);
    EXPECT_EQ(AcGePoint2d(10, 0), ptEnd);
    EXPECT_FALSE(pPath->isClosed());
}

TEST_F(VrexPipeSolidsTest, ThePlaneRoadPutsThePathInItsPlaneAndBack)
{
    // A line up Z, then an arc turning to +Y: one polyline, the arc's bulge on its vertex.
    CBuilders b;
    std::unique_ptr<CGeomSolid> pSolid(Solid(
        L"S", GEOMSOLID_SWEEPCIRCLE,
        {Line({5, 5, 0}, {5, 5, 10}), new CGeomArc(CGeomPoint3d(5, 5, 10),
                                                   CGeomPoint3d(5, 5 + 5 * (1 - std::cos(GeomConst::kPi / 4)),
                                                                10 + 5 * std::sin(GeomConst::kPi / 4)),
                                                   CGeomPoint3d(5, 10, 15))},
        2.0));
    std::unique_ptr<AcDb3dSolid> pBuilt(b.CreateSolidSweepCircle(pSolid.get()));
    ASSERT_NE(nullptr, pBuilt);
    const AcDbPolyline* pPath = Input<AcDbPolyline>(*pBuilt, 1);
    ASSERT_NE(nullptr, pPath);
    ASSERT_EQ(3u, pPath->numVerts());
    AcGePoint2d aPt[3];
    for (unsigned i = 0; i < 3; ++i) pPath->getPointAt(i, aPt[i]);
    EXPECT_EQ(AcGePoint2d(0, 0), aPt[0]);
    EXPECT_TRUE(aPt[1].isEqualTo(AcGePoint2d(10, 0)));
    EXPECT_NEAR(5.0, std::fabs(aPt[2].y), kTol);  // a quarter turn of radius 5
    double fBulge = 0.0;
    pPath->getBulgeAt(0, fBulge);
    EXPECT_EQ(0.0, fBulge);
    pPath->getBulgeAt(1, fBulge);
    EXPECT_NEAR(std::tan(GeomConst::kPi / 8), std::fabs(fBulge), kTol);
    pPath->getBulgeAt(2, fBulge);
    EXPECT_EQ(0.0, fBulge);
    EXPECT_NEAR(15.0, aPt[2].x, kTol);
    // The solid is moved back: its box holds the path where the recipe has it, in the plane x = 5.
    const AcDbExtents e = Extents(pBuilt.get());
    EXPECT_NEAR(5.0, (e.minPoint().x + e.maxPoint().x) / 2, kTol);
    EXPECT_LT(e.minPoint().y, 5.0);
    EXPECT_GT(e.maxPoint().y, 10.0);
    EXPECT_LT(e.minPoint().z, 0.0);
    EXPECT_GT(e.maxPoint().z, 15.0);
}

TEST_F(VrexPipeSolidsTest, ThePerCurveRoadUnitesThePiecesTheHostBuilds)
{
    // An arc in the XY plane, then a line rising out of it: no plane holds the path.
    const CGeomPoint3d ptOnArc(5, 5, 0);
    auto path = [&]() {
        return Solid(L"S", GEOMSOLID_SWEEPCIRCLE,
                     {new CGeomArc(CGeomPoint3d(0, 0, 0), ptOnArc, CGeomPoint3d(10, 0, 0)),
                      Line({10, 0, 0}, {10, 0, 10})},
                     1.0);
    };
    CBuilders b;
    std::unique_ptr<CGeomSolid> pSolid(path());
    CGeomVector3d vNormal;
    ASSERT_EQ(0, pSolid->GetNormal(vNormal));
    std::unique_ptr<AcDb3dSolid> pBuilt(b.CreateSolidSweepCircle(pSolid.get()));
    ASSERT_NE(nullptr, pBuilt);
    ASSERT_EQ(2u, pBuilt->recipe().size());
    EXPECT_EQ(L"createSweptSolid", pBuilt->recipe()[0].operation);
    EXPECT_EQ(L"booleanOper", pBuilt->recipe()[1].operation);
    EXPECT_EQ(double(AcDb::kBoolUnite), pBuilt->recipe()[1].values[0]);
    EXPECT_EQ(2, pBuilt->numBoxes());

    // The arc piece runs from the curve's start through its stored point to its finish.
    const AcDbArc* pArc = Input<AcDbArc>(*pBuilt, 1);
    ASSERT_NE(nullptr, pArc);
    AcGePoint3d ptStart, ptEnd;
    pArc->getStartPoint(ptStart);
    pArc->getEndPoint(ptEnd);
    EXPECT_TRUE(Near(AcGePoint3d(0, 0, 0), ptStart));
    EXPECT_TRUE(Near(AcGePoint3d(10, 0, 0), ptEnd));
    double fFrom = 0.0, fTo = 0.0;
    pArc->getStartParam(fFrom);
    pArc->getEndParam(fTo);
    bool bThrough = false;
    for (int i = 0; i <= 1000; ++i) {
        AcGePoint3d pt;
        pArc->getPointAtParam(fFrom + (fTo - fFrom) * i / 1000.0, pt);
        bThrough = bThrough || pt.distanceTo(AcGePoint3d(5, 5, 0)) < 0.05;
    }
    EXPECT_TRUE(bThrough);

    // A piece the host fails is skipped: the line alone.
    HostHooks::failSolidOperation(L"createSweptSolid", 1);
    std::unique_ptr<AcDb3dSolid> pRest(b.CreateSolidSweepCircle(pSolid.get()));
    ASSERT_NE(nullptr, pRest);
    ASSERT_EQ(1u, pRest->recipe().size());
    EXPECT_NE(nullptr, Input<AcDbLine>(*pRest, 1));
    // None built, none returned.
    HostHooks::failSolidOperation(L"createSweptSolid");
    EXPECT_EQ(nullptr, b.CreateSolidSweepCircle(pSolid.get()));
    HostHooks::clearSolidFailures();
    std::unique_ptr<CGeomSolid> pEmpty(Solid(L"E", GEOMSOLID_SWEEPCIRCLE, {}, 1.0));
    EXPECT_EQ(nullptr, b.CreateSolidSweepCircle(pEmpty.get()));
}

TEST_F(VrexPipeSolidsTest, TheLoftsCirclesAndItsRetryWithoutThePath)
{
    // Along X, then turning to +Y: the plane frame's Y axis is the world's -Y.
    auto loft = [](const CGeomVector3d& vStart, const CGeomVector3d& vEnd) {
        CGeomSolid* pSolid =
            Solid(L"L", GEOMSOLID_LOFTCIRCLECIRCLE,
                  {Line({0, 0, 0}, {10, 0, 0}), Line({10, 0, 0}, {10, 10, 0})}, 2.0, 0.0, 1.0);
        pSolid->m_vDir1 = vStart;
        pSolid->m_vDir2 = vEnd;
        return pSolid;
    };
    const struct
    {
        CGeomVector3d vStart, vEnd;
        AcGeVector3d vFirstNormal, vSecondNormal;
    } cases[] = {
        // Zero directions take the path's own tangents at its ends.
        {CGeomVector3d::kZero, CGeomVector3d::kZero, AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0)},
        {CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0), AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0)},
    };
    CBuilders b;
    for (const auto& c : cases) {
        std::unique_ptr<CGeomSolid> pSolid(loft(c.vStart, c.vEnd));
        std::unique_ptr<AcDb3dSolid> pBuilt(b.CreateSolidLoftCircleCircle(pSolid.get()));
        ASSERT_NE(nullptr, pBuilt);
        ASSERT_EQ(1u, pBuilt->recipe().size());
        const HostSolidStep& step = pBuilt->recipe()[0];
        EXPECT_EQ(L"createLoftedSolid", step.operation);
        EXPECT_EQ((std::vector<double>{2, 0, 1}), step.values);  // two sections, no guide, a path
        const AcDbCircle* pFirst = Input<AcDbCircle>(*pBuilt, 0);
        const AcDbCircle* pSecond = Input<AcDbCircle>(*pBuilt, 1);
        ASSERT_NE(nullptr, pFirst);
        ASSERT_NE(nullptr, pSecond);
        EXPECT_DOUBLE_EQ(1.0 - 1e-4, pFirst->radius());
        EXPECT_DOUBLE_EQ(0.5 - 1e-4, pSecond->radius());
        EXPECT_TRUE(Near(AcGePoint3d::kOrigin, pFirst->center()));
        EXPECT_TRUE(Near(AcGePoint3d(10, -10, 0), pSecond->center()));
        EXPECT_TRUE(pFirst->normal().isEqualTo(c.vFirstNormal))
            << pFirst->normal().x << "," << pFirst->normal().y;
        EXPECT_TRUE(pSecond->normal().isEqualTo(c.vSecondNormal));
        EXPECT_NE(nullptr, Input<AcDbPolyline>(*pBuilt, 2));
    }

    // A loft the host cannot lead along the path is made without it; when that fails too, none.
    std::unique_ptr<CGeomSolid> pSolid(loft(CGeomVector3d::kZero, CGeomVector3d::kZero));
    HostHooks::failSolidOperation(L"createLoftedSolid", 1);
    std::unique_ptr<AcDb3dSolid> pRetried(b.CreateSolidLoftCircleCircle(pSolid.get()));
    ASSERT_NE(nullptr, pRetried);
    EXPECT_EQ((std::vector<double>{2, 0, 0}), pRetried->recipe()[0].values);
    HostHooks::failSolidOperation(L"createLoftedSolid", 2);
    EXPECT_EQ(nullptr, b.CreateSolidLoftCircleCircle(pSolid.get()));

    // A path on no plane makes no loft.
    std::unique_ptr<CGeomSolid> pBent(
        Solid(L"L", GEOMSOLID_LOFTCIRCLECIRCLE,
              {Line({0, 0, 0}, {10, 0, 0}), Line({10, 0, 0}, {10, 10, 0}), Line({10, 10, 0}, {10, 10, 10})},
              2.0, 0.0, 1.0));
    EXPECT_EQ(nullptr, b.CreateSolidLoftCircleCircle(pBent.get()));
}

TEST_F(VrexPipeSolidsTest, BoxSphereFrustumAndTypesWithoutABuilder)
{
    CBuilders b;
    // The box is centred on its first curve's start.
    std::unique_ptr<CGeomSolid> pBox(Solid(L"B", GEOMSOLID_BOX, {Line({0, 0, 0}, {0, 0, 10})}, 2.0, 3.0));
    std::unique_ptr<AcDb3dSolid> pBuiltBox(b.CreateSolidBox(pBox.get()));
    ASSERT_NE(nullptr, pBuiltBox);
    EXPECT_EQ((std::vector<double>{2, 3, 10}), pBuiltBox->recipe()[0].values);
    AcDbExtents e = Extents(pBuiltBox.get());
    EXPECT_NEAR(-5.0, e.minPoint().z, kTol);
    EXPECT_NEAR(5.0, e.maxPoint().z, kTol);
    EXPECT_NEAR(2.0, e.maxPoint().x - e.minPoint().x, kTol);  // first size along the path's normal
    EXPECT_NEAR(3.0, e.maxPoint().y - e.minPoint().y, kTol);

    // The sphere is centred on its first curve's finish.
    std::unique_ptr<CGeomSolid> pSphere(Solid(L"S", GEOMSOLID_SPHERE, {Line({0, 0, 0}, {3, 4, 5})}, 2.0));
    std::unique_ptr<AcDb3dSolid> pBuiltSphere(b.CreateSolidSphere(pSphere.get()));
    ASSERT_NE(nullptr, pBuiltSphere);
    e = Extents(pBuiltSphere.get());
    EXPECT_TRUE(Near(AcGePoint3d(2, 3, 4), e.minPoint()));
    EXPECT_TRUE(Near(AcGePoint3d(4, 5, 6), e.maxPoint()));

    // The frustum stands on its line's start and reaches its finish.
    std::unique_ptr<CGeomSolid> pFrustum(
        Solid(L"F", GEOMSOLID_FRUSTUM, {Line({1, 1, 0}, {1, 1, 10})}, 4.0, 2.0, 1.0));
    std::unique_ptr<AcDb3dSolid> pBuiltFrustum(b.CreateSolidFrustum(pFrustum.get()));
    ASSERT_NE(nullptr, pBuiltFrustum);
    EXPECT_EQ((std::vector<double>{10, 2, 1, 0.5}), pBuiltFrustum->recipe()[0].values);
    e = Extents(pBuiltFrustum.get());
    EXPECT_NEAR(0.0, e.minPoint().z, kTol);
    EXPECT_NEAR(10.0, e.maxPoint().z, kTol);
    // ... but not on an arc.
    std::unique_ptr<CGeomSolid> pOnArc(Solid(
        L"F", GEOMSOLID_FRUSTUM,
        {new CGeomArc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(5, 5, 0), CGeomPoint3d(10, 0, 0))}, 4.0, 2.0, 1.0));
    EXPECT_EQ(nullptr, b.CreateSolidFrustum(pOnArc.get()));

    // A builder refuses another type, a null solid and a path without what it needs.
    EXPECT_EQ(nullptr, b.CreateSolidBox(pSphere.get()));
    EXPECT_EQ(nullptr, b.CreateSolidSphere(nullptr));
    std::unique_ptr<CGeomSolid> pNoPath(Solid(L"N", GEOMSOLID_SPHERE, {}, 2.0));
    EXPECT_EQ(nullptr, b.CreateSolidSphere(pNoPath.get()));
    pNoPath->m_nType = GEOMSOLID_SWEEPRECT;
    EXPECT_EQ(nullptr, b.CreateSolidSweepRect(pNoPath.get()));

    // A body of one solid of a type without a builder has no solids.
    for (short nType : {3, 4, 5, 11}) {
        SCOPED_TRACE(nType);
        CGeomBody body;
        body.appendSolid(Solid(L"X", nType, {Line({0, 0, 0}, {0, 0, 10})}, 2.0, 3.0, 1.0));
        CVrexPipe pipe;
        WithBody(pipe, body);
        pipe.RecalcLayout();
        EXPECT_EQ(0, pipe.SolidSize());
    }
}

TEST_F(VrexPipeSolidsTest, OperationsCombineAndUseUpTheirTools)
{
    auto solids = []() {
        CGeomBody body;
        body.appendSolid(Solid(L"A", GEOMSOLID_BOX, {Line({0, 0, 0}, {0, 0, 10})}, 2.0, 2.0));
        body.appendSolid(Solid(L"B", GEOMSOLID_SPHERE, {Line({0, 0, 0}, {0, 0, 5})}, 2.0));
        body.appendSolid(Solid(L"C", GEOMSOLID_SPHERE, {Line({0, 0, 0}, {0, 0, 9})}, 1.0));
        return body;
    };
    typedef std::vector<std::vector<std::wstring>> Recipes;
    auto recipes = [](const CVrexPipe& pipe) {
        Recipes out;
        for (int i = 0; i < pipe.SolidSize(); ++i) {
            out.emplace_back();
            for (const HostSolidStep& step : pipe.Solid(i)->recipe()) out.back().push_back(step.operation);
        }
        return out;
    };
    const std::wstring kBox = L"createBox", kSphere = L"createSphere", kBool = L"booleanOper",
                       kClean = L"cleanBody";
    const struct
    {
        const char* szWhat;
        std::vector<CGeomSolidOper> aOpers;
        Recipes expected;
    } cases[] = {
        {"none", {}, {{kBox}, {kSphere}, {kSphere}}},
        {"subtract, then the used tool again",
         {CGeomSolidOper(L"A", L"B", GEOMSOLIDOPER_SUBTRACT),
          CGeomSolidOper(L"C", L"B", GEOMSOLIDOPER_UNITE)},
         {{kBox, kBool, kClean}, {kSphere}}},
        {"unite", {CGeomSolidOper(L"C", L"A", GEOMSOLIDOPER_UNITE)}, {{kSphere}, {kSphere, kBool, kClean}}},
        {"another value drops the tool",
         {CGeomSolidOper(L"A", L"B", _GEOMSOLIDOPER(1))},
         {{kBox}, {kSphere}}},
        {"one solid named twice",
         {CGeomSolidOper(L"A", L"A", GEOMSOLIDOPER_SUBTRACT)},
         {{kBox}, {kSphere}, {kSphere}}},
        {"names compare exactly",
         {CGeomSolidOper(L"a", L"B", GEOMSOLIDOPER_SUBTRACT)},
         {{kBox}, {kSphere}, {kSphere}}},
        {"a solid not built",
         {CGeomSolidOper(L"A", L"Z", GEOMSOLIDOPER_UNITE)},
         {{kBox}, {kSphere}, {kSphere}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CGeomBody body = solids();
        for (const CGeomSolidOper& oper : c.aOpers) body.appendOper(new CGeomSolidOper(oper));
        CVrexPipe pipe;
        WithBody(pipe, body);
        pipe.RecalcLayout();
        EXPECT_EQ(c.expected, recipes(pipe));
    }
    // The operation's step is in A's recipe with its value.
    CGeomBody body = solids();
    body.appendOper(new CGeomSolidOper(L"A", L"B", GEOMSOLIDOPER_SUBTRACT));
    CVrexPipe pipe;
    WithBody(pipe, body);
    pipe.RecalcLayout();
    ASSERT_EQ(2, pipe.SolidSize());
    EXPECT_EQ(double(AcDb::kBoolSubtract), pipe.Solid(0)->recipe()[1].values[0]);
}

TEST_F(VrexPipeSolidsTest, SolidsFollowThePipesFrameAndAreBuiltAgainEachTime)
{
    CGeomBody body;
    body.appendSolid(Solid(L"S", GEOMSOLID_SPHERE, {Line({0, 0, 0}, {3, 4, 5})}, 2.0));
    CVrexPipe pipe;
    WithBody(pipe, body);
    // The frame: origin (100, 0, 0), X along +Y, Z along +X (so Y = Z x X is +Z).
    CGeomShell& frame = *pipe.setGeom()->m_pShell;
    frame.m_ptOrigin = CGeomPoint3d(100, 0, 0);
    frame.m_vXDir = CGeomVector3d(0, 1, 0);
    frame.m_vZDir = CGeomVector3d(1, 0, 0);
    pipe.RecalcLayout();
    ASSERT_EQ(1, pipe.SolidSize());
    AcDbExtents e = Extents(pipe.Solid(0));
    // The centre (3, 4, 5) of the recipe is at origin + 3 X + 4 Y + 5 Z.
    EXPECT_TRUE(Near(AcGePoint3d(105 - 1, 3 - 1, 4 - 1), e.minPoint()));

    // Built again: the previous solids go (the leak check sees any that stay).
    pipe.RecalcLayout();
    EXPECT_EQ(1, pipe.SolidSize());

    // Moving the pipe moves its frame; the solids follow at the next drawing.
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(0, 0, 50));
    EXPECT_EQ(Acad::eOk, pipe.transformBy(shift));
    EXPECT_TRUE(Near(AcGePoint3d(104, 2, 3), Extents(pipe.Solid(0)).minPoint()));
    pipe.setGeom()->m_nDrawType = 4;
    HostWorldDraw draw;
    draw.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_TRUE(pipe.subWorldDraw(&draw));
    EXPECT_TRUE(Near(AcGePoint3d(104, 2, 53), Extents(pipe.Solid(0)).minPoint()));

    // Scale doubles the recipe's sizes and path and builds again.
    pipe.Scale(2.0);
    ASSERT_EQ(1, pipe.SolidSize());
    EXPECT_DOUBLE_EQ(4.0, pipe.getGeom()->getBody()->m_aSolids[0]->m_fSize1);
    EXPECT_TRUE(Near(AcGePoint3d(110 - 2, 6 - 2, 58 - 2), Extents(pipe.Solid(0)).minPoint()));

    // Without a recipe the solids go; without geometry nothing happens.
    pipe.setGeom()->setBody(nullptr);
    pipe.RecalcLayout();
    EXPECT_EQ(0, pipe.SolidSize());
    CVrexPipe empty;
    empty.RecalcLayout();
    empty.Scale(2.0);
    EXPECT_EQ(0, empty.SolidSize());
    EXPECT_EQ(nullptr, empty.getGeometry());
}

TEST_F(VrexPipeSolidsTest, SamplePipesShowTheirBoredSolidsInAShadedPass)
{
    // The host program's standard display shows the sample pipes' meshes; a shaded pass shows
    // their solids: the outside with the bore taken out, from joint to joint, in the pipe's colour.
    std::vector<std::unique_ptr<AcDbEntity>> samples = SampleObjectsOf(L"CVrexPipe");
    ASSERT_EQ(2u, samples.size());
    for (std::unique_ptr<AcDbEntity>& pSample : samples) {
        CVrexPipe* pPipe = CVrexPipe::cast(pSample.get());
        ASSERT_NE(nullptr, pPipe);
        pPipe->setColorIndex(5);
        HostGiRecording rec;
        HostWorldDraw draw(&rec);
        draw.setRegenType(kAcGiHideOrShadeCommand);
        EXPECT_TRUE(pPipe->subWorldDraw(&draw));
        ASSERT_EQ(1, pPipe->SolidSize());
        const AcDb3dSolid& solid = *pPipe->Solid(0);
        EXPECT_EQ(5, solid.colorIndex());
        EXPECT_EQ(1, rec.count(HostGiPrimitive::kShell));  // the solid's one box, not the two meshes

        std::vector<std::wstring> steps;
        double fOper = -1;
        for (const HostSolidStep& step : solid.recipe()) {
            steps.push_back(step.operation);
            if (step.operation == L"booleanOper") fOper = step.values.at(0);
        }
        EXPECT_EQ(L"createSweptSolid", steps.at(0));
        EXPECT_EQ(double(AcDb::kBoolSubtract), fOper);

        const AcDbExtents e = Extents(&solid);
        ASSERT_EQ(2, pPipe->ConnectorSize());
        for (int i = 0; i < 2; ++i) {
            const CGeomPoint3d& pt = pPipe->Connector(i)->m_ptOrigin;
            SCOPED_TRACE(i);
            EXPECT_LE(e.minPoint().x - kTol, pt.x);
            EXPECT_LE(e.minPoint().y - kTol, pt.y);
            EXPECT_GE(e.maxPoint().x + kTol, pt.x);
            EXPECT_GE(e.maxPoint().y + kTol, pt.y);
        }
    }
}
