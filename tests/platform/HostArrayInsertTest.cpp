// Array inserts as drawings hold them: an INSERT whose section is marked AcDbMInsertBlock, its columns
// (70) and rows (71) a column spacing (44) and a row spacing (45) apart, as CAD programs and ezdxf
// write it; without markers (R12's), an INSERT with a count. Read from a drawing, each is drawn,
// measured, exploded and snapped to at every cell, and saved as it was read in both forms. An insert
// that names no block the drawing has is reported as damage and saved as read.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

typedef std::vector<std::pair<int, std::string>> Items;

// An entity that draws only in the viewport pass: a line from (1, 0, 0) along y, 1 long.
struct ViewportOnly : AcDbEntity
{
    Adesk::Boolean subWorldDraw(AcGiWorldDraw*) override { return Adesk::kFalse; }
    void subViewportDraw(AcGiViewportDraw* pVd) override
    {
        const AcGePoint3d ends[2] = {AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)};
        pVd->geometry().polyline(2, ends);
    }
};

// The items of the record of the handle in DXF text, from its type on.
Items recordOf(const std::string& dxf, const std::string& handle)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    Items record, found;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            if (!record.empty() && record.size() > 1 && record[1] == Items::value_type(5, handle))
                found = record;
            record.clear();
        }
        record.emplace_back(item.code, std::string(item.value));
    }
    return found;
}

std::string saved(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

// A drawing the stand-in saved, with block "B" (a line 2 long along x from its base point,
// (1, 0, 0)), and in model space the records given: each an INSERT of handle A0, A1, ... owned by
// model space, its items after the owner as given.
class ArrayInserts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AcDbDatabase db;
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
        AcDbObjectId modelId;
        ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, modelId));
        AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
        pBlock->setName(L"B");
        pBlock->setOrigin(AcGePoint3d(1, 0, 0));
        AcDbObjectId blockId;
        ASSERT_EQ(Acad::eOk, pTable->add(blockId, pBlock));
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0));
        ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pLine));
        pLine->close();
        pBlock->close();
        pTable->close();
        char owner[32];
        std::snprintf(owner, sizeof owner, "%llX", static_cast<unsigned long long>(modelId.handle().value()));
        m_owner = owner;
        m_empty = saved(db, ZHostDrawing::kDxf);
    }

    static std::string handle(size_t i) { return "A" + std::to_string(i); }

    std::string drawingWith(const std::vector<Items>& records) const
    {
        std::string entities;
        for (size_t i = 0; i < records.size(); ++i) {
            Items record = {{0, "INSERT"}, {5, handle(i)}, {330, m_owner}};
            record.insert(record.end(), records[i].begin(), records[i].end());
            for (const auto& item : record)
                entities += std::to_string(item.first) + "\n" + item.second + "\n";
        }
        const std::string section = "  2\nENTITIES\n";
        const size_t at = m_empty.find("  0\nENDSEC\n", m_empty.find(section));
        EXPECT_NE(std::string::npos, at);
        return m_empty.substr(0, at) + entities + m_empty.substr(at);
    }

    std::string m_owner, m_empty;
};

// A line's ends, as drawn, exploded or snapped to.
typedef std::vector<std::pair<AcGePoint3d, AcGePoint3d>> Lines;

// Whether the lines are those from each start along `along`, in any order.
::testing::AssertionResult sameLines(const Lines& lines, const std::vector<AcGePoint3d>& starts,
                                     const AcGeVector3d& along)
{
    if (lines.size() != starts.size())
        return ::testing::AssertionFailure() << lines.size() << " lines for " << starts.size() << " cells";
    for (const AcGePoint3d& start : starts) {
        size_t n = 0;
        for (const auto& line : lines)
            n += line.first.isEqualTo(start) && line.second.isEqualTo(start + along) ? 1 : 0;
        if (n != 1)
            return ::testing::AssertionFailure()
                   << n << " lines from (" << start.x << ", " << start.y << ", " << start.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Records of a block reference's section, after the entity's.
const Items kEntity = {{100, "AcDbEntity"}, {8, "0"}};
Items entityWith(const Items& section)
{
    Items out = kEntity;
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

// Two columns 5 apart at (10, 0, 0); and counts of 0 and -3 (one cell) at (0, 30, 0).
const Items kTwoColumns =
    entityWith({{100, "AcDbMInsertBlock"}, {2, "B"}, {10, "10"}, {20, "0"}, {30, "0"}, {70, "2"}, {44, "5"}});
const Items kCountsBelowOne = entityWith({{100, "AcDbMInsertBlock"},
                                          {2, "B"},
                                          {10, "0"},
                                          {20, "30"},
                                          {30, "0"},
                                          {70, "0"},
                                          {71, "-3"},
                                          {44, "5"},
                                          {45, "5"}});

}  // namespace

// Arrays of two columns, of three rows by two columns turned a right angle (a column spacing below
// zero), one of R12 without markers, one whose counts are below 1 (one cell), and a plain insert:
// each is made as what it is, its block's line drawn, exploded and snapped to at every cell, its
// extents the box of every cell, its insertion snap its position; a block entity that draws in the
// viewport pass is drawn there at every cell.
TEST_F(ArrayInserts, EachCellIsDrawnMeasuredExplodedAndSnappedTo)
{
    const struct
    {
        const char* what;
        Items record;
        const wchar_t* cls;
        std::vector<AcGePoint3d> starts;  // where each cell puts the block's base point
        AcGeVector3d along;               // the block's x axis, 2 long (its line)
        AcGePoint3d lo, hi;               // the extents
    } cases[] = {
        {"two columns",
         kTwoColumns,
         L"AcDbMInsertBlock",
         {AcGePoint3d(10, 0, 0), AcGePoint3d(15, 0, 0)},
         AcGeVector3d(2, 0, 0),
         AcGePoint3d(10, 0, 0),
         AcGePoint3d(17, 0, 0)},
        {"three rows of two columns, turned",
         entityWith({{100, "AcDbMInsertBlock"},
                     {2, "B"},
                     {10, "10"},
                     {20, "20"},
                     {30, "0"},
                     {50, "90"},
                     {70, "2"},
                     {71, "3"},
                     {44, "-7"},
                     {45, "5"}}),
         L"AcDbMInsertBlock",
         {AcGePoint3d(10, 20, 0), AcGePoint3d(10, 13, 0), AcGePoint3d(5, 20, 0), AcGePoint3d(5, 13, 0),
          AcGePoint3d(0, 20, 0), AcGePoint3d(0, 13, 0)},
         AcGeVector3d(0, 2, 0),
         AcGePoint3d(0, 13, 0),
         AcGePoint3d(10, 22, 0)},
        {"without markers",
         {{8, "0"}, {2, "B"}, {10, "0"}, {20, "-10"}, {30, "0"}, {71, "2"}, {45, "3"}},
         L"AcDbMInsertBlock",
         {AcGePoint3d(0, -10, 0), AcGePoint3d(0, -7, 0)},
         AcGeVector3d(2, 0, 0),
         AcGePoint3d(0, -10, 0),
         AcGePoint3d(2, -7, 0)},
        {"counts below 1",
         kCountsBelowOne,
         L"AcDbMInsertBlock",
         {AcGePoint3d(0, 30, 0)},
         AcGeVector3d(2, 0, 0),
         AcGePoint3d(0, 30, 0),
         AcGePoint3d(2, 30, 0)},
        {"plain insert",
         entityWith({{100, "AcDbBlockReference"}, {2, "B"}, {10, "0"}, {20, "40"}, {30, "0"}}),
         L"AcDbBlockReference",
         {AcGePoint3d(0, 40, 0)},
         AcGeVector3d(2, 0, 0),
         AcGePoint3d(0, 40, 0),
         AcGePoint3d(2, 40, 0)},
    };
    std::vector<Items> records;
    for (const auto& c : cases) records.push_back(c.record);
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawingWith(records), &report));
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << std::string(line.begin(), line.end());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(std::size(cases), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        AcDbEntity* pEnt = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
        EXPECT_STREQ(c.cls, pEnt->isA()->name());

        HostWorldDraw wd;
        pEnt->worldDraw(&wd);
        Lines drawn;
        for (const HostGiPrimitive& p : wd.recording().primitives())
            if (p.points.size() == 2) drawn.emplace_back(p.points[0], p.points[1]);
        EXPECT_EQ(c.starts.size(), wd.recording().primitives().size());
        EXPECT_TRUE(sameLines(drawn, c.starts, c.along));

        AcDbVoidPtrArray pieces;
        EXPECT_EQ(Acad::eOk, pEnt->explode(pieces));
        Lines exploded;
        for (int k = 0; k < pieces.length(); ++k) {
            AcDbEntity* pPiece = static_cast<AcDbEntity*>(pieces[k]);
            if (AcDbLine* pLine = AcDbLine::cast(pPiece))
                exploded.emplace_back(pLine->startPoint(), pLine->endPoint());
            delete pPiece;
        }
        EXPECT_EQ(c.starts.size(), size_t(pieces.length()));
        EXPECT_TRUE(sameLines(exploded, c.starts, c.along));

        AcDbExtents extents;
        ASSERT_EQ(Acad::eOk, pEnt->getGeomExtents(extents));
        EXPECT_TRUE(extents.minPoint().isEqualTo(c.lo));
        EXPECT_TRUE(extents.maxPoint().isEqualTo(c.hi));

        AcGePoint3dArray snaps;
        AcDbIntArray geomIds;
        ASSERT_EQ(Acad::eOk, pEnt->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                                  AcGeMatrix3d(), snaps, geomIds));
        Lines ends;
        for (int k = 0; k + 1 < snaps.length(); k += 2) ends.emplace_back(snaps[k], snaps[k + 1]);
        EXPECT_EQ(2 * c.starts.size(), size_t(snaps.length()));
        EXPECT_TRUE(sameLines(ends, c.starts, c.along));
        snaps.removeAll();
        ASSERT_EQ(Acad::eOk, pEnt->getOsnapPoints(AcDb::kOsModeIns, 0, AcGePoint3d(), AcGePoint3d(),
                                                  AcGeMatrix3d(), snaps, geomIds));
        ASSERT_EQ(1, snaps.length());
        EXPECT_TRUE(snaps[0].isEqualTo(c.starts[0]));
        pEnt->close();
    }

    // The block gains an entity drawn in the viewport pass: each cell's is drawn there, at the cell,
    // along the block's y axis.
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable));
    AcDbBlockTableRecord* pBlock = nullptr;
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"B", pBlock, AcDb::kForWrite));
    pTable->close();
    ViewportOnly* pProbe = new ViewportOnly;
    ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pProbe));
    pProbe->close();
    pBlock->close();
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        AcDbEntity* pEnt = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
        HostViewportDraw vd;
        HostWorldDraw wd(&vd.recording());
        EXPECT_FALSE(hostRegenEntity(pEnt, wd, vd));
        pEnt->close();
        Lines inViewport;
        for (const HostGiPrimitive& p : vd.recording().primitives())
            if (p.viewportPass && p.points.size() == 2) inViewport.emplace_back(p.points[0], p.points[1]);
        const AcGeVector3d up = AcGeVector3d::kZAxis.crossProduct(c.along) * 0.5;
        EXPECT_TRUE(sameLines(inViewport, c.starts, up));
    }
}

// Arrays as ezdxf writes them (the counts and spacings at their defaults left out, the normal last)
// save as they were read: the items the stand-in holds as read, in their order, those it does not
// (attributes following) after them as they stood, and counts below 1 as they stood.
// Through the binary form and back the DXF is the same text.
TEST_F(ArrayInserts, ArraysAreSavedAsReadInBothForms)
{
    const std::vector<Items> records = {
        kTwoColumns,
        entityWith({{100, "AcDbMInsertBlock"},
                    {2, "B"},
                    {10, "10"},
                    {20, "20"},
                    {30, "0"},
                    {41, "2"},
                    {42, "3"},
                    {43, "4"},
                    {50, "30"},
                    {70, "2"},
                    {71, "3"},
                    {44, "7"},
                    {45, "-5.5"},
                    {210, "0"},
                    {220, "0"},
                    {230, "-1"},
                    {66, "1"}}),
        entityWith({{100, "AcDbMInsertBlock"}, {2, "B"}, {10, "0"}, {20, "0"}, {30, "0"}, {71, "4"}}),
        kCountsBelowOne,
    };
    const std::string text = drawingWith(records);
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_TRUE(report.damaged.empty());
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const Items read = recordOf(text, handle(i));
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read, recordOf(dxf, handle(i)));
    }
    AcDbDatabase throughDwg(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&throughDwg, saved(db, ZHostDrawing::kDwg), &report));
    EXPECT_TRUE(report.damaged.empty());
    EXPECT_EQ(dxf, saved(throughDwg, ZHostDrawing::kDxf));
}

// Inserts, plain and of an array, that name no block (no name) or a block the drawing does not have:
// each is reported once as damage, saying which it is and what it names; it draws nothing, and is
// saved with the items it was read with (its name, which no field holds, after its fields). In the
// binary form the same is said of each, and of an insert whose block is another kind of object.
TEST_F(ArrayInserts, InsertsThatNameNoBlockAreReportedAndKeptAsRead)
{
    const std::vector<Items> records = {
        entityWith({{100, "AcDbBlockReference"}, {10, "1"}, {20, "2"}, {30, "0"}}),
        entityWith({{100, "AcDbBlockReference"}, {10, "1"}, {20, "2"}, {30, "0"}, {2, "Gone"}}),
        entityWith(
            {{100, "AcDbMInsertBlock"}, {10, "1"}, {20, "2"}, {30, "0"}, {70, "2"}, {44, "5"}, {2, "Gone"}}),
        entityWith({{100, "AcDbMInsertBlock"}, {10, "1"}, {20, "2"}, {30, "0"}, {71, "3"}}),
        entityWith({{100, "AcDbBlockReference"}, {2, "B"}, {10, "1"}, {20, "2"}, {30, "0"}}),
    };
    const std::vector<std::wstring> said = {
        L"object A0 (INSERT): it names no block; it draws nothing; it is kept as read",
        L"object A1 (INSERT): it names block \"Gone\", which the drawing does not have; it draws nothing; it "
        L"is kept as read",
        L"object A2 (INSERT): it names block \"Gone\", which the drawing does not have; it draws nothing; it "
        L"is kept as read",
        L"object A3 (INSERT): it names no block; it draws nothing; it is kept as read",
    };
    const std::string text = drawingWith(records);
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_EQ(said, report.damaged);
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(records.size(), ids.size());
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        AcDbEntity* pEnt = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
        HostWorldDraw wd;
        pEnt->worldDraw(&wd);
        EXPECT_TRUE(wd.recording().primitives().empty()) << i;
        pEnt->close();
    }
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(recordOf(text, handle(i)), recordOf(dxf, handle(i))) << i;

    // The binary form, with the last insert given a layer for its block.
    AcDbBlockReference* pRef = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, ids.back(), AcDb::kForWrite));
    const AcDbObjectId layer = pRef->layerId();
    ASSERT_EQ(Acad::eOk, pRef->setBlockTableRecord(layer));
    pRef->close();
    AcDbDatabase fromDwg(false, true);
    ZHostDrawing::Report dwgReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&fromDwg, saved(db, ZHostDrawing::kDwg), &dwgReport));
    char layerHandle[32];
    std::snprintf(layerHandle, sizeof layerHandle, "%llX",
                  static_cast<unsigned long long>(layer.handle().value()));
    const std::string layerText = layerHandle;
    const std::vector<std::wstring> saidOfDwg = {
        L"object A0 (AcDbBlockReference): it names no block; it draws nothing; it is kept as read",
        L"object A1 (AcDbBlockReference): it names block \"Gone\", which the drawing does not have; it draws "
        L"nothing; it is kept as read",
        L"object A2 (AcDbMInsertBlock): it names block \"Gone\", which the drawing does not have; it draws "
        L"nothing; it is kept as read",
        L"object A3 (AcDbMInsertBlock): it names no block; it draws nothing; it is kept as read",
        L"object A4 (AcDbBlockReference): it names object " +
            std::wstring(layerText.begin(), layerText.end()) +
            L" as its block, which is no block; it draws nothing; it is kept as read",
    };
    EXPECT_EQ(saidOfDwg, dwgReport.damaged);
}

// A damaged file may hold very many inserts of no block: the first 50 are said one by one, the rest
// in one line, which ends as each does.
TEST_F(ArrayInserts, ManyInsertsThatNameNoBlockAreSaidInOneLineAfterTheFirst)
{
    const std::vector<Items> records(53, entityWith({{100, "AcDbBlockReference"}, {2, "Gone"}}));
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawingWith(records), &report));
    ASSERT_EQ(51u, report.damaged.size());
    EXPECT_EQ(
        L"object A49 (INSERT): it names block \"Gone\", which the drawing does not have; it draws nothing; "
        L"it is kept as read",
        report.damaged[49]);
    EXPECT_EQ(L"and 3 more references name no block the drawing has: each draws nothing; it is kept as read",
              report.damaged[50]);
}
