/*
 * Sets up the directions that round bodies are stepped through and appends four-cornered faces to
 * a shell. The frame must be built from an axis whose directions are already set, since it takes
 * its own normalised copies, and later changes to the axis do not reach it.
 */
#include "GeomConnBody.h"

#include "GeomFace.h"
#include "GeomFunc3d.h"

namespace {

// The angular step of round bodies and half of it, in radians.
const double kStep = -0.2617993877991494;
const double kHalfStep = -0.1308996938995747;

}  // namespace

GeomConnBodyFrame::GeomConnBodyFrame(const CGeomAxis& axis, const CGeomPoint3d& ptFrom)
    : o(ptFrom), X(axis.m_vXDir), Y(), Z(axis.m_vZDir)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    X.normalize(tol);
    Z.normalize(tol);
    Y = Z.crossProduct(X);
    Y.normalize(tol);
    // Each step turns the one before, as the bodies were always built.
    t[0] = X;
    // Fills t[1] to t[24], so a loop over 24 steps can use t[j + 1] without wrapping.
    for (int j = 0; j < 24; ++j) {
        t[j + 1] = t[j];
        t[j + 1].rotateBy(kStep, Z);
    }
    q[0] = X;
    q[0].rotateBy(kHalfStep, Z);
    for (int j = 0; j < 23; ++j) {
        q[j + 1] = q[j];
        q[j + 1].rotateBy(kStep, Z);
    }
}

void GeomConnAddQuad(CGeomShell& shell, const CGeomPoint3d (&pts)[4], const CGeomVector3d& vNormal,
                     std::initializer_list<GeomConnEdge> edges)
{
    CGeomFace face;
    face.m_vNormal = vNormal;
    short aIndex[4];
    for (int i = 0; i < 4; ++i) {
        aIndex[i] = shell.addPoint(pts[i], 1);
        face.m_aLoop.append(aIndex[i]);
    }
    const short nFace = shell.addFace(face);
    // Edges name corners from 1 to 4, hence the -1 into aIndex. They are added after the face
    // because they need its index.
    for (const GeomConnEdge& e : edges) shell.addEdge(e.nKind, nFace, aIndex[e.nFrom - 1], aIndex[e.nTo - 1]);
}

void GeomConnAddQuad(CGeomShell& shell, const CGeomPoint3d (&pts)[4], const CGeomVector3d& vNormal,
                     GeomEdgeKind nKind)
{
    GeomConnAddQuad(shell, pts, vNormal, {{1, 2, nKind}, {2, 3, nKind}, {3, 4, nKind}, {4, 1, nKind}});
}
