/*
 * Draws a stored view into a viewport and reads such views from older record layouts. Drawing
 * first compares the viewport's direction with the view's normal, then walks the line sets,
 * filtered through the duct layer table, and last the text sets. Reading is nested: the view
 * reader reaches the set and text readers through OpenItems, and each of the three starts with its
 * own version byte. Fields carry no tags, so a read that is added, dropped or moved shifts
 * everything after it. A failed read returns 0 at once and leaves what was read so far in the
 * target.
 */
#include "VrexViewPort.h"

#include "GeomCell.h"
#include "GeomFunc3d.h"
#include "GeomLayerParam.h"
#include "GeomLayerSet.h"
#include "GeomViewPort.h"
#include "GeomViewSet.h"
#include "GeomViewText.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGeomText.h"
#include "VrexLayerTable.h"
#include "host/gi.h"

namespace {

// Reads an int count, then appends the items one by one with the reader; a negative count reads
// as none. The count sizes nothing before the items are read.
template <class T, class Reader>
int OpenItems(CVrexFiler* pFiler, AcObjArray<T>& aItems, Reader read)
{
    // A stored -1 skips the loop and still counts as success. An item is appended only once it has
    // been read whole.
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        T item;
        if (!read(item)) return 0;
        aItems.append(item);
    }
    return 1;
}

}  // namespace

CVrexViewPort::CVrexViewPort(const CGeomViewPort* pView) : m_pView(pView) {}
CVrexViewPort::~CVrexViewPort() {}

int CVrexViewPort::viewportDraw(AcGiViewportDraw* pDraw, AcDbDatabase* pDb)
{
    if (m_pView == nullptr || !m_pView->m_bActive || pDraw == nullptr) return 0;
    AcGePoint3d ptCamera;
    AcGePoint3d ptTarget;
    pDraw->viewport().getCameraLocation(ptCamera);
    pDraw->viewport().getCameraTarget(ptTarget);
    // This runs from the target to the camera, so the stored normal has to point at the viewer; a
    // view from the opposite side does not match.
    const AcGeVector3d vView = (ptCamera - ptTarget).normal();
    // Only the direction counts: a plan view is drawn however it is twisted.
    if (!CVrexGeomMap::vector(vView).isEqualTo(m_pView->m_vNormal, CGeomFunc3d::g_fTolerance)) return 0;

    CVrexLayerTable* pTable = CVrexLayerTable::openLayerForDraw(kObjectDuct, pDb);
    // The layer set is obtained from the open table, so the table is closed only after the last
    // IsVisible call.
    const CGeomLayerSet* pLayers = pTable != nullptr ? pTable->getGeometry() : nullptr;
    for (const AcObjArray<CGeomViewSet>* pSets : {&m_pView->m_aHiddenSets, &m_pView->m_aVisibleSets}) {
        for (int i = 0; i < pSets->length(); ++i) {
            const CGeomViewSet& set = (*pSets)[i];
            if (CGeomLayerSet::IsVisible(pLayers, static_cast<_OBJECTTYPE>(set.m_nType)))
                viewportDraw(set, pDraw);
        }
    }
    CVrexLayerTable::closeLayerForDraw(pTable);
    // Texts are not tested against the layer table; they are drawn whichever parts are switched
    // off.
    for (const AcObjArray<CGeomViewText>* pTexts : {&m_pView->m_aHiddenTexts, &m_pView->m_aVisibleTexts}) {
        for (int i = 0; i < pTexts->length(); ++i) viewportDraw((*pTexts)[i], pDraw);
    }
    return 1;
}

void CVrexViewPort::viewportDraw(const CGeomViewSet& set, AcGiViewportDraw* pDraw)
{
    if (pDraw == nullptr || set.m_aLines.length() == 0) return;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    CVrexLayerTable record;
    // Push and pop bracket the lines, so the traits of one set do not carry over to the next. The
    // empty set has already returned above, before any trait is touched.
    record.PushLayerTrait(set, traits);
    for (int i = 0; i < set.m_aLines.length(); ++i) {
        AcGePoint3d aPoints[2] = {CVrexGeomMap::point(set.m_aLines[i].first),
                                  CVrexGeomMap::point(set.m_aLines[i].second)};
        pDraw->geometry().polyline(2, aPoints, nullptr, -1);
    }
    record.PopLayerTrait(traits);
}

void CVrexViewPort::viewportDraw(const CGeomViewText& text, AcGiViewportDraw* pDraw)
{
    if (pDraw == nullptr || text.m_aTexts.length() == 0) return;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    const Adesk::UInt16 nSaved = traits.color();
    traits.setColor(Adesk::UInt16(text.m_nColor));
    for (int i = 0; i < text.m_aTexts.length(); ++i) {
        // CVrexGeomText only borrows the cell, so the cell must be a named local that outlives the
        // draw call.
        const CGeomCell cell(text.m_aTexts[i]);
        CVrexGeomText(&cell).commonDrawSingle(pDraw, nullptr);
    }
    traits.setColor(nSaved);
}

// Kinds 0 to 4 share type, visibility and colour, and kind 0 ends there. The others add a line
// weight, then: 1 a line type id, 2 an id and a scale, 3 a name, an unused id and a scale, 4 a
// name and a scale.
int CVrexViewPort::OpenOldItem(CGeomLayerParam& record, CVrexFiler* pFiler)
{
    record = CGeomLayerParam();
    char cKind = 0;
    if (!pFiler->get(&cKind)) return 0;
    if (cKind == 5) return record.CGeomLayerInfo::Open(pFiler) && pFiler->get(&record.m_nType);
    if (cKind < 0 || cKind > 4) return 0;

    short nType = 0;
    char cVisible = 0;
    if (!pFiler->get(&nType) || !pFiler->get(&cVisible) || !pFiler->get(&record.m_nColor)) return 0;
    // The type is stored as a short but kept as a char, so only the low byte survives: 258
    // (0x0102) becomes 2.
    record.m_nType = char(nType & 0xFF);
    record.m_bVisible = cVisible;
    if (cKind == 0) return 1;

    int nLineWeight = 0;
    if (!pFiler->get(&nLineWeight)) return 0;
    record.m_nLineWeight = VrexDb::LineWeight(nLineWeight);
    if (cKind == 1 || cKind == 2) {
        AcDbObjectId linetype;
        if (!pFiler->get(&linetype)) return 0;
        // Kinds 1 and 2 store the line type as an object id, while the record keeps a name, so the
        // id is turned into one here.
        record.m_strLineType = CVrexLayerTable::getLineTypeDisplayName(linetype, nullptr);
        return cKind == 1 || pFiler->get(&record.m_fLineTypeScale);
    }
    if (!pFiler->get(&record.m_strLineType)) return 0;
    if (cKind == 3) {
        // The id is not kept, but it must be read to bring the filer to the scale behind it.
        AcDbObjectId dropped;
        if (!pFiler->get(&dropped)) return 0;
    }
    return pFiler->get(&record.m_fLineTypeScale);
}

int CVrexViewPort::Open(CGeomViewSet& set, CVrexFiler* pFiler)
{
    set.m_aLines.setLogicalLength(0);
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->get(&cVersion)) return 0;
    if (cVersion == 1) {
        if (!set.CGeomLayerParam::Open(pFiler)) return 0;
    } else if (cVersion == 0) {
        // The set is passed as its CGeomLayerParam base, so the reset to defaults in there does
        // not touch the lines.
        if (!OpenOldItem(set, pFiler)) return 0;
    } else {
        return 0;
    }
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        AcTwoObject<CGeomPoint3d> pair;
        if (!pFiler->get(&pair.first) || !pFiler->get(&pair.second)) return 0;
        set.m_aLines.append(pair);
    }
    return 1;
}

int CVrexViewPort::Open(CGeomViewText& text, CVrexFiler* pFiler)
{
    text.m_aTexts.setLogicalLength(0);
    text.m_nKind = 0;
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->get(&cVersion) || cVersion < 0 || cVersion > 1) return 0;
    if (cVersion == 1) {
        char cKind = 0;
        if (!pFiler->get(&cKind)) return 0;
        // Going through unsigned char keeps high values positive: a byte of 0xFF gives 255, not
        // -1, where char is signed.
        text.m_nKind = static_cast<unsigned char>(cKind);
    }
    // This count is a short, unlike the int counts of the line sets and of OpenItems; the width is
    // part of the layout.
    short nCount = 0;
    if (!pFiler->get(&text.m_nColor) || !pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomText item;
        if (!item.Open(pFiler)) return 0;
        text.m_aTexts.append(item);
    }
    return 1;
}

int CVrexViewPort::Open(CGeomViewPort& view, CVrexFiler* pFiler)
{
    view.m_aVisibleSets.setLogicalLength(0);
    view.m_aHiddenSets.setLogicalLength(0);
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->get(&cVersion) || cVersion < 0 || cVersion > 2) return 0;
    if (!pFiler->get(&view.m_ptOrigin) || !pFiler->get(&view.m_vUp) || !pFiler->get(&view.m_vNormal))
        return 0;

    // The first layouts kept the lines as they were projected; they are merged on the view's plane.
    const bool bMerge = cVersion < 2;
    // Merging needs the origin and the normal, which is why both are read before any set.
    auto readSet = [&](CGeomViewSet& set) {
        if (!Open(set, pFiler)) return 0;
        if (bMerge) set.CombineLinesOnPlane(view.m_ptOrigin, view.m_vNormal);
        return 1;
    };
    auto readText = [&](CGeomViewText& text) { return Open(text, pFiler); };
    if (!OpenItems(pFiler, view.m_aVisibleSets, readSet) || !OpenItems(pFiler, view.m_aHiddenSets, readSet))
        return 0;
    if (cVersion == 0) return 1;
    view.m_aVisibleTexts.setLogicalLength(0);
    view.m_aHiddenTexts.setLogicalLength(0);
    return OpenItems(pFiler, view.m_aVisibleTexts, readText) &&
           OpenItems(pFiler, view.m_aHiddenTexts, readText);
}
