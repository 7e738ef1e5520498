// The steel's sample object: a beam of I section on the two columns across the run, under the
// roof; the straight piece's hanger hangs from it.

#include "GeomEntSteel.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexSteel.h"

using namespace SampleBuilding;

namespace {

const double kCentre = kRoof - kBeamDepth / 2;   // the height of the section's middle
const double kWidth = 150, kDepth = kBeamDepth;  // the section
const double kFlange = 12, kWeb = 8;             // its thicknesses

}  // namespace

void SampleVrexSteel(CSampleSite& site)
{
    CVrexSteel* p = new CVrexSteel();
    CGeomEntSteel* pSteel = p->setGeom();
    const double y0 = kColumnY[0] + kColumnSize / 2, y1 = kColumnY[1] - kColumnSize / 2;
    const double x = kFrameX, w = kWidth / 2, d = kDepth / 2;
    CGeomShell& shell = *pSteel->m_pShell;
    Box(shell, site, CGeomPoint3d(x - w, y0, kCentre + d - kFlange), CGeomPoint3d(x + w, y1, kCentre + d));
    Box(shell, site, CGeomPoint3d(x - w, y0, kCentre - d), CGeomPoint3d(x + w, y1, kCentre - d + kFlange));
    Box(shell, site, CGeomPoint3d(x - kWeb / 2, y0, kCentre - d + kFlange),
        CGeomPoint3d(x + kWeb / 2, y1, kCentre + d - kFlange));
    // The member runs along its frame's Z (north, from column to column), its section across X
    // (west) and Y (up).
    shell.m_ptOrigin = site.Pt(x, y0, kCentre);
    shell.m_vXDir = CGeomVector3d(-1, 0, 0);
    shell.m_vZDir = CGeomVector3d(0, 1, 0);
    pSteel->m_fMinX = -CSampleSite::Length(w);
    pSteel->m_fMaxX = CSampleSite::Length(w);
    pSteel->m_fMinY = -CSampleSite::Length(d);
    pSteel->m_fMaxY = CSampleSite::Length(d);
    pSteel->m_fLength = CSampleSite::Length(y1 - y0);
    CGeomWire wire;
    wire.appendLine(new CGeomLine(site.Pt(x, y0, kCentre), site.Pt(x, y1, kCentre)));
    pSteel->setWire(&wire);
    pSteel->m_aPoints.append(site.Pt(x, y0, kCentre));
    pSteel->m_aPoints.append(site.Pt(x, y1, kCentre));
    p->AddPropString(L"Name", L"Beam I 200x150");
    p->AddPropDouble(L"Length", CSampleSite::Size(y1 - y0));
    p->AddPropDouble(L"Depth", CSampleSite::Size(kDepth));
    p->AddPropDouble(L"Width", CSampleSite::Size(kWidth));
    if (site.Add(p, OnFloor(site, x + 200, kColumnY[0] + 200), L"Beam I 200x150")) site.Keep(L"Beam", p);
}
