// The grille's sample: a supply grille on the tee's far run end, its neck in the end, a plenum box
// behind a face of horizontal blades.

#include "GeomEntGrill.h"
#include "GeomNodeType.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexGrill.h"

namespace {

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0);

// The designer's numbers, in millimetres, along the grille from the duct's end outward.
const double kNeckHeight = 40, kPlenumHeight = 120, kFaceHeight = 20;
const double kPlenumWidth = 460, kPlenumDepth = 360;
const double kFaceWidth = 560, kFaceDepth = 460;
const int kBlades = 7;

}  // namespace

void SampleVrexGrill(CSampleSite& at)
{
    using SampleRun::kDepth;
    using SampleRun::kWidth;
    const double x0 = SampleRun::kTeeEnd + SampleRun::kEndLength;  // where the tee's end stops
    const double x1 = x0 + kNeckHeight, x2 = x1 + kPlenumHeight, x3 = x2 + kFaceHeight;
    CVrexGrill* p = new CVrexGrill();
    CGeomEntGrill* pGrill = p->setGeom();
    CGeomShell& body = *pGrill->m_pShell;
    SampleBox(body, at.Pt(x0, -kWidth / 2, -kDepth / 2), at.Pt(x1, kWidth / 2, kDepth / 2));
    SampleBox(body, at.Pt(x1, -kPlenumWidth / 2, -kPlenumDepth / 2),
              at.Pt(x2, kPlenumWidth / 2, kPlenumDepth / 2));
    SampleBox(body, at.Pt(x2, -kFaceWidth / 2, -kFaceDepth / 2), at.Pt(x3, kFaceWidth / 2, kFaceDepth / 2));
    // The insertion frame at the face's middle, Z back toward the duct.
    body.m_ptOrigin = at.Pt(x3, 0, 0);
    body.m_vXDir = vY;
    body.m_vZDir = -vX;

    // The neck in the duct's end, facing out of the grille.
    CGeomConnNeck& neck = pGrill->m_neck;
    neck.m_nShape = kGeomNodeRect;
    neck.m_fDimensionX = CSampleSite::Size(kWidth);
    neck.m_fDimensionY = CSampleSite::Size(kDepth);
    neck.m_ptOrigin = at.Pt(x0, 0, 0);
    neck.m_vXDir = vY;
    neck.m_vZDir = -vX;
    pGrill->m_fNeckSize = CSampleSite::Length(kDepth);
    pGrill->m_fHeight = CSampleSite::Length(kFaceHeight);
    pGrill->m_fNeckHeight = CSampleSite::Length(kNeckHeight);
    pGrill->m_fPlenumHeight = CSampleSite::Length(kPlenumHeight);

    // The face's pattern: its border and the blades, just in front of it.
    const double xFace = x3 + 1, w = kFaceWidth / 2 - 30, d = kFaceDepth / 2 - 30;
    AcMemArray<CGeomPoint3d> border;
    for (const auto& yz : {std::make_pair(-w, -d), std::make_pair(w, -d), std::make_pair(w, d),
                           std::make_pair(-w, d), std::make_pair(-w, -d)})
        border.append(at.Pt(xFace, yz.first, yz.second));
    pGrill->m_aOutline.append(border);
    for (int i = 1; i <= kBlades; ++i) {
        const double z = -d + 2 * d * i / (kBlades + 1);
        AcMemArray<CGeomPoint3d> blade;
        blade.append(at.Pt(xFace, -w, z));
        blade.append(at.Pt(xFace, w, z));
        pGrill->m_aOutline.append(blade);
    }

    p->AddPropString(L"Name", L"Supply grille");
    p->AddPropDouble(L"Length", CSampleSite::Size(kFaceWidth));
    p->AddPropDouble(L"Width", CSampleSite::Size(kFaceDepth));
    p->AddPropDouble(L"Height", CSampleSite::Size(kFaceHeight));
    p->AddPropDouble(L"PlenumLength", CSampleSite::Size(kPlenumWidth));
    p->AddPropDouble(L"PlenumWidth", CSampleSite::Size(kPlenumDepth));
    p->AddPropDouble(L"PlenumHeight", CSampleSite::Size(kPlenumHeight));
    p->AddPropDouble(L"NeckLength", CSampleSite::Size(kWidth));
    p->AddPropDouble(L"NeckWidth", CSampleSite::Size(kDepth));
    p->AddPropDouble(L"NeckHeight", CSampleSite::Size(kNeckHeight));
    at.Add(p, at.Pt(x0 + 30, kFaceWidth / 2 + 50), L"Supply grille");
}
