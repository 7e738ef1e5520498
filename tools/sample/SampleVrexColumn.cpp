// The column's sample objects: two hollow steel columns from the floor to the roof either side of
// the run, carrying the steel beam across it.

#include "GeomEntColumn.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexColumn.h"

using namespace SampleBuilding;

namespace {

CVrexColumn* Column(CSampleSite& site, double x, double y)
{
    CVrexColumn* p = new CVrexColumn();
    CGeomEntColumn* pColumn = p->setGeom();
    const double h = kColumnSize / 2;
    Box(*pColumn->m_pShell, site, CGeomPoint3d(x - h, y - h, kFloor), CGeomPoint3d(x + h, y + h, kRoof));
    // The column stands on its foot, its height up its frame's Z.
    pColumn->m_pShell->m_ptOrigin = site.Pt(x, y, kFloor);
    pColumn->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pColumn->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pColumn->m_fSize1 = pColumn->m_fSize2 = CSampleSite::Length(kColumnSize);
    pColumn->m_fSize3 = pColumn->m_fSize4 = CSampleSite::Length(10);
    pColumn->m_fHeight = CSampleSite::Length(kRoof - kFloor);
    // Its axis, foot to top, and the corners of both ends for the end snaps.
    CGeomWire wire;
    wire.appendLine(new CGeomLine(site.Pt(x, y, kFloor), site.Pt(x, y, kRoof)));
    pColumn->setWire(&wire);
    for (double z : {kFloor, kRoof}) {
        for (const auto& c :
             {std::make_pair(-h, -h), std::make_pair(h, -h), std::make_pair(h, h), std::make_pair(-h, h)})
            pColumn->m_aPoints.append(site.Pt(x + c.first, y + c.second, z));
    }
    p->AddPropString(L"Name", L"HSS 300x300x10");
    p->AddPropDouble(L"Height", CSampleSite::Size(kRoof - kFloor));
    p->AddPropDouble(L"Width", CSampleSite::Size(kColumnSize));
    p->AddPropDouble(L"Depth", CSampleSite::Size(kColumnSize));
    return p;
}

}  // namespace

void SampleVrexColumn(CSampleSite& site)
{
    const double h = kColumnSize / 2;
    site.Add(Column(site, kFrameX, kColumnY[0]), OnFloor(site, kFrameX + h + 50, kColumnY[0] - 20),
             L"Columns 300x300");
    site.Add(Column(site, kFrameX, kColumnY[1]), OnFloor(site, 0, 0), L"");
}
