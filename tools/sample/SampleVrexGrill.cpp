// The grille's sample: a supply grille on the tee's branch end, facing south, its neck in the end,
// a plenum box behind a face of horizontal blades.

#include "GeomEntGrill.h"
#include "GeomNodeType.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexGrill.h"

namespace {

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0);

// A point of the grille, a along its face (X), b out of the branch end (-Y), z up.
CGeomPoint3d At(const CSampleSite& at, double a, double b, double z)
{
    return at.Pt(SampleRun::kTeeBranchX + a, SampleRun::kTeeBranchY - SampleRun::kEndLength - b, z);
}

// The designer's numbers, in millimetres, along the grille from the duct's end outward.
const double kNeckHeight = 40, kPlenumHeight = 120, kFaceHeight = 20;
const double kPlenumWidth = 360, kPlenumDepth = 360;
const double kFaceWidth = 460, kFaceDepth = 460;
const int kBlades = 7;

}  // namespace

void SampleVrexGrill(CSampleSite& at)
{
    using SampleRun::kBranch;
    const double x1 = kNeckHeight, x2 = x1 + kPlenumHeight, x3 = x2 + kFaceHeight;
    CVrexGrill* p = new CVrexGrill();
    CGeomEntGrill* pGrill = p->setGeom();
    CGeomShell& body = *pGrill->m_pShell;
    SampleBox(body, At(at, -kBranch / 2, 0, -kBranch / 2), At(at, kBranch / 2, x1, kBranch / 2));
    SampleBox(body, At(at, -kPlenumWidth / 2, x1, -kPlenumDepth / 2),
              At(at, kPlenumWidth / 2, x2, kPlenumDepth / 2));
    SampleBox(body, At(at, -kFaceWidth / 2, x2, -kFaceDepth / 2), At(at, kFaceWidth / 2, x3, kFaceDepth / 2));
    // The insertion frame at the face's middle, Z back toward the duct.
    body.m_ptOrigin = At(at, 0, x3, 0);
    body.m_vXDir = vX;
    body.m_vZDir = vY;

    // The neck in the duct's end, facing out of the grille.
    CGeomConnNeck& neck = pGrill->m_neck;
    neck.m_nShape = kGeomNodeRect;
    neck.m_fDimensionX = CSampleSite::Size(kBranch);
    neck.m_fDimensionY = CSampleSite::Size(kBranch);
    neck.m_ptOrigin = At(at, 0, 0, 0);
    neck.m_vXDir = vX;
    neck.m_vZDir = vY;
    pGrill->m_fNeckSize = CSampleSite::Length(kBranch);
    pGrill->m_fHeight = CSampleSite::Length(kFaceHeight);
    pGrill->m_fNeckHeight = CSampleSite::Length(kNeckHeight);
    pGrill->m_fPlenumHeight = CSampleSite::Length(kPlenumHeight);

    // The face's pattern: its border and the blades, just in front of it.
    const double xFace = x3 + 1, w = kFaceWidth / 2 - 30, d = kFaceDepth / 2 - 30;
    AcMemArray<CGeomPoint3d> border;
    for (const auto& az : {std::make_pair(-w, -d), std::make_pair(w, -d), std::make_pair(w, d),
                           std::make_pair(-w, d), std::make_pair(-w, -d)})
        border.append(At(at, az.first, xFace, az.second));
    pGrill->m_aOutline.append(border);
    for (int i = 1; i <= kBlades; ++i) {
        const double z = -d + 2 * d * i / (kBlades + 1);
        AcMemArray<CGeomPoint3d> blade;
        blade.append(At(at, -w, xFace, z));
        blade.append(At(at, w, xFace, z));
        pGrill->m_aOutline.append(blade);
    }

    p->AddPropString(L"Name", L"Supply grille");
    p->AddPropDouble(L"Length", CSampleSite::Size(kFaceWidth));
    p->AddPropDouble(L"Width", CSampleSite::Size(kFaceDepth));
    p->AddPropDouble(L"Height", CSampleSite::Size(kFaceHeight));
    p->AddPropDouble(L"PlenumLength", CSampleSite::Size(kPlenumWidth));
    p->AddPropDouble(L"PlenumWidth", CSampleSite::Size(kPlenumDepth));
    p->AddPropDouble(L"PlenumHeight", CSampleSite::Size(kPlenumHeight));
    p->AddPropDouble(L"NeckLength", CSampleSite::Size(kBranch));
    p->AddPropDouble(L"NeckWidth", CSampleSite::Size(kBranch));
    p->AddPropDouble(L"NeckHeight", CSampleSite::Size(kNeckHeight));
    // Its tag names it, and refers to it.
    if (at.Add(p, At(at, 0, 0, 0), L"")) at.Keep(L"Grille", p);
}
