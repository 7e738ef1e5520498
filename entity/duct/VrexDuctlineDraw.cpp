// CVrexDuctline: drawing in the host's world and viewport passes (every duct through the scratch
// fitting, the centre lines of the segments), the extents and the caps of one duct's ends.

#include <new>

#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomLayerInfo.h"
#include "GeomShell.h"
#include "VrexDuctline.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "VrexLayerTable.h"
#include "host/gi.h"

namespace {

// Node kinds the outside application gives segments whose centre line stays hidden outside the
// marking mode: 19 always, 1 under a parent that carries a fitting at its node point.
const int kKindHiddenLine = 19;
const int kKindUnderNodeFitting = 1;

// The colour of the current item's centre line.
const int kCurrentColor = 1;

// Caps of connector 0 (bit 0) and of the list connectors (bit 1).
const int kCapFirst = 1;
const int kCapOthers = 2;

}  // namespace

// ------------------------------------------------------------------ passes

Adesk::Boolean CVrexDuctline::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(Adesk::Boolean(true), [&]() -> Adesk::Boolean {
        const CGeomEntDuctline* pLine = getGeom();
        if (pWd == nullptr || pLine == nullptr) return true;
        // The standard display is drawn per viewport; the world pass only tells the host where.
        if (pWd->regenType() == kAcGiStandardDisplay) {
            AcDbExtents extents;
            if (subGetGeomExtents(extents) == Acad::eOk) {
                AcGePoint3d aCorners[2] = {extents.minPoint(), extents.maxPoint()};
                pWd->geometry().setExtents(aCorners);
            }
            return false;
        }
        if (!m_pScratch) m_pScratch.reset(new (std::nothrow) CVrexFitting());
        if (m_pScratch) m_pScratch->setPropertiesFrom(this);
        commonDrawNode(pLine->m_pBase, pWd);
        return true;
    });
}

void CVrexDuctline::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        const CGeomEntDuctline* pLine = getGeom();
        if (pVd == nullptr || pLine == nullptr) return;
        if (!m_pScratch) m_pScratch.reset(new (std::nothrow) CVrexFitting());
        if (m_pScratch) m_pScratch->setPropertiesFrom(this);
        commonDrawNode(pLine->m_pBase, pVd);
    });
}

// ------------------------------------------------------------------ nodes

void CVrexDuctline::commonDrawNode(const CGeomDuctNode* pNode, AcGiCommonDraw* pDraw)
{
    if (pNode == nullptr || pDraw == nullptr || getGeom() == nullptr) return;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    const unsigned long nNumber = static_cast<unsigned long>(pNode->get() & 0xFFFF);

    // Selected or being placed, the run shows every segment and its current item.
    const bool bMarking = m_bHighlight || objectId().isNull();
    const unsigned long nCurrent = bMarking ? readGsMarker() : 0;

    AcMemArray<CGeomEntDuct*> aDuct;
    pNode->getAllDuct(aDuct);
    bool bDrawn = false;
    for (int c = 0; c < aDuct.length(); ++c) {
        if (aDuct[c] == nullptr) continue;
        const unsigned long nMarker = ((static_cast<unsigned long>(c + 1) & 0xFFFF) << 16) | nNumber;
        traits.setSelectionMarker(Adesk::LongPtr(nMarker));
        if (commonDrawDuct(aDuct[c], pDraw)) bDrawn = true;
    }

    bool bCentreLine = bMarking || !bDrawn;
    if (!bMarking) {
        const CGeomDuctNode* pParent = pNode->parent();
        if (pNode->m_nKind == kKindHiddenLine || (pNode->m_nKind == kKindUnderNodeFitting &&
                                                  pParent != nullptr && pParent->m_pNodeDuct != nullptr))
            bCentreLine = false;
    }
    if (bCentreLine) {
        const AcGePoint3d aLine[2] = {CVrexGeomMap::point(pNode->getStartPoint()),
                                      CVrexGeomMap::point(pNode->m_ptNode)};
        traits.setSelectionMarker(Adesk::LongPtr(nNumber));
        if (nCurrent == nNumber) {
            // The current item is the segment itself (not one of its ducts): it shows in colour 1.
            CGeomLayerInfo current;
            current.m_bVisible = 1;
            current.m_nColor = kCurrentColor;
            current.m_nLineWeight = VrexDb::LineWeight(traits.lineWeight());
            current.m_fLineTypeScale = traits.lineTypeScale();
            CVrexLayerTable table;
            table.PushLayerTrait(current, traits);
            pDraw->rawGeometry()->polyline(2, aLine);
            table.PopLayerTrait(traits);
        } else {
            pDraw->rawGeometry()->polyline(2, aLine);
        }
    }

    for (int i = 0; i < pNode->sizeNodeLine(); ++i) commonDrawNode(pNode->nodeLine(i), pDraw);
    for (int i = 0; i < pNode->sizeNodeTap(); ++i) commonDrawNode(pNode->nodeTap(i), pDraw);
}

bool CVrexDuctline::commonDrawDuct(const CGeomEntDuct* pDuct, AcGiCommonDraw* pDraw)
{
    if (!m_pScratch || pDuct == nullptr || pDraw == nullptr || pDraw->isA() == nullptr) return false;
    // Through setDuct, so that the scratch fitting drops what it kept of the last duct.
    CGeomEntDuct* pScratch = m_pScratch->setDuct();
    if (pScratch == nullptr) return false;
    *pScratch = *pDuct;
    if (pDraw->isA()->isDerivedFrom(AcGiViewportDraw::desc())) {
        m_pScratch->viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
        return true;
    }
    if (pDraw->isA()->isDerivedFrom(AcGiWorldDraw::desc())) {
        m_pScratch->worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ extents

Acad::ErrorStatus CVrexDuctline::subGetGeomExtents(AcDbExtents& extents) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntDuctline* pLine = getGeom();
        if (pLine == nullptr) return Acad::eNoGeometry;
        CGeomPoint3d ptMin;
        CGeomPoint3d ptMax;
        pLine->getExtents(ptMin, ptMax);
        extents.set(CVrexGeomMap::point(ptMin), CVrexGeomMap::point(ptMax));
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ caps

void CVrexDuctline::AddCapForDraw(CGeomShell& shell, const CGeomEntDuct* pDuct, int nFlags, _OBJECTTYPE nKey)
{
    assertReadEnabled();
    if (pDuct == nullptr || nFlags == 0) return;
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        if (i == 0 && (nFlags & kCapFirst) == 0) continue;
        if (i > 0 && (nFlags & kCapOthers) == 0) continue;
        const CGeomConnDuct& conn = *pDuct->Connector(i);
        double fX = 0.0;
        double fY = 0.0;
        CVrexFitting::CapSizeForDraw(*pDuct, conn, nKey, fX, fY);
        conn.AppendClosedCap(shell, fX, fY);
    }
}
