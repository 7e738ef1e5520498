// The product's own layers draw in the linetypes of the drawing they name: a record of the layer
// table naming a dashed linetype strokes what the object draws on it in that linetype's dashes,
// as the host program pictures it; a continuous one in whole lines. A record's traits ByBlock are
// the reference's that draws the object, as a host entity's are.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DxfItemsText.h"
#include "EntityFixture.h"
#include "GeomLayerSet.h"
#include "GeomMeasure.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "PlanPicture.h"
#include "VrexFitting.h"
#include "VrexLayerTable.h"

namespace {

class VrexLayerLinetypeDrawTest : public CEntityFixture
{};

// A drawing of R2000 holding the linetypes Continuous and DASHED (0.75: a dash of 0.5, a gap of
// 0.25), beside layer 0 the layer WIDE (red, 0.70 mm, DASHED), block B holding a line from (0, 2)
// to (10, 2) on layer 0 ByBlock in colour, lineweight and linetype, block C holding B so, and, in
// model space, a reference line of the true colour 0x010203 from (0, 0) to (10, 0).
const char kDrawing[] =
    "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 TABLES;"
    "0 TABLE;2 LTYPE;5 A0;330 0;100 AcDbSymbolTable;70 2;"
    "0 LTYPE;5 A1;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Continuous;70 0;3 ;72 65;"
    "73 0;40 0;"
    "0 LTYPE;5 A2;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 DASHED;70 0;3 __ __;72 65;"
    "73 2;40 0.75;49 0.5;74 0;49 -0.25;74 0;"
    "0 ENDTAB;0 TABLE;2 LAYER;5 A3;330 0;100 AcDbSymbolTable;70 2;"
    "0 LAYER;5 A4;330 A3;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 0;70 0;62 7;6 Continuous;"
    "0 LAYER;5 A6;330 A3;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 WIDE;70 0;62 1;6 DASHED;370 70;"
    "0 ENDTAB;0 TABLE;2 BLOCK_RECORD;5 A5;330 0;100 AcDbSymbolTable;70 3;"
    "0 BLOCK_RECORD;5 B1;330 A5;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
    "0 BLOCK_RECORD;5 B2;330 A5;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 B;"
    "0 BLOCK_RECORD;5 B3;330 A5;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 C;"
    "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
    "0 BLOCK;5 D0;330 B2;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 B;70 0;10 0;20 0;30 0;3 B;"
    "0 LINE;5 D1;330 B2;100 AcDbEntity;8 0;62 0;6 ByBlock;370 -2;100 AcDbLine;10 0;20 2;30 0;11 10;21 2;31 0;"
    "0 ENDBLK;5 D2;330 B2;100 AcDbEntity;8 0;100 AcDbBlockEnd;"
    "0 BLOCK;5 D3;330 B3;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 C;70 0;10 0;20 0;30 0;3 C;"
    "0 INSERT;5 D4;330 B3;100 AcDbEntity;8 0;62 0;6 ByBlock;370 -2;100 AcDbBlockReference;2 B;10 0;20 0;30 0;"
    "0 ENDBLK;5 D5;330 B3;100 AcDbEntity;8 0;100 AcDbBlockEnd;"
    "0 ENDSEC;0 SECTION;2 ENTITIES;"
    "0 LINE;5 C0;330 B1;100 AcDbEntity;8 0;420 66051;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0;"
    "0 ENDSEC;0 EOF";

// The connectors' record (9) of the duct table: shown in the colour, lineweight and linetype given,
// its pattern at the scale of the drawing's units.
struct ConnectorRecord
{
    int nColor;
    VrexDb::LineWeight nLineWeight;
    const wchar_t* szLinetype;
};

// The plan of the drawing read with the record so, a straight duct 40 long from (0, 30) on layer 0
// added to the block named (model space by default), and what add puts in then.
std::string DuctPlan(const ConnectorRecord& record, const wchar_t* szBlock = ACDB_MODEL_SPACE,
                     const std::function<void(AcDbDatabase&)>& add = {})
{
    const double s = CGeomMeasure::ScaleLength();
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfItemsText(kDrawing), &report));
    EXPECT_TRUE(report.damaged.empty());
    AcDbDatabase* pWorking = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    if (CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, &db)) {
        if (CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(pTable->setGeometry(), _OBJECTTYPE(9))) {
            pRecord->m_bVisible = 1;
            pRecord->m_nColor = record.nColor;
            pRecord->m_nLineWeight = record.nLineWeight;
            pRecord->m_strLineType = record.szLinetype;
            pRecord->m_fLineTypeScale = s;
        } else {
            ADD_FAILURE() << "no record 9";
        }
        pTable->close();
    }
    CVrexFitting* pFitting = new CVrexFitting;
    SampleStraight(*pFitting, CGeomPoint3d(0, 30 * s, 0), 40 * s, SampleDuct{20, 10, 2, 1.5});
    pFitting->setDatabaseDefaults(&db);  // on layer 0: the table's traits go on the entity's layer
    AcDbBlockTableRecord* pBlock = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(pBlock, blockNamed(db, szBlock), AcDb::kForWrite));
    if (pBlock != nullptr) {
        EXPECT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pFitting));
        pBlock->close();
    }
    pFitting->close();
    if (add) add(db);
    const std::string svg = planPicture(db);
    acdbHostApplicationServices()->setWorkingDatabase(pWorking);
    return svg;
}

}  // namespace

// The connectors' outlines of a straight duct, drawn in plan on the duct table's record 9, which
// names DASHED at the scale of the drawing's units (magenta, to be told apart): each outline is
// dashes of the pattern's length from its start. Named Continuous, each is one stroke.
TEST_F(VrexLayerLinetypeDrawTest, SubLayerNamingADashedLinetypeDrawsDashes)
{
    const double s = CGeomMeasure::ScaleLength();
    const struct
    {
        const wchar_t* szLinetype;
        bool bDashed;
    } aCases[] = {{L"DASHED", true}, {L"Continuous", false}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.bDashed ? "DASHED" : "Continuous");
        const std::string svg = DuctPlan({6, VrexDb::kLnWtByLayer, c.szLinetype});

        // The outlines of the ends across the duct (20 wide, each end's top and bottom) and of their
        // flanges (1.5 out).
        size_t outlines = 0, across = 0;
        for (const SvgStroke& stroke : svgStrokesInDrawing(svg, "#010203", 10.0)) {
            if (stroke.color != "#FF00FF") continue;
            ++outlines;
            if (!c.bDashed) {
                EXPECT_EQ(1u, stroke.pieces.size());
                continue;
            }
            ASSERT_LE(2u, stroke.pieces.size());
            across += stroke.pieces.size() > 20 ? 1 : 0;
            const SvgPoint start = stroke.pieces[0][0];
            for (size_t i = 0; i + 1 < stroke.pieces.size(); ++i) {
                EXPECT_NEAR(0.5 * s, stroke.length(i), 1e-6 * s) << i;
                const SvgPoint at = stroke.pieces[i][0];
                EXPECT_NEAR(0.75 * s * double(i), std::hypot(at.x - start.x, at.y - start.y), 1e-6 * s) << i;
            }
        }
        EXPECT_LE(c.bDashed ? 2u : 0u, across);
        EXPECT_LE(2u, outlines) << svg;
    }
}

// A record ByBlock in colour, lineweight and linetype draws the connectors' outlines in the traits
// of the reference that draws the duct, as the line of block B beside it takes them: an insert of B
// red (1) at 0.70 mm in DASHED; one ByLayer on WIDE (red, 0.70 mm, DASHED); an insert of C so,
// which holds B ByBlock. Outside any reference both draw as ever: black, the thinnest, whole. The
// outlines are found in the same plan with the record magenta.
TEST_F(VrexLayerLinetypeDrawTest, SubLayerByBlockTakesTheReferencesTraits)
{
    const double s = CGeomMeasure::ScaleLength();
    const double kWide = 0.70 * 96.0 / 25.4;  // pixels
    const struct
    {
        const char* szWhat;
        const wchar_t* szInsert;  // null for none
        const wchar_t* szLayer;
        bool bByLayer;
    } aCases[] = {
        {"an insert of its own traits", L"B", L"0", false},
        {"an insert ByLayer on its layer's", L"B", L"WIDE", true},
        {"an insert of a block that holds it", L"C", L"0", false},
        {"no insert", nullptr, L"0", false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        const bool bIn = c.szInsert != nullptr;
        auto add = [&c](AcDbDatabase& db) {
            AcDbEntity* pEntity = nullptr;
            if (c.szInsert == nullptr) {
                pEntity = new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(10, 2, 0));
                pEntity->setColorIndex(0);
                pEntity->setLineWeight(AcDb::kLnWtByBlock);
                pEntity->setLinetype(L"ByBlock");
            } else {
                pEntity = new AcDbBlockReference(AcGePoint3d::kOrigin, blockNamed(db, c.szInsert));
                if (!c.bByLayer) {
                    pEntity->setColorIndex(1);
                    pEntity->setLineWeight(AcDb::kLnWt070);
                    pEntity->setLinetype(L"DASHED");
                }
            }
            pEntity->setLayer(c.szLayer);
            AppendToModelSpace(&db, pEntity);
            pEntity->close();
        };
        const wchar_t* szHolder = bIn ? L"B" : ACDB_MODEL_SPACE;
        const std::vector<SvgStroke> marked = svgStrokesInDrawing(
            DuctPlan({6, VrexDb::kLnWtByLayer, L"Continuous"}, szHolder, add), "#010203", 10.0);
        const std::vector<SvgStroke> strokes = svgStrokesInDrawing(
            DuctPlan({0, VrexDb::kLnWtByBlock, L"ByBlock"}, szHolder, add), "#010203", 10.0);
        ASSERT_EQ(marked.size(), strokes.size());
        size_t lines = 0, outlines = 0;
        for (size_t i = 0; i < strokes.size(); ++i) {
            const SvgStroke& stroke = strokes[i];
            const bool bLine = std::fabs(stroke.pieces.at(0).at(0).y - 2) < 1e-6;
            if (!bLine && marked[i].color != "#FF00FF") continue;
            SCOPED_TRACE(bLine ? "the line" : "an outline");
            ++(bLine ? lines : outlines);
            EXPECT_EQ(bIn ? "#FF0000" : "#000000", stroke.color);
            EXPECT_NEAR(bIn ? kWide : 1.0, stroke.width, 1e-3);
            if (!bIn) {
                EXPECT_EQ(1u, stroke.pieces.size());
                continue;
            }
            const double fDash = bLine ? 0.5 : 0.5 * s;  // the line's scale is 1, the record's s
            EXPECT_LE(bLine ? 14u : 2u, stroke.pieces.size());
            for (size_t j = 0; j + 1 < stroke.pieces.size(); ++j)
                EXPECT_NEAR(fDash, stroke.length(j), 1e-6 * fDash);
        }
        EXPECT_EQ(1u, lines);
        EXPECT_LE(2u, outlines);
    }
}
