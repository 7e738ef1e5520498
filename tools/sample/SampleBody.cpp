/*
 * Builds shells from corner points: flat-walled prisms, round hoses, boxes and cylinders merged in
 * from a shell of their own, and rectangular connector ends. Prism walls and caps go through one
 * helper that adds points, then the face, then its edges, since each step needs the indexes
 * returned before it. The hose makes its own faces so that neighbouring pieces can share a ring of
 * points. Loops run counterclockwise about their face's normal, so a change to one must be matched
 * in the other.
 */
#include "SampleBody.h"

#include <algorithm>
#include <cmath>

#include "GeomConst.h"
#include "GeomEdge.h"
#include "GeomFace.h"
#include "GeomFunc3d.h"

namespace {

// One flat face of the given corners, normal and sharp edges on every side.
void Face(CGeomShell& shell, const std::vector<CGeomPoint3d>& aCorners, const CGeomVector3d& vNormal)
{
    CGeomFace face;
    face.m_vNormal = vNormal;
    std::vector<short> aIndex;
    for (const CGeomPoint3d& pt : aCorners) aIndex.push_back(shell.addPoint(pt, 0));
    for (short n : aIndex) face.m_aLoop.append(n);
    const short nFace = shell.addFace(face);
    // The modulo closes the loop: four corners give the edges 0-1, 1-2, 2-3 and 3-0.
    for (size_t i = 0; i < aIndex.size(); ++i)
        shell.addEdge(kEdgeSharp, nFace, aIndex[i], aIndex[(i + 1) % aIndex.size()]);
}

}  // namespace

CGeomConnDuct SampleEnd(const SampleDuct& duct, const CGeomPoint3d& ptOrigin, const CGeomVector3d& vOut,
                        const CGeomVector3d& vAcross)
{
    CGeomConnDuct conn;
    conn.m_nShape = 1;
    conn.m_fDimensionX = duct.fWidth;
    conn.m_fDimensionY = duct.fDepth;
    conn.m_fLength[0] = conn.m_fLength[1] = duct.fEndLength;
    conn.m_strName[0] = L"TDC";
    conn.m_nProfile[0] = 1;
    conn.m_fProfileB[0] = duct.fFlange;
    conn.m_ptOrigin = ptOrigin;
    conn.m_vXDir = vAcross;
    conn.m_vZDir = vOut;
    conn.CreateShell();
    return conn;
}

void SampleBody(CGeomShell& shell, const std::vector<CGeomPoint3d>& aOutline, const CGeomVector3d& vSweep,
                const std::vector<int>& aOpenSides, bool bCaps)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const size_t n = aOutline.size();
    if (n < 3) return;
    // The outline's own turning (Newell's normal) tells which way its walls face out.
    CGeomVector3d vTurn(0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        const CGeomPoint3d& a = aOutline[i];
        const CGeomPoint3d& b = aOutline[(i + 1) % n];
        vTurn +=
            CGeomVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    const CGeomVector3d vUp = vSweep.normal(tol);
    // The unit square (0,0), (1,0), (1,1), (0,1) gives vTurn a z of 2, twice its area. Swept
    // upward, fOut is 1 and side 0 gets the normal (0,-1,0), away from the inside. With the
    // corners listed the other way round, or the sweep downward, the product is negative and fOut
    // turns the normals outward again.
    const double fOut = vTurn.dotProduct(vUp) < 0.0 ? -1.0 : 1.0;
    for (size_t i = 0; i < n; ++i) {
        if (std::find(aOpenSides.begin(), aOpenSides.end(), int(i)) != aOpenSides.end()) continue;
        const CGeomPoint3d& a = aOutline[i];
        const CGeomPoint3d& b = aOutline[(i + 1) % n];
        const CGeomVector3d vNormal = (b - a).crossProduct(vUp).normal(tol) * fOut;
        // Where fOut flips the normal, a and b swap places so that the loop flips with it.
        if (fOut > 0.0)
            Face(shell, {a, b, b + vSweep, a + vSweep}, vNormal);
        else
            Face(shell, {b, a, a + vSweep, b + vSweep}, vNormal);
    }
    if (!bCaps) return;
    // Each cap's loop turns counterclockwise about its normal.
    std::vector<CGeomPoint3d> aTop, aBottom;
    for (const CGeomPoint3d& pt : aOutline) aTop.push_back(pt + vSweep);
    aBottom.assign(aOutline.rbegin(), aOutline.rend());
    // The cap normals stay vUp and -vUp whatever fOut is, so for an outline clockwise about vUp it
    // is the loops that have to be reversed.
    if (fOut < 0.0) {
        std::reverse(aTop.begin(), aTop.end());
        std::reverse(aBottom.begin(), aBottom.end());
    }
    Face(shell, aTop, vUp);
    Face(shell, aBottom, -vUp);
}

namespace {

// Adds a part built in a mesh of its own; the frame stays the mesh's.
void AddPart(CGeomShell& shell, const CGeomShell& part)
{
    // Copies only the CGeomAxis part of the shell; assigning it back after the merge leaves the
    // combined points and faces alone.
    const CGeomAxis frame = shell;
    shell.CombineShells(part);
    static_cast<CGeomAxis&>(shell) = frame;
}

}  // namespace

void SampleBox(CGeomShell& shell, const CGeomPoint3d& ptCorner1, const CGeomPoint3d& ptCorner2)
{
    CGeomShell part;
    part.createBox(ptCorner1, ptCorner2);
    AddPart(shell, part);
}

void SampleCylinder(CGeomShell& shell, const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius,
                    bool bCaps)
{
    CGeomShell part;
    part.createRoundShape(ptBase, vAxis, fRadius, GeomConst::kPi / 8, bCaps ? 1 : 0);
    AddPart(shell, part);
}

void SampleHose(CGeomShell& shell, const std::vector<CGeomPoint3d>& aPath, double fRadius)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const int kRing = 16;
    if (aPath.size() < 2) return;
    const size_t nPieces = aPath.size() - 1;
    std::vector<CGeomVector3d> aDir;
    for (size_t i = 0; i < nPieces; ++i) aDir.push_back((aPath[i + 1] - aPath[i]).normal(tol));
    // The first ring square to the first piece, turning counterclockwise about it.
    const CGeomVector3d vU = aDir[0].perpVector().normal(tol);
    const CGeomVector3d vV = aDir[0].crossProduct(vU);
    std::vector<CGeomPoint3d> aRing;
    for (int j = 0; j < kRing; ++j) {
        const double a = GeomConst::kTwoPi * j / kRing;
        aRing.push_back(aPath[0] + vU * (fRadius * std::cos(a)) + vV * (fRadius * std::sin(a)));
    }
    std::vector<short> aFrom;
    for (const CGeomPoint3d& pt : aRing) aFrom.push_back(shell.addPoint(pt, 0));
    for (size_t i = 0; i < nPieces; ++i) {
        // Each point runs along the piece to the next ring's plane: the piece stays a true
        // cylinder, and the plane halving the bend is where it meets the next one.
        const CGeomVector3d vPlane = i + 1 < nPieces ? (aDir[i] + aDir[i + 1]).normal(tol) : aDir[i];
        // The cosine of half the bend: about 0.707 at a right angle, and 1 at the path's end,
        // where the ring is square to the piece.
        const double fAlong = aDir[i].dotProduct(vPlane);
        std::vector<short> aTo;
        for (CGeomPoint3d& pt : aRing) {
            // For a piece from (0,0,0) to (10,0,0) that then turns to +Y, the ring point at y = 1
            // slides 9 and the one at y = -1 slides 11, which tilts the ring by 45 degrees. The
            // point is moved in place, so aRing is the start of the next piece.
            pt = pt + aDir[i] * ((aPath[i + 1] - pt).dotProduct(vPlane) / fAlong);
            aTo.push_back(shell.addPoint(pt, 0));
        }
        for (int j = 0; j < kRing; ++j) {
            const int k = (j + 1) % kRing;
            const short a = aFrom[j], b = aFrom[k], c = aTo[k], d = aTo[j];
            // The loop turns counterclockwise about the outward normal.
            CGeomFace face;
            // Read from the shell by index, because aRing has already moved on to the far ring.
            face.m_vNormal = (shell.m_aPoints[b] - shell.m_aPoints[a]).crossProduct(aDir[i]).normal(tol);
            for (short n : {a, b, c, d}) face.m_aLoop.append(n);
            const short nFace = shell.addFace(face);
            shell.addEdge(kEdgeSharp, nFace, a, b);
            shell.addEdge(kEdgeSmooth, nFace, b, c);
            shell.addEdge(kEdgeSharp, nFace, c, d);
            shell.addEdge(kEdgeSmooth, nFace, d, a);
        }
        // Passing the indexes on is what makes the next piece start from these same points.
        aFrom = aTo;
    }
}
