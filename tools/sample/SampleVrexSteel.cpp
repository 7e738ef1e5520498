// The steel's sample object: a beam of I section between the two columns beside the run.

#include "GeomEntSteel.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexSteel.h"

using namespace SampleBuilding;

namespace {

const double kCentre = 1100;              // the height of the section's middle
const double kWidth = 150, kDepth = 200;  // the section
const double kFlange = 12, kWeb = 8;      // its thicknesses

}  // namespace

void SampleVrexSteel(CSampleSite& site)
{
    Place(site);
    CVrexSteel* p = new CVrexSteel();
    CGeomEntSteel* pSteel = p->setGeom();
    const double x0 = kColumnX[0] + kColumnSize / 2, x1 = kColumnX[1] - kColumnSize / 2;
    const double y = kBeamY, w = kWidth / 2, d = kDepth / 2;
    CGeomShell& shell = *pSteel->m_pShell;
    Box(shell, site, CGeomPoint3d(x0, y - w, kCentre + d - kFlange), CGeomPoint3d(x1, y + w, kCentre + d));
    Box(shell, site, CGeomPoint3d(x0, y - w, kCentre - d), CGeomPoint3d(x1, y + w, kCentre - d + kFlange));
    Box(shell, site, CGeomPoint3d(x0, y - kWeb / 2, kCentre - d + kFlange),
        CGeomPoint3d(x1, y + kWeb / 2, kCentre + d - kFlange));
    // The member runs along its frame's Z (the run's direction), its section across X and Y (Y up).
    shell.m_ptOrigin = site.Pt(x0, y, kCentre);
    shell.m_vXDir = CGeomVector3d(0, 1, 0);
    shell.m_vZDir = CGeomVector3d(1, 0, 0);
    pSteel->m_fMinX = -CSampleSite::Length(w);
    pSteel->m_fMaxX = CSampleSite::Length(w);
    pSteel->m_fMinY = -CSampleSite::Length(d);
    pSteel->m_fMaxY = CSampleSite::Length(d);
    pSteel->m_fLength = CSampleSite::Length(x1 - x0);
    CGeomWire wire;
    wire.appendLine(new CGeomLine(site.Pt(x0, y, kCentre), site.Pt(x1, y, kCentre)));
    pSteel->setWire(&wire);
    pSteel->m_aPoints.append(site.Pt(x0, y, kCentre));
    pSteel->m_aPoints.append(site.Pt(x1, y, kCentre));
    p->AddPropString(L"Name", L"Beam I 200x150");
    p->AddPropDouble(L"Length", CSampleSite::Size(x1 - x0));
    p->AddPropDouble(L"Depth", CSampleSite::Size(kDepth));
    p->AddPropDouble(L"Width", CSampleSite::Size(kWidth));
    site.Add(p, site.Pt(2000, y + w + 150), L"Steel beam I 200x150");
}
