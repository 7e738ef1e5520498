// The host program on drawings whose blocks cannot be drawn to their end: a block that holds a
// reference to itself (directly, through another block, or the product's reference in its own
// block), a chain of blocks deeper than the host follows, and references that multiply their
// block's segments past a walk's budget. Each is opened, drawn, listed and
// saved as it was read, and the program says once what it met, as it says other damage.
//
// The stored drawings (tests/loader/data): block-holds-itself.dxf and blocks-hold-each-other.dxf
// were made with ezdxf 0.18 as R2000 (block A holding a line and a reference to A; A holding a line
// and a reference to B, B a circle and a reference to A; one reference to A in model space);
// product-reference-in-its-own-block.dxf is the sample drawing cut to its FCU-1 reference, a copy
// of which is put into the definition of FCU-1 (the system's dictionary entry of an object the cut
// left out is left out too).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/dbfile.h"
#include "host/entities.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The host program of the build folder, given what the shell runs before it ("ulimit -s 256;
// exec "); its exit code (-1 when it did not exit) and what it said.
int zolthost(const std::string& args, std::string& log, const std::string& before = std::string())
{
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path out = fs::temp_directory_path() / ("zolthost-blocks-log-" + std::to_string(getpid()));
    const int status = std::system(
        (before + (bin / "zolthost").string() + " " + args + " >" + out.string() + " 2>&1").c_str());
    log = readFile(out);
    fs::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The records of a block's definition in DXF made comparable (ZHostDrawing::comparableDxf): from
// its BLOCK to its ENDBLK.
std::string blockDefinition(const std::string& comparable, const std::string& name)
{
    const size_t at = comparable.find("0|BLOCK\n");
    for (size_t begin = at; begin != std::string::npos; begin = comparable.find("0|BLOCK\n", begin + 1)) {
        const size_t end = comparable.find("0|ENDBLK\n", begin);
        const std::string block = comparable.substr(begin, end - begin);
        if (block.find("\n2|" + name + "\n") < block.find("\n0|")) return block;
    }
    return std::string();
}

class BlockNestingHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("zolthost-blocks-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

}  // namespace

// Each is drawn and listed as the same drawing is without the reference in its own block, and
// saved with it; the save, opened again, says the same and saves the same.
TEST_F(BlockNestingHostTest, BlocksThatHoldThemselvesAreDrawnListedAndSavedAsRead)
{
    const struct
    {
        const char* file;
        std::string said;       // the line the program says of it, after the drawing's name
        const char* block;      // the block that holds the reference that closes the circle
        const char* reference;  // that reference: its kind in DXF (model space holds one too) and handle
        const char* handle;
    } cases[] = {
        {"block-holds-itself.dxf", "block \"A\" holds a reference to itself: it is drawn once, without it",
         "A", "INSERT", "33"},
        {"blocks-hold-each-other.dxf",
         "block \"A\" holds a reference to itself through \"B\": it is drawn once, without it", "B", "INSERT",
         "39"},
        {"product-reference-in-its-own-block.dxf",
         "block \"FCU-1\" holds a reference to itself: it is drawn once, without it", "FCU-1",
         "VREX_BLOCKREFERENCE", "5F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path out = m_dir / c.file;
        fs::path drawing = fs::path(ZOLT_LOADER_SOURCE) / "data" / c.file;

        // The drawing without the reference in its own block: what the program draws and lists.
        std::string text = readFile(drawing);
        const size_t at = text.find(std::string("\n") + c.reference + "\n  5\n" + c.handle + "\n");
        ASSERT_NE(std::string::npos, at);
        const size_t from = text.rfind("\n", at - 1) + 1;
        text.erase(from, text.find("\n  0\n", at + 1) + 1 - from);
        std::ofstream(m_dir / "without.dxf", std::ios::binary) << text;
        std::string log;
        ASSERT_EQ(
            0,
            zolthost("--out " + (m_dir / "without").string() + " " + (m_dir / "without.dxf").string(), log))
            << log;
        const size_t drew = log.find(" primitives in plan");
        ASSERT_NE(std::string::npos, drew) << log;
        const std::string drawn =
            log.substr(log.rfind("zolthost: ", drew), log.find('\n', drew) - log.rfind("zolthost: ", drew));
        const std::string listed = readFile(m_dir / "without" / "properties.txt");

        std::string firstSave;
        // The stored drawing, then what the program saved of it.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const fs::path saved = out / ("saved" + std::to_string(pass) + ".dxf");
            ASSERT_EQ(
                3,
                zolthost("--out " + out.string() + " --save " + saved.string() + " " + drawing.string(), log))
                << log;
            EXPECT_EQ(1u, count(log, drawing.string() + ": " + c.said + "; it is kept as read\n")) << log;
            EXPECT_EQ(1u, count(log, "; it is kept as read")) << log;
            EXPECT_NE(std::string::npos, log.find(drawn + "\n")) << log;
            EXPECT_NE(std::string::npos, log.find("wrote " + (out / "isometric.svg").string())) << log;
            EXPECT_NE(std::string::npos, log.find("saved " + saved.string())) << log;
            EXPECT_EQ(listed, readFile(out / "properties.txt"));
            // The reference in its own block is kept; model space's too.
            const std::string comparable = ZHostDrawing::comparableDxf(readFile(saved));
            const std::string reference = std::string("0|") + c.reference + "\n";
            EXPECT_EQ(1u, count(blockDefinition(comparable, c.block), reference)) << comparable;
            const size_t entities = comparable.find("2|ENTITIES\n");
            EXPECT_EQ(1u,
                      count(comparable.substr(entities, comparable.find("0|ENDSEC\n", entities) - entities),
                            reference));
            // Saved again, the drawing is the same.
            if (pass == 0)
                firstSave = comparable;
            else
                EXPECT_EQ(firstSave, comparable);
            drawing = saved;
        }
    }
}

// A chain of 2,000 blocks, each inserting the next, with a line each: the program, on a stack of
// 256 KB (which the chain used to run out), draws the chain down to the deepest nesting the host
// follows and says how deep the blocks went. (The stand-in reads a chain ten times as long in
// most of a minute.)
TEST_F(BlockNestingHostTest, ChainDeeperThanTheHostFollowsIsDrawnDownToItsBound)
{
    const int n = 2000;
    const fs::path drawing = m_dir / "chain.dxf";
    {
        AcDbDatabase db;
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
        AcDbObjectId modelId, next;  // next: the block made last, which the one made now inserts
        ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, modelId));
        for (int k = n - 1; k >= 0; --k) {
            // Named once added: a name given before is looked for among the table's at the add.
            AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
            AcDbObjectId id;
            ASSERT_EQ(Acad::eOk, pTable->add(id, pBlock));
            pBlock->setName((L"B" + std::to_wstring(k)).c_str());
            AcDbEntity* parts[2] = {
                new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k, 1, 0)),
                next.isNull() ? nullptr : new AcDbBlockReference(AcGePoint3d::kOrigin, next)};
            for (AcDbEntity* pPart : parts)
                if (pPart) {
                    ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pPart));
                    pPart->close();
                }
            pBlock->close();
            next = id;
        }
        pTable->close();
        AcDbBlockTableRecord* pModel = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pModel, modelId, AcDb::kForWrite));
        AcDbBlockReference* pRef = new AcDbBlockReference(AcGePoint3d::kOrigin, next);
        ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(pRef));
        pRef->close();
        pModel->close();
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, drawing.c_str(), ZHostDrawing::kDxf));
    }
    std::string log;
    const fs::path saved = m_dir / "out" / "saved.dxf";
    ASSERT_EQ(3, zolthost("--out " + (m_dir / "out").string() + " --save " + saved.string() + " " +
                              drawing.string(),
                          log, "ulimit -s 256; exec "))
        << log;
    const std::string deepest = std::to_string(zhost::kMaxBlockNesting);
    EXPECT_EQ(1u, count(log, ": block \"B0\" holds blocks nested " + std::to_string(n) +
                                 " deep: it is drawn down to " + deepest + " of them; it is kept as read\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("zolthost: " + deepest + " primitives in plan")) << log;
    EXPECT_EQ(size_t(n), count(readFile(saved), "\nINSERT\n"));
}

// Blocks inserting the next twice, 64 deep, which took 2^64 steps to draw
// (tests/loader/data/blocks-inserting-the-next-twice.dxf, made with ezdxf 0.18 as R2000: blocks B0
// to B63, each holding a line across x = its number and, but the last, two references to the next,
// at the origin and 2 up; one reference to B0 in model space): the program, with a budget of 100
// (its test hook), draws the lines of B0 to B33 down the first references (3 taken a block), says
// how many entities B0's references hold, and saves the drawing as it was read, which opened again
// says and draws the same.
TEST_F(BlockNestingHostTest, BlocksInsertingTheNextTwiceAreDrawnUpToTheBudget)
{
    fs::path drawing = fs::path(ZOLT_LOADER_SOURCE) / "data" / "blocks-inserting-the-next-twice.dxf";
    std::string firstSave;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::string log;
        const fs::path out = m_dir / std::to_string(pass), saved = out / "saved.dxf";
        ASSERT_EQ(3, zolthost("--out " + out.string() + " --save " + saved.string() + " " + drawing.string(),
                              log, "ZHOST_BLOCK_BUDGET=100 timeout 300 "))
            << log;
        EXPECT_EQ(1u,
                  count(log, drawing.string() +
                                 ": block \"B0\" holds at least 18446744073709551615 segments through the "
                                 "blocks it inserts: it is drawn up to 100 of them; it is kept as read\n"))
            << log;
        EXPECT_EQ(1u, count(log, "; it is kept as read")) << log;
        EXPECT_NE(std::string::npos, log.find("zolthost: 34 primitives in plan, 34 in isometric\n")) << log;
        EXPECT_NE(std::string::npos, log.find("saved " + saved.string())) << log;
        const std::string comparable = ZHostDrawing::comparableDxf(readFile(saved));
        EXPECT_EQ(127u, count(comparable, "0|INSERT\n"));
        if (pass == 0)
            firstSave = comparable;
        else
            EXPECT_EQ(firstSave, comparable);
        drawing = saved;
    }
}

// An array insert of 32,767 by 32,767 cells of a block of a line and a circle
// (tests/loader/data/array-of-a-small-block.dxf, made with ezdxf 0.18 as R2000: block "S" holding a
// line 1 long from its origin and a circle of radius 1 about it, one INSERT of it in model space of
// 32,767 rows and columns 10 apart), whose million cells were drawn into pictures of 1 GB each: the
// program draws cells until they have taken the host's budget of segments (a cell takes 73: the
// line one, the circle its 72 chords), says so once, and writes pictures that draw those segments
// and no more, each written in at most 160 bytes (a line of its own: a path with its stroke).
TEST_F(BlockNestingHostTest, ArrayOfManyCellsIsDrawnIntoPicturesWithinTheBudget)
{
    const fs::path drawing = fs::path(ZOLT_LOADER_SOURCE) / "data" / "array-of-a-small-block.dxf",
                   out = m_dir / "out";
    std::string log;
    ASSERT_EQ(3, zolthost("--out " + out.string() + " " + drawing.string(), log, "timeout 300 ")) << log;
    const unsigned long long budget = zhost::kMaxBlockSegments, cell = 73, cells = budget / cell + 1;
    EXPECT_EQ(1u,
              count(log, drawing.string() + ": block \"S\" holds " + std::to_string(32767ULL * 32767 * cell) +
                             " segments through the blocks it inserts: it is drawn up to " +
                             std::to_string(budget) + " of them; it is kept as read\n"))
        << log;
    EXPECT_EQ(1u, count(log, "; it is kept as read")) << log;
    const std::string primitives = std::to_string(2 * cells);
    EXPECT_NE(std::string::npos,
              log.find("zolthost: " + primitives + " primitives in plan, " + primitives + " in isometric\n"))
        << log;
    for (const char* name : {"plan.svg", "isometric.svg"}) {
        SCOPED_TRACE(name);
        const std::string picture = readFile(out / name);
        EXPECT_EQ(cells * cell, count(picture, " L"));
        EXPECT_LE(picture.size(), (budget + cell) * 160);
    }
}
