/*
 * Reads, draws and edits a ceiling whose shape is a cutset: one outer contour and its holes. Open
 * brings records of every accepted version to the same cutset and snap points, then RecalcLayout
 * builds a hatch from them and from the pattern properties. That hatch is not filed by Save; it
 * belongs to this object, is drawn and transformed along with it, and must be rebuilt through
 * RecalcLayout when contours or pattern change. Grips come from the outer contour, snaps from the
 * point lists, and the extents from the wire.
 */
#include "VrexCeil.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GeomArc.h"
#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "GeomWire.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomCut.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"
#include "host/hatch.h"

VREX_DEFINE_ENTITY(CVrexCeil, L"VREX_CEIL")

namespace {

const wchar_t kMarker[] = L"CVrexCeil";
// Save writes this number and Open sends every lower one to openOld. When it is raised, openOld
// needs a case for the number it had before, or those records fall to its default and are refused.
const char kVersion = 6;

// The centre of the box of a face's outer loop; (0,0,0) for a face without usable vertices.
CGeomPoint3d FaceCentre(const CGeomShell& shell, const CGeomFace& face)
{
    // The box starts inside out, so the first usable vertex sets both corners. Vertices (0,0,0),
    // (4,0,0) and (4,2,0) give the centre (2,1,0), which is not the mean of the three.
    const double kStart = 2147483647.0;
    CGeomPoint3d ptMin(kStart, kStart, kStart);
    CGeomPoint3d ptMax(-kStart, -kStart, -kStart);
    bool bAny = false;
    for (int i = 0; i < face.m_aLoop.length(); ++i) {
        const int n = face.m_aLoop[i];
        if (n < 0 || n >= shell.m_aPoints.length()) continue;
        const CGeomPoint3d& pt = shell.m_aPoints[n];
        ptMin = CGeomPoint3d(std::min(ptMin.x, pt.x), std::min(ptMin.y, pt.y), std::min(ptMin.z, pt.z));
        ptMax = CGeomPoint3d(std::max(ptMax.x, pt.x), std::max(ptMax.y, pt.y), std::max(ptMax.z, pt.z));
        bAny = true;
    }
    if (!bAny) return CGeomPoint3d();
    return CGeomPoint3d((ptMin.x + ptMax.x) / 2, (ptMin.y + ptMax.y) / 2, (ptMin.z + ptMax.z) / 2);
}

// One contour as a closed hatch loop in the plane of the insertion frame: its approximation
// without repeated points, made even by the midpoint of its last and first point, then closed
// by the first again. False for a contour that gives fewer than two points.
bool HatchLoop(const CGeomCut& cut, const CGeomMatrix3d& toPlane, AcGePoint2dArray& aLoop)
{
    AcMemArray<CGeomPoint3d> aPoints;
    AcMemArray<CGeomPoint3d> aItem;
    for (int i = 0; i < cut.length(); ++i) {
        const CGeomLine* pItem = cut[i];
        if (pItem == nullptr) continue;
        pItem->Approximate(aItem);
        for (int j = 0; j < aItem.length(); ++j) {
            bool bSeen = false;
            // Each point is compared with all those kept so far, not just the last: that drops the
            // joint shared by neighbouring curves and also the end of the last curve where it
            // meets the start of the first.
            for (int k = 0; k < aPoints.length() && !bSeen; ++k)
                bSeen = aPoints[k].isEqualTo(aItem[j], CGeomFunc3d::g_fTolerance);
            if (!bSeen) aPoints.append(aItem[j]);
        }
    }
    const int n = aPoints.length();
    if (n < 2) return false;
    // A triangle (0,0), (4,0), (0,4) gains (0,2) and so has four points, five with the closing
    // one. The new point is complete before append runs, so the references a and b are not read
    // after the array may have moved.
    if (n % 2 != 0) {
        const CGeomPoint3d& a = aPoints[n - 1];
        const CGeomPoint3d& b = aPoints[0];
        aPoints.append(CGeomPoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
    }
    for (int i = 0; i < aPoints.length(); ++i) {
        const CGeomPoint3d pt = toPlane * aPoints[i];
        aLoop.append(AcGePoint2d(pt.x, pt.y));
    }
    // This closes the loop only if aLoop came in empty; a caller that reuses the array must reset
    // its length first.
    aLoop.append(aLoop[0]);
    return true;
}

}  // namespace

CVrexCeil::CVrexCeil() : m_pHatch(nullptr) {}

// The hatch pointer is not taken from the other object: each object deletes its own, so a shared
// one would be deleted twice. It is null before the assignment below runs.
CVrexCeil::CVrexCeil(const CVrexCeil& other) : CVrexEntityOf(), m_pHatch(nullptr)
{
    CVrexEntity::operator=(other);
}

CVrexCeil::~CVrexCeil()
{
    deleteHatch();
}

void CVrexCeil::deleteHatch()
{
    delete m_pHatch;
    // RecalcLayout can return early after this call, so the pointer must not be left on the
    // deleted hatch.
    m_pHatch = nullptr;
}

// ------------------------------------------------------------------ record

int CVrexCeil::Save(CVrexFiler* pFiler) const
{
    const CGeomEntCeil* pCeil = getGeom();
    if (pFiler == nullptr || pCeil == nullptr) return 0;
    // Open reads these three parts in the same order: the base record, the marker with its
    // version, the ceiling's own geometry. The first failure ends the writing.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pCeil->SaveInternal(pFiler);
}

int CVrexCeil::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntCeil* pCeil = setGeom();
    if (pCeil == nullptr) return 0;
    // openOld appends to these lists, so an object that is read a second time must start with them
    // empty.
    pCeil->m_aSnapPoints.setLogicalLength(0);
    pCeil->m_cutset.clear();
    // A record with a higher version than this code writes is refused, since its layout is unknown
    // here.
    if (cVersion < 0 || cVersion > kVersion) return 0;
    const int bRead = cVersion == kVersion ? pCeil->OpenInternal(pFiler) : openOld(pFiler, *pCeil, cVersion);
    if (!bRead) return 0;
    RecalcLayout();
    return 1;
}

int CVrexCeil::openOld(CVrexFiler* pFiler, CGeomEntCeil& ceil, char cVersion)
{
    // The oldest records had no snap points: the mesh's vertices and the middles of its faces.
    if (cVersion <= 3) {
        // The mesh used here is the one in place after CVrexEntity::Open, which Open has called
        // before this.
        const CGeomShell& shell = *ceil.m_pShell;
        for (int i = 0; i < shell.m_aPoints.length(); ++i) ceil.m_aSnapPoints.append(shell.m_aPoints[i]);
        for (int i = 0; i < shell.m_aFaces.length(); ++i)
            ceil.m_aSnapPoints.append(FaceCentre(shell, shell.m_aFaces[i]));
        // Their wire was the outline (versions 2 and 3 take it over below); records from version 4
        // on file the wire the ceiling draws, so it stays.
    }
    CGeomWire oldWire;
    if (cVersion <= 3) {
        // The curves are copied out before the wire is dropped; pWire is not used after setWire.
        if (const CGeomWire* pWire = ceil.getWire()) oldWire = *pWire;
        ceil.setWire(nullptr);
    }

    switch (cVersion) {
        case 0:
        case 1: {
            if (!VrexBuilding::OpenPoints(pFiler, ceil.m_aPoints)) return 0;
            const int n = ceil.m_aPoints.length();
            if (cVersion == 0 && n > 0) ceil.m_pShell->m_ptOrigin = ceil.m_aPoints[0];
            CGeomWire polygon;
            for (int i = 0; i < n; ++i)
                polygon.appendLine(new CGeomLine(ceil.m_aPoints[i], ceil.m_aPoints[(i + 1) % n]));
            // These versions kept the tile sizes under other names. Width 600 and Height 300
            // become TileLength 600 and TileWidth 300.
            AddPropDouble(L"TileLength", GetPropDouble(L"Width"));
            AddPropDouble(L"TileWidth", GetPropDouble(L"Height"));
            AddPropDouble(L"TileAngle", GetPropDouble(L"CeilAngle"));
            for (int i = 0; i < polygon.m_aItems.length(); ++i)
                ceil.m_cutset.m_cut.append(polygon.m_aItems[i]->MakeCopy());
            ceil.setWire(&polygon);
            return 1;
        }
        case 2:
        case 3:
            // Version 2 has nothing more to read here. In version 3 the cutset is read first, and
            // the old wire's curves are then appended to its outer contour.
            if (cVersion == 3 && !ceil.m_cutset.Open(pFiler)) return 0;
            for (int i = 0; i < oldWire.m_aItems.length(); ++i)
                ceil.m_cutset.m_cut.append(oldWire.m_aItems[i]->MakeCopy());
            return 1;
        case 4: {
            if (!ceil.m_cutset.Open(pFiler)) return 0;
            CGeomCutset outline;
            if (!outline.Open(pFiler)) return 0;
            // Two cutsets are filed one after the other: the holes stay from the first, the outer
            // contour comes from the second. The second must be read whole even though its holes
            // are not used, because the snap points follow it.
            ceil.m_cutset.m_cut = outline.m_cut;
            return VrexBuilding::OpenPoints(pFiler, ceil.m_aSnapPoints);
        }
        case 5:
            return ceil.m_cutset.Open(pFiler) && VrexBuilding::OpenPoints(pFiler, ceil.m_aSnapPoints);
        default:
            return 0;
    }
}

// ------------------------------------------------------------------ the hatch

void CVrexCeil::RecalcLayout()
{
    assertWriteEnabled();
    // The old hatch goes first, so every early return below leaves the ceiling without a hatch
    // rather than with an outdated one.
    deleteHatch();
    const CGeomEntCeil* pCeil = getGeom();
    if (pCeil == nullptr) return;

    // Pattern words are the hatch dialog's own, compared as they are written.
    const CString strType = GetPropString(L"PatternType");
    AcDbHatch::HatchPatternType nType = AcDbHatch::kCustomDefined;
    CString strName = GetPropString(L"PatternName");
    // The case matters: "predefined" matches neither word and stays a custom pattern. For a
    // user-defined pattern the stored name is replaced by _U.
    if (strType == L"UserDefined") {
        nType = AcDbHatch::kUserDefined;
        strName = L"_U";
    } else if (strType == L"Predefined") {
        nType = AcDbHatch::kPreDefined;
    }

    const CGeomAxis& frame = *pCeil->m_pShell;
    // Takes the ceiling's frame to the world XY plane, where the loops can be plain 2D points.
    // With world axes and the origin (100,50,30), the contour point (110,50,30) becomes (10,0).
    const CGeomMatrix3d toPlane = CGeomMatrix3d::alignCoordSys(
        frame.m_ptOrigin, frame.m_vXDir, frame.vYDir(), frame.m_vZDir, CGeomPoint3d::kOrigin,
        CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);

    // Held here until the last line, so each failed step deletes the unfinished hatch.
    std::unique_ptr<AcDbHatch> pHatch(new AcDbHatch());
    if (pHatch->setPattern(nType, strName) != Acad::eOk) return;
    pHatch->setDatabaseDefaults();
    pHatch->setAssociative(false);

    const AcGeDoubleArray aNoBulges;
    AcGePoint2dArray aLoop;
    // The bulge list is empty because HatchLoop has already turned arcs into straight pieces.
    if (HatchLoop(pCeil->m_cutset.m_cut, toPlane, aLoop))
        pHatch->appendLoop(AcDbHatch::kExternal, aLoop, aNoBulges);
    for (int i = 0; i < pCeil->m_cutset.m_aHoles.length(); ++i) {
        aLoop.setLogicalLength(0);
        if (HatchLoop(pCeil->m_cutset.m_aHoles[i], toPlane, aLoop))
            pHatch->appendLoop(AcDbHatch::kDefault, aLoop, aNoBulges);
    }

    double fScale = GetPropDouble(L"PatternScale");
    // A zero or non-finite scale would give no usable pattern, so 1 is used instead.
    if (!std::isfinite(fScale) || GeomConst::nearZero(fScale)) fScale = 1.0;
    double fAngle = GetPropDouble(L"PatternAngle");
    if (!std::isfinite(fAngle)) fAngle = 0.0;
    pHatch->setPatternScale(fScale);
    // The property is in degrees and the hatch takes radians: 45 becomes about 0.785.
    pHatch->setPatternAngle(fAngle * GeomConst::kPi / 180.0);
    // The pattern is set again after the scale and angle, so that its lines are made with them.
    if (pHatch->setPattern(nType, strName) != Acad::eOk) return;
    pHatch->setNormal(AcGeVector3d::kZAxis);
    if (pHatch->evaluateHatch(false) != Acad::eOk) return;

    const CGeomMatrix3d toFrame = CGeomMatrix3d::alignCoordSys(
        CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis,
        frame.m_ptOrigin, frame.m_vXDir, frame.vYDir(), frame.m_vZDir);
    // The hatch was evaluated in the XY plane; the inverse mapping puts it back on the ceiling,
    // whatever its tilt.
    pHatch->transformBy(CVrexGeomMap::matrix(toFrame));
    m_pHatch = pHatch.release();
}

// ------------------------------------------------------------------ drawing and moving

Adesk::Boolean CVrexCeil::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntCeil* pCeil = getGeom();
        if (pCeil == nullptr || pWd == nullptr) return false;
        CVrexGeomShell(pCeil->m_pShell).worldDraw(pWd);
        CVrexGeomWire(pCeil->getWire()).commonDraw(pWd);
        VrexBuilding::DrawHoles(pCeil->m_cutset, pWd);
        if (m_pHatch != nullptr) m_pHatch->worldDraw(pWd);
        return true;
    });
}

Acad::ErrorStatus CVrexCeil::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        CVrexEntity::subTransformBy(xform);
        // The base class knows nothing of the hatch, so it is moved here by the same matrix;
        // without this it would stay behind until the next RecalcLayout.
        if (m_pHatch != nullptr) m_pHatch->transformBy(xform);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexCeil::subGetGeomExtents(AcDbExtents& extents) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntCeil* pCeil = getGeom();
        if (pCeil == nullptr) return Acad::eNoGeometry;
        CGeomPoint3d ptMin;
        CGeomPoint3d ptMax;
        // Only the wire counts towards the box. Without a usable one, the host's own AcDbEntity
        // answer is given, not that of CVrexEntity.
        if (!CGeomWire::MinMaxBox(pCeil->getWire(), ptMin, ptMax))
            return AcDbEntity::subGetGeomExtents(extents);
        extents.set(CVrexGeomMap::point(ptMin), CVrexGeomMap::point(ptMax));
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips and snaps

Acad::ErrorStatus CVrexCeil::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                              int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntCeil* pCeil = getGeom();
        if (pCeil == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        if (pRoom == nullptr) return Acad::eOk;
        const CGeomCut& outline = pCeil->m_cutset.m_cut;
        for (int i = 0; i < outline.length(); ++i) {
            const CGeomLine* pCurve = outline[i];
            if (pCurve == nullptr) continue;
            // Each curve gives two grips, one on its middle and one on its finish. The start needs
            // none, as in a closed contour it is the finish of the curve before. Both carry i, the
            // curve's position in the outline, and skipped null entries still count in it.
            const CGeomPoint3d ptMiddle =
                pCurve->IsArc() ? static_cast<const CGeomArc*>(pCurve)->GetPoint() : pCurve->GetMidPoint();
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(ptMiddle, kGripCeilVertex, i))
                grips.append(pGrip);
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(pCurve->GetFinish(), kGripCeilPoint, i))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexCeil::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntCeil* pCeil = getGeom();
        if (pCeil == nullptr) return Acad::eNoGeometry;
        // The points are gathered in a list of their own, so that AddJigSnapPoints gets this
        // ceiling's points without those already in snapPoints.
        AcGePoint3dArray aPoints;
        if (osnapMode == AcDb::kOsModeEnd)
            CVrexGeomMap::point(pCeil->m_aPoints, aPoints);
        else if (osnapMode == AcDb::kOsModeNode)
            CVrexGeomMap::point(pCeil->m_aSnapPoints, aPoints);
        else
            return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                  snapPoints, geomIds);
        CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        snapPoints.append(aPoints);
        return Acad::eOk;
    });
}
