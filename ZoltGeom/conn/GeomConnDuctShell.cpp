// The connector body: the profile of each named wall, then the bodies of its accessories and
// couplings. Round and oval profiles here; rectangular ones in GeomConnDuctRect.cpp.

#include "GeomConnBody.h"
#include "GeomConnDuct.h"
#include "GeomNodeType.h"

#include <algorithm>

namespace {

// The far rim of a round band lies this much inside the near rim.
const double kBandRimShift = 5e-7;

}  // namespace

// Picks the builder for the end's shape; each adds faces to this object's own mesh and returns 0
// as soon as a step fails, leaving the faces added so far.
int CGeomConnDuct::CreateShell()
{
    // The builders only add faces, so without this a second call would put a new body on top of
    // the old one. It also runs for a shape that has no builder.
    clear();
    switch (m_nShape) {
        case kGeomNodeRect:
            return CreateShellRct();
        case kGeomNodeRound:
            return CreateShellRnd();
        case kGeomNodeOval:
            return CreateShellOvl();
        default:
            return 0;
    }
}

// Runs one construct function over the wall's accessories, then over its links. The caller passes
// the function for its own shape, so the same loops serve all three builders. The first item that
// returns 0 stops the rest and fails the build.
int CGeomConnDuct::buildItems(int nWall, int (CGeomConnAcc::*pBuild)(const CGeomConnDuct*, int))
{
    for (int i = 0; i < m_aAcc[nWall].length(); ++i) {
        if (!(m_aAcc[nWall][i].*pBuild)(this, nWall)) return 0;
    }
    for (int i = 0; i < m_aLink[nWall].length(); ++i) {
        if (!(m_aLink[nWall][i].*pBuild)(this, nWall)) return 0;
    }
    return 1;
}

int CGeomConnDuct::CreateShellRnd()
{
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    for (int k = 0; k < 2; ++k) {
        if (m_strName[k].IsEmpty()) continue;
        // The insulation gap counts on both sides of wall 1: a diameter of 200 with a gap of 25
        // gives R = 125 there, but 100 on wall 0.
        const double R = (m_fDimensionX + (k == 1 ? 2.0 * m_fInsulationGap : 0.0)) / 2.0;
        const double i = m_fInset[k];
        const double D = m_fProfileB[k] - m_fProfileA[k];
        // The inset uses up profile length, and the minimum keeps e from going negative: with D =
        // 30 an inset of 10 leaves e = 20, and one of 30 or more leaves 0.
        const double e = D - std::min(i, D);
        const double r = R - i;
        if (m_nProfile[k] == 1) {
            // A flat ring in the section plane; the radial sides get no edge.
            for (int j = 0; j < 24; ++j) {
                // With R = 100, inset 10 and e = 20 the ring runs from 90 to 120. The last facet
                // reads f.t[24], so the table needs 25 directions.
                const CGeomPoint3d p[4] = {f.o + f.t[j] * r, f.o + f.t[j] * (R + e),
                                           f.o + f.t[j + 1] * (R + e), f.o + f.t[j + 1] * r};
                GeomConnAddQuad(*this, p, -f.Z, {{2, 3, kEdgeSharp}, {1, 4, kEdgeSharp}});
            }
        } else if (m_nProfile[k] == 2) {
            const double r2 = r - kBandRimShift;
            for (int j = 0; j < 24; ++j) {
                const CGeomPoint3d p[4] = {f.o + f.t[j] * r, f.o + f.t[j] * r2 + f.Z * e,
                                           f.o + f.t[j + 1] * r2 + f.Z * e, f.o + f.t[j + 1] * r};
                GeomConnAddQuad(*this, p, f.q[j], kEdgeSmooth);
            }
        } else if (m_nProfile[k] != 0) {
            // A style round ends do not know leaves the whole wall out.
            continue;
        }
        // Style 0 draws no plate but still gets here, so its accessories and links are built.
        if (!buildItems(k, &CGeomConnAcc::ConstructShellRound)) return 0;
    }
    return 1;
}

int CGeomConnDuct::CreateShellOvl()
{
    const GeomConnBodyFrame f(*this, m_ptOrigin);
    for (int k = 0; k < 2; ++k) {
        if (m_strName[k].IsEmpty()) continue;
        const double g2 = k == 1 ? 2.0 * m_fInsulationGap : 0.0;
        const double Wk = m_fDimensionX + g2, Hk = m_fDimensionY + g2;
        const double i = m_fInset[k];
        const double D = m_fProfileB[k] - m_fProfileA[k];
        const double e = D - std::min(i, D);
        // The gap cancels out of m and only enlarges r. On wall 0 a 400 by 200 oval with inset 10
        // has its arc centres at x = 100 and -100, and r = 90.
        const double m = (Wk - Hk) / 2.0, r = Hk / 2.0 - i;
        // Half circles: steps 0 to 5 and 18 to 23 round +m, the left half round -m.
        auto centre = [&](int j) { return f.at(j < 6 || j >= 18 ? m : -m, 0.0, 0.0); };
        if (m_nProfile[k] == 1) {
            // Corners count from 1. The smooth edges are the seams with the arcs, whose facets
            // draw no radial edges; the sharp ones are the rims.
            const std::initializer_list<GeomConnEdge> straight = {
                {1, 2, kEdgeSmooth}, {2, 3, kEdgeSharp}, {3, 4, kEdgeSmooth}, {4, 1, kEdgeSharp}};
            const CGeomPoint3d upper[4] = {f.at(m, r, 0), f.at(m, r + e, 0), f.at(-m, r + e, 0),
                                           f.at(-m, r, 0)};
            GeomConnAddQuad(*this, upper, -f.Z, straight);
            const CGeomPoint3d lower[4] = {f.at(-m, -r, 0), f.at(-m, -r - e, 0), f.at(m, -r - e, 0),
                                           f.at(m, -r, 0)};
            GeomConnAddQuad(*this, lower, -f.Z, straight);
            for (int j = 0; j < 24; ++j) {
                const CGeomPoint3d c = centre(j);
                const CGeomPoint3d p[4] = {c + f.t[j] * r, c + f.t[j] * (r + e), c + f.t[j + 1] * (r + e),
                                           c + f.t[j + 1] * r};
                GeomConnAddQuad(*this, p, -f.Z, {{2, 3, kEdgeSharp}, {1, 4, kEdgeSharp}});
            }
        } else if (m_nProfile[k] == 2) {
            const CGeomPoint3d upper[4] = {f.at(m, r, 0), f.at(m, r, e), f.at(-m, r, e), f.at(-m, r, 0)};
            GeomConnAddQuad(*this, upper, f.Y, kEdgeSmooth);
            const CGeomPoint3d lower[4] = {f.at(-m, -r, 0), f.at(-m, -r, e), f.at(m, -r, e), f.at(m, -r, 0)};
            GeomConnAddQuad(*this, lower, -f.Y, kEdgeSmooth);
            for (int j = 0; j < 24; ++j) {
                const CGeomPoint3d c = centre(j);
                const CGeomPoint3d p[4] = {c + f.t[j] * r, c + f.t[j] * r + f.Z * e,
                                           c + f.t[j + 1] * r + f.Z * e, c + f.t[j + 1] * r};
                GeomConnAddQuad(*this, p, f.q[j], kEdgeSmooth);
            }
        } else if (m_nProfile[k] != 0) {
            // Unlike on a round end, an unknown style ends the whole build, so wall 1 is not tried
            // after wall 0 fails here.
            return 0;
        }
        if (!buildItems(k, &CGeomConnAcc::ConstructShellOval)) return 0;
    }
    return 1;
}
