// Blocks inside blocks that cannot be followed to their end: a block that holds a reference to
// itself, directly or through other blocks, a chain of blocks deeper than the host follows, and
// blocks that insert blocks several times, nested, whose paths multiply past a walk's budget.
// Every walk through a reference (drawing, extents, explode, snaps, crossings) finishes, gives each
// block once on the way down and nothing past the deepest nesting or the budget, and the read of
// such a drawing says so once.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/polyface.h"
#include "host/solid3d.h"

namespace {

// Blocks named "B0", "B1", ...: each holds a line across x = its number, from y 0 to 1, and the
// references its row of the table names, the first at the block's origin, each next 100 along x.
struct Blocks
{
    AcDbDatabase db;
    AcDbObjectId modelId;
    std::vector<AcDbObjectId> ids;

    explicit Blocks(const std::vector<std::vector<int>>& inserts)
    {
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
        EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, modelId));
        for (size_t k = 0; k < inserts.size(); ++k) {
            // Named once added: a name given before is looked for among the table's at the add.
            AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
            AcDbObjectId id;
            EXPECT_EQ(Acad::eOk, pTable->add(id, pBlock));
            pBlock->setName((L"B" + std::to_wstring(k)).c_str());
            pBlock->close();
            ids.push_back(id);
        }
        pTable->close();
        for (size_t k = 0; k < inserts.size(); ++k) {
            std::vector<AcDbEntity*> parts = {
                new AcDbLine(AcGePoint3d(double(k), 0, 0), AcGePoint3d(double(k), 1, 0))};
            for (size_t i = 0; i < inserts[k].size(); ++i)
                parts.push_back(
                    new AcDbBlockReference(AcGePoint3d(100.0 * double(i), 0, 0), ids[size_t(inserts[k][i])]));
            append(ids[k], parts);
        }
    }
    void append(AcDbObjectId blockId, const std::vector<AcDbEntity*>& parts)
    {
        AcDbBlockTableRecord* pBlock = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pBlock, blockId, AcDb::kForWrite));
        for (AcDbEntity* pPart : parts) {
            EXPECT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pPart));
            pPart->close();
        }
        pBlock->close();
    }
    // A new block of the name, holding the parts.
    AcDbObjectId addBlock(const wchar_t* name, const std::vector<AcDbEntity*>& parts)
    {
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
        AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
        AcDbObjectId id;
        EXPECT_EQ(Acad::eOk, pTable->add(id, pBlock));
        pBlock->setName(name);
        pBlock->close();
        pTable->close();
        append(id, parts);
        return id;
    }
    // An array of the block in model space, its cells 10 apart.
    void insertArray(AcDbObjectId blockId, Adesk::UInt16 rows, Adesk::UInt16 columns)
    {
        AcDbMInsertBlock* pArray = new AcDbMInsertBlock;
        EXPECT_EQ(Acad::eOk, pArray->setBlockTableRecord(blockId));
        EXPECT_EQ(Acad::eOk, pArray->setRows(rows));
        EXPECT_EQ(Acad::eOk, pArray->setColumns(columns));
        EXPECT_EQ(Acad::eOk, pArray->setColumnSpacing(10));
        EXPECT_EQ(Acad::eOk, pArray->setRowSpacing(10));
        append(modelId, {pArray});
    }
    // A reference to block 0 in model space, open for read.
    AcDbBlockReference* insertFirst()
    {
        append(modelId, {new AcDbBlockReference(AcGePoint3d::kOrigin, ids[0])});
        return lastInModel();
    }
    // The reference model space holds last, open for read.
    AcDbBlockReference* lastInModel()
    {
        AcDbBlockReference* pRef = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pRef, ZHostDrawing::modelSpace(&db).back(), AcDb::kForRead));
        return pRef;
    }
};

// A chain of n blocks, each inserting the next.
std::vector<std::vector<int>> chain(int n)
{
    std::vector<std::vector<int>> inserts(static_cast<size_t>(n));
    for (int k = 0; k + 1 < n; ++k) inserts[size_t(k)] = {k + 1};
    return inserts;
}

// Blocks 0 to n - 1, each inserting the next twice.
std::vector<std::vector<int>> twice(int n)
{
    std::vector<std::vector<int>> inserts(static_cast<size_t>(n));
    for (int k = 0; k + 1 < n; ++k) inserts[size_t(k)] = {k + 1, k + 1};
    return inserts;
}

// While it lives, a walk's budget is the given count (the host's test hook), as it was after.
class WalkBudget
{
public:
    explicit WalkBudget(unsigned long long n)
    {
        const char* sz = std::getenv(kName);
        m_bWasSet = sz != nullptr;
        if (sz) m_was = sz;
        setenv(kName, std::to_string(n).c_str(), 1);
    }
    ~WalkBudget()
    {
        if (m_bWasSet)
            setenv(kName, m_was.c_str(), 1);
        else
            unsetenv(kName);
    }
    WalkBudget(const WalkBudget&) = delete;
    WalkBudget& operator=(const WalkBudget&) = delete;

private:
    static constexpr const char* kName = "ZHOST_BLOCK_BUDGET";
    bool m_bWasSet;
    std::string m_was;
};

// What a read of the drawing says, read as DXF, then saved in the binary form and read again.
std::vector<std::vector<std::string>> readTwice(AcDbDatabase& source)
{
    std::vector<std::vector<std::string>> said;
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&source, ZHostDrawing::kDxf, bytes));
    for (int pass = 0; pass < 2; ++pass) {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
        said.emplace_back();
        for (const std::wstring& line : report.damaged) said.back().emplace_back(line.begin(), line.end());
        EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, bytes));
    }
    return said;
}

// Runs fn on a thread of the given stack, as a host program's threads may have.
void onSmallStack(size_t stackBytes, const std::function<void()>& fn)
{
    pthread_attr_t attr;
    ASSERT_EQ(0, pthread_attr_init(&attr));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attr, stackBytes));
    pthread_t thread;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&fn)));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// What the walks through one reference give.
struct Walks
{
    std::vector<AcGePoint3d> drawnLineStarts;
    AcDbExtents drawn, measured;  // the box of the lines drawn; what the reference measures
    Acad::ErrorStatus extentsStatus = Acad::eNotImplementedYet;
    int exploded = -1;
    int endSnaps = 0, crossings = 0;
};

Walks walk(AcDbBlockReference& ref)
{
    Walks w;
    HostWorldDraw wd;
    HostViewportDraw vd(&wd.recording());
    hostRegenEntity(&ref, wd, vd);
    for (const HostGiPrimitive& p : wd.recording().primitives())
        if (p.points.size() == 2) {
            w.drawnLineStarts.push_back(p.points[0]);
            w.drawn.addPoint(p.points[0]);
            w.drawn.addPoint(p.points[1]);
        }
    w.extentsStatus = ref.getGeomExtents(w.measured);
    AcDbVoidPtrArray set;
    if (ref.explode(set) == Acad::eOk) w.exploded = set.length();
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
    AcGePoint3dArray pts;
    AcDbIntArray geomIds;
    ref.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, geomIds);
    w.endSnaps = pts.length();
    // A line across every block's line, wherever it is placed.
    AcDbLine across(AcGePoint3d(-1e6, 0.5, 0), AcGePoint3d(1e6, 0.5, 0));
    AcGePoint3dArray crossings;
    ref.intersectWith(&across, AcDb::kOnBothOperands, crossings);
    w.crossings = crossings.length();
    return w;
}

}  // namespace

// Each block is drawn once on every way down to it that does not pass through it already: a
// block met inside itself gives nothing there; one inserted twice without a circle is drawn twice.
TEST(HostBlockNesting, BlocksThatHoldThemselvesAreDrawnOnceWithoutTheReference)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> inserts;
        int lines;  // drawn through the reference to B0
    } cases[] = {
        {"a block that holds itself", {{0}}, 1},
        {"a block that holds itself twice", {{0, 0}}, 1},
        {"two blocks that hold each other", {{1}, {0}}, 2},
        {"a circle of three", {{1}, {2}, {0}}, 3},
        {"a block that holds one that holds itself", {{1}, {1}}, 2},
        {"a block that holds another twice, no circle", {{1, 1}, {}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks(c.inserts);
        AcDbBlockReference* pRef = blocks.insertFirst();
        ASSERT_NE(nullptr, pRef);
        const Walks w = walk(*pRef);
        pRef->close();
        EXPECT_EQ(size_t(c.lines), w.drawnLineStarts.size());
        EXPECT_EQ(2 * c.lines, w.endSnaps);
        EXPECT_EQ(c.lines, w.crossings);
        // One level: the first block's line and references.
        EXPECT_EQ(int(1 + c.inserts[0].size()), w.exploded);
        // What is measured is what is drawn.
        ASSERT_EQ(Acad::eOk, w.extentsStatus);
        EXPECT_TRUE(w.measured.minPoint().isEqualTo(w.drawn.minPoint())) << w.measured.minPoint().y;
        EXPECT_TRUE(w.measured.maxPoint().isEqualTo(w.drawn.maxPoint())) << w.measured.maxPoint().y;
    }
}

// A chain of 20,000 blocks, walked on a thread of a small stack: each walk goes down to the deepest
// nesting the host follows and no deeper.
TEST(HostBlockNesting, ChainDeeperThanTheHostFollowsIsWalkedDownToItsBound)
{
    const int n = 20000, deepest = zhost::kMaxBlockNesting;
    Blocks blocks(chain(n));
    AcDbBlockReference* pRef = blocks.insertFirst();
    ASSERT_NE(nullptr, pRef);
    Walks w;
    onSmallStack(512 * 1024, [&]() { w = walk(*pRef); });
    pRef->close();
    ASSERT_EQ(size_t(deepest), w.drawnLineStarts.size());
    for (int k = 0; k < deepest; ++k)
        EXPECT_TRUE(w.drawnLineStarts[size_t(k)].isEqualTo(AcGePoint3d(k, 0, 0))) << k;
    EXPECT_EQ(2 * deepest, w.endSnaps);
    EXPECT_EQ(deepest, w.crossings);
    EXPECT_EQ(2, w.exploded);
    ASSERT_EQ(Acad::eOk, w.extentsStatus);
    EXPECT_TRUE(w.measured.maxPoint().isEqualTo(AcGePoint3d(deepest - 1, 1, 0)));
}

// The read of a drawing says once what of its blocks cannot be drawn whole, and keeps them as they
// were: what it saves again reads with the same words.
TEST(HostBlockNesting, ReadSaysOnceWhichBlockHoldsItselfAndHowDeepBlocksNest)
{
    const std::string kept = "; it is kept as read";
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> inserts;
        std::vector<std::string> said;
    } cases[] = {
        {"a block that holds itself twice",
         {{0, 0}},
         {"block \"B0\" holds a reference to itself: it is drawn once, without it" + kept}},
        {"two blocks that hold each other",
         {{1}, {0}},
         {"block \"B0\" holds a reference to itself through \"B1\": it is drawn once, without it" + kept}},
        {"a circle of six",
         {{1}, {2}, {3}, {4}, {5}, {0}},
         {"block \"B0\" holds a reference to itself through \"B1\", \"B2\", \"B3\" and 2 more: it is drawn "
          "once, without it" +
          kept}},
        {"three blocks, each holding itself",
         {{0}, {1}, {2}},
         {"block \"B0\" holds a reference to itself (and 2 other blocks hold themselves): it is drawn once, "
          "without it" +
          kept}},
        {"a chain one deeper than drawn",
         chain(zhost::kMaxBlockNesting + 1),
         {"block \"B0\" holds blocks nested " + std::to_string(zhost::kMaxBlockNesting + 1) +
          " deep: it is drawn down to " + std::to_string(zhost::kMaxBlockNesting) + " of them" + kept}},
        {"a chain as deep as drawn", chain(zhost::kMaxBlockNesting), {}},
        {"a block that holds another twice, no circle", {{1, 1}, {}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks(c.inserts);
        blocks.insertFirst()->close();
        std::string bytes;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&blocks.db, ZHostDrawing::kDxf, bytes));
        // Read as DXF, saved in the binary form and read again.
        for (int pass = 0; pass < 2; ++pass) {
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
            std::vector<std::string> said;
            for (const std::wstring& line : report.damaged) said.emplace_back(line.begin(), line.end());
            EXPECT_EQ(c.said, said) << pass;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, bytes));
        }
    }
}

// Past the budget a walk enters no more blocks: it gives what it took up to there, every walk from
// the start again. Each block takes its own entities, its line and its references: in the blocks
// inserting the next twice, 3 a block, so that with a budget of 100 the walk goes down the first
// references from B0 to B33 (102 taken) and no further; the block inserting another ten times takes
// 11, then each of the first five placings of the other 1 (16 taken).
TEST(HostBlockNesting, BlocksInsertingBlocksSeveralTimesAreWalkedUpToTheBudget)
{
    std::vector<double> down;  // the lines of B0 to B33, each at x = its number
    for (int k = 0; k <= 33; ++k) down.push_back(k);
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> inserts;
        unsigned long long budget;
        std::vector<double> lines;  // the x of each line drawn, in order
    } cases[] = {
        {"blocks inserting the next twice, 64 deep", twice(64), 100, down},
        {"a block inserting another ten times",
         {std::vector<int>(10, 1), {}},
         15,
         {0, 1, 101, 201, 301, 401}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WalkBudget budget(c.budget);
        Blocks blocks(c.inserts);
        AcDbBlockReference* pRef = blocks.insertFirst();
        ASSERT_NE(nullptr, pRef);
        const Walks w = walk(*pRef);
        // Measured outside every operation, the reference starts a walk of its own.
        AcDbExtents alone;
        EXPECT_EQ(Acad::eOk, pRef->geomExtentsBestFit(alone));
        pRef->close();
        std::vector<double> lines;
        for (const AcGePoint3d& p : w.drawnLineStarts) lines.push_back(p.x);
        EXPECT_EQ(c.lines, lines);
        const int n = int(c.lines.size());
        EXPECT_EQ(2 * n, w.endSnaps);
        EXPECT_EQ(n, w.crossings);
        EXPECT_EQ(int(1 + c.inserts[0].size()), w.exploded);
        ASSERT_EQ(Acad::eOk, w.extentsStatus);
        EXPECT_TRUE(w.measured.minPoint().isEqualTo(w.drawn.minPoint()));
        EXPECT_TRUE(w.measured.maxPoint().isEqualTo(w.drawn.maxPoint())) << w.measured.maxPoint().x;
        EXPECT_TRUE(alone.maxPoint().isEqualTo(w.drawn.maxPoint())) << alone.maxPoint().x;
    }
}

// The read says once which block's references go past the budget, with what its references take
// (each block its line and its references, 3, the last its line: blocks inserting the next twice
// n deep take 2^(n+1) - 3) and how much of it is drawn; the blocks are kept as they were read. A
// small drawing's references share kWalksOfADrawing budgets: eight references past the budget take
// them all, a ninth shares them.
TEST(HostBlockNesting, ReadSaysOnceWhichBlockGoesPastTheBudget)
{
    const std::string kept = "; it is kept as read", budget = std::to_string(zhost::kMaxBlockSegments),
                      holds =
                          "block \"B0\" holds at least 18446744073709551615 segments through the blocks it "
                          "inserts: it is drawn up to ";
    const unsigned long long shared = zhost::kMaxBlockSegments * zhost::kWalksOfADrawing;
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> inserts;
        int references;  // of B0 in model space
        std::vector<std::string> said;
    } cases[] = {
        {"blocks inserting the next twice, 64 deep", twice(64), 1, {holds + budget + " of them" + kept}},
        {"19 deep",
         twice(19),
         1,
         {"block \"B0\" holds 1048573 segments through the blocks it inserts: it is drawn up to " + budget +
          " of them" + kept}},
        {"18 deep, within the budget", twice(18), 1, {}},
        {"eight references to blocks 64 deep", twice(64), 8, {holds + budget + " of them" + kept}},
        {"nine references",
         twice(64),
         9,
         {holds + std::to_string(shared / 9) +
          " of them (the drawing's references hold at least 18446744073709551615 in all and share " +
          std::to_string(shared) + ")" + kept}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks(c.inserts);
        for (int i = 0; i < c.references; ++i) blocks.insertFirst()->close();
        for (const std::vector<std::string>& said : readTwice(blocks.db)) EXPECT_EQ(c.said, said);
    }
}

// The references of a small drawing read share kWalksOfADrawing budgets, so that a file of many
// references to blocks inserting the next twice is drawn in the time of a few: with a budget of
// 100, a reference to B61 (13 entities: its line, both B62 and the four B63) and ten to B0 share
// 800, the first drawn whole, the others up to 78 each (from B0 to B26, 81 taken).
TEST(HostBlockNesting, ReferencesOfADrawingShareItsBudget)
{
    const WalkBudget budget(100);
    std::string bytes;
    {
        Blocks blocks(twice(64));
        blocks.append(blocks.modelId, {new AcDbBlockReference(AcGePoint3d::kOrigin, blocks.ids[61])});
        for (int i = 0; i < 10; ++i) blocks.insertFirst()->close();
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&blocks.db, ZHostDrawing::kDxf, bytes));
    }
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
    ASSERT_EQ(1u, report.damaged.size());
    EXPECT_EQ(
        L"block \"B0\" holds at least 18446744073709551615 segments through the blocks it inserts: it is "
        L"drawn up to 78 of them (the drawing's references hold at least 18446744073709551615 in all and "
        L"share 800); it is kept as read",
        report.damaged[0]);
    std::vector<size_t> drawn;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
        AcDbEntity* pRef = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pRef, id, AcDb::kForRead));
        HostWorldDraw wd;
        HostViewportDraw vd(&wd.recording());
        hostRegenEntity(pRef, wd, vd);
        pRef->close();
        drawn.push_back(wd.recording().primitives().size());
    }
    std::vector<size_t> expected(11, 27);
    expected[0] = 7;
    EXPECT_EQ(expected, drawn);
}

namespace {

// The primitives the entity draws as the host regenerates it.
size_t primitivesDrawnBy(AcDbEntity* pEnt)
{
    HostWorldDraw wd;
    HostViewportDraw vd(&wd.recording());
    hostRegenEntity(pEnt, wd, vd);
    return wd.recording().primitives().size();
}

}  // namespace

// What a drawing's references share grows with what the drawing draws (its spaces and the blocks
// their references reach), not with a block nothing inserts: with a budget of 100, 50 references
// to blocks inserting the next twice, 40 deep, share 800 beside a block nothing inserts holding a
// text of 100,000 characters as they do without it, and draw the same. (The text raised the share
// to 10,000, all of each reference's 100; under the host's own budget, the references drew 50
// million segments where they drew eight million without it.)
TEST(HostBlockNesting, BlockNothingInsertsAddsNothingToTheShare)
{
    const WalkBudget budget(100);
    std::vector<std::vector<std::wstring>> said;
    std::vector<std::vector<size_t>> drawn;
    for (bool bText : {false, true}) {
        SCOPED_TRACE(bText ? "with the text" : "without it");
        std::string bytes;
        {
            Blocks blocks(twice(40));
            if (bText) {
                AcDbMText* pText = new AcDbMText;
                pText->setContents(std::wstring(100000, L'x').c_str());
                blocks.addBlock(L"T", {pText});
            }
            for (int i = 0; i < 50; ++i) blocks.insertFirst()->close();
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&blocks.db, ZHostDrawing::kDxf, bytes));
        }
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
        said.push_back(report.damaged);
        drawn.emplace_back();
        for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
            AcDbEntity* pRef = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pRef, id, AcDb::kForRead));
            drawn.back().push_back(primitivesDrawnBy(pRef));
            pRef->close();
        }
    }
    ASSERT_EQ(1u, said[0].size());
    EXPECT_NE(std::wstring::npos, said[0][0].find(L"drawn up to 16 of them")) << said[0][0];
    EXPECT_NE(std::wstring::npos, said[0][0].find(L" and share 800)")) << said[0][0];
    EXPECT_EQ(said[0], said[1]);
    EXPECT_EQ(drawn[0], drawn[1]);
}

namespace {

// An entity of a class the host has no count of, as the system's own are: a polyline of 100 pieces,
// and a reference to the block that holds it.
struct DrawsItsBlock : AcDbEntity
{
    AcDbObjectId block;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override
    {
        std::vector<AcGePoint3d> points;
        for (int i = 0; i <= 100; ++i) points.emplace_back(i, 2 + i % 2, 0);
        pWd->geometry().polyline(Adesk::UInt32(points.size()), points.data());
        AcDbBlockReference(AcGePoint3d::kOrigin, block).worldDraw(pWd);
        return Adesk::kTrue;
    }
};

}  // namespace

// Such an entity takes what it draws, its reference's drawing too: block B0, holding a line and
// one of them, takes 202 (the line, and the polyline twice: its own and, through its reference, the
// block's once more, whose reference then meets B0 inside itself). A reference to B0 draws the line
// and the polyline once; an array of 32,767 by 32,767 cells of it, under a budget of 1,000, draws
// the cells that take the budget and one more. (The entity took one, so that 501 cells were drawn;
// counting it had its reference count the block again without end.)
TEST(HostBlockNesting, EntityOfTheSystemsOwnTakesWhatItDraws)
{
    Blocks blocks(std::vector<std::vector<int>>(1));
    DrawsItsBlock* pEntity = new DrawsItsBlock;
    pEntity->block = blocks.ids[0];
    blocks.append(blocks.ids[0], {pEntity});
    const WalkBudget budget(1000);
    const struct
    {
        const char* what;
        Adesk::UInt16 rows, columns;
        size_t primitives;
    } cases[] = {
        {"a reference", 1, 1, 2},
        {"an array", 32767, 32767, 2 * (1000 / 202 + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        blocks.insertArray(blocks.ids[0], c.rows, c.columns);
        AcDbBlockReference* pRef = blocks.lastInModel();
        ASSERT_NE(nullptr, pRef);
        EXPECT_EQ(c.primitives, primitivesDrawnBy(pRef));
        pRef->close();
    }
}

// What drawings of real blocks hold stays within the budgets, and the read says nothing of them: a
// block of 2,000 lines inserted 150 times into another block, which the model space inserts, is
// drawn whole; a block of 500 lines inserted 10,000 times by a block of 100 of them that the model
// space inserts 100 times, or 20,000 times by the model space, shares nothing.
TEST(HostBlockNesting, BlocksOfThousandsInsertedHundredsOfTimesAreDrawnWhole)
{
    const struct
    {
        const char* what;
        int lines, placings, references;  // lines of B1, its placings in B0, B0's in model space
    } cases[] = {
        {"2,000 lines inserted 150 times, inserted once", 2000, 150, 1},
        {"500 lines inserted 100 times, inserted 100 times", 500, 100, 100},
        {"500 lines inserted 20,000 times", 500, 1, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks({std::vector<int>(size_t(c.placings), 1), {}});
        std::vector<AcDbEntity*> parts;
        for (int i = 1; i < c.lines; ++i)
            parts.push_back(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
        blocks.append(blocks.ids[1], parts);
        parts.clear();
        for (int i = 1; i < c.references; ++i)
            parts.push_back(new AcDbBlockReference(AcGePoint3d(0, i, 0), blocks.ids[0]));
        blocks.append(blocks.modelId, parts);
        AcDbBlockReference* pRef = blocks.insertFirst();
        ASSERT_NE(nullptr, pRef);
        if (c.references == 1) {
            HostWorldDraw wd;
            HostViewportDraw vd(&wd.recording());
            hostRegenEntity(pRef, wd, vd);
            EXPECT_EQ(size_t(1 + c.lines * c.placings), wd.recording().primitives().size());
        }
        pRef->close();
        for (const std::vector<std::string>& said : readTwice(blocks.db)) EXPECT_TRUE(said.empty());
    }
}

// An array places its block at each of its cells, each cell entering the block on its own: a grid
// of the most rows and columns DXF holds is walked up to the budget, one cell for each entity taken,
// and an empty block's cells take one each, so that its walk ends as soon; the read says what the
// array's cells hold in all.
TEST(HostBlockNesting, ArraysOfManyCellsAreWalkedUpToTheBudget)
{
    const struct
    {
        const char* what;
        bool empty;                     // the array's block holds nothing
        size_t lines;                   // drawn under a budget of 100
        std::vector<std::string> said;  // by the read, under the host's own budget
    } cases[] = {
        {"a line in each cell",
         false,
         101,
         {"block \"B0\" holds 1073676289 segments through the blocks it inserts: it is drawn up to " +
          std::to_string(zhost::kMaxBlockSegments) + " of them; it is kept as read"}},
        {"an empty block",
         true,
         0,
         {"block \"E\" holds 1073676289 segments through the blocks it inserts: it is drawn up to " +
          std::to_string(zhost::kMaxBlockSegments) + " of them; it is kept as read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks(std::vector<std::vector<int>>(1));
        blocks.insertArray(c.empty ? blocks.addBlock(L"E", {}) : blocks.ids[0], 32767, 32767);
        {
            const WalkBudget budget(100);
            AcDbBlockReference* pRef = blocks.lastInModel();
            ASSERT_NE(nullptr, pRef);
            HostWorldDraw wd;
            HostViewportDraw vd(&wd.recording());
            hostRegenEntity(pRef, wd, vd);
            pRef->close();
            EXPECT_EQ(c.lines, wd.recording().primitives().size());
        }
        for (const std::vector<std::string>& said : readTwice(blocks.db)) EXPECT_EQ(c.said, said);
    }
}

// A walk's budget counts the segments that the entities it takes out of blocks are drawn with (a
// line one, a polyline one for each straight piece, an arc or a circle one for each chord of at most
// 5 degrees the pictures draw it with), not the entities: an array of 1,000 by 1,000 cells of a
// polyline of 1,000 vertices (999 segments a cell), of 32,767 by 32,767 cells of a line and a circle
// (73) and of a polyline of four half circles (144) is drawn under the host's own budget, and
// snapped to and exploded under a budget of 10,000, up to the cell that takes the segments past the
// budget; the read says what the cells hold in all. (The polyline's drawing took a thousand million
// vertices, past 4 GB.)
TEST(HostBlockNesting, ArraysOfBlocksOfManySegmentsAreWalkedUpToTheBudget)
{
    const auto zigzag = []() {
        AcDbPolyline* p = new AcDbPolyline(1000);
        for (unsigned i = 0; i < 1000; ++i) p->addVertexAt(i, AcGePoint2d(0.01 * i, 0.01 * (i % 2)));
        return std::vector<AcDbEntity*>{p};
    };
    const auto lineAndCircle = []() {
        return std::vector<AcDbEntity*>{new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                        new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)};
    };
    const auto halfCircles = []() {
        AcDbPolyline* p = new AcDbPolyline(4);
        const AcGePoint2d corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned i = 0; i < 4; ++i) p->addVertexAt(i, corners[i], 1.0);
        p->setClosed(true);
        return std::vector<AcDbEntity*>{p};
    };
    const struct
    {
        const char* what;
        std::function<std::vector<AcDbEntity*>()> parts;
        Adesk::UInt16 rows, columns;
        unsigned long long segments;  // of a cell
        size_t primitives, centres;   // of a cell: drawn, and snapped to as centres
    } cases[] = {
        {"a polyline of 1,000 vertices", zigzag, 1000, 1000, 999, 1, 0},
        {"a line and a circle", lineAndCircle, 32767, 32767, 73, 2, 1},
        {"a polyline of four half circles", halfCircles, 1000, 1000, 144, 4, 4},
    };
    const unsigned long long budget = zhost::kMaxBlockSegments, smallBudget = 10000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks blocks({});
        blocks.insertArray(blocks.addBlock(L"S", c.parts()), c.rows, c.columns);

        // What the read says is what the walks take: the walks are not tried unless it says so.
        const std::vector<std::string> said = {"block \"S\" holds " +
                                               std::to_string(c.rows * c.columns * c.segments) +
                                               " segments through the blocks it inserts: it is drawn up to " +
                                               std::to_string(budget) + " of them; it is kept as read"};
        for (const std::vector<std::string>& saidOnRead : readTwice(blocks.db)) ASSERT_EQ(said, saidOnRead);

        AcDbBlockReference* pRef = blocks.lastInModel();
        ASSERT_NE(nullptr, pRef);
        HostWorldDraw wd;
        HostViewportDraw vd(&wd.recording());
        hostRegenEntity(pRef, wd, vd);
        const size_t cells = size_t(budget / c.segments + 1);
        unsigned long long drawn = 0;
        for (const HostGiPrimitive& p : wd.recording().primitives()) drawn += p.outline().size() - 1;
        EXPECT_EQ(cells * c.primitives, wd.recording().primitives().size());
        EXPECT_EQ(cells * c.segments, drawn);
        EXPECT_LE(drawn, budget + c.segments);

        const WalkBudget small(smallBudget);
        AcGePoint3dArray centres;
        AcDbIntArray geomIds;
        EXPECT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeCen, 0, AcGePoint3d(), AcGePoint3d(),
                                                  AcGeMatrix3d(), centres, geomIds));
        EXPECT_EQ((smallBudget / c.segments + 1) * c.centres, size_t(centres.length()));
        // An array whose cells cannot all be entered explodes into nothing.
        AcDbVoidPtrArray pieces;
        EXPECT_EQ(Acad::eNotApplicable, pRef->explode(pieces));
        EXPECT_EQ(0, pieces.length());
        pRef->close();
    }
}

namespace {

// The segments a recording draws: a polyline's pieces, a polygon's sides, a circle's or an arc's
// chords, a shell's face edges and a text's characters, as the pictures draw them.
unsigned long long drawnSegments(const HostGiRecording& rec)
{
    unsigned long long n = 0;
    for (const HostGiPrimitive& p : rec.primitives()) {
        switch (p.kind) {
            case HostGiPrimitive::kPolygon:
                n += p.points.size();
                break;
            case HostGiPrimitive::kShell:
                for (size_t i = 0; i < p.faces.size(); i += size_t(std::abs(p.faces[i])) + 1)
                    n += size_t(std::abs(p.faces[i]));
                break;
            case HostGiPrimitive::kText:
                n += p.text.size();
                break;
            default:
                n += std::max<size_t>(p.outline().size(), 1) - 1;
                break;
        }
    }
    return n;
}

}  // namespace

// What an entity takes of a walk's budget is at least what it is drawn with, so that a walk's
// pictures are bounded by the budget whatever its blocks hold.
TEST(HostBlockNesting, EachEntityTakesAtLeastTheSegmentsItIsDrawnWith)
{
    std::vector<std::pair<const char*, std::unique_ptr<AcDbEntity>>> entities;
    auto add = [&entities](const char* what, AcDbEntity* p) { entities.emplace_back(what, p); };
    add("a line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    add("a circle", new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    add("an arc", new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2, 0.3, 2.0));
    AcDbPolyline* pPolyline = new AcDbPolyline;
    pPolyline->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    pPolyline->addVertexAt(1, AcGePoint2d(8, 0));
    pPolyline->addVertexAt(2, AcGePoint2d(8, 6), -1.0);
    pPolyline->addVertexAt(3, AcGePoint2d(2, 6));
    pPolyline->setClosed(true);
    add("a polyline with arcs", pPolyline);
    add("a 2D solid", new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                                    AcGePoint3d(1, 1, 0)));
    AcDbMText* pText = new AcDbMText;
    pText->setContents(L"Supply duct\\P400 x 300");
    pText->setTextHeight(0.8);
    add("a text of two lines", pText);
    AcDbAlignedDimension* pDim = new AcDbAlignedDimension;
    pDim->setXLine1Point(AcGePoint3d(0, 0, 0));
    pDim->setXLine2Point(AcGePoint3d(10, 0, 0));
    pDim->setDimLinePoint(AcGePoint3d(0, -2, 0));
    pDim->setTextPosition(AcGePoint3d(5, -1.6, 0));
    add("a dimension", pDim);
    AcDbLeader* pLeader = new AcDbLeader;
    for (const AcGePoint3d& p : {AcGePoint3d(16, 6.5, 0), AcGePoint3d(14, 9, 0), AcGePoint3d(12, 9, 0)})
        pLeader->appendVertex(p);
    add("a leader", pLeader);
    AcDbMLeader* pMLeader = new AcDbMLeader;
    pMLeader->setPlane(AcGePlane::kXYPlane);
    int line = -1;
    pMLeader->addLeaderLine(AcGePoint3d(0, 0, 0), line);
    pMLeader->addLastVertex(line, AcGePoint3d(3, 4, 0));
    pMLeader->setDoglegDirection(line, AcGeVector3d(1, 0, 0));
    add("a multileader", pMLeader);
    for (const wchar_t* pattern : {L"ANSI37", L"SOLID"}) {
        AcDbHatch* pHatch = new AcDbHatch;
        pHatch->setPattern(AcDbHatch::kPreDefined, pattern);
        AcGePoint2dArray outer, hole;
        for (const AcGePoint2d& p :
             {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)})
            outer.append(p);
        for (const AcGePoint2d& p : {AcGePoint2d(4, 4), AcGePoint2d(6, 4), AcGePoint2d(6, 6)}) hole.append(p);
        AcGeDoubleArray bulges;
        for (int i = 0; i < 4; ++i) bulges.append(i == 1 ? 0.4 : 0.0);
        pHatch->appendLoop(AcDbHatch::kExternal, outer, bulges);
        pHatch->appendLoop(AcDbHatch::kDefault, hole, AcGeDoubleArray());
        pHatch->setPatternScale(0.5);
        pHatch->evaluateHatch();
        add(pattern[0] == L'S' ? "a solid hatch with a hole" : "a hatch of pattern lines with a hole",
            pHatch);
    }
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    for (const AcGePoint3d& p :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 1)})
        pMesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 4));
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3));
    add("a mesh", pMesh);
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    pSolid->createBox(4, 4, 4);
    add("a 3D solid", pSolid);

    for (const auto& e : entities) {
        SCOPED_TRACE(e.first);
        HostWorldDraw wd;
        HostViewportDraw vd(&wd.recording());
        hostRegenEntity(e.second.get(), wd, vd);
        const unsigned long long drawn = drawnSegments(wd.recording());
        EXPECT_LT(0u, drawn);
        EXPECT_LE(drawn, zhost::segmentsOf(e.second.get()));
    }
}
