// The bar joist's sample object: a joist under the roof from the steel beam to the east wall's top,
// south of the run, its chords, seats and web.

#include <vector>

#include "GeomEntBar.h"
#include "GeomWire.h"
#include "SampleBody.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexBar.h"

using namespace SampleBuilding;

namespace {

const double kY = kJoistY;                        // the joist's line
const double kX0 = kFrameX, kX1 = kWallX0 + 100;  // its ends, on the top chord: the beam's, the wall's middle
const double kWidth = 100;                        // its chords' width
const double kSeat = 100, kDepth = 500;           // the seat's and the joist's depth
const double kBottomShort = 200;                  // the bottom chord stops this short of each end
const double kBearing = 150;                      // each seat's length
const int kPanels = 8;                            // the web's diagonals
const double kStrut = 20;                         // a diagonal's thickness

}  // namespace

void SampleVrexBar(CSampleSite& site)
{
    CVrexBar* p = new CVrexBar();
    CGeomEntBar* pBar = p->setGeom();
    CGeomShell& shell = *pBar->m_pShell;
    // The joist runs along its frame's X from its start, its seats on the beam's top.
    const double zOrigin = kRoof;
    shell.m_ptOrigin = site.Pt(kX0, kY, zOrigin);
    shell.m_vXDir = CGeomVector3d(1, 0, 0);
    shell.m_vZDir = CGeomVector3d(0, 0, 1);
    pBar->m_fValue1 = -CSampleSite::Length(kWidth / 2);
    pBar->m_fValue2 = CSampleSite::Length(kWidth / 2);
    pBar->m_fValue3 = -CSampleSite::Length(kDepth - kSeat);
    pBar->m_fValue4 = CSampleSite::Length(kSeat);
    pBar->m_fValue5 = CSampleSite::Length(kX1 - kX0);
    pBar->m_fValue6 = CSampleSite::Length(kX1 - kX0 - 2 * kBottomShort);
    pBar->m_fValue7 = CSampleSite::Length(kSeat);
    pBar->m_fValue8 = CSampleSite::Length(kDepth);
    pBar->m_fValue9 = CSampleSite::Length(kBearing);
    CGeomShell top, bottom;
    pBar->CreateExtentsTopCordBox(top);
    pBar->CreateExtentsBotCordBox(bottom);
    shell.CombineShells(top);
    shell.CombineShells(bottom);
    // The web zigzags between the chords.
    const double zTop = zOrigin + kSeat / 2, zBottom = zOrigin - kDepth + 1.5 * kSeat;
    const double xa = kX0 + kBottomShort, step = (kX1 - kX0 - 2 * kBottomShort) / kPanels;
    CGeomWire wire;
    wire.appendLine(new CGeomLine(site.Pt(kX0, kY, zOrigin + kSeat), site.Pt(kX1, kY, zOrigin + kSeat)));
    for (int i = 0; i < kPanels; ++i) {
        const double x = xa + i * step;
        const double z0 = i % 2 == 0 ? zBottom : zTop, z1 = i % 2 == 0 ? zTop : zBottom;
        const double h = kStrut / 2;
        CGeomShell strut;
        SampleBody(strut,
                   {site.Pt(x - h, kY - h, z0), site.Pt(x + h, kY - h, z0), site.Pt(x + step + h, kY - h, z1),
                    site.Pt(x + step - h, kY - h, z1)},
                   CGeomVector3d(0, CSampleSite::Length(kStrut), 0), {}, true);
        shell.CombineShells(strut);
        wire.appendLine(new CGeomLine(site.Pt(x, kY, z0), site.Pt(x + step, kY, z1)));
    }
    pBar->setWire(&wire);
    p->AddPropString(L"Name", L"Joist 20K3");
    p->AddPropDouble(L"TopCordLength", CSampleSite::Size(kX1 - kX0));
    p->AddPropDouble(L"BottomCordLength", CSampleSite::Size(kX1 - kX0 - 2 * kBottomShort));
    p->AddPropDouble(L"SeatDepth", CSampleSite::Size(kSeat));
    p->AddPropDouble(L"JoistDepth", CSampleSite::Size(kDepth));
    p->AddPropDouble(L"BearingLength", CSampleSite::Size(kBearing));
    site.Add(p, site.Pt(kX1 - 1500, kY - 80, kRoof - kDepth), L"Bar joist 500");
}
