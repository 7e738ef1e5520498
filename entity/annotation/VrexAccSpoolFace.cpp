/*
 * Turns one spool sheet face into host geometry and snap points. The entry points that take an
 * axis build the sheet frame once and pass it to the overloads that take a matrix. commonDraw
 * picks the content by the face's type, and the border goes on last. The grid rectangle, scaled by
 * the cell size, places the content: reports and pictures hang from its top-left corner, while an
 * image face's items are scaled about the origin and moved to its centre. Snap points use the same
 * matrices as the drawing, so they land on what is shown.
 */
#include "VrexAccSpoolFace.h"

#include <memory>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomCell.h"
#include "GeomEntReport.h"
#include "GeomImage.h"
#include "GeomMeasure.h"
#include "VrexAccReport.h"
#include "VrexCrossSec.h"
#include "VrexGeomImage.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomText.h"
#include "VrexLayerTable.h"
#include "VrexPipe.h"
#include "host/gi.h"

namespace {

// The face rectangle in sheet coordinates.
struct tagFACERECT
{
    // Grid rows count downwards while sheet y runs up, so top and bottom are negated; W and H come
    // from the grid numbers and stay positive when right > left and bottom > top. With left 2, top
    // 1, right 6, bottom 4 and c = 10: x0 = 20, x1 = 60, y0 = -10, y1 = -40, W = 40, H = 30.
    tagFACERECT(const RECT& rc, double c)
        : x0(rc.left * c),
          x1(rc.right * c),
          y0(-rc.top * c),
          y1(-rc.bottom * c),
          W((rc.right - rc.left) * c),
          H((rc.bottom - rc.top) * c)
    {}
    // Top-left, bottom-left, bottom-right, top-right.
    void corners(CGeomPoint3d aCorner[4]) const
    {
        // The order runs round the rectangle, so joining neighbours gives the outline without
        // crossing; the border polyline depends on it.
        aCorner[0] = CGeomPoint3d(x0, y0, 0);
        aCorner[1] = CGeomPoint3d(x0, y1, 0);
        aCorner[2] = CGeomPoint3d(x1, y1, 0);
        aCorner[3] = CGeomPoint3d(x1, y0, 0);
    }
    CGeomVector3d topLeft() const { return CGeomVector3d(x0, y0, 0); }
    CGeomVector3d middle() const { return CGeomVector3d((x0 + x1) / 2, (y0 + y1) / 2, 0); }
    double x0, x1, y0, y1, W, H;
};

// The image face's view into the sheet: scaled about the origin, put at the face's centre, carried
// by the sheet frame.
CGeomMatrix3d ImageMatrix(const CGeomMatrix3d& F, const tagFACERECT& rect, double s)
{
    // The rightmost factor acts first: scale, then move to the middle, then the sheet frame.
    // Scaling after the move would shift the centre as well. With s = 0.1 and a middle of (40,
    // -25), the point (100, 50) becomes (10, 5) and then (50, -20) on the sheet.
    CGeomMatrix3d S;
    S.setToScaling(s, CGeomPoint3d::kOrigin);
    return F * CGeomMatrix3d::translation(rect.middle()) * S;
}

// Asks the context's runtime class, so that drawImage can downcast to the matching draw type; a
// context without class information counts as neither kind.
bool IsWorldDraw(AcGiCommonDraw* pDraw)
{
    return pDraw->isA() != nullptr && pDraw->isA()->isDerivedFrom(AcGiWorldDraw::desc());
}

bool IsViewportDraw(AcGiCommonDraw* pDraw)
{
    return pDraw->isA() != nullptr && pDraw->isA()->isDerivedFrom(AcGiViewportDraw::desc());
}

// The placement of a picture by quarter turn and mirror flag: X and Z, the origin from the face's
// top-left corner, and whether the face's width and height swap.
struct tagPLACEMENT
{
    CGeomVector3d x, z;
    double ox, oy;  // in face widths and heights
    bool bSwap;
};

// Across a picture runs Z x X, so the table needs no Y. The mirrored entry of each turn reverses
// both X and Z: Z x X stays the same, and the corner moves to the other end of the X side. Keep x,
// z and the corner consistent when editing an entry, or placedPicture no longer lands on the
// face's centre.
tagPLACEMENT Placement(unsigned char nOrient, bool bMirror)
{
    const CGeomVector3d down(0, 0, -1);
    const CGeomVector3d up(0, 0, 1);
    switch (nOrient) {
        // Unmirrored, X points down the sheet and Z x X points left, so the picture starts at the
        // top-right corner (1, 0) and its length follows the face's height.
        case 1:
            return bMirror ? tagPLACEMENT{CGeomVector3d(0, 1, 0), up, 1, -1, true}
                           : tagPLACEMENT{CGeomVector3d(0, -1, 0), down, 1, 0, true};
        case 2:
            return bMirror ? tagPLACEMENT{CGeomVector3d(1, 0, 0), up, 0, -1, false}
                           : tagPLACEMENT{CGeomVector3d(-1, 0, 0), down, 1, -1, false};
        case 3:
            return bMirror ? tagPLACEMENT{CGeomVector3d(0, -1, 0), up, 0, 0, true}
                           : tagPLACEMENT{CGeomVector3d(0, 1, 0), down, 0, -1, true};
        // No turn; any value other than 1, 2 or 3 ends up here too.
        default:
            return bMirror ? tagPLACEMENT{CGeomVector3d(-1, 0, 0), up, 1, 0, false}
                           : tagPLACEMENT{CGeomVector3d(1, 0, 0), down, 0, 0, false};
    }
}

}  // namespace

// Keeps the pointer only, so the face must outlive this object and its copies.
CVrexAccSpoolFace::CVrexAccSpoolFace(const CGeomAccSpoolFace* pFace) : m_pFace(pFace) {}
CVrexAccSpoolFace::CVrexAccSpoolFace(const CVrexAccSpoolFace& other) : m_pFace(other.m_pFace) {}

CVrexAccSpoolFace& CVrexAccSpoolFace::operator=(const CVrexAccSpoolFace& other)
{
    m_pFace = other.m_pFace;
    return *this;
}

CVrexAccSpoolFace::~CVrexAccSpoolFace() {}

CGeomMatrix3d CVrexAccSpoolFace::SheetFrame(const CGeomAxis& axis)
{
    // Maps the world origin and axes onto the insertion axis; Y is not stored there but asked from
    // vYDir().
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis, axis.m_ptOrigin, axis.m_vXDir, axis.vYDir(),
                                        axis.m_vZDir);
}

// ------------------------------------------------------------------ the frame

int CVrexAccSpoolFace::commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell)
{
    if (m_pFace == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 1;
    return commonDrawBorder(pDraw, SheetFrame(axis), fCell);
}

int CVrexAccSpoolFace::commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell)
{
    // Checked again here because commonDraw calls this overload directly, without passing through
    // the one that takes an axis.
    if (m_pFace == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 1;
    CGeomPoint3d aCorner[4];
    tagFACERECT(m_pFace->m_rcCell, fCell).corners(aCorner);
    AcGePoint3d aPoints[5];
    for (int i = 0; i < 4; ++i) aPoints[i] = CVrexGeomMap::point(aCorner[i].transformBy(F));
    // The host draws an open polyline, so the first corner is repeated to close the outline.
    aPoints[4] = aPoints[0];
    pDraw->rawGeometry()->polyline(5, aPoints, nullptr, -1);
    return 1;
}

// ------------------------------------------------------------------ the content

int CVrexAccSpoolFace::worldDraw(AcGiWorldDraw* pDraw, const CGeomAxis& axis, double fCell,
                                 const AcDbEntity* pEntity)
{
    return commonDraw(pDraw, axis, fCell, pEntity, false);
}

// Has no result to give the host, so the value of commonDraw is dropped.
void CVrexAccSpoolFace::viewportDraw(AcGiViewportDraw* pDraw, const CGeomAxis& axis, double fCell,
                                     const AcDbEntity* pEntity)
{
    commonDraw(pDraw, axis, fCell, pEntity, true);
}

// The flag says which entry point was used, and thereby which class pDraw has; only the picture
// branch needs it. A missing face or context still answers 1, as does every other path.
int CVrexAccSpoolFace::commonDraw(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell,
                                  const AcDbEntity* pEntity, bool bViewport)
{
    if (m_pFace == nullptr || pDraw == nullptr) return 1;
    const CGeomMatrix3d F = SheetFrame(axis);
    // The type decides which derived class the draw methods cast m_pFace to without a check, so it
    // must agree with the object's real class.
    switch (m_pFace->getType()) {
        case kSketchFaceReport:
            drawReport(pDraw, F, fCell, pEntity);
            break;
        case kSketchFaceImage:
            drawImage(pDraw, F, fCell);
            break;
        case kSketchFacePicture:
            drawPicture(pDraw, F, fCell, bViewport);
            break;
        // A face of another type shows no content but can still get its border below.
        default:
            break;
    }
    return m_pFace->m_bBorder != 0 ? commonDrawBorder(pDraw, F, fCell) : 1;
}

void CVrexAccSpoolFace::drawReport(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell,
                                   const AcDbEntity* pEntity)
{
    drawReport(pDraw, SheetFrame(axis), fCell, pEntity);
}

// Expects a report face, since it casts without checking; commonDraw has tested the pointer and
// the type before.
void CVrexAccSpoolFace::drawReport(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell,
                                   const AcDbEntity* pEntity)
{
    const CGeomAccSpoolFaceReport* pFace = static_cast<const CGeomAccSpoolFaceReport*>(m_pFace);
    const tagFACERECT rect(m_pFace->m_rcCell, fCell);
    // The renderer reads the head from the report and draws the face's own page: the report
    // needs no copy of it.
    CGeomEntReport report;
    // Only the head is copied into the temporary report; the page stays in the face and is passed
    // by pointer.
    report.m_head = pFace->m_head;
    CVrexAccReport renderer(&report);
    // A report page starts at (0, 0) and its rows run down, so moving its frame to the face's
    // top-left corner fills the rectangle from there. Frame and height limit must both be set
    // before the page is drawn, because this commonDraw overload uses the current ones.
    renderer.setFrame(F * CGeomMatrix3d::translation(rect.topLeft()));
    // Only the height is limited, so a page wider than the face is not narrowed here.
    renderer.setMaxHeight(rect.H);
    renderer.commonDraw(pDraw, &pFace->m_page, pEntity);
}

void CVrexAccSpoolFace::drawImage(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell)
{
    drawImage(pDraw, SheetFrame(axis), fCell);
}

// Draws each object by its state: stored shells with their labels, or a clone made for this call.
// Shells and clones take the scale, the centre move and the sheet frame as three steps in that
// order, labels take them as the product G; both give the same placement.
void CVrexAccSpoolFace::drawImage(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell)
{
    const CGeomAccSpoolFaceImage* pFace = static_cast<const CGeomAccSpoolFaceImage*>(m_pFace);
    const tagFACERECT rect(m_pFace->m_rcCell, fCell);
    CGeomMatrix3d S;
    S.setToScaling(pFace->m_fScale, CGeomPoint3d::kOrigin);
    const CGeomMatrix3d toMiddle = CGeomMatrix3d::translation(rect.middle());
    const CGeomMatrix3d G = ImageMatrix(F, rect, pFace->m_fScale);
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    CVrexLayerTable table;
    for (int i = 0; i < pFace->m_aObj.length(); ++i) {
        const CGeomAccSpoolObj& obj = pFace->m_aObj[i];
        // Objects in any state other than these two draw nothing.
        if (obj.m_nState == CGeomAccCrossObj::kStatePieces) {
            for (int j = 0; j < obj.m_aShell.length(); ++j) {
                if (obj.m_aShell[j].isEmpty()) continue;
                // The shell is copied because the transforms change it in place and the face is
                // only borrowed.
                CGeomShell piece(obj.m_aShell[j]);
                piece.transformBy(S);
                piece.transformBy(toMiddle);
                piece.transformBy(F);
                // Push and pop must stay paired round each piece, or its layer would carry over to
                // the next one. The pop also runs when the context is neither kind and nothing was
                // drawn.
                table.PushLayerTrait(obj.m_aShell[j].m_layer, traits);
                if (IsWorldDraw(pDraw))
                    CVrexGeomShell(&piece).worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
                else if (IsViewportDraw(pDraw))
                    CVrexGeomShell(&piece).viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
                table.PopLayerTrait(traits);
            }
            for (int j = 0; j < obj.m_aText.length(); ++j) {
                const CGeomAccCrossText& label = obj.m_aText[j];
                if (label.isEmpty()) continue;
                // The label goes where its pieces go; its height stays as filed.
                CGeomCell cell(static_cast<const CGeomText&>(label));
                cell.transformBy(G);
                // The label's colour is set on the shared traits, so the former one is kept and
                // put back for whatever is drawn next.
                const Adesk::UInt16 nSaved = traits.color();
                traits.setColor(Adesk::UInt16(label.m_nColor));
                CVrexGeomText(&cell).commonDrawSingle(pDraw, nullptr);
                traits.setColor(nSaved);
            }
        } else if (obj.m_nState == CGeomAccCrossObj::kStateClone) {
            // The clone belongs to this scope and is deleted at the end of the branch, after it
            // has been drawn.
            std::unique_ptr<AcDbEntity> pClone(CVrexCrossSec::createClone(obj));
            CVrexPipe* pPipe = CVrexPipe::cast(pClone.get());
            // A clone that is not a pipe is skipped and the loop goes on with the next object.
            if (pPipe == nullptr) continue;
            // The pipe is given the scale factor itself before the matrices move it, the first of
            // which scales by the same factor.
            pPipe->Scale(pFace->m_fScale);
            pClone->transformBy(CVrexGeomMap::matrix(S));
            pClone->transformBy(CVrexGeomMap::matrix(toMiddle));
            pClone->transformBy(CVrexGeomMap::matrix(F));
            if (IsWorldDraw(pDraw))
                pClone->worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
            else if (IsViewportDraw(pDraw))
                pClone->viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
        }
    }
}

CGeomImage* CVrexAccSpoolFace::placedPicture(const CGeomAxis& axis, double fCell) const
{
    return placedPicture(SheetFrame(axis), fCell);
}

// Gives null for a missing face, another face type or a face without an image, so callers must
// test the result.
CGeomImage* CVrexAccSpoolFace::placedPicture(const CGeomMatrix3d& F, double fCell) const
{
    if (m_pFace == nullptr || m_pFace->getType() != kSketchFacePicture) return nullptr;
    const CGeomAccSpoolFacePicture* pFace = static_cast<const CGeomAccSpoolFacePicture*>(m_pFace);
    if (pFace->m_pImage == nullptr) return nullptr;
    const tagFACERECT rect(m_pFace->m_rcCell, fCell);
    const tagPLACEMENT place = Placement(pFace->m_nOrient, pFace->m_bReverse != 0);
    // Works on a copy, so that placing the picture leaves the face's own image as it was.
    std::unique_ptr<CGeomImage> pImage(new CGeomImage(*pFace->m_pImage));
    // A quarter turn lays the picture's width along the face's height. For a face 40 wide and 30
    // high, turn 1 gives fAlong = 30 and fAcross = 40.
    const double fAlong = place.bSwap ? rect.H : rect.W;
    const double fAcross = place.bSwap ? rect.W : rect.H;
    // The table gives the corner the picture's sides start from; a picture stands on its centre.
    const CGeomPoint3d ptCorner(place.ox * rect.W, place.oy * rect.H, 0);
    // From the start corner go half the length along X and half the breadth along Z x X. For the
    // 40 by 30 face with turn 1, unmirrored: (40, 0) goes to (40, -15) and then (20, -15), the
    // face's centre.
    pImage->m_ptOrigin = ptCorner + place.x * (fAlong / 2) + place.z.crossProduct(place.x) * (fAcross / 2);
    pImage->m_vXDir = place.x;
    pImage->m_vZDir = place.z;
    const double fScale = CGeomMeasure::ScaleLength();
    // The sizes are divided by ScaleLength() while the origin stays in drawing length, so the two
    // must not be mixed.
    pImage->m_fWidth = fAlong / fScale;
    pImage->m_fHeight = fAcross / fScale;
    // Up to here the placement is relative to the face's top-left corner; this carries it onto the
    // sheet and into the drawing.
    pImage->transformBy(F * CGeomMatrix3d::translation(rect.topLeft()));
    return pImage.release();
}

void CVrexAccSpoolFace::drawPicture(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell,
                                    bool bViewport)
{
    drawPicture(pDraw, SheetFrame(axis), fCell, bViewport);
}

void CVrexAccSpoolFace::drawPicture(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell,
                                    bool bViewport)
{
    const CGeomAccSpoolFacePicture* pFace = static_cast<const CGeomAccSpoolFacePicture*>(m_pFace);
    // An image with no pixels in one direction is left out; the product is zero as soon as either
    // count is.
    if (pFace->m_pImage == nullptr || pFace->m_pImage->m_nPixelWidth * pFace->m_pImage->m_nPixelHeight == 0)
        return;
    std::unique_ptr<CGeomImage> pImage(placedPicture(F, fCell));
    if (!pImage) return;
    // The cast relies on bViewport matching the class of pDraw, which holds because worldDraw
    // passes false and viewportDraw passes true.
    if (bViewport)
        CVrexGeomImage(pImage.get()).viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
    else
        CVrexGeomImage(pImage.get()).worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
}

// ------------------------------------------------------------------ snaps

void CVrexAccSpoolFace::getOsnapPoints(const CGeomAxis& axis, double fCell, AcDb::OsnapMode osnapMode,
                                       Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
                                       const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                       AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const
{
    if (m_pFace == nullptr) return;
    const tagFACERECT rect(m_pFace->m_rcCell, fCell);
    const CGeomMatrix3d F = SheetFrame(axis);
    // Faces without items offer just their four corners, and only to the end snap; other modes add
    // nothing.
    if (m_pFace->getType() != kSketchFaceImage) {
        if (osnapMode != AcDb::kOsModeEnd) return;
        CGeomPoint3d aCorner[4];
        rect.corners(aCorner);
        for (CGeomPoint3d& pt : aCorner) snapPoints.append(CVrexGeomMap::point(pt.transformBy(F)));
        return;
    }
    const CGeomAccSpoolFaceImage* pFace = static_cast<const CGeomAccSpoolFaceImage*>(m_pFace);
    const CGeomMatrix3d G = ImageMatrix(F, rect, pFace->m_fScale);
    // Takes the point by value, so the transform changes the lambda's own copy and not the
    // connector.
    auto add = [&](CGeomPoint3d pt) { snapPoints.append(CVrexGeomMap::point(pt.transformBy(G))); };
    // Each pair holds one direction at its centre and the other at an extreme, which gives the
    // middles of the four sides and no corners.
    static const struct
    {
        _HOLDTYPEH h;
        _HOLDTYPEV v;
    } aNodes[4] = {{kHoldHMinus, kHoldVCentre},
                   {kHoldHCentre, kHoldVMinus},
                   {kHoldHCentre, kHoldVPlus},
                   {kHoldHPlus, kHoldVCentre}};
    for (int i = 0; i < pFace->m_aObj.length(); ++i) {
        const CGeomAccSpoolObj& obj = pFace->m_aObj[i];
        // A pipe connector gives its points for both ends, 0 and 1, a duct connector for one. An
        // object with two pipe connectors and one duct connector therefore adds 2 x 2 + 1 = 5
        // points in this mode.
        if (osnapMode == AcDb::kOsModeEnd) {
            for (int k = 0; k < obj.m_aConnPipe.length(); ++k) {
                add(obj.m_aConnPipe[k].getSnapPoint(kHoldHCentre, kHoldVCentre, 0));
                add(obj.m_aConnPipe[k].getSnapPoint(kHoldHCentre, kHoldVCentre, 1));
            }
            for (int k = 0; k < obj.m_aConnDuct.length(); ++k)
                add(obj.m_aConnDuct[k].getSnapPoint(kHoldHCentre, kHoldVCentre));
        } else if (osnapMode == AcDb::kOsModeNode) {
            // Four side points at each of a pipe connector's two ends make eight, and a duct
            // connector adds four: two pipes and one duct give 20.
            for (int k = 0; k < obj.m_aConnPipe.length(); ++k) {
                for (const auto& node : aNodes) {
                    add(obj.m_aConnPipe[k].getSnapPoint(node.h, node.v, 0));
                    add(obj.m_aConnPipe[k].getSnapPoint(node.h, node.v, 1));
                }
            }
            for (int k = 0; k < obj.m_aConnDuct.length(); ++k) {
                for (const auto& node : aNodes) add(obj.m_aConnDuct[k].getSnapPoint(node.h, node.v));
            }
        } else {
            for (int j = 0; j < obj.m_aShell.length(); ++j) {
                CGeomShell piece(obj.m_aShell[j]);
                // The shell is put where it is drawn before it is asked, because pickPoint and
                // lastPoint are passed on unchanged, along with the caller's arrays.
                piece.transformBy(G);
                CVrexGeomShell(&piece).getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                      viewXform, snapPoints, geomIds);
            }
        }
    }
}
