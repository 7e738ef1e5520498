/*
 * Builds the outline of an opening as a list of corner or arc points. The stored shape picks the
 * branch, and the two directions carry the sizes out from the centre. Rectangles and arcs both run
 * from the first direction towards the second, so the outlines share one sense of rotation.
 */
#include "GeomHole.h"

#include "GeomConst.h"
#include "GeomPoly.h"

#include <cmath>

namespace {

// Points of a circle of radius r round c, from a0 degrees in 15-degree steps.
void appendArc(CGeomPoly& poly, const CGeomPoint3d& c, double r, const CGeomVector3d& d1,
               const CGeomVector3d& d2, int nFromDeg, int nCount)
{
    // With a start of 0 and 24 points the angles run 0, 15, up to 345. 360 is not reached, so a
    // full circle does not repeat its first point.
    for (int i = 0; i < nCount; ++i) {
        const double a = (nFromDeg + 15 * i) * GeomConst::kPi / 180.0;
        poly.append(c + (d1 * std::cos(a) + d2 * std::sin(a)) * r);
    }
}

}  // namespace

tagGEOMHOLE::tagGEOMHOLE()
    : m_nShape(kGeomNodeRect),
      m_fSizeX(0.5),
      m_fSizeY(0.5),
      m_ptCentre(CGeomPoint3d::kOrigin),
      m_vDir1(CGeomVector3d::kXAxis),
      m_vDir2(CGeomVector3d::kYAxis)
{}

tagGEOMHOLE::tagGEOMHOLE(_GEOMNODETYPE nShape, double fSizeX, double fSizeY, const CGeomPoint3d& ptCentre,
                         const CGeomVector3d& vDir1, const CGeomVector3d& vDir2)
    : m_nShape(nShape),
      m_fSizeX(fSizeX),
      m_fSizeY(fSizeY),
      m_ptCentre(ptCentre),
      m_vDir1(vDir1),
      m_vDir2(vDir2)
{}

tagGEOMHOLE::~tagGEOMHOLE() {}

int tagGEOMHOLE::GetOutline(CGeomPoly& poly) const
{
    // Cleared before the switch, so a shape without a branch returns 0 and no points of an earlier
    // outline survive.
    poly.ClearPoints();
    const CGeomPoint3d& c = m_ptCentre;
    const CGeomVector3d& d1 = m_vDir1;
    const CGeomVector3d& d2 = m_vDir2;
    const double x = m_fSizeX;
    const double y = m_fSizeY;
    switch (m_nShape) {
        case kGeomNodeRect:
            poly.append(c - d1 * (x / 2) - d2 * (y / 2));
            poly.append(c + d1 * (x / 2) - d2 * (y / 2));
            poly.append(c + d1 * (x / 2) + d2 * (y / 2));
            poly.append(c - d1 * (x / 2) + d2 * (y / 2));
            break;
        case kGeomNodeRound:
            // Only the first size counts here; the second is ignored.
            appendArc(poly, c, x / 2, d1, d2, 0, 24);
            break;
        case kGeomNodeOval:
            // A 2 by 1 oval gets arc centres 0.5 either side of the centre and a radius of 0.5, so
            // it spans 2 along the first direction.
            if (x - y > GeomConst::kFixedEps) {
                // Wider than high: half circles at both ends of the first direction.
                appendArc(poly, c + d1 * ((x - y) / 2), y / 2, d1, d2, 270, 12);
                appendArc(poly, c - d1 * ((x - y) / 2), y / 2, d1, d2, 90, 12);
            } else if (x - y < -GeomConst::kFixedEps) {
                appendArc(poly, c + d2 * ((y - x) / 2), x / 2, d1, d2, 0, 12);
                appendArc(poly, c - d2 * ((y - x) / 2), x / 2, d1, d2, 180, 12);
            } else {
                // Sizes equal within the tolerance would put both arc centres on one spot, so a
                // single circle is drawn.
                appendArc(poly, c, x / 2, d1, d2, 0, 24);
            }
            break;
        default:
            break;
    }
    return poly.length();
}
