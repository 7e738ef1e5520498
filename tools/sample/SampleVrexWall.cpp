// The wall's sample object: the plant room's east wall beyond the grille, with a door.

#include "GeomEntWall.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexWall.h"

using namespace SampleBuilding;

namespace {

const double kX0 = kWallX0, kX1 = kWallX1, kY0 = -1300, kY1 = 300;       // the wall's footprint
const double kDoorY0 = -1000, kDoorY1 = -200, kDoorTop = kFloor + 2100;  // the door through it
const double kDoorFrame = 10;                                            // the door's frame inside the wall

}  // namespace

void SampleVrexWall(CSampleSite& site)
{
    Place(site);
    CVrexWall* p = new CVrexWall();
    CGeomEntWall* pWall = p->setGeom();
    CGeomShell& shell = *pWall->m_pShell;
    Box(shell, site, CGeomPoint3d(kX0, kY0, kFloor), CGeomPoint3d(kX1, kDoorY0, kRoof));
    Box(shell, site, CGeomPoint3d(kX0, kDoorY1, kFloor), CGeomPoint3d(kX1, kY1, kRoof));
    Box(shell, site, CGeomPoint3d(kX0, kDoorY0, kDoorTop), CGeomPoint3d(kX1, kDoorY1, kRoof));
    // The wall's frame and outline stand at half its height.
    const double zMiddle = (kFloor + kRoof) / 2;
    shell.m_ptOrigin = site.Pt((kX0 + kX1) / 2, (kY0 + kY1) / 2, zMiddle);
    shell.m_vXDir = CGeomVector3d(0, 1, 0);
    shell.m_vZDir = CGeomVector3d(0, 0, 1);
    pWall->m_fHeight = CSampleSite::Length(kRoof - kFloor);
    pWall->m_cutset.m_cut = Rectangle(site, kX0, kY0, kX1, kY1, zMiddle);
    pWall->m_cutset.m_aHoles.append(
        Rectangle(site, kX0 + kDoorFrame, kDoorY0, kX1 - kDoorFrame, kDoorY1, zMiddle));
    // The corners at the foot and the top answer the end snap at the chosen level.
    CGeomWire wire;
    for (double z : {kFloor, kRoof}) {
        for (int i = 0; i < pWall->m_cutset.m_cut.length(); ++i) {
            const CGeomLine* pSide = pWall->m_cutset.m_cut[i];
            CGeomPoint3d pt = pSide->GetStart();
            pt.z = CSampleSite::Length(z);
            pWall->m_aPoints.append(pt);
            if (z == kFloor) wire.appendLine(pSide->MakeCopy());
        }
    }
    pWall->setWire(&wire);
    p->AddPropString(L"Name", L"Partition, door 800");
    p->AddPropDouble(L"Height", CSampleSite::Size(kRoof - kFloor));
    p->AddPropDouble(L"Width", CSampleSite::Size(kX1 - kX0));
    p->AddPropDouble(L"Length", CSampleSite::Size(kY1 - kY0));
    site.Add(p, OnFloor(site, kX0, kY0 - 200), L"Wall 200, door 800");
}
