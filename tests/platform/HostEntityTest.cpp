/*
 * Exercises the host's drawing entities from outside: objects are built in memory, then saved and
 * read back, cloned, drawn, exploded, snapped to, intersected or measured, and the results
 * compared with values worked out by hand. Tests that need layers or blocks share a fixture that
 * makes a fresh database with a small block before the test runs and closes what it opened. Saving
 * goes through in-memory filers whose output feeds straight into a second object. Drawing goes
 * into a recorder whose list of primitives is checked by position, so the order in which an entity
 * draws its parts matters to these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/entities.h"
#include "host/gi.h"
#include "host/hooks.h"
#include "host/services.h"

namespace {

const double kPi = 3.14159265358979323846;

// Writes an object through the DWG filer and reads it into another.
template <class T>
Acad::ErrorStatus dwgRoundTrip(const T& from, T& to)
{
    // The first failing status, of the write or of the read, is what the caller gets. Data left
    // unread after a successful read is not noticed here.
    HostDwgFiler out;
    Acad::ErrorStatus es = from.dwgOutFields(&out);
    if (es != Acad::eOk) return es;
    HostDwgFiler in;
    in.setData(out.data());
    return to.dwgInFields(&in);
}
// The DXF counterpart writes without a database and reads with pDb, because a layer or block name
// in the text can be turned into an id only by a database that has it. The text is handed out
// through pText before the read, so a caller can look at it even when the read fails. Text the
// filer does not accept is answered with eInvalidInput.
template <class T>
Acad::ErrorStatus dxfRoundTrip(const T& from, T& to, std::string* pText = nullptr,
                               AcDbDatabase* pDb = nullptr)
{
    HostDxfFiler out;
    Acad::ErrorStatus es = from.dxfOutFields(&out);
    if (es != Acad::eOk) return es;
    if (pText) *pText = out.text();
    // DXF names layers and blocks: the database read into has them.
    HostDxfFiler in(AcDb::kFileFiler, pDb);
    if (!in.setText(out.text())) return Acad::eInvalidInput;
    return to.dxfInFields(&in);
}

// What the host keeps of a block reference derived by an application that
// files the host's part first and then its own (in DXF, its own section).
struct AppBlockRef : AcDbBlockReference
{
    Adesk::Int32 own = 0;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override
    {
        Acad::ErrorStatus es = AcDbBlockReference::dwgOutFields(f);
        // The application's number goes in after the host's part and only when that part was
        // written. The DWG calls here carry no group code, so position alone tells the reader what
        // the value is, and both directions must keep this order.
        return es == Acad::eOk ? f->writeInt32(own) : es;
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override
    {
        Acad::ErrorStatus es = AcDbBlockReference::dwgInFields(f);
        return es == Acad::eOk ? f->readInt32(&own) : es;
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override
    {
        Acad::ErrorStatus es = AcDbBlockReference::dxfOutFields(f);
        // The marker has to stand before the value, since dxfInFields looks for it to know that
        // the host's part has ended and its own section begins.
        if (es == Acad::eOk) es = f->writeString(AcDb::kDxfSubclass, L"AppBlockRef");
        return es == Acad::eOk ? f->writeInt32(AcDb::kDxfInt32, own) : es;
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override
    {
        Acad::ErrorStatus es = AcDbBlockReference::dxfInFields(f);
        if (es != Acad::eOk) return es;
        // This holds only if the host's read stopped right after its own sections. Had it taken
        // the application's section as items of its own, the marker would be gone and the read
        // would fail here.
        if (!f->atSubclassData(L"AppBlockRef")) return Acad::eDwgObjectImproperlyRead;
        resbuf rb;
        // Takes the next item whatever its group code, which works because dxfOutFields puts
        // exactly one item after the marker. A second field would need the codes told apart or a
        // fixed order.
        es = f->readResBuf(&rb);
        if (es == Acad::eOk) own = rb.resval.rlong;
        return es;
    }
};

// The same, filing through the entity base as some applications do: the host
// part is the same whichever host base is called.
struct EntityFiledBlockRef : AcDbBlockReference
{
    // The qualified call does not dispatch back to the block reference's override, so the block,
    // position and rotation survive only if the entity base files the data of the whole host
    // object. The DXF pair is not overridden and still goes through the block reference.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override { return AcDbEntity::dwgOutFields(f); }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override { return AcDbEntity::dwgInFields(f); }
};

// Common ground for the tests that need a drawing. A new instance is made for each test, so
// changes to the database do not leak from one to the next. The ids stay valid after SetUp closes
// the objects, and tests open what they need again through them.
struct HostEntities : ::testing::Test
{
    AcDbDatabase db;
    AcDbObjectId modelId, blockId, layerId;
    void SetUp() override
    {
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
        ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, modelId));
        // A block "B" with a line from its origin (1, 0, 0) along x, and a circle.
        AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
        pBlock->setName(L"B");
        // The origin is deliberately not zero: a reference must subtract it before it turns and
        // places the block, and with an origin of (0, 0, 0) a missing subtraction would not show.
        pBlock->setOrigin(AcGePoint3d(1, 0, 0));
        ASSERT_EQ(Acad::eOk, pTable->add(blockId, pBlock));
        AcDbEntity* parts[2] = {new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0)),
                                new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5)};
        for (AcDbEntity* pPart : parts) {
            // Appending hands the entity to the database, so it is closed afterwards and not
            // deleted.
            ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pPart));
            pPart->close();
        }
        pBlock->close();
        pTable->close();
        AcDbLayerTable* pLayers = nullptr;
        ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForRead));
        pLayers->getAt(L"0", layerId);
        pLayers->close();
    }
};

}  // namespace

TEST_F(HostEntities, EntityPartAndLineRoundTripThroughBothFilers)
{
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    line.setLayer(layerId);
    AcCmColor c;
    c.setRGB(10, 20, 30);
    line.setColor(c);
    line.setLineWeight(AcDb::kLnWt050);
    line.setLinetypeScale(2.5);
    line.setVisibility(AcDb::kInvisible);
    // Pass 0 goes through the DWG filer and pass 1 through the DXF filer, with the same
    // expectations for both. Only the DXF read is given the database, as it has the layer's name
    // to resolve, where the DWG pass must give back the same id without one.
    for (int pass = 0; pass < 2; ++pass) {
        AcDbLine back;
        std::string text;
        ASSERT_EQ(Acad::eOk, pass ? dxfRoundTrip(line, back, &text, &db) : dwgRoundTrip(line, back)) << pass;
        EXPECT_EQ(AcGePoint3d(1, 2, 3), back.startPoint());
        EXPECT_EQ(AcGePoint3d(4, 5, 6), back.endPoint());
        EXPECT_EQ(layerId, back.layerId());
        EXPECT_TRUE(back.color().isByColor());
        EXPECT_EQ(20, back.color().green());
        EXPECT_EQ(AcDb::kLnWt050, back.lineWeight());
        EXPECT_DOUBLE_EQ(2.5, back.linetypeScale());
        EXPECT_EQ(AcDb::kInvisible, back.visibility());
        if (pass) {
            // As DXF has it: the layer by name, the true colour beside no index.
            EXPECT_NE(std::string::npos, text.find("100\nAcDbEntity\n  8\n0\n"));
            // The true colour is one number, red * 65536 + green * 256 + blue: 10 * 65536 + 20 *
            // 256 + 30 = 660510.
            EXPECT_NE(std::string::npos, text.find("420\n660510\n"));
            EXPECT_EQ(std::string::npos, text.find(" 62\n"));
            EXPECT_NE(std::string::npos, text.find("100\nAcDbLine\n"));
        }
    }
}

TEST_F(HostEntities, ClonesCarryTheirGeometry)
{
    AcDbArc arc(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2.0, 0.5, 2.0);
    arc.setColorIndex(4);
    // A clone belongs to the caller, hence the smart pointer; the cast gives null, and the next
    // assertion fails, if the clone is of another class.
    std::unique_ptr<AcDbArc> a(AcDbArc::cast(arc.clone()));
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(2.0, a->radius());
    EXPECT_DOUBLE_EQ(2.0, a->endAngle());
    EXPECT_EQ(4, a->colorIndex());

    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    pl.addVertexAt(1, AcGePoint2d(2, 0));
    // Inserting at index 1 moves (2, 0) to index 2 and leaves vertex 0 with its bulge of 1.0,
    // which the clone is then asked for.
    pl.addVertexAt(1, AcGePoint2d(1, -1));  // inserted between
    pl.setClosed(true);
    std::unique_ptr<AcDbPolyline> p(AcDbPolyline::cast(pl.clone()));
    ASSERT_TRUE(p);
    ASSERT_EQ(3u, p->numVerts());
    AcGePoint2d v;
    p->getPointAt(1, v);
    EXPECT_EQ(AcGePoint2d(1, -1), v);
    double bulge = 0;
    p->getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(1.0, bulge);
    EXPECT_TRUE(p->isClosed());

    AcDbMText text;
    text.setContents(L"A\\PBC");
    text.setLocation(AcGePoint3d(5, 5, 0));
    text.setTextHeight(2.0);
    std::unique_ptr<AcDbMText> t(AcDbMText::cast(text.clone()));
    ASSERT_TRUE(t);
    // The contents come back in a buffer of the caller's own, which is released with acutDelBuffer
    // and not with delete.
    ACHAR* s = t->contents();
    EXPECT_STREQ(L"A\\PBC", s);
    acutDelBuffer(s);
    // No attachment was set above, so this also pins the default of a new text.
    EXPECT_EQ(AcDbMText::kTopLeft, t->attachment());
    EXPECT_DOUBLE_EQ(2.0, t->textHeight());
}

TEST_F(HostEntities, DerivedObjectsKeepTheHostDataAcrossSaveAndOpen)
{
    AppBlockRef ref;
    ref.setBlockTableRecord(blockId);
    ref.setPosition(AcGePoint3d(10, 20, 0));
    ref.setRotation(0.75);
    ref.setNormal(AcGeVector3d(0, 1, 1));
    ref.setLayer(layerId);
    ref.own = 42;
    for (int pass = 0; pass < 2; ++pass) {
        AppBlockRef back;
        // Naming AcDbObject as the template argument makes the round trip call through the base
        // class, as code that knows nothing of the derived type would. The application's part is
        // then filed only through virtual dispatch.
        ASSERT_EQ(Acad::eOk, pass ? dxfRoundTrip<AcDbObject>(ref, back, nullptr, &db)
                                  : dwgRoundTrip<AcDbObject>(ref, back));
        EXPECT_EQ(blockId, back.blockTableRecord());
        EXPECT_EQ(AcGePoint3d(10, 20, 0), back.position());
        EXPECT_NEAR(0.75, back.rotation(), 1e-14);  // DXF has it in degrees
        // The normal was set with length sqrt(2) and is expected back as a unit vector, so the
        // comparison normalizes its own side.
        EXPECT_TRUE(back.normal().isEqualTo(AcGeVector3d(0, 1, 1).normal()));
        EXPECT_EQ(layerId, back.layerId());
        EXPECT_EQ(42, back.own);
    }

    EntityFiledBlockRef viaEntity;
    viaEntity.setBlockTableRecord(blockId);
    viaEntity.setPosition(AcGePoint3d(1, 2, 3));
    viaEntity.setRotation(0.5);
    EntityFiledBlockRef viaEntityBack;
    ASSERT_EQ(Acad::eOk, dwgRoundTrip<AcDbObject>(viaEntity, viaEntityBack));
    EXPECT_EQ(blockId, viaEntityBack.blockTableRecord());
    EXPECT_EQ(AcGePoint3d(1, 2, 3), viaEntityBack.position());
    EXPECT_DOUBLE_EQ(0.5, viaEntityBack.rotation());

    // Neither a layer nor a dimension style is set on this dimension, so nothing compared below
    // needs a name resolved, and the DXF pass does without a database.
    AcDbRotatedDimension dim;
    dim.setXLine1Point(AcGePoint3d(0, 0, 0));
    dim.setXLine2Point(AcGePoint3d(4, 3, 0));
    dim.setDimLinePoint(AcGePoint3d(0, 5, 0));
    dim.setTextPosition(AcGePoint3d(2, 5, 0));
    dim.setTextRotation(0.1);
    dim.setRotation(kPi / 2);
    dim.setDimlfac(2.0);
    dim.setDimensionText(L"<> mm");
    for (int pass = 0; pass < 2; ++pass) {
        AcDbRotatedDimension back;
        ASSERT_EQ(Acad::eOk, pass ? dxfRoundTrip(dim, back) : dwgRoundTrip(dim, back));
        EXPECT_EQ(AcGePoint3d(4, 3, 0), back.xLine2Point());
        EXPECT_EQ(AcGePoint3d(0, 5, 0), back.dimLinePoint());
        EXPECT_EQ(AcGePoint3d(2, 5, 0), back.textPosition());
        EXPECT_DOUBLE_EQ(0.1, back.textRotation());
        EXPECT_DOUBLE_EQ(kPi / 2, back.rotation());
        EXPECT_DOUBLE_EQ(2.0, back.dimlfac());
        // The dimension line runs at 90 degrees, so of the offset (4, 3) between the points only
        // the 3 along y is measured; the factor of 2 makes it 6.
        EXPECT_NEAR(6.0, back.measurement(), 1e-12);  // 3 along y, times 2
    }
}

TEST_F(HostEntities, DamagedRecordsFailWithoutHarm)
{
    AcDbPolyline pl;
    for (unsigned i = 0; i < 3; ++i) pl.addVertexAt(i, AcGePoint2d(i, i * i));
    HostDwgFiler out;
    ASSERT_EQ(Acad::eOk, pl.dwgOutFields(&out));
    // A complete write is counted first, so that the loop reaches each call once and goes no
    // further. A failure set for a later call would never happen, the write would succeed and the
    // expectation would fail.
    const int calls = out.callCount();
    // A write that fails at any call answers a failure.
    for (int n = 1; n <= calls; ++n) {
        HostDwgFiler f;
        f.failAt(n, Acad::eFilerError, false);
        EXPECT_NE(Acad::eOk, pl.dwgOutFields(&f)) << n;
    }
    // A record cut short at any length fails to read.
    std::vector<unsigned char> bytes = out.data();
    // The cuts are sampled at every seventh byte, beginning with an empty record. The whole length
    // is never tried, since a record of that length is complete and reads well.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        HostDwgFiler in;
        in.setData(std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(cut)));
        AcDbPolyline back;
        EXPECT_NE(Acad::eOk, back.dwgInFields(&in)) << cut;
    }
    // A huge vertex count allocates nothing up front and fails at the first missing vertex.
    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, pl.dxfOutFields(&dxf));
    std::string text = dxf.text();
    // Group 90 holds the vertex count, here 3. The pattern is exactly six characters long, line
    // breaks included, which is the length the replacement below takes out.
    size_t at = text.find(" 90\n3\n");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 6, " 90\n2000000000\n");
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(text));
    AcDbPolyline back;
    // The text still holds three vertices, so the reader has to run into the end of the data while
    // looking for the fourth. Reserving room for two billion first could exhaust memory before
    // that.
    EXPECT_EQ(Acad::eEndOfObject, back.dxfInFields(&in));
    // A negative count reads as an empty polyline.
    text = dxf.text();
    // The record is cut right after the count, so no vertices follow that a reader could stumble
    // over. The read must succeed and leave nothing in the polyline.
    std::string head = text.substr(0, text.find(" 90\n3\n")) + " 90\n-4\n";
    HostDxfFiler shortIn;
    ASSERT_TRUE(shortIn.setText(head));
    AcDbPolyline empty;
    EXPECT_EQ(Acad::eOk, empty.dxfInFields(&shortIn));
    EXPECT_EQ(0u, empty.numVerts());
}

TEST_F(HostEntities, EntitiesDrawTheirPrimitives)
{
    HostWorldDraw wd;
    AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)).worldDraw(&wd);
    AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0, 0.0, kPi / 2).worldDraw(&wd);
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0));
    pl.addVertexAt(1, AcGePoint2d(2, 0), 1.0);  // a half circle to (2, 2)
    pl.addVertexAt(2, AcGePoint2d(2, 2));
    pl.worldDraw(&wd);
    AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0))
        .worldDraw(&wd);
    // This is a reference to the recorder's own list, so after the recording is cleared further
    // down it shows what is drawn next. The five items are one for the line, one for the arc, two
    // for the polyline, whose straight and curved segments are recorded apart, and one for the
    // solid.
    const auto& items = wd.recording().primitives();
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(HostGiPrimitive::kPolyline, items[0].kind);
    EXPECT_NEAR(kPi / 2, items[1].sweep, 1e-12);
    EXPECT_EQ(HostGiPrimitive::kPolyline, items[2].kind);
    EXPECT_EQ(HostGiPrimitive::kArc, items[3].kind);
    // A bulge is the tangent of a quarter of the sweep, so 1.0 gives 4 * atan(1) = pi. The chord
    // from (2, 0) to (2, 2) is then a diameter and its middle, (2, 1), the centre.
    EXPECT_TRUE(items[3].center.isEqualTo(AcGePoint3d(2, 1, 0), AcGeTol()));
    EXPECT_NEAR(kPi, items[3].sweep, 1e-12);
    // The solid's outline runs 0, 1, 3, 2, filled.
    EXPECT_EQ(HostGiPrimitive::kPolygon, items[4].kind);
    // The third point of the outline is the solid's fourth corner. Joined in the order in which
    // they were given, the corners would make a bow tie instead of a square.
    EXPECT_EQ(AcGePoint3d(1, 1, 0), items[4].points[2]);
    EXPECT_EQ(kAcGiFillAlways, items[4].traits.fillType);
    EXPECT_EQ(kAcGiFillNever, wd.subEntityTraits().fillType());  // restored

    // Text: one primitive per line, the top-left corner at the location.
    wd.recording().clear();
    AcDbMText text;
    text.setContents(L"{\\fArial|b0|i0|c0|p34;AB}\\PCDE");
    text.setTextHeight(2.0);
    text.setLocation(AcGePoint3d(0, 10, 0));
    // A character counts 0.6 of the text height in width, and the widest line decides: CDE has
    // three, so 3 * 0.6 * 2 = 3.6. Format codes add nothing.
    EXPECT_DOUBLE_EQ(3 * 0.6 * 2.0, text.actualWidth());
    EXPECT_DOUBLE_EQ(2.0 * (1 + 5.0 / 3.0), text.actualHeight());
    text.worldDraw(&wd);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(L"AB", items[0].text);
    // The recorded point is the lower left of the line: the top of the text is at y = 10 and the
    // letters are 2 high, so it lies at y = 8.
    EXPECT_EQ(AcGePoint3d(0, 8, 0), items[0].points[0]);
    EXPECT_EQ(L"CDE", items[1].text);
    text.setAttachment(AcDbMText::kBottomRight);
    AcDbExtents e;
    ASSERT_EQ(Acad::eOk, text.getGeomExtents(e));
    // With the bottom right corner at the location, the text extends to the left and upwards, so
    // its greatest x is 0 and its greatest y is 10 plus the full height.
    EXPECT_TRUE(e.maxPoint().isEqualTo(AcGePoint3d(0, 10 + text.actualHeight(), 0)));
}

TEST_F(HostEntities, ATextDrawsInItsStyleFontReadWithoutOpeningTheRecord)
{
    AcDbTextStyleTable* pStyles = nullptr;
    ASSERT_EQ(Acad::eOk, db.getTextStyleTable(pStyles, AcDb::kForWrite));
    AcDbTextStyleTableRecord* pRecord = new AcDbTextStyleTableRecord;
    pRecord->setName(L"Faced");
    pRecord->setFont(L"Courier New", true, false, 0, 49);
    AcDbObjectId styleId;
    ASSERT_EQ(Acad::eOk, pStyles->add(styleId, pRecord));
    pRecord->close();
    pStyles->close();

    // The failure count is kept outside this test's objects, so it is reset here, after the style
    // was made and closed, to leave only what the drawing itself causes.
    HostHooks::resetAssertFailures();
    AcDbMText text;
    text.setContents(L"\\fArial;AB");
    text.setTextStyle(styleId);
    HostWorldDraw wd;
    text.worldDraw(&wd);
    ASSERT_EQ(1u, wd.recording().primitives().size());
    EXPECT_EQ(L"AB", wd.recording().primitives()[0].text);
    // The inline font code is dropped from the text shown and does not change the typeface either:
    // the style's font is used, not the one named in the contents.
    EXPECT_EQ(L"Courier New", wd.recording().primitives()[0].typeface);
    // The host's own drawing reads the closed record: no open-mode assertion fails.
    EXPECT_EQ(0, HostHooks::assertFailures());
}

TEST_F(HostEntities, MultiLineTextShowsItsStringWithoutFormatCodes)
{
    const struct
    {
        const wchar_t* szContents;
        std::vector<std::wstring> lines;
    } aCases[] = {
        {L"", {L""}},
        {L"plain text", {L"plain text"}},
        {L"a\\~b", {L"a b"}},
        {L"x\\\\y\\{q\\}", {L"x\\y{q}"}},
        {L"{\\Lund\\l}{\\Oo\\o\\Kk\\k}", {L"undok"}},
        {L"p\\Zq", {L"p\\Zq"}},
        {L"tail\\", {L"tail\\"}},
        {L"l1\nl2\\Pl3", {L"l1", L"l2", L"l3"}},
        {L"\\fA\nB;C\\H2x;D", {L"CD"}},  // a code runs to its semicolon, a break in it too
        {L"\\S1/2;\\pxi1;\\T1.1;\\Q5;\\W0.8;\\A1;\\C3;\\c255;\\F", {L"1/2"}},  // a stack shows
        {L"\\P\\P", {L"", L"", L""}},
        // Leading codes before one plain run (a table cell's font code), and what only looks so.
        {L"\\fArial|b0|i0|c0|p34;Duct 1", {L"Duct 1"}},
        {L"\\Fromans.shx;\\H2;xy", {L"xy"}},
        {L"\\fArial", {L""}},
        {L"\\fA;", {L""}},
        {L"\\fA;a\\Pb", {L"a", L"b"}},
        {L"\\fA;\\Lu", {L"u"}},
        {L"\\fA;{x}", {L"x"}},
        {L"\\fA;b\\", {L"b\\"}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.szContents, c.szContents + std::wcslen(c.szContents)));
        AcDbMText text;
        text.setContents(c.szContents);
        text.setTextHeight(3.0);
        EXPECT_EQ(c.lines, text.plainLines());
        size_t nWidest = 0;
        for (const std::wstring& line : c.lines) nWidest = std::max(nWidest, line.size());
        // The width follows the widest line as shown, not the raw contents. The case with an
        // unknown code shows it as four characters, giving 4 * 0.6 * 3 = 7.2.
        EXPECT_DOUBLE_EQ(double(nWidest) * 0.6 * 3.0, text.actualWidth());
        // Height depends on whether there are contents at all, not on whether anything shows.
        // Empty contents give 0, a lone font code still gives one line of 3, and two breaks give
        // three empty lines: 3 * (1 + 2 * 5/3) = 13.
        const double fHeight = *c.szContents ? 3.0 * (1.0 + double(c.lines.size() - 1) * 5.0 / 3.0) : 0.0;
        EXPECT_DOUBLE_EQ(fHeight, text.actualHeight());
        // Drawn: one text per line that shows something, on its own row.
        HostWorldDraw wd;
        text.worldDraw(&wd);
        std::vector<std::wstring> drawn;
        std::vector<double> rows, expectedRows;
        for (const HostGiPrimitive& item : wd.recording().primitives()) {
            drawn.push_back(item.text);
            rows.push_back(item.points[0].y);
        }
        std::vector<std::wstring> shown;
        // An empty line draws nothing but keeps its place, so the row comes from the line's index
        // and not from the number of texts drawn. For l1, l2 and l3 the rows are -3, -8 and -13.
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            shown.push_back(c.lines[i]);
            expectedRows.push_back(-3.0 * (1.0 + double(i) * 5.0 / 3.0));
        }
        EXPECT_EQ(shown, drawn);
        // The rows are compared without a tolerance, so a different rounding on either side shows
        // up as a failure.
        EXPECT_EQ(expectedRows, rows);
    }
}

TEST_F(HostEntities, BlockReferencesDrawExplodeAndMeasureThroughTheirTransform)
{
    AcDbBlockReference ref(AcGePoint3d(10, 0, 0), blockId);
    ref.setRotation(kPi / 2);
    // Block (1, 0, 0) lands on the position; block x turns to world y.
    HostWorldDraw wd;
    ref.worldDraw(&wd);
    const auto& items = wd.recording().primitives();
    ASSERT_EQ(2u, items.size());
    // A block point p lands at position + rotation * (p - origin). The line's end (3, 0, 0)
    // becomes (2, 0, 0), turns to (0, 2, 0) and ends at (10, 2, 0). The circle's centre (1, 1, 0)
    // becomes (0, 1, 0), turns to (-1, 0, 0) and ends at (9, 0, 0).
    EXPECT_TRUE(items[0].points[0].isEqualTo(AcGePoint3d(10, 0, 0)));
    EXPECT_TRUE(items[0].points[1].isEqualTo(AcGePoint3d(10, 2, 0)));
    EXPECT_TRUE(items[1].center.isEqualTo(AcGePoint3d(9, 0, 0)));

    AcDbVoidPtrArray set;
    ASSERT_EQ(Acad::eOk, ref.explode(set));
    ASSERT_EQ(2, set.length());
    AcDbLine* pLine = AcDbLine::cast(static_cast<AcDbEntity*>(set[0]));
    ASSERT_NE(nullptr, pLine);
    EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(10, 2, 0)));
    EXPECT_TRUE(pLine->objectId().isNull());
    // The exploded pieces are new objects outside any database, as the null id shows, so the
    // caller has to delete them.
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);

    AcDbExtents e;
    ASSERT_EQ(Acad::eOk, ref.geomExtentsBestFit(e));
    // The least x and y come from the circle, 9 - 0.5 and 0 - 0.5, and the greatest from the
    // line's end at (10, 2).
    EXPECT_TRUE(e.minPoint().isEqualTo(AcGePoint3d(8.5, -0.5, 0)));
    EXPECT_TRUE(e.maxPoint().isEqualTo(AcGePoint3d(10, 2, 0)));
    // End snaps of the line inside, placed; the insertion point for its mode.
    AcGePoint3dArray pts;
    AcDbIntArray ids;
    // Both points are the line's, in the order start, end; the circle in the block has no ends and
    // adds none.
    ref.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, ids);
    ASSERT_EQ(2, pts.length());
    EXPECT_TRUE(pts[1].isEqualTo(AcGePoint3d(10, 2, 0)));
    // Snap points are appended to the array, so it is emptied before the next mode is counted.
    pts.removeAll();
    ref.getOsnapPoints(AcDb::kOsModeIns, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, ids);
    ASSERT_EQ(1, pts.length());
    // Without a block there is nothing to explode.
    AcDbBlockReference none;
    EXPECT_EQ(Acad::eNotApplicable, none.explode(set));
}

TEST(HostEntity, CurvesSnapByMode)
{
    struct Row
    {
        AcDb::OsnapMode mode;
        int count;
        AcGePoint3d first;
    };
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
    // The queries below pick at (3, 1, 0) with (1, -5, 0) as the last point. Nearest is the pick
    // dropped onto the line, (3, 0, 0), while perpendicular is the foot from the last point, (1,
    // 0, 0). A line has no centre, so that row expects no points, though the call must still
    // answer eOk.
    const Row lineRows[] = {{AcDb::kOsModeEnd, 2, AcGePoint3d(0, 0, 0)},
                            {AcDb::kOsModeMid, 1, AcGePoint3d(2, 0, 0)},
                            {AcDb::kOsModeNear, 1, AcGePoint3d(3, 0, 0)},
                            {AcDb::kOsModePerp, 1, AcGePoint3d(1, 0, 0)},
                            {AcDb::kOsModeCen, 0, AcGePoint3d()}};
    for (const Row& r : lineRows) {
        AcGePoint3dArray pts;
        AcDbIntArray ids;
        ASSERT_EQ(Acad::eOk, line.getOsnapPoints(r.mode, 0, AcGePoint3d(3, 1, 0), AcGePoint3d(1, -5, 0),
                                                 AcGeMatrix3d(), pts, ids));
        ASSERT_EQ(r.count, pts.length()) << r.mode;
        if (r.count) {
            EXPECT_TRUE(pts[0].isEqualTo(r.first)) << r.mode;
        }
    }
    AcGePoint3dArray pts;
    AcDbIntArray ids;
    circle.getOsnapPoints(AcDb::kOsModeQuad, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, ids);
    EXPECT_EQ(4, pts.length());
    pts.removeAll();
    circle.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, ids);
    EXPECT_EQ(0, pts.length());  // a circle has no ends
    // Parameters of a circle: from the normal's x axis, counter-clockwise.
    AcGePoint3d p;
    ASSERT_EQ(Acad::eOk, circle.getPointAtParam(kPi / 2, p));
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(0, 2, 0), AcGeTol()));
    // A line's parameter is the distance from its start. This one is 4 long, so 5.0 lies off it
    // and is refused, while 1.0 gives (1, 0, 0).
    EXPECT_EQ(Acad::eInvalidInput, line.getPointAtParam(5.0, p));
    ASSERT_EQ(Acad::eOk, line.getPointAtParam(1.0, p));
    EXPECT_EQ(AcGePoint3d(1, 0, 0), p);
}

TEST(HostEntity, IntersectionsOfCurvesAndOfWhatEntitiesDraw)
{
    AcDbLine a(AcGePoint3d(-3, 0, 0), AcGePoint3d(3, 0, 0));
    AcDbLine b(AcGePoint3d(1, -1, 0), AcGePoint3d(1, -0.5, 0));
    AcDbCircle c(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
    AcDbArc upper(AcGePoint3d(2, 0, 0), AcGeVector3d::kZAxis, 2.0, 0.0, kPi);
    AcGePoint3dArray pts;
    ASSERT_EQ(Acad::eOk, a.intersectWith(&c, AcDb::kOnBothOperands, pts));
    EXPECT_EQ(2, pts.length());
    pts.removeAll();
    a.intersectWith(&b, AcDb::kOnBothOperands, pts);
    EXPECT_EQ(0, pts.length());  // b stops short of a
    // Extending the argument lengthens b, which ends at y = -0.5, until it meets a at (1, 0, 0); a
    // itself stays as it is.
    a.intersectWith(&b, AcDb::kExtendArg, pts);
    ASSERT_EQ(1, pts.length());
    EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(1, 0, 0)));
    pts.removeAll();
    c.intersectWith(&upper, AcDb::kOnBothOperands, pts);
    // Two circles of radius 2 with centres 2 apart cross at x = 1 and y = +-sqrt(3). The arc
    // covers only the half above its centre, so just the positive one counts.
    ASSERT_EQ(1, pts.length());  // the lower crossing is outside the arc
    EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(1, std::sqrt(3.0), 0), AcGeTol()));
    // Seen on the xy plane, a line above crosses the circle.
    AcDbLine high(AcGePoint3d(0, -3, 5), AcGePoint3d(0, 3, 5));
    pts.removeAll();
    high.intersectWith(&c, AcDb::kOnBothOperands, pts);
    EXPECT_EQ(0, pts.length());
    // The overload with a plane compares the curves as projected onto it. In space the line passes
    // 5 above the circle and does not touch it.
    high.intersectWith(&c, AcDb::kOnBothOperands, AcGePlane::kXYPlane, pts);
    EXPECT_EQ(2, pts.length());
    // A solid is no curve: its drawn outline is used.
    AcDbSolid s(AcGePoint3d(-1, -1, 0), AcGePoint3d(1, -1, 0), AcGePoint3d(-1, 1, 0), AcGePoint3d(1, 1, 0));
    pts.removeAll();
    // Line a runs along y = 0 and meets the left and right sides of the square at x = -1 and x =
    // 1.
    s.intersectWith(&a, AcDb::kOnBothOperands, pts);
    EXPECT_EQ(2, pts.length());
    EXPECT_EQ(Acad::eNullObjectPointer, s.intersectWith(nullptr, AcDb::kOnBothOperands, pts));
}

TEST(HostEntity, PolylineExplodesIntoLinesAndArcs)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0), -1.0);  // clockwise half circle to (2, 0)
    pl.addVertexAt(1, AcGePoint2d(2, 0));
    pl.addVertexAt(2, AcGePoint2d(2, 3));
    pl.setColorIndex(2);
    // An index beyond the end is refused and must leave the polyline as it was: the explosion
    // below still finds three vertices, which make two segments as the polyline is open.
    EXPECT_EQ(Acad::eInvalidIndex, pl.addVertexAt(9, AcGePoint2d(0, 0)));
    AcDbVoidPtrArray set;
    ASSERT_EQ(Acad::eOk, pl.explode(set));
    ASSERT_EQ(2, set.length());
    AcDbArc* pArc = AcDbArc::cast(static_cast<AcDbEntity*>(set[0]));
    ASSERT_NE(nullptr, pArc);
    AcGePoint3d p;
    pArc->getStartPoint(p);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(0, 0, 0), AcGeTol()));
    double mid = 0, end = 0;
    // The variable mid first receives the start parameter; the midpoint is worked out in the call
    // to getPointAtParam. The start at (0, 0) and the middle at (1, 1) together prove that the arc
    // keeps the polyline's direction, as an arc turned the other way would start at (2, 0).
    pArc->getStartParam(mid);
    pArc->getEndParam(end);
    pArc->getPointAtParam((mid + end) / 2, p);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 1, 0), AcGeTol()));  // clockwise from the left runs over the top
    EXPECT_EQ(2, pArc->colorIndex());
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
    // The whole part of a polyline's parameter picks the segment and the rest the way along it:
    // 1.5 is halfway from (2, 0) to (2, 3).
    ASSERT_EQ(Acad::eOk, pl.getPointAtParam(1.5, p));
    EXPECT_EQ(AcGePoint3d(2, 1.5, 0), p);
    // Moved up and turned: the vertices follow.
    pl.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 4)));
    pl.getPointAt(2, p);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2, 3, 4)));
}

TEST(HostEntity, DimensionsDrawLinesArrowsAndTheirMeasurement)
{
    AcDbDatabase db;
    AcDbDimStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getDimStyleTable(pTable, AcDb::kForRead));
    AcDbDimStyleTableRecord* pStyle = nullptr;
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"Standard", pStyle, AcDb::kForWrite));
    pTable->close();
    EXPECT_DOUBLE_EQ(0.18, pStyle->dimasz());
    EXPECT_DOUBLE_EQ(0.18, pStyle->dimtxt());
    // Sizes out of range are refused: a negative arrow size, and a text height of zero.
    EXPECT_EQ(Acad::eInvalidInput, pStyle->setDimasz(-1));
    EXPECT_EQ(Acad::eInvalidInput, pStyle->setDimtxt(0));
    pStyle->setDimasz(0.5);
    pStyle->setDimtxt(0.75);
    AcDbObjectId styleId = pStyle->objectId();
    pStyle->close();

    AcDbAlignedDimension dim;
    dim.setXLine1Point(AcGePoint3d(0, 0, 0));
    dim.setXLine2Point(AcGePoint3d(10, 0, 0));
    dim.setDimLinePoint(AcGePoint3d(0, 2, 0));
    dim.setTextPosition(AcGePoint3d(5, 2.5, 0));
    dim.setDimensionStyle(styleId);
    HostWorldDraw wd;
    dim.worldDraw(&wd);
    const HostGiRecording& rec = wd.recording();
    // Two extension lines and the dimension line. The line stays whole because the figure, 0.75
    // high and centred at y = 2.5, reaches down only to 2.125 and clears the line at y = 2; a
    // figure standing on it would split it and raise the count.
    EXPECT_EQ(3, rec.count(HostGiPrimitive::kPolyline));
    EXPECT_EQ(2, rec.count(HostGiPrimitive::kPolygon));
    ASSERT_EQ(1, rec.count(HostGiPrimitive::kText));
    EXPECT_EQ(L"10", rec.primitives().back().text);
    EXPECT_DOUBLE_EQ(0.75, rec.primitives().back().height);
    // The index relies on the drawing order: the three lines come first, then the arrows, and the
    // text last.
    const HostGiPrimitive& arrow = rec.primitives()[3];
    EXPECT_TRUE(arrow.points[0].isEqualTo(AcGePoint3d(0, 2, 0)));
    // The distance is taken from the tip to a back corner, which is slightly more than the arrow's
    // length, hence the wide tolerance.
    EXPECT_NEAR(0.5, arrow.points[0].distanceTo(arrow.points[1]), 0.01);
    AcDbVoidPtrArray set;
    ASSERT_EQ(Acad::eOk, dim.explode(set));
    EXPECT_EQ(6, set.length());
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
}

// A host never strikes its figure through with its own dimension line: the line breaks round a
// figure that stands on it (a little wider than the figure) and runs whole past one that does not.
TEST(HostEntity, DimensionLinesBreakRoundTheirFigure)
{
    const struct
    {
        const char* szCase;
        double fRotation;      // of the rotated dimension's line
        AcGePoint3d ptText;    // the figure's middle
        double fTextRotation;  // 0: along the dimension line
        bool bGap;
    } kCases[] = {
        {"on the line, in its middle", 0.0, AcGePoint3d(5, 2, 0), 0.0, true},
        {"on the line, to one side", 0.0, AcGePoint3d(2.5, 2.05, 0), 0.0, true},
        {"upright across the line", 0.0, AcGePoint3d(6, 2, 0), kPi / 2, true},
        {"on a turned line", kPi / 6, AcGePoint3d(0, 2, 0), 0.0, true},
        {"above the line", 0.0, AcGePoint3d(5, 2.2, 0), 0.0, false},
        {"beyond the line's end", 0.0, AcGePoint3d(11, 2, 0), 0.0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        AcDbRotatedDimension dim;
        dim.setXLine1Point(AcGePoint3d(0, 0, 0));
        dim.setXLine2Point(AcGePoint3d(10, 0, 0));
        dim.setRotation(c.fRotation);
        dim.setDimLinePoint(AcGePoint3d(0, 2, 0));
        dim.setTextPosition(c.ptText);
        dim.setTextRotation(c.fTextRotation);
        AcDbVoidPtrArray set;
        ASSERT_EQ(Acad::eOk, dim.explode(set));
        std::vector<std::unique_ptr<AcDbEntity>> pieces;
        // The pieces are taken into smart pointers at once, so they are freed even when one of the
        // assertions below leaves the test early.
        for (int i = 0; i < set.length(); ++i) pieces.emplace_back(static_cast<AcDbEntity*>(set[i]));
        // The figure's box, as the text draws itself (middle centre).
        const AcDbMText* pText = AcDbMText::cast(pieces.back().get());
        ASSERT_NE(nullptr, pText);
        ASSERT_EQ(AcDbMText::kMiddleCenter, pText->attachment());
        // The figure's own axes: u along the letters and v across them. Measuring in these lets
        // the same box test serve turned and upright figures.
        const AcGeVector3d u = pText->direction().normal(), v = pText->normal().crossProduct(u).normal();
        const double halfW = pText->actualWidth() / 2, halfH = pText->actualHeight() / 2;
        ASSERT_GT(halfW, 0.0);
        auto inBox = [&](const AcGePoint3d& pt) {
            const AcGeVector3d d = pt - pText->location();
            return std::fabs(d.dotProduct(u)) <= halfW && std::fabs(d.dotProduct(v)) <= halfH;
        };
        // The dimension line's pieces: the lines lying along it, from arrow tip to arrow tip.
        AcGeVector3d dir(1, 0, 0);
        dir.rotateBy(c.fRotation, AcGeVector3d::kZAxis);
        // The ends of the dimension line are the measured points projected onto the line through
        // (0, 2, 0). Turned by 30 degrees, the projections are -1 and about 7.66 along the line,
        // so its length is 8.66, which is 10 * cos(30).
        const AcGePoint3d d1 =
            AcGePoint3d(0, 2, 0) + dir * (AcGePoint3d(0, 0, 0) - AcGePoint3d(0, 2, 0)).dotProduct(dir);
        const AcGePoint3d d2 =
            AcGePoint3d(0, 2, 0) + dir * (AcGePoint3d(10, 0, 0) - AcGePoint3d(0, 2, 0)).dotProduct(dir);
        auto onLine = [&](const AcGePoint3d& pt) {
            const AcGeVector3d d = pt - d1;
            return (d - dir * d.dotProduct(dir)).length() < 1e-9;
        };
        double fDrawn = 0.0;
        int nLineParts = 0;
        for (const auto& p : pieces) {
            const AcDbLine* pLine = AcDbLine::cast(p.get());
            if (pLine == nullptr) continue;
            // No line of the dimension passes through its figure.
            for (int k = 0; k <= 1000; ++k) {
                // Each line is sampled at 1001 points, the extension lines as well, since none of
                // them may run through the figure.
                const AcGePoint3d pt =
                    pLine->startPoint() + (pLine->endPoint() - pLine->startPoint()) * (k / 1000.0);
                ASSERT_FALSE(inBox(pt)) << "a line crosses the figure at " << pt.x << ", " << pt.y;
            }
            // Both ends must lie on the dimension line. An extension line may meet it at a point
            // but does not run along it, and would otherwise be added to the length drawn.
            if (!onLine(pLine->startPoint()) || !onLine(pLine->endPoint())) continue;
            ++nLineParts;
            fDrawn += pLine->startPoint().distanceTo(pLine->endPoint());
        }
        const double fLength = d1.distanceTo(d2);
        if (!c.bGap) {
            EXPECT_EQ(1, nLineParts);
            EXPECT_NEAR(fLength, fDrawn, 1e-9);
            continue;
        }
        // The gap is the figure's and a little more, no wider than its box with a margin of its height.
        const double fAcross =
            std::fabs(u.dotProduct(dir)) * 2 * halfW + std::fabs(v.dotProduct(dir)) * 2 * halfH;
        EXPECT_LT(fDrawn, fLength - fAcross);
        // The gap may exceed the figure's extent by less than two text heights, one for either
        // side.
        EXPECT_GT(fDrawn, fLength - fAcross - 2 * pText->textHeight());
    }
}

TEST(HostEntity, ViewportPassesDrawWhatTheWorldPassDraws)
{
    AcDbMText text;
    text.setContents(L"AB\\PC");
    AcDbSolid solid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbBlockReference none;
    HostViewportDraw vd;
    vd.hostViewport().setCamera(AcGePoint3d(1, 1, 1), AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis);
    text.viewportDraw(&vd);
    solid.viewportDraw(&vd);
    none.viewportDraw(&vd);  // no block: nothing, and no transform left pushed
    const auto& items = vd.recording().primitives();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(HostGiPrimitive::kText, items[0].kind);
    EXPECT_TRUE(items[0].viewportPass);
    EXPECT_EQ(HostGiPrimitive::kPolygon, items[2].kind);
    EXPECT_EQ(3u, items[2].points.size());
    // A pop that answers false means the stack is empty, so the reference without a block left no
    // transform behind.
    EXPECT_FALSE(vd.geometry().popModelTransform());
}

namespace {
struct SubentProbe : AcDbLine
{
    mutable int calls = 0;
    // The public getGsMarkersAtSubentPath is expected to forward to this override. It answers with
    // the index held in the path, so the marker also proves that the path arrived unchanged.
    Acad::ErrorStatus subGetGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                  AcArray<Adesk::GsMarker>& markers) const override
    {
        ++calls;
        markers.append(path.subentId().index());
        return Acad::eOk;
    }
};
}  // namespace

TEST(HostEntity, SubEntityCallsReachTheOverridesAndTheBaseFindsNone)
{
    SubentProbe probe;
    AcDbObjectId id;
    id.setFromOldId(77);
    AcDbFullSubentPath path(id, AcDbSubentId(AcDb::kEdgeSubentType, 0x20005));
    EXPECT_EQ(id, path.objectIds()[0]);
    AcArray<Adesk::GsMarker> markers;
    EXPECT_EQ(Acad::eOk, probe.getGsMarkersAtSubentPath(path, markers));
    ASSERT_EQ(1, markers.length());
    EXPECT_EQ(0x20005, markers[0]);
    // The count and the pointer start with values the base must not leave standing, so the checks
    // for 0 and null show that it sets both even though it answers eNotApplicable.
    int numPaths = -1;
    AcDbFullSubentPath* pPaths = &path;
    EXPECT_EQ(Acad::eNotApplicable, probe.getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, 5, AcGePoint3d(),
                                                                   AcGeMatrix3d(), numPaths, pPaths));
    EXPECT_EQ(0, numPaths);
    EXPECT_EQ(nullptr, pPaths);
    EXPECT_EQ(nullptr, probe.subentPtr(path));
    probe.gripStatus(AcDb::kGripsDone);
    AcDbExtents e;
    EXPECT_EQ(Acad::eNotApplicable, probe.getSubentPathGeomExtents(path, e));
}

namespace {
// An entity that only draws a shell: a unit square face at z 0.
struct ShellProbe : AcDbEntity
{
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override
    {
        const AcGePoint3d v[4] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                                  AcGePoint3d(0, 1, 0)};
        // The first five entries are one face of four corners. The trailing 99 announces corners
        // that are not there, and the receiver must stop at the list's length of 6 instead of
        // reading on.
        const Adesk::Int32 faces[] = {4, 0, 1, 2, 3, 99};  // the last count runs past the list
        pWd->geometry().shell(4, v, 6, faces);
        return Adesk::kTrue;
    }
};
}  // namespace

TEST(HostEntity, TheBaseIntersectsTheEdgesOfDrawnShells)
{
    ShellProbe probe;
    AcDbLine across(AcGePoint3d(-1, 0.5, 0), AcGePoint3d(2, 0.5, 0));
    AcGePoint3dArray pts;
    ASSERT_EQ(Acad::eOk, probe.intersectWith(&across, AcDb::kOnBothOperands, pts));
    ASSERT_EQ(2, pts.length());
    // The line at y = 0.5 crosses the left and right edges of the square, and as their order is
    // not fixed, either point may be the one at x = 1.
    EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(1, 0.5, 0)) || pts[1].isEqualTo(AcGePoint3d(1, 0.5, 0)));
}

TEST_F(HostEntities, BlockRecordsUnitsAndPropertiesFromAnother)
{
    AcDbBlockTableRecord* pModel = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pModel, modelId, AcDb::kForWrite));
    const ACHAR* name = nullptr;
    pModel->getName(name);
    EXPECT_STREQ(ACDB_MODEL_SPACE, name);
    EXPECT_EQ(Acad::eOk, pModel->setBlockInsertUnits(AcDb::kUnitsMillimeters));
    EXPECT_EQ(AcDb::kUnitsMillimeters, pModel->blockInsertUnits());
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    // The line takes its layer from the database's defaults, which the check against layer 0 below
    // depends on.
    pLine->setDatabaseDefaults(&db);
    AcDbObjectId lineId;
    ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(lineId, pLine));
    EXPECT_EQ(modelId, pLine->ownerId());
    EXPECT_EQ(layerId, pLine->layerId());
    // The line is closed here so that it can be opened for writing again through its id further
    // down.
    pLine->close();
    pModel->close();

    AcDbCircle source(AcGePoint3d(), AcGeVector3d::kZAxis, 1.0);
    source.setLayer(layerId);
    source.setColorIndex(6);
    source.setLineWeight(AcDb::kLnWt200);
    source.setLinetypeScale(4.0);
    AcDbLine* pOpen = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pOpen, lineId, AcDb::kForWrite));
    // Only the common entity properties are taken over, which lets a circle outside the database
    // serve as the source for a line inside it.
    ASSERT_EQ(Acad::eOk, pOpen->setPropertiesFrom(&source));
    EXPECT_EQ(6, pOpen->colorIndex());
    EXPECT_EQ(AcDb::kLnWt200, pOpen->lineWeight());
    EXPECT_DOUBLE_EQ(4.0, pOpen->linetypeScale());
    EXPECT_EQ(AcGePoint3d(1, 1, 0), pOpen->endPoint());  // the geometry stays
    EXPECT_EQ(Acad::eNullObjectPointer, pOpen->setPropertiesFrom(nullptr));
    pOpen->close();
}
