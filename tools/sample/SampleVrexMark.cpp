// The mark's sample object: a point mark on the top of the tee, over where its branch leaves the
// run.

#include "GeomEntMark.h"
#include "GeomTagId.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexMark.h"

namespace {

const double kX = SampleRun::kTeeBranchX, kY = 0, kZ = SampleRun::kDepth / 2;  // the tee's top
const double kSize = 250;
const int kKindPoint = 4;

}  // namespace

void SampleVrexMark(CSampleSite& site)
{
    CVrexMark* p = new CVrexMark();
    CGeomEntMark* pMark = p->setGeom();
    pMark->m_nKind = kKindPoint;
    pMark->m_pShell->m_ptOrigin = site.Pt(kX, kY, kZ);
    pMark->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pMark->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pMark->m_aPoints.append(site.Pt(kX, kY, kZ));
    *pMark->m_pTagId = site.IdOfKept(L"Tee");  // the object it marks, when the site holds it
    p->AddPropDouble(CGeomEntMark::g_szMarkSize, CSampleSite::Length(kSize));
    p->RecalcLayout();
    site.Add(p, site.Pt(kX + 150, kY + 100, kZ), L"Mark");
}
