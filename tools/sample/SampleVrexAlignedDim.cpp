// The aligned dimension's sample: the straight piece's length, from end to end, measured south of
// the run below the cross section's arrow and laid out from its cache as the outside application
// does; its figure stands above the line, east of the beam across the run.

#include "GeomEntDim.h"
#include "SampleBuild.h"
#include "SampleStyles.h"
#include "SampleVrexFitting.h"
#include "VrexAlignedDim.h"
#include "host/db.h"

namespace {

// The designer's numbers, in millimetres: the two ends' south corners, the dimension line and the
// middle of its figure, a text's height above the line.
const double kFrom = 0, kTo = SampleRun::kStraightLength;
const double kY = -SampleRun::kWidth / 2, kLineY = -600;
const double kTextX = 900, kTextY = kLineY + 100;

}  // namespace

void SampleVrexAlignedDim(CSampleSite& at)
{
    CVrexAlignedDim* p = new CVrexAlignedDim();
    CGeomEntDim* pDim = p->setGeometry();
    // Anchored to the straight's first end and its second.
    pDim->m_Id = {0x7D1A0001u, 0x0001, 0x0001, {1, 1, 2, 3, 5, 8, 13, 21}};
    pDim->m_aAnchor[0].m_nAnchorKind = 1;
    pDim->m_aAnchor[0].m_nFirst = 0;
    pDim->m_aAnchor[1].m_nAnchorKind = 1;
    pDim->m_aAnchor[1].m_nFirst = 1;
    pDim->m_ptXLine1 = at.Pt(kFrom, kY);
    pDim->m_ptXLine2 = at.Pt(kTo, kY);
    pDim->m_ptText = at.Pt(kTextX, kTextY);
    pDim->m_vecNormal = CGeomVector3d(0, 0, 1);
    pDim->m_fLinearFactor = 1.0;
    pDim->m_strDimStyle = SampleDimStyle(at.Drawing());
    const CGeomPoint3d ptLine = at.Pt(kFrom, kLineY);
    p->setDimLinePoint(AcGePoint3d(ptLine.x, ptLine.y, ptLine.z));
    p->RecalcLayout();
    // Its text names it.
    at.Add(p, at.Pt(kFrom, kLineY), L"");
}
