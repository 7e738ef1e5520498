// Makes the sample drawing: ZoltEntity started in full-application mode, as
// the product's outside application starts it, a straight piece, an elbow with
// a damper and a collar and a tee with a tap, each with its label, saved as
// OUTDIR/sample.dxf and OUTDIR/sample.dwg.

#include <cstdio>
#include <string>

#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomConnTap.h"
#include "GeomEntDuct.h"
#include "GeomShell.h"
#include "VrexFitting.h"
#include "ZoltEntityArx.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/services.h"

namespace {

// The drawing and the fittings' geometry are in millimetres; the fittings' size variables are
// kept in inches, the system's internal unit, and shown in the drawing's unit.
double mm(double v)
{
    return v / 25.4;
}
CGeomPoint3d Pt(double x, double y, double z)
{
    return CGeomPoint3d(x, y, z);
}
const double kWidth = 400, kDepth = 300;  // every duct of the sample, in millimetres

AcDbObjectId append(AcDbDatabase* pDb, AcDbEntity* pEnt)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    AcDbObjectId id;
    if (pDb->getBlockTable(pTable) != Acad::eOk) return id;
    if (pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite) == Acad::eOk) {
        if (pModel->appendAcDbEntity(id, pEnt) == Acad::eOk) pEnt->close();
        pModel->close();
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
CGeomShell Box(double x0, double y0, double x1, double y1)
{
    CGeomShell shell;
    shell.createBox(Pt(x0, y0, -kDepth / 2), Pt(x1, y1, kDepth / 2));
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

void Label(AcDbDatabase* pDb, double x, double y, const wchar_t* szText)
{
    AcDbMText* pText = new AcDbMText;
    pText->setLocation(AcGePoint3d(x, y, 0));
    pText->setTextHeight(70);
    pText->setContents(szText);
    append(pDb, pText);
}

void BuildDrawing(AcDbDatabase* pDb)
{
    const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0);

    // A straight piece along X, 1200 long.
    CVrexFitting* pStraight = NewFitting(L"Straight");
    CGeomEntDuct* pDuct = pStraight->setDuct();
    *pDuct->m_pShell = Box(0, -kWidth / 2, 1200, kWidth / 2);
    pDuct->m_connHold = End<CGeomConnDuct>(Pt(0, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(Pt(1200, 0, 0), vX, vY));
    pStraight->AddPropDouble(L"Length", mm(1200));
    append(pDb, pStraight);
    Label(pDb, 0, -500, L"Straight 400x300, L=1200");

    // An elbow turning from +X to +Y, a damper in its first leg and a collar on its second end.
    CVrexFitting* pElbow = NewFitting(L"Elbow");
    pDuct = pElbow->setDuct();
    *pDuct->m_pShell = Box(2000, -kWidth / 2, 2600, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(2200, kWidth / 2, 2600, 800));
    pDuct->m_connHold = End<CGeomConnDuct>(Pt(2000, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(Pt(2400, 800, 0), vY, -vX));
    CGeomAccDamper damper;
    damper.createBox(Pt(2240, -kWidth / 2 - 15, -kDepth / 2 - 15),
                     Pt(2300, kWidth / 2 + 15, kDepth / 2 + 15));
    pDuct->m_aDamper.append(damper);
    CGeomAccCollar collar;
    collar.createBox(Pt(2185, 680, -kDepth / 2 - 15), Pt(2615, 740, kDepth / 2 + 15));
    pDuct->m_aCollar.append(collar);
    append(pDb, pElbow);
    Label(pDb, 2000, -500, L"Elbow, damper, collar");

    // A tee: a run of 1000 along X and a branch to +Y ending in a tap.
    CVrexFitting* pTee = NewFitting(L"Tee");
    pDuct = pTee->setDuct();
    *pDuct->m_pShell = Box(3400, -kWidth / 2, 4400, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(3700, kWidth / 2, 4100, 700));
    pDuct->m_connHold = End<CGeomConnDuct>(Pt(3400, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End<CGeomConnDuct>(Pt(4400, 0, 0), vX, vY));
    pDuct->m_aTap.append(End<CGeomConnTap>(Pt(3900, 700, 0), vY, -vX));
    append(pDb, pTee);
    Label(pDb, 3400, -500, L"Tee with a tap");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: zoltsample OUTDIR (writes OUTDIR/sample.dxf and OUTDIR/sample.dwg)\n");
        return 1;
    }
    // Full-application mode: the outside application's descriptor, no request callback.
    tagARXDESCRIPTION desc;
    if (!CZoltEntityArx::GetArx()->Init(&desc)) {
        std::fprintf(stderr, "zoltsample: ZoltEntity did not start\n");
        return 4;
    }
    int rc = 0;
    {
        AcDbDatabase db;
        db.setInsunits(AcDb::kUnitsMillimeters);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        BuildDrawing(&db);
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            const std::string path =
                std::string(argv[1]) + (form == ZHostDrawing::kDxf ? "/sample.dxf" : "/sample.dwg");
            Acad::ErrorStatus es = ZHostDrawing::save(&db, path.c_str(), form);
            if (es != Acad::eOk) {
                std::fprintf(stderr, "zoltsample: %s cannot be saved (status %d)\n", path.c_str(), int(es));
                rc = 5;
            } else {
                std::printf("zoltsample: wrote %s\n", path.c_str());
            }
        }
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    CZoltEntityArx::GetArx()->Done();
    return rc;
}
