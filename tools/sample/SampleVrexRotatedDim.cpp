// The rotated dimension's sample: the riser's clearance from the east wall, measured along the
// run's axis between the riser's east side and the wall's inner face, north of the elbow's label,
// and laid out from its cache as the outside application does.

#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleDim.h"
#include "SampleVrexFitting.h"
#include "VrexRotatedDim.h"

namespace {

// The designer's numbers, in millimetres: the riser's east side, the wall's inner face, the
// dimension line and the middle of its figure, halfway along and a text's height above the line.
const double kFrom = SampleRun::kElbowX + SampleRun::kWidth / 2, kTo = SampleBuilding::kWallX0;
const double kLineY = 1000, kTextY = kLineY + 100;

}  // namespace

void SampleVrexRotatedDim(CSampleSite& at)
{
    CVrexRotatedDim* p = new CVrexRotatedDim();
    CGeomEntDim* pDim = p->setGeometry();
    // Anchored to the duct line and to the wall, when the site holds them.
    pDim->m_Id = {0x7D1A0002u, 0x0001, 0x0002, {2, 3, 5, 7, 11, 13, 17, 19}};
    pDim->m_aAnchor[0] = at.IdOfKept(L"Duct line");
    pDim->m_aAnchor[0].m_nAnchorKind = 1;
    pDim->m_aAnchor[1] = at.IdOfKept(L"East wall");
    pDim->m_aAnchor[1].m_nAnchorKind = 1;
    // Along the run's axis.
    SampleDimLayOut(*p, at, {kFrom, kLineY, kTo, kLineY, kFrom, kLineY, (kFrom + kTo) / 2, kTextY}, 0.0);
    // Its text names it.
    at.Add(p, at.Pt(kFrom, kLineY), L"");
}
