/*
 * Builds the mesh of an item fitted on a duct end and files the item with its optional layer
 * record. Each ConstructShell method first calls startShell, which empties the mesh and takes over
 * the connector's frame, then adds faces about that frame's origin through GeomConnBodyFrame and
 * GeomConnAddQuad. The round and oval builders measure from the connector's end point, the
 * rectangular one from its origin, so the same axial sizes enter their z values differently. The
 * item owns its layer record: setLayer keeps a private copy, and the destructor frees it. Open
 * reads versions 0 to 3, while Save writes version 2.
 */
#include "GeomConnAcc.h"

#include "GeomConnBody.h"
#include "GeomConnDuct.h"
#include "GeomFiler.h"
#include "GeomLayerInfo.h"

#include <utility>

CGeomConnAcc::CGeomConnAcc()
    : CGeomShell(),
      m_pLayer(nullptr),
      m_nKind(0),
      m_fWidth(0.0),
      m_fOffset(0.0),
      m_fLength(0.0),
      m_fThickness(0.0)
{}

// Starting from the default constructor gives m_pLayer a null value before the assignment runs,
// because setLayer deletes whatever that pointer holds.
CGeomConnAcc::CGeomConnAcc(const CGeomConnAcc& other) : CGeomConnAcc()
{
    *this = other;
}

// There is no test for self-assignment: setLayer takes its copy before it deletes the old record,
// so an item assigned to itself ends with a fresh copy of the same record.
CGeomConnAcc& CGeomConnAcc::operator=(const CGeomConnAcc& other)
{
    CGeomShell::operator=(other);
    m_strMateName = other.m_strMateName;
    m_strName = other.m_strName;
    m_nKind = other.m_nKind;
    m_fWidth = other.m_fWidth;
    m_fOffset = other.m_fOffset;
    m_fLength = other.m_fLength;
    m_fThickness = other.m_fThickness;
    setLayer(other.m_pLayer);
    return *this;
}

CGeomConnAcc::CGeomConnAcc(CGeomConnAcc&& other) noexcept : CGeomConnAcc()
{
    *this = std::move(other);
}

CGeomConnAcc& CGeomConnAcc::operator=(CGeomConnAcc&& other) noexcept
{
    if (&other == this) return *this;
    CGeomShell::operator=(std::move(other));
    m_strMateName = std::move(other.m_strMateName);
    m_strName = std::move(other.m_strName);
    m_nKind = other.m_nKind;
    m_fWidth = other.m_fWidth;
    m_fOffset = other.m_fOffset;
    m_fLength = other.m_fLength;
    m_fThickness = other.m_fThickness;
    // The swap hands this item's old record to the other item, whose destructor frees it, so no
    // record ends up with two owners.
    std::swap(m_pLayer, other.m_pLayer);
    return *this;
}

CGeomConnAcc::~CGeomConnAcc()
{
    delete m_pLayer;
}

void CGeomConnAcc::setLayer(const CGeomLayerInfo* pLayer)
{
    // Copied before the old record goes: the argument may be that record.
    CGeomLayerInfo* pCopy = pLayer ? new CGeomLayerInfo(*pLayer) : nullptr;
    // Nothing has been deleted if the allocation above throws, so the old record is then still
    // held.
    delete m_pLayer;
    m_pLayer = pCopy;
}

double CGeomConnAcc::realLength() const
{
    // The offset counts once on each side of the band: offset 0.5 and length 2 give a gap of 3.
    return m_nKind == kConnAccSleeve ? 2.0 * m_fOffset + m_fLength : 0.0;
}

// Empties the mesh and takes the connector's directions with the origin the item is built about:
// the connector's end point, or its origin. 0 for a kind that has no body.
int CGeomConnAcc::startShell(const CGeomConnDuct* pConn, int nWall, bool bAtEnd)
{
    // Cleared before the checks, so a refused call leaves no mesh from an earlier build.
    clear();
    if (!pConn || nWall < 0 || nWall > 1) return 0;
    // The frame has to be in place before the first addPoint, since points are scaled about its
    // origin as they are added.
    m_vXDir = pConn->m_vXDir;
    m_vZDir = pConn->m_vZDir;
    m_ptOrigin = bAtEnd ? pConn->getEnd() : pConn->m_ptOrigin;
    return m_nKind == kConnAccFrame || m_nKind == kConnAccSleeve ? 1 : 0;
}

// Points are given as offsets in internal units from the item's frame origin F and scaled about F
// when they are added. Between the connector's origin O and its end point E the offset is the
// connector's axial length in internal units: E - O is already scaled, and would be scaled again.

int CGeomConnAcc::ConstructShellRound(const CGeomConnDuct* pConn, int nWall)
{
    if (!startShell(pConn, nWall, true)) return 0;
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    const double d = pConn->GetOutputX(nWall) - pConn->m_fInset[nWall];
    // F is the end point here, so going back by the current wall's length reaches O. getEnd steps
    // forward by that same length, whichever wall is being built.
    if (m_nKind == kConnAccFrame) {
        // The ring lies in the plane through O, not through E.
        const double z = -pConn->m_fLength[pConn->currentWall()];
        // With d = 10 and a width of 1 the ring runs from radius 5 to radius 6.
        const double r1 = d / 2.0, r2 = d / 2.0 + m_fWidth;
        for (int j = 0; j < 24; ++j) {
            // The corners run inner, outer, then outer and inner of the next step. As the steps
            // turn by -15 degrees, this order circles -Z by the right-hand rule, which agrees with
            // the normal passed below.
            const CGeomPoint3d p[4] = {f.o + f.t[j] * r1 + f.Z * z, f.o + f.t[j] * r2 + f.Z * z,
                                       f.o + f.t[j + 1] * r2 + f.Z * z, f.o + f.t[j + 1] * r1 + f.Z * z};
            // Just the outer and inner arcs get edges; the radial sides 1-2 and 3-4 are joints
            // between segments of one flat ring.
            GeomConnAddQuad(*this, p, -f.Z, {{2, 3, kEdgeSharp}, {1, 4, kEdgeSharp}});
        }
        return 1;
    }
    // The thickness is added to the diameter, so the radius grows by half of it: d = 10 and
    // thickness 0.5 give 5.25.
    const double r = (d + m_fThickness) / 2.0;
    // F is the end point, so the band starts m_fOffset beyond it and runs on along +Z.
    const double z1 = m_fOffset, z2 = m_fOffset + m_fLength;
    for (int j = 0; j < 24; ++j) {
        const CGeomPoint3d p[4] = {f.o + f.t[j] * r + f.Z * z1, f.o + f.t[j] * r + f.Z * z2,
                                   f.o + f.t[j + 1] * r + f.Z * z2, f.o + f.t[j + 1] * r + f.Z * z1};
        // q[j] points through the middle of step j, which is the outward normal of this flat
        // facet.
        GeomConnAddQuad(*this, p, f.q[j], kEdgeSmooth);
    }
    return 1;
}

int CGeomConnAcc::ConstructShellRect(const CGeomConnDuct* pConn, int nWall)
{
    if (!startShell(pConn, nWall, false)) return 0;
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    const double I = pConn->m_fInset[nWall];
    const double a = pConn->GetOutputX(nWall) - 2.0 * I, b = pConn->GetOutputY(nWall) - 2.0 * I;
    // The frame is one face with a rectangular hole, not a strip of quads as in the round and oval
    // builders.
    if (m_nKind == kConnAccFrame) {
        // A recessed profile carries its frame out to where the profile ends.
        const double z = pConn->m_nProfile[nWall] == 7 ? pConn->m_fProfileB[nWall] - I : 0.0;
        const double x1 = a / 2.0, y1 = b / 2.0, x2 = x1 + m_fWidth, y2 = y1 + m_fWidth;
        CGeomFace face;
        // The face holds the pointer, so the points appended to this list further down show up in
        // its hole. They have to be in before addFace is given the face.
        AcMemArray<short>* pHole = new AcMemArray<short>();
        face.m_aHoles.append(pHole);
        // The sign pairs walk round the four corners: x2 = 6 and y2 = 4 give (6, 4), (-6, 4), (-6,
        // -4), (6, -4).
        const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
        for (int i = 0; i < 4; ++i) face.m_aLoop.append(addPoint(f.at(sx[i] * x2, sy[i] * y2, z), 1));
        for (int i = 0; i < 4; ++i) pHole->append(addPoint(f.at(sx[i] * x1, sy[i] * y1, z), 1));
        const short nFace = addFace(face);
        // The remainder closes each outline, joining corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i) addEdge(kEdgeSharp, nFace, face.m_aLoop[i], face.m_aLoop[(i + 1) % 4]);
        for (int i = 0; i < 4; ++i) addEdge(kEdgeSharp, nFace, (*pHole)[i], (*pHole)[(i + 1) % 4]);
        return 1;
    }
    const double x = (a + m_fThickness) / 2.0, y = (b + m_fThickness) / 2.0;
    const double m = m_fLength / 2.0;
    // F is the connector's origin here, so the duct length has to be added to reach the end point.
    // With duct length 4, offset 0.5 and band length 2 the centre lies at 5.5 and the band runs
    // from 4.5 to 6.5, thus starting 0.5 beyond the end.
    const double zc = pConn->m_fLength[pConn->currentWall()] + m + m_fOffset;
    const double z1 = zc - m, z2 = zc + m;
    // Four sides without end caps. Each loop goes along +Z first and then across, so that it turns
    // about the outward normal given with it.
    const CGeomPoint3d top[4] = {f.at(-x, y, z1), f.at(-x, y, z2), f.at(x, y, z2), f.at(x, y, z1)};
    GeomConnAddQuad(*this, top, f.Y, kEdgeSharp);
    const CGeomPoint3d right[4] = {f.at(x, y, z1), f.at(x, y, z2), f.at(x, -y, z2), f.at(x, -y, z1)};
    GeomConnAddQuad(*this, right, f.X, kEdgeSharp);
    const CGeomPoint3d bottom[4] = {f.at(x, -y, z1), f.at(x, -y, z2), f.at(-x, -y, z2), f.at(-x, -y, z1)};
    GeomConnAddQuad(*this, bottom, -f.Y, kEdgeSharp);
    const CGeomPoint3d left[4] = {f.at(-x, -y, z1), f.at(-x, -y, z2), f.at(-x, y, z2), f.at(-x, y, z1)};
    GeomConnAddQuad(*this, left, -f.X, kEdgeSharp);
    return 1;
}

int CGeomConnAcc::ConstructShellOval(const CGeomConnDuct* pConn, int nWall)
{
    if (!startShell(pConn, nWall, true)) return 0;
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    const double Wo = pConn->GetOutputX(nWall), Ho = pConn->GetOutputY(nWall), I = pConn->m_fInset[nWall];
    if (m_nKind == kConnAccFrame) {
        const double z = -pConn->m_fLength[pConn->currentWall()];
        // The half turns are centred at s on either side of the middle: Wo = 20, Ho = 10, no inset
        // and a width of 1 give s = 5, r1 = 5 and r2 = 6, so the opening reaches 10 from the
        // centre. An end stored without a height gets Ho = Wo, hence s = 0.
        const double s = (Wo - Ho) / 2.0, r1 = (Ho - I) / 2.0, r2 = r1 + m_fWidth;
        const CGeomPoint3d upper[4] = {f.at(s, r1, z), f.at(s, r2, z), f.at(-s, r2, z), f.at(-s, r1, z)};
        // The ends of a straight strip, where it meets a half turn, are smooth; its long sides are
        // outlines and sharp. The list is named so that its elements live long enough for both
        // strips.
        const std::initializer_list<GeomConnEdge> straight = {
            {1, 2, kEdgeSmooth}, {2, 3, kEdgeSharp}, {3, 4, kEdgeSmooth}, {4, 1, kEdgeSharp}};
        GeomConnAddQuad(*this, upper, -f.Z, straight);
        const CGeomPoint3d lower[4] = {f.at(-s, -r1, z), f.at(-s, -r2, z), f.at(s, -r2, z), f.at(s, -r1, z)};
        GeomConnAddQuad(*this, lower, -f.Z, straight);
        // Steps 0 to 5 turn from +X to -Y and steps 18 to 23 from +Y back to +X, which together
        // make the +X side.
        for (int j = 0; j < 24; ++j) {
            // The half turn on the +X side is centred at +s, the rest at -s.
            const CGeomPoint3d c = f.at(j < 6 || j >= 18 ? s : -s, 0.0, z);
            const CGeomPoint3d p[4] = {c + f.t[j] * r1, c + f.t[j] * r2, c + f.t[j + 1] * r2,
                                       c + f.t[j + 1] * r1};
            GeomConnAddQuad(*this, p, -f.Z, {{2, 3, kEdgeSharp}, {1, 4, kEdgeSharp}});
        }
        return 1;
    }
    const double s = (Wo - Ho + m_fThickness) / 2.0, r = (Ho - I + m_fThickness) / 2.0;
    const double z1 = m_fOffset, z2 = m_fOffset + m_fLength;
    // Twelve facets make a half turn about the centre (cx, 0). The remainder wraps the run
    // starting at 18 on to steps 0 to 5 and keeps j within q, which has 24 entries.
    auto facets = [&](double cx, int nFirst) {
        for (int k = 0; k < 12; ++k) {
            const int j = (nFirst + k) % 24;
            const CGeomPoint3d c = f.at(cx, 0.0, 0.0);
            const CGeomPoint3d p[4] = {c + f.t[j] * r + f.Z * z1, c + f.t[j] * r + f.Z * z2,
                                       c + f.t[j + 1] * r + f.Z * z2, c + f.t[j + 1] * r + f.Z * z1};
            GeomConnAddQuad(*this, p, f.q[j], kEdgeSmooth);
        }
    };
    // Round the band: the +Y side, the +X half turn from +Y down to -Y, the -Y side, the -X half turn.
    const CGeomPoint3d upper[4] = {f.at(-s, r, z1), f.at(-s, r, z2), f.at(s, r, z2), f.at(s, r, z1)};
    GeomConnAddQuad(*this, upper, f.Y, kEdgeSharp);
    facets(s, 18);
    const CGeomPoint3d lower[4] = {f.at(s, -r, z1), f.at(s, -r, z2), f.at(-s, -r, z2), f.at(-s, -r, z1)};
    GeomConnAddQuad(*this, lower, -f.Y, kEdgeSharp);
    facets(-s, 6);
    return 1;
}

int CGeomConnAcc::Open(IGeomFiler* pFiler)
{
    // The old record goes first, so a later new cannot leak it, and an item read without a layer
    // does not keep the previous one. This happens even for a null filer.
    setLayer(nullptr);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 3) return 0;
    // Version 0 has no mesh in its record.
    if (cVersion > 0 && !CGeomShell::Open(pFiler)) return 0;

    // Version 3 files the kind in a short, the older versions in an int.
    if (cVersion == 3) {
        short nKind = 0;
        if (!pFiler->get(&nKind)) return 0;
        m_nKind = nKind;
    } else if (!pFiler->get(&m_nKind)) {
        return 0;
    }
    if (m_nKind == kConnAccFrame) {
        if (!pFiler->get(&m_fWidth)) return 0;
    } else if (m_nKind == kConnAccSleeve) {
        if (!pFiler->get(&m_fLength) || !pFiler->get(&m_fThickness)) return 0;
        // Version 0 has no offset; the member then keeps the value it had.
        if (cVersion >= 1 && !pFiler->get(&m_fOffset)) return 0;
    } else if (cVersion < 3) {
        // Version 3 accepts a kind that is neither frame nor sleeve and files no sizes for it;
        // older records with such a kind are refused.
        return 0;
    }
    // A version 0 record ends with the sizes: the names and the layer follow from version 1 on.
    if (cVersion == 0) return 1;

    if (!pFiler->get(&m_strMateName)) return 0;
    if (cVersion >= 2 && !pFiler->get(&m_strName)) return 0;
    char cLayer = 0;
    if (!pFiler->get(&cLayer)) return 0;
    if (!cLayer) return 1;
    // Attached before it is read, so that what was read stays with the item on a failure.
    m_pLayer = new CGeomLayerInfo();
    int nLineWeight = 0;
    if (!pFiler->get(&m_pLayer->m_nColor) || !pFiler->get(&nLineWeight)) return 0;
    m_pLayer->m_nLineWeight = static_cast<VrexDb::LineWeight>(nLineWeight);
    return pFiler->get(&m_pLayer->m_strLineType) ? 1 : 0;
}

int CGeomConnAcc::Save(IGeomFiler* pFiler) const
{
    // Only frames and sleeves have a record.
    if (!pFiler || (m_nKind != kConnAccFrame && m_nKind != kConnAccSleeve)) return 0;
    // The order and types below must match what Open expects for version 2: the kind is written as
    // an int, which version 3 would read as a short.
    const char cVersion = 2;
    if (!pFiler->set(cVersion) || !CGeomShell::Save(pFiler) || !pFiler->set(m_nKind)) return 0;
    if (m_nKind == kConnAccFrame) {
        if (!pFiler->set(m_fWidth)) return 0;
    } else if (!pFiler->set(m_fLength) || !pFiler->set(m_fThickness) || !pFiler->set(m_fOffset)) {
        return 0;
    }
    if (!pFiler->set(m_strMateName) || !pFiler->set(m_strName)) return 0;
    // This byte tells Open whether a layer record follows.
    const char cLayer = m_pLayer ? 1 : 0;
    if (!pFiler->set(cLayer)) return 0;
    if (!m_pLayer) return 1;
    // The visible flag and the linetype scale are not kept.
    const int nLineWeight = static_cast<int>(m_pLayer->m_nLineWeight);
    return pFiler->set(m_pLayer->m_nColor) && pFiler->set(nLineWeight) && pFiler->set(m_pLayer->m_strLineType)
               ? 1
               : 0;
}
