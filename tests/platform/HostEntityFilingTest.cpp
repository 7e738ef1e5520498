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
    AcDbMInsertBlock* pArray = new AcDbMInsertBlock;
    pArray->setBlockTableRecord(someId);
    pArray->setPosition(AcGePoint3d(1, 2, 3));
    pArray->setRotation(kPi / 4);
    pArray->setColumns(3);
    pArray->setRows(2);
    pArray->setColumnSpacing(4.5);
    pArray->setRowSpacing(-2);
    add(pArray);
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
        const bool degrees = AcDbArc::cast(p.get()) || AcDbBlockReference::cast(p.get()) ||
                             AcDbHatch::cast(p.get()) || AcDbRotatedDimension::cast(p.get());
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
    for (const char* kept : {"  8\n0\n 67\n1\n100\nAcDbLine\n", " 31\n6\n 42\nnot a number\n 39\n2.5\n"})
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

namespace {

// "code|value;..." as DXF text, the codes right-aligned in three columns as the stand-in writes them.
std::string dxfText(const std::string& items)
{
    std::string out;
    for (size_t at = 0; at < items.size();) {
        size_t end = items.find(';', at);
        if (end == std::string::npos) end = items.size();
        const std::string item = items.substr(at, end - at);
        const size_t bar = item.find('|');
        std::string code = item.substr(0, bar);
        out += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "\n" + item.substr(bar + 1) +
               "\n";
        at = end + 1;
    }
    return out;
}

// A record of the name added to a table of the drawing.
template <class Table, class Record>
AcDbObjectId addRecord(AcDbDatabase& db, Acad::ErrorStatus (AcDbDatabase::*table)(Table*&, AcDb::OpenMode),
                       const ACHAR* name)
{
    AcDbObjectId id;
    Table* pTable = nullptr;
    if ((db.*table)(pTable, AcDb::kForWrite) != Acad::eOk) return id;
    Record* pRecord = new Record;
    pRecord->setName(name);
    pTable->add(id, pRecord);
    pRecord->close();
    pTable->close();
    return id;
}

// An entity and the DXF record it reads.
struct RecordOf
{
    AcDbEntity* pEntity;
    std::string record;
};

// A drawing with the block and the dimension style the records below name.
struct NamedRecords
{
    NamedRecords()
        : door(addRecord<AcDbBlockTable, AcDbBlockTableRecord>(db, &AcDbDatabase::getBlockTable, L"Door")),
          big(addRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(db, &AcDbDatabase::getDimStyleTable,
                                                                    L"Big"))
    {}
    // The object read from the record, written back.
    std::string readAndWritten(AcDbObject& obj, const std::string& record)
    {
        HostDxfFiler in(AcDb::kFileFiler, &db);
        EXPECT_TRUE(in.setText(record));
        EXPECT_EQ(Acad::eOk, obj.dxfInFields(&in));
        HostDxfFiler out(AcDb::kFileFiler, &db);
        EXPECT_EQ(Acad::eOk, obj.dxfOutFields(&out));
        return out.text();
    }
    AcDbDatabase db;
    AcDbObjectId door, big;
};

}  // namespace

// Records as another program writes them in DXF's layout come back as they were read: the sections
// they had, each group once, nothing at its default that they left out, what the stand-in does not
// read after its own fields; the fields hold what the records give.
TEST(HostEntityFiling, ForeignRecordsInDxfLayoutAreWrittenBackAsRead)
{
    NamedRecords drawing;
    const std::string entity = "100|AcDbEntity;8|0;";
    AcDbSolid solid;
    AcDbLeader leader;
    AcDbBlockReference insert;
    AcDbAlignedDimension aligned;
    AcDbRotatedDimension rotated;
    // With an item of a code that only the stand-in's earlier layout gives its section: kept.
    AcDbLeader leaderWith90;
    AcDbAlignedDimension alignedWith13;
    const RecordOf cases[] = {
        {&solid,
         entity + "62|4;100|AcDbTrace;10|0;20|0;30|0;11|1;21|0;31|0;12|0;22|1;32|0;13|1;23|1;33|0;39|0.5"},
        {&leader, entity + "100|AcDbLeader;3|Big;71|0;76|3;10|0;20|0;30|0;10|5;20|5;30|0;10|10;20|5;30|0;"
                           "73|3;340|1F"},
        {&insert, entity + "100|AcDbBlockReference;2|Door;10|10;20|10;30|0;41|2;42|2;50|30;66|1"},
        {&aligned, entity + "100|AcDbDimension;10|0;20|5;30|0;11|5;21|5.5;31|0;1|<>;3|Big;280|0;2|*D1;70|33;"
                            "100|AcDbAlignedDimension;13|0;23|0;33|0;14|10;24|2;34|0"},
        {&rotated, entity + "100|AcDbDimension;10|0;20|5;30|0;11|5;21|5.5;31|0;53|10;3|Big;2|*D2;70|32;"
                            "100|AcDbAlignedDimension;13|0;23|0;33|0;14|10;24|0;34|0;50|30;"
                            "100|AcDbRotatedDimension"},
        {&leaderWith90, entity + "100|AcDbLeader;3|Big;76|2;10|0;20|0;30|0;10|5;20|5;30|0;90|7"},
        {&alignedWith13, entity + "100|AcDbDimension;10|0;20|5;30|0;11|5;21|5.5;31|0;3|Big;13|7;23|7;33|7;"
                                  "100|AcDbAlignedDimension;13|0;23|0;33|0;14|10;24|2;34|0"},
    };
    for (const auto& c : cases) {
        const std::wstring wide = c.pEntity->isA()->name();
        SCOPED_TRACE(std::string(wide.begin(), wide.end()));
        const std::string record = dxfText(c.record);
        EXPECT_EQ(record, drawing.readAndWritten(*c.pEntity, record));
    }
    AcGePoint3d corner;
    solid.getPointAt(3, corner);
    EXPECT_EQ(AcGePoint3d(1, 1, 0), corner);
    EXPECT_EQ(3, leader.numVertices());
    EXPECT_EQ(AcGePoint3d(5, 5, 0), leader.vertexAt(1));
    EXPECT_EQ(drawing.big, leader.dimensionStyle());
    EXPECT_FALSE(leader.hasArrowHead());
    EXPECT_EQ(drawing.door, insert.blockTableRecord());
    EXPECT_NEAR(kPi / 6, insert.rotation(), 1e-15);
    EXPECT_EQ(AcGePoint3d(10, 2, 0), aligned.xLine2Point());
    EXPECT_EQ(drawing.big, aligned.dimensionStyle());
    EXPECT_NEAR(kPi / 6, rotated.rotation(), 1e-15);
    EXPECT_NEAR(kPi / 18, rotated.textRotation(), 1e-15);
    EXPECT_EQ(2, leaderWith90.numVertices());
    EXPECT_EQ(AcGePoint3d(0, 0, 0), alignedWith13.xLine1Point());
}

// Other programs write an entity's layer, colour and linetype after its class's marker (dxf-writer
// for every entity, FreeCAD for a polyline), as ezdxf reads them: a common field that no later
// section reads is the entity's, the first of its code where the entity's section has none, and is
// written in the entity's section once. One the entity's section gives, a second of a code, and one
// in a section of a class the stand-in does not have (whose items are its own) stay where they stood.
TEST(HostEntityFiling, CommonFieldsAfterTheClassMarkerAreTheEntitys)
{
    const std::string line = "10|0;20|0;30|0;11|4;21|0;31|0";
    // FreeCAD's order; the stand-in writes the count after the flags, and leaves the constant width out
    // at its default, as DXF does.
    const std::string polyline = "90|2;70|0;43|0;10|0;20|0;10|5;20|5",
                      polylineWritten = "70|0;90|2;10|0;20|0;10|5;20|5";
    const struct
    {
        const char* what;
        bool polyline;
        std::string items, written;
        const wchar_t* layer;
        Adesk::UInt16 color;
        const wchar_t* linetype;
    } cases[] = {
        {"dxf-writer's line", false, "100|AcDbEntity;100|AcDbLine;8|Walls;62|1;6|DASHED;" + line,
         "100|AcDbEntity;8|Walls;6|DASHED;62|1;100|AcDbLine;" + line, L"Walls", 1, L"DASHED"},
        {"FreeCAD's polyline", true, "100|AcDbEntity;100|AcDbPolyline;8|Ducts;" + polyline,
         "100|AcDbEntity;8|Ducts;100|AcDbPolyline;" + polylineWritten, L"Ducts", 256, L"ByLayer"},
        {"the entity's own layer", false, "100|AcDbEntity;8|0;100|AcDbLine;8|Walls;" + line,
         "100|AcDbEntity;8|0;100|AcDbLine;" + line + ";8|Walls", L"0", 256, L"ByLayer"},
        {"the entity's own colour by layer", false,
         "100|AcDbEntity;8|0;62|256;100|AcDbLine;" + line + ";62|5",
         "100|AcDbEntity;8|0;62|256;100|AcDbLine;" + line + ";62|5", L"0", 256, L"ByLayer"},
        {"a second of a code", false, "100|AcDbEntity;100|AcDbLine;8|Walls;62|3;" + line + ";8|Ducts;62|5",
         "100|AcDbEntity;8|Walls;62|3;100|AcDbLine;" + line + ";8|Ducts;62|5", L"Walls", 3, L"ByLayer"},
        {"another class's section", false, "100|AcDbEntity;100|AcDbOther;8|Walls;62|5;100|AcDbLine;" + line,
         "100|AcDbEntity;8|0;100|AcDbOther;8|Walls;62|5;100|AcDbLine;" + line, L"0", 256, L"ByLayer"},
        {"fields the stand-in keeps", false, "100|AcDbEntity;100|AcDbLine;440|33554431;8|Walls;67|0;" + line,
         "100|AcDbEntity;8|Walls;440|33554431;67|0;100|AcDbLine;" + line, L"Walls", 256, L"ByLayer"},
        {"no entity's marker", false, "100|AcDbLine;8|Walls;6|DASHED;" + line,
         "100|AcDbEntity;8|Walls;6|DASHED;100|AcDbLine;" + line, L"Walls", 256, L"DASHED"},
        {"no markers", false, "8|Walls;67|0;" + line, "100|AcDbEntity;8|Walls;67|0;100|AcDbLine;" + line,
         L"Walls", 256, L"ByLayer"},
        {"no entity's marker, another class's section before", false,
         "100|AcDbOther;1|kept;100|AcDbLine;8|Walls;67|0;" + line,
         "100|AcDbEntity;8|Walls;67|0;100|AcDbOther;1|kept;100|AcDbLine;" + line, L"Walls", 256, L"ByLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NamedRecords drawing;
        std::unique_ptr<AcDbEntity> pEntity(c.polyline ? static_cast<AcDbEntity*>(new AcDbPolyline)
                                                       : new AcDbLine);
        const std::string written = drawing.readAndWritten(*pEntity, dxfText(c.items));
        EXPECT_EQ(dxfText(c.written), written);
        std::unique_ptr<ACHAR[]> layer(pEntity->layer()), linetype(pEntity->linetype());
        EXPECT_EQ(std::wstring(c.layer), layer.get());
        EXPECT_EQ(c.color, pEntity->colorIndex());
        EXPECT_EQ(std::wstring(c.linetype), linetype.get());
        std::unique_ptr<AcDbEntity> pBack(AcDbEntity::cast(pEntity->isA()->create()));
        EXPECT_EQ(written, drawing.readAndWritten(*pBack, written));
    }
}

// A dimension of R12, without subclass markers: its points, its angles in degrees and its style by
// name are read as from the sections of later versions.
TEST(HostEntityFiling, DimensionWithoutMarkersReadsItsFields)
{
    NamedRecords drawing;
    AcDbRotatedDimension dim;
    const std::string record = dxfText(
        "8|0;2|*D1;3|Big;10|0;20|5;30|0;11|5;21|5.5;31|0;70|0;1|<>;13|1;23|0;33|0;14|10;24|0;34|0;"
        "15|0;25|0;35|0;16|0;26|0;36|0;50|30;53|10");
    HostDxfFiler in(AcDb::kFileFiler, &drawing.db);
    ASSERT_TRUE(in.setText(record));
    ASSERT_EQ(Acad::eOk, dim.dxfInFields(&in));
    EXPECT_EQ(AcGePoint3d(1, 0, 0), dim.xLine1Point());
    EXPECT_EQ(AcGePoint3d(10, 0, 0), dim.xLine2Point());
    EXPECT_EQ(AcGePoint3d(0, 5, 0), dim.dimLinePoint());
    EXPECT_EQ(AcGePoint3d(5, 5.5, 0), dim.textPosition());
    EXPECT_NEAR(kPi / 6, dim.rotation(), 1e-15);
    EXPECT_NEAR(kPi / 18, dim.textRotation(), 1e-15);
    EXPECT_EQ(drawing.big, dim.dimensionStyle());
}

// Records the stand-in wrote before it gave these kinds DXF's layout still read: a solid's own
// section, a leader's plane and count of 90 with its style by handle, dimensions with the
// extension-line points in the dimension's section, angles in radians and a rotated one's angle in
// a section of its own.
TEST(HostEntityFiling, RecordsOfTheStandInsEarlierLayoutsStillRead)
{
    const std::string entity = "100|AcDbEntity;8|0;6|ByLayer;62|256;370|-1;48|1;60|0;";
    const std::string dimension =
        entity +
        "100|AcDbDimension;13|1;23|0;33|0;14|10;24|2;34|0;10|0;20|5;30|0;11|5;21|5.5;"
        "31|0;53|0.25;210|0;220|0;230|1;340|0;1|<>;38|1.5;144|2;";
    AcDbSolid solid;
    AcDbLeader leader;
    AcDbAlignedDimension aligned;
    AcDbRotatedDimension rotated;
    const RecordOf cases[] = {
        {&solid, entity + "100|AcDbSolid;10|0;20|0;30|0;11|1;21|0;31|0;12|0;22|1;32|0;13|1;23|1;33|0;"
                          "210|0;220|0;230|1;39|0.5"},
        {&leader, entity + "100|AcDbLeader;10|1;20|2;30|0;210|0;220|0;230|1;90|2;10|0;20|0;30|0;10|2;20|1;"
                           "30|0;340|0;71|0;72|1;77|3"},
        {&aligned, dimension + "100|AcDbAlignedDimension"},
        {&rotated, dimension + "100|AcDbRotatedDimension;50|0.5"},
    };
    for (const auto& c : cases) {
        const std::wstring wide = c.pEntity->isA()->name();
        SCOPED_TRACE(std::string(wide.begin(), wide.end()));
        HostDxfFiler in;
        ASSERT_TRUE(in.setText(dxfText(c.record)));
        ASSERT_EQ(Acad::eOk, c.pEntity->dxfInFields(&in));
        EXPECT_TRUE(in.atEOF());
        // Written in the layout of now (with what the record held beyond the fields), it reads back
        // the same.
        HostDxfFiler out;
        ASSERT_EQ(Acad::eOk, c.pEntity->dxfOutFields(&out));
        std::unique_ptr<AcDbEntity> back(AcDbEntity::cast(c.pEntity->isA()->create()));
        HostDxfFiler again;
        ASSERT_TRUE(again.setText(out.text()));
        ASSERT_EQ(Acad::eOk, back->dxfInFields(&again));
        HostDxfFiler twice;
        ASSERT_EQ(Acad::eOk, back->dxfOutFields(&twice));
        EXPECT_EQ(out.text(), twice.text());
    }
    HostDxfFiler solidNow;
    ASSERT_EQ(Acad::eOk, solid.dxfOutFields(&solidNow));
    EXPECT_NE(std::string::npos, solidNow.text().find("100\nAcDbTrace\n")) << solidNow.text();
    EXPECT_NE(std::string::npos, solidNow.text().find(" 33\n0\n 39\n0.5\n")) << solidNow.text();
    AcGePoint3d corner;
    solid.getPointAt(2, corner);
    EXPECT_EQ(AcGePoint3d(0, 1, 0), corner);
    EXPECT_EQ(AcGePoint3d(1, 2, 0), leader.plane().pointOnPlane());
    EXPECT_EQ(2, leader.numVertices());
    EXPECT_EQ(AcGePoint3d(2, 1, 0), leader.vertexAt(1));
    EXPECT_FALSE(leader.hasArrowHead());
    EXPECT_TRUE(leader.isSplined());
    EXPECT_EQ(3, leader.dimclrd().colorIndex());
    for (AcDbDimension* pDim :
         {static_cast<AcDbDimension*>(&aligned), static_cast<AcDbDimension*>(&rotated)}) {
        EXPECT_EQ(AcGePoint3d(5, 5.5, 0), pDim->textPosition());
        EXPECT_EQ(0.25, pDim->textRotation());
        EXPECT_EQ(1.5, pDim->elevation());
        EXPECT_EQ(2.0, pDim->dimlfac());
    }
    EXPECT_EQ(AcGePoint3d(1, 0, 0), aligned.xLine1Point());
    EXPECT_EQ(AcGePoint3d(10, 2, 0), rotated.xLine2Point());
    EXPECT_EQ(0.5, rotated.rotation());
}

// A reference read by handle (a record of no name, as outside a drawing, or none) is written after an
// empty name, which a read takes with it: a later item of the name's or the handle's code stays an
// item the object keeps.
TEST(HostEntityFiling, ReferenceByHandleKeepsALaterItemOfTheNamesCode)
{
    auto readAndWritten = [](const std::string& text) {
        HostDxfFiler in, out;
        AcDbBlockReference ref;
        EXPECT_TRUE(in.setText(text));
        EXPECT_EQ(Acad::eOk, ref.dxfInFields(&in));
        EXPECT_EQ(Acad::eOk, ref.dxfOutFields(&out));
        return out.text();
    };
    const struct
    {
        const char* items;
        const char* kept;
    } cases[] = {{"2|Door;340|2A;2|256", "  2\n256\n"}, {"2|Door;340|0;340|2A", "340\n2A\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        const std::string first = readAndWritten(
            dxfText(std::string("100|AcDbEntity;8|0;100|AcDbBlockReference;") + c.items + ";10|1;20|2;30|0"));
        EXPECT_NE(std::string::npos, first.find(c.kept)) << first;
        EXPECT_EQ(first, readAndWritten(first));
    }
}

// What a record without markers kept goes back after the last section's fields, as that section's: a
// field of that section at its default is written before a kept item of its code (so that the next read
// takes the field's own), one of another section is not; saved again, the text is the same.
TEST(HostEntityFiling, RecordWithoutMarkersKeepsItsItemsInTheLastSection)
{
    const std::string line = "8|0;10|1;20|2;30|3;11|4;21|5;31|6;";
    for (const std::string& items : {line + "210|0;220|0;230|1;210|1;220|0;230|0", line + "62|256;62|5"}) {
        SCOPED_TRACE(items);
        HostDxfFiler in, out, again, twice;
        ASSERT_TRUE(in.setText(dxfText(items)));
        AcDbLine read, back;
        ASSERT_EQ(Acad::eOk, read.dxfInFields(&in));
        ASSERT_EQ(Acad::eOk, read.dxfOutFields(&out));
        ASSERT_TRUE(again.setText(out.text()));
        ASSERT_EQ(Acad::eOk, back.dxfInFields(&again));
        EXPECT_EQ(AcGeVector3d::kZAxis, back.normal());
        EXPECT_EQ(256, back.colorIndex());
        ASSERT_EQ(Acad::eOk, back.dxfOutFields(&twice));
        EXPECT_EQ(out.text(), twice.text());
    }
}

// A leader whose plane leans, turned and scaled, saved in the binary form, opens into a leader that
// saves the same: the unit normal read is the plane's, bit for bit.
TEST(HostEntityFiling, LeaningLeaderPlaneReadsBackBitForBit)
{
    AcDbLeader leader;
    leader.setPlane(AcGePlane(AcGePoint3d(1, 2, 0), AcGeVector3d(8, 0, 1)));
    leader.appendVertex(AcGePoint3d(1, 2, 0));
    leader.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin) *
                       AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin));
    const std::vector<unsigned char> first = dwgBytes(leader);
    HostDwgFiler in;
    in.setData(first);
    AcDbLeader back;
    ASSERT_EQ(Acad::eOk, back.dwgInFields(&in));
    EXPECT_EQ(first, dwgBytes(back));
}

// DXF counts a leader's vertices in a 16-bit group (76): a leader of as many as that holds reads
// back whole; one of more is not written, as its count would not read back.
TEST(HostEntityFiling, LeaderVerticesBeyondTheirCountsGroupAreNotWritten)
{
    NamedRecords drawing;
    for (const int n : {32767, 32768, 70000}) {
        SCOPED_TRACE(n);
        AcDbLeader leader;
        for (int i = 0; i < n; ++i) leader.appendVertex(AcGePoint3d(i, i % 7, 0));
        HostDxfFiler out(AcDb::kFileFiler, &drawing.db);
        const Acad::ErrorStatus es = leader.dxfOutFields(&out);
        if (n > 32767) {
            EXPECT_NE(Acad::eOk, es);
            continue;
        }
        ASSERT_EQ(Acad::eOk, es);
        HostDxfFiler in(AcDb::kFileFiler, &drawing.db);
        ASSERT_TRUE(in.setText(out.text()));
        AcDbLeader back;
        ASSERT_EQ(Acad::eOk, back.dxfInFields(&in));
        EXPECT_EQ(n, back.numVertices());
        EXPECT_EQ(AcGePoint3d(n - 1, (n - 1) % 7, 0), back.vertexAt(n - 1));
    }
}
