/*
 * Builds a ceiling diffuser from two boxes and a cylinder in one shell, then describes its round
 * neck as a connection and its sizes as properties. The site takes the finished object, and only
 * if that succeeds is it kept under the name by which its flow tag looks it up.
 */
#include "SampleVrexRDev.h"

#include "GeomEntRDev.h"
#include "GeomNodeType.h"
#include "SampleBody.h"
#include "SampleBuild.h"
#include "VrexRDev.h"

namespace {

const CGeomVector3d vX(1, 0, 0), vZ(0, 0, 1);

}  // namespace

CGeomPoint3d SampleDiffuser::NeckTop(const CSampleSite& at)
{
    // The heights stack up from the ceiling: -450 + 60 + 90 = -300.
    return at.Pt(kX, kY, kCeiling + kBodyHeight + kNeckHeight);
}

void SampleVrexRDev(CSampleSite& at)
{
    using namespace SampleDiffuser;
    // Half sizes: h is 300 and c is 210.
    const double h = kFace / 2, c = h - 90;  // the face and its core
    CVrexRDev* p = new CVrexRDev();
    CGeomEntRDev* pDevice = p->setGeom();
    CGeomShell& body = *pDevice->m_pShell;
    SampleBox(body, at.Pt(kX - h, kY - h, kCeiling), at.Pt(kX + h, kY + h, kCeiling + kBodyHeight));
    // The core hangs 15 below the face, from -465 to -450.
    SampleBox(body, at.Pt(kX - c, kY - c, kCeiling - 15), at.Pt(kX + c, kY + c, kCeiling));
    // Starts on the body's top at -390 and must end at NeckTop, where the connection sits.
    SampleCylinder(body, at.Pt(kX, kY, kCeiling + kBodyHeight), vZ * CSampleSite::Length(kNeckHeight),
                   CSampleSite::Length(kNeck / 2));
    body.m_ptOrigin = at.Pt(kX, kY, kCeiling);
    body.m_vXDir = vX;
    body.m_vZDir = vZ;
    pDevice->m_aPoints.append(body.m_ptOrigin);

    CGeomConnNeck& neck = pDevice->m_neck;
    neck.m_nShape = kGeomNodeRound;
    neck.m_fDimensionX = neck.m_fDimensionY = CSampleSite::Size(kNeck);
    neck.m_ptOrigin = NeckTop(at);
    neck.m_vXDir = vX;
    neck.m_vZDir = vZ;
    pDevice->m_fNeckSize = CSampleSite::Length(kNeck);
    pDevice->m_fHeight = CSampleSite::Length(kBodyHeight);
    pDevice->m_fNeckHeight = CSampleSite::Length(kNeckHeight);

    p->AddPropString(L"Name", L"Ceiling diffuser");
    p->AddPropDouble(L"Length", CSampleSite::Size(kFace));
    p->AddPropDouble(L"Width", CSampleSite::Size(kFace));
    p->AddPropDouble(L"NeckDiameter", CSampleSite::Size(kNeck));
    p->AddPropDouble(L"Height", CSampleSite::Size(kBodyHeight));
    p->AddPropDouble(L"NeckHeight", CSampleSite::Size(kNeckHeight));
    // Its tag refers to it.
    if (at.Add(p, at.Pt(kX - h, kY + h + 230, kCeiling), L"Diffuser")) at.Keep(L"Diffuser", p);
}
