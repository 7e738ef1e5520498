// CVrexPipe: the host solids of the body recipe. Every builder works in the recipe's own
// coordinates (those of the pipe's insertion frame, which a transform of the pipe moves while the
// recipe stays); RecalcLayout combines the solids by the recipe's operations and moves them into
// the drawing with the frame at the end.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "GeomArc.h"
#include "GeomBody.h"
#include "GeomConst.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomSolid.h"
#include "VrexGeomMap.h"
#include "VrexPipe.h"
#include "host/solid3d.h"

namespace {

// The lofted circles are drawn in by this much, so that a loft between two circles of the pipe's
// own size does not touch the faces of the solids it is united with.
const double kLoftInset = 1e-4;

const double kCos30 = std::cos(GeomConst::kPi / 6.0);
const double kCos22_5 = std::cos(GeomConst::kPi / 8.0);

// The plane frame of a path: origin at the first curve's start, X along that curve, Z the normal
// of the plane that holds the whole path. The matrix maps the frame onto the world's, so that the
// path lies in the XY plane and leaves the origin along +X. False for a path on no plane.
bool PlaneMatrix(const CGeomSolid& solid, CGeomMatrix3d& mPlane)
{
    CGeomVector3d vNormal;
    if (solid.m_aPath.length() == 0 || solid.m_aPath[0] == nullptr || !solid.GetNormal(vNormal)) return false;
    const CGeomLine& first = *solid.m_aPath[0];
    const CGeomVector3d vAlong = first.GetDirection();
    mPlane = CGeomMatrix3d::alignCoordSys(first.GetStart(), vAlong, vNormal.crossProduct(vAlong), vNormal,
                                          CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                          CGeomVector3d::kZAxis);
    return true;
}

// A copy of one curve of the path moved by the matrix; null for a curve that cannot be copied.
std::unique_ptr<CGeomLine> CurveCopy(const CGeomLine* pCurve, const CGeomMatrix3d& m)
{
    std::unique_ptr<CGeomLine> pCopy(pCurve != nullptr ? pCurve->MakeCopy() : nullptr);
    if (pCopy) pCopy->transformBy(m);
    return pCopy;
}

double Bulge(const CGeomLine& curve)
{
    return curve.IsArc() ? static_cast<const CGeomArc&>(curve).GetBulge() : 0.0;
}

// The path as an open lightweight polyline in the plane frame: one vertex at each curve's start,
// with the curve's bulge, and one at the last curve's finish.
std::unique_ptr<AcDbPolyline> PathPolyline(const CGeomSolid& solid, const CGeomMatrix3d& mPlane)
{
    const int nCurves = solid.m_aPath.length();
    auto pPath = std::make_unique<AcDbPolyline>(unsigned(nCurves + 1));
    CGeomPoint3d ptFinish;
    bool bAny = false;
    for (int i = 0; i < nCurves; ++i) {
        const std::unique_ptr<CGeomLine> pCopy = CurveCopy(solid.m_aPath[i], mPlane);
        if (!pCopy) continue;
        const CGeomPoint3d ptStart = pCopy->GetStart();
        pPath->addVertexAt(pPath->numVerts(), AcGePoint2d(ptStart.x, ptStart.y), Bulge(*pCopy), -1.0, -1.0);
        ptFinish = pCopy->GetFinish();
        bAny = true;
    }
    if (bAny) pPath->addVertexAt(pPath->numVerts(), AcGePoint2d(ptFinish.x, ptFinish.y), 0.0, -1.0, -1.0);
    return pPath;
}

// An angle in [0, 2 pi); 0 for one that is not finite.
double NormalAngle(double fAngle)
{
    if (!std::isfinite(fAngle)) return 0.0;
    double f = std::fmod(fAngle, GeomConst::kTwoPi);
    if (f < 0.0) f += GeomConst::kTwoPi;
    return f;
}

// One curve of the path as a host curve in the path's own coordinates. An arc is the host arc
// through the curve's start, its stored point and its finish: the three-point arc gives the
// centre, radius and the normal that makes the run counter-clockwise, and the host measures the
// start and end angles about that normal from its arbitrary X axis.
std::unique_ptr<AcDbCurve> HostCurve(const CGeomLine& curve)
{
    const AcGePoint3d ptStart = CVrexGeomMap::point(curve.GetStart());
    const AcGePoint3d ptFinish = CVrexGeomMap::point(curve.GetFinish());
    if (!curve.IsArc()) return std::make_unique<AcDbLine>(ptStart, ptFinish);
    const AcGeCircArc3d arc(ptStart, CVrexGeomMap::point(static_cast<const CGeomArc&>(curve).GetPoint()),
                            ptFinish);
    const AcGeVector3d vNormal = arc.normal();
    const AcGeVector3d vX = vNormal.perpVector().normal();
    const AcGeVector3d vY = vNormal.crossProduct(vX);
    auto angleOf = [&](const AcGePoint3d& pt) {
        const AcGeVector3d v = pt - arc.center();
        return NormalAngle(std::atan2(v.dotProduct(vY), v.dotProduct(vX)));
    };
    return std::make_unique<AcDbArc>(arc.center(), vNormal, arc.radius(), angleOf(ptStart),
                                     angleOf(ptFinish));
}

// The profile swept along the path, its first vertex at the origin of the XY plane. On a plane
// path the whole path is one polyline in the plane frame; otherwise each curve is swept on its own
// and the pieces that the host builds are united.
AcDb3dSolid* SweepAlongPath(const CGeomSolid& solid, AcDbEntity& profile)
{
    AcDbSweepOptions options;
    options.setAlign(AcDbSweepOptions::kAlignSweepEntityToPath);

    CGeomMatrix3d mPlane;
    if (PlaneMatrix(solid, mPlane)) {
        const std::unique_ptr<AcDbPolyline> pPath = PathPolyline(solid, mPlane);
        auto pSolid = std::make_unique<AcDb3dSolid>();
        if (pSolid->createSweptSolid(&profile, pPath.get(), options) != Acad::eOk) return nullptr;
        pSolid->transformBy(CVrexGeomMap::matrix(mPlane).inverse());
        return pSolid.release();
    }

    std::unique_ptr<AcDb3dSolid> pResult;
    for (int i = 0; i < solid.m_aPath.length(); ++i) {
        if (solid.m_aPath[i] == nullptr) continue;
        const std::unique_ptr<AcDbCurve> pCurve = HostCurve(*solid.m_aPath[i]);
        auto pPiece = std::make_unique<AcDb3dSolid>();
        if (pPiece->createSweptSolid(&profile, pCurve.get(), options) != Acad::eOk) continue;
        if (!pResult)
            pResult = std::move(pPiece);
        else
            pResult->booleanOper(AcDb::kBoolUnite, pPiece.get());
    }
    return pResult.release();
}

// A closed polyline of the given number of corners at the radius, the first corner a turn from
// the X axis and each next corner a turn further, every corner inserted before the others.
std::unique_ptr<AcDbPolyline> RegularPolygon(int nCorners, double fRadius)
{
    auto pProfile = std::make_unique<AcDbPolyline>(unsigned(nCorners));
    const double fTurn = GeomConst::kTwoPi / nCorners;
    AcGeVector3d v(fRadius, 0.0, 0.0);
    for (int i = 0; i < nCorners; ++i) {
        v.rotateBy(fTurn, AcGeVector3d::kZAxis);
        pProfile->addVertexAt(0, AcGePoint2d(v.x, v.y), 0.0, -1.0, -1.0);
    }
    pProfile->setClosed(true);
    return pProfile;
}

// The tangent of a curve in the plane frame at its start or its finish.
CGeomVector3d EndTangent(const CGeomLine& curve, bool bFinish)
{
    if (!curve.IsArc()) return curve.GetDirection();
    const CGeomArc& arc = static_cast<const CGeomArc&>(curve);
    return arc.GetNormal().crossProduct((bFinish ? arc.GetFinish() : arc.GetStart()) - arc.GetCenter());
}

// The world frame placed with the given origin and axes.
AcGeMatrix3d FrameMatrix(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vX, const CGeomVector3d& vY,
                         const CGeomVector3d& vZ)
{
    AcGeMatrix3d m;
    m.setCoordSystem(CVrexGeomMap::point(ptOrigin), CVrexGeomMap::vector(vX), CVrexGeomMap::vector(vY),
                     CVrexGeomMap::vector(vZ));
    return m;
}

}  // namespace

// ------------------------------------------------------------------ builders

AcDb3dSolid* CVrexPipe::CreateSolidSweepCircle(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_SWEEPCIRCLE) return nullptr;
    AcDbCircle profile(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, pSolid->m_fSize1 * 0.5);
    return SweepAlongPath(*pSolid, profile);
}

AcDb3dSolid* CVrexPipe::CreateSolidSweepRect(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_SWEEPRECT || pSolid->m_aPath.length() == 0)
        return nullptr;
    // A corner, not the centre, at the origin.
    const double w = pSolid->m_fSize1, h = pSolid->m_fSize2;
    AcDbPolyline profile(4);
    for (const AcGePoint2d& pt : {AcGePoint2d(0, 0), AcGePoint2d(w, 0), AcGePoint2d(w, h), AcGePoint2d(0, h)})
        profile.addVertexAt(profile.numVerts(), pt, 0.0, -1.0, -1.0);
    profile.setClosed(true);
    return SweepAlongPath(*pSolid, profile);
}

AcDb3dSolid* CVrexPipe::CreateSolidSweepHex(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_SWEEPHEX) return nullptr;
    // Corners on the X axis, flats parallel to it the first size apart.
    const std::unique_ptr<AcDbPolyline> pProfile = RegularPolygon(6, pSolid->m_fSize1 / (2.0 * kCos30));
    return SweepAlongPath(*pSolid, *pProfile);
}

AcDb3dSolid* CVrexPipe::CreateSolidSweepOct(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_SWEEPOCT) return nullptr;
    // Corners on the X and Y axes, flats the first size apart.
    const std::unique_ptr<AcDbPolyline> pProfile = RegularPolygon(8, pSolid->m_fSize1 / (2.0 * kCos22_5));
    return SweepAlongPath(*pSolid, *pProfile);
}

AcDb3dSolid* CVrexPipe::CreateSolidLoftCircleCircle(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_LOFTCIRCLECIRCLE) return nullptr;
    CGeomMatrix3d mPlane;
    if (!PlaneMatrix(*pSolid, mPlane)) return nullptr;
    const std::unique_ptr<AcDbPolyline> pPath = PathPolyline(*pSolid, mPlane);
    const std::unique_ptr<CGeomLine> pFirst = CurveCopy(pSolid->m_aPath[0], mPlane);
    const std::unique_ptr<CGeomLine> pLast = CurveCopy(pSolid->m_aPath[pSolid->m_aPath.length() - 1], mPlane);
    if (!pFirst || !pLast) return nullptr;

    // A direction of zero length is the path's own tangent there.
    CGeomVector3d vStart = pSolid->m_vDir1;
    vStart.transformBy(mPlane);
    if (vStart.isZeroLength(GeomConst::kFixedEps)) vStart = EndTangent(*pFirst, false);
    CGeomVector3d vEnd = pSolid->m_vDir2;
    vEnd.transformBy(mPlane);
    if (vEnd.isZeroLength(GeomConst::kFixedEps)) vEnd = EndTangent(*pLast, true);

    AcDbCircle start(CVrexGeomMap::point(pFirst->GetStart()), CVrexGeomMap::vector(vStart),
                     pSolid->m_fSize1 * 0.5 - kLoftInset);
    AcDbCircle end(CVrexGeomMap::point(pLast->GetFinish()), CVrexGeomMap::vector(vEnd),
                   pSolid->m_fSize3 * 0.5 - kLoftInset);
    AcArray<AcDbEntity*> aSections;
    aSections.append(&start);
    aSections.append(&end);
    AcArray<AcDbEntity*> aGuides;
    AcDbLoftOptions options;
    auto pResult = std::make_unique<AcDb3dSolid>();
    // A loft the host cannot lead along the path is tried once more without it.
    if (pResult->createLoftedSolid(aSections, aGuides, pPath.get(), options) != Acad::eOk &&
        pResult->createLoftedSolid(aSections, aGuides, nullptr, options) != Acad::eOk)
        return nullptr;
    pResult->transformBy(CVrexGeomMap::matrix(mPlane).inverse());
    return pResult.release();
}

AcDb3dSolid* CVrexPipe::CreateSolidBox(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_BOX) return nullptr;
    CGeomVector3d vNormal;
    if (pSolid->m_aPath.length() == 0 || pSolid->m_aPath[0] == nullptr || !pSolid->GetNormal(vNormal))
        return nullptr;
    const CGeomLine& first = *pSolid->m_aPath[0];
    auto pResult = std::make_unique<AcDb3dSolid>();
    if (pResult->createBox(pSolid->m_fSize1, pSolid->m_fSize2, first.GetLength()) != Acad::eOk)
        return nullptr;
    // Centred on the first curve's start, its length along the curve.
    const CGeomVector3d vAlong = first.GetDirection();
    pResult->transformBy(FrameMatrix(first.GetStart(), vNormal, vAlong.crossProduct(vNormal), vAlong));
    return pResult.release();
}

AcDb3dSolid* CVrexPipe::CreateSolidSphere(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_SPHERE || pSolid->m_aPath.length() == 0 ||
        pSolid->m_aPath[0] == nullptr)
        return nullptr;
    auto pResult = std::make_unique<AcDb3dSolid>();
    if (pResult->createSphere(pSolid->m_fSize1 * 0.5) != Acad::eOk) return nullptr;
    pResult->transformBy(
        AcGeMatrix3d::translation(CVrexGeomMap::point(pSolid->m_aPath[0]->GetFinish()).asVector()));
    return pResult.release();
}

AcDb3dSolid* CVrexPipe::CreateSolidFrustum(CGeomSolid* pSolid)
{
    if (pSolid == nullptr || pSolid->m_nType != GEOMSOLID_FRUSTUM || pSolid->m_aPath.length() == 0 ||
        pSolid->m_aPath[0] == nullptr || pSolid->m_aPath[0]->IsArc())
        return nullptr;
    const CGeomLine& line = *pSolid->m_aPath[0];
    auto pResult = std::make_unique<AcDb3dSolid>();
    if (pResult->createFrustum(line.GetLength(), pSolid->m_fSize1 * 0.5, pSolid->m_fSize2 * 0.5,
                               pSolid->m_fSize3 * 0.5) != Acad::eOk)
        return nullptr;
    // The host's frustum stands centred on its origin along +Z: the base goes to the line's
    // start, the top to its finish.
    const CGeomVector3d vZ = line.GetDirection();
    const CGeomVector3d vX = vZ.perpVector().normal(GeomConst::kFixedEps);
    const CGeomVector3d vY = vZ.crossProduct(vX).normal(GeomConst::kFixedEps);
    pResult->transformBy(FrameMatrix(line.GetMidPoint(), vX, vY, vZ));
    return pResult.release();
}

AcDb3dSolid* CVrexPipe::CreateSolid(CGeomSolid* pSolid)
{
    if (pSolid == nullptr) return nullptr;
    switch (pSolid->m_nType) {
        case GEOMSOLID_SWEEPCIRCLE:
            return CreateSolidSweepCircle(pSolid);
        case GEOMSOLID_SWEEPRECT:
            return CreateSolidSweepRect(pSolid);
        case GEOMSOLID_LOFTCIRCLECIRCLE:
            return CreateSolidLoftCircleCircle(pSolid);
        case GEOMSOLID_FRUSTUM:
            return CreateSolidFrustum(pSolid);
        case GEOMSOLID_BOX:
            return CreateSolidBox(pSolid);
        case GEOMSOLID_SWEEPHEX:
            return CreateSolidSweepHex(pSolid);
        case GEOMSOLID_SWEEPOCT:
            return CreateSolidSweepOct(pSolid);
        case GEOMSOLID_SPHERE:
            return CreateSolidSphere(pSolid);
        default:
            return nullptr;
    }
}

// ------------------------------------------------------------------ the recipe

void CVrexPipe::RecalcLayout()
{
    const CGeomEntPipe* pPipe = getGeom();
    if (pPipe == nullptr) return;
    const CGeomShell& frame = *pPipe->m_pShell;
    const AcGeMatrix3d mAxis = FrameMatrix(frame.m_ptOrigin, frame.m_vXDir,
                                           frame.m_vZDir.crossProduct(frame.m_vXDir), frame.m_vZDir);
    deleteSolids();
    const CGeomBody* pBody = pPipe->getBody();
    if (pBody == nullptr) return;

    // The solids built, under their names, in recipe order.
    std::vector<std::pair<CString, std::unique_ptr<AcDb3dSolid>>> aBuilt;
    for (int i = 0; i < pBody->m_aSolids.length(); ++i) {
        CGeomSolid* pSolid = pBody->m_aSolids[i];
        std::unique_ptr<AcDb3dSolid> pBuilt(CreateSolid(pSolid));
        if (pBuilt) aBuilt.emplace_back(pSolid->m_strName, std::move(pBuilt));
    }
    if (aBuilt.empty()) return;

    auto find = [&aBuilt](const CString& strName) {
        for (size_t i = 0; i < aBuilt.size(); ++i) {
            if (aBuilt[i].first == strName) return int(i);
        }
        return -1;
    };
    for (int i = 0; i < pBody->m_aOpers.length(); ++i) {
        const CGeomSolidOper* pOper = pBody->m_aOpers[i];
        if (pOper == nullptr) continue;
        const int nTarget = find(pOper->m_strTarget);
        const int nTool = find(pOper->m_strTool);
        // A step naming one solid twice would combine the solid with itself: it does nothing.
        if (nTarget < 0 || nTool < 0 || nTarget == nTool) continue;
        AcDb3dSolid* pTarget = aBuilt[size_t(nTarget)].second.get();
        if (pOper->m_nOper == GEOMSOLIDOPER_UNITE || pOper->m_nOper == GEOMSOLIDOPER_SUBTRACT) {
            pTarget->booleanOper(AcDb::BoolOperType(pOper->m_nOper), aBuilt[size_t(nTool)].second.get());
            pTarget->cleanBody();
        }
        // The tool is used up either way.
        aBuilt.erase(aBuilt.begin() + nTool);
    }

    for (auto& built : aBuilt) {
        built.second->transformBy(mAxis);
        m_aSolids.append(built.second.release());
    }
}
