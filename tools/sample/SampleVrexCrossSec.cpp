// The cross section's sample object: a section A - A across the straight piece, looking back
// along the run, its view drawn south of the plant room beside the spool sheet.

#include "GeomEntCross.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexFitting.h"
#include "VrexCrossSec.h"
#include "VrexFitting.h"

using namespace SampleBuilding;

namespace {

const double kLineX = 250, kLineY0 = -450, kLineY1 = 450;  // the section line across the straight
const double kDepth = 300;                                 // of the section box
const double kBoxHeight = 2000;
const double kViewX = 3450, kViewY = -2500;  // the view's insertion point
const double kLetterHeight = 100, kTitleHeight = 120;
const double kTitleX = 330, kTitleY = -420;  // from the insertion point
const int kNotationOnLine = 1, kTitleUnderlined = 1;

}  // namespace

void SampleVrexCrossSec(CSampleSite& site)
{
    CVrexCrossSec* p = new CVrexCrossSec();
    CGeomEntCross* pCross = p->setGeom();
    pCross->m_ptStart = site.Pt(kLineX, kLineY0);
    pCross->m_ptEnd = site.Pt(kLineX, kLineY1);
    pCross->m_vView = CGeomVector3d(-1, 0, 0);
    pCross->m_fDepth = CSampleSite::Length(kDepth);
    pCross->m_pShell->m_ptOrigin = site.Pt(kViewX, kViewY, kFloor);
    pCross->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pCross->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);

    // The straight piece of the fittings' run, cut where the line crosses it.
    CVrexFitting straight;
    SampleStraight(
        straight, site.Pt(0, 0), CSampleSite::Length(1200),
        {CSampleSite::Size(400), CSampleSite::Size(300), CSampleSite::Size(20), CSampleSite::Size(30)});
    const CGeomVector3d vAlong = (pCross->m_ptEnd - pCross->m_ptStart).normal(CGeomFunc3d::g_fTolerance);
    const CGeomAxis section(pCross->m_ptStart + (pCross->m_ptEnd - pCross->m_ptStart) * 0.5, vAlong,
                            -pCross->m_vView);
    CGeomAccCrossObj cut;
    cut.Construct(straight.getGeom(), nullptr, section, (pCross->m_ptEnd - pCross->m_ptStart).length(),
                  CSampleSite::Length(kBoxHeight), pCross->m_fDepth);
    cut.m_axis = section;
    pCross->m_aCross.append(cut);

    pCross->m_nNotation = kNotationOnLine;
    pCross->m_nHeader = kTitleUnderlined;
    pCross->m_strLetter = L"A";
    pCross->m_fontNotation.m_strFace = L"Arial";
    pCross->m_fontNotation.m_fHeight = CSampleSite::Length(kLetterHeight);
    pCross->m_fontHeader.m_strFace = L"Arial";
    pCross->m_fontHeader.m_fHeight = CSampleSite::Length(kTitleHeight);
    // The letters beside the line's ends, away from the view side; the title under the view.
    pCross->m_vNotationStart = CGeomVector3d(CSampleSite::Length(150), CSampleSite::Length(120), 0);
    pCross->m_vNotationEnd = CGeomVector3d(CSampleSite::Length(150), CSampleSite::Length(-220), 0);
    pCross->m_vHeader = CGeomVector3d(CSampleSite::Length(kTitleX), CSampleSite::Length(kTitleY), 0);
    p->AddPropString(L"Name", L"Cross section");
    // Its letters and title name it.
    site.Add(p, site.Pt(kViewX, kViewY, kFloor), L"");
}
