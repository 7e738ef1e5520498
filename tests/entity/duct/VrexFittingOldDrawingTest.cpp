// The drawing of old fittings kept beside the host program's tests: a straight piece, an elbow and
// a tee, each with its label, filed as fitting records of versions 0, 13 and 18. The file is written from the
// hand-built records when it is missing (once), and kept: later releases must still read it as it stands.
// Here it is read with its fittings converted; the host program's suite opens, draws, lists and saves it.

#include <filesystem>
#include <string>

#include "EntityFixture.h"
#include "GeomEntDuct.h"
#include "ModelSpace.h"
#include "OldFittingRecords.h"
#include "OldRecordDrawing.h"
#include "VrexFitting.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace {

class VrexFittingOldDrawingTest : public CEntityFixture
{};

// The drawing is in inches, the system's internal unit: the old layouts' conversions measure in
// the unit current while a record is read, and the stand-in host reads a drawing before it makes
// the drawing's unit current.
const double kWidth = 16, kDepth = 12;
const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);

CGeomConnDuct End(const CGeomPoint3d& pt, const CGeomVector3d& vOut, const CGeomVector3d& vAcross)
{
    CGeomConnDuct conn;
    conn.m_nShape = 1;
    conn.m_fDimensionX = kWidth;
    conn.m_fDimensionY = kDepth;
    conn.m_fLength[0] = conn.m_fLength[1] = 0.8;
    conn.m_strName[0] = L"TDC";
    conn.m_nProfile[0] = 1;
    conn.m_fProfileB[0] = 1.2;
    conn.m_ptOrigin = pt;
    conn.m_vXDir = vAcross;
    conn.m_vZDir = vOut;
    conn.CreateShell();
    return conn;
}

CGeomShell Box(double x0, double y0, double x1, double y1)
{
    CGeomShell shell;
    shell.createBox(CGeomPoint3d(x0, y0, -kDepth / 2), CGeomPoint3d(x1, y1, kDepth / 2));
    return shell;
}

// A damper plate across a duct running along vAlong, its centre at the point.
CGeomAccDamper Damper(const wchar_t* szName, const CGeomPoint3d& pt, const CGeomVector3d& vAlong,
                      const CGeomVector3d& vAcross)
{
    CGeomAccDamper damper;
    damper.m_strName = szName;
    const CGeomVector3d vHalf = vAcross * (kWidth / 2 + 0.6) + vZ * (kDepth / 2 + 0.6) + vAlong * 1.2;
    damper.createBox(pt - vHalf, pt + vHalf);
    damper.m_ptOrigin = pt;
    damper.m_vXDir = vAcross;
    damper.m_vZDir = vAlong;
    damper.m_dValue6 = 45;
    return damper;
}

// A collar on a duct's side or end: a flange 2.4 deep round the point, leaving along vOut.
CGeomAccCollar Collar(const wchar_t* szName, const CGeomPoint3d& pt, const CGeomVector3d& vOut,
                      const CGeomVector3d& vAcross, double fAcross)
{
    CGeomAccCollar collar;
    collar.m_strName = szName;
    const CGeomVector3d vHalf = vAcross * (fAcross / 2) + vZ * (kDepth / 2 - 1.2);
    collar.createBox(pt - vHalf, pt + vHalf + vOut * 2.4);
    collar.m_ptOrigin = pt;
    collar.m_vXDir = vAcross;
    collar.m_vZDir = vOut;
    collar.m_nFlags = 1;
    collar.m_dExitDiameter = fAcross;
    collar.m_dExitLength = 2.4;
    collar.m_dSize5 = 90;
    collar.m_strInstall = L"Shop";
    collar.m_strKind = L"Spin-in";
    return collar;
}

void Name(CVrexFitting& fitting, const wchar_t* szName)
{
    fitting.AddPropString(L"Name", szName);
    fitting.AddPropDouble(L"ShellWidthIn", kWidth);
    fitting.AddPropDouble(L"ShellDepthIn", kDepth);
    fitting.AddPropString(L"Material", L"Galvanised steel");
}

// Version 0: a straight piece along X, 48 long, with a collar on its side.
void Straight(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    *pDuct->m_pShell = Box(0, -kWidth / 2, 48, kWidth / 2);
    pDuct->m_connHold = End(CGeomPoint3d(0, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End(CGeomPoint3d(48, 0, 0), vX, vY));
    pDuct->m_aCollar.append(Collar(L"C-1", CGeomPoint3d(24, kWidth / 2, 0), vY, vX, 9.6));
    Name(fitting, L"Straight, version 0");
}

// Version 13: an elbow from +X to +Y with a damper and a collar, its ends double-walled.
void Elbow(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    *pDuct->m_pShell = Box(80, -kWidth / 2, 104, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(88, kWidth / 2, 104, 32));
    pDuct->m_connHold = End(CGeomPoint3d(80, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End(CGeomPoint3d(96, 32, 0), vY, -vX));
    pDuct->m_aDamper.append(Damper(L"FD-1", CGeomPoint3d(90.8, 0, 0), vX, vY));
    pDuct->m_aCollar.append(Collar(L"C-2", CGeomPoint3d(96, 24.8, 0), vY, vX, kWidth + 1.2));
    Name(fitting, L"Elbow, version 13");
}

// Version 18: a tee with a damper in its run and a collar, carrying a damper, on its branch.
void Tee(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    *pDuct->m_pShell = Box(136, -kWidth / 2, 176, kWidth / 2);
    pDuct->m_pShell->CombineShells(Box(148, kWidth / 2, 164, 28));
    pDuct->m_connHold = End(CGeomPoint3d(136, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(End(CGeomPoint3d(176, 0, 0), vX, vY));
    pDuct->m_aDamper.append(Damper(L"FD-2", CGeomPoint3d(142, 0, 0), vX, vY));
    CGeomAccCollar collar = Collar(L"C-3", CGeomPoint3d(156, 28, 0), vY, vX, kWidth + 1.2);
    *collar.m_pDamper = Damper(L"FD-3", CGeomPoint3d(156, 29.2, 0), vY, -vX);
    pDuct->m_aCollar.append(collar);
    Name(fitting, L"Tee, version 18");
}

struct OldFitting
{
    int nVersion;
    void (*build)(CVrexFitting&);
    OldFittingRecords::Fitting how;
    double fLabelX;
};

std::vector<OldFitting> OldFittings()
{
    OldFittingRecords::Fitting straight;
    straight.collar.nVersion = 1;
    OldFittingRecords::Fitting elbow;
    elbow.collar.nVersion = 6;
    elbow.collar.nDefinition = 1;
    elbow.nDamperVersion = 0;
    elbow.nDamperType = 2;
    elbow.fOuterGap = 1.0;
    OldFittingRecords::Fitting tee;
    tee.collar.nVersion = 10;
    tee.nDamperVersion = 2;
    tee.nDamperType = 5;
    return {{0, Straight, straight, 0}, {13, Elbow, elbow, 80}, {18, Tee, tee, 136}};
}

// The drawing as the system saves it, each fitting's record then replaced by its old record.
void WriteDrawing(const char* szPath)
{
    AcDbDatabase db;
    db.setInsunits(AcDb::kUnitsInches);
    std::vector<std::string> aRecords;
    for (const OldFitting& old : OldFittings()) {
        CVrexFitting* pFitting = new CVrexFitting();
        old.build(*pFitting);
        HostDxfFiler record;
        ASSERT_TRUE(OldFittingRecords::WriteFitting(record, old.nVersion, *pFitting, old.how));
        aRecords.push_back(record.text());
        AppendToModelSpace(&db, pFitting);
        pFitting->close();
        AcDbMText* pLabel = new AcDbMText();
        pLabel->setLocation(AcGePoint3d(old.fLabelX, -20, 0));
        pLabel->setTextHeight(2.8);
        pLabel->setContents((L"Record version " + std::to_wstring(old.nVersion)).c_str());
        AppendToModelSpace(&db, pLabel);
        pLabel->close();
    }
    ASSERT_TRUE(WriteOldDrawing(&db, "VREX_FITTING", aRecords, szPath));
}

}  // namespace

TEST_F(VrexFittingOldDrawingTest, TheKeptDrawingOpensWithItsFittingsConverted)
{
    if (!std::filesystem::exists(ZOLT_OLD_FITTINGS_DXF)) WriteDrawing(ZOLT_OLD_FITTINGS_DXF);

    AcDbDatabase db(false);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&db, ZOLT_OLD_FITTINGS_DXF, &report));
    EXPECT_TRUE(report.damaged.empty());
    std::vector<const CGeomEntDuct*> ducts;
    std::vector<AcDbObject*> opened;
    for (const AcDbObjectId& id : ZHostDrawing::modelSpace(&db)) {
        AcDbObject* pObject = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pObject, id, AcDb::kForRead));
        opened.push_back(pObject);
        if (const CVrexFitting* pFitting = CVrexFitting::cast(pObject)) ducts.push_back(pFitting->getDuct());
    }
    ASSERT_EQ(6u, opened.size());
    ASSERT_EQ(3u, ducts.size());

    // Version 0: the collar placed its length back from the filed exit end.
    const CGeomAccCollar& straightCollar = ducts[0]->m_aCollar[0];
    EXPECT_EQ(CGeomPoint3d(24, kWidth / 2, 0), straightCollar.m_ptOrigin);
    EXPECT_DOUBLE_EQ(90.0, straightCollar.m_dSize5);
    EXPECT_EQ(0, ducts[0]->m_aDamper.length());

    // Version 13: double-walled ends 1 out, a measured damper of old type 2.
    EXPECT_DOUBLE_EQ(1.0, ducts[1]->m_connHold.getInsulationGap());
    EXPECT_DOUBLE_EQ(1.0, ducts[1]->m_aConn[0].getInsulationGap());
    const CGeomAccDamper& elbowDamper = ducts[1]->m_aDamper[0];
    EXPECT_EQ(1 + 1024, elbowDamper.m_nFlags);
    EXPECT_NEAR(kWidth + 1.2, elbowDamper.m_dWidth, 1e-9);
    EXPECT_NEAR(kDepth + 1.2, elbowDamper.m_dHeight, 1e-9);
    EXPECT_EQ(kDamperHandleCylinder, elbowDamper.m_pHandles[1].getType());
    EXPECT_EQ(L"Predefined", ducts[1]->m_aCollar[0].m_strKind);

    // Version 18: the old type 5 damper, and the collar's own damper.
    const CGeomAccDamper& teeDamper = ducts[2]->m_aDamper[0];
    EXPECT_EQ(6 + 1536, teeDamper.m_nFlags);
    EXPECT_EQ(kDamperHandleSphere, teeDamper.m_pHandles[1].getType());
    EXPECT_EQ(1 + 1024, ducts[2]->m_aCollar[0].m_pDamper->m_nFlags);
    EXPECT_EQ(L"Spin-in", ducts[2]->m_aCollar[0].m_strKind);
    for (AcDbObject* pObject : opened) pObject->close();
}
