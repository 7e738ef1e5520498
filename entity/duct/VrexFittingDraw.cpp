// CVrexFitting: drawing in the host's world and viewport passes, the closing caps of joined ends,
// the accessories of the connectors, the free-end and up/down marks, and the stored view (built by
// the kernel's CGeomEntDuctView; the host gives the display records and the joints).

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "GeomDuctPartKind.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctView.h"
#include "GeomFunc3d.h"
#include "GeomLayerParam.h"
#include "GeomLayerSet.h"
#include "GeomLine.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"
#include "GeomShellDuct.h"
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

// Bit tested in a duct's m_dwKind by viewportDrawUpDnMark: when it is set, connector 0 can carry
// an up/down mark as well, provided that end is not joined.
const DWORD kMarkConnectorZero = 0x400;
// Name of the extended property that selects the connector mark in drawUpDnMark and that
// CreateViewportView hands to the view builder.
const wchar_t kZone[] = L"Zone";

// The display record of one connector accessory: its own, else record 46 of the table.
class CAccessoryTraits
{
public:
    // The choice between the accessory's own layer and the shared table is made once here and kept
    // in m_bOwn, because the destructor has to pop from the same table that was pushed.
    CAccessoryTraits(const CGeomConnAcc& item, CVrexLayerTable* pTable, AcGiSubEntityTraits& traits)
        : m_pTable(pTable), m_traits(traits), m_bOwn(item.getLayer() != nullptr)
    {
        if (m_bOwn)
            m_own.PushLayerTrait(*item.getLayer(), m_traits);
        else
            CVrexLayerTable::PushLayerTrait(m_pTable, kDuctPartConnAccessory, m_traits);
    }
    // Popping in the destructor keeps push and pop paired even when the drawing between them
    // leaves early or throws and the exception is caught further up.
    ~CAccessoryTraits()
    {
        if (m_bOwn)
            m_own.PopLayerTrait(m_traits);
        else
            CVrexLayerTable::PopLayerTrait(m_pTable, kDuctPartConnAccessory, m_traits);
    }
    // A copy would run the destructor a second time and pop a record that was pushed once, so
    // copying is ruled out.
    CAccessoryTraits(const CAccessoryTraits&) = delete;
    CAccessoryTraits& operator=(const CAccessoryTraits&) = delete;

private:
    // Used only when the accessory has a layer of its own; otherwise it stays as constructed and
    // m_pTable serves the push and the pop.
    CVrexLayerTable m_own;
    CVrexLayerTable* m_pTable;
    AcGiSubEntityTraits& m_traits;
    bool m_bOwn;
};

// The traits object has to be a named local: a temporary would be destroyed at the end of its own
// statement, popping the record before the shell is drawn.
void DrawConnAccessory(const CGeomConnAcc& item, AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    CAccessoryTraits traits(item, pTable, pDraw->subEntityTraits());
    CVrexGeomShell(&item).commonDraw(pDraw);
}

// Draws one shown accessory of a kind through the form its kind has.
void DrawAccessory(_OBJECTTYPE nKind, const CGeomAccFitBase* pItem, const CGeomEntDuct* pDuct,
                   AcGiCommonDraw* pDraw)
{
    // The casts below are unchecked, so nKind must be the kind of the list that pItem was fetched
    // from. drawAccessories ensures this by using one nKind for both the lookup and this call.
    switch (nKind) {
        case kObjectDamper:
            CVrexGeomDamper(static_cast<const CGeomAccDamper*>(pItem), pDuct).commonDraw(pDraw);
            break;
        // A collar is drawn in two steps, its own shell first and then the damper it refers to,
        // both under the record pushed for collars.
        case kObjectCollar: {
            const CGeomAccCollar* pCollar = static_cast<const CGeomAccCollar*>(pItem);
            CVrexGeomShell(pCollar).commonDraw(pDraw);
            CVrexGeomDamper(pCollar->m_pDamper, pDuct).commonDraw(pDraw);
            break;
        }
        // An internal stiffener is a set of rods with a shell each; an empty set draws nothing.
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
        // The remaining kinds are single shells, so a new kind needs a case here only if it
        // consists of several parts or needs a drawing class of its own.
        default:
            CVrexGeomShell(pItem).commonDraw(pDraw);
            break;
    }
}

// What the drawing around the fitting answers the kernel: the outside application's joints and
// the drawing's length unit.
class CFittingDrawing : public IGeomDuctDrawing
{
public:
    // Keeps a reference to the fitting and a copy of its id, so this object must not outlive the
    // fitting. The callers create it for the length of one kernel call or one build.
    explicit CFittingDrawing(const CVrexFitting& fitting) : m_fitting(fitting), m_idSelf(fitting.objectId())
    {}
    // Answers the kernel's question about the joint at connector nIndex. Both pointers start as
    // null, so an end for which no object is reported gives bObject 0 and bCouples 0. With ids 5
    // and 9 at a joint, fitting 5 gets bCouples 1 and fitting 9 gets 0.
    int JoinedEnd(int nIndex, tagJOINED& joined) const override
    {
        const AcDbObjectId* pJoinedId = nullptr;
        const CGeomConnDuct* pJoinedConn = nullptr;
        const int nHandled = m_fitting.SendIsConnected(nIndex, pJoinedId, pJoinedConn);
        joined.pConn = pJoinedConn;
        joined.bObject = pJoinedId != nullptr ? 1 : 0;
        // One coupling per joint: the fitting with the lower id draws it.
        joined.bCouples = pJoinedId != nullptr && !(m_idSelf > *pJoinedId) ? 1 : 0;
        return nHandled;
    }
    // The units object is built from the fitting before the scale is read and stays alive until
    // the value has been taken, so the two lines must keep this order.
    double LengthScale() const override
    {
        CVrexDrawingLength units(&m_fitting);
        return CGeomMeasure::ScaleLength();
    }

private:
    const CVrexFitting& m_fitting;
    const AcDbObjectId m_idSelf;
};

}  // namespace

// ------------------------------------------------------------------ world pass

const CGeomShellDuct& CVrexFitting::ductShell() const
{
    // getDuct() must not be null here; both draw passes test it before they call. The kept shell
    // is reused only while it is not stale and was merged under the tolerance now in force, since
    // another tolerance can give another merge.
    const double fTolerance = CGeomFunc3d::g_fTolerance;
    if (m_pDuctShell && !m_bDuctShellStale && m_fDuctShellTolerance == fTolerance) return *m_pDuctShell;
    const CGeomEntDuct* pDuct = getDuct();
    std::vector<const CGeomConnDuct*> aMerged;
    // An upper bound for the pointers: one for m_connHold plus the connectors in m_aConn and in
    // each m_aMulti group. Ends that are not picked just leave some of the room unused.
    size_t nConns = 1 + static_cast<size_t>(pDuct->m_aConn.length());
    for (int m = 0; m < pDuct->m_aMulti.length(); ++m)
        nConns += static_cast<size_t>(pDuct->m_aMulti[m].m_aConn.length());
    aMerged.reserve(nConns);
    // Takes an end only if it has data and is meant to be drawn. The pointers lead into the duct's
    // own arrays, so the duct must not change until the merge is done.
    auto pick = [&aMerged](const CGeomConnDuct& conn) {
        if (conn.m_bDraw && conn.m_bHasData) aMerged.push_back(&conn);
    };
    // The picking order is also the merging order: connector 0, then m_aConn, then the groups of
    // m_aMulti.
    pick(pDuct->m_connHold);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) pick(pDuct->m_aConn[i]);
    for (int m = 0; m < pDuct->m_aMulti.length(); ++m) {
        for (int i = 0; i < pDuct->m_aMulti[m].m_aConn.length(); ++i) pick(pDuct->m_aMulti[m].m_aConn[i]);
    }
    // Room for the body and every merged end at once, so that merging never regrows the arrays.
    const CGeomShell& body = *pDuct->m_pShell;
    // Summed in long long because adding many int lengths could overflow an int; the total is
    // compared with INT_MAX before it is narrowed for the arrays.
    long long nPoints = body.m_aPoints.length();
    long long nFaces = body.m_aFaces.length();
    long long nEdges = body.m_aEdges.length();
    for (const CGeomConnDuct* pConn : aMerged) {
        nPoints += pConn->m_aPoints.length();
        nFaces += pConn->m_aFaces.length();
        nEdges += pConn->m_aEdges.length();
    }
    // The merging works in memory kept on the thread (its arrays, their faces' loops and the
    // search index keep their room from one merge to the next); no merge calls back out, so one
    // merge at a time uses it. It holds no result: assigning the body starts it afresh.
    thread_local CGeomShellDuct merging;
    // This object is shared by all fittings drawn on the thread, so a reference to it must not be
    // returned; the next merge would overwrite it.
    CGeomShellDuct& shell = merging;
    // The edges' room also sizes the merging's search index (one slot pair per edge of room,
    // cleared on every merge), so a room far beyond this merge's is given back.
    auto room = [](auto& a, long long n, bool bTight) {
        // For n = 100, a room of 80 is enlarged to 100 and a room of 150 is kept. A room of 250 is
        // kept for points and faces, but cut to 100 for edges because 250 exceeds 2 * 100. A total
        // too large for an int leaves the room as it is.
        if (n > INT_MAX || (n <= a.physicalLength() && !(bTight && a.physicalLength() > 2 * n))) return;
        // Emptied first, so that changing the room does not carry over elements of the previous
        // merge.
        a.setLogicalLength(0);
        a.setPhysicalLength(static_cast<int>(n));
    };
    // Must come before the body is assigned, as resizing empties the arrays.
    room(shell.m_aPoints, nPoints, false);
    room(shell.m_aFaces, nFaces, false);
    room(shell.m_aEdges, nEdges, true);
    shell = body;
    for (const CGeomConnDuct* pConn : aMerged) shell.addConnShell(*pConn);
    // The kept shell is a copy, without the search index of the merging: made at the arrays'
    // length, or, when a change of the geometry made it stale, assigned in the room it has.
    m_bDuctShellStale = true;
    // The stale flag is raised before this copy and lowered after it. If the copy throws halfway,
    // the next call merges again instead of returning a partly written shell.
    if (m_pDuctShell)
        *m_pDuctShell = shell;
    else
        m_pDuctShell.reset(new CGeomShellDuct(shell));
    m_bDuctShellStale = false;
    // Stores the tolerance read on entry, which is the value the next call compares with the
    // current one.
    m_fDuctShellTolerance = fTolerance;
    return *m_pDuctShell;
}

// Shared by the world and the viewport pass. It walks the kinds in the fixed order and pushes a
// kind's display record once around all of its items, not once per item.
void CVrexFitting::drawAccessories(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    const CGeomEntDuct* pDuct = getDuct();
    const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
    for (_OBJECTTYPE nKind : kAccessoryOrder) {
        const int nCount = pDuct->AccessorySize(nKind);
        // Tested before the push, so an empty or hidden kind touches neither the traits nor its
        // items.
        if (nCount == 0 || !CGeomLayerSet::IsVisible(pSet, nKind)) continue;
        CVrexLayerTable::PushLayerTrait(pTable, nKind, pDraw->subEntityTraits());
        for (int i = 0; i < nCount; ++i) {
            const CGeomAccFitBase* pItem = pDuct->GetAccessory(nKind, i);
            // Visibility is decided twice: by kind through the layer set above, and here by the
            // flag of the single accessory.
            if (pItem != nullptr && pItem->m_bVisible) DrawAccessory(nKind, pItem, pDuct, pDraw);
        }
        CVrexLayerTable::PopLayerTrait(pTable, nKind, pDraw->subEntityTraits());
    }
}

Adesk::Boolean CVrexFitting::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(Adesk::Boolean(true), [&]() -> Adesk::Boolean {
        if (pWd == nullptr) return true;
        // Returning false makes the host call subViewportDraw for each viewport. The 2D picture
        // needs that, because its caps and marks are added there and the marks depend on the view
        // direction.
        if (is2DRegenMode(pWd)) return false;
        const CGeomEntDuct* pDuct = getDuct();
        if (pDuct == nullptr) return true;
        // These two draw types have no solid picture here, so the base class draws them.
        if (pDuct->m_nDrawType == kDrawTypeWire || pDuct->m_nDrawType == kDrawTypeImage)
            return CVrexEntity::subWorldDraw(pWd);

        // pTable points to what this local supplies, so the local has to stay in scope until the
        // last push and pop below.
        CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
        CVrexLayerTable* pTable = table.get();
        const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
        // The kept shell already contains the drawn connector ends, so they need no drawing of
        // their own. Caps for joined ends are left to the viewport pass.
        CVrexGeomShell(&ductShell()).worldDraw(pWd);
        if (CGeomLayerSet::IsVisible(pSet, kDuctPartConnAccessory)) commonDrawConnAccessory(pWd, pTable);
        // The pairs hold the addresses of the duct's shells, not copies, and tie each shell to the
        // part key that gives its visibility and its display record.
        for (const auto& extra : {std::make_pair(&pDuct->m_shellInner, kDuctPartInner),
                                  std::make_pair(&pDuct->m_shellGap, kDuctPartGap)}) {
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
        // A stored view made by CreateViewportView takes precedence: when it has been drawn, the
        // live shells, marks and accessories are skipped.
        if (CVrexViewPort(pDuct->getView()).viewportDraw(pVd, database())) return;
        // Past this point the duct has draw type 0; other types are the base class's to draw.
        if (pDuct->m_nDrawType != 0) {
            CVrexEntity::subViewportDraw(pVd);
            return;
        }

        CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
        CVrexLayerTable* pTable = table.get();
        const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
        // The caps depend on the joined objects: they go on a copy of the kept body, made only
        // when there are any.
        AcMemArray<tagGEOMDUCTCAP> aCaps;
        // The temporary drawing object lives until the end of this statement, which covers the
        // whole call. It lets the kernel ask for the joint at each end while it fills aCaps.
        CGeomEntDuctView::Caps(*pDuct, CFittingDrawing(*this), kObjectDuct, aCaps);
        std::unique_ptr<CGeomShellDuct> pCapped;
        if (aCaps.length() > 0) {
            // ductShell() returns the shell kept for later passes. Appending to it directly would
            // leave the caps in it and add more at the next redraw.
            pCapped.reset(new CGeomShellDuct(ductShell()));
            for (int i = 0; i < aCaps.length(); ++i)
                aCaps[i].pConn->AppendClosedCap(*pCapped, aCaps[i].fX, aCaps[i].fY);
        }
        CVrexGeomShell(pCapped ? pCapped.get() : &ductShell()).viewportDrawDuct(pVd, pTable);
        viewportDrawUpDnMark(pVd);
        viewportDrawFreeConn(pVd);
        if (CGeomLayerSet::IsVisible(pSet, kDuctPartConnAccessory)) commonDrawConnAccessory(pVd, pTable);

        for (const auto& extra : {std::make_pair(&pDuct->m_shellInner, kDuctPartInner),
                                  std::make_pair(&pDuct->m_shellGap, kDuctPartGap)}) {
            if (extra.first->isEmpty() || !CGeomLayerSet::IsVisible(pSet, extra.second)) continue;
            // The caps are appended to a working copy because the duct is only read here. The copy
            // is made after the visibility test, so a hidden part costs nothing.
            CGeomShell work(*extra.first);
            // The part key goes along because the cap size depends on the part, so the inner shell
            // and the gap shell can get different caps at the same end.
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
    // The results come back through fX and fY; the sizing rule itself belongs to the kernel.
    CGeomEntDuctView::CapSize(duct, conn, nKey, fX, fY);
}

// Appends straight into the given shell, so callers pass a copy they own, as subViewportDraw does.
// Without a duct the shell stays unchanged.
void CVrexFitting::AddCapForDraw(CGeomShell& shell, _OBJECTTYPE nKey)
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct != nullptr) CGeomEntDuctView::AppendCaps(*pDuct, CFittingDrawing(*this), nKey, shell);
}

// ------------------------------------------------------------------ connector accessories

void CVrexFitting::commonDrawConnAccessory(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable)
{
    // Runs in both passes. Accessories in m_aAcc belong to this end and are drawn whether or not
    // it is joined; those in m_aLink are drawn only at a joint with a matching mate.
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr || pDraw == nullptr) return;
    const AcDbObjectId idSelf = objectId();

    // j is the connector number used to ask about the joint.
    auto drawConnector = [&](const CGeomConnDuct& conn, int j) {
        if (!conn.m_bHasData || !conn.m_bDraw) return;
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aAcc[w].length(); ++k)
                DrawConnAccessory(conn.m_aAcc[w][k], pDraw, pTable);
        }
        // A fitting without an id is not in a drawing and has no id to compare with its mate's. An
        // end without links has nothing to couple, so the question to the outside application is
        // spared.
        if (idSelf.isNull() || (conn.m_aLink[0].isEmpty() && conn.m_aLink[1].isEmpty())) return;
        const AcDbObjectId* pJoinedId = nullptr;
        const CGeomConnDuct* pJoinedConn = nullptr;
        // Both pointers are dereferenced below, so a handled answer is not enough: the mate's id
        // and its connector must both be present.
        if (!SendIsConnected(j, pJoinedId, pJoinedConn) || pJoinedId == nullptr || pJoinedConn == nullptr)
            return;
        // One coupling per joint: the fitting with the lower id draws it.
        if (idSelf > *pJoinedId) return;
        for (int w = 0; w < 2; ++w) {
            for (int k = 0; k < conn.m_aLink[w].length(); ++k) {
                const CGeomConnAcc& link = conn.m_aLink[w][k];
                // A link is drawn only if its mate name equals the joined connector's name at the
                // same position w, ignoring case. Link list 0 is thus compared with name 0 and
                // link list 1 with name 1.
                if (link.m_strMateName.CompareNoCase(pJoinedConn->m_strName[w]) == 0)
                    DrawConnAccessory(link, pDraw, pTable);
            }
        }
    };

    // Connector 0 is m_connHold and m_aConn[i] is connector i + 1, so two entries in m_aConn are
    // asked about as 1 and 2.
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
    // No circles are drawn when the setting is absent or switched off, or when the fitting has no
    // id and therefore cannot be asked about its joints.
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    if (pVd == nullptr || pDuct == nullptr || pSetting == nullptr || !pSetting->m_bFreeConnMark ||
        objectId().isNull())
        return;
    AcGiSubEntityTraits& traits = pVd->subEntityTraits();
    // The colour is set directly instead of through a layer record, so the old one is kept here
    // and put back after the loop; what is drawn next would otherwise take the mark's colour.
    const Adesk::UInt16 nSaved = traits.color();
    traits.setColor(Adesk::UInt16(pSetting->m_nFreeConnMarkColor));
    // The setting gives a diameter, hence the half: size 3 at a length scale of 2 gives a radius
    // of 3 * 2 * 0.5 = 3.
    const double fRadius = CGeomMeasure::ScaleLength() * pSetting->m_fFreeConnMarkSize * 0.5;
    // With the view direction as its normal the circle is seen face on in each viewport, which is
    // why these marks belong to the viewport pass.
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
    // The mark shows a duct end seen along its axis, so a connector whose Z direction is not
    // parallel to the view within the tolerance gets none.
    if (!conn.m_bHasData || !conn.m_bDraw || !conn.m_vZDir.isParallelTo(vView, CGeomFunc3d::g_fTolerance))
        return;
    // The directions are parallel, so the sign alone decides. With the view (0,0,1), a connector
    // pointing along (0,0,1) gives 1 and one along (0,0,-1) gives 0.
    const int bUp = conn.m_vZDir.dotProduct(vView) > 0.0 ? 1 : 0;
    CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // The mark's style and display record depend on the fitting's zone and on the direction; a
    // missing or hidden record means no mark.
    const CGeomLayerParam* pMark =
        pSetting != nullptr ? pSetting->GetConnMark(GetExPropString(kZone), bUp) : nullptr;
    if (pMark == nullptr || !pMark->m_bVisible) return;

    CVrexLayerTable traits;
    traits.PushLayerTrait(*pMark, pVd->subEntityTraits());
    // The curves are handed over as raw pointers and belong to this method, which deletes each one
    // right after drawing it.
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
    // The camera's up vector goes along with the view direction so that the mark can be oriented
    // to the screen.
    const CGeomVector3d vUp = CVrexGeomMap::vector(up);
    for (int i = 0; i < pDuct->m_aConn.length(); ++i) drawUpDnMark(pVd, vView, vUp, pDuct->m_aConn[i]);
    // Unlike the ends in m_aConn, which are offered a mark whether joined or not, connector 0
    // needs both the kind bit and a free end.
    if ((pDuct->m_dwKind & kMarkConnectorZero) != 0 && !IsJoined(0))
        drawUpDnMark(pVd, vView, vUp, pDuct->m_connHold);
}

void CVrexFitting::getDrawUpDnMark(const CGeomVector3d& vView, const CGeomVector3d& vUp,
                                   const CGeomConnDuct& conn, char cStyle, AcMemArray<CGeomLine*>& aCurves)
{
    // Adds newly made lines to aCurves; the caller takes them over and must delete them, as
    // drawUpDnMark does.
    CGeomEntDuctView::UpDnMark(vView, vUp, conn, cStyle, CFittingDrawing(*this), aCurves);
}

// ------------------------------------------------------------------ stored view

int CVrexFitting::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                     const AcMemArray<CGeomViewShell*>& aHiders)
{
    // Checked through read access first, so a fitting without a duct returns 0 before write access
    // is requested.
    if (getDuct() == nullptr) return 0;
    CGeomEntDuct* pDuct = setDuct();
    // The old view is dropped before the build, so a build without an active result leaves no
    // outdated picture behind.
    pDuct->setView(nullptr);
    CVrexLayerTable::CTableForDraw table(kObjectDuct, database());
    CGeomLayerParam own;
    InitOwnRecord(own);
    // A named local, unlike the temporaries elsewhere in this class: it is declared before the
    // builder and so remains alive throughout Build.
    const CFittingDrawing drawing(*this);
    CGeomEntDuctView builder(*pDuct, drawing, table.records(), own);
    // Tells the builder whether the fitting has an id, that is, whether it is in a drawing at all.
    builder.m_bInDrawing = !objectId().isNull();
    builder.m_strZone = GetExPropString(kZone);
    CGeomViewPort view;
    builder.Build(ptOrigin, vNormal, vUp, aHiders, view);
    // Only an active view is stored. The return value is 1 in either case: it says that a duct was
    // there, not that a view was kept.
    if (view.m_bActive) pDuct->setView(&view);
    return 1;
}
