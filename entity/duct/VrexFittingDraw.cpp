// CVrexFitting: drawing in the host's world and viewport passes, the closing caps of joined ends,
// the accessories of the connectors, and the free-end and up/down marks.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GeomArc.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomLayerParam.h"
#include "GeomLayerSet.h"
#include "GeomLine.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomShellDuct.h"
#include "GeomText.h"
#include "GeomViewPort.h"
#include "VrexDrawingLength.h"
#include "VrexFitting.h"
#include "VrexGeomDamper.h"
#include "VrexGeomLine.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGuarded.h"
#include "VrexLayerTable.h"
#include "VrexViewPort.h"
#include "host/gi.h"

namespace {

// Display keys of the duct layer table that are no object types of their own.
const _OBJECTTYPE kRecordConnector = _OBJECTTYPE(9);
const _OBJECTTYPE kRecordInner = _OBJECTTYPE(10);
const _OBJECTTYPE kRecordGap = _OBJECTTYPE(11);
const _OBJECTTYPE kRecordConnAccessory = _OBJECTTYPE(46);

// The accessory lists in the order they are drawn.
const _OBJECTTYPE kAccessoryOrder[] = {kObjectRod,
                                       kObjectCollar,
                                       kObjectDamper,
                                       kObjectRadiusVane,
                                       kObjectRoundVane,
                                       kObjectTurningVane,
                                       kObjectInternalStiffener,
                                       kObjectExternalStiffener,
                                       kObjectAccessDoor,
                                       kObjectDuctGrille};

const DWORD kMarkConnectorZero = 0x400;
const wchar_t kZone[] = L"Zone";

// Mark styles.
const char kMarkCross = 0;
const char kMarkDiagonal = 1;
const char kMarkDiagonalAndCorner = 2;
const char kMarkCircle = 3;

// The display record of one connector accessory: its own, else record 46 of the table.
class CAccessoryTraits
{
public:
    CAccessoryTraits(const CGeomConnAcc& item, CVrexLayerTable* pTable, AcGiSubEntityTraits& traits)
        : m_pTable(pTable), m_traits(traits), m_bOwn(item.getLayer() != nullptr)
    {
        if (m_bOwn)
            m_own.PushLayerTrait(*item.getLayer(), m_traits);
        else
            CVrexLayerTable::PushLayerTrait(m_pTable, kRecordConnAccessory, m_traits);
    }
    ~CAccessoryTraits()
    {
        if (m_bOwn)
            m_own.PopLayerTrait(m_traits);
        else
            CVrexLayerTable::PopLayerTrait(m_pTable, kRecordConnAccessory, m_traits);
    }
    CAccessoryTraits(const CAccessoryTraits&) = delete;
    CAccessoryTraits& operator=(const CAccessoryTraits&) = delete;

private:
    CVrexLayerTable m_own;
    CVrexLayerTable* m_pTable;
    AcGiSubEntityTraits& m_traits;
    bool m_bOwn;
};

void DrawConnAccessory(const CGeomConnAcc& item, AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    CAccessoryTraits traits(item, pTable, pDraw->subEntityTraits());
    CVrexGeomShell(&item).commonDraw(pDraw);
}

// Draws one shown accessory of a kind through the form its kind has.
void DrawAccessory(_OBJECTTYPE nKind, const CGeomAccFitBase* pItem, const CGeomEntDuct* pDuct,
                   AcGiCommonDraw* pDraw)
{
    switch (nKind) {
        case kObjectDamper:
            CVrexGeomDamper(static_cast<const CGeomAccDamper*>(pItem), pDuct).commonDraw(pDraw);
            break;
        case kObjectCollar: {
            const CGeomAccCollar* pCollar = static_cast<const CGeomAccCollar*>(pItem);
            CVrexGeomShell(pCollar).commonDraw(pDraw);
            CVrexGeomDamper(pCollar->m_pDamper, pDuct).commonDraw(pDraw);
            break;
        }
        case kObjectInternalStiffener: {
            const CGeomAccStifInt* pSet = static_cast<const CGeomAccStifInt*>(pItem);
            for (int i = 0; i < pSet->m_aRod.length(); ++i)
                CVrexGeomShell(&pSet->m_aRod[i]).commonDraw(pDraw);
            break;
        }
        case kObjectExternalStiffener: {
            const CGeomAccStifExt* pSet = static_cast<const CGeomAccStifExt*>(pItem);
            for (int i = 0; i < pSet->m_aStif.length(); ++i)
                CVrexGeomShell(&pSet->m_aStif[i]).commonDraw(pDraw);
            break;
        }
        default:
            CVrexGeomShell(pItem).commonDraw(pDraw);
            break;
    }
}

// The index of the offset with the largest projection on the direction; a later one wins only
// when strictly larger.
int Farthest(const CGeomVector3d* aOffsets, const CGeomVector3d& vDirection)
{
    int nBest = 0;
    for (int i = 1; i < 4; ++i) {
        if (aOffsets[i].dotProduct(vDirection) > aOffsets[nBest].dotProduct(vDirection)) nBest = i;
    }
    return nBest;
}

// The closing cap of one joined end: the connector and the cap's size.
struct CCapForDraw
{
    const CGeomConnDuct* pConn;
    double fX;
    double fY;
};

// The caps of the joined ends of a shell drawn under the display key (3 the body, 10 and 11 the
// extra shells), in the order they are appended; the outside application is asked once per end.
std::vector<CCapForDraw> CapsForDraw(const CVrexFitting& fitting, _OBJECTTYPE nKey)
{
    std::vector<CCapForDraw> aCaps;
    const CGeomEntDuct* pDuct = fitting.getDuct();
    if (pDuct == nullptr) return aCaps;
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        const AcDbObjectId* pJoinedId = nullptr;
        const CGeomConnDuct* pJoinedConn = nullptr;
        if (!fitting.SendIsConnected(i, pJoinedId, pJoinedConn) || pJoinedConn == nullptr) continue;
        // An answer without the joined object ends the caps here, as the application means it.
        if (pJoinedId == nullptr) break;
        const CGeomConnDuct& conn = *pDuct->Connector(i);
        double fX = 0.0;
        double fY = 0.0;
        CVrexFitting::CapSizeForDraw(*pDuct, conn, nKey, fX, fY);
        aCaps.push_back({&conn, fX, fY});
    }
    return aCaps;
}

}  // namespace

// ------------------------------------------------------------------ world pass

const CGeomShellDuct& CVrexFitting::ductShell() const
{
    const double fTolerance = CGeomFunc3d::g_fTolerance;
    if (m_pDuctShell && m_fDuctShellTolerance == fTolerance) return *m_pDuctShell;
    m_pDuctShell.reset();
    CGeomShellDuct shell;
    const CGeomEntDuct* pDuct = getDuct();
    shell = *pDuct->m_pShell;
    auto merge = [&shell](const CGeomConnDuct& conn) {
        if (conn.m_bDraw && conn.m_bHasData) shell.addConnShell(conn);
    };
    merge(pDuct->m_connHold);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) merge(pDuct->m_aConn[i]);
    for (int m = 0; m < pDuct->m_aMulti.length(); ++m) {
        for (int i = 0; i < pDuct->m_aMulti[m].m_aConn.length(); ++i) merge(pDuct->m_aMulti[m].m_aConn[i]);
    }
    // Kept as a copy: its arrays at their length and without the search index of the merging.
    m_pDuctShell.reset(new CGeomShellDuct(shell));
    m_fDuctShellTolerance = fTolerance;
    return *m_pDuctShell;
}

void CVrexFitting::drawAccessories(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    const CGeomEntDuct* pDuct = getDuct();
    const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
    for (_OBJECTTYPE nKind : kAccessoryOrder) {
        const int nCount = pDuct->AccessorySize(nKind);
        if (nCount == 0 || !CGeomLayerSet::IsVisible(pSet, nKind)) continue;
        CVrexLayerTable::PushLayerTrait(pTable, nKind, pDraw->subEntityTraits());
        for (int i = 0; i < nCount; ++i) {
            const CGeomAccFitBase* pItem = pDuct->GetAccessory(nKind, i);
            if (pItem != nullptr && pItem->m_bVisible) DrawAccessory(nKind, pItem, pDuct, pDraw);
        }
        CVrexLayerTable::PopLayerTrait(pTable, nKind, pDraw->subEntityTraits());
    }
}

Adesk::Boolean CVrexFitting::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(Adesk::Boolean(true), [&]() -> Adesk::Boolean {
        if (pWd == nullptr) return true;
        if (is2DRegenMode(pWd)) return false;
        const CGeomEntDuct* pDuct = getDuct();
        if (pDuct == nullptr) return true;
        if (pDuct->m_nDrawType == kDrawTypeWire || pDuct->m_nDrawType == kDrawTypeImage)
            return CVrexEntity::subWorldDraw(pWd);

        CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
        CVrexLayerTable* pTable = table.get();
        const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
        CVrexGeomShell(&ductShell()).worldDraw(pWd);
        if (CGeomLayerSet::IsVisible(pSet, kRecordConnAccessory)) commonDrawConnAccessory(pWd, pTable);
        for (const auto& extra : {std::make_pair(&pDuct->m_shellInner, kRecordInner),
                                  std::make_pair(&pDuct->m_shellGap, kRecordGap)}) {
            if (extra.first->isEmpty() || !CGeomLayerSet::IsVisible(pSet, extra.second)) continue;
            CVrexLayerTable::PushLayerTrait(pTable, extra.second, pWd->subEntityTraits());
            CVrexGeomShell(extra.first).worldDraw(pWd);
            CVrexLayerTable::PopLayerTrait(pTable, extra.second, pWd->subEntityTraits());
        }
        drawAccessories(pWd, pTable);
        return true;
    });
}

// ------------------------------------------------------------------ viewport pass

void CVrexFitting::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        const CGeomEntDuct* pDuct = getDuct();
        if (pDuct == nullptr || pVd == nullptr) return;
        if (CVrexViewPort(pDuct->getView()).viewportDraw(pVd, database())) return;
        if (pDuct->m_nDrawType != 0) {
            CVrexEntity::subViewportDraw(pVd);
            return;
        }

        CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
        CVrexLayerTable* pTable = table.get();
        const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
        // The caps depend on the joined objects: they go on a copy of the kept body, made only
        // when there are any.
        const std::vector<CCapForDraw> aCaps = CapsForDraw(*this, kObjectDuct);
        std::unique_ptr<CGeomShellDuct> pCapped;
        if (!aCaps.empty()) {
            pCapped.reset(new CGeomShellDuct(ductShell()));
            for (const CCapForDraw& cap : aCaps) cap.pConn->AppendClosedCap(*pCapped, cap.fX, cap.fY);
        }
        CVrexGeomShell(pCapped ? pCapped.get() : &ductShell()).viewportDrawDuct(pVd, pTable);
        viewportDrawUpDnMark(pVd);
        viewportDrawFreeConn(pVd);
        if (CGeomLayerSet::IsVisible(pSet, kRecordConnAccessory)) commonDrawConnAccessory(pVd, pTable);

        for (const auto& extra : {std::make_pair(&pDuct->m_shellInner, kRecordInner),
                                  std::make_pair(&pDuct->m_shellGap, kRecordGap)}) {
            if (extra.first->isEmpty() || !CGeomLayerSet::IsVisible(pSet, extra.second)) continue;
            CGeomShell work(*extra.first);
            AddCapForDraw(work, extra.second);
            CVrexLayerTable::PushLayerTrait(pTable, extra.second, pVd->subEntityTraits());
            CVrexGeomShell(&work).viewportDraw(pVd);
            CVrexLayerTable::PopLayerTrait(pTable, extra.second, pVd->subEntityTraits());
        }
        drawAccessories(pVd, pTable);
    });
}

// ------------------------------------------------------------------ caps

void CVrexFitting::CapSizeForDraw(const CGeomEntDuct& duct, const CGeomConnDuct& conn, _OBJECTTYPE nKey,
                                  double& fX, double& fY)
{
    fX = conn.GetOutputX(1);
    fY = conn.GetOutputY(1);
    if (nKey == kRecordInner) {
        fX -= 2.0 * duct.m_fInnerThickness;
        fY -= 2.0 * duct.m_fInnerThickness;
    } else {
        // The width keeps its full size: only the height loses the deeper of the two insets.
        fY -= 2.0 * std::max(conn.m_fInset[0], conn.m_fInset[1]);
    }
}

void CVrexFitting::AddCapForDraw(CGeomShell& shell, _OBJECTTYPE nKey)
{
    for (const CCapForDraw& cap : CapsForDraw(*this, nKey)) cap.pConn->AppendClosedCap(shell, cap.fX, cap.fY);
}

// ------------------------------------------------------------------ connector accessories

void CVrexFitting::commonDrawConnAccessory(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr || pDraw == nullptr) return;
    const AcDbObjectId idSelf = objectId();

    auto drawConnector = [&](const CGeomConnDuct& conn, int j) {
        if (!conn.m_bHasData || !conn.m_bDraw) return;
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aAcc[w].length(); ++k)
                DrawConnAccessory(conn.m_aAcc[w][k], pDraw, pTable);
        }
        if (idSelf.isNull() || (conn.m_aLink[0].isEmpty() && conn.m_aLink[1].isEmpty())) return;
        const AcDbObjectId* pJoinedId = nullptr;
        const CGeomConnDuct* pJoinedConn = nullptr;
        if (!SendIsConnected(j, pJoinedId, pJoinedConn) || pJoinedId == nullptr || pJoinedConn == nullptr)
            return;
        // One coupling per joint: the fitting with the lower id draws it.
        if (idSelf > *pJoinedId) return;
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aLink[w].length(); ++k) {
                const CGeomConnAcc& link = conn.m_aLink[w][k];
                if (link.m_strMateName.CompareNoCase(pJoinedConn->m_strName[w]) == 0)
                    DrawConnAccessory(link, pDraw, pTable);
            }
        }
    };

    drawConnector(pDuct->m_connHold, 0);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) drawConnector(pDuct->m_aConn[i], i + 1);
    for (int m = 0; m < pDuct->m_aMulti.length(); ++m) {
        for (int i = 0; i < pDuct->m_aMulti[m].m_aConn.length(); ++i)
            drawConnector(pDuct->m_aMulti[m].m_aConn[i], i);
    }
}

// ------------------------------------------------------------------ marks

void CVrexFitting::viewportDrawFreeConn(AcGiViewportDraw* pVd)
{
    const CGeomEntDuct* pDuct = getDuct();
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    if (pVd == nullptr || pDuct == nullptr || pSetting == nullptr || !pSetting->m_bFreeConnMark ||
        objectId().isNull())
        return;
    AcGiSubEntityTraits& traits = pVd->subEntityTraits();
    const Adesk::UInt16 nSaved = traits.color();
    traits.setColor(Adesk::UInt16(pSetting->m_nFreeConnMarkColor));
    const double fRadius = CGeomMeasure::ScaleLength() * pSetting->m_fFreeConnMarkSize * 0.5;
    const AcGeVector3d vNormal = pVd->viewport().viewDir();
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        const CGeomConnDuct& conn = *pDuct->Connector(i);
        if (!conn.m_bHasData || IsJoined(i)) continue;
        pVd->geometry().circle(CVrexGeomMap::point(conn.getEnd()), fRadius, vNormal);
    }
    traits.setColor(nSaved);
}

void CVrexFitting::drawUpDnMark(AcGiViewportDraw* pVd, const CGeomVector3d& vView, const CGeomVector3d& vUp,
                                const CGeomConnDuct& conn)
{
    if (!conn.m_bHasData || !conn.m_bDraw || !conn.m_vZDir.isParallelTo(vView, CGeomFunc3d::g_fTolerance))
        return;
    const int bUp = conn.m_vZDir.dotProduct(vView) > 0.0 ? 1 : 0;
    CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const CGeomLayerParam* pMark =
        pSetting != nullptr ? pSetting->GetConnMark(GetExPropString(kZone), bUp) : nullptr;
    if (pMark == nullptr || !pMark->m_bVisible) return;

    CVrexLayerTable traits;
    traits.PushLayerTrait(*pMark, pVd->subEntityTraits());
    AcMemArray<CGeomLine*> aCurves;
    getDrawUpDnMark(vView, vUp, conn, pMark->m_nType, aCurves);
    for (int i = 0; i < aCurves.length(); ++i) {
        CVrexGeomLine(aCurves[i]).commonDraw(pVd);
        delete aCurves[i];
    }
    traits.PopLayerTrait(pVd->subEntityTraits());
}

void CVrexFitting::viewportDrawUpDnMark(AcGiViewportDraw* pVd)
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pVd == nullptr || pDuct == nullptr || objectId().isNull()) return;
    const CGeomVector3d vView = CVrexGeomMap::vector(pVd->viewport().viewDir());
    AcGeVector3d up;
    pVd->viewport().getCameraUpVector(up);
    const CGeomVector3d vUp = CVrexGeomMap::vector(up);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) drawUpDnMark(pVd, vView, vUp, pDuct->m_aConn[i]);
    if ((pDuct->m_dwKind & kMarkConnectorZero) != 0 && !IsJoined(0))
        drawUpDnMark(pVd, vView, vUp, pDuct->m_connHold);
}

void CVrexFitting::getDrawUpDnMark(const CGeomVector3d& vView, const CGeomVector3d& vUp,
                                   const CGeomConnDuct& conn, char cStyle, AcMemArray<CGeomLine*>& aCurves)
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
            fA = conn.m_fDimensionX - conn.m_fDimensionY;
            fB = conn.m_fDimensionY;
            break;
        default:
            return;
    }
    {
        CVrexDrawingLength units(this);
        fA *= CGeomMeasure::ScaleLength();
        fB *= CGeomMeasure::ScaleLength();
    }

    const CGeomVector3d vRight = vUp.crossProduct(vView);
    const CGeomVector3d vUpperRight = vRight + vUp;
    const CGeomVector3d vUpperLeft = vUp - vRight;
    const CGeomPoint3d ptO = conn.m_ptOrigin;
    const CGeomVector3d vX = conn.m_vXDir;
    const CGeomVector3d vY = conn.m_vZDir.crossProduct(conn.m_vXDir);
    const CGeomVector3d aOffsets[4] = {vX * (fA / 2) + vY * (fB / 2), vX * (fA / 2) - vY * (fB / 2),
                                       vX * (-fA / 2) - vY * (fB / 2), vX * (-fA / 2) + vY * (fB / 2)};
    CGeomPoint3d aCorners[4];
    for (int i = 0; i < 4; ++i) aCorners[i] = ptO + aOffsets[i];
    const int nJ = Farthest(aOffsets, vUpperRight);
    const int nK = Farthest(aOffsets, vUpperLeft);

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
            const double fR = std::min(fA, fB) / 4.0;
            aCurves.append(new CGeomArc(ptO + vX * fR, ptO + vY * fR, ptO - vX * fR));
            aCurves.append(new CGeomArc(ptO - vX * fR, ptO - vY * fR, ptO + vX * fR));
            break;
        }
        default:
            break;
    }
}

// ------------------------------------------------------------------ stored view

int CVrexFitting::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                     const AcMemArray<CGeomViewShell*>& aHiders)
{
    if (getDuct() == nullptr) return 0;
    CGeomEntDuct* pDuct = setDuct();
    pDuct->setView(nullptr);
    CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
    const CGeomLayerSet* pSet = table.records();

    CGeomLayerParam own;
    InitOwnRecord(own);
    // The record of one kind of part: the entity's own look, completed from the drawing's table.
    auto partRecord = [&](_OBJECTTYPE nKind) {
        CGeomLayerParam record = own;
        record.m_nType = char(nKind);
        CGeomLayerSet::InitRecord(pSet, record);
        return record;
    };

    CGeomViewPort view;
    view.m_ptOrigin = ptOrigin;
    view.m_vUp = vUp;
    view.m_vNormal = vNormal;

    CGeomShell work(*pDuct->m_pShell);
    const AcDbObjectId idSelf = objectId();
    CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const CString strZone = GetExPropString(kZone);
    auto addConnector = [&](const CGeomConnDuct& conn, int c) {
        if (!conn.m_bHasData) return;
        if (conn.m_bDraw && CGeomLayerSet::IsVisible(pSet, kRecordConnector)) work.CombineShells(conn);
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aAcc[w].length(); ++k) work.CombineShells(conn.m_aAcc[w][k]);
        }
        if (idSelf.isNull()) return;
        if (!conn.m_aLink[0].isEmpty() || !conn.m_aLink[1].isEmpty()) {
            const AcDbObjectId* pJoinedId = nullptr;
            const CGeomConnDuct* pJoinedConn = nullptr;
            if (SendIsConnected(c, pJoinedId, pJoinedConn) && pJoinedId != nullptr &&
                pJoinedConn != nullptr && !(idSelf > *pJoinedId)) {
                for (int w = 0; w < 2; ++w) {
                    for (int k = 0; k < conn.m_aLink[w].length(); ++k) {
                        if (conn.m_aLink[w][k].m_strMateName.CompareNoCase(pJoinedConn->m_strName[w]) == 0)
                            work.CombineShells(conn.m_aLink[w][k]);
                    }
                }
            }
        }
        if (!conn.m_vZDir.isParallelTo(vNormal, CGeomFunc3d::g_fTolerance)) return;
        const CGeomLayerParam* pMark =
            pSetting != nullptr ? pSetting->GetConnMark(strZone, conn.m_vZDir.dotProduct(vNormal) > 0.0)
                                : nullptr;
        if (pMark == nullptr) return;
        AcMemArray<CGeomLine*> aCurves;
        getDrawUpDnMark(vNormal, vUp, conn, pMark->m_nType, aCurves);
        for (int i = 0; i < aCurves.length(); ++i) {
            std::unique_ptr<CGeomLine> pCurve(aCurves[i]);
            AcMemArray<CGeomPoint3d> aPoints;
            pCurve->Approximate(aPoints);
            short nLast = -1;
            for (int k = 0; k < aPoints.length(); ++k) {
                const short nPoint = work.addPoint(aPoints[k], 0);
                if (k > 0) work.addEdge(kEdgeCut, -1, nLast, nPoint);
                nLast = nPoint;
            }
        }
    };
    addConnector(pDuct->m_connHold, 0);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) addConnector(pDuct->m_aConn[i], i + 1);
    for (int m = 0; m < pDuct->m_aMulti.length(); ++m) {
        for (int i = 0; i < pDuct->m_aMulti[m].m_aConn.length(); ++i)
            addConnector(pDuct->m_aMulti[m].m_aConn[i], i);
    }
    AddCapForDraw(work, kObjectDuct);
    view.CreateViewportSet(kObjectDuct, work, aHiders, &own);

    for (const auto& extra : {std::make_pair(&pDuct->m_shellInner, kRecordInner),
                              std::make_pair(&pDuct->m_shellGap, kRecordGap)}) {
        if (extra.first->isEmpty() || !CGeomLayerSet::IsVisible(pSet, extra.second)) continue;
        CGeomShell shell(*extra.first);
        AddCapForDraw(shell, extra.second);
        const CGeomLayerParam record = partRecord(extra.second);
        view.CreateViewportSet(extra.second, shell, aHiders, &record);
    }

    // The accessories of the view, in its own order; access doors and duct grilles are left out.
    const _OBJECTTYPE kViewOrder[] = {
        kObjectRod,       kObjectCollar, kObjectTurningVane,       kObjectRadiusVane,
        kObjectRoundVane, kObjectDamper, kObjectInternalStiffener, kObjectExternalStiffener};
    for (_OBJECTTYPE nKind : kViewOrder) {
        const int nCount = pDuct->AccessorySize(nKind);
        if (nCount == 0 || !CGeomLayerSet::IsVisible(pSet, nKind)) continue;
        const CGeomLayerParam record = partRecord(nKind);
        CGeomShell shell;
        AcObjArray<CGeomText> aTexts;
        for (int i = 0; i < nCount; ++i) {
            const CGeomAccFitBase* pItem = pDuct->GetAccessory(nKind, i);
            if (pItem == nullptr || !pItem->m_bVisible) continue;
            if (nKind == kObjectDamper) {
                const CGeomAccDamper* pDamper = static_cast<const CGeomAccDamper*>(pItem);
                CGeomShell full;
                pDamper->CreateFullShell(full);
                shell.CombineShells(full);
                pDamper->CreateFullText(aTexts, pDuct);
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

    if (view.m_bActive) pDuct->setView(&view);
    return 1;
}
