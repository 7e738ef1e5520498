// CVrexCrossSec: the drawing of the notation, the title and the section view, the reference road
// of objects read from the oldest records, and the stored hidden-line view.

#include <cmath>
#include <memory>

#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLayerParam.h"
#include "GeomLayerSet.h"
#include "GeomViewPort.h"
#include "VrexCrossSec.h"
#include "VrexGeomFont.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomText.h"
#include "VrexGuarded.h"
#include "VrexLayerTable.h"
#include "VrexViewPort.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

const wchar_t kDefaultFace[] = L"Arial";
const double kDefaultHeight = 5.0;
// Half the opening of the arrow head, about 0.1745 radians: drawNotation turns by it to both
// sides, so the barbs stand 20 degrees apart.
const double kBarbAngle = 10.0 * GeomConst::kPi / 180.0;
const double kUnderlineDrop = 0.1;

// A cell on the insertion frame, in a copy of the font with the defaults an unset font takes.
CGeomCell TextCell(const CGeomAxis& frame, const CGeomFont& font, const CString& strText)
{
    CGeomCell cell{CGeomAxis(frame)};
    cell.m_font = font;
    if (cell.m_font.m_strFace.IsEmpty()) cell.m_font.m_strFace = kDefaultFace;
    // drawNotation scales its strokes by this height, so a stored zero has to be replaced here or
    // they would shrink to points. Only the cell's copy changes, not the stored font.
    if (GeomConst::nearZero(cell.m_font.m_fHeight)) cell.m_font.m_fHeight = kDefaultHeight;
    cell.m_strText = strText;
    return cell;
}

void Stroke(AcGiCommonDraw* pDraw, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    const AcGePoint3d aPoints[2] = {CVrexGeomMap::point(a), CVrexGeomMap::point(b)};
    pDraw->rawGeometry()->polyline(2, aPoints, nullptr, -1);
}

// The font lookup of the pass in progress: the texts of one pass (title, arrow letters, notes,
// piece labels) share a few fonts, asked of the drawing once each. Null outside a pass.
thread_local CVrexFontLookup* t_pPassFonts = nullptr;

// Made on a pass's stack: its lookup serves that pass's texts and is dropped with it.
class CPassFonts
{
public:
    // The previous pointer is kept, so passes can nest: an object drawn during another pass uses
    // its own lookup, and the destructor then gives the outer pass its lookup back.
    CPassFonts() : m_pOuter(t_pPassFonts) { t_pPassFonts = &m_lookup; }
    ~CPassFonts() { t_pPassFonts = m_pOuter; }
    // A copy's destructor would put the outer pointer back while the pass is still running.
    CPassFonts(const CPassFonts&) = delete;
    CPassFonts& operator=(const CPassFonts&) = delete;

private:
    CVrexFontLookup m_lookup;
    CVrexFontLookup* m_pOuter;
};

void DrawText(AcGiCommonDraw* pDraw, const CGeomCell& cell, const AcDbEntity* pEntity)
{
    CVrexGeomText(&cell, t_pPassFonts).commonDrawSingle(pDraw, pEntity);
}

// The colour a source object shows in: its own, its block reference's when by block, its layer's
// when by layer.
Adesk::UInt16 ShownColor(const AcDbEntity& source)
{
    // Index 0 means by block and 256 by layer. An index of 256 on a layer of colour 3 gives 3; a
    // plain 3 is returned at once. If the owner or layer cannot be opened, the index comes back
    // unresolved.
    Adesk::UInt16 nColor = source.colorIndex();
    if (nColor == 0) {
        AcDbBlockReference* pOwner = nullptr;
        if (acdbOpenObject(pOwner, source.ownerId(), AcDb::kForRead) == Acad::eOk && pOwner != nullptr) {
            nColor = pOwner->colorIndex();
            pOwner->close();
        }
    } else if (nColor == 256) {
        AcDbLayerTableRecord* pLayer = nullptr;
        if (acdbOpenObject(pLayer, source.layerId(), AcDb::kForRead) == Acad::eOk && pLayer != nullptr) {
            nColor = pLayer->color().colorIndex();
            pLayer->close();
        }
    }
    return nColor;
}

void DrawEntity(AcDbEntity* pEntity, AcGiCommonDraw* pDraw, bool bViewport)
{
    // The casts are unchecked, so bViewport must tell truly which pass pDraw came from.
    if (bViewport)
        pEntity->viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
    else
        pEntity->worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
}

}  // namespace

// ------------------------------------------------------------------ the passes

Adesk::Boolean CVrexCrossSec::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        if (pWd == nullptr) return true;
        // Returning false makes the host call viewportDraw for each viewport, and subViewportDraw
        // then draws everything, notation included. Drawing here as well would show it twice. The
        // other regeneration types are drawn here and answer true.
        if (pWd->regenType() == kAcGiStandardDisplay) return false;
        CPassFonts fonts;
        drawArrowText(pWd);
        if (m_bNewFormat < 1) return worldDraw_Old(pWd);
        drawPieces(pWd, false);
        return true;
    });
}

void CVrexCrossSec::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        if (pVd == nullptr) return;
        CPassFonts fonts;
        drawArrowText(pVd);
        if (m_bNewFormat <= 0) {
            viewportDraw_Old(pVd);
            return;
        }
        const CGeomEntCross* pCross = getGeom();
        if (pCross == nullptr) return;
        // A nonzero answer means that the stored view has been drawn, so the plain pieces are left
        // out. They are drawn only when it did not draw.
        if (CVrexViewPort(pCross->getView()).viewportDraw(pVd, database())) return;
        drawPieces(pVd, true);
    });
}

void CVrexCrossSec::drawPieces(AcGiCommonDraw* pDraw, bool bViewport)
{
    const CGeomEntCross* pCross = getGeom();
    if (pCross == nullptr) return;
    const CGeomMatrix3d toView = pCross->getCrossMatrix();
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    for (int i = 0; i < pCross->m_aCross.length(); ++i) {
        const CGeomAccCrossObj& crossObj = pCross->m_aCross[i];
        if (crossObj.m_nState == CGeomAccCrossObj::kStatePieces) {
            for (int j = 0; j < crossObj.m_aShell.length(); ++j) {
                if (crossObj.m_aShell[j].isEmpty()) continue;
                // The copy is moved, not the stored piece, which stays in its own coordinates for
                // the next draw.
                CGeomShell piece(crossObj.m_aShell[j]);
                piece.transformBy(toView);
                // Push and pop must stay paired around the draw call, or the labels and the next
                // piece would take on this layer's traits.
                CVrexLayerTable pushed;
                pushed.PushLayerTrait(crossObj.m_aShell[j].m_layer, traits);
                if (bViewport)
                    CVrexGeomShell(&piece).viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
                else
                    CVrexGeomShell(&piece).worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
                pushed.PopLayerTrait(traits);
            }
            for (int j = 0; j < crossObj.m_aText.length(); ++j) {
                const CGeomAccCrossText& label = crossObj.m_aText[j];
                if (label.isEmpty()) continue;
                // Only the label's CGeomText part goes into the cell, so its colour is set through
                // the traits and put back after the text.
                CGeomCell cell(static_cast<const CGeomText&>(label));
                cell.transformBy(toView);
                const Adesk::UInt16 nSaved = traits.color();
                traits.setColor(Adesk::UInt16(label.m_nColor));
                DrawText(pDraw, cell, this);
                traits.setColor(nSaved);
            }
        } else if (crossObj.m_nState == CGeomAccCrossObj::kStateClone) {
            // The clone is owned by this pass of the loop and freed at its end. An object that
            // gives no clone is skipped, and the others are still drawn.
            std::unique_ptr<AcDbEntity> pClone(createClone(crossObj));
            if (!pClone) continue;
            pClone->transformBy(CVrexGeomMap::matrix(toView));
            DrawEntity(pClone.get(), pDraw, bViewport);
        }
    }
}

// ------------------------------------------------------------------ notation and title

void CVrexCrossSec::drawArrowText(AcGiCommonDraw* pDraw)
{
    const CGeomEntCross* pCross = getGeom();
    if (pCross == nullptr || pDraw == nullptr) return;
    // Notation and title are chosen separately, so a section can show one without the other.
    // Values other than 1 and 2 draw nothing for that part.
    switch (pCross->m_nNotation) {
        case 1:
            drawNotation01(pDraw);
            break;
        case 2:
            drawNotation02(pDraw);
            break;
        default:
            break;
    }
    switch (pCross->m_nHeader) {
        case 1:
            drawHeader01(pDraw);
            break;
        case 2:
            drawHeader02(pDraw);
            break;
        default:
            break;
    }
}

void CVrexCrossSec::drawNotation01(AcGiCommonDraw* pDraw)
{
    drawNotation(pDraw, false);
}

void CVrexCrossSec::drawNotation02(AcGiCommonDraw* pDraw)
{
    drawNotation(pDraw, true);
}

// At each end this draws a stroke along the section line, the letter and an arrow with two barbs,
// all sized by the letter height h. With h = 5 and a view direction of unit length, the stroke and
// the arrow shaft are 10 long and each barb is 5.
void CVrexCrossSec::drawNotation(AcGiCommonDraw* pDraw, bool bOffLine)
{
    const CGeomEntCross* pCross = getGeom();
    if (pCross == nullptr) return;
    const CGeomAxis frame(*pCross->m_pShell);
    CGeomCell cell = TextCell(frame, pCross->m_fontNotation, pCross->m_strLetter);
    const double h = cell.m_font.m_fHeight;
    const CGeomVector3d& V = pCross->m_vView;

    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    // The title and the pieces are drawn after the notation with the same traits, so the weight is
    // put back at the end.
    const AcDb::LineWeight nSaved = traits.lineWeight();
    traits.setLineWeight(AcDb::LineWeight(CGeomLayerSet::HostLineWeight(pCross->m_nLineWeight)));

    // Each direction points from its own end to the other, so one loop body draws inwards at both.
    // For a line from (0,0,0) to (100,0,0) they are (1,0,0) and (-1,0,0).
    const struct
    {
        CGeomPoint3d P;
        CGeomVector3d d;
        CGeomVector3d O;
    } aEnds[2] = {
        {pCross->m_ptStart, (pCross->m_ptEnd - pCross->m_ptStart).normal(CGeomFunc3d::g_fTolerance),
         pCross->m_vNotationStart},
        {pCross->m_ptEnd, (pCross->m_ptStart - pCross->m_ptEnd).normal(CGeomFunc3d::g_fTolerance),
         pCross->m_vNotationEnd},
    };
    // The barbs' turns, the same at both ends.
    const CGeomMatrix3d turnOut = CGeomMatrix3d::rotation(kBarbAngle, frame.m_vZDir, CGeomPoint3d::kOrigin);
    const CGeomMatrix3d turnBack =
        CGeomMatrix3d::rotation(-2 * kBarbAngle, frame.m_vZDir, CGeomPoint3d::kOrigin);
    for (const auto& end : aEnds) {
        Stroke(pDraw, end.P, end.P + end.d * (2 * h));
        cell.m_ptOrigin = end.P + end.O;
        DrawText(pDraw, cell, this);
        // With h = 5, P = (0,0,0), d = (1,0,0) and V = (0,1,0), the arrow on the line runs from
        // (0,-10,0) to P, and the one off the line from (5,0,0) to (5,10,0).
        const CGeomPoint3d ptTail = bOffLine ? end.P + end.d * h : end.P - V * (2 * h);
        const CGeomPoint3d ptTip = bOffLine ? end.P + end.d * h + V * (2 * h) : end.P;
        Stroke(pDraw, ptTail, ptTip);
        // The barbs: the direction turned one way, then twice as far back the other.
        CGeomVector3d vBarb = V;
        vBarb.transformBy(turnOut);
        Stroke(pDraw, ptTip - vBarb * h, ptTip);
        // This turns the vector that already stands at +10 degrees, so -20 brings it to -10.
        // Starting again from V would leave the head lopsided.
        vBarb.transformBy(turnBack);
        Stroke(pDraw, ptTip - vBarb * h, ptTip);
    }
    traits.setLineWeight(nSaved);
}

void CVrexCrossSec::drawHeader01(AcGiCommonDraw* pDraw)
{
    drawHeader(pDraw, true);
}

void CVrexCrossSec::drawHeader02(AcGiCommonDraw* pDraw)
{
    drawHeader(pDraw, false);
}

void CVrexCrossSec::drawHeader(AcGiCommonDraw* pDraw, bool bUnderline)
{
    const CGeomEntCross* pCross = getGeom();
    if (pCross == nullptr) return;
    const CGeomAxis frame(*pCross->m_pShell);
    CString strTitle;
    // The letter A gives "A - A". The casts are needed because Format takes variable arguments and
    // %s expects a plain character pointer.
    strTitle.Format(L"%s - %s", static_cast<const wchar_t*>(pCross->m_strLetter),
                    static_cast<const wchar_t*>(pCross->m_strLetter));
    CGeomCell cell = TextCell(frame, pCross->m_fontHeader, strTitle);
    cell.m_ptOrigin = frame.m_ptOrigin + pCross->m_vHeader;
    if (bUnderline) {
        double t = 0.0;
        // Measured on the same cell and font lookup that draw the title, so the line matches its
        // width. With t = 4 the line lies 0.4 below the cell's origin along the frame's Y
        // direction.
        const tagDOUBLE2 size = CVrexGeomText(&cell, t_pPassFonts).getExtentsSingle(t);
        const CGeomPoint3d ptUnder = cell.m_ptOrigin - frame.vYDir() * (kUnderlineDrop * t);
        Stroke(pDraw, ptUnder, ptUnder + frame.m_vXDir * size.cx);
    }
    DrawText(pDraw, cell, this);
}

// ------------------------------------------------------------------ the reference road

Adesk::Boolean CVrexCrossSec::worldDraw_Old(AcGiWorldDraw* pWd)
{
    drawOld(pWd, false);
    return true;
}

void CVrexCrossSec::viewportDraw_Old(AcGiViewportDraw* pVd)
{
    drawOld(pVd, true);
}

void CVrexCrossSec::drawOld(AcGiCommonDraw* pDraw, bool bViewport)
{
    const CGeomEntCross* pCross = getGeom();
    if (pCross == nullptr) return;
    // The objects as they stand in the model, seen from the section line, carried to the view.
    const CGeomVector3d vFacing = -pCross->m_vView;
    const CGeomVector3d vAcross =
        CGeomVector3d::kZAxis.crossProduct(vFacing).normal(CGeomFunc3d::g_fTolerance);
    // Lays the section flat on the world axes: distance across becomes X, height becomes Y. With
    // that view and a start of (10,20,0), the model point (12,20,3) goes to (2,3,0).
    const CGeomMatrix3d toWorld = CGeomMatrix3d::alignCoordSys(
        pCross->m_ptStart, vAcross, CGeomVector3d::kZAxis, vFacing, CGeomPoint3d::kOrigin,
        CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    const CGeomAxis& frame = *pCross->m_pShell;
    const CGeomMatrix3d toView = CGeomMatrix3d::alignCoordSys(
        CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis,
        frame.m_ptOrigin, frame.m_vXDir, frame.vYDir(), frame.m_vZDir);
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    const Adesk::UInt16 nSaved = traits.color();
    for (int i = 0; i < pCross->m_aCross.length(); ++i) {
        AcDbObjectId id;
        id.setFromOldId(pCross->m_aCross[i].m_id.get());
        CVrexEntity* pSource = nullptr;
        // A null id, an erased object or one that is not a CVrexEntity is passed over, and the
        // rest of the section is still drawn.
        if (id.isNull() || acdbOpenObject(pSource, id, AcDb::kForRead) != Acad::eOk || pSource == nullptr)
            continue;
        std::unique_ptr<AcDbEntity> pClone(AcDbEntity::cast(pSource->clone()));
        if (pClone) {
            traits.setColor(ShownColor(*pSource));
            // The order matters: toView expects coordinates on the world axes, which only toWorld
            // produces.
            pClone->transformBy(CVrexGeomMap::matrix(toWorld));
            pClone->transformBy(CVrexGeomMap::matrix(toView));
            DrawEntity(pClone.get(), pDraw, bViewport);
            traits.setColor(nSaved);
        }
        pSource->close();
    }
}

// ------------------------------------------------------------------ the stored view

int CVrexCrossSec::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                      const AcMemArray<CGeomViewShell*>& aHiders)
{
    return Guarded(0, [&]() -> int {
        CGeomEntCross* pCross = setGeom();
        if (pCross == nullptr) return 0;
        // Cleared before the checks below, so a refused call leaves no view made from earlier
        // pieces.
        pCross->setView(nullptr);
        // The two arrays run in parallel: entry i of aHiders belongs to object i, so unequal
        // lengths are refused.
        if (pCross->m_aCross.length() != aHiders.length()) return 0;

        // A copy of the pointers only. Its entries are blanked in turn while the caller's array
        // and shells stay as they are.
        AcMemArray<CGeomViewShell*> aOthers(aHiders);
        const CGeomMatrix3d toView = pCross->getCrossMatrix();
        CGeomViewPort merged;
        merged.m_ptOrigin = ptOrigin;
        merged.m_vNormal = vNormal;
        merged.m_vUp = vUp;
        merged.m_bActive = 0;
        for (int i = 0; i < pCross->m_aCross.length(); ++i) {
            // An object is not hidden by its own hider.
            aOthers[i] = nullptr;
            const AcObjArray<CGeomAccCrossShell>& aShell = pCross->m_aCross[i].m_aShell;
            _OBJECTTYPE nType = kObjectBase;
            for (int j = 0; j < aShell.length(); ++j) {
                // Every piece of an object is of the kind of its first.
                if (j == 0) nType = aShell[0].m_nType;
                CGeomLayerParam record(aShell[j].m_layer);
                record.m_bVisible = 1;
                record.m_nType = char(nType);
                // Moved to the view here, whereas the hiders are handed on as they came.
                CGeomShell piece(aShell[j]);
                piece.transformBy(toView);
                CGeomViewPort view;
                view.m_ptOrigin = ptOrigin;
                view.m_vNormal = vNormal;
                view.m_vUp = vUp;
                view.CreateViewportSet(nType, piece, aOthers, &record);
                if (view.m_bActive) merged.m_bActive = 1;
                merged.m_aVisibleSets.append(view.m_aVisibleSets);
                merged.m_aHiddenSets.append(view.m_aHiddenSets);
            }
            // Put back so that this object can hide the ones that follow.
            aOthers[i] = aHiders[i];
        }
        if (merged.m_bActive) pCross->setView(&merged);
        // Also the answer when no piece was active; the section then simply has no stored view.
        return 1;
    });
}
