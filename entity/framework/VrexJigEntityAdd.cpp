// CVrexJigEntity: the converters that append the line work of host entities, kernel geometry and
// ZoltEntity's objects to the preview. Objects of ZoltEntity are read through their kernel
// geometry, so each converter takes any host entity whose geometry is of its kind.

#include <cmath>

#include "GeomAccFitBase.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomArc.h"
#include "GeomCut.h"
#include "GeomDuctNode.h"
#include "GeomDuctTap.h"
#include "GeomEntCeil.h"
#include "GeomEntCross.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomEntLayout.h"
#include "GeomEntReport.h"
#include "GeomEntSpool.h"
#include "GeomEntTag.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "VrexEntity.h"
#include "VrexGeomMap.h"
#include "VrexJigEntity.h"
#include "host/entities.h"

namespace {

// Turns host entities, kernel shapes and product objects into lines and arcs collected in one
// wire, m_wire. The public converters assert write access first, then fetch the source's geometry
// and append new items, so successive calls accumulate and nothing here empties the wire. Mesh
// sources are built into a temporary shell whose edges go through appendShellEdges, while sheets
// and report pages become rectangles through appendBox. Repeated edges are appended as they come,
// and the viewport drawing leaves out those that coincide in the view.
const double kPi = 3.14159265358979323846;

// The entity's geometry as the kernel class, or null.
template <class Geometry>
const Geometry* GeometryOf(const CVrexEntity* pEntity)
{
    // A null entity and geometry of another kind both end as null, so callers need a single test
    // before they add anything.
    return pEntity != nullptr ? Geometry::cast(pEntity->getGeometry()) : nullptr;
}

// The map from the world frame onto an object's placement frame.
CGeomMatrix3d ToPlacement(const CGeomAxis& frame)
{
    // The world origin goes to the frame's origin and the world axes to the frame's axes. A flat
    // point (2, 3, 0) therefore lands at the origin plus 2 along the frame's X and 3 along its Y.
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0),
                                        CGeomVector3d(0, 0, 1), frame.m_ptOrigin, frame.m_vXDir,
                                        frame.vYDir(), frame.m_vZDir);
}

}  // namespace

// Leaves the write check to its callers, which have all made it before they get here.
void CVrexJigEntity::appendShellEdges(const CGeomShell& shell)
{
    const int nPoints = shell.m_aPoints.length();
    for (int i = 0; i < shell.m_aEdges.length(); ++i) {
        // Both indices must lie in 0 to nPoints - 1, so with 8 points an edge naming point 8 is
        // skipped while the other edges are still added.
        const CGeomEdge& edge = shell.m_aEdges[i];
        if (edge.m_nPoint1 < 0 || edge.m_nPoint2 < 0 || edge.m_nPoint1 >= nPoints ||
            edge.m_nPoint2 >= nPoints)
            continue;
        m_wire.appendLine(new CGeomLine(shell.m_aPoints[edge.m_nPoint1], shell.m_aPoints[edge.m_nPoint2]));
    }
}

// The corners must come in order round the outline, since each is joined to the next. The modulo
// closes the loop: at i = 3 the line runs from corner 3 back to corner 0.
void CVrexJigEntity::appendBox(const CGeomMatrix3d& mat, const CGeomPoint3d aCorners[4])
{
    for (int i = 0; i < 4; ++i)
        m_wire.appendLine(new CGeomLine(mat * aCorners[i], mat * aCorners[(i + 1) % 4]));
}

// ------------------------------------------------------------------ host entities

void CVrexJigEntity::AddAcDbLine(const AcDbLine* pLine)
{
    // Write access is asserted before the null test, so even a call that adds nothing needs the
    // entity open for write.
    assertWriteEnabled();
    if (pLine == nullptr) return;
    m_wire.appendLine(
        new CGeomLine(CVrexGeomMap::point(pLine->startPoint()), CVrexGeomMap::point(pLine->endPoint())));
}

void CVrexJigEntity::AddAcDbCircle(const AcDbCircle* pCircle)
{
    assertWriteEnabled();
    if (pCircle == nullptr) return;
    AcGePoint3d aPoints[5];
    // Samples the circle at 0, pi/2, pi, 3pi/2 and 2pi. All five points are read before anything
    // is appended, so a failed evaluation leaves the wire unchanged instead of holding half a
    // circle.
    for (int i = 0; i < 5; ++i) {
        if (pCircle->getPointAtParam(i * kPi / 2.0, aPoints[i]) != Acad::eOk) return;
    }
    CGeomPoint3d aAt[5];
    for (int i = 0; i < 5; ++i) aAt[i] = CVrexGeomMap::point(aPoints[i]);
    // Each arc is given by its start, a point on it and its end. One arc could not cover the full
    // circle this way, because its start and end would coincide and leave the circle undetermined.
    m_wire.appendLine(new CGeomArc(aAt[0], aAt[1], aAt[2]));
    m_wire.appendLine(new CGeomArc(aAt[2], aAt[3], aAt[4]));
}

void CVrexJigEntity::AddAcDbDimension(const AcDbDimension* pDim)
{
    assertWriteEnabled();
    if (pDim == nullptr) return;
    AcGePoint3d ptFirst;
    AcGePoint3d ptSecond;
    // The rotated and aligned kinds are separate host classes, each with its own extension line
    // points, so each needs its own cast. Any other kind of dimension returns without adding a
    // line.
    if (const AcDbRotatedDimension* pRotated = AcDbRotatedDimension::cast(pDim)) {
        ptFirst = pRotated->xLine1Point();
        ptSecond = pRotated->xLine2Point();
    } else if (const AcDbAlignedDimension* pAligned = AcDbAlignedDimension::cast(pDim)) {
        ptFirst = pAligned->xLine1Point();
        ptSecond = pAligned->xLine2Point();
    } else {
        return;
    }
    const CGeomPoint3d ptText = CVrexGeomMap::point(pDim->textPosition());
    m_wire.appendLine(new CGeomLine(CVrexGeomMap::point(ptFirst), ptText));
    m_wire.appendLine(new CGeomLine(ptText, CVrexGeomMap::point(ptSecond)));
}

// ------------------------------------------------------------------ kernel geometry

void CVrexJigEntity::AddGeomLine(const CGeomLine& line)
{
    assertWriteEnabled();
    // The wire keeps the item it is handed, so it gets a copy and the caller's line stays the
    // caller's.
    m_wire.appendLine(line.MakeCopy());
}

void CVrexJigEntity::AddGeomCut(const CGeomCut& cut)
{
    assertWriteEnabled();
    for (int i = 0; i < cut.length(); ++i) {
        if (cut[i] != nullptr) m_wire.appendLine(cut[i]->MakeCopy());
    }
}

void CVrexJigEntity::AddGeomWire(const CGeomWire& wire)
{
    assertWriteEnabled();
    // Copied before appending: the wire may be this preview's own.
    const CGeomWire copy(wire);
    // Looping over the copy fixes the count. If the preview's own wire were walked directly, each
    // append would lengthen it and the loop would not end; with the copy, a wire of 3 items ends
    // with 6.
    for (int i = 0; i < copy.m_aItems.length(); ++i) {
        if (copy.m_aItems[i] != nullptr) m_wire.appendLine(copy.m_aItems[i]->MakeCopy());
    }
}

void CVrexJigEntity::AddGeomShell(const CGeomShell& shell)
{
    assertWriteEnabled();
    appendShellEdges(shell);
}

// ------------------------------------------------------------------ objects of ZoltEntity

void CVrexJigEntity::AddEntity(const CVrexEntity* pEntity)
{
    assertWriteEnabled();
    const CGeomEntity* pGeometry = pEntity != nullptr ? pEntity->getGeometry() : nullptr;
    if (pGeometry == nullptr) return;
    // The shell is only scratch space: its edges are copied out as separate lines before it goes
    // out of scope.
    CGeomShell shell;
    pGeometry->CreateFullShell(shell);
    appendShellEdges(shell);
}

void CVrexJigEntity::AddCeilEntity(const CVrexEntity* pCeil)
{
    assertWriteEnabled();
    const CGeomEntCeil* pGeometry = GeometryOf<CGeomEntCeil>(pCeil);
    if (pGeometry == nullptr) return;
    // Runs after the kind test, so an entity that is not a ceiling does not get even its mesh
    // edges added.
    AddEntity(pCeil);
    if (pGeometry->m_pWire != nullptr) AddGeomWire(*pGeometry->m_pWire);
}

void CVrexJigEntity::AddAccessory(const CGeomAccFitBase* pAccessory)
{
    assertWriteEnabled();
    if (pAccessory == nullptr) return;
    CGeomShell shell;
    pAccessory->CreateFullShell(shell);
    appendShellEdges(shell);
}

void CVrexJigEntity::AddLayoutEntity(const CVrexEntity* pLayout)
{
    assertWriteEnabled();
    const CGeomEntLayout* pGeometry = GeometryOf<CGeomEntLayout>(pLayout);
    if (pGeometry == nullptr) return;
    const CGeomPoint3d ptStart = pGeometry->getStart();
    const CGeomPoint3d ptFinish = pGeometry->getFinish();
    // Ends closer than the point tolerance count as coinciding, since a line that short would not
    // be visible.
    if (!ptStart.isEqualTo(ptFinish, CGeomFunc3d::g_fTolerance)) {
        m_wire.appendLine(new CGeomLine(ptStart, ptFinish));
        return;
    }
    // A layout of no length shows as a small circle, in drawing units.
    const CGeomVector3d x(0.5, 0, 0);
    const CGeomVector3d y(0, 0.5, 0);
    // Two half circles parallel to the world XY plane. For a start of (10, 5, 0), the first runs
    // from (10.5, 5, 0) through (10, 5.5, 0) to (9.5, 5, 0), and the second returns through (10,
    // 4.5, 0).
    m_wire.appendLine(new CGeomArc(ptStart + x, ptStart + y, ptStart - x));
    m_wire.appendLine(new CGeomArc(ptStart - x, ptStart - y, ptStart + x));
}

void CVrexJigEntity::AddTagEntity(const CVrexEntity* pTag)
{
    assertWriteEnabled();
    const CGeomEntTag* pGeometry = GeometryOf<CGeomEntTag>(pTag);
    if (pGeometry == nullptr) return;
    // Carries the flat cell coordinates, with z = 0, to the tag's place in the drawing. The frame
    // outline below is built with the same matrix.
    const CGeomMatrix3d grid = pGeometry->GetGridMatrix();
    for (int i = 0; i < pGeometry->m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = pGeometry->m_aFields[i];
        if (field.m_text.isEmpty()) continue;
        const double x1 = field.m_ptFirst.x;
        const double y1 = field.m_ptFirst.y;
        const double x2 = field.m_ptSecond.x;
        const double y2 = field.m_ptSecond.y;
        // The four sides follow from two opposite corners, so it does not matter which of them is
        // the lower or the left one.
        const CGeomPoint3d aEnds[4][2] = {{{x1, y1, 0}, {x2, y1, 0}},
                                          {{x2, y1, 0}, {x2, y2, 0}},
                                          {{x2, y2, 0}, {x1, y2, 0}},
                                          {{x1, y1, 0}, {x1, y2, 0}}};
        for (const auto& aLine : aEnds) m_wire.appendLine(new CGeomLine(grid * aLine[0], grid * aLine[1]));
    }
    // Leader vertices are used as stored, without the grid matrix. A leader of n vertices gives n
    // - 1 lines, and one with fewer than two gives none.
    const AcMemArray<CGeomPoint3d>& aLeader = pGeometry->m_pLeader->m_aVertex;
    for (int i = 1; i < aLeader.length(); ++i) m_wire.appendLine(new CGeomLine(aLeader[i - 1], aLeader[i]));
    CGeomCut outline;
    if (pGeometry->m_pFrame->createFrame(outline, pGeometry->m_strFrameType, pGeometry->GetTagSize(), grid,
                                         0))
        AddGeomCut(outline);
}

void CVrexJigEntity::AddSpoolEntity(const CVrexEntity* pSpool)
{
    assertWriteEnabled();
    const CGeomEntSpool* pGeometry = GeometryOf<CGeomEntSpool>(pSpool);
    if (pGeometry == nullptr) return;
    const CGeomMatrix3d toSheet = ToPlacement(*pGeometry->m_pShell);
    // The cell side is in drawing units, as the sheet places its faces.
    const double k = pGeometry->m_fCell;
    for (int i = 0; i < pGeometry->m_aFace.length(); ++i) {
        const CGeomAccSpoolFace* pFace = pGeometry->m_aFace[i];
        if (pFace == nullptr) continue;
        const RECT& rc = pFace->m_rcCell;
        // The rectangle counts cells, with rows growing downwards, so the vertical values are
        // negated to run down the sheet's Y axis. With k = 5, left 2, top 1, right 6 and bottom 4
        // give x from 10 to 30 and y from -5 to -20.
        const double l = k * rc.left;
        const double t = -k * rc.top;
        const double r = k * rc.right;
        const double b = -k * rc.bottom;
        const CGeomPoint3d aCorners[4] = {{l, t, 0}, {l, b, 0}, {r, b, 0}, {r, t, 0}};
        appendBox(toSheet, aCorners);
    }
}

void CVrexJigEntity::AddReportEntity(const CVrexEntity* pReport)
{
    assertWriteEnabled();
    const CGeomEntReport* pGeometry = GeometryOf<CGeomEntReport>(pReport);
    if (pGeometry == nullptr) return;
    const CGeomMatrix3d toReport = ToPlacement(*pGeometry->m_pShell);
    const double fUnit = pGeometry->m_head.m_fUnit * CGeomMeasure::ScaleLength();
    // The column widths belong to the report head, so one total serves every page; heights are
    // summed page by page. Widths 20, 30 and 50 with fUnit 0.1 make a page 10 wide.
    double fWidth = 0.0;
    for (int i = 0; i < pGeometry->m_head.m_aColWidth.length(); ++i)
        fWidth += pGeometry->m_head.m_aColWidth[i];
    fWidth *= fUnit;
    for (int i = 0; i < pGeometry->m_aPage.length(); ++i) {
        const CGeomAccReportPage& page = pGeometry->m_aPage[i];
        double fHeight = 0.0;
        for (int j = 0; j < page.m_aRowHeight.length(); ++j) fHeight += page.m_aRowHeight[j];
        fHeight *= fUnit;
        // The page offset is expressed in the report's axes, so a copy is turned into world
        // directions first. The product then places a corner in the report frame before shifting
        // it. The offset is not multiplied by fUnit, unlike the widths and heights.
        CGeomVector3d vOffset = page.m_vOffset;
        vOffset.transformBy(toReport);
        const CGeomMatrix3d toPage = CGeomMatrix3d::translation(vOffset) * toReport;
        const CGeomPoint3d aCorners[4] = {{0, 0, 0}, {fWidth, 0, 0}, {fWidth, -fHeight, 0}, {0, -fHeight, 0}};
        appendBox(toPage, aCorners);
    }
}

void CVrexJigEntity::AddCrossEntity(const CVrexEntity* pCross)
{
    assertWriteEnabled();
    const CGeomEntCross* pGeometry = GeometryOf<CGeomEntCross>(pCross);
    if (pGeometry == nullptr) return;
    const CGeomMatrix3d toCross = pGeometry->getCrossMatrix();
    // Remembers where this section's items begin, because the wire may already hold others. With
    // 10 items present and 6 edges added, only items 10 to 15 are transformed below.
    const int nFirst = m_wire.m_aItems.length();
    for (int i = 0; i < pGeometry->m_aCross.length(); ++i) {
        const CGeomAccCrossObj& object = pGeometry->m_aCross[i];
        for (int j = 0; j < object.m_aShell.length(); ++j) appendShellEdges(object.m_aShell[j]);
    }
    for (int i = nFirst; i < m_wire.m_aItems.length(); ++i) m_wire.m_aItems[i]->transformBy(toCross);
    // Appended after the transform loop because its ends are not to be moved by the cross matrix.
    m_wire.appendLine(new CGeomLine(pGeometry->m_ptStart, pGeometry->m_ptEnd));
}

void CVrexJigEntity::AddDuctline(const CVrexEntity* pDuctline)
{
    assertWriteEnabled();
    const CGeomEntDuctline* pGeometry = GeometryOf<CGeomEntDuctline>(pDuctline);
    if (pGeometry == nullptr) return;
    AddDuctline(pGeometry->m_pBase, pGeometry->m_nDrawType == 0);
}

// Walks the node tree depth first: the node's own line, its meshes if wanted, then its line
// children and its taps. A null node ends its branch, so child pointers need no test before the
// recursive call.
void CVrexJigEntity::AddDuctline(const CGeomDuctNode* pNode, int bMeshes)
{
    assertWriteEnabled();
    if (pNode == nullptr) return;
    const auto addMesh = [this](const CGeomEntDuct* pDuct) {
        if (pDuct == nullptr) return;
        CGeomShell shell;
        pDuct->CreateFullShell(shell);
        appendShellEdges(shell);
    };
    m_wire.appendLine(new CGeomLine(pNode->getStartPoint(), pNode->m_ptNode));
    if (bMeshes) {
        addMesh(pNode->m_pNodeDuct);
        for (int i = 0; i < pNode->m_aDuct.length(); ++i) addMesh(pNode->m_aDuct[i]);
    }
    for (int i = 0; i < pNode->sizeNodeLine(); ++i) AddDuctline(pNode->nodeLine(i), bMeshes);
    // A tap is walked as a node too, which adds its line, ducts and children. Its m_pTapDuct is
    // not covered by that walk and is added here, which is why the tap is tested for null before
    // the call.
    for (int i = 0; i < pNode->sizeNodeTap(); ++i) {
        const CGeomDuctTap* pTap = pNode->nodeTap(i);
        if (pTap == nullptr) continue;
        if (bMeshes) addMesh(pTap->m_pTapDuct);
        AddDuctline(pTap, bMeshes);
    }
}
