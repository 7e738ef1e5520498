// Entities whose points a drawing gives in their object coordinate system (circles, arcs, 2D solids,
// inserts and array inserts: the frame their extrusion fixes by the arbitrary-axis rule), as CAD
// programs write every mirrored one (extrusion 0,0,-1), and inserts scaled, mirrored and stretched by
// their scale factors. Each is drawn, measured, exploded and snapped to where ezdxf places it, moves
// with a transform as what it draws does, and is saved with the points, extrusion and scales it was
// read with, in both forms. The places expected are ezdxf's (its bounding boxes and its blocks'
// virtual entities) for the same records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DxfItemsText.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

const std::string kMirrored = "210 0;220 0;230 -1;";
const std::string kTilted = "210 0.6;220 0;230 0.8;";

// A drawing of block B, its base point (1, 0, 0), holding a line 2 long along x from the base point
// and an arc about it of radius 1 from 0 to 90 degrees, and of block C holding B at (5, 0, 0) of
// extrusion 0,0,-1 mirrored by its x scale; the entities given in model space.
std::string drawingOf(const std::string& entities)
{
    const std::string record = "100 AcDbSymbolTableRecord;";
    const std::string block = "100 AcDbEntity;8 0;100 AcDbBlockBegin;";
    const std::string end = "100 AcDbEntity;8 0;100 AcDbBlockEnd;";
    return dxfItemsText(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1027;9 $HANDSEED;5 400;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 10;330 2;" +
        record + "100 AcDbLayerTableRecord;2 0;70 0;62 7;6 Continuous;0 ENDTAB;" +
        "0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 3;"
        "0 BLOCK_RECORD;5 1F;330 1;" +
        record + "100 AcDbBlockTableRecord;2 *Model_Space;0 BLOCK_RECORD;5 1E;330 1;" + record +
        "100 AcDbBlockTableRecord;2 *Paper_Space;0 BLOCK_RECORD;5 30;330 1;" + record +
        "100 AcDbBlockTableRecord;2 B;0 BLOCK_RECORD;5 40;330 1;" + record +
        "100 AcDbBlockTableRecord;2 C;0 ENDTAB;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;0 BLOCK;5 20;330 1F;" +
        block + "2 *Model_Space;70 0;10 0;20 0;30 0;3 *Model_Space;0 ENDBLK;5 21;330 1F;" + end +
        "0 BLOCK;5 22;330 1E;" + block +
        "2 *Paper_Space;70 0;10 0;20 0;30 0;3 *Paper_Space;0 ENDBLK;5 23;330 1E;" + end +
        "0 BLOCK;5 31;330 30;" + block + "2 B;70 0;10 1;20 0;30 0;3 B;" +
        "0 LINE;5 32;330 30;100 AcDbEntity;8 0;100 AcDbLine;10 1;20 0;30 0;11 3;21 0;31 0;"
        "0 ARC;5 33;330 30;100 AcDbEntity;8 0;100 AcDbCircle;10 1;20 0;30 0;40 1;100 AcDbArc;50 0;51 90;"
        "0 ENDBLK;5 34;330 30;" +
        end + "0 BLOCK;5 41;330 40;" + block + "2 C;70 0;10 0;20 0;30 0;3 C;" +
        "0 INSERT;5 42;330 40;100 AcDbEntity;8 0;100 AcDbBlockReference;2 B;10 5;20 0;30 0;41 -1;" +
        kMirrored + "0 ENDBLK;5 43;330 40;" + end + "0 ENDSEC;0 SECTION;2 ENTITIES;" + entities +
        "0 ENDSEC;0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;0 ENDSEC;0 EOF");
}

// An entity of model space: its type, handle and owner, the entity's section on layer 0, then the items.
std::string entityOf(const std::string& type, const std::string& handle, const std::string& items)
{
    return "0 " + type + ";5 " + handle + ";330 1F;100 AcDbEntity;8 0;" + items;
}

struct Placed
{
    const char* what;
    std::string type, items;
    AcGePoint3d lo, hi;  // the box of what it draws, as ezdxf's
    AcDb::OsnapMode mode;
    std::vector<AcGePoint3d> snaps;  // among its snap points of the mode
    bool explodes;                   // into entities that fill the box (a block stretched unequally
                                     // would give its arc as an ellipse, which the host has not)
    bool stretches;                  // three times along y, it stays what it is (a circle would be an
                                     // ellipse, an insert turned 30 degrees sheared)
};

const Placed kPlaced[] = {
    {"mirrored circle",
     "CIRCLE",
     "100 AcDbCircle;10 20;20 0;30 0;40 3;" + kMirrored,
     AcGePoint3d(-23, -3, 0),
     AcGePoint3d(-17, 3, 0),
     AcDb::kOsModeCen,
     {AcGePoint3d(-20, 0, 0)},
     false,
     false},
    {"mirrored arc",
     "ARC",
     "100 AcDbCircle;10 20;20 0;30 0;40 3;" + kMirrored + "100 AcDbArc;50 0;51 90;",
     AcGePoint3d(-23, 0, 0),
     AcGePoint3d(-20, 3, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(-23, 0, 0), AcGePoint3d(-20, 3, 0)},
     false,
     false},
    {"mirrored solid",
     "SOLID",
     "100 AcDbTrace;10 10;20 0;30 0;11 12;21 0;31 0;12 10;22 2;32 0;13 12;23 2;33 0;" + kMirrored,
     AcGePoint3d(-12, 0, 0),
     AcGePoint3d(-10, 2, 0),
     AcDb::kOsModeEnd,
     {},  // a solid gives no snaps
     false,
     true},
    {"tilted circle",
     "CIRCLE",
     "100 AcDbCircle;10 20;20 0;30 4;40 3;" + kTilted,
     AcGePoint3d(0, 17, 1.4),
     AcGePoint3d(4.8, 23, 5),
     AcDb::kOsModeCen,
     {AcGePoint3d(2.4, 20, 3.2)},
     false,
     false},
    {"tilted arc",
     "ARC",
     "100 AcDbCircle;10 20;20 0;30 4;40 3;" + kTilted + "100 AcDbArc;50 0;51 90;",
     AcGePoint3d(0, 20, 3.2),
     AcGePoint3d(2.4, 23, 5),
     AcDb::kOsModeEnd,
     {AcGePoint3d(2.4, 23, 3.2), AcGePoint3d(0, 20, 5)},
     false,
     false},
    {"tilted solid",
     "SOLID",
     "100 AcDbTrace;10 10;20 0;30 1;11 12;21 0;31 1;12 10;22 2;32 1;13 12;23 2;33 1;" + kTilted,
     AcGePoint3d(-1, 10, 0.8),
     AcGePoint3d(0.6, 12, 2),
     AcDb::kOsModeEnd,
     {},
     false,
     true},
    {"mirrored insert, turned",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 20;20 0;30 0;50 30;" + kMirrored,
     AcGePoint3d(-20 - std::sqrt(3.0), 0, 0),
     AcGePoint3d(-19.5, 1, 0),
     AcDb::kOsModeIns,
     {AcGePoint3d(-20, 0, 0)},
     true,
     false},
    {"tilted insert",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 20;20 0;30 4;" + kTilted,
     AcGePoint3d(1.6, 20, 3.2),
     AcGePoint3d(2.4, 22, 3.8),
     AcDb::kOsModeEnd,
     {AcGePoint3d(2.4, 20, 3.2), AcGePoint3d(2.4, 22, 3.2)},
     true,
     true},
    {"mirrored array, turned and twice as long, of two rows and two columns",
     "INSERT",
     "100 AcDbMInsertBlock;2 B;10 20;20 0;30 0;41 2;50 90;70 2;71 2;44 100;45 10;" + kMirrored,
     AcGePoint3d(-20, 0, 0),
     AcGePoint3d(-9, 104, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(-20, 0, 0), AcGePoint3d(-20, 4, 0), AcGePoint3d(-20, 104, 0), AcGePoint3d(-10, 104, 0),
      AcGePoint3d(-9, 100, 0)},
     false,
     true},
    {"twice as long",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 0;20 10;30 0;41 2;",
     AcGePoint3d(0, 10, 0),
     AcGePoint3d(4, 11, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(0, 10, 0), AcGePoint3d(4, 10, 0), AcGePoint3d(2, 10, 0), AcGePoint3d(0, 11, 0)},
     false,
     true},
    {"mirrored by its x scale",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 0;20 10;30 0;41 -1;",
     AcGePoint3d(-2, 10, 0),
     AcGePoint3d(0, 11, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(-2, 10, 0), AcGePoint3d(-1, 10, 0), AcGePoint3d(0, 11, 0)},
     true,
     true},
    {"three times as high",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 0;20 10;30 0;42 3;",
     AcGePoint3d(0, 10, 0),
     AcGePoint3d(2, 13, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(2, 10, 0), AcGePoint3d(0, 13, 0)},
     false,
     true},
    {"mirrored by its x scale, turned, twice as deep",
     "INSERT",
     "100 AcDbBlockReference;2 B;10 0;20 10;30 0;41 -1;43 2;50 90;",
     AcGePoint3d(-1, 8, 0),
     AcGePoint3d(0, 10, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(0, 8, 0), AcGePoint3d(0, 9, 0), AcGePoint3d(-1, 10, 0)},
     true,
     true},
    {"mirrored insert in a block inserted mirrored, turned and twice as large",
     "INSERT",
     "100 AcDbBlockReference;2 C;10 0;20 -20;30 0;41 2;42 2;43 2;50 90;" + kMirrored,
     AcGePoint3d(0, -30, 0),
     AcGePoint3d(2, -26, 0),
     AcDb::kOsModeEnd,
     {AcGePoint3d(0, -30, 0), AcGePoint3d(0, -26, 0), AcGePoint3d(2, -30, 0), AcGePoint3d(0, -28, 0)},
     true,
     true},
};

std::string handleOf(size_t i)
{
    return "A" + std::to_string(i);
}

std::string placedDrawing()
{
    std::string entities;
    for (size_t i = 0; i < std::size(kPlaced); ++i)
        entities += entityOf(kPlaced[i].type, handleOf(i), kPlaced[i].items);
    return drawingOf(entities);
}

// The box of the points of what the entity draws (its circles and arcs by their chords).
AcDbExtents drawnBox(AcDbEntity* pEnt)
{
    HostWorldDraw wd;
    pEnt->worldDraw(&wd);
    AcDbExtents box;
    for (const HostGiPrimitive& p : wd.recording().primitives())
        for (const AcGePoint3d& q : p.outline()) box.addPoint(q);
    return box;
}

::testing::AssertionResult sameBox(const AcDbExtents& box, const AcGePoint3d& lo, const AcGePoint3d& hi,
                                   double tol = 1e-6)
{
    if (box.minPoint().distanceTo(lo) <= tol && box.maxPoint().distanceTo(hi) <= tol)
        return ::testing::AssertionSuccess();
    const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", " << b.z
           << "), not (" << lo.x << ", " << lo.y << ", " << lo.z << ") to (" << hi.x << ", " << hi.y << ", "
           << hi.z << ")";
}

bool holds(const AcGePoint3dArray& pts, const AcGePoint3d& p)
{
    for (int i = 0; i < pts.length(); ++i)
        if (pts[i].distanceTo(p) < 1e-6) return true;
    return false;
}

// A value of DXF text as a number of seventeen digits where it is one (a save writes so what it
// read as 0.6), else as it stands.
std::string valueOf(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != 0) return text;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The items of the record of the handle in DXF text, from its type on.
std::vector<std::string> recordOf(const std::string& dxf, const std::string& handle)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::vector<std::string> record, found;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            if (record.size() > 1 && record[1] == "5 " + handle) found = record;
            record.clear();
        }
        record.push_back(std::to_string(item.code) + " " + valueOf(std::string(item.value)));
    }
    return found;
}

std::string saved(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

void readClean(AcDbDatabase& db, const std::string& bytes)
{
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << std::string(line.begin(), line.end());
}

}  // namespace

// What each draws, its extents and the pieces it explodes into fill ezdxf's box; its snaps are where
// ezdxf's points are. A reference whose unequal scales make its block's arc an ellipse explodes into
// nothing.
TEST(HostObjectCoordinates, EntitiesAreDrawnMeasuredExplodedAndSnappedToWhereTheirFrameAndScalePlaceThem)
{
    AcDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(readClean(db, placedDrawing()));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(std::size(kPlaced), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Placed& c = kPlaced[i];
        SCOPED_TRACE(c.what);
        AcDbEntity* pEnt = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
        EXPECT_TRUE(sameBox(drawnBox(pEnt), c.lo, c.hi));
        AcDbExtents extents;
        EXPECT_EQ(Acad::eOk, pEnt->getGeomExtents(extents));
        EXPECT_TRUE(sameBox(extents, c.lo, c.hi));

        AcGePoint3dArray snaps;
        AcDbIntArray geomIds;
        EXPECT_EQ(Acad::eOk, pEnt->getOsnapPoints(c.mode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                                  snaps, geomIds));
        for (const AcGePoint3d& p : c.snaps)
            EXPECT_TRUE(holds(snaps, p)) << p.x << ", " << p.y << ", " << p.z;

        AcDbVoidPtrArray pieces;
        if (c.explodes) {
            EXPECT_EQ(Acad::eOk, pEnt->explode(pieces));
            AcDbExtents box;
            for (int k = 0; k < pieces.length(); ++k) {
                std::unique_ptr<AcDbEntity> pPiece(static_cast<AcDbEntity*>(pieces[k]));
                AcDbExtents e;
                EXPECT_EQ(Acad::eOk, pPiece->getGeomExtents(e));
                box.addExt(e);
                const AcDbExtents drawn = drawnBox(pPiece.get());
                EXPECT_TRUE(sameBox(e, drawn.minPoint(), drawn.maxPoint()));
            }
            EXPECT_TRUE(sameBox(box, c.lo, c.hi));
        } else if (AcDbBlockReference::cast(pEnt)) {
            // Its arc would be an ellipse: nothing is given rather than an arc out of place.
            EXPECT_EQ(Acad::eNotApplicable, pEnt->explode(pieces));
            EXPECT_EQ(0, pieces.length());
        }
        pEnt->close();
    }
}

// Each entity, moved, turned about another axis, scaled or mirrored, draws what it drew taken through
// the same transform. A stretch along y stretches a solid and an insert whose axes it keeps square; a
// circle or an arc it would make an ellipse, and an insert turned 30 degrees it would shear, stay as
// they are.
TEST(HostObjectCoordinates, EntitiesMoveWithATransformAsWhatTheyDraw)
{
    AcGeMatrix3d mirror;  // in the plane x = 5
    mirror.entry[0][0] = -1.0;
    mirror.entry[0][3] = 10.0;
    AcGeMatrix3d stretch;
    stretch.entry[1][1] = 3.0;
    const struct
    {
        const char* what;
        AcGeMatrix3d m;
    } transforms[] = {
        {"moved", AcGeMatrix3d::translation(AcGeVector3d(3, -4, 5))},
        {"turned about x", AcGeMatrix3d::rotation(0.5, AcGeVector3d::kXAxis, AcGePoint3d(1, 2, 3))},
        {"scaled", AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 1, 0))},
        {"mirrored", mirror},
        {"stretched", stretch},
    };
    AcDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(readClean(db, placedDrawing()));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(std::size(kPlaced), ids.size());
    for (const auto& t : transforms) {
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(std::string(t.what) + " " + kPlaced[i].what);
            AcDbEntity* pEnt = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
            std::unique_ptr<AcDbEntity> pCopy(AcDbEntity::cast(pEnt->clone()));
            pEnt->close();
            ASSERT_TRUE(pCopy);
            HostWorldDraw before;
            pCopy->worldDraw(&before);
            AcDbExtents expected;
            for (const HostGiPrimitive& p : before.recording().primitives())
                for (const AcGePoint3d& q : p.outline()) expected.addPoint(t.m * q);
            const AcDbExtents unmoved = drawnBox(pCopy.get());
            if (&t == &transforms[4] && !kPlaced[i].stretches) {
                EXPECT_EQ(Acad::eNotApplicable, pCopy->transformBy(t.m));
                EXPECT_TRUE(sameBox(drawnBox(pCopy.get()), unmoved.minPoint(), unmoved.maxPoint()));
                continue;
            }
            ASSERT_EQ(Acad::eOk, pCopy->transformBy(t.m));
            // Circles are drawn by chords from another start: within their sag.
            EXPECT_TRUE(sameBox(drawnBox(pCopy.get()), expected.minPoint(), expected.maxPoint(), 0.05));
        }
    }
}

// Saved, the records give the points, extrusion and scales they were read with, item for item, in
// DXF and through the binary form.
TEST(HostObjectCoordinates, EntitiesAreSavedAsReadInBothForms)
{
    const std::string text = placedDrawing();
    AcDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(readClean(db, text));
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    AcDbDatabase throughDwg(false, true);
    ASSERT_NO_FATAL_FAILURE(readClean(throughDwg, saved(db, ZHostDrawing::kDwg)));
    EXPECT_EQ(dxf, saved(throughDwg, ZHostDrawing::kDxf));
    for (size_t i = 0; i < std::size(kPlaced); ++i) {
        SCOPED_TRACE(kPlaced[i].what);
        const std::vector<std::string> read = recordOf(text, handleOf(i));
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read, recordOf(dxf, handleOf(i)));
    }
}

// What a program gives in world coordinates (a circle's centre, a solid's corners, an insert's
// position) is where the entity stands whatever its normal, and is saved in the normal's frame.
TEST(HostObjectCoordinates, WorldPointsOfTheInterfaceAreSavedInTheEntitysFrame)
{
    const AcGeVector3d down(0, 0, -1);
    AcDbCircle circle(AcGePoint3d(-20, 0, 5), down, 3);
    AcDbArc arc;
    ASSERT_EQ(Acad::eOk, arc.setNormal(down));
    ASSERT_EQ(Acad::eOk, arc.setCenter(AcGePoint3d(-20, 0, 5)));
    AcDbSolid solid(AcGePoint3d(-10, 0, 5), AcGePoint3d(-12, 0, 5), AcGePoint3d(-10, 2, 5));
    ASSERT_EQ(Acad::eOk, solid.setNormal(down));
    AcDbBlockReference ref(AcGePoint3d(-20, 0, 5), AcDbObjectId());
    ASSERT_EQ(Acad::eOk, ref.setNormal(down));
    EXPECT_TRUE(circle.center().isEqualTo(AcGePoint3d(-20, 0, 5)));
    EXPECT_TRUE(arc.center().isEqualTo(AcGePoint3d(-20, 0, 5)));
    AcGePoint3d corner;
    ASSERT_EQ(Acad::eOk, solid.getPointAt(1, corner));
    EXPECT_TRUE(corner.isEqualTo(AcGePoint3d(-12, 0, 5)));
    EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(-20, 0, 5)));
    const struct
    {
        AcDbEntity* pEnt;
        const char* point;  // the first point's items as saved
    } cases[] = {
        {&circle, "10 20;20 0;30 -5;"},
        {&arc, "10 20;20 0;30 -5;"},
        {&solid, "10 10;20 0;30 -5;"},
        {&ref, "10 20;20 0;30 -5;"},
    };
    for (const auto& c : cases) {
        HostDxfFiler f;
        ASSERT_EQ(Acad::eOk, c.pEnt->dxfOutFields(&f));
        EXPECT_NE(std::string::npos, f.text().find(dxfItemsText(c.point))) << f.text();
    }
}

// A reference's binary record gives its scale factors last, after its normal: a record filed before
// it did (an insert's, an array's, alone or followed by what a class built on it files) reads at the
// block's own size and leaves what follows it to be read; one of this form reads its scale.
TEST(HostObjectCoordinates, ReferencesFiledBeforeTheirScaleFactorsReadAtTheBlocksOwnSize)
{
    AcDbBlockReference insert(AcGePoint3d(1, 2, 3), AcDbObjectId());
    AcDbMInsertBlock array;
    ASSERT_EQ(Acad::eOk, array.setColumns(2));
    for (AcDbBlockReference* pRef : {&insert, static_cast<AcDbBlockReference*>(&array)}) {
        SCOPED_TRACE(std::string(pRef == &insert ? "insert" : "array"));
        ASSERT_EQ(Acad::eOk, pRef->transformBy(AcGeMatrix3d::scaling(2.0)));
        const AcGePoint3d at = pRef->position();
        HostDwgFiler out;
        ASSERT_EQ(Acad::eOk, pRef->dwgOutFields(&out));
        const std::vector<std::pair<HostDwgFiler::Type, size_t>> values = out.layout();
        ASSERT_FALSE(values.empty());
        ASSERT_EQ(HostDwgFiler::kTVector3d, values.back().first);
        const std::vector<unsigned char> whole = out.data();
        const std::vector<unsigned char> older(whole.begin(), whole.begin() + long(values.back().second));
        for (const bool followed : {false, true}) {
            std::unique_ptr<AcDbBlockReference> pRead(AcDbBlockReference::cast(pRef->isA()->create()));
            ASSERT_TRUE(pRead);
            HostDwgFiler data;
            std::vector<unsigned char> bytes = older;
            if (followed) {
                HostDwgFiler next;
                ASSERT_EQ(Acad::eOk, next.writeInt8(7));
                bytes.insert(bytes.end(), next.data().begin(), next.data().end());
            }
            data.setData(bytes);
            ASSERT_EQ(Acad::eOk, pRead->dwgInFields(&data));
            EXPECT_TRUE(pRead->position().isEqualTo(at));
            EXPECT_TRUE(pRead->blockTransform().isEqualTo(AcGeMatrix3d::translation(at.asVector())));
            Adesk::Int8 rest = 0;
            if (followed) {
                EXPECT_EQ(Acad::eOk, data.readInt8(&rest));
            }
            EXPECT_EQ(followed ? 7 : 0, rest);
        }
        std::unique_ptr<AcDbBlockReference> pRead(AcDbBlockReference::cast(pRef->isA()->create()));
        HostDwgFiler data;
        data.setData(whole);
        ASSERT_EQ(Acad::eOk, pRead->dwgInFields(&data));
        EXPECT_TRUE(pRead->blockTransform().isEqualTo(pRef->blockTransform()));
        EXPECT_FALSE(pRead->blockTransform().isEqualTo(AcGeMatrix3d::translation(at.asVector())));
    }
}
