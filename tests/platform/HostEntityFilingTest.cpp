#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "host/hatch.h"
#include "host/leader.h"
#include "host/polyface.h"
#include "host/solid3d.h"

namespace {

const double kPi = 3.14159265358979323846;

std::vector<unsigned char> dwgBytes(const AcDbObject& obj)
{
    HostDwgFiler f;
    EXPECT_EQ(Acad::eOk, obj.dwgOutFields(&f));
    return f.data();
}

// One of every host class that files its own data, each with something in every field.
std::vector<std::unique_ptr<AcDbObject>> samples()
{
    std::vector<std::unique_ptr<AcDbObject>> out;
    AcDbObjectId someId;
    someId.setFromOldId(4242);
    auto add = [&](AcDbEntity* p) {
        p->setColorIndex(Adesk::UInt16(out.size() + 1));
        p->setLineWeight(AcDb::kLnWt035);
        out.emplace_back(p);
    };
    add(new AcDbLine(AcGePoint3d(0.1, 0.2, 0.3), AcGePoint3d(1e6, -2, 1.0 / 3)));
    add(new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1), 0.7));
    add(new AcDbArc(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 0, 0), 2.5, 0.25, 4.0));
    AcDbPolyline* pPl = new AcDbPolyline;
    pPl->addVertexAt(0, AcGePoint2d(0, 0), 0.4, 0.1, 0.2);
    pPl->addVertexAt(1, AcGePoint2d(3, 1));
    pPl->setClosed(true);
    pPl->setElevation(2.0);
    add(pPl);
    add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                      AcGePoint3d(1, 1, 0)));
    AcDbMText* pText = new AcDbMText;
    pText->setContents(L"Line 1\\PLine \u0416");
    pText->setAttachment(AcDbMText::kMiddleCenter);
    pText->setTextStyle(someId);
    add(pText);
    AcDbBlockReference* pRef = new AcDbBlockReference(AcGePoint3d(5, 6, 7), someId);
    pRef->setRotation(kPi / 3);
    add(pRef);
    AcDbAlignedDimension* pAligned = new AcDbAlignedDimension;
    pAligned->setXLine2Point(AcGePoint3d(3, 0, 0));
    pAligned->setDimensionStyle(someId);
    add(pAligned);
    AcDbRotatedDimension* pRotated = new AcDbRotatedDimension;
    pRotated->setRotation(0.5);
    pRotated->setElevation(1.5);
    add(pRotated);
    AcDbLeader* pLeader = new AcDbLeader;
    pLeader->appendVertex(AcGePoint3d(0, 0, 0));
    pLeader->appendVertex(AcGePoint3d(2, 1, 0));
    pLeader->disableArrowHead();
    add(pLeader);
    AcDbMLeader* pMl = new AcDbMLeader;
    int line = 0;
    pMl->addLeaderLine(AcGePoint3d(1, 1, 0), line);
    pMl->addLastVertex(line, AcGePoint3d(2, 2, 0));
    pMl->addLeaderLine(AcGePoint3d(-1, 1, 0), line);
    add(pMl);
    AcDbHatch* pHatch = new AcDbHatch;
    pHatch->setPattern(AcDbHatch::kUserDefined, L"_U");
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    for (int i = 0; i < 3; ++i)
        v.append(AcGePoint2d(std::cos(i * 2.0), std::sin(i * 2.0))), b.append(0.1 * i);
    pHatch->appendLoop(AcDbHatch::kExternal, v, b);
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    edges.append(new AcGeCircArc2d(AcGePoint2d(0, 0), 0.5, 0, 2 * kPi, AcGeVector2d::kXAxis, true));
    types.append(AcDbHatch::kCirArc);
    pHatch->appendLoop(AcDbHatch::kDefault, edges, types);
    pHatch->setPatternAngle(0.3);
    add(pHatch);
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    pSolid->createFrustum(2, 1, 0.5, 0.25);
    add(pSolid);
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    for (int i = 0; i < 3; ++i) pMesh->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(i, i * i, 1)));
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, -2, 3));
    add(pMesh);
    AcDbMLeaderStyle* pStyle = new AcDbMLeaderStyle;
    pStyle->setLandingGap(0.5);
    out.emplace_back(pStyle);
    return out;
}

}  // namespace

TEST(HostEntityFiling, EveryClassReadsBackWhatItWroteThroughBothFilers)
{
    for (const auto& p : samples()) {
        const std::wstring wide = p->isA()->name();
        SCOPED_TRACE(std::string(wide.begin(), wide.end()));
        const std::vector<unsigned char> original = dwgBytes(*p);
        // DWG: a new object of the class reads what was written and writes it again the same.
        std::unique_ptr<AcDbObject> fromDwg(AcDbObject::cast(p->isA()->create()));
        ASSERT_TRUE(fromDwg);
        HostDwgFiler in;
        in.setData(original);
        ASSERT_EQ(Acad::eOk, fromDwg->dwgInFields(&in));
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(original, dwgBytes(*fromDwg));
        // DXF: the same through group-code text, but for angles, which DXF gives in degrees (to
        // fifteen digits): what was read writes the same text again.
        HostDxfFiler dxfOut;
        ASSERT_EQ(Acad::eOk, p->dxfOutFields(&dxfOut));
        HostDxfFiler dxfIn;
        ASSERT_TRUE(dxfIn.setText(dxfOut.text()));
        std::unique_ptr<AcDbObject> fromDxf(AcDbObject::cast(p->isA()->create()));
        ASSERT_EQ(Acad::eOk, fromDxf->dxfInFields(&dxfIn));
        EXPECT_TRUE(dxfIn.atEOF());
        const bool degrees =
            AcDbArc::cast(p.get()) || AcDbBlockReference::cast(p.get()) || AcDbHatch::cast(p.get());
        if (!degrees) {
            EXPECT_EQ(original, dwgBytes(*fromDxf));
        }
        HostDxfFiler again;
        ASSERT_EQ(Acad::eOk, fromDxf->dxfOutFields(&again));
        EXPECT_EQ(dxfOut.text(), again.text());
    }
}

TEST(HostEntityFiling, EveryFailingCallFailsTheWholeWriteAndRead)
{
    for (const auto& p : samples()) {
        HostDwgFiler counted;
        ASSERT_EQ(Acad::eOk, p->dwgOutFields(&counted));
        const int calls = counted.callCount();
        for (int n = 1; n <= calls; ++n) {
            HostDwgFiler out;
            out.failAt(n, Acad::eFilerError, n % 2 == 0);  // with and without the filer's status
            EXPECT_NE(Acad::eOk, p->dwgOutFields(&out)) << n;
            HostDwgFiler in;
            in.setData(counted.data());
            in.failAt(n, Acad::eFilerError, n % 2 == 0);
            std::unique_ptr<AcDbObject> back(AcDbObject::cast(p->isA()->create()));
            EXPECT_NE(Acad::eOk, back->dwgInFields(&in)) << n;
        }
        HostDxfFiler dxfCounted;
        ASSERT_EQ(Acad::eOk, p->dxfOutFields(&dxfCounted));
        for (int n = 1; n <= dxfCounted.callCount(); ++n) {
            HostDxfFiler out;
            out.failAt(n, Acad::eFilerError, false);
            EXPECT_NE(Acad::eOk, p->dxfOutFields(&out)) << n;
        }
        // DXF is read by group code, an item at a time: every item read can fail the read.
        HostDxfFiler readCounted;
        ASSERT_TRUE(readCounted.setText(dxfCounted.text()));
        std::unique_ptr<AcDbObject> whole(AcDbObject::cast(p->isA()->create()));
        ASSERT_EQ(Acad::eOk, whole->dxfInFields(&readCounted));
        ASSERT_GT(readCounted.callCount(), 2);
        for (int n = 1; n <= readCounted.callCount(); ++n) {
            HostDxfFiler in;
            ASSERT_TRUE(in.setText(dxfCounted.text()));
            in.failAt(n, Acad::eFilerError, n % 2 == 0);
            std::unique_ptr<AcDbObject> back(AcDbObject::cast(p->isA()->create()));
            EXPECT_NE(Acad::eOk, back->dxfInFields(&in)) << n;
        }
    }
}

// Items of a section that no field reads (another program's, or damage's) are kept with the object
// and written back after the section's own fields, so that what was written reads and writes again
// the same.
TEST(HostEntityFiling, ItemsNoFieldReadsAreKeptAndWrittenBack)
{
    const std::string record =
        "100\nAcDbEntity\n  8\n0\n 67\n1\n100\nAcDbLine\n 42\nnot a number\n 10\n1\n"
        " 20\n2\n 30\n3\n 39\n2.5\n 11\n4\n 21\n5\n 31\n6\n";
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(record));
    AcDbLine line;
    ASSERT_EQ(Acad::eOk, line.dxfInFields(&in));
    EXPECT_EQ(AcGePoint3d(4, 5, 6), line.endPoint());
    HostDxfFiler out;
    ASSERT_EQ(Acad::eOk, line.dxfOutFields(&out));
    const std::string first = out.text();
    for (const char* kept : {" 60\n0\n 67\n1\n100\nAcDbLine\n", "230\n1\n 42\nnot a number\n 39\n2.5\n"})
        EXPECT_NE(std::string::npos, first.find(kept)) << kept << first;
    HostDxfFiler again;
    ASSERT_TRUE(again.setText(first));
    AcDbLine back;
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&again));
    HostDxfFiler second;
    ASSERT_EQ(Acad::eOk, back.dxfOutFields(&second));
    EXPECT_EQ(first, second.text());
}

// Sections of classes the stand-in does not have, standing between its own, are kept whole
// and go back where they stood; what was written reads and writes again the same.
TEST(HostEntityFiling, SectionsOfOtherClassesGoBackInPlace)
{
    const std::string record =
        "100\nAcDbEntity\n  8\n0\n100\nAcDbOther\n  1\nkept\n 10\n9\n100\nAcDbLine\n 10\n1\n 20\n2\n 30\n3\n"
        " 11\n4\n 21\n5\n 31\n6\n";
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(record));
    AcDbLine line;
    ASSERT_EQ(Acad::eOk, line.dxfInFields(&in));
    EXPECT_EQ(AcGePoint3d(1, 2, 3), line.startPoint());
    HostDxfFiler out;
    ASSERT_EQ(Acad::eOk, line.dxfOutFields(&out));
    const std::string first = out.text();
    const size_t other = first.find("100\nAcDbOther\n  1\nkept\n 10\n9\n100\nAcDbLine\n");
    EXPECT_NE(std::string::npos, other) << first;
    EXPECT_LT(first.find("100\nAcDbEntity\n"), other);
    HostDxfFiler again;
    ASSERT_TRUE(again.setText(first));
    AcDbLine back;
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&again));
    EXPECT_EQ(AcGePoint3d(4, 5, 6), back.endPoint());
    HostDxfFiler second;
    ASSERT_EQ(Acad::eOk, back.dxfOutFields(&second));
    EXPECT_EQ(first, second.text());
}
