#include "VrexGeomShell.h"

#include <memory>
#include <vector>

#include "GeomFunc3d.h"
#include "GeomLayerSet.h"
#include "GeomMatrix3d.h"
#include "GeomSegm.h"
#include "GeomShell.h"
#include "GeomShellDuct.h"
#include "VrexGeomMap.h"
#include "VrexLayerTable.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// The display record of connector edges in the duct layer table.
const _OBJECTTYPE kConnectorKind = _OBJECTTYPE(9);

// Memory a viewport drawing works in, kept on each thread from one drawing to the next so that
// drawing shell after shell allocates nothing once a shell as large has been drawn there. It
// holds no result: every drawing fills what it reads. A drawing made while the thread's memory
// is in use (the host drawing something within a drawing) works in memory of its own.
template <class T>
class Scratch
{
public:
    Scratch()
    {
        thread_local Kept kept;
        if (!kept.bBusy) {
            m_pKept = &kept;
            m_pKept->bBusy = true;
        } else {
            m_pOwn.reset(new T());
        }
    }
    ~Scratch()
    {
        if (m_pKept != nullptr) m_pKept->bBusy = false;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T& get() { return m_pKept != nullptr ? m_pKept->item : *m_pOwn; }

private:
    struct Kept
    {
        T item;
        bool bBusy = false;
    };
    Kept* m_pKept = nullptr;
    std::unique_ptr<T> m_pOwn;
};

// For each of n edges, whether the list names it, in bIn.
void InList(const AcMemArray<short>& aList, int n, std::vector<unsigned char>& bIn)
{
    bIn.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    for (int i = 0; i < aList.length(); ++i) {
        if (aList[i] >= 0 && aList[i] < n) bIn[static_cast<size_t>(aList[i])] = 1;
    }
}

}  // namespace

CVrexGeomShell::CVrexGeomShell(const CGeomShell* pShell) : m_pShell(pShell) {}
CVrexGeomShell::~CVrexGeomShell() {}

int CVrexGeomShell::worldDraw(AcGiWorldDraw* pDraw)
{
    if (m_pShell == nullptr || pDraw == nullptr) return 1;
    const int n = m_pShell->m_aPoints.length();
    std::vector<AcGePoint3d> aVertices(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) aVertices[size_t(i)] = CVrexGeomMap::point(m_pShell->m_aPoints[i]);
    AcMemArray<int> aFaces;
    m_pShell->Faces2Array(aFaces);
    std::vector<Adesk::Int32> aList(size_t(aFaces.length()));
    for (int i = 0; i < aFaces.length(); ++i) aList[size_t(i)] = aFaces[i];
    pDraw->geometry().shell(n, aVertices.empty() ? nullptr : aVertices.data(), Adesk::Int32(aList.size()),
                            aList.empty() ? nullptr : aList.data(), nullptr, nullptr, nullptr, nullptr, true);
    return 1;
}

void CVrexGeomShell::eyeSegments(AcGiViewportDraw* pDraw, AcMemArray<CGeomSegm>& aSegms,
                                 CGeomMatrix3d& toWorld) const
{
    AcGeMatrix3d worldToEye;
    AcGeMatrix3d eyeToWorld;
    pDraw->viewport().getWorldToEyeTransform(worldToEye);
    pDraw->viewport().getEyeToWorldTransform(eyeToWorld);
    toWorld = CVrexGeomMap::matrix(eyeToWorld);
    m_pShell->getViewportEyePolylines(CVrexGeomMap::matrix(worldToEye), aSegms);
}

void CVrexGeomShell::drawEdges(AcGiViewportDraw* pDraw, const AcMemArray<CGeomSegm>& aSegms,
                               const CGeomMatrix3d& toWorld, const AcMemArray<short>* pList, bool bInList)
{
    Scratch<std::vector<unsigned char>> listed;
    std::vector<unsigned char>& bListed = listed.get();
    if (pList != nullptr) InList(*pList, aSegms.length(), bListed);
    const unsigned char nWanted = bInList ? 1 : 0;
    AcGiViewportGeometry& geometry = pDraw->geometry();
    // An eye point carried into the world as CGeomPoint3d::transformBy carries it (the same products
    // and sums in the same order), worked out here so that a segment's ends call nothing.
    const double(&m)[4][4] = toWorld.m;
    auto toWorldPoint = [&m](const CGeomPoint3d& p) {
        return AcGePoint3d((m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3]) * m[3][3],
                           (m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]) * m[3][3],
                           (m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]) * m[3][3]);
    };
    for (int i = 0; i < aSegms.length(); ++i) {
        const CGeomSegm& segm = aSegms[i];
        if (!segm.m_bVisible) continue;
        if (pList != nullptr && bListed[static_cast<size_t>(i)] != nWanted) continue;
        // Only the ends are needed, carried into the world as the segment's transformation carries them.
        const AcGePoint3d aPoints[2] = {toWorldPoint(segm.m_ptStart), toWorldPoint(segm.m_ptEnd)};
        geometry.polyline(2, aPoints, nullptr, -1);
    }
}

void CVrexGeomShell::viewportDraw(AcGiViewportDraw* pDraw)
{
    if (m_pShell == nullptr || pDraw == nullptr) return;
    Scratch<AcMemArray<CGeomSegm>> segms;
    AcMemArray<CGeomSegm>& aSegms = segms.get();
    CGeomMatrix3d toWorld;
    eyeSegments(pDraw, aSegms, toWorld);
    drawEdges(pDraw, aSegms, toWorld, nullptr, false);
}

void CVrexGeomShell::viewportDrawDuct(AcGiViewportDraw* pDraw, CVrexLayerTable* pTable)
{
    if (m_pShell == nullptr || pDraw == nullptr) return;
    const CGeomLayerSet* pSet = pTable != nullptr ? pTable->getGeometry() : nullptr;
    const AcMemArray<short>& aConnEdges = static_cast<const CGeomShellDuct*>(m_pShell)->getConnEdges();
    Scratch<AcMemArray<CGeomSegm>> segms;
    AcMemArray<CGeomSegm>& aSegms = segms.get();
    CGeomMatrix3d toWorld;
    eyeSegments(pDraw, aSegms, toWorld);
    drawEdges(pDraw, aSegms, toWorld, &aConnEdges, false);
    if (!CGeomLayerSet::IsVisible(pSet, kConnectorKind)) return;
    CVrexLayerTable::PushLayerTrait(pTable, kConnectorKind, pDraw->subEntityTraits());
    drawEdges(pDraw, aSegms, toWorld, &aConnEdges, true);
    CVrexLayerTable::PopLayerTrait(pTable, kConnectorKind, pDraw->subEntityTraits());
}

void CVrexGeomShell::commonDraw(AcGiCommonDraw* pDraw)
{
    if (m_pShell == nullptr || pDraw == nullptr || pDraw->isA() == nullptr) return;
    if (pDraw->isA()->isDerivedFrom(AcGiViewportDraw::desc()))
        viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
    else if (pDraw->isA()->isDerivedFrom(AcGiWorldDraw::desc()))
        worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
}

void CVrexGeomShell::explode(AcMemArray<AcDbEntity*>& aEntities) const
{
    if (m_pShell == nullptr) return;
    const AcMemArray<CGeomPoint3d>& aPoints = m_pShell->m_aPoints;
    for (int i = 0; i < m_pShell->m_aEdges.length(); ++i) {
        const CGeomEdge& edge = m_pShell->m_aEdges[i];
        if (edge.m_nPoint1 < 0 || edge.m_nPoint2 < 0 || edge.m_nPoint1 >= aPoints.length() ||
            edge.m_nPoint2 >= aPoints.length())
            continue;
        const CGeomPoint3d& p1 = aPoints[edge.m_nPoint1];
        const CGeomPoint3d& p2 = aPoints[edge.m_nPoint2];
        if (p1.isEqualTo(p2, CGeomFunc3d::g_fTolerance)) continue;
        aEntities.append(new AcDbLine(CVrexGeomMap::point(p1), CVrexGeomMap::point(p2)));
    }
}

void CVrexGeomShell::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                    const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                    const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                    AcDbIntArray& geomIds) const
{
    AcMemArray<AcDbEntity*> aLines;
    explode(aLines);
    for (int i = 0; i < aLines.length(); ++i) {
        std::unique_ptr<AcDbEntity> pLine(aLines[i]);
        pLine->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                              geomIds);
    }
}
