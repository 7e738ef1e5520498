// The aligned dimension's sample: the straight piece's length, from end to end, measured south of
// the run below the cross section's arrow and laid out from its cache as the outside application
// does; its figure stands above the line, east of the beam across the run.

#include "SampleBuild.h"
#include "SampleDim.h"
#include "SampleVrexFitting.h"
#include "VrexAlignedDim.h"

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
    SampleDimLayOut(*p, at, {kFrom, kY, kTo, kY, kFrom, kLineY, kTextX, kTextY}, 0.0);
    // Its text names it.
    at.Add(p, at.Pt(kFrom, kLineY), L"");
}
