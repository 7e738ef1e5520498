/*
 * Builds the view of an object with its hidden parts separated, and reads and writes that view.
 * Both line builders turn their input into point pairs in eye space and hand them to addEyeLines;
 * the text builder follows the same steps on copies of the texts. Each hider in turn takes what it
 * covers out of the working list, the taken parts gather in groups by hider type, and the rest
 * becomes the visible part. Results go back to world coordinates before they are stored. The frame
 * is read again on each build, so it must be set first and stay unchanged until the build returns.
 */
#include "GeomViewPort.h"

#include "GeomFilerField.h"
#include "GeomLayerParam.h"
#include "GeomListFiling.h"
#include "GeomMatrix3d.h"
#include "GeomSegm.h"
#include "GeomShell.h"
#include "GeomViewShell.h"

namespace {

// With the normal along z, X = (0,1,0) x (0,0,1) = (1,0,0), so the default frame has the standard
// axes.
const CGeomVector3d kDefaultUp(0.0, 1.0, 0.0);

// The lists of a view: a short count, then the records. The count is untrusted: items join the
// list one by one, each before it reads itself (a failing item stays, as in a presized list).
template <class T>
int openList(IGeomFiler* pFiler, AcObjArray<T>& aItems)
{
    return GeomOpenRecords<short>(pFiler, aItems, GeomListStart::kAppend, GeomListFailed::kKept);
}

}  // namespace

CGeomViewPort::CGeomViewPort() : m_bActive(0), m_vUp(kDefaultUp), m_vNormal(CGeomVector3d::kZAxis) {}

CGeomViewPort::CGeomViewPort(const CGeomViewPort& other) : CGeomViewPort()
{
    *this = other;
}

CGeomViewPort& CGeomViewPort::operator=(const CGeomViewPort& other)
{
    // The arrays ignore assignment to themselves.
    m_aVisibleSets = other.m_aVisibleSets;
    m_aHiddenSets = other.m_aHiddenSets;
    m_aVisibleTexts = other.m_aVisibleTexts;
    m_aHiddenTexts = other.m_aHiddenTexts;
    m_ptOrigin = other.m_ptOrigin;
    m_vUp = other.m_vUp;
    m_vNormal = other.m_vNormal;
    m_bActive = other.m_bActive;
    return *this;
}

CGeomViewPort::~CGeomViewPort() {}

void CGeomViewPort::clear()
{
    m_bActive = 0;
    m_ptOrigin = CGeomPoint3d::kOrigin;
    m_vUp = kDefaultUp;
    m_vNormal = CGeomVector3d::kZAxis;
    m_aVisibleSets.setPhysicalLength(0);
    m_aHiddenSets.setPhysicalLength(0);
    m_aVisibleTexts.setPhysicalLength(0);
    m_aHiddenTexts.setPhysicalLength(0);
}

void CGeomViewPort::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aVisibleSets.length(); ++i) m_aVisibleSets[i].transformBy(m);
    for (int i = 0; i < m_aHiddenSets.length(); ++i) m_aHiddenSets[i].transformBy(m);
    for (int i = 0; i < m_aVisibleTexts.length(); ++i) m_aVisibleTexts[i].transformBy(m);
    for (int i = 0; i < m_aHiddenTexts.length(); ++i) m_aHiddenTexts[i].transformBy(m);
}

// The version byte is read before anything is cleared, so a failure there leaves the view as it
// was. After a later failure the view holds only what was read up to that point.
int CGeomViewPort::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    clear();
    if (nVersion == 1) {
        if (!GeomGetLowByte(pFiler, m_bActive)) return 0;
        // An inactive record ends with its flag; reading on would take the bytes that follow it
        // for a frame. The view keeps the state set by clear().
        if (m_bActive == 0) return 1;
    } else if (nVersion != 0) {
        return 0;
    }
    if (!pFiler->get(&m_ptOrigin) || !pFiler->get(&m_vUp) || !pFiler->get(&m_vNormal)) return 0;
    // The order of the lists has to match Save, and the first failure stops the reading.
    if (!openList(pFiler, m_aVisibleSets) || !openList(pFiler, m_aHiddenSets) ||
        !openList(pFiler, m_aVisibleTexts) || !openList(pFiler, m_aHiddenTexts))
        return 0;
    // The first records were written only for views in use.
    if (nVersion == 0) m_bActive = 1;
    return 1;
}

// With m_bActive = 0 only the version and the flag are filed, so visible sets and texts of such a
// view are not kept. The value 256 counts as inactive too, since its low byte is 0.
int CGeomViewPort::Save(IGeomFiler* pFiler) const
{
    // The flag is filed as its low byte: what decides whether the view follows is that byte.
    const bool bView = static_cast<char>(m_bActive) != 0;
    // The counts are checked before the first byte goes out, so a list that is too long leaves no
    // half-written record.
    if (bView && (!GeomListFits<short>(m_aVisibleSets) || !GeomListFits<short>(m_aHiddenSets) ||
                  !GeomListFits<short>(m_aVisibleTexts) || !GeomListFits<short>(m_aHiddenTexts)))
        return 0;
    if (!GeomSetByte(pFiler, 1) || !GeomSetByte(pFiler, m_bActive)) return 0;
    if (!bView) return 1;
    if (!pFiler->set(m_ptOrigin) || !pFiler->set(m_vUp) || !pFiler->set(m_vNormal)) return 0;
    return GeomSaveRecords<short>(pFiler, m_aVisibleSets) && GeomSaveRecords<short>(pFiler, m_aHiddenSets) &&
           GeomSaveRecords<short>(pFiler, m_aVisibleTexts) && GeomSaveRecords<short>(pFiler, m_aHiddenTexts);
}

// With origin (10,0,0) and the default axes, the world point (12,3,5) becomes (2,3,5) in eye
// space. Nothing here normalizes up and normal or makes them perpendicular.
CGeomMatrix3d CGeomViewPort::eyeMatrix() const
{
    return CGeomMatrix3d::alignCoordSys(m_ptOrigin, m_vUp.crossProduct(m_vNormal), m_vUp, m_vNormal,
                                        CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis);
}

// The same call as eyeMatrix with source and target frames swapped, so (2,3,5) goes back to
// (12,3,5) in that example.
CGeomMatrix3d CGeomViewPort::worldMatrix() const
{
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis, m_ptOrigin, m_vUp.crossProduct(m_vNormal),
                                        m_vUp, m_vNormal);
}

int CGeomViewPort::CreateViewportSet(_OBJECTTYPE nType,
                                     const AcObjArray<AcMemArray<CGeomPoint3d>>& aPolylines,
                                     const AcMemArray<CGeomViewShell*>& aHiders,
                                     const CGeomLayerParam* pRecord)
{
    if (!pRecord) return 0;
    const CGeomMatrix3d eye = eyeMatrix();
    CGeomPointPairs aEyeLines;
    for (int i = 0; i < aPolylines.length(); ++i) {
        const AcMemArray<CGeomPoint3d>& aPoints = aPolylines[i];
        // Three points give two pairs, and a polyline of one point or none gives nothing. No
        // closing piece is added: a closed outline has to repeat its first point.
        for (int k = 0; k + 1 < aPoints.length(); ++k)
            aEyeLines.append(AcTwoObject<CGeomPoint3d>(eye * aPoints[k], eye * aPoints[k + 1]));
    }
    addEyeLines(nType, aEyeLines, aHiders, *pRecord);
    return 1;
}

int CGeomViewPort::CreateViewportSet(_OBJECTTYPE nType, const CGeomShell& shell,
                                     const AcMemArray<CGeomViewShell*>& aHiders,
                                     const CGeomLayerParam* pRecord)
{
    if (!pRecord) return 0;
    AcMemArray<CGeomSegm> aSegms;
    // The segments are used as they come, without a further transform, because the mesh call
    // already receives the eye matrix.
    shell.getViewportEyePolylines(eyeMatrix(), aSegms);
    CGeomPointPairs aEyeLines;
    for (int i = 0; i < aSegms.length(); ++i)
        if (aSegms[i].m_bVisible)
            aEyeLines.append(AcTwoObject<CGeomPoint3d>(aSegms[i].m_ptStart, aSegms[i].m_ptEnd));
    addEyeLines(nType, aEyeLines, aHiders, *pRecord);
    return 1;
}

// aEyeLines is working storage: on return it holds only the parts no hider took. Since each hider
// sees just what the earlier ones left, a part covered by two hiders goes to the one that comes
// first in aHiders.
void CGeomViewPort::addEyeLines(_OBJECTTYPE nType, CGeomPointPairs& aEyeLines,
                                const AcMemArray<CGeomViewShell*>& aHiders, const CGeomLayerParam& record)
{
    AcObjArray<CGeomViewSet> aGroups;
    for (int h = 0; h < aHiders.length(); ++h) {
        const CGeomViewShell* pHider = aHiders[h];
        if (!pHider) continue;
        const CGeomLayerParam* pHide = pHider->FindHideRecord(nType);
        if (!pHide) continue;
        CGeomPointPairs aHidden;
        pHider->HideLines(aEyeLines, aHidden);
        // Without this test a hider that covers nothing would still open a group, and the view
        // would be marked active below.
        if (aHidden.isEmpty()) continue;
        // Cut to char in the same way as FindHideRecord cuts the type it looks for, so the group
        // search compares like with like.
        const char nHiderType = static_cast<char>(pHider->m_nType);
        int g = 0;
        while (g < aGroups.length() && aGroups[g].m_nType != nHiderType) ++g;
        // When no group matched, g equals the old length and so names the new group after the
        // append. The first hider of a type sets the group's display record; later hiders of that
        // type only add lines to it.
        if (g == aGroups.length()) {
            aGroups.append(CGeomViewSet(*pHide));
            aGroups[g].m_nType = nHiderType;
        }
        // A hider whose record hides the parts without drawing them still takes them out.
        if (pHide->m_bVisible) aGroups[g].m_aLines.append(aHidden);
    }
    // Groups without lines count here too: a view whose hidden parts are removed but not drawn is
    // still active.
    if (!aGroups.isEmpty()) m_bActive = 1;

    const CGeomMatrix3d world = worldMatrix();
    if (!aEyeLines.isEmpty()) {
        m_aVisibleSets.append(CGeomViewSet(record));
        m_aVisibleSets[m_aVisibleSets.length() - 1].CreateViewportLines(world, aEyeLines);
    }
    for (int g = 0; g < aGroups.length(); ++g) {
        if (aGroups[g].m_aLines.isEmpty()) continue;
        CGeomViewSet set(aGroups[g]);
        // Up to here m_nType held the hider's type as the group key; the stored set carries the
        // type from the object's own record.
        set.m_nType = record.m_nType;
        // Combining waits until all hiders have run, so pieces of one line taken by two
        // neighboring hiders of the same type can be joined again.
        set.CreateViewportLines(world);
        m_aHiddenSets.append(set);
    }
}

int CGeomViewPort::CreateViewportText(_OBJECTTYPE nType, AcObjArray<CGeomText>& aTexts,
                                      const AcMemArray<CGeomViewShell*>& aHiders,
                                      const CGeomLayerParam* pRecord)
{
    if (!pRecord) return 0;
    const CGeomMatrix3d eye = eyeMatrix();
    // HideTexts removes entries and the transform changes them, so both work on a copy.
    AcObjArray<CGeomText> aWork(aTexts);
    for (int i = 0; i < aWork.length(); ++i) aWork[i].transformBy(eye);

    AcObjArray<CGeomViewText> aGroups;
    for (int h = 0; h < aHiders.length(); ++h) {
        const CGeomViewShell* pHider = aHiders[h];
        if (!pHider) continue;
        const CGeomLayerParam* pHide = pHider->FindHideRecord(nType);
        if (!pHide) continue;
        AcObjArray<CGeomText> aHidden;
        pHider->HideTexts(aWork, aHidden);
        if (aHidden.isEmpty()) continue;
        // Groups are found by m_nKind, which holds the hider's type until the texts are stored.
        int g = 0;
        while (g < aGroups.length() && aGroups[g].m_nKind != pHider->m_nType) ++g;
        if (g == aGroups.length()) {
            aGroups.append(CGeomViewText());
            aGroups[g].m_nKind = pHider->m_nType;
            // Of the hide record only the color is used for texts, taken from the first hider of
            // the type.
            aGroups[g].m_nColor = pHide->m_nColor;
        }
        if (pHide->m_bVisible) aGroups[g].m_aTexts.append(aHidden);
    }
    if (!aGroups.isEmpty()) m_bActive = 1;

    const CGeomMatrix3d world = worldMatrix();
    // The visible entry keeps the m_nKind of 0 from its constructor; only hidden entries get the
    // record's type.
    if (!aWork.isEmpty()) {
        CGeomViewText visible;
        visible.m_nColor = pRecord->m_nColor;
        visible.CreateViewportTexts(world, aWork);
        m_aVisibleTexts.append(visible);
    }
    for (int g = 0; g < aGroups.length(); ++g) {
        if (aGroups[g].m_aTexts.isEmpty()) continue;
        CGeomViewText texts(aGroups[g]);
        texts.m_nKind = pRecord->m_nType;
        texts.CreateViewportTexts(world);
        m_aHiddenTexts.append(texts);
    }
    return 1;
}
