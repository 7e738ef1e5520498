// The pipe's sample objects: a chilled-water run of steel pipe along X south of the air handling
// unit with an outlet under the unit's supply connection, and a smaller branch pipe leaving that
// outlet to +Y up to the connection, with a gauge tapping of its own. Both are insulated (the extra
// mesh) and shown in 3D as solids: the bore swept out of the outside.

#include "GeomBody.h"
#include "GeomConst.h"
#include "GeomEntPipe.h"
#include "GeomShell.h"
#include "GeomSolid.h"
#include "GeomSolidOper.h"
#include "SampleBuild.h"
#include "SampleVrexEquip.h"
#include "VrexPipe.h"

namespace {

// The designer's numbers, in millimetres.
const double kRunX = -1800, kRunY = -1000;  // the run's start, at the connections' height
const double kRunLength = 2200;
const double kRunOutside = 114, kRunBore = 102;                      // the run's pipe
const double kBranchOutside = SampleEquip::kPipe, kBranchBore = 52;  // the branch's pipe
const double kOutletAt = SampleEquip::kSupplyX - kRunX;              // the branch leaves the run here
const double kInsulation = 30;                                       // round every pipe
const double kGaugeAt = 250, kGaugeOutside = 21;  // the branch's gauge tapping, from the run's axis
const double kMeshStep = GeomConst::kTwoPi / 24;  // the meshes' segments

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0);
const int kDrawTypeSolids = 4;

// A welded joint of the pipe's outside diameter at the point, facing out along vOut.
template <class T>
T Joint(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vOut, double fOutside, const wchar_t* szName)
{
    T joint;
    joint.m_ptOrigin = ptOrigin;
    joint.m_vZDir = vOut;
    joint.m_vXDir = vOut.perpVector().normal(GeomConst::kFixedEps);
    joint.m_strName = szName;
    joint.m_nType = kPipeJointByName;  // a weld meets a weld
    joint.m_fDiameter = joint.m_fDiameter2 = CSampleSite::Size(fOutside);
    return joint;
}

// A straight pipe of the outside and bore diameters from the point along vAlong, fLength long
// (millimetres): its mesh, its insulation as the extra mesh, its two joints and the recipe of its
// solids, the bore taken out of the outside along the mesh frame's Z axis.
CVrexPipe* NewPipe(const CGeomPoint3d& ptStart, const CGeomVector3d& vAlong, double fLength, double fOutside,
                   double fBore, const wchar_t* szName)
{
    CVrexPipe* p = new CVrexPipe();
    CGeomEntPipe* pPipe = p->setGeom();
    const CGeomVector3d vRun = vAlong * CSampleSite::Length(fLength);
    pPipe->m_pShell->createRoundShape(ptStart, vRun, CSampleSite::Length(fOutside / 2), kMeshStep, 0);
    pPipe->m_shellGap.createRoundShape(ptStart, vRun, CSampleSite::Length(fOutside / 2 + kInsulation),
                                       kMeshStep, 0);
    pPipe->m_aConn.append(Joint<CGeomConnPipe>(ptStart, -vAlong, fOutside, L"Weld"));
    pPipe->m_aConn.append(Joint<CGeomConnPipe>(ptStart + vRun, vAlong, fOutside, L"Weld"));

    CGeomBody body;
    for (const auto& part : {std::make_pair(L"Outside", fOutside), std::make_pair(L"Bore", fBore)}) {
        CGeomSolid* pSolid = new CGeomSolid(part.first);
        pSolid->m_nType = GEOMSOLID_SWEEPCIRCLE;
        pSolid->m_fSize1 = CSampleSite::Length(part.second);
        pSolid->appendLine(
            new CGeomLine(CGeomPoint3d::kOrigin, CGeomPoint3d(0, 0, CSampleSite::Length(fLength))));
        body.appendSolid(pSolid);
    }
    body.appendOper(new CGeomSolidOper(L"Outside", L"Bore", GEOMSOLIDOPER_SUBTRACT));
    pPipe->setBody(&body);
    pPipe->m_nDrawType = kDrawTypeSolids;

    p->AddPropString(L"Name", szName);
    p->AddPropDouble(L"Diameter", CSampleSite::Size(fOutside));
    p->AddPropDouble(L"Length", CSampleSite::Size(fLength));
    p->AddPropString(L"Material", L"Carbon steel");
    return p;
}

// An outlet at the point, facing out along vOut, at the position along the path from joint 0 to
// joint 1 (millimetres).
CGeomConnOlet Outlet(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vOut, double fOutside, double fAlong)
{
    CGeomConnOlet outlet = Joint<CGeomConnOlet>(ptOrigin, vOut, fOutside, L"Weldolet");
    outlet.m_nPathConn = 1;
    outlet.m_fPathPosition = CSampleSite::Size(fAlong);
    outlet.m_strMount = L"Shop";
    return outlet;
}

}  // namespace

// The pipe's sample objects, from the place's corner: the branch first, the fuller of the two.
void SampleVrexPipe(CSampleSite& site)
{
    const double z = SampleEquip::kPipeZ, fBranchBase = kRunY + kRunOutside / 2;
    const double xOutlet = kRunX + kOutletAt;
    CVrexPipe* pRun = NewPipe(site.Pt(kRunX, kRunY, z), vX, kRunLength, kRunOutside, kRunBore, L"CHW supply");
    pRun->setGeom()->m_aOutlet.append(
        Outlet(site.Pt(xOutlet, fBranchBase, z), vY, kBranchOutside, kOutletAt));

    CVrexPipe* pBranch = NewPipe(site.Pt(xOutlet, fBranchBase, z), vY, SampleEquip::kPipeY - fBranchBase,
                                 kBranchOutside, kBranchBore, L"CHW to coil");
    pBranch->setGeom()->m_aOutlet.append(Outlet(site.Pt(xOutlet + kBranchOutside / 2, kRunY + kGaugeAt, z),
                                                vX, kGaugeOutside, kGaugeAt - kRunOutside / 2));

    const bool bBranch = site.Add(pBranch, site.Pt(xOutlet + 120, kRunY + 330), L"CHWS 60");
    const bool bRun = site.Add(pRun, site.Pt(kRunX, kRunY - 170), L"CHW supply 114");
    if (!bBranch || !bRun) return;

    // Each refers to the other once both have their ids: the branch to the pipe it leaves, the
    // outlet to the branch it feeds.
    const CGeomObjId idRun = site.IdOf(pRun), idBranch = site.IdOf(pBranch);
    CSampleSite::Change(pBranch, [&]() { pBranch->setGeom()->m_subId = idRun; });
    CSampleSite::Change(pRun, [&]() { pRun->setGeom()->m_aOutlet[0].m_idBranch = idBranch; });
}
