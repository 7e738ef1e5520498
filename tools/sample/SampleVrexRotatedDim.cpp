// The rotated dimension's sample: the riser's clearance from the east wall, measured along the
// run's axis between the riser's east side and the wall's inner face, north of the elbow's label,
// and laid out from its cache as the outside application does.

#include "GeomEntDim.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleStyles.h"
#include "SampleVrexFitting.h"
#include "VrexRotatedDim.h"
#include "host/db.h"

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
    pDim->m_ptXLine1 = at.Pt(kFrom, kLineY);
    pDim->m_ptXLine2 = at.Pt(kTo, kLineY);
    pDim->m_ptText = at.Pt((kFrom + kTo) / 2, kTextY);
    pDim->m_vecNormal = CGeomVector3d(0, 0, 1);
    pDim->m_fLinearFactor = 1.0;
    pDim->m_fRotation = 0.0;  // along the run's axis
    pDim->m_strDimStyle = SampleDimStyle(at.Drawing());
    const CGeomPoint3d ptLine = at.Pt(kFrom, kLineY);
    p->setDimLinePoint(AcGePoint3d(ptLine.x, ptLine.y, ptLine.z));
    p->RecalcLayout();
    // Its text names it.
    at.Add(p, ptLine, L"");
}
