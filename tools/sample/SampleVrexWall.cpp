// The wall's sample objects: the plant room's east wall with a door, and its north wall.

#include "GeomEntWall.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexWall.h"

using namespace SampleBuilding;

namespace {

const double kDoorY0 = -1000, kDoorY1 = -200, kDoorTop = kFloor + 2100;  // the door through the east wall
const double kDoorFrame = 10;                                            // the door's frame inside the wall

// A wall of the footprint from (x0, y0) to (x1, y1), floor to roof, with the door's gap from y0Door
// to y1Door when that is not empty; its frame along the wall's length.
CVrexWall* NewWall(const CSampleSite& site, double x0, double y0, double x1, double y1, double y0Door,
                   double y1Door, const wchar_t* szName)
{
    CVrexWall* p = new CVrexWall();
    CGeomEntWall* pWall = p->setGeom();
    CGeomShell& shell = *pWall->m_pShell;
    const bool bDoor = y1Door > y0Door;
    if (bDoor) {
        Box(shell, site, CGeomPoint3d(x0, y0, kFloor), CGeomPoint3d(x1, y0Door, kRoof));
        Box(shell, site, CGeomPoint3d(x0, y1Door, kFloor), CGeomPoint3d(x1, y1, kRoof));
        Box(shell, site, CGeomPoint3d(x0, y0Door, kDoorTop), CGeomPoint3d(x1, y1Door, kRoof));
    } else {
        Box(shell, site, CGeomPoint3d(x0, y0, kFloor), CGeomPoint3d(x1, y1, kRoof));
    }
    // The wall's frame and outline stand at half its height.
    const double zMiddle = (kFloor + kRoof) / 2;
    const bool bAlongY = y1 - y0 > x1 - x0;
    shell.m_ptOrigin = site.Pt((x0 + x1) / 2, (y0 + y1) / 2, zMiddle);
    shell.m_vXDir = bAlongY ? CGeomVector3d(0, 1, 0) : CGeomVector3d(1, 0, 0);
    shell.m_vZDir = CGeomVector3d(0, 0, 1);
    pWall->m_fHeight = CSampleSite::Length(kRoof - kFloor);
    pWall->m_cutset.m_cut = Rectangle(site, x0, y0, x1, y1, zMiddle);
    if (bDoor)
        pWall->m_cutset.m_aHoles.append(
            Rectangle(site, x0 + kDoorFrame, y0Door, x1 - kDoorFrame, y1Door, zMiddle));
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
    p->AddPropString(L"Name", szName);
    p->AddPropDouble(L"Height", CSampleSite::Size(kRoof - kFloor));
    p->AddPropDouble(L"Width", CSampleSite::Size(bAlongY ? x1 - x0 : y1 - y0));
    p->AddPropDouble(L"Length", CSampleSite::Size(bAlongY ? y1 - y0 : x1 - x0));
    return p;
}

}  // namespace

// The east wall with its door first, then the north wall up to it.
void SampleVrexWall(CSampleSite& site)
{
    // The rotated dimension measures to the east one.
    CVrexWall* pEast =
        NewWall(site, kWallX0, kSouth, kEast, kNorth, kDoorY0, kDoorY1, L"Partition, door 800");
    if (site.Add(pEast, OnFloor(site, kWallX0 - 1250, kDoorY1 - 300), L"Wall 200, door 800"))
        site.Keep(L"East wall", pEast);
    site.Add(NewWall(site, kWest, kWallY0, kWallX0, kNorth, 0, 0, L"Partition"), OnFloor(site, 0, 0), L"");
}
