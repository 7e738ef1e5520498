// The product's own layers draw in the linetypes of the drawing they name: a record of the layer
// table naming a dashed linetype strokes what the object draws on it in that linetype's dashes,
// as the host program pictures it; a continuous one in whole lines.

#include <cmath>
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
// 0.25) and, in model space, a reference line of the true colour 0x010203 from (0, 0) to (10, 0).
const char kDrawing[] =
    "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 TABLES;"
    "0 TABLE;2 LTYPE;5 A0;330 0;100 AcDbSymbolTable;70 2;"
    "0 LTYPE;5 A1;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Continuous;70 0;3 ;72 65;"
    "73 0;40 0;"
    "0 LTYPE;5 A2;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 DASHED;70 0;3 __ __;72 65;"
    "73 2;40 0.75;49 0.5;74 0;49 -0.25;74 0;"
    "0 ENDTAB;0 TABLE;2 LAYER;5 A3;330 0;100 AcDbSymbolTable;70 1;"
    "0 LAYER;5 A4;330 A3;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 0;70 0;62 7;6 Continuous;"
    "0 ENDTAB;0 TABLE;2 BLOCK_RECORD;5 A5;330 0;100 AcDbSymbolTable;70 1;"
    "0 BLOCK_RECORD;5 B1;330 A5;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
    "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
    "0 LINE;5 C0;330 B1;100 AcDbEntity;8 0;420 66051;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0;"
    "0 ENDSEC;0 EOF";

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
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfItemsText(kDrawing), &report));
        ASSERT_TRUE(report.damaged.empty());
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, &db);
        ASSERT_NE(nullptr, pTable);
        CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(pTable->setGeometry(), _OBJECTTYPE(9));
        ASSERT_NE(nullptr, pRecord);
        pRecord->m_bVisible = 1;
        pRecord->m_nColor = 6;
        pRecord->m_strLineType = c.szLinetype;
        pRecord->m_fLineTypeScale = s;
        pTable->close();
        CVrexFitting* pFitting = new CVrexFitting;
        SampleStraight(*pFitting, CGeomPoint3d(0, 30 * s, 0), 40 * s, SampleDuct{20, 10, 2, 1.5});
        pFitting->setDatabaseDefaults(&db);  // on layer 0: the table's traits go on the entity's layer
        AppendToModelSpace(&db, pFitting);
        pFitting->close();

        const std::string svg = planPicture(db);
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);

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
