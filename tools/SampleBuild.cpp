#include "SampleBuild.h"

#include <algorithm>

#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomConnTap.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "VrexDuctline.h"
#include "VrexFitting.h"
#include "host/entities.h"

namespace {

// The drawing and the fittings' geometry are in millimetres; the fittings' size variables are
// kept in inches, the system's internal unit, and shown in the drawing's unit.
double mm(double v)
{
    return v / 25.4;
}

const double kWidth = 400, kDepth = 300;  // every duct of the sample, in millimetres
const double kRunLength = 5000;           // a run's three fittings side by side along X
const double kRowPitch = 2000;            // rows of runs along Y
const int kRunsPerRow = 10;

// Points of one run: its fittings are laid out from the run's corner.
struct Place
{
    double x0, y0;
    CGeomPoint3d Pt(double x, double y, double z) const { return CGeomPoint3d(x0 + x, y0 + y, z); }
};

AcDbObjectId append(AcDbDatabase* pDb, AcDbEntity* pEnt)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    AcDbObjectId id;
    if (pDb->getBlockTable(pTable) != Acad::eOk) {
        delete pEnt;
        return id;
    }
    if (pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite) == Acad::eOk) {
        if (pModel->appendAcDbEntity(id, pEnt) == Acad::eOk)
            pEnt->close();
        else
            delete pEnt;
        pModel->close();
    } else {
        delete pEnt;
    }
    pTable->close();
    return id;
}

// A rectangular end at the point, facing out along vOut, with a flange.
template <class Conn>
Conn End(const CGeomPoint3d& pt, const CGeomVector3d& vOut, const CGeomVector3d& vAcross)
{
    Conn conn;
    conn.m_nShape = 1;
    conn.m_fDimensionX = kWidth;
    conn.m_fDimensionY = kDepth;
    conn.m_fLength[0] = conn.m_fLength[1] = 20;
    conn.m_strName[0] = L"TDC";
    conn.m_nProfile[0] = 1;
    conn.m_fProfileB[0] = 30;
    conn.m_ptOrigin = pt;
    conn.m_vXDir = vAcross;
    conn.m_vZDir = vOut;
    conn.CreateShell();
    return conn;
}

// A box of the duct's depth over a rectangle of the plan.
CGeomShell Box(const Place& at, double x0, double y0, double x1, double y1)
{
    CGeomShell shell;
    shell.createBox(at.Pt(x0, y0, -kDepth / 2), at.Pt(x1, y1, kDepth / 2));
    return shell;
}

CVrexFitting* NewFitting(const wchar_t* szName)
{
    CVrexFitting* p = new CVrexFitting();
    p->setDuct();
    p->AddPropString(L"Name", szName);
    p->AddPropDouble(L"ShellWidthIn", mm(kWidth));
    p->AddPropDouble(L"ShellDepthIn", mm(kDepth));
    p->AddPropString(L"Material", L"Galvanised steel");
    return p;
}

void Label(AcDbDatabase* pDb, const Place& at, double x, double y, const wchar_t* szText)
{
    AcDbMText* pText = new AcDbMText;
    pText->setLocation(AcGePoint3d(at.x0 + x, at.y0 + y, 0));
    pText->setTextHeight(70);
    pText->setContents(szText);
    append(pDb, pText);
}

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0);

// A straight piece along X, 1200 long.
void Straight(AcDbDatabase* pDb, const Place& at)
{
    CVrexFitting* pStraight = NewFitting(L"Straight");
    CGeomEntDuct* pDuct = pStraight->setDuct();
    *pDuct->m_pShell = Box(at, 0, -kWidth / 2, 1200, kWidth / 2);
    pDuct->m_connHold = End<CGeomConnDuct>(at.Pt(0, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(at.Pt(1200, 0, 0), vX, vY));
    pStraight->AddPropDouble(L"Length", mm(1200));
    append(pDb, pStraight);
    Label(pDb, at, 0, -500, L"Straight 400x300, L=1200");
}

// An elbow turning from +X to +Y, a damper in its first leg and a collar on its second end.
void Elbow(AcDbDatabase* pDb, const Place& at)
{
    CVrexFitting* pElbow = NewFitting(L"Elbow");
    CGeomEntDuct* pDuct = pElbow->setDuct();
    *pDuct->m_pShell = Box(at, 2000, -kWidth / 2, 2600, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(at, 2200, kWidth / 2, 2600, 800));
    pDuct->m_connHold = End<CGeomConnDuct>(at.Pt(2000, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(at.Pt(2400, 800, 0), vY, -vX));
    CGeomAccDamper damper;
    damper.createBox(at.Pt(2240, -kWidth / 2 - 15, -kDepth / 2 - 15),
                     at.Pt(2300, kWidth / 2 + 15, kDepth / 2 + 15));
    pDuct->m_aDamper.append(damper);
    CGeomAccCollar collar;
    collar.createBox(at.Pt(2185, 680, -kDepth / 2 - 15), at.Pt(2615, 740, kDepth / 2 + 15));
    pDuct->m_aCollar.append(collar);
    append(pDb, pElbow);
    Label(pDb, at, 2000, -500, L"Elbow, damper, collar");
}

// A tee: a run of 1000 along X and a branch to +Y ending in a tap.
void Tee(AcDbDatabase* pDb, const Place& at)
{
    CVrexFitting* pTee = NewFitting(L"Tee");
    CGeomEntDuct* pDuct = pTee->setDuct();
    *pDuct->m_pShell = Box(at, 3400, -kWidth / 2, 4400, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(at, 3700, kWidth / 2, 4100, 700));
    pDuct->m_connHold = End<CGeomConnDuct>(at.Pt(3400, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(at.Pt(4400, 0, 0), vX, vY));
    pDuct->m_aTap.append(End<CGeomConnTap>(at.Pt(3900, 700, 0), vY, -vX));
    append(pDb, pTee);
    Label(pDb, at, 3400, -500, L"Tee with a tap");
}

// A straight duct of the duct line from a to b (along X or Y), a box with its two ends.
CGeomEntDuct* LinePiece(const CGeomPoint3d& a, const CGeomPoint3d& b, double fWidth)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct();
    const CGeomVector3d vAlong = (b - a).normal(1e-9);
    const CGeomVector3d vAcross = CGeomVector3d(0, 0, 1).crossProduct(vAlong);
    const CGeomPoint3d p = a - vAcross * (fWidth / 2), q = b + vAcross * (fWidth / 2);
    pDuct->m_pShell->createBox(CGeomPoint3d(std::min(p.x, q.x), std::min(p.y, q.y), -kDepth / 2),
                               CGeomPoint3d(std::max(p.x, q.x), std::max(p.y, q.y), kDepth / 2));
    pDuct->m_connHold = End<CGeomConnDuct>(a, -vAlong, -vAcross);
    pDuct->m_aConn.append(End<CGeomConnDuct>(b, vAlong, vAcross));
    return pDuct;
}

void Section(CGeomDuctNode& node, double fWidth)
{
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionX", mm(fWidth)));
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionY", mm(kDepth)));
    node.m_pVars->AddVariable(CGeomVariable(L"ShapeBody", L"Rectangular"));
}

}  // namespace

void BuildSampleDuctline(AcDbDatabase* pDb)
{
    // It continues the run from the tee's outlet at (4400, 0).
    CVrexDuctline* pLine = new CVrexDuctline();
    CGeomEntDuctline* pGeometry = pLine->setDuctline();
    pGeometry->m_pShell->m_ptOrigin = CGeomPoint3d(4400, 0, 0);
    CGeomDuctBase* pRoot = pGeometry->m_pBase;
    pRoot->m_nValue = 1;
    pRoot->m_bHost = false;
    pRoot->m_ptNode = CGeomPoint3d(6800, 0, 0);
    Section(*pRoot, kWidth);
    pRoot->m_aDuct.append(LinePiece(CGeomPoint3d(4400, 0, 0), CGeomPoint3d(5600, 0, 0), kWidth));
    pRoot->m_aDuct.append(LinePiece(CGeomPoint3d(5600, 0, 0), CGeomPoint3d(6600, 0, 0), kWidth));
    // The elbow at the node point, a square corner, turns the run to +Y.
    CGeomEntDuct* pElbow = new CGeomEntDuct();
    pElbow->m_pShell->createBox(CGeomPoint3d(6600, -kWidth / 2, -kDepth / 2),
                                CGeomPoint3d(6800 + kWidth / 2, kWidth / 2, kDepth / 2));
    pElbow->m_connHold = End<CGeomConnDuct>(CGeomPoint3d(6600, 0, 0), -vX, -vY);
    pElbow->m_aConn.append(End<CGeomConnDuct>(CGeomPoint3d(6800, 200, 0), vY, -vX));
    pRoot->m_pNodeDuct = pElbow;

    CGeomDuctNode* pTurn = pRoot->addNodeLine(new CGeomDuctNode());
    pTurn->m_nValue = 2;
    pTurn->m_bHost = false;
    pTurn->m_ptNode = CGeomPoint3d(6800, 1800, 0);
    Section(*pTurn, kWidth);
    pTurn->m_aDuct.append(LinePiece(CGeomPoint3d(6800, 200, 0), CGeomPoint3d(6800, 1800, 0), kWidth));

    // A branch of 300 leaving the first duct to -Y.
    const double fBranch = 300;
    CGeomDuctTap* pTap = pRoot->addNodeTap(new CGeomDuctTap());
    pTap->m_nValue = 3;
    pTap->m_bHost = false;
    pTap->m_ptTap = CGeomPoint3d(5000, 0, 0);
    pTap->m_ptNode = CGeomPoint3d(5000, -1500, 0);
    Section(*pTap, fBranch);
    pTap->m_pTapDuct = LinePiece(CGeomPoint3d(5000, -kWidth / 2, 0), CGeomPoint3d(5000, -1500, 0), fBranch);

    pLine->AddPropString(L"Name", L"Supply run");
    pLine->AddExPropString(L"Zone", L"North");
    pLine->writeGsMarker(1);  // the palette shows the root's section
    append(pDb, pLine);
    const Place at{0, 0};
    Label(pDb, at, 4500, 1200, L"Duct line: ducts, elbow, tap");
}

void BuildSampleRun(AcDbDatabase* pDb, int nFittings)
{
    for (int i = 0; i < nFittings; ++i) {
        const int nRun = i / 3;
        const Place at{(nRun % kRunsPerRow) * kRunLength, (nRun / kRunsPerRow) * kRowPitch};
        switch (i % 3) {
            case 0:
                Straight(pDb, at);
                break;
            case 1:
                Elbow(pDb, at);
                break;
            default:
                Tee(pDb, at);
                break;
        }
    }
}
