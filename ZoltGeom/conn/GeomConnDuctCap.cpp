// What a connector puts on meshes and side lists of its owner: the lid on a free end, the sides
// of the insulation gap round a double-wall end, and the trim behind a recessed frame.

#include "GeomArc.h"
#include "GeomConnBody.h"
#include "GeomConnDuct.h"
#include "GeomDrawSide.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomPlane.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The lid is this much (internal units) narrower and lower than the sizes it is given.
const double kCapShrink = 1e-5;
// The trim lies just behind the recessed frame.
const double kTrimDepth = 1.0001;
// The recessed-frame profile.
const int kProfileRecessed = 7;
// The lid's top turns the other way round than its sides: +15 degrees a step.
const double kTopStep = 0.2617993877991494;

// The lid's faces, on the frame of the connector; points are final (already scaled).
class CapBuilder
{
public:
    CapBuilder(CGeomShell& shell, const GeomConnBodyFrame& f) : m_shell(shell), m_f(f) {}

    void face(const std::vector<CGeomPoint3d>& pts, const CGeomVector3d& vNormal)
    {
        m_face.Clear();
        m_face.m_vNormal = vNormal;
        for (const CGeomPoint3d& p : pts) m_face.m_aLoop.append(m_shell.addPoint(p, 0));
        m_shell.addFace(m_face);
    }

    // The directions of the top: X turned by +15 degrees k times.
    std::vector<CGeomVector3d> topSteps() const
    {
        std::vector<CGeomVector3d> u(24);
        u[0] = m_f.X;
        for (int k = 1; k < 24; ++k) {
            u[k] = u[k - 1];
            u[k].rotateBy(kTopStep, m_f.Z);
        }
        return u;
    }

private:
    CGeomShell& m_shell;
    const GeomConnBodyFrame& m_f;
    CGeomFace m_face;
};

// The right centre for steps 0 to 5 and 18 to 23, the left one between.
bool rightHalf(int j)
{
    return j <= 5 || j >= 18;
}

}  // namespace

int CGeomConnDuct::AppendClosedCap(CGeomShell& shell, double fWidth, double fHeight) const
{
    CGeomPoint3d ptMin, ptMax;
    if (!shell.MinMaxBox(ptMin, ptMax)) return 0;
    if (m_nShape != kGeomNodeRect && m_nShape != kGeomNodeRound && m_nShape != kGeomNodeOval) return 0;

    const double S = CGeomMeasure::ScaleLength();
    const CGeomVector3d ext = ptMax - ptMin;
    const double d = S * std::max({ext.x, ext.y, ext.z}) / 3.0;
    const double p = S * (fWidth - kCapShrink) / 2.0;
    const double r = S * (fHeight - kCapShrink) / 2.0;
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    const CGeomVector3d X = f.X, Y = f.Y, Z = f.Z;
    CapBuilder cap(shell, f);

    if (m_nShape == kGeomNodeRect) {
        cap.face({f.at(p, r, 0), f.at(p, r, d), f.at(-p, r, d), f.at(-p, r, 0)}, Y);
        cap.face({f.at(p, -r, 0), f.at(p, -r, d), f.at(p, r, d), f.at(p, r, 0)}, X);
        cap.face({f.at(-p, -r, 0), f.at(-p, -r, d), f.at(p, -r, d), f.at(p, -r, 0)}, -Y);
        cap.face({f.at(-p, r, 0), f.at(-p, r, d), f.at(-p, -r, d), f.at(-p, -r, 0)}, -X);
        cap.face({f.at(-p, r, d), f.at(p, r, d), f.at(p, -r, d), f.at(-p, -r, d)}, Z);
        return 1;
    }

    const std::vector<CGeomVector3d> u = cap.topSteps();
    std::vector<CGeomPoint3d> top(24);
    if (m_nShape == kGeomNodeRound) {
        // The height is not read: the lid is a drum of the width.
        for (int j = 0; j < 24; ++j) {
            const CGeomPoint3d a = f.o + f.t[j] * p, b = f.o + f.t[j + 1] * p;
            cap.face({a, a + Z * d, b + Z * d, b}, f.q[j]);
        }
        for (int k = 0; k < 24; ++k) top[k] = f.o + u[k] * p + Z * d;
        cap.face(top, Z);
        return 1;
    }

    // Oval: the centre offset comes from the sizes as given, the radius from the shrunk height.
    const double n = S * (fWidth - fHeight) / 2.0;
    cap.face({f.at(n, r, 0), f.at(n, r, d), f.at(-n, r, d), f.at(-n, r, 0)}, Y);
    cap.face({f.at(-n, -r, 0), f.at(-n, -r, d), f.at(n, -r, d), f.at(n, -r, 0)}, -Y);
    for (int j = 0; j < 24; ++j) {
        const CGeomPoint3d c = f.o + X * (rightHalf(j) ? n : -n);
        const CGeomPoint3d a = c + f.t[j] * r, b = c + f.t[j + 1] * r;
        cap.face({a, a + Z * d, b + Z * d, b}, f.q[j]);
    }
    for (int k = 0; k < 24; ++k) top[k] = f.o + X * (rightHalf(k) ? n : -n) + u[k] * r + Z * d;
    cap.face(top, Z);
    return 1;
}

void CGeomConnDuct::CreateGapHalfSides(double fGap, AcObjArray<CGeomDrawSide>& aSides) const
{
    const double L = std::max(m_fLength[0], m_fLength[1]);
    const double cw = m_fDimensionX / 2.0 + fGap;
    const double ch = m_fDimensionY / 2.0 + fGap;
    // The axes as stored; the receiver scales the merged pieces about the origin.
    const CGeomVector3d X = m_vXDir, Z = m_vZDir, Y = m_vZDir.crossProduct(m_vXDir);
    auto at = [&](double x, double y, double z) { return m_ptOrigin + X * x + Y * y + Z * z; };

    CGeomDrawSide side;
    auto addSide = [&](const CGeomPoint3d& c0, const CGeomPoint3d& c1, const CGeomPoint3d& c2,
                       const CGeomPoint3d& c3) {
        if (side.SetGeometry(c0, c1, c2, c3)) aSides.append(side);
    };
    // Half a circle (or of an oval's end) from start over middle to finish, one curved side a step.
    auto addHalf = [&](const CGeomPoint3d& ptStart, const CGeomPoint3d& ptMiddle,
                       const CGeomPoint3d& ptFinish) {
        AcMemArray<CGeomPoint3d> pts;
        CGeomArc(ptStart, ptMiddle, ptFinish).Approximate(pts);
        for (int i = 0; i + 1 < pts.length(); ++i)
            addSide(pts[i + 1] + Z * L, pts[i] + Z * L, pts[i], pts[i + 1]);
    };

    switch (m_nShape) {
        case kGeomNodeRect:
            side.m_nType = kDrawSideFlat;
            addSide(at(cw, ch, L), at(-cw, ch, L), at(-cw, ch, 0), at(cw, ch, 0));
            addSide(at(-cw, -ch, L), at(cw, -ch, L), at(cw, -ch, 0), at(-cw, -ch, 0));
            addSide(at(-cw, ch, L), at(-cw, -ch, L), at(-cw, -ch, 0), at(-cw, ch, 0));
            addSide(at(cw, -ch, L), at(cw, ch, L), at(cw, ch, 0), at(cw, -ch, 0));
            break;
        case kGeomNodeRound:
            side.m_nType = kDrawSideCurved;
            addHalf(at(-cw, 0, 0), at(0, cw, 0), at(cw, 0, 0));
            addHalf(at(cw, 0, 0), at(0, -cw, 0), at(-cw, 0, 0));
            break;
        case kGeomNodeOval: {
            // Two flat sides between the centres of the half circles, then the half circles, all
            // in the turn of the round sides.
            const double n = (m_fDimensionX - m_fDimensionY) / 2.0;
            side.m_nType = kDrawSideFlat;
            addSide(at(n, ch, L), at(-n, ch, L), at(-n, ch, 0), at(n, ch, 0));
            addSide(at(-n, -ch, L), at(n, -ch, L), at(n, -ch, 0), at(-n, -ch, 0));
            side.m_nType = kDrawSideCurved;
            addHalf(at(n, ch, 0), at(n + ch, 0, 0), at(n, -ch, 0));
            addHalf(at(-n, -ch, 0), at(-n - ch, 0, 0), at(-n, ch, 0));
            break;
        }
        default:
            break;
    }
}

namespace {

// Cuts a mesh with a plane, keeping what lies on the side of its normal.
class ShellTrimmer
{
public:
    ShellTrimmer(CGeomShell& shell, const CGeomPlane& plane) : m_shell(shell), m_plane(plane) {}

    void run()
    {
        trimEdges();
        for (int nFace = m_shell.m_aFaces.length() - 1; nFace >= 0; --nFace) {
            CGeomFace& face = m_shell.m_aFaces[nFace];
            trimLoop(face.m_aLoop, nFace);
            for (int h = 0; h < face.m_aHoles.length(); ++h) {
                if (face.m_aHoles[h]) trimLoop(*face.m_aHoles[h], nFace);
            }
        }
        for (int nFace = m_shell.m_aFaces.length() - 1; nFace >= 0; --nFace) mergeHoles(nFace);
    }

private:
    typedef std::pair<CGeomPoint3d, CGeomPoint3d> Segment;

    bool valid(int n) const { return n >= 0 && n < m_shell.m_aPoints.length(); }
    bool stays(const CGeomPoint3d& p) const { return m_plane.signedDistanceTo(p) > 0.0; }

    bool cut(const CGeomPoint3d& p1, const CGeomPoint3d& p2, CGeomPoint3d& out) const
    {
        return m_plane.intersectWith(CGeomLine3d(p1, p2), out, CGeomFunc3d::g_fTolerance);
    }

    void trimEdges()
    {
        AcObjArray<CGeomEdge>& edges = m_shell.m_aEdges;
        for (int i = edges.length() - 1; i >= 0; --i) {
            CGeomEdge& e = edges[i];
            if (!valid(e.m_nPoint1) || !valid(e.m_nPoint2)) {
                removeEdge(i);
                continue;
            }
            const CGeomPoint3d p1 = m_shell.m_aPoints[e.m_nPoint1], p2 = m_shell.m_aPoints[e.m_nPoint2];
            const bool b1 = stays(p1), b2 = stays(p2);
            if (b1 && b2) continue;
            CGeomPoint3d pt;
            if (b1 == b2 || !cut(p1, p2, pt)) {
                removeEdge(i);
                continue;
            }
            const short n = m_shell.addPoint(pt, 0);
            // The edge is rewritten in place: the shell's search index no longer holds.
            CGeomEdge& edge = m_shell.m_aEdges[i];
            if (b1)
                edge.m_nPoint2 = n;
            else
                edge.m_nPoint1 = n;
            m_shell.invalidateIndex();
        }
    }

    void removeEdge(int i)
    {
        m_shell.m_aEdges.removeAt(i);
        m_shell.invalidateIndex();
    }

    void trimLoop(AcMemArray<short>& loop, int nFace)
    {
        const int n = loop.length();
        std::vector<Segment> segs;
        for (int i = 0; i < n; ++i) {
            const short a = loop[i], b = loop[(i + 1) % n];
            if (valid(a) && valid(b)) segs.emplace_back(m_shell.m_aPoints[a], m_shell.m_aPoints[b]);
        }
        for (int i = static_cast<int>(segs.size()) - 1; i >= 0; --i) {
            Segment& s = segs[static_cast<size_t>(i)];
            const bool b1 = stays(s.first), b2 = stays(s.second);
            if (b1 && b2) continue;
            CGeomPoint3d pt;
            if (b1 == b2 || !cut(s.first, s.second, pt)) {
                segs.erase(segs.begin() + i);
                continue;
            }
            (b1 ? s.second : s.first) = pt;
        }

        loop.setLogicalLength(0);
        const double& tol = CGeomFunc3d::g_fTolerance;
        for (size_t i = 0; i < segs.size(); ++i) {
            const Segment& s = segs[i];
            const CGeomPoint3d& next = segs[(i + 1) % segs.size()].first;
            loop.append(m_shell.addPoint(s.first, 0));
            if (!s.second.isEqualTo(next, tol)) {
                // The loop leaves the plane here and comes back at the next start: the cut line.
                const short nEnd = m_shell.addPoint(s.second, 0);
                loop.append(nEnd);
                m_shell.addEdge(kEdgeCut, static_cast<short>(nFace), nEnd, m_shell.addPoint(next, 0));
            }
        }
    }

    static int find(const AcMemArray<short>& loop, short v)
    {
        for (int i = 0; i < loop.length(); ++i) {
            if (loop[i] == v) return i;
        }
        return -1;
    }

    void mergeHoles(int nFace)
    {
        CGeomFace& face = m_shell.m_aFaces[nFace];
        for (int h = face.m_aHoles.length() - 1; h >= 0; --h) {
            AcMemArray<short>* pHole = face.m_aHoles[h];
            if (!pHole) continue;
            const int n = pHole->length();
            int i = 0;
            while (i < n && find(face.m_aLoop, (*pHole)[i]) < 0) ++i;
            if (i == n) continue;

            // The hole touches its outline: its vertices go into the outline where the shared
            // ones were, in reverse hole order between two shared ones.
            std::vector<short> dropped;
            int nInsert = 0;
            for (int j = i; j < i + n; ++j) {
                const short v = (*pHole)[j % n];
                const int nAt = find(face.m_aLoop, v);
                if (nAt >= 0) {
                    face.m_aLoop.removeAt(nAt);
                    dropped.push_back(v);
                    nInsert = nAt;
                } else {
                    face.m_aLoop.insertAt(nInsert, v);
                }
            }
            delete pHole;
            face.m_aHoles.removeAt(h);
            if (!face.m_aLoop.isEmpty()) repairEdges(nFace, dropped);
        }
    }

    // Edges of the face that named a vertex the merge dropped take the outline's next vertex.
    void repairEdges(int nFace, const std::vector<short>& dropped)
    {
        const AcMemArray<short>& loop = m_shell.m_aFaces[nFace].m_aLoop;
        auto isDropped = [&](short v) {
            return std::find(dropped.begin(), dropped.end(), v) != dropped.end();
        };
        auto after = [&](short v, short& out) {
            const int nAt = find(loop, v);
            if (nAt < 0) return false;
            out = loop[(nAt + 1) % loop.length()];
            return true;
        };
        AcObjArray<CGeomEdge>& edges = m_shell.m_aEdges;
        for (int i = edges.length() - 1; i >= 0; --i) {
            CGeomEdge& e = edges[i];
            if (e.m_nFace1 != nFace && e.m_nFace2 != nFace) continue;
            if (e.m_nPoint1 < 0 || e.m_nPoint2 < 0) continue;
            const bool d1 = isDropped(e.m_nPoint1), d2 = isDropped(e.m_nPoint2);
            if (d1 && d2) {
                removeEdge(i);
            } else if (d1) {
                if (after(e.m_nPoint2, e.m_nPoint1)) m_shell.invalidateIndex();
            } else if (d2) {
                if (after(e.m_nPoint1, e.m_nPoint2)) m_shell.invalidateIndex();
            }
        }
    }

    CGeomShell& m_shell;
    CGeomPlane m_plane;
};

}  // namespace

void CGeomConnDuct::TrimFitShell(CGeomShell& shell) const
{
    // Without a direction there is no plane to cut with.
    if (m_vZDir.isZeroLength(CGeomFunc3d::g_fTolerance)) return;
    for (int k = 0; k < 2; ++k) {
        if (m_nProfile[k] != kProfileRecessed) continue;
        // The plane faces into the piece; what lies on or beyond it toward the end is cut away.
        const CGeomPlane plane(m_ptOrigin - m_vZDir * (kTrimDepth * m_fProfileA[k]), -m_vZDir);
        ShellTrimmer(shell, plane).run();
    }
}
