// The tag's sample objects, as the designer labels the system: the grille's size in a rectangular
// frame with a leader, the diffuser's flow on a multileader, an arrow showing the air's way along
// the straight piece and a hatched service area on the floor west of the air handling unit. The
// first three refer to the objects they tag (when the site holds them).

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagLead.h"
#include "GeomAccTagSize.h"
#include "GeomEntTag.h"
#include "GeomCell.h"
#include "GeomShell.h"
#include "GeomTagId.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleStyles.h"
#include "SampleVrexFitting.h"
#include "SampleVrexRDev.h"
#include "VrexGeomText.h"
#include "VrexTag.h"
#include "ZoltgeomArx.h"

namespace {

const double kTop = 150;         // the run's top, where the tags lie
const double kTextHeight = 100;  // the tags' font

// A new tag lying on the run's top at (x, y), along X, in the product's font.
CVrexTag* NewTag(const CSampleSite& at, double x, double y, const wchar_t* szName)
{
    CVrexTag* p = new CVrexTag();
    CGeomEntTag* pTag = p->setGeom();
    pTag->m_pShell->m_ptOrigin = at.Pt(x, y, kTop);
    pTag->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pTag->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pTag->m_font.m_strFace = L"Arial";
    pTag->m_font.m_fHeight = CSampleSite::Length(kTextHeight);
    p->AddPropString(L"Name", szName);
    p->AddPropString(L"Font", L"Arial");
    p->AddPropDouble(L"FontSize", CSampleSite::Size(kTextHeight));
    return p;
}

// The product's application answers the size of a tag's cell with the host's own measure of its
// text, so that the cells fit their texts as the drawing shows them.
int MeasureCell(tagARXREQUEST* pRequest)
{
    if (pRequest == nullptr || pRequest->m_nType != ARXREQ_CELLSIZE || pRequest->m_pData == nullptr) return 0;
    return CVrexGeomText::CalcTextSize(*static_cast<CGeomCell*>(pRequest->m_pData));
}

// The cells from the content, measured and placed; then the children.
void Finish(CVrexTag& tag)
{
    CGeomEntTag* pTag = tag.setGeom();
    tagARXDESCRIPTION* pGeom = CZoltgeomArx::GetArx();
    const ARXREQUESTPROC pfnSaved = pGeom->m_pfnRequest;
    pGeom->m_pfnRequest = &MeasureCell;
    pTag->CreateInfoLayout();
    pTag->recalcLayout(0);
    pTag->CalcRealSize();
    pGeom->m_pfnRequest = pfnSaved;
    tag.RecalcLayout();
}

// A leader from the first point (on the object) to the last (at the tag), on the run's top.
void Lead(CGeomEntTag& tag, const CSampleSite& at, std::initializer_list<std::pair<double, double>> aPoints)
{
    tag.m_pLeader->m_bLeader = 1;
    for (const auto& xy : aPoints) tag.m_pLeader->m_aVertex.append(at.Pt(xy.first, xy.second, kTop));
}

// The grille's face size in a rectangular frame record, with a plain leader from its face.
void GrilleSize(CSampleSite& at)
{
    const double x = SampleRun::kTeeBranchX + 360, y = SampleRun::kTeeBranchY - 150;
    CVrexTag* p = NewTag(at, x, y, L"Grille size");
    CGeomEntTag* pTag = p->setGeom();
    CGeomAccTagSize size;
    size.m_nShape = 1 << CGeomAccTagSize::kRect;
    CString* t = size.m_aRec[CGeomAccTagSize::kRect].m_aText;
    t[CGeomAccTagSizeRec::kName1] = L"Length";
    t[CGeomAccTagSizeRec::kName2] = L"Width";
    t[CGeomAccTagSizeRec::kText1] = L"460";
    t[CGeomAccTagSizeRec::kText2] = L"460";
    t[CGeomAccTagSizeRec::kSeparator] = L"x";
    pTag->SetTagInfo(size);
    Lead(*pTag, at, {{SampleRun::kTeeBranchX + 230, SampleRun::kTeeBranchY - 200}, {x, y + 30}});
    // An arrowhead on the grille, sized by the drawing's style for millimetres.
    pTag->m_pLeader->m_bArrow = 1;
    pTag->m_pLeader->m_strStyle = SampleDimStyle(at.Drawing());
    CGeomAccTagFrameRec box;
    box.m_strName = L"Box";
    box.m_strShape = L"Rectangular";
    pTag->m_pFrame->m_aRecords.append(box);
    pTag->m_pFrame->m_nCurrent = 0;
    pTag->m_strFrameType = L"Rectangular";
    p->AddPropString(L"FrameType", L"Rectangular");
    *pTag->m_pTagId = at.IdOfKept(L"Grille");
    Finish(*p);
    // Its text names it.
    at.Add(p, at.Pt(x, y), L"");
}

// The diffuser's flow in a flat oval, on a multileader from the diffuser's corner.
void DiffuserFlow(CSampleSite& at)
{
    const double x0 = SampleDiffuser::kX - SampleDiffuser::kFace / 2,
                 y0 = SampleDiffuser::kY - SampleDiffuser::kFace / 2;
    const double x = x0 - 100, y = y0 - 420;
    CVrexTag* p = NewTag(at, x, y, L"Diffuser flow");
    CGeomEntTag* pTag = p->setGeom();
    CGeomAccTagProp flow;
    flow.m_strPrefix = L"Q=";
    flow.m_strName = L"Flow";
    flow.m_strText = L"250 l/s";
    pTag->SetTagInfo(flow);
    Lead(*pTag, at, {{x0 + 60, y0 + 60}, {x + 150, y + 60}});
    pTag->m_pLeader->m_bMLeader = 1;
    pTag->m_pLeader->m_strStyle = SampleMLeaderStyle(at.Drawing());
    pTag->m_strFrameType = L"Flat Oval";
    *pTag->m_pTagId = at.IdOfKept(L"Diffuser");
    Finish(*p);
    at.Add(p, at.Pt(x, y), L"");
}

// A filled arrow along the straight piece's top: the air's way.
void AirArrow(CSampleSite& at)
{
    CVrexTag* p = NewTag(at, 700, 0, L"Air way");
    CGeomEntTag* pTag = p->setGeom();
    CGeomAccTagArrow arrow;
    arrow.m_nStyle = 3;
    arrow.m_fAngle = 60;
    arrow.m_fLength = CSampleSite::Length(500);
    arrow.m_fWidth = CSampleSite::Length(150);
    arrow.m_fThick = CSampleSite::Length(20);
    pTag->SetTagInfo(arrow);
    *pTag->m_pTagId = at.IdOfKept(L"Straight");
    Finish(*p);
    at.Add(p, at.Pt(0, 0), L"");
}

// The service area kept clear on the floor west of the unit: hatched, with a box of the height kept
// free.
void ServiceArea(CSampleSite& at)
{
    const double x = -1800, y = -150;
    CVrexTag* p = NewTag(at, x, y, L"Service area");
    CGeomEntTag* pTag = p->setGeom();
    pTag->m_pShell->m_ptOrigin = at.Pt(x, y, SampleBuilding::kFloor + 5);
    CGeomAccTagArea area;
    area.m_fLength = CSampleSite::Length(550);
    area.m_fWidth = CSampleSite::Length(400);
    area.m_fHeight = CSampleSite::Length(300);
    area.m_strPattern = L"ANSI31";
    area.m_strPatternType = L"Predefined";
    area.m_fPatternScale = CSampleSite::Length(20);
    area.m_fPatternAngle = 0;
    pTag->SetTagInfo(area);
    Finish(*p);
    at.Add(p, at.Pt(x, -600, SampleBuilding::kFloor), L"Service area");
}

}  // namespace

// The size tag comes first: it is the class's populated object.
void SampleVrexTag(CSampleSite& site)
{
    GrilleSize(site);
    DiffuserFlow(site);
    AirArrow(site);
    ServiceArea(site);
}
