#include "SampleBuilding.h"

#include "GeomLine.h"
#include "SampleBody.h"

namespace SampleBuilding {

void Place(CSampleSite& site)
{
    site.MoveTo(0.0, 0.0);
}

void Box(CGeomShell& shell, const CSampleSite& at, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    SampleBody(shell,
               {at.Pt(a.x, a.y, a.z), at.Pt(b.x, a.y, a.z), at.Pt(b.x, b.y, a.z), at.Pt(a.x, b.y, a.z)},
               CGeomVector3d(0, 0, CSampleSite::Length(b.z - a.z)), {}, true);
}

CGeomCut Rectangle(const CSampleSite& at, double x0, double y0, double x1, double y1, double z)
{
    const CGeomPoint3d aCorner[4] = {at.Pt(x0, y0, z), at.Pt(x1, y0, z), at.Pt(x1, y1, z), at.Pt(x0, y1, z)};
    CGeomCut cut;
    for (int i = 0; i < 4; ++i) cut.append(new CGeomLine(aCorner[i], aCorner[(i + 1) % 4]));
    return cut;
}

}  // namespace SampleBuilding
