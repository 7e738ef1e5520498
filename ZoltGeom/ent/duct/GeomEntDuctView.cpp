/*
 * Turns a duct fitting into the parts of a stored view and sizes the caps and direction marks that
 * go with it. Build first merges the body, its connectors, couplings, marks and caps into one
 * working shell, then handles the inner and gap shells and the accessories kind by kind, passing
 * each result to the view port with a display record. Caps asks the drawing about the joined ends,
 * CapSize measures them and AppendCaps adds them to a shell. The fitting itself is only read:
 * shells that need additions are copied first. The drawing flag and the zone must be set before
 * Build, which reads both.
 */
#include "GeomEntDuctView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "GeomArc.h"
#include "GeomDuctPartKind.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomLayerSet.h"
#include "GeomLine.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomText.h"
#include "GeomViewPort.h"

namespace {

// Mark styles.
const char kMarkCross = 0;
const char kMarkDiagonal = 1;
const char kMarkDiagonalAndCorner = 2;
const char kMarkCircle = 3;

// The index of the offset with the largest projection on the direction; a later one wins only
// when strictly larger.
int Farthest(const CGeomVector3d* aOffsets, const CGeomVector3d& vDirection)
{
    // The array must hold four offsets. When all projections are equal, as for an end of zero
    // size, the answer is 0.
    int nBest = 0;
    for (int i = 1; i < 4; ++i) {
        if (aOffsets[i].dotProduct(vDirection) > aOffsets[nBest].dotProduct(vDirection)) nBest = i;
    }
    return nBest;
}

}  // namespace

// The fitting and the drawing are kept by reference and the table by pointer, so all three must
// outlive this object; own is copied. The flag starts at 0, which leaves out couplings and marks
// until the caller sets it.
CGeomEntDuctView::CGeomEntDuctView(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing,
                                   const CGeomLayerSet* pSet, const CGeomLayerParam& own)
    : m_bInDrawing(0), m_duct(duct), m_drawing(drawing), m_pSet(pSet), m_own(own)
{}

void CGeomEntDuctView::Build(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vNormal,
                             const CGeomVector3d& vUp, const AcMemArray<CGeomViewShell*>& aHiders,
                             CGeomViewPort& view) const
{
    const CGeomLayerSet* pSet = m_pSet;
    // The record of one kind of part: the entity's own look, completed from the drawing's table.
    auto partRecord = [&](_OBJECTTYPE nKind) {
        // Starts from a fresh copy of m_own for each kind, so what the table fills in for one part
        // does not carry over to the next.
        CGeomLayerParam record = m_own;
        record.m_nType = char(nKind);
        CGeomLayerSet::InitRecord(pSet, record);
        return record;
    };

    view.m_ptOrigin = ptOrigin;
    view.m_vUp = vUp;
    view.m_vNormal = vNormal;

    CGeomShell work(*m_duct.m_pShell);
    CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // Adds one end to the working shell; c is the index under which the drawing is asked about it.
    // The early returns mean that a step placed after them is skipped for ends without data,
    // outside a drawing or seen from the side.
    auto addConnector = [&](const CGeomConnDuct& conn, int c) {
        if (!conn.m_bHasData) return;
        if (conn.m_bDraw && CGeomLayerSet::IsVisible(pSet, kDuctPartConnector)) work.CombineShells(conn);
        // The connector's own accessories are merged even when the connector itself is hidden by
        // its flag or its layer.
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aAcc[w].length(); ++k) work.CombineShells(conn.m_aAcc[w][k]);
        }
        if (!m_bInDrawing) return;
        if (!conn.m_aLink[0].isEmpty() || !conn.m_aLink[1].isEmpty()) {
            // Starts with every answer at no, so a field the drawing leaves unset draws no
            // coupling.
            IGeomDuctDrawing::tagJOINED joined = {nullptr, 0, 0};
            if (m_drawing.JoinedEnd(c, joined) && joined.bObject && joined.pConn != nullptr &&
                joined.bCouples) {
                for (int w = 0; w < 2; ++w) {
                    for (int k = 0; k < conn.m_aLink[w].length(); ++k) {
                        // A coupling is drawn only if it was made for the connector actually
                        // joined: its mate name must equal, ignoring case, that connector's name
                        // on the same side w.
                        if (conn.m_aLink[w][k].m_strMateName.CompareNoCase(joined.pConn->m_strName[w]) == 0)
                            work.CombineShells(conn.m_aLink[w][k]);
                    }
                }
            }
        }
        // Only an end seen straight on, facing along the view normal or against it, gets a mark.
        // The sign of the dot product then picks which of the zone's two records applies.
        if (!conn.m_vZDir.isParallelTo(vNormal, CGeomFunc3d::g_fTolerance)) return;
        const CGeomLayerParam* pMark =
            pSetting != nullptr ? pSetting->GetConnMark(m_strZone, conn.m_vZDir.dotProduct(vNormal) > 0.0)
                                : nullptr;
        if (pMark == nullptr) return;
        AcMemArray<CGeomLine*> aCurves;
        UpDnMark(vNormal, vUp, conn, pMark->m_nType, m_drawing, aCurves);
        for (int i = 0; i < aCurves.length(); ++i) {
            // UpDnMark hands over curves made with new, so each is taken into a pointer that frees
            // it. Arcs are deleted here through CGeomLine, which requires that class to have a
            // virtual destructor.
            std::unique_ptr<CGeomLine> pCurve(aCurves[i]);
            AcMemArray<CGeomPoint3d> aPoints;
            pCurve->Approximate(aPoints);
            short nLast = -1;
            for (int k = 0; k < aPoints.length(); ++k) {
                const short nPoint = work.addPoint(aPoints[k], 0);
                // Links each point to the one before, so three points give two edges and the first
                // point gives none.
                if (k > 0) work.addEdge(kEdgeCut, -1, nLast, nPoint);
                nLast = nPoint;
            }
        }
    };
    addConnector(m_duct.m_connHold, 0);
    for (int i = 0; i < m_duct.m_aConn.length(); ++i) addConnector(m_duct.m_aConn[i], i + 1);
    for (int m = 0; m < m_duct.m_aMulti.length(); ++m) {
        for (int i = 0; i < m_duct.m_aMulti[m].m_aConn.length(); ++i)
            addConnector(m_duct.m_aMulti[m].m_aConn[i], i);
    }
    AppendCaps(m_duct, m_drawing, kObjectDuct, work);
    // The body goes in under the fitting's own record, unlike the other parts, whose records are
    // completed from the table.
    view.CreateViewportSet(kObjectDuct, work, aHiders, &m_own);

    for (const auto& extra : {std::make_pair(&m_duct.m_shellInner, kDuctPartInner),
                              std::make_pair(&m_duct.m_shellGap, kDuctPartGap)}) {
        if (extra.first->isEmpty() || !CGeomLayerSet::IsVisible(pSet, extra.second)) continue;
        // Caps are about to be appended, so the work is done on a copy and the fitting's stored
        // shell keeps its shape.
        CGeomShell shell(*extra.first);
        AppendCaps(m_duct, m_drawing, extra.second, shell);
        const CGeomLayerParam record = partRecord(extra.second);
        view.CreateViewportSet(extra.second, shell, aHiders, &record);
    }

    // The accessories of the view, in its own order; access doors and duct grilles are left out.
    const _OBJECTTYPE kViewOrder[] = {
        kObjectRod,       kObjectCollar, kObjectTurningVane,       kObjectRadiusVane,
        kObjectRoundVane, kObjectDamper, kObjectInternalStiffener, kObjectExternalStiffener};
    for (_OBJECTTYPE nKind : kViewOrder) {
        const int nCount = m_duct.AccessorySize(nKind);
        // The layer is tested once for the whole kind, before any of its items are looked at; the
        // items' own flags are tested in the loop.
        if (nCount == 0 || !CGeomLayerSet::IsVisible(pSet, nKind)) continue;
        const CGeomLayerParam record = partRecord(nKind);
        // All items of a kind share one shell and one text list, because the view takes them as a
        // single set under a single record.
        CGeomShell shell;
        AcObjArray<CGeomText> aTexts;
        for (int i = 0; i < nCount; ++i) {
            const CGeomAccFitBase* pItem = m_duct.GetAccessory(nKind, i);
            if (pItem == nullptr || !pItem->m_bVisible) continue;
            if (nKind == kObjectDamper) {
                const CGeomAccDamper* pDamper = static_cast<const CGeomAccDamper*>(pItem);
                CGeomShell full;
                pDamper->CreateFullShell(full);
                shell.CombineShells(full);
                pDamper->CreateFullText(aTexts, &m_duct);
            } else if (nKind == kObjectInternalStiffener) {
                const CGeomAccStifInt* pStif = static_cast<const CGeomAccStifInt*>(pItem);
                for (int k = 0; k < pStif->m_aRod.length(); ++k) shell.CombineShells(pStif->m_aRod[k]);
            } else if (nKind == kObjectExternalStiffener) {
                const CGeomAccStifExt* pStif = static_cast<const CGeomAccStifExt*>(pItem);
                for (int k = 0; k < pStif->m_aStif.length(); ++k) shell.CombineShells(pStif->m_aStif[k]);
            } else {
                shell.CombineShells(*pItem);
            }
        }
        view.CreateViewportSet(nKind, shell, aHiders, &record);
        if (aTexts.length() > 0) view.CreateViewportText(nKind, aTexts, aHiders, &record);
    }
}

void CGeomEntDuctView::Caps(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing, _OBJECTTYPE nKey,
                            AcMemArray<tagGEOMDUCTCAP>& aCaps)
{
    for (int i = 0; i < duct.ConnectorSize(); ++i) {
        IGeomDuctDrawing::tagJOINED joined = {nullptr, 0, 0};
        // An end without an answer or without a connector is passed over, while one without the
        // joined object stops the loop. If end 0 answers fully, end 1 not at all, end 2 without
        // the object and end 3 fully, only end 0 gets a cap.
        if (!drawing.JoinedEnd(i, joined) || joined.pConn == nullptr) continue;
        // An answer without the joined object ends the caps here, as the application means it.
        if (!joined.bObject) break;
        const CGeomConnDuct& conn = *duct.Connector(i);
        double fX = 0.0;
        double fY = 0.0;
        CapSize(duct, conn, nKey, fX, fY);
        // The cap points at the fitting's own connector, so the list is usable only while the
        // fitting's connectors stay in place.
        aCaps.append(tagGEOMDUCTCAP{&conn, fX, fY});
    }
}

// For an outer size of 20 by 10, an inner wall of 1 gives 18 by 8 under the inner key. Under
// another key, insets of 0.5 and 1 give 20 by 8. The sizes are not yet multiplied by the length
// scale.
void CGeomEntDuctView::CapSize(const CGeomEntDuct& duct, const CGeomConnDuct& conn, _OBJECTTYPE nKey,
                               double& fX, double& fY)
{
    fX = conn.GetOutputX(1);
    fY = conn.GetOutputY(1);
    if (nKey == kDuctPartInner) {
        fX -= 2.0 * duct.m_fInnerThickness;
        fY -= 2.0 * duct.m_fInnerThickness;
    } else {
        // The width keeps its full size: only the height loses the deeper of the two insets.
        fY -= 2.0 * std::max(conn.m_fInset[0], conn.m_fInset[1]);
    }
}

void CGeomEntDuctView::AppendCaps(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing, _OBJECTTYPE nKey,
                                  CGeomShell& shell)
{
    AcMemArray<tagGEOMDUCTCAP> aCaps;
    Caps(duct, drawing, nKey, aCaps);
    for (int i = 0; i < aCaps.length(); ++i) aCaps[i].pConn->AppendClosedCap(shell, aCaps[i].fX, aCaps[i].fY);
}

// Draws in the plane of the end, in a box fitted to its shape. The corners are picked by the
// camera's directions and not by the connector's axes, so a mark leans the same way on screen
// however the connector is rolled.
void CGeomEntDuctView::UpDnMark(const CGeomVector3d& vView, const CGeomVector3d& vUp,
                                const CGeomConnDuct& conn, char cStyle, const IGeomDuctDrawing& drawing,
                                AcMemArray<CGeomLine*>& aCurves)
{
    double fA = 0.0;
    double fB = 0.0;
    switch (conn.m_nShape) {
        case kGeomNodeRect:
            fA = conn.m_fDimensionX;
            fB = conn.m_fDimensionY;
            break;
        case kGeomNodeRound:
            // The square inside the circle.
            fA = fB = conn.m_fDimensionX * std::sqrt(2.0) / 2.0;
            break;
        case kGeomNodeOval:
            // The box spans only the straight part between the rounded ends: an oval of 30 by 10
            // gives 20 by 10.
            fA = conn.m_fDimensionX - conn.m_fDimensionY;
            fB = conn.m_fDimensionY;
            break;
        default:
            return;
    }
    const double fScale = drawing.LengthScale();
    fA *= fScale;
    fB *= fScale;

    const CGeomVector3d vRight = vUp.crossProduct(vView);
    const CGeomVector3d vUpperRight = vRight + vUp;
    const CGeomVector3d vUpperLeft = vUp - vRight;
    const CGeomPoint3d ptO = conn.m_ptOrigin;
    const CGeomVector3d vX = conn.m_vXDir;
    const CGeomVector3d vY = conn.m_vZDir.crossProduct(conn.m_vXDir);
    // The corners run around the box, so index i and (i + 2) % 4 are always opposite. The
    // diagonals below depend on this order.
    const CGeomVector3d aOffsets[4] = {vX * (fA / 2) + vY * (fB / 2), vX * (fA / 2) - vY * (fB / 2),
                                       vX * (-fA / 2) - vY * (fB / 2), vX * (-fA / 2) + vY * (fB / 2)};
    CGeomPoint3d aCorners[4];
    for (int i = 0; i < 4; ++i) aCorners[i] = ptO + aOffsets[i];
    // With a box of 4 by 2 and the connector's X to the right and Y up, the offset (2,1) wins for
    // the upper right, giving nJ = 0, and (-2,1) for the upper left, giving nK = 3.
    const int nJ = Farthest(aOffsets, vUpperRight);
    const int nK = Farthest(aOffsets, vUpperLeft);

    // A style other than the four leaves the list as it was, so the end simply has no mark.
    switch (cStyle) {
        case kMarkCross:
            aCurves.append(new CGeomLine(aCorners[nJ], aCorners[(nJ + 2) % 4]));
            aCurves.append(new CGeomLine(aCorners[(nJ + 1) % 4], aCorners[(nJ + 3) % 4]));
            break;
        case kMarkDiagonal:
            aCurves.append(new CGeomLine(aCorners[nJ], aCorners[(nJ + 2) % 4]));
            break;
        case kMarkDiagonalAndCorner:
            aCurves.append(new CGeomLine(aCorners[nJ], aCorners[(nJ + 2) % 4]));
            aCurves.append(new CGeomLine(ptO, aCorners[nK]));
            break;
        case kMarkCircle: {
            // The radius is a quarter of the box's smaller side, so a box of 12 by 8 gets a circle
            // of radius 2. It is made of two half arcs, one through +Y and one back through -Y,
            // which meet at the ends on X.
            const double fR = std::min(fA, fB) / 4.0;
            aCurves.append(new CGeomArc(ptO + vX * fR, ptO + vY * fR, ptO - vX * fR));
            aCurves.append(new CGeomArc(ptO - vX * fR, ptO - vY * fR, ptO + vX * fR));
            break;
        }
        default:
            break;
    }
}
