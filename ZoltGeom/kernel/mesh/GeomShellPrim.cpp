// The primitive bodies. Each replaces the whole mesh, sets the frame and appends its vertices
// without the merging search of addPoint; callers and view drawing rely on the exact vertex, face
// and edge numbering, so the order of every append below matters.

#include "GeomShell.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

using GeomConst::kPi;
using GeomConst::kTwoPi;

// Vertices a shell can name with its signed 16-bit indices.
const long long kMaxVertices = SHRT_MAX + 1;

CGeomVector3d unit(const CGeomVector3d& v)
{
    return CGeomVector3d(v).normalize(CGeomFunc3d::g_fTolerance);
}

CGeomVector3d rotated(const CGeomVector3d& v, double fAngle, const CGeomVector3d& vAxis)
{
    return CGeomVector3d(v).rotateBy(fAngle, vAxis);
}

// Segments of a full turn for a step angle, truncated toward zero; 0 for a step that gives none
// (not finite, zero or negative, or a full turn or more).
long long segmentsOf(double fStep)
{
    if (!std::isfinite(fStep) || !(fStep > 0.0)) return 0;
    const double n = std::trunc(kTwoPi / fStep);
    return n > 1e9 ? 1000000000LL : static_cast<long long>(n);
}

CGeomFace makeFace(const CGeomVector3d& vNormal)
{
    CGeomFace face;
    face.m_vNormal = vNormal;
    return face;
}

CGeomFace makeFace(const CGeomVector3d& vNormal, std::initializer_list<int> loop)
{
    CGeomFace face = makeFace(vNormal);
    for (int n : loop) face.m_aLoop.append(static_cast<short>(n));
    return face;
}

// The two flat caps of a prism whose end ring holds vertices 0 .. n-1 and whose base ring holds
// n .. 2n-1 in reverse: the top loop runs over the end ring along the frame's Z, the bottom loop
// over the base ring backwards, each closed by repeating its first vertex.
void addPrismCaps(CGeomShell& shell, int n)
{
    CGeomFace top = makeFace(shell.m_vZDir);
    for (int i = 0; i < n; ++i) top.m_aLoop.append(static_cast<short>(i));
    top.m_aLoop.append(0);
    shell.addFace(top);
    CGeomFace bottom = makeFace(-shell.m_vZDir);
    for (int i = 2 * n - 1; i >= n; --i) bottom.m_aLoop.append(static_cast<short>(i));
    bottom.m_aLoop.append(static_cast<short>(2 * n - 1));
    shell.addFace(bottom);
}

}  // namespace

int CGeomShell::createPlane(const CGeomPoint3d& P, const CGeomVector3d& U, const CGeomVector3d& V)
{
    clear();
    m_ptOrigin = P;
    m_vXDir = unit(U);
    m_vZDir = unit(U).crossProduct(unit(V));
    m_aPoints.append(P - U - V);
    m_aPoints.append(P + U - V);
    m_aPoints.append(P + U + V);
    m_aPoints.append(P - U + V);
    addFace(makeFace(m_vZDir, {0, 1, 2, 3}));
    addEdge(kEdgeSharp, 0, 0, 1);
    addEdge(kEdgeSharp, 0, 1, 2);
    addEdge(kEdgeSharp, 0, 2, 3);
    addEdge(kEdgeSharp, 0, 3, 0);
    return 1;
}

int CGeomShell::createBoxWith(const CGeomPoint3d& C, const CGeomVector3d& U, const CGeomVector3d& V, double d,
                              bool bPrism)
{
    clear();
    m_ptOrigin = C;
    m_vZDir = unit(V);
    m_vXDir = unit(U);
    const CGeomVector3d W = m_vZDir.crossProduct(m_vXDir) * d;
    m_aPoints.append(C - U - W + V);
    m_aPoints.append(C + U - W + V);
    m_aPoints.append(C + U + W + V);
    m_aPoints.append(C - U + W + V);
    if (bPrism) {
        // The prism runs from its base rectangle at C to the end rectangle at C + V.
        m_aPoints.append(C - U + W);
        m_aPoints.append(C + U + W);
        m_aPoints.append(C + U - W);
        m_aPoints.append(C - U - W);
    } else {
        m_aPoints.append(C - U + W - V);
        m_aPoints.append(C + U + W - V);
        m_aPoints.append(C + U - W - V);
        m_aPoints.append(C - U - W - V);
    }

    CGeomVector3d vSide = unit(-W);
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            addFace(makeFace(vSide, {i, i + 1, 6 - i, 7 - i}));
        else
            addFace(makeFace(vSide, {3, 0, 7, 4}));
        vSide.rotateBy(kPi / 2.0, V);
    }
    addFace(makeFace(m_vZDir, {0, 1, 2, 3}));
    addFace(makeFace(-m_vZDir, {7, 6, 5, 4}));

    for (int i = 0; i < 4; ++i) {
        const short s = static_cast<short>(i);
        const short f = s;
        const short a = static_cast<short>(i < 3 ? i + 1 : 0);
        const short b = static_cast<short>(i < 3 ? 6 - i : 7);
        const short c = static_cast<short>(7 - i);
        addEdge(kEdgeSharp, f, c, s);
        addEdge(kEdgeSharp, f, s, a);
        addEdge(kEdgeSharp, 4, s, a);
        addEdge(kEdgeSharp, f, a, b);
        addEdge(kEdgeSharp, f, b, c);
        addEdge(kEdgeSharp, 5, b, c);
    }
    return 1;
}

int CGeomShell::createBox(const CGeomPoint3d& ptCentre, const CGeomVector3d& vU, const CGeomVector3d& vV,
                          double fDepth)
{
    return createBoxWith(ptCentre, vU, vV, fDepth, false);
}

int CGeomShell::createRectShape(const CGeomPoint3d& ptBase, const CGeomVector3d& vU, const CGeomVector3d& vV,
                                double fDepth)
{
    return createBoxWith(ptBase, vU, vV, fDepth, true);
}

int CGeomShell::createBox(const CGeomPoint3d& A, const CGeomPoint3d& B)
{
    const CGeomPoint3d C = CGeomPoint3d::middle(A, B);
    const double hx = (B.x - A.x) / 2.0;
    const double hy = (B.y - A.y) / 2.0;
    const double dz = B.z - A.z;
    if (GeomConst::nearZero(dz))
        return createPlane(C, CGeomVector3d::kXAxis * hx, CGeomVector3d::kYAxis * hy);
    return createBox(C, CGeomVector3d::kXAxis * hx, CGeomVector3d::kZAxis * (dz / 2.0), hy);
}

int CGeomShell::createRound(const CGeomPoint3d& P, const CGeomVector3d& V, double r, double fStep, int bCaps,
                            bool bCone)
{
    clear();
    const long long nSeg = segmentsOf(fStep);
    // Fewer than three segments make no body, and their cap loops would name missing vertices.
    if (nSeg < 3 || 2 * nSeg > kMaxVertices) return 0;
    const int N = static_cast<int>(nSeg);
    const double alpha = kTwoPi / N;
    m_ptOrigin = P;
    m_vZDir = unit(V);
    m_vXDir = unit(V.perpVector());

    const CGeomVector3d R0 = m_vXDir * r;
    for (int i = 0; i < N; ++i) m_aPoints.append(P + V + rotated(R0, i * alpha, V));
    // The base ring is stored in reverse: vertex 2N-1-i lies below vertex i.
    for (int i = N - 1; i >= 0; --i) m_aPoints.append(bCone ? P : P + rotated(R0, i * alpha, V));

    for (int i = 0; i < N; ++i) {
        const CGeomVector3d vNormal = rotated(m_vXDir, (i + 0.5) * alpha, V);
        if (i < N - 1)
            addFace(makeFace(vNormal, {i, i + 1, 2 * N - 2 - i, 2 * N - 1 - i}));
        else
            addFace(makeFace(vNormal, {N - 1, 0, 2 * N - 1, N}));
    }
    if (bCaps) addPrismCaps(*this, N);

    const short nTop = static_cast<short>(N), nBottom = static_cast<short>(N + 1);
    for (int i = 0; i < N; ++i) {
        const short s = static_cast<short>(i);
        const short a = static_cast<short>(i < N - 1 ? i + 1 : 0);
        const short b = static_cast<short>(i < N - 1 ? 2 * N - 2 - i : 2 * N - 1);
        const short c = static_cast<short>(2 * N - 1 - i);
        addEdge(kEdgeSmooth, s, c, s);
        addEdge(kEdgeSmooth, s, s, a);
        addEdge(kEdgeCap, nTop, s, a);
        addEdge(kEdgeSmooth, s, a, b);
        addEdge(kEdgeSmooth, s, b, c);
        addEdge(kEdgeCap, nBottom, b, c);
    }
    return 1;
}

int CGeomShell::createRoundShape(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius,
                                 double fStep, int bCaps)
{
    return createRound(ptBase, vAxis, fRadius, fStep, bCaps, false);
}

int CGeomShell::createCone(const CGeomPoint3d& ptApex, const CGeomVector3d& vAxis, double fRadius,
                           double fStep)
{
    return createRound(ptApex, vAxis, fRadius, fStep, 1, true);
}

int CGeomShell::createOvalShape(const CGeomPoint3d& P, const CGeomVector3d& U, const CGeomVector3d& V,
                                double r, double fStep)
{
    clear();
    const long long M = segmentsOf(fStep) / 4;
    // K = 4M + 2 outline points, each at both ends of the prism.
    if (M <= 0 || 2 * (4 * M + 2) > kMaxVertices) return 0;
    m_ptOrigin = P;
    m_vZDir = unit(V);
    m_vXDir = unit(U);
    const double beta = kPi / (2.0 * static_cast<double>(M));
    CGeomVector3d D = m_vXDir * std::fabs(U.length() - r);
    CGeomVector3d R = m_vXDir * r;

    // The end outline at P + V: a quarter of one rounded end, its straight side, the other rounded
    // end, the other straight side, and the rest of the first end. R turns after every point of
    // an arc; the single points between the arcs share their R with the next arc's first point.
    auto arcPoints = [&](long long nCount) {
        for (long long k = 0; k < nCount; ++k) {
            m_aPoints.append(P + D + R + V);
            R.rotateBy(beta, V);
        }
    };
    arcPoints(M);
    m_aPoints.append(P + D + R + V);
    D = -D;
    arcPoints(2 * M);
    m_aPoints.append(P + D + R + V);
    D = -D;
    arcPoints(M);

    const int K = m_aPoints.length();
    for (int j = K - 1; j >= 0; --j) m_aPoints.append(m_aPoints[j] - V);

    for (int j = 0; j < K; ++j) {
        CGeomFace face = j < K - 1 ? makeFace(CGeomVector3d(), {j, j + 1, 2 * K - 2 - j, 2 * K - 1 - j})
                                   : makeFace(CGeomVector3d(), {K - 1, 0, 2 * K - 1, K});
        const CGeomPoint3d& q0 = m_aPoints[face.m_aLoop[0]];
        const CGeomPoint3d& q1 = m_aPoints[face.m_aLoop[1]];
        const CGeomPoint3d& q2 = m_aPoints[face.m_aLoop[2]];
        face.m_vNormal = unit((q2 - q0).crossProduct(q1 - q0));
        addFace(face);
    }
    addPrismCaps(*this, K);

    for (int j = 0; j < K; ++j) {
        const short s = static_cast<short>(j);
        const short a = static_cast<short>(j < K - 1 ? j + 1 : 0);
        const short b = static_cast<short>(j < K - 1 ? 2 * K - 2 - j : 2 * K - 1);
        const short c = static_cast<short>(2 * K - 1 - j);
        addEdge(kEdgeSmooth, s, c, s);
        addEdge(kEdgeCut, s, s, a);
        addEdge(kEdgeSmooth, s, a, b);
        addEdge(kEdgeCut, s, b, c);
    }
    return 1;
}

int CGeomShell::createDome(const CGeomPoint3d& P, const CGeomVector3d& V, double fStep, bool bHalf)
{
    clear();
    const long long nSeg = segmentsOf(fStep);
    if (nSeg < 3) return 0;
    const long long nQuarter = nSeg < 8 ? 1 : nSeg / 4;
    const long long nRings = bHalf ? nQuarter + 3 : 2 * nQuarter + 3;
    if (nSeg * nRings > kMaxVertices) return 0;
    const int N = static_cast<int>(nSeg);
    const int n = static_cast<int>(nQuarter);
    const double alpha = kTwoPi / N;
    const double beta = kPi / (2.0 * (n + 1));
    m_ptOrigin = P;
    m_vZDir = unit(V);
    m_vXDir = unit(V.perpVector());
    const CGeomVector3d Z = m_vZDir;
    const CGeomVector3d Y = m_vZDir.crossProduct(m_vXDir);

    auto ring = [&](const CGeomVector3d& vRing) {
        for (int k = 0; k < N; ++k) m_aPoints.append(P + rotated(vRing, k * alpha, Z));
    };
    for (int j = 0; j <= n; ++j) ring(rotated(V, -j * beta, Y));
    ring(rotated(V, -kPi / 2.0, Y));
    if (bHalf) {
        for (int k = 0; k < N; ++k) m_aPoints.append(P);
    } else {
        for (int s = 0; s <= n; ++s) ring(rotated(-V, (n - s) * beta, Y));
    }

    const int nBands = static_cast<int>(nRings) - 1;
    struct Quad
    {
        int q0, q1, q2, q3;
    };
    auto quad = [N](int b, int k) {
        return Quad{b * N + k, b * N + (k + 1) % N, (b + 1) * N + (k + 1) % N, (b + 1) * N + k};
    };
    for (int b = 0; b < nBands; ++b) {
        for (int k = 0; k < N; ++k) {
            const Quad q = quad(b, k);
            const CGeomPoint3d &p0 = m_aPoints[q.q0], &p1 = m_aPoints[q.q1], &p2 = m_aPoints[q.q2],
                               &p3 = m_aPoints[q.q3];
            // The last band closes on a point: its own two first corners give the normal.
            const CGeomVector3d vNormal =
                b == nBands - 1 ? (p3 - p0).crossProduct(p1 - p0) : (p2 - p3).crossProduct(p0 - p3);
            addFace(makeFace(unit(vNormal), {q.q0, q.q1, q.q2, q.q3}));
        }
    }
    for (int b = 0; b < nBands; ++b) {
        // A hemisphere's flat base shows no radial lines.
        const GeomEdgeKind eRadial = bHalf && b == nBands - 1 ? kEdgeCap : kEdgeSmooth;
        for (int k = 0; k < N; ++k) {
            const Quad q = quad(b, k);
            const short f = static_cast<short>(b * N + k);
            const short q0 = static_cast<short>(q.q0), q1 = static_cast<short>(q.q1),
                        q2 = static_cast<short>(q.q2), q3 = static_cast<short>(q.q3);
            if (b > 0) addEdge(kEdgeSmooth, f, q0, q1);
            addEdge(eRadial, f, q1, q2);
            if (b < nBands - 1) addEdge(kEdgeSmooth, f, q2, q3);
            addEdge(eRadial, f, q3, q0);
        }
    }
    return 1;
}

int CGeomShell::createSphere(const CGeomPoint3d& ptCentre, const CGeomVector3d& vPole, double fStep)
{
    return createDome(ptCentre, vPole, fStep, false);
}

int CGeomShell::createHemisphere(const CGeomPoint3d& ptCentre, const CGeomVector3d& vPole, double fStep)
{
    return createDome(ptCentre, vPole, fStep, true);
}

void CGeomShell::createArrow(const CGeomPoint3d& P, const CGeomVector3d& V, double s)
{
    clear();
    const CGeomVector3d vDir = unit(V);
    if (vDir.isZeroLength(CGeomFunc3d::g_fTolerance) || GeomConst::nearZero(s)) return;
    const CGeomPoint3d T = P + V;
    createCone(T, vDir * -s, s, kPi / 3.0);
    m_aPoints.append(P);
    m_aPoints.append(T);
    const int nP = m_aPoints.length() - 2, nT = m_aPoints.length() - 1;
    // The shaft is one flat face without edges.
    addFace(makeFace(-vDir, {nT, nP, nT, nP}));
}
