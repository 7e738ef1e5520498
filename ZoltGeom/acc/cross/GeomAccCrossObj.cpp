/*
 * Trims meshes to the section box and measures, moves and files the resulting cross-section
 * object. The builders empty the lists, cut each mesh and append it as a piece; from then on the
 * pieces, labels and section frame must move together, since they share one coordinate space.
 * Saving writes one current record form, while opening branches on the version byte and stops
 * early for records that end sooner. A failed open can leave the object partly filled, so its
 * result must be checked.
 */
#include "GeomAccCrossObj.h"

#include "GeomAccSpoolObj.h"
#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"

#include <algorithm>
#include <vector>

namespace {

// Save writes this number and Open refuses anything higher. A change to the record needs a new
// number here and a matching branch in Open, which tells the older forms apart by thresholds.
const char kVersion = 5;

}  // namespace

CGeomAccCrossObj::CGeomAccCrossObj() : m_nState(kStatePieces) {}

CGeomAccCrossObj::~CGeomAccCrossObj() {}

void CGeomAccCrossObj::EmptyLists()
{
    m_aShell.setLogicalLength(0);
    m_aText.setLogicalLength(0);
    // A spool object rebuilt from another entity must not keep the ends of the earlier one.
    if (CGeomAccSpoolObj* pSpool = dynamic_cast<CGeomAccSpoolObj*>(this)) {
        pSpool->m_aConnPipe.setLogicalLength(0);
        pSpool->m_aConnDuct.setLogicalLength(0);
    }
}

void CGeomAccCrossObj::CutToBox(CGeomShell& shell, const CGeomAxis& axis, double w, double h, double d)
{
    shell.makeCrossSection(axis, w, h, d);

    // The cut leaves the vertices outside the box in the list, named by nothing: drop them.
    const int nPoints = shell.m_aPoints.length();
    // One slot per old vertex: -1 means unused, and 0 at this stage only marks the vertex as named
    // by a loop, hole or edge. The next pass replaces the marks with new indices.
    std::vector<int> aMap(static_cast<size_t>(nPoints), -1);
    auto use = [&](short n) {
        if (n >= 0 && n < nPoints) aMap[static_cast<size_t>(n)] = 0;
    };
    for (int f = 0; f < shell.m_aFaces.length(); ++f) {
        const CGeomFace& face = shell.m_aFaces[f];
        for (int k = 0; k < face.m_aLoop.length(); ++k) use(face.m_aLoop[k]);
        for (int j = 0; j < face.m_aHoles.length(); ++j) {
            const AcMemArray<short>* pHole = face.m_aHoles[j];
            if (!pHole) continue;
            for (int k = 0; k < pHole->length(); ++k) use((*pHole)[k]);
        }
    }
    for (int e = 0; e < shell.m_aEdges.length(); ++e) {
        use(shell.m_aEdges[e].m_nPoint1);
        use(shell.m_aEdges[e].m_nPoint2);
    }
    int nKept = 0;
    for (int i = 0; i < nPoints; ++i) {
        if (aMap[static_cast<size_t>(i)] < 0) continue;
        aMap[static_cast<size_t>(i)] = nKept;
        // Compacting in place works because nKept never exceeds i, so no vertex is overwritten
        // before it is read. With five points of which 1, 3 and 4 are used, the map becomes -1, 0,
        // -1, 1, 2 and three points remain.
        shell.m_aPoints[nKept++] = shell.m_aPoints[i];
    }
    if (nKept == 0) {
        // Nothing of the mesh lies in the box: an empty piece on its frame.
        shell.clear();
        return;
    }
    // With every vertex in use the map is the identity, so the indices already fit the list.
    if (nKept == nPoints) return;
    shell.m_aPoints.setLogicalLength(nKept);
    auto remap = [&](short& n) {
        // Negative entries are left as they are, and an index beyond the old list becomes -1. The
        // cast back to short cannot overflow, because a new index is never larger than the old
        // one.
        if (n >= 0) n = n < nPoints ? static_cast<short>(aMap[static_cast<size_t>(n)]) : short(-1);
    };
    for (int f = 0; f < shell.m_aFaces.length(); ++f) {
        CGeomFace& face = shell.m_aFaces[f];
        for (int k = 0; k < face.m_aLoop.length(); ++k) remap(face.m_aLoop[k]);
        for (int j = 0; j < face.m_aHoles.length(); ++j) {
            AcMemArray<short>* pHole = face.m_aHoles[j];
            if (!pHole) continue;
            for (int k = 0; k < pHole->length(); ++k) remap((*pHole)[k]);
        }
    }
    for (int e = 0; e < shell.m_aEdges.length(); ++e) {
        remap(shell.m_aEdges[e].m_nPoint1);
        remap(shell.m_aEdges[e].m_nPoint2);
    }
    // Positions and numbers of the vertices have both changed, so anything the shell derived from
    // the old numbering no longer applies.
    shell.invalidateIndex();
}

int CGeomAccCrossObj::MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const
{
    ptMin = CGeomPoint3d(GeomConst::kBoxStart, GeomConst::kBoxStart, GeomConst::kBoxStart);
    ptMax = CGeomPoint3d(-GeomConst::kBoxStart, -GeomConst::kBoxStart, -GeomConst::kBoxStart);
    for (int i = 0; i < m_aShell.length(); ++i) {
        CGeomPoint3d lo, hi;
        // An empty piece answers its frame origin for both corners, and counts with it.
        m_aShell[i].MinMaxBox(lo, hi);
        ptMin.x = std::min(ptMin.x, lo.x);
        ptMin.y = std::min(ptMin.y, lo.y);
        ptMin.z = std::min(ptMin.z, lo.z);
        ptMax.x = std::max(ptMax.x, hi.x);
        ptMax.y = std::max(ptMax.y, hi.y);
        ptMax.z = std::max(ptMax.z, hi.z);
    }
    return 1;
}

CGeomPoint3d CGeomAccCrossObj::Center() const
{
    CGeomPoint3d lo, hi;
    MinMaxBox(lo, hi);
    // Without pieces the start values cancel out: (2147483647 + -2147483647) / 2 gives 0 in each
    // coordinate, so the centre is the drawing origin.
    return CGeomPoint3d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0);
}

void CGeomAccCrossObj::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aShell.length(); ++i) m_aShell[i].transformBy(m);
    for (int i = 0; i < m_aText.length(); ++i) m_aText[i].transformBy(m);
    m_axis.transformBy(m);
}

int CGeomAccCrossObj::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Checked before anything is written, so that no part of a record that cannot be read back
    // reaches the filer.
    if (!GeomListFits<char>(m_aShell) || !GeomListFits<char>(m_aText)) return 0;
    return pFiler->set(kVersion) && pFiler->set(m_id) && pFiler->set(m_nState) &&
                   GeomSaveRecords<char>(pFiler, m_aShell) && GeomSaveRecords<char>(pFiler, m_aText) &&
                   m_axis.Save(pFiler)
               ? 1
               : 0;
}

int CGeomAccCrossObj::Open(IGeomFiler* pFiler)
{
    // Emptied before the filer is checked, so even a call that fails at once leaves no earlier
    // pieces or labels behind.
    m_aShell.setLogicalLength(0);
    m_aText.setLogicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    // Before version 5 the id was an old object reference, without its flag byte.
    if (!(cVersion < 5 ? pFiler->getAdesk(&m_id) : pFiler->get(&m_id))) return 0;

    if (cVersion <= 1) {
        // One bare mesh, with only its colour.
        int nColor = 0;
        if (!pFiler->get(&nColor)) return 0;
        if (cVersion == 0)
            m_nState = kStatePieces;
        else if (!pFiler->get(&m_nState))
            return 0;
        CGeomAccCrossShell piece;
        // The qualified call reads a plain mesh record. The piece's own Open would expect a
        // version byte, a kind and a display record, which these versions do not have.
        if (!piece.CGeomShell::Open(pFiler)) return 0;
        piece.m_layer.m_nColor = nColor;
        m_aShell.append(piece);
        return 1;
    }
    if (!pFiler->get(&m_nState) ||
        !GeomOpenRecords<char>(pFiler, m_aShell, GeomListStart::kReadOver, GeomListFailed::kDropped))
        return 0;
    // The record grew at its end: version 2 stops after the pieces, 3 adds the labels and 4 the
    // frame. For versions up to 3 m_axis is not touched and keeps what the object held before.
    if (cVersion == 2) return 1;
    if (!GeomOpenRecords<char>(pFiler, m_aText, GeomListStart::kReadOver, GeomListFailed::kDropped)) return 0;
    if (cVersion == 3) return 1;
    return m_axis.Open(pFiler);
}
