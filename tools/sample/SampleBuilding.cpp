/*
 * Turns the designer's figures into drawing geometry through the site's Pt and Length. Boxes
 * become capped prisms with no open side, made by SampleBody; rectangles and polygons become
 * closed chains of lines.
 */
#include "SampleBuilding.h"

#include "GeomLine.h"
#include "SampleBody.h"

namespace SampleBuilding {

void Box(CGeomShell& shell, const CSampleSite& at, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    SampleBody(shell,
               {at.Pt(a.x, a.y, a.z), at.Pt(b.x, a.y, a.z), at.Pt(b.x, b.y, a.z), at.Pt(a.x, b.y, a.z)},
               CGeomVector3d(0, 0, CSampleSite::Length(b.z - a.z)), {}, true);
}

// The corner order is counter-clockwise only while x0 < x1 and y0 < y1.
CGeomCut Rectangle(const CSampleSite& at, double x0, double y0, double x1, double y1, double z)
{
    return Polygon(at, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z);
}

CGeomCut Polygon(const CSampleSite& at, const std::vector<std::pair<double, double>>& aCorners, double z)
{
    CGeomCut cut;
    const size_t n = aCorners.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& a = aCorners[i];
        const auto& b = aCorners[(i + 1) % n];
        cut.append(new CGeomLine(at.Pt(a.first, a.second, z), at.Pt(b.first, b.second, z)));
    }
    return cut;
}

}  // namespace SampleBuilding
