// Drawings between this system and other programs: the main job's drawing and drawings ezdxf writes
// read in ezdxf and in the host program and come back whole; drawings of earlier versions still
// open; a damaged drawing costs at most the damaged object and is not saved when it lost one.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/db.h"
#include "host/dbfile.h"
#include "host/filer.h"
#include "host/rx.h"
#include "DxfLaidOut.h"
#include "PlanPicture.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Debian's interpreter, where python3-ezdxf is installed (tools/install-deps.sh).
const char kPython[] = "/usr/bin/python3";

fs::path binFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path sourceFolder()
{
    return fs::path(ZOLT_LOADER_SOURCE);
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Runs a command; its exit code (-1 when it did not exit), its output in *pOut.
int shell(const std::string& cmd, std::string* pOut = nullptr)
{
    const fs::path out = fs::temp_directory_path() / ("drawing-files-out-" + std::to_string(getpid()));
    int status = std::system((cmd + " >" + out.string() + " 2>&1").c_str());
    if (pOut) *pOut = readFile(out);
    fs::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int host(const std::string& args, std::string* pOut = nullptr)
{
    return shell((binFolder() / "zolthost").string() + " --quiet " + args, pOut);
}

// The ezdxf script: a missing ezdxf fails the test that asks for it.
int ezdxf(const std::string& args, std::string* pOut = nullptr)
{
    std::string log;
    if (shell(std::string(kPython) + " -c 'import ezdxf'", &log) != 0) {
        ADD_FAILURE() << "ezdxf is missing (python3-ezdxf; tools/install-deps.sh installs it): " << log;
        return -1;
    }
    return shell(std::string(kPython) + " " + (sourceFolder() / "dxf_interop.py").string() + " " + args,
                 pOut);
}

// The records of the ENTITIES section, one string of "code|value" lines each, handles and all.
std::vector<std::string> entityRecords(const std::string& dxf)
{
    HostDxfFiler f;
    std::vector<std::string> out;
    if (!f.setText(dxf)) return out;
    bool inEntities = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 2 && item.value == "ENTITIES") inEntities = true;
        if (item.code == 0 && item.value == "ENDSEC") inEntities = false;
        if (!inEntities) continue;
        if (item.code == 0) out.emplace_back();
        if (!out.empty()) out.back() += std::to_string(item.code) + "|" + std::string(item.value) + "\n";
    }
    return out;
}

// How many entities of the file's ENTITIES section are in model space and how many in paper space
// (67 = 1), as a file whose entities name no owners places them.
std::pair<size_t, size_t> entitiesBySpace(const std::string& dxf)
{
    std::pair<size_t, size_t> n;
    for (const std::string& record : entityRecords(dxf))
        ++(record.find("\n67|1\n") != std::string::npos ? n.second : n.first);
    return n;
}

// The same of a drawing opened here: the entities of its model space and of its paper space.
std::pair<size_t, size_t> entitiesBySpace(AcDbDatabase& db)
{
    std::pair<size_t, size_t> n(ZHostDrawing::modelSpace(&db).size(), 0);
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pPaper = nullptr;
    if (db.getBlockTable(pTable) != Acad::eOk) return n;
    if (pTable->getAt(ACDB_PAPER_SPACE, pPaper, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableRecordIterator* it = nullptr;
        if (pPaper->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) ++n.second;
            delete it;
        }
        pPaper->close();
    }
    pTable->close();
    return n;
}

class DrawingFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("drawing-files-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

}  // namespace

// The main job's drawing reads in ezdxf strictly and audits clean, its objects where they belong;
// what ezdxf saves of it opens in the host program with the same listing and the same records.
TEST_F(DrawingFiles, MainJobDrawingReadsInEzdxfAndComesBackWhole)
{
    ASSERT_EQ(0, shell((binFolder() / "zoltsample").string() + " " + m_dir.string()));
    const std::vector<std::string> records = entityRecords(readFile(m_dir / "sample.dxf"));
    ASSERT_GT(records.size(), 3u);
    std::string log;
    ASSERT_EQ(0, ezdxf("sample " + path("sample.dxf"), &log)) << log;
    EXPECT_NE(std::string::npos, log.find(std::to_string(records.size()) + " entities in model space"))
        << log;
    ASSERT_EQ(0, ezdxf("saveas " + path("sample.dxf") + " " + path("ezdxf.dxf"), &log)) << log;
    ASSERT_EQ(0, host("--out " + path("ours") + " " + path("sample.dxf"), &log)) << log;
    ASSERT_EQ(0,
              host("--out " + path("theirs") + " --save " + path("back.dxf") + " " + path("ezdxf.dxf"), &log))
        << log;
    const std::string listing = readFile(m_dir / "ours" / "properties.txt");
    EXPECT_NE(std::string::npos, listing.find("(CVrexFitting)"));
    EXPECT_EQ(listing, readFile(m_dir / "theirs" / "properties.txt"));
    EXPECT_EQ(records, entityRecords(readFile(m_dir / "back.dxf")));
    // The saved drawing reads in ezdxf as the first did.
    ASSERT_EQ(0, ezdxf("sample " + path("back.dxf"), &log)) << log;
}

// Drawings as ezdxf writes them (R2000, R2013, R2018: lines, circles, arcs, polylines, texts,
// multi-line texts, a block with an insert and an array insert, hatches, layers, a text style, a
// dimension style, a custom entity of another application): the host program opens each whole, draws
// what the stand-in knows, saves each form, and ezdxf reads the saves back with the same entities and
// the same table fields. Drawings in R12's layout (ezdxf's R12, with polylines, a block of attribute
// definitions inserted with attributes, a dimension and a viewport in paper space; an older file
// without handles or owners) open and draw with their entities in their spaces, but the stand-in
// does not write that layout: the open says so, a save in either form is refused with that reason
// and writes nothing, a file of the name keeping its bytes.
TEST_F(DrawingFiles, ForeignDrawingsOpenAndComeBackTheSameInEzdxf)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    for (const char* name : {"ez-R12", "ez-R2000", "ez-R2013", "ez-R2018", "older"}) {
        SCOPED_TRACE(name);
        const std::string drawing = path(std::string(name) + ".dxf");
        const std::string dxf = path(std::string(name) + "-saved.dxf"),
                          dwg = path(std::string(name) + "-saved.dwg");
        const std::string again = path(std::string(name) + "-again.dxf");
        if (std::string(name) == "ez-R12" || std::string(name) == "older") {
            const std::string r12 =
                "the drawing is in R12's layout (AC1009), which the stand-in can show but not save";
            ASSERT_EQ(0, host("--out " + path(name) + " " + drawing, &log)) << log;
            EXPECT_NE(std::string::npos, log.find(drawing + ": " + r12)) << log;
            EXPECT_NE(std::string::npos, readFile(m_dir / name / "plan.svg").find("<path"))
                << "nothing drawn";
            EXPECT_EQ(5, host("--out " + path(name) + " --save " + dxf + " " + drawing, &log)) << log;
            EXPECT_NE(std::string::npos,
                      log.find(dxf + ": not saved, " + r12 + "; the file is left as it was"))
                << log;
            EXPECT_FALSE(fs::exists(dxf));
            writeFile(dwg, "kept");
            EXPECT_EQ(5, host("--out " + path(name) + " --save " + dwg + " " + drawing, &log)) << log;
            EXPECT_TRUE(readFile(dwg) == "kept") << "the file was written over";
            AcDbDatabase db(false, true);
            ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&db, drawing.c_str()));
            const std::pair<size_t, size_t> spaces = entitiesBySpace(readFile(drawing));
            EXPECT_EQ(spaces, entitiesBySpace(db));
            EXPECT_EQ(std::string(name) == "ez-R12" ? 1u : 0u, spaces.second);  // the viewport
            continue;
        }
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dxf + " " + drawing, &log)) << log;
        EXPECT_NE(std::string::npos, readFile(m_dir / name / "plan.svg").find("<path")) << "nothing drawn";
        EXPECT_TRUE(fs::exists(m_dir / name / "properties.txt"));
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dwg + " " + drawing, &log)) << log;
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + again + " " + dwg, &log)) << log;
        EXPECT_EQ(0, ezdxf("same " + drawing + " " + dxf, &log)) << log;
        EXPECT_EQ(0, ezdxf("same " + drawing + " " + again, &log)) << log;
        // Through the binary form and back, the DXF is the same text.
        EXPECT_EQ(readFile(dxf), readFile(again));
    }
}

// Drawings ezdxf writes before R2007, their names and texts in the code page the header names or
// as escapes of the letters it lacks (R2000 in ANSI_1251; R2000 in ANSI_1252, the Cyrillic letters
// escaped; R2004 in ANSI_1252 with letters of its upper half; R2000 in ANSI_932; R2000 in ANSI_1255
// and R2004 in ANSI_1258, whose letters take marks after them, every name ending in a letter): a
// layer, a block inserted on it, a text on it with the text as xdata, and a multi-line text. Each
// opens undamaged and draws its multi-line text; its saves in either form (the binary one saved as
// DXF again) read in ezdxf strictly and audit clean with every name and text as ezdxf was given it,
// the code page kept as the file named it.
TEST_F(DrawingFiles, TextOfDrawingsBeforeR2007IsReadInTheirCodePage)
{
    const struct
    {
        const char* name;
        const char* page;
        const char* text;
    } drawings[] = {{"cp1251-R2000", "ANSI_1251", "Приток 400x300"},
                    {"escaped-R2000", "ANSI_1252", "Приток 400x300"},
                    {"cp1252-R2004", "ANSI_1252", "Ø 250 – 12 €"},
                    {"cp932-R2000", "ANSI_932", "給気 400x300"},
                    {"cp1255-R2000", "ANSI_1255", "אספקת אוויר"},
                    {"cp1258-R2004", "ANSI_1258", "Cấp gió 400x300 tầng hầm"}};
    std::string log;
    ASSERT_EQ(0, ezdxf("codepages " + m_dir.string(), &log)) << log;
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        const std::string name = d.name, drawing = path(name + ".dxf"), dxf = path(name + "-saved.dxf"),
                          dwg = path(name + "-saved.dwg"), again = path(name + "-again.dxf");
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dxf + " " + drawing, &log)) << log;
        EXPECT_NE(std::string::npos, readFile(m_dir / name / "plan.svg").find(d.text)) << "not drawn";
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dwg + " " + drawing, &log)) << log;
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + again + " " + dwg, &log)) << log;
        for (const std::string& saved : {dxf, again})
            EXPECT_EQ(0, ezdxf("codepage " + name + " " + saved, &log)) << saved << "\n" << log;
        const std::string text = readFile(dxf);
        EXPECT_NE(std::string::npos, text.find(std::string("$DWGCODEPAGE\n  3\n") + d.page + "\n"));
        EXPECT_EQ(text, readFile(again));
    }
}

// Drawings ezdxf writes (R2000, R2018): the one of the other tests here, and one holding the kinds the
// stand-in reads with classes of its own or keeps as read (a solid, 2D and 3D polylines, a leader,
// inserts with attributes, linear dimensions with their blocks). Each opened and saved in either form
// (the binary one opened and saved as DXF): each DXF save reads back in ezdxf strictly and audits
// clean, every entity in the same block and space, every entity record with the subclass markers it
// was read with, the first value of every group code as read and no group code it did not have.
TEST_F(DrawingFiles, ForeignRecordsComeBackWithTheGroupsTheyWereReadWith)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    for (const char* version : {"R2000", "R2018"})
        for (const char* kind : {"ez-", "kinds-"}) {
            const std::string name = kind + std::string(version);
            SCOPED_TRACE(name);
            const std::string drawing = path(name + ".dxf"), dxf = path(name + "-saved.dxf"),
                              dwg = path(name + "-saved.dwg"), again = path(name + "-again.dxf");
            ASSERT_EQ(0, host("--out " + path(name) + " --save " + dxf + " " + drawing, &log)) << log;
            ASSERT_EQ(0, host("--out " + path(name) + " --save " + dwg + " " + drawing, &log)) << log;
            ASSERT_EQ(0, host("--out " + path(name) + " --save " + again + " " + dwg, &log)) << log;
            for (const std::string& saved : {dxf, again})
                EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved, &log)) << log;
        }
}

// A polyline's vertices and an insert's attributes, and the end of either, follow their entity and
// name it as their owner, as CAD programs and dxf-writer write them. The stored drawings
// (tests/loader/data): polylines-and-attributes.dxf, in the layout of R2000 as CAD programs write it
// (a block holding a line, a closed 2D polyline and two attribute definitions, inserted in model
// space with its two attributes, then a 3D polyline and a line), and dxf-writer-polyline3d.dxf in
// dxf-writer's (a line and a 3D polyline). Each opens without a word; its save holds every record of
// a sequence right after its entity, owned by it as read, where ezdxf reads the same vertices and
// attributes; through the binary form it saves the same again.
TEST_F(DrawingFiles, SequencesNamingTheirEntityAsOwnerOpenWithoutAWord)
{
    for (const std::string name : {"polylines-and-attributes", "dxf-writer-polyline3d"}) {
        SCOPED_TRACE(name);
        const std::string drawing = (sourceFolder() / "data" / (name + ".dxf")).string();
        const std::string saved = path(name + "-saved.dxf"), dwg = path(name + "-saved.dwg"),
                          again = path(name + "-again.dxf");
        std::string log;
        EXPECT_EQ(0, host("--out " + path(name) + " --save " + saved + " " + drawing, &log));
        EXPECT_EQ("", log);
        EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved + " VERTEX,ATTRIB,SEQEND", &log)) << log;
        EXPECT_EQ(0, ezdxf("same " + drawing + " " + saved, &log)) << log;
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dwg + " " + saved, &log)) << log;
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + again + " " + dwg, &log)) << log;
        EXPECT_EQ(readFile(saved), readFile(again));
    }
}

// QGIS (native:dxfexport) names the owner of a 3D polyline's vertices and end by the polyline's
// handle in decimal: qgis-polyline-owner-in-decimal.dxf (tests/loader/data; polyline 83, its records
// naming 131, the handle of a line after them). The records stay in the polyline's sequence, and
// the open says so once; the save holds them right after the polyline, owned by it, then the line,
// and ezdxf reads it with the polyline's vertices and the line. It opens again without a word and
// saves the same.
TEST_F(DrawingFiles, SequenceNamingAnotherOwnerStaysWithItsEntity)
{
    const std::string drawing = (sourceFolder() / "data" / "qgis-polyline-owner-in-decimal.dxf").string();
    const std::string saved = path("saved.dxf"), again = path("again.dxf");
    std::string log;
    EXPECT_EQ(3, host("--out " + path("o") + " --save " + saved + " " + drawing, &log));
    EXPECT_EQ("zolthost: " + drawing +
                  ": object 83 (POLYLINE): the records of its sequence name 131 as their owner; they are "
                  "kept in its sequence\n",
              log);
    std::vector<std::string> records;
    for (const std::string& record : entityRecords(readFile(saved))) {
        const size_t owner = record.find("\n330|");
        records.push_back(record.substr(2, record.find('\n') - 2) + " " +
                          record.substr(owner + 5, record.find('\n', owner + 1) - owner - 5));
    }
    EXPECT_EQ((std::vector<std::string>{"POLYLINE 1F", "VERTEX 83", "VERTEX 83", "VERTEX 83", "SEQEND 83",
                                        "LINE 1F"}),
              records);
    EXPECT_EQ(0, ezdxf("same " + drawing + " " + saved, &log)) << log;
    EXPECT_EQ(0, host("--out " + path("o") + " --save " + again + " " + saved, &log));
    EXPECT_EQ("", log);
    EXPECT_EQ(readFile(saved), readFile(again));
}

// A damaged file's block record may name as its owner its own block's begin, itself, or another
// record that names it in turn (polylines-and-attributes.dxf with the owner of block Box's record,
// 20, changed; its begin is 23). Such an owner is none: the record is kept in the block table with
// its entities, and said once, so that the insert draws the block's line beside model space's;
// saved, the drawing opens without a word and saves the same.
TEST_F(DrawingFiles, BlockRecordsThatWouldOwnThemselvesKeepTheirBlocks)
{
    const std::string text = readFile(sourceFolder() / "data" / "polylines-and-attributes.dxf");
    const std::string box = "  5\n20\n330\n", paper = "  5\n1B\n330\n";
    const std::string said = " would make it its own owner; it is kept in its table";
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> owners;  // a record's head, its owner
        std::vector<std::string> lines;
    } cases[] = {
        {"its own begin", {{box, "23"}}, {"object 20 (BLOCK_RECORD): its owner 20" + said}},
        {"itself", {{box, "20"}}, {"object 20 (BLOCK_RECORD): its owner 20" + said}},
        {"a record it owns",
         {{box, "1B"}, {paper, "20"}},
         {"object 1B (BLOCK_RECORD): its owner 20" + said, "object 20 (BLOCK_RECORD): its owner 1B" + said}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = text;
        for (const auto& owner : c.owners) {
            const size_t at = damaged.find(owner.first + "1\n");
            ASSERT_NE(std::string::npos, at);
            damaged.replace(at + owner.first.size(), 1, owner.second);
        }
        writeFile(m_dir / "damaged.dxf", damaged);
        std::string log, expected;
        for (const std::string& line : c.lines)
            expected += "zolthost: " + path("damaged.dxf") + ": " + line + "\n";
        EXPECT_EQ(
            3, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + path("damaged.dxf"), &log));
        EXPECT_EQ(expected, log);
        const std::string plan = readFile(m_dir / "o" / "plan.svg");
        size_t paths = 0;
        for (size_t at = plan.find("<path"); at != std::string::npos; at = plan.find("<path", at + 1))
            ++paths;
        EXPECT_EQ(2u, paths);
        EXPECT_EQ(
            0, host("--out " + path("o") + " --save " + path("again.dxf") + " " + path("saved.dxf"), &log));
        EXPECT_EQ("", log);
        EXPECT_EQ(readFile(m_dir / "saved.dxf"), readFile(m_dir / "again.dxf"));
    }
}

// ezdxf's array insert (a block of one line inserted in 3 rows by 2 columns, turned 30 degrees): the host
// program draws the line at each cell, from the DXF and from its save in the binary form, and saves it
// with the groups it was read with.
TEST_F(DrawingFiles, ArrayInsertOfEzdxfIsDrawnAtEveryCell)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    const std::string drawing = path("array-R2018.dxf"), dwg = path("array-saved.dwg"),
                      again = path("array-again.dxf");
    ASSERT_EQ(0, host("--out " + path("array") + " --save " + dwg + " " + drawing, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("array-dwg") + " --save " + again + " " + dwg, &log)) << log;
    for (const char* out : {"array", "array-dwg"}) {
        const std::string plan = readFile(m_dir / out / "plan.svg");
        size_t paths = 0;
        for (size_t at = plan.find("<path"); at != std::string::npos; at = plan.find("<path", at + 1))
            ++paths;
        EXPECT_EQ(6u, paths) << out;
    }
    EXPECT_EQ(0, ezdxf("groups " + drawing + " " + again, &log)) << log;
    EXPECT_EQ(0, ezdxf("same " + drawing + " " + again, &log)) << log;
}

namespace {

// The world box of the paths of each stroke colour of a plan picture, read through its first black
// path, a line from (0, 0) to (10, 0) in the world. Empty when the picture has no such line.
std::map<std::string, std::vector<double>> planBoxesByColour(const std::string& svg)
{
    std::map<std::string, std::vector<double>> boxes;
    const std::vector<SvgStroke> strokes = svgStrokes(svg);
    const SvgPlanMap map = svgPlanMap(strokes, "#000000", 10.0);
    if (!map.found) return boxes;
    for (const SvgStroke& s : strokes) {
        std::vector<double>& box =
            boxes.try_emplace(s.color, std::vector<double>{1e300, 1e300, -1e300, -1e300}).first->second;
        for (const std::vector<SvgPoint>& piece : s.pieces)
            for (const SvgPoint& q : piece) {
                const SvgPoint w = map.drawn(q);
                box = {std::min(box[0], w.x), std::min(box[1], w.y), std::max(box[2], w.x),
                       std::max(box[3], w.y)};
            }
    }
    return boxes;
}

}  // namespace

// mirrored-and-scaled.dxf (tests/loader/data): a circle, an arc, a solid, an insert and an array insert
// (turned, twice as long) of extrusion 0,0,-1, as CAD programs and dime write mirrored ones, inserts of
// x scale 2, -1 and of y scale 3, a block holding such a mirrored insert inserted mirrored, turned and
// twice as large, and a circle of a tilted extrusion, each of a colour of its own beside a black
// reference line; the block inserted holds a line, an arc and a circle. The host program draws each in
// the plan where ezdxf places it, and saves the drawing with every group ezdxf read, the same again and
// through the binary form. mirrored-and-scaled-v3.dwg is the same drawing saved in the binary form
// before its references' records held their scale factors, which it keeps among their items as read:
// it is drawn and saved as the DXF drawing is.
TEST_F(DrawingFiles, MirroredAndScaledEntitiesAreDrawnWhereEzdxfPlacesThem)
{
    const std::string drawing = (sourceFolder() / "data" / "mirrored-and-scaled.dxf").string();
    const std::string saved = path("saved.dxf"), dwg = path("saved.dwg"), again = path("again.dxf");
    std::string log, places;
    ASSERT_EQ(0, host("--out " + path("plan") + " --save " + saved + " " + drawing, &log)) << log;
    ASSERT_EQ(0, ezdxf("places " + drawing, &places)) << places;
    const std::map<std::string, std::vector<double>> drawn =
        planBoxesByColour(readFile(m_dir / "plan" / "plan.svg"));
    std::istringstream lines(places);
    size_t colours = 0;
    for (std::string line; std::getline(lines, line); ++colours) {
        SCOPED_TRACE(line);
        std::istringstream values(line);
        std::string colour;
        std::getline(values, colour, '|');
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X",
                      unsigned(AcCmEntityColor::lookUpRGB(Adesk::UInt16(std::stoi(colour)))));
        const auto found = drawn.find(colour == "7" ? std::string("#000000") : std::string(hex));
        ASSERT_NE(drawn.end(), found);
        for (size_t k = 0; k < 4; ++k) {
            std::string value;
            std::getline(values, value, '|');
            EXPECT_NEAR(std::stod(value), found->second[k], 0.01) << k;
        }
    }
    EXPECT_EQ(11u, colours);
    EXPECT_EQ(drawn.size(), colours);
    EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("again") + " --save " + dwg + " " + saved, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("again") + " --save " + again + " " + dwg, &log)) << log;
    EXPECT_TRUE(readFile(saved) == readFile(again));
    const std::string older = (sourceFolder() / "data" / "mirrored-and-scaled-v3.dwg").string();
    ASSERT_EQ(0, host("--out " + path("older") + " --save " + again + " " + older, &log)) << log;
    EXPECT_TRUE(readFile(saved) == readFile(again));
    EXPECT_EQ(drawn, planBoxesByColour(readFile(m_dir / "older" / "plan.svg")));
}

// fields-the-binary-form-gained.dxf (tests/loader/data): a layer of a true colour (420) beside its
// index, with a line on it; an ANSI31 hatch of the outer island style with its pattern definition, a
// square within a square; a lightweight polyline of a constant width (43); a multi-line text at a line
// spacing of 2 (44). fields-the-binary-form-gained-v3.dwg is the same drawing saved in the binary form
// before its records held those fields, which it keeps among the items of the DXF file: they are its
// fields all the same, so that it is drawn as the DXF drawing is, and saved as it is, each group once.
TEST_F(DrawingFiles, BinaryDrawingsFiledBeforeTheirFieldsDrawAndSaveAsTheirDxf)
{
    const std::string saved = path("fields-saved.dxf"), older = path("fields-older.dxf");
    std::string log;
    ASSERT_EQ(0, host("--out " + path("fields") + " --save " + saved + " " +
                          (sourceFolder() / "data" / "fields-the-binary-form-gained.dxf").string(),
                      &log))
        << log;
    ASSERT_EQ(0, host("--out " + path("fields-older") + " --save " + older + " " +
                          (sourceFolder() / "data" / "fields-the-binary-form-gained-v3.dwg").string(),
                      &log))
        << log;
    const std::string picture = readFile(m_dir / "fields" / "plan.svg");
    EXPECT_NE(std::string::npos, picture.find("#123456"));  // the layer's true colour
    EXPECT_TRUE(picture == readFile(m_dir / "fields-older" / "plan.svg"));
    EXPECT_TRUE(readFile(saved) == readFile(older));
}

namespace {

// The text with the first DIMENSION record of its entities whose last subclass marker is the one asked
// given "nan" for its first group 14 (a point of its extension lines); that record's handle in
// *pHandle. The text unchanged when it has none.
std::string withDamagedDimension(const std::string& dxf, const std::string& marker, std::string* pHandle)
{
    for (const std::string& record : entityRecords(dxf)) {
        const size_t last = record.rfind("\n100|");
        if (record.rfind("0|DIMENSION\n5|", 0) != 0 || last == std::string::npos ||
            record.compare(last + 5, marker.size() + 1, marker + "\n") != 0)
            continue;
        *pHandle = record.substr(14, record.find('\n', 14) - 14);
        const size_t at = dxf.find("DIMENSION\n  5\n" + *pHandle + "\n");
        const size_t point = at == std::string::npos ? at : dxf.find("\n 14\n", at);
        if (point == std::string::npos) break;
        const size_t value = point + 5;
        return dxf.substr(0, value) + "nan" + dxf.substr(dxf.find('\n', value));
    }
    return dxf;
}

// The first value of the group after the item that starts at `at` of DXF text, or "none".
std::string valueAfter(const std::string& dxf, size_t at, const std::string& code)
{
    const size_t item = dxf.find("\n" + code + "\n", at);
    if (item == std::string::npos) return "none";
    const size_t value = item + code.size() + 2;
    return dxf.substr(value, dxf.find('\n', value) - value);
}

}  // namespace

// ezdxf's dimensions of every kind (linear, aligned, angular, radial) with one of the stand-in's kinds
// damaged (a point that is no number): opened and saved as DXF, that opened and saved as DXF again,
// then in the binary form, and that as DXF. The damaged one is kept as read, and alone in the class
// row of its class; every other dimension, of a kind the stand-in reads or keeps as read, comes back in
// each DXF save group for group as ezdxf wrote it.
TEST_F(DrawingFiles, DimensionsBesideADamagedOneComeBackAsEzdxfWroteThem)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    const struct
    {
        const char* version;
        const char* damaged;  // the last subclass marker of the dimension damaged
    } cases[] = {{"R2000", "AcDbRotatedDimension"}, {"R2018", "AcDbAlignedDimension"}};
    for (const auto& c : cases) {
        const std::string name = "dims-" + std::string(c.version);
        SCOPED_TRACE(name);
        const std::string drawing = path(name + ".dxf");
        std::string handle;
        const std::string damaged = withDamagedDimension(readFile(drawing), c.damaged, &handle);
        ASSERT_FALSE(handle.empty());
        std::string record;  // the damaged record, as it is kept
        for (const std::string& r : entityRecords(damaged))
            if (r.rfind("0|DIMENSION\n5|" + handle + "\n", 0) == 0) record = r;
        ASSERT_NE(std::string::npos, record.find("\n14|nan\n"));
        writeFile(path(name + "-damaged.dxf"), damaged);
        const std::vector<std::string> chain = {name + "-damaged.dxf", name + "-1.dxf", name + "-2.dxf",
                                                name + "-3.dwg", name + "-4.dxf"};
        for (size_t i = 1; i < chain.size(); ++i) {
            EXPECT_EQ(
                3, host("--out " + path(name) + " --save " + path(chain[i]) + " " + path(chain[i - 1]), &log))
                << log;
            EXPECT_NE(std::string::npos, log.find("object " + handle + " (")) << log;
            if (chain[i].find(".dxf") == std::string::npos) continue;
            const std::string saved = readFile(path(chain[i]));
            EXPECT_EQ(0, ezdxf("groups " + drawing + " " + path(chain[i]) + " DIMENSION " + handle, &log))
                << chain[i] << ":\n"
                << log;
            const std::vector<std::string> records = entityRecords(saved);
            EXPECT_EQ(1, std::count(records.begin(), records.end(), record)) << chain[i];
            const size_t row =
                saved.find("  0\nCLASS\n  1\nDIMENSION\n  2\n" + std::string(c.damaged) + "\n");
            ASSERT_NE(std::string::npos, row) << chain[i];
            EXPECT_EQ("1", valueAfter(saved, row, " 91")) << chain[i];
        }
    }
}

namespace {

// The figures a picture shows: each text's angle on the page and its text, as "angle text".
std::vector<std::string> figures(const std::string& svg)
{
    std::vector<std::string> out;
    const std::string rotate = "transform=\"rotate(", end = "</text>";
    for (size_t at = svg.find(rotate); at != std::string::npos; at = svg.find(rotate, at)) {
        at += rotate.size();
        const size_t text = svg.find("\">", at), stop = svg.find(end, at);
        if (text == std::string::npos || stop == std::string::npos || text > stop) break;
        out.push_back(svg.substr(at, svg.find(' ', at) - at) + " " + svg.substr(text + 2, stop - text - 2));
    }
    return out;
}

}  // namespace

// ezdxf's linear dimensions are rotated dimensions (one along x, one at 30 degrees): the host program
// draws each measured along its angle, its figure along it, from the DXF and from the binary form
// saved of it.
TEST_F(DrawingFiles, LinearDimensionsOfEzdxfAreDrawnAlongTheirAngle)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    for (const char* version : {"R2000", "R2018"}) {
        SCOPED_TRACE(version);
        const std::string name = "kinds-" + std::string(version);
        ASSERT_EQ(
            0,
            host("--out " + path(name) + " --save " + path(name + ".dwg") + " " + path(name + ".dxf"), &log))
            << log;
        ASSERT_EQ(0, host("--out " + path(name + "-dwg") + " " + path(name + ".dwg"), &log)) << log;
        // 5 by 3 measured at 30 degrees: 5.830 (along the points it would be 5.831, at 30.96), each
        // times the factor of ezdxf's style, 100, at its two places without trailing zeros, as the
        // blocks ezdxf made of them show.
        const std::vector<std::string> expected = {"0 1000", "-30 583.01"};
        EXPECT_EQ(expected, figures(readFile(m_dir / name / "plan.svg")));
        EXPECT_EQ(expected, figures(readFile(m_dir / (name + "-dwg") / "plan.svg")));
    }
}

// Linetypes and hatch paths through ezdxf and back: the main job's linetypes (ByBlock, ByLayer and
// Continuous, each with its pattern's groups) stay in what ezdxf saves of its drawing, with their
// handles, and in what the host program saves of that; a drawing ezdxf writes keeps its linetypes
// and its polyline boundary paths through a save here.
TEST_F(DrawingFiles, LinetypesAndPolylinePathsTravelThroughEzdxf)
{
    ASSERT_EQ(0, shell((binFolder() / "zoltsample").string() + " " + m_dir.string()));
    std::string ours, theirs, back, log;
    ASSERT_EQ(0, ezdxf("linetypes " + path("sample.dxf"), &ours)) << ours;
    ASSERT_EQ(0, ezdxf("saveas " + path("sample.dxf") + " " + path("ezdxf.dxf"), &log)) << log;
    EXPECT_EQ(0, ezdxf("linetypes " + path("ezdxf.dxf"), &theirs)) << theirs;
    EXPECT_EQ(ours, theirs);
    ASSERT_EQ(0,
              host("--out " + path("theirs") + " --save " + path("back.dxf") + " " + path("ezdxf.dxf"), &log))
        << log;
    EXPECT_EQ(0, ezdxf("linetypes " + path("back.dxf"), &back)) << back;
    EXPECT_EQ(ours, back);

    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    for (const char* name : {"ez-R2000", "ez-R2018"}) {
        SCOPED_TRACE(name);
        const std::string drawing = path(std::string(name) + ".dxf"),
                          saved = path(std::string(name) + "-saved.dxf");
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + saved + " " + drawing, &log)) << log;
        std::string before, after;
        ASSERT_EQ(0, ezdxf("paths " + drawing, &before)) << before;
        ASSERT_NE(std::string::npos, before.find("polyline")) << before;
        ASSERT_EQ(0, ezdxf("paths " + saved, &after)) << after;
        EXPECT_EQ(before, after);
        ASSERT_EQ(0, ezdxf("linetypes " + drawing, &before)) << before;
        ASSERT_EQ(0, ezdxf("linetypes " + saved, &after)) << after;
        EXPECT_EQ(before, after);
    }
}

// Hatches ezdxf writes with elliptic arcs and splines in their edge paths (R2000, whose splines of
// no fit points give no number of them, and R2018): the host program opens each drawing without
// damage and draws it; its saves in either form (the binary one saved as DXF again) read in ezdxf
// with every edge as ezdxf wrote it and every hatch record with the groups it was read with, and
// through the binary form the DXF is the same text.
TEST_F(DrawingFiles, HatchesOfEllipticAndSplineEdgesComeBackAsEzdxfWroteThem)
{
    std::string log;
    ASSERT_EQ(0, ezdxf("make " + m_dir.string(), &log)) << log;
    for (const char* version : {"R2000", "R2018"}) {
        const std::string name = std::string("curves-") + version;
        SCOPED_TRACE(name);
        const std::string drawing = path(name + ".dxf"), dxf = path(name + "-saved.dxf"),
                          dwg = path(name + "-saved.dwg"), again = path(name + "-again.dxf");
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dxf + " " + drawing, &log)) << log;
        EXPECT_NE(std::string::npos, readFile(m_dir / name / "plan.svg").find("<path")) << "nothing drawn";
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + dwg + " " + drawing, &log)) << log;
        ASSERT_EQ(0, host("--out " + path(name) + " --save " + again + " " + dwg, &log)) << log;
        std::string before, after;
        ASSERT_EQ(0, ezdxf("paths " + drawing, &before)) << before;
        ASSERT_NE(std::string::npos, before.find("EllipseEdge")) << before;
        ASSERT_NE(std::string::npos, before.find("SplineEdge")) << before;
        for (const std::string& saved : {dxf, again}) {
            ASSERT_EQ(0, ezdxf("paths " + saved, &after)) << after;
            EXPECT_EQ(before, after);
            EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved + " HATCH", &log)) << log;
        }
        EXPECT_EQ(readFile(dxf), readFile(again));
    }
}

namespace {

// The paths of a picture of the host program with their stroke and fill colours, each as its runs of
// points ("M x y L x y ... [Z]"), in drawing units: the picture's first path of the stroke colour
// ref is the line from (0,0) to (10,0).
// How many of the filled paths of the colour cover the point, each by the even-odd rule.
int filledAt(const std::vector<SvgStroke>& paths, const std::string& color, double x, double y)
{
    int n = 0;
    for (const SvgStroke& p : paths) {
        if (p.fill != color) continue;
        bool in = false;
        for (const std::vector<SvgPoint>& run : p.pieces)
            for (size_t k = 0; k < run.size(); ++k) {
                const SvgPoint &a = run[k], &b = run[(k + 1) % run.size()];
                if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
            }
        n += in;
    }
    return n;
}

}  // namespace

// Hatches as ezdxf writes them (ezdxf-hatch-patterns-and-islands.dxf, tests/loader/data): ANSI31
// across a square of 20 with its pattern definition, and three solid hatches of three nested squares
// (1..9, 3..7, 4..6), of the outer style, of the ignore style and of the normal style with every loop
// flagged external, beside a red line from (0,0) to (10,0) by which the plan maps back to drawing
// units. The host program draws ANSI31's lines where ezdxf's drawing add-on draws them (its own,
// rounded), and fills the outer ring, the middle ring and the innermost square as each style says,
// each place at most once; it opens the drawing without a word, and its save reads in ezdxf with
// every group of each hatch as read, and saves the same again.
TEST_F(DrawingFiles, HatchPatternsAndIslandsAreDrawnAsTheDrawingSays)
{
    const std::string drawing = (sourceFolder() / "data" / "ezdxf-hatch-patterns-and-islands.dxf").string();
    const std::string saved = path("hatches-saved.dxf"), again = path("hatches-again.dxf");
    std::string log;
    ASSERT_EQ(0, host("--out " + path("hatches") + " --save " + saved + " " + drawing, &log)) << log;
    EXPECT_EQ("", log);
    const std::vector<SvgStroke> paths =
        svgStrokesInDrawing(readFile(m_dir / "hatches" / "plan.svg"), "#FF0000", 10.0);
    ASSERT_FALSE(paths.empty());

    const double ansi31[][4] = {{18.98, 10, 20, 11.02},  {14.49, 10, 20, 15.51}, {10, 10, 20, 20},
                                {5.51, 10, 20, 24.49},   {1.02, 10, 20, 28.98},  {0, 13.47, 16.53, 30},
                                {0, 17.961, 12.039, 30}, {0, 22.451, 7.549, 30}, {0, 26.941, 3.059, 30}};
    std::vector<std::vector<double>> lines;
    for (const SvgStroke& p : paths)
        if (p.color == "#00FF00" && p.fill == "none" && p.pieces.size() == 1 && p.pieces[0].size() == 2)
            lines.push_back({p.pieces[0][0].x, p.pieces[0][0].y, p.pieces[0][1].x, p.pieces[0][1].y});
    EXPECT_EQ(std::size(ansi31), lines.size());
    for (const auto& e : ansi31) {
        const bool drawn = std::any_of(lines.begin(), lines.end(), [&](const std::vector<double>& l) {
            auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
            return (near(l[0], e[0]) && near(l[1], e[1]) && near(l[2], e[2]) && near(l[3], e[3])) ||
                   (near(l[0], e[2]) && near(l[1], e[3]) && near(l[2], e[0]) && near(l[3], e[1]));
        });
        EXPECT_TRUE(drawn) << e[0] << "," << e[1] << " to " << e[2] << "," << e[3];
    }

    const struct
    {
        const char* color;
        double x;  // where its squares start
        int ring, middle, inner;
    } islands[] = {{"#00FFFF", 30, 1, 0, 0}, {"#0000FF", 45, 1, 1, 1}, {"#FF00FF", 60, 1, 0, 1}};
    for (const auto& c : islands) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(c.ring, filledAt(paths, c.color, c.x + 2, 5.2));
        EXPECT_EQ(c.middle, filledAt(paths, c.color, c.x + 3.5, 5.2));
        EXPECT_EQ(c.inner, filledAt(paths, c.color, c.x + 5, 5.2));
    }

    EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved + " HATCH", &log)) << log;
    ASSERT_EQ(0, host("--out " + path("hatches-again") + " --save " + again + " " + saved, &log)) << log;
    EXPECT_EQ(readFile(saved), readFile(again));
}

// A drawing saved in the binary form before linetypes held their pattern's groups, from another
// program's DXF (ByBlock, ByLayer, Continuous, a dashed linetype, and one of a record without
// subclass markers): saved as DXF, each linetype has each group of its pattern once, as that file
// gave it.
TEST_F(DrawingFiles, LinetypesOfAnEarlierBinaryDrawingSaveEachGroupOnce)
{
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk,
              ZHostDrawing::read(&db, (sourceFolder() / "data" / "linetypes-v2.dwg").c_str(), &report));
    EXPECT_TRUE(report.damaged.empty());
    std::string dxf;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, dxf));
    HostDxfFiler f;
    ASSERT_TRUE(f.setText(dxf));
    // Each linetype's groups after its name, as "code=value".
    std::map<std::string, std::string> groups;
    std::string* pCurrent = nullptr;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) pCurrent = nullptr;
        if (item.code == 0 && item.value == "LTYPE") pCurrent = &groups["?"];
        if (!pCurrent) continue;
        if (item.code == 2) {
            pCurrent = &groups[std::string(item.value)];
        } else if (item.code != 5 && item.code != 330 && item.code != 100) {
            *pCurrent +=
                (pCurrent->empty() ? "" : " ") + std::to_string(item.code) + "=" + std::string(item.value);
        }
    }
    groups.erase("?");
    const std::map<std::string, std::string> expected = {
        {"ByBlock", "70=0 3= 72=65 73=0 40=0"},
        {"ByLayer", "70=0 3= 72=65 73=0 40=0"},
        {"Continuous", "70=0 3=Solid line 72=65 73=0 40=0"},
        {"DASHED", "70=0 3=Dashed __ __ 72=65 73=2 40=0.75 49=0.5 74=0 49=-0.25 74=0"},
        {"CENTER", "70=0 3=Center ____ _ ____ 72=65 73=2 40=2 49=1.25 49=-0.75"}};
    EXPECT_EQ(expected, groups);
}

// A dictionary ezdxf writes listing objects it does not own (a layer, a dictionary of the root
// dictionary, an xrecord of another dictionary, which names it under two keys) beside one it owns:
// the host program opens it undamaged and saves it in either form (the binary one saved as DXF
// again); ezdxf reads each DXF save with every entry naming the object it named, each object's
// owner its own.
TEST_F(DrawingFiles, DictionaryEntriesOfObjectsHeldElsewhereComeBackToEzdxf)
{
    const std::string drawing = path("links.dxf"), dxf = path("links-saved.dxf"),
                      dwg = path("links-saved.dwg"), again = path("links-again.dxf");
    std::string log;
    ASSERT_EQ(0, ezdxf("links " + drawing, &log)) << log;
    ASSERT_EQ(0, ezdxf("linked " + drawing, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("links") + " --save " + dxf + " " + drawing, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("links") + " --save " + dwg + " " + drawing, &log)) << log;
    ASSERT_EQ(0, host("--out " + path("links") + " --save " + again + " " + dwg, &log)) << log;
    for (const std::string& saved : {dxf, again})
        EXPECT_EQ(0, ezdxf("linked " + saved, &log)) << saved << "\n" << log;
    EXPECT_EQ(readFile(dxf), readFile(again));
}

// Drawings the system saved before DXF took its standard layout and before the binary form was
// framed (the sample drawing of that time, in both forms) still open whole, list the same objects
// and save the same records.
TEST_F(DrawingFiles, DrawingsOfEarlierVersionsStillOpen)
{
    std::string log;
    std::vector<std::string> listings, records;
    for (const char* old : {"sample-v1.dwg", "sample-v1.dxf"}) {
        SCOPED_TRACE(old);
        const fs::path file = sourceFolder() / "data" / old;
        const std::string saved = path(std::string(old) + ".dxf");
        ASSERT_EQ(0, host("--out " + path(old) + " --save " + saved + " " + file.string(), &log)) << log;
        listings.push_back(readFile(m_dir / old / "properties.txt"));
        for (const char* name : {"Name = Straight", "Name = Elbow", "Name = Tee"})
            EXPECT_NE(std::string::npos, listings.back().find(name)) << name;
        const std::vector<std::string> saved_records = entityRecords(readFile(saved));
        EXPECT_EQ(6u, saved_records.size());
        records.push_back(std::accumulate(saved_records.begin(), saved_records.end(), std::string()));
    }
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_EQ(records[0], records[1]);
}

// Other programs begin their DXF with a comment naming what wrote it. The stored drawings
// (tests/loader/data), written here in each writer's form: librecad-dxfrw.dxf as LibreCAD saves
// DXF 2007 through libdxfrw, qcad-dxflib.dxf as QCAD saves R2000 through dxflib (tables without
// owners), pstoedit-r12.dxf as pstoedit writes R12 (layers named by colour, a polyline). Each opens
// in the host program as its text from its first section does: the same run, pictures, listing and
// save (pstoedit's refused as R12's layout, as the body's is); ezdxf reads each as its body too.
TEST_F(DrawingFiles, DrawingsBeginningWithTheirWritersCommentOpenAsTheirBody)
{
    const struct
    {
        const char* file;
        int code;  // the host program's, with --save
    } cases[] = {{"librecad-dxfrw.dxf", 0}, {"qcad-dxflib.dxf", 0}, {"pstoedit-r12.dxf", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readFile(sourceFolder() / "data" / c.file);
        ASSERT_EQ(0u, text.find("999\n"));
        writeFile(m_dir / "whole.dxf", text);
        writeFile(m_dir / "body.dxf", text.substr(text.find("  0\nSECTION\n")));
        std::string logs[2];
        for (const char* name : {"whole", "body"}) {
            const std::string drawing = path(std::string(name) + ".dxf");
            const int k = name[0] == 'b';
            EXPECT_EQ(c.code, host("--out " + path(name) + " --save " + path(name) + "/saved.dxf " + drawing,
                                   &logs[k]))
                << logs[k];
            for (size_t at = logs[k].find(name); at != std::string::npos; at = logs[k].find(name, at))
                logs[k].replace(at, std::strlen(name), "DRAWING");
        }
        EXPECT_EQ(logs[1], logs[0]);
        for (const char* output : {"plan.svg", "isometric.svg", "properties.txt", "saved.dxf"}) {
            EXPECT_EQ(fs::exists(m_dir / "body" / output), fs::exists(m_dir / "whole" / output)) << output;
            EXPECT_TRUE(readFile(m_dir / "body" / output) == readFile(m_dir / "whole" / output)) << output;
        }
        EXPECT_NE(std::string::npos, readFile(m_dir / "whole" / "plan.svg").find("<path")) << "nothing drawn";
        EXPECT_EQ(0, ezdxf("same " + path("body.dxf") + " " + path("whole.dxf"), &logs[0])) << logs[0];
    }
}

// Some programs write their code page's bytes whatever the version, as libdxfrw's WebAssembly
// build does: dxfrw-latin1-r2007.dxf (tests/loader/data, in libdxfrw's layout of DXF 2007) holds
// the layer Schicht_Ä in Latin-1, which the header's current layer, a line and a text (kept as
// read, with Latin-1 xdata) name. The host program says once that such values are read as Latin-1,
// with the code of a drawing it did not read as written, and saves UTF-8 that ezdxf reads strictly,
// every name naming the layer of the table; the save, read again, saves the same bytes, through the
// binary form too.
TEST_F(DrawingFiles, ValuesThatAreNoUtf8SaveAsUtf8NamingTheSameLayer)
{
    const std::string drawing = (sourceFolder() / "data" / "dxfrw-latin1-r2007.dxf").string();
    std::string log;
    EXPECT_EQ(3, host("--out " + path("read") + " --save " + path("saved.dxf") + " " + drawing, &log));
    EXPECT_EQ("zolthost: " + drawing +
                  ": the drawing's text holds values that are not UTF-8; they are read as Latin-1\n",
              log);
    EXPECT_EQ(0, ezdxf("layernames Schicht_Ä " + path("saved.dxf"), &log)) << log;
    const std::string saved = readFile(path("saved.dxf"));
    for (const char* held : {"  1\nZuluft Äußeres\n", "1000\nGröße 400x300\n"})
        EXPECT_NE(std::string::npos, saved.find(held)) << held;
    ASSERT_EQ(0,
              host("--out " + path("again") + " --save " + path("again.dxf") + " " + path("saved.dxf"), &log))
        << log;
    EXPECT_TRUE(saved == readFile(path("again.dxf")));
    ASSERT_EQ(0,
              host("--out " + path("again") + " --save " + path("saved.dwg") + " " + path("saved.dxf"), &log))
        << log;
    ASSERT_EQ(
        0, host("--out " + path("again") + " --save " + path("binary.dxf") + " " + path("saved.dwg"), &log))
        << log;
    EXPECT_TRUE(saved == readFile(path("binary.dxf")));
}

// dxfrw-nul-layer-r2007.dxf (tests/loader/data, in libdxfrw's layout) names its layer Dim^@Lines,
// a NUL in DXF's caret form, in its table, the header's current layer, a line, a text kept as read
// and its xdata; the drawing with the raw byte in its place is read alike. The host program reads
// every name up to the NUL and says so once: the save names the one layer Dim everywhere, ezdxf
// reads it with one layer strictly, and the save read again saves the same bytes.
TEST_F(DrawingFiles, ANameWithANulSavesNamingOneLayer)
{
    const std::string caret = readFile(sourceFolder() / "data" / "dxfrw-nul-layer-r2007.dxf");
    std::string raw = caret;
    for (size_t at = raw.find("^@"); at != std::string::npos; at = raw.find("^@", at))
        raw.replace(at, 2, 1, '\0');
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"caret.dxf", caret}, {"raw.dxf", raw}}) {
        SCOPED_TRACE(name);
        writeFile(m_dir / name, text);
        std::string log;
        EXPECT_EQ(3, host("--out " + path("read") + " --save " + path("saved.dxf") + " " + path(name), &log));
        EXPECT_EQ("zolthost: " + path(name) +
                      ": the drawing's text holds values with a NUL character; each is read up to it\n",
                  log);
        EXPECT_EQ(0, ezdxf("layernames Dim " + path("saved.dxf"), &log)) << log;
        const std::string saved = readFile(path("saved.dxf"));
        EXPECT_EQ(std::string::npos, saved.find("Lines"));
        ASSERT_EQ(0, host("--out " + path("again") + " --save " + path("again.dxf") + " " + path("saved.dxf"),
                          &log))
            << log;
        EXPECT_TRUE(saved == readFile(path("again.dxf")));
    }
}

// characters-no-picture-holds.dxf (tests/loader/data) holds a dimension whose overrides give it the
// separator U+FFFF and a multi-line text holding U+FFFE and U+FFFF, characters XML does not allow:
// both pictures of the host program parse in Python's XML parser, the dimension's number with the
// default separator, the text's characters as U+FFFD.
TEST_F(DrawingFiles, PicturesOfCharactersXmlDoesNotAllowParseAsXml)
{
    const std::string drawing = (sourceFolder() / "data" / "characters-no-picture-holds.dxf").string();
    std::string log;
    ASSERT_EQ(0, host("--out " + path("o") + " " + drawing, &log)) << log;
    const std::string parse =
        "import sys, xml.dom.minidom\n"
        "for path in sys.argv[1:]:\n"
        "    for t in xml.dom.minidom.parse(path).getElementsByTagName('text'):\n"
        "        print(ascii(t.firstChild.data))\n";
    writeFile(m_dir / "parse.py", parse);
    ASSERT_EQ(0, shell(std::string(kPython) + " " + path("parse.py") + " " + path("o/plan.svg") + " " +
                           path("o/isometric.svg"),
                       &log))
        << log;
    EXPECT_EQ("'6.4'\n'Supply\\ufffdAir\\ufffd'\n'6.4'\n'Supply\\ufffdAir\\ufffd'\n", log);
}

// dxfrw-split-mtext-r2007.dxf (tests/loader/data, in libdxfrw's layout) holds a multi-line text of
// 276 bytes cut into its pieces by bytes, the first 250 long, inside the "ß" of "Größe". The host
// program reads it whole without a word and saves it in UTF-8, in which ezdxf reads the text
// strictly; the save read again saves the same bytes.
TEST_F(DrawingFiles, AMultiLineTextCutInsideALetterSavesWhole)
{
    const std::string drawing = (sourceFolder() / "data" / "dxfrw-split-mtext-r2007.dxf").string();
    const std::string text =
        "Zuluftkanal 400x300 verzinkt, Länge 1200 mm; Zuluftkanal 400x300 verzinkt, Länge 1200 "
        "mm; Zuluftkanal 400x300 verzinkt, Länge 1200 mm; Zuluftkanal 400x300 verzinkt, Länge "
        "1200 mm; Zuluftkanal 400x300 verzinkt, Länge 1200 mm; Bogen 90° – Größe und Dämmung "
        "nach Plan.";
    std::string log;
    EXPECT_EQ(0, host("--out " + path("read") + " --save " + path("saved.dxf") + " " + drawing, &log)) << log;
    EXPECT_EQ(0, ezdxf("mtext '" + text + "' " + path("saved.dxf"), &log)) << log;
    ASSERT_EQ(0,
              host("--out " + path("again") + " --save " + path("again.dxf") + " " + path("saved.dxf"), &log))
        << log;
    EXPECT_TRUE(readFile(path("saved.dxf")) == readFile(path("again.dxf")));
}

// libdxfrw (SolveSpace's and LibreCAD's DXF library) gives the *ACTIVE viewport record the layer
// table's handle as its owner (330 2), and LibreCAD's application-name record too:
// libdxfrw-records-owned-by-layers.dxf (tests/loader/data). Each is said and kept in the table of its
// kind, as a text style given that owner is; the save holds them there, where ezdxf finds them
// without a warning, and opens again with no report.
TEST_F(DrawingFiles, TableRecordsOwnedByAnotherTableAreSavedInTheirOwn)
{
    const fs::path file = sourceFolder() / "data" / "libdxfrw-records-owned-by-layers.dxf";
    std::string log;
    EXPECT_EQ(3, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + file.string(), &log));
    for (const char* record : {"31 (VPORT)", "1A (APPID)"})
        EXPECT_NE(std::string::npos, log.find(std::string("object ") + record +
                                              ": its owner 2 cannot hold it; it is kept in its table"))
            << log;
    EXPECT_EQ(0, ezdxf("tables " + path("saved.dxf"), &log)) << log;
    for (const char* record : {"VPORT *ACTIVE 31\n", "APPID ACAD 13\n", "APPID LibreCad 1A\n"})
        EXPECT_NE(std::string::npos, log.find(record)) << record << log;
    EXPECT_EQ(0, host("--out " + path("again") + " " + path("saved.dxf"), &log)) << log;
}

// A drawing whose viewport, view, UCS and application-name records name the layer table as their
// owner and that has no table of their kinds: records-without-a-table-of-their-kind.dxf
// (tests/loader/data). Each is said; the save holds each in a table of its kind, where ezdxf
// finds it without a warning, opens again with no report and saves again the same.
TEST_F(DrawingFiles, TableRecordsWithoutATableOfTheirKindAreSavedInOne)
{
    const fs::path file = sourceFolder() / "data" / "records-without-a-table-of-their-kind.dxf";
    std::string log;
    EXPECT_EQ(3, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + file.string(), &log));
    for (const char* record : {"31 (VPORT)", "32 (VIEW)", "33 (UCS)", "1A (APPID)"})
        EXPECT_NE(std::string::npos,
                  log.find(std::string("object ") + record +
                           ": its owner 2 cannot hold it; it is kept in a table of its kind"))
            << log;
    EXPECT_EQ(0, ezdxf("tables " + path("saved.dxf"), &log)) << log;
    for (const char* record :
         {"VPORT *ACTIVE 31\n", "VIEW Plan 32\n", "UCS Front 33\n", "APPID LibreCad 1A\n"})
        EXPECT_NE(std::string::npos, log.find(record)) << record << log;
    EXPECT_EQ(0,
              host("--out " + path("again") + " --save " + path("again.dxf") + " " + path("saved.dxf"), &log))
        << log;
    EXPECT_TRUE(readFile(path("saved.dxf")) == readFile(path("again.dxf")));
}

// A drawing with a record of no name in each table and an application name of none among the
// objects: records-without-a-name.dxf (tests/loader/data), which ezdxf refuses ("name has to be a
// string"). Each is said and kept in its table with an empty name: ezdxf reads the save, with each
// table's records, and the binary save saves that DXF again.
TEST_F(DrawingFiles, TableRecordsWithoutANameAreSavedWithAnEmptyOne)
{
    const fs::path file = sourceFolder() / "data" / "records-without-a-name.dxf";
    std::string log;
    EXPECT_EQ(3, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + file.string(), &log));
    for (const char* record : {"41 (VPORT)", "42 (LTYPE)", "43 (LAYER)", "44 (STYLE)", "45 (VIEW)",
                               "46 (UCS)", "47 (APPID)", "48 (DIMSTYLE)", "49 (BLOCK_RECORD)", "40 (APPID)"})
        EXPECT_NE(std::string::npos, log.find(std::string("object ") + record +
                                              ": it has no name; it is kept with an empty one"))
            << log;
    EXPECT_EQ(0, ezdxf("tables " + path("saved.dxf"), &log)) << log;
    for (const char* record : {"VPORT  41\n", "VIEW  45\n", "UCS  46\n", "APPID ACAD 20\n", "LAYER  43\n"})
        EXPECT_NE(std::string::npos, log.find(record)) << record << log;
    EXPECT_EQ(0, host("--out " + path("o") + " --save " + path("saved.dwg") + " " + path("saved.dxf"), &log))
        << log;
    EXPECT_EQ(0, host("--out " + path("o") + " --save " + path("again.dxf") + " " + path("saved.dwg"), &log))
        << log;
    EXPECT_TRUE(readFile(path("saved.dxf")) == readFile(path("again.dxf")));
}

namespace {

// Each record of the DXF text whose owner is handle 0, as its type and handle, but the tables'.
std::vector<std::string> ownedByNone(const std::string& dxf)
{
    HostDxfFiler f;
    std::vector<std::string> out;
    if (!f.setText(dxf)) return out;
    std::string type, handle;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            type = std::string(item.value);
            handle.clear();
        } else if ((item.code == 5 || item.code == 105) && handle.empty()) {
            handle = std::string(item.value);
        } else if (item.code == 330 && item.value == "0" && type != "TABLE") {
            out.push_back(type + " " + handle);
        }
    }
    return out;
}

}  // namespace

// dxflib (QCAD's DXF library) writes an image's definition among the objects naming no owner, and no
// dictionary names it: dxflib-image.dxf (tests/loader/data), which ezdxf audits clean. The save
// names owner 0 for the root dictionary alone of its objects (ezdxf's audit deletes any other of
// that owner, and the image is left naming nothing), audits as clean as the file, and saves again
// the same.
TEST_F(DrawingFiles, ObjectsWithoutAnOwnerAreSavedNamingNone)
{
    const fs::path file = sourceFolder() / "data" / "dxflib-image.dxf";
    std::string log;
    ASSERT_EQ(0, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + file.string(), &log))
        << log;
    const std::string saved = readFile(path("saved.dxf"));
    EXPECT_EQ(std::vector<std::string>{"DICTIONARY C"}, ownedByNone(saved));
    EXPECT_EQ(0, ezdxf("audit " + file.string() + " " + path("saved.dxf"), &log)) << log;
    ASSERT_EQ(0,
              host("--out " + path("again") + " --save " + path("again.dxf") + " " + path("saved.dxf"), &log))
        << log;
    EXPECT_TRUE(saved == readFile(path("again.dxf")));
}

// dxf-writer (an npm library) gives each entity of the entities the handle of model space's BLOCK
// entity as its owner, not that of its block record: dxf-writer.dxf (tests/loader/data). That owner
// is taken as the block's record: the entities open in model space with nothing said, as ezdxf reads
// them, and the save holds them there.
TEST_F(DrawingFiles, EntitiesOwnedByTheirBlocksBeginOpenInThatBlock)
{
    const fs::path file = sourceFolder() / "data" / "dxf-writer.dxf";
    std::string log;
    EXPECT_EQ(0, host("--out " + path("o") + " --save " + path("saved.dxf") + " " + file.string(), &log));
    EXPECT_EQ("", log);
    EXPECT_EQ(0, ezdxf("same " + file.string() + " " + path("saved.dxf"), &log)) << log;
}

// Where other readers look for a space's or a block's entities (tests/loader/data):
// paper-space-lines.dxf, as ezdxf and dime write it (a line in model space and one in the active
// layout's paper space in the entities, that one with 67 1, and a line in a second layout's block), and
// block-begun-under-another-blocks-record.dxf (block B1's begin names B2's record as its owner; B1
// holds a line, B2 a circle; each inserted). The host program saves each, saying what the second's
// damage is taken as; the save holds in its entities what the file did, the paper line with 67 1
// (where GDAL, which reads that section alone, finds it), and ezdxf reads every entity of the save in
// the block and space it read the file's. The save opens again without a word and saves the same.
TEST_F(DrawingFiles, SpacesAndBlocksSaveWhereOtherReadersLook)
{
    const struct
    {
        const char* name;
        int code;
        std::string said;
    } cases[] = {{"paper-space-lines", 0, ""},
                 {"block-begun-under-another-blocks-record", 3,
                  "the begin of block \"B1\" at line 163 names the record of block \"B2\" as its owner; it "
                  "is taken as block \"B1\"'s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = (sourceFolder() / "data" / (std::string(c.name) + ".dxf")).string();
        const std::string saved = path(std::string(c.name) + "-saved.dxf"),
                          again = path(std::string(c.name) + "-again.dxf");
        std::string log;
        EXPECT_EQ(c.code, host("--out " + path("o") + " --save " + saved + " " + drawing, &log));
        EXPECT_EQ(c.said.empty() ? "" : "zolthost: " + drawing + ": " + c.said + "\n", log);
        EXPECT_EQ(entitiesBySpace(readFile(drawing)), entitiesBySpace(readFile(saved)));
        EXPECT_EQ(0, ezdxf("groups " + drawing + " " + saved, &log)) << log;
        EXPECT_EQ(0, host("--out " + path("o") + " --save " + again + " " + saved, &log));
        EXPECT_EQ("", log);
        EXPECT_EQ(readFile(saved), readFile(again));
    }
}

// ezdxf, moving into a block an entity it does not know (every object of the system is one to it),
// leaves it the owner it had: block-entities-naming-model-space.dxf (tests/loader/data) is
// product-reference-in-its-own-block.dxf without FCU-1's reference to itself, saved by ezdxf after
// moving the fan-coil unit's reference (23) from model space into a new block MOVED beside a line (7B,
// whose owner ezdxf gave as MOVED's record and which was set back to model space's by hand), with MOVED
// inserted at (0, 20000) and a red line from (0, 0) to (1000, 0) in model space. The host program keeps
// both in MOVED, as ezdxf reads them, and says so of each; the insert draws them, 20000 up; the save
// names MOVED's record as their owner, ezdxf reads every entity of it where it read the file's, and it
// opens again without a word and saves the same.
TEST_F(DrawingFiles, EntitiesOfABlockNamingModelSpaceStayInTheBlock)
{
    const std::string drawing = (sourceFolder() / "data" / "block-entities-naming-model-space.dxf").string();
    const std::string saved = path("saved.dxf"), again = path("again.dxf");
    std::string log, said;
    EXPECT_EQ(3, host("--out " + path("o") + " --save " + saved + " " + drawing, &log));
    for (const char* object : {"23 (VREX_BLOCKREFERENCE)", "7B (LINE)"})
        said += "zolthost: " + drawing + ": object " + object +
                ": it stands in block \"MOVED\" but names 7 as its owner; it is kept in the block\n";
    EXPECT_EQ(said, log);

    // Drawn by the insert alone: what the block holds stands at y 0 and above.
    const std::vector<SvgStroke> strokes =
        svgStrokesInDrawing(readFile(m_dir / "o" / "plan.svg"), "#FF0000", 1000);
    EXPECT_GT(strokes.size(), 1u);
    size_t lines = 0;
    for (const SvgStroke& stroke : strokes)
        for (const std::vector<SvgPoint>& piece : stroke.pieces) {
            for (const SvgPoint& q : piece) EXPECT_GT(q.y, 20000 - 0.5);
            lines += piece.size() == 2 && std::fabs(piece[0].x) < 0.5 && std::fabs(piece[1].x - 1000) < 0.5 &&
                             std::fabs(piece[0].y - 20000) < 0.5 && std::fabs(piece[1].y - 20000) < 0.5
                         ? 1
                         : 0;
        }
    EXPECT_EQ(1u, lines);

    const DxfLaidOut laid(readFile(saved));
    EXPECT_EQ("VREX_BLOCKREFERENCE,LINE", laid.typesIn("MOVED"));
    for (const DxfLaidOut::Entity& e : laid.blocks.at("MOVED"))
        EXPECT_EQ(laid.recordOf("MOVED"), e.owner) << e.type;
    EXPECT_EQ(entitiesBySpace(readFile(drawing)), entitiesBySpace(readFile(saved)));
    // Every record as the file's but the owners of the two.
    EXPECT_EQ(0,
              ezdxf("groups " + drawing + " " + saved + " VREX_FITTING,VREX_BLOCKREFERENCE,LINE,INSERT 23 7B",
                    &log))
        << log;
    EXPECT_EQ(0, host("--out " + path("o") + " --save " + again + " " + saved, &log));
    EXPECT_EQ("", log);
    EXPECT_EQ(readFile(saved), readFile(again));
}

// LibreCAD, saving R12 through libdxfrw, gives each space under both its names, each block empty
// ($MODEL_SPACE and *MODEL_SPACE, $PAPER_SPACE and *PAPER_SPACE): librecad-r12.dxf
// (tests/loader/data). It opens as ezdxf reads it, with nothing said but that R12's layout is not
// saved. Given entities, a second name of a space keeps them there, and the open names the block
// and the line where it begins.
TEST_F(DrawingFiles, SpacesOfR12UnderBothNamesOpenAsOne)
{
    const fs::path file = sourceFolder() / "data" / "librecad-r12.dxf";
    const std::string notSaved =
        ": the drawing is in R12's layout (AC1009), which the stand-in can show but not save\n";
    std::string log;
    EXPECT_EQ(0, ezdxf("tables " + file.string(), &log)) << log;
    EXPECT_EQ(0, host("--out " + path("o") + " " + file.string(), &log));
    EXPECT_EQ("zolthost: " + file.string() + notSaved, log);

    std::string text = readFile(file);
    const size_t named = text.find("\n  2\n*MODEL_SPACE\n");
    const size_t begin = text.rfind("  0\nBLOCK\n", named);
    ASSERT_NE(std::string::npos, begin);
    const size_t end = text.find("  0\nENDBLK\n", named);
    ASSERT_NE(std::string::npos, end);
    text.insert(end, "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n5\n 21\n5\n 31\n0\n");
    writeFile(m_dir / "held.dxf", text);
    EXPECT_EQ(3, host("--out " + path("held") + " " + path("held.dxf"), &log));
    EXPECT_EQ("zolthost: " + path("held.dxf") + ": block \"*MODEL_SPACE\" at line " +
                  std::to_string(std::count(text.begin(), text.begin() + long(begin), '\n') + 1) +
                  " is model space under a second name; its entities are kept in that space\nzolthost: " +
                  path("held.dxf") + notSaved,
              log);
    // Drawn with the line the second name held beside the line and circle of the entities.
    auto paths = [](const std::string& svg) {
        size_t n = 0;
        for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(2u, paths(readFile(m_dir / "o" / "plan.svg")));
    EXPECT_EQ(3u, paths(readFile(m_dir / "held" / "plan.svg")));
}

// dxf-writer writes every entity's layer after its class's marker, and a colour and linetype given it
// after the layer; FreeCAD a lightweight polyline's layer; QGIS every entity's layer, colour and
// lineweight before its first marker. The stored drawings (tests/loader/data), each in its writer's
// form: dxf-writer-lines.dxf (group codes unpadded; a line on layer Walls, green, and one on it in red
// and DASHED), freecad-polylines.dxf (a polyline on layer Ducts, blue, and one on it in red and
// CONTINUOUS) and qgis-lines.dxf (a line on layer Roads, blue, 0.35 mm wide, and a polyline on it in
// red, 0.50 mm wide). The host program opens each without a word and draws each entity in its layer's
// colour or its own, as wide as its lineweight; the save gives each entity one layer, in its entity's
// section, and saved again the drawing is the same; ezdxf reads both saves as it reads the drawing,
// each entity on its layer with its colour, linetype and lineweight.
TEST_F(DrawingFiles, CommonFieldsAfterTheClassMarkerAreTheEntitysAndSavedInTheirPlace)
{
    const struct
    {
        const char* file;
        const char* layer;
        std::vector<std::string> strokes;
    } cases[] = {{"dxf-writer-lines.dxf", "Walls", {"#00FF00 1", "#FF0000 1"}},
                 {"freecad-polylines.dxf", "Ducts", {"#0000FF 1", "#FF0000 1"}},
                 {"qgis-lines.dxf", "Roads", {"#0000FF 1.32283", "#FF0000 1.88976"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string drawing = (sourceFolder() / "data" / c.file).string();
        const std::string saved = path(std::string("saved-") + c.file),
                          again = path(std::string("again-") + c.file);
        std::string log;
        ASSERT_EQ(0, host("--out " + path("first") + " --save " + saved + " " + drawing, &log)) << log;
        EXPECT_EQ("", log);
        const std::string svg = readFile(m_dir / "first" / "plan.svg");
        std::vector<std::string> strokes;
        // Each stroke's colour and width.
        for (size_t at = svg.find("stroke=\""); at != std::string::npos; at = svg.find("stroke=\"", at + 1)) {
            const size_t width = svg.find("stroke-width=\"", at) + 14;
            strokes.push_back(svg.substr(at + 8, 7) + " " + svg.substr(width, svg.find('"', width) - width));
        }
        EXPECT_EQ(c.strokes, strokes);
        const std::vector<std::string> records = entityRecords(readFile(saved));
        ASSERT_EQ(2u, records.size());
        for (const std::string& record : records) {
            EXPECT_NE(std::string::npos, record.find(std::string("\n100|AcDbEntity\n8|") + c.layer + "\n"))
                << record;
            EXPECT_EQ(record.find("\n8|"), record.rfind("\n8|")) << record;
        }
        ASSERT_EQ(0, host("--out " + path("again") + " --save " + again + " " + saved, &log)) << log;
        EXPECT_EQ(readFile(saved), readFile(again));
        std::string read, back;
        ASSERT_EQ(0, ezdxf("graphics " + drawing, &read)) << read;
        EXPECT_NE(std::string::npos, read.find(std::string("|") + c.layer + "|1|")) << read;
        for (const std::string& file : {saved, again}) {
            ASSERT_EQ(0, ezdxf("graphics " + file, &back)) << back;
            EXPECT_EQ(read, back);
        }
    }
}

// Fields that other programs write and other readers read, in stored drawings in each writer's
// form (tests/loader/data): dxf-doc-solid-hatch.dxf (dxf-doc's solid hatch, 70 1 of pattern type 76
// 0), qgis-polylines.dxf (QGIS's lightweight polylines, flags 129 and 128), gdal-labels.dxf (GDAL's
// labels, multi-line texts turned by group 50 alone, 90 and 30 degrees), pcb-rnd-lineweights.dxf
// (pcb-rnd's lines of lineweights 51 and 64 on a layer of 64), mtext-columns.dxf (a multi-line
// text in two columns, their width in its own section under the linetype scale's code, 48, which
// ezdxf, reading no columns there, takes for the linetype scale), dime-arc.dxf (an arc its user added
// through dime, the circle's fields before the arc's only marker, beside a line dime read) and
// fields-in-the-head-beside-the-sections.dxf (lines whose heads give a layer, colour and lineweight
// beside other ones in their entity's section; a leader and a line with a material, 347, and no
// layer) and items-outside-lists.dxf (closed lightweight polylines with a bulge before the first
// vertex, a width before the vertices' count and a vertex's second start width, and hatches with a
// pattern line's angle after their marker and before the pattern's count, none of which ezdxf reads
// as a vertex's or a line's). The host program draws the hatch filled and the labels turned; it
// opens each without a word but for the lineweights off the standard list, said once and read as
// the nearest standard ones. ezdxf reads the save as it reads the drawing (the lineweights as the
// nearest standard ones; the arc's centre and radius, the lines' colours and materials, the leader's
// vertices, the polylines' vertices with their widths and bulges, the hatches' pattern lines), and
// the save, opened, saves the same.
TEST_F(DrawingFiles, FieldsOtherProgramsWriteAreDrawnAndSavedAsOtherReadersReadThem)
{
    const struct
    {
        const char* file;
        std::vector<std::string> drawn;  // in the plan's picture
        std::string said;
        std::vector<std::pair<std::string, std::string>> readAs;  // in ezdxf's listing of the drawing
    } cases[] = {
        {"dxf-doc-solid-hatch.dxf", {"fill=\"#00FF00\" fill-opacity"}, "", {}},
        {"qgis-polylines.dxf", {}, "", {}},
        {"gdal-labels.dxf", {"transform=\"rotate(-90 ", "transform=\"rotate(-30 "}, "", {}},
        {"pcb-rnd-lineweights.dxf",
         {},
         "lineweights that are none of the standard ones are read as the nearest standard lineweight: 51 as "
         "50, 64 as 60",
         {{"|51\n", "|50\n"}, {"|64\n", "|60\n"}}},
        {"mtext-columns.dxf", {}, "", {}},
        {"dime-arc.dxf", {}, "", {}},
        {"fields-in-the-head-beside-the-sections.dxf", {}, "", {}},
        {"items-outside-lists.dxf", {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string drawing = (sourceFolder() / "data" / c.file).string();
        const std::string saved = path(std::string("saved-") + c.file),
                          again = path(std::string("again-") + c.file);
        std::string log;
        EXPECT_EQ(c.said.empty() ? 0 : 3,
                  host("--out " + path("first") + " --save " + saved + " " + drawing, &log));
        EXPECT_EQ(c.said.empty() ? "" : "zolthost: " + drawing + ": " + c.said + "\n", log);
        const std::string svg = readFile(m_dir / "first" / "plan.svg");
        for (const std::string& shown : c.drawn)
            EXPECT_NE(std::string::npos, svg.find(shown)) << shown << svg;
        ASSERT_EQ(0, host("--out " + path("again") + " --save " + again + " " + saved, &log)) << log;
        EXPECT_EQ("", log);
        EXPECT_TRUE(readFile(saved) == readFile(again));
        std::string read, back;
        ASSERT_EQ(0, ezdxf("fields " + drawing, &read)) << read;
        for (const auto& r : c.readAs)
            for (size_t at = read.find(r.first); at != std::string::npos; at = read.find(r.first, at + 1))
                read.replace(at, r.first.size(), r.second);
        ASSERT_EQ(0, ezdxf("fields " + saved, &back)) << back;
        EXPECT_EQ(read, back);
        EXPECT_EQ(0, ezdxf("same " + drawing + " " + saved, &back)) << back;
    }
}

// Items a drawing keeps of a record (those nothing of the stand-in reads) go back where they stood,
// in stored drawings (tests/loader/data): kept-points.dxf (a point before a lightweight polyline's
// count, with its z too, before a hatch loop's vertices, between two loops, a hatch line edge's
// second start point, a point before a leader's vertices), kept-items-beside-lists.dxf (a count's
// code in a hatch's only loop after its vertices, an item after a loop's last edge, the pattern's
// flag, 77, before its count with a line past the count, an item after a leader's last vertex, a
// count's code after a polyline's count) and hatch-edge-type-twice.dxf (an edge of nothing but its
// type, which keeps the hatch as read, with a word). The host program saves each, and the save
// opened saves the same, through the binary form too; ezdxf reads every save as it reads the
// drawing (a point split in a save, its x kept apart from its y, made ezdxf refuse the whole file).
TEST_F(DrawingFiles, KeptItemsAreSavedWhereEzdxfReadsThemAsInTheDrawing)
{
    const struct
    {
        const char* file;
        std::string said;
    } cases[] = {
        {"kept-points.dxf", ""},
        {"kept-items-beside-lists.dxf", ""},
        {"hatch-edge-type-twice.dxf",
         "object 46 (HATCH): its record is damaged (dwg object improperly read (status 301)); it is kept as "
         "read"},
    };
    std::string pairs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string drawing = (sourceFolder() / "data" / c.file).string();
        const std::string saved = path(std::string("saved-") + c.file),
                          again = path(std::string("again-") + c.file),
                          dwg = path(std::string("saved-") + c.file + ".dwg"),
                          back = path(std::string("back-") + c.file);
        std::string log;
        const int code = c.said.empty() ? 0 : 3;
        EXPECT_EQ(code, host("--out " + path("first") + " --save " + saved + " " + drawing, &log));
        EXPECT_EQ(c.said.empty() ? "" : "zolthost: " + drawing + ": " + c.said + "\n", log);
        EXPECT_EQ(code, host("--out " + path("again") + " --save " + again + " " + saved, &log)) << log;
        EXPECT_TRUE(readFile(saved) == readFile(again));
        EXPECT_EQ(code, host("--out " + path("again") + " --save " + dwg + " " + saved, &log)) << log;
        EXPECT_EQ(code, host("--out " + path("again") + " --save " + back + " " + dwg, &log)) << log;
        EXPECT_TRUE(readFile(saved) == readFile(back));
        pairs += " " + drawing + " " + saved;
    }
    std::string read;
    EXPECT_EQ(0, ezdxf("asread" + pairs, &read)) << read;
}

// ezdxf writes a table's count of records as the number it holds, past what 16 bits hold for a
// drawing of 70,000 blocks or layers. The count is the file's word only: table-counts-past-16-bits.dxf
// (tests/loader/data; linetypes, layers, dimension styles and blocks, each table's count 70000) opens
// with no report and saves as the drawing whose counts are those of its records. Counts of any whole
// number do, past 64 bits too, in a table of R12's layout too; a count that is no number is still
// damage.
TEST_F(DrawingFiles, TableCountsPastSixteenBitsReadWithoutAReport)
{
    const std::string text = readFile(sourceFolder() / "data" / "table-counts-past-16-bits.dxf");
    auto withCounts = [&text](const std::vector<std::string>& counts) {
        std::string out = text;
        size_t k = 0;
        for (size_t at = out.find("\n 70\n70000\n"); at != std::string::npos;
             at = out.find("\n 70\n70000\n", at + 1))
            out.replace(at + 5, 5, counts[std::min(k++, counts.size() - 1)]);
        EXPECT_EQ(4u, k);
        return out;
    };
    auto opened = [](const std::string& dxf, ZHostDrawing::Report& report) {
        AcDbDatabase db(false, true);
        std::string saved;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxf, &report));
        EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved));
        return saved;
    };
    ZHostDrawing::Report report;
    const std::string expected = opened(withCounts({"3", "2", "1", "3"}), report);
    ASSERT_TRUE(report.damaged.empty());
    for (const std::string count : {"70000", "65536", "4294967296", "-70000", "0", "9223372036854775808",
                                    "18446744073709551616", "-99999999999999999999999", " +0070000"}) {
        SCOPED_TRACE(count);
        ZHostDrawing::Report r;
        EXPECT_TRUE(expected == opened(count == "70000" ? text : withCounts({count}), r));
        EXPECT_EQ(std::vector<std::wstring>(), r.damaged);
    }
    ZHostDrawing::Report r;
    opened(withCounts({"many"}), r);
    EXPECT_EQ(4u, r.damaged.size());
    // A table of R12's layout, without subclass markers: its count among the items of its head.
    const std::string r12 = readFile(sourceFolder() / "data" / "pstoedit-r12.dxf");
    std::string r12Past = r12;
    const size_t at = r12Past.find("\nLAYER\n 70\n2\n");
    ASSERT_NE(std::string::npos, at);
    r12Past.replace(at + 11, 1, "70000");
    AcDbDatabase db(false, true), dbAsWritten(false, true);
    ZHostDrawing::Report r12Report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, r12Past, &r12Report));
    EXPECT_EQ(std::vector<std::wstring>(), r12Report.damaged);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&dbAsWritten, r12, nullptr));
    EXPECT_EQ(ZHostDrawing::modelSpace(&dbAsWritten).size(), ZHostDrawing::modelSpace(&db).size());
}

// A drawing that lost objects as it was read is not saved over its own file: the host program says
// so in one line and the file stays as it was; an object it keeps as read goes back byte for byte.
TEST_F(DrawingFiles, LossyDrawingIsNotSavedAndAKeptRecordGoesBackAsItWas)
{
    ASSERT_EQ(0, shell((binFolder() / "zoltsample").string() + " " + m_dir.string()));
    const std::string dwg = readFile(m_dir / "sample.dwg");
    writeFile(m_dir / "cut.dwg", dwg.substr(0, dwg.size() * 2 / 3));
    const std::string cut = readFile(m_dir / "cut.dwg");
    std::string log;
    EXPECT_EQ(5, host("--out " + path("c") + " --save " + path("cut.dwg") + " " + path("cut.dwg"), &log));
    EXPECT_NE(std::string::npos, log.find("not saved")) << log;
    EXPECT_NE(std::string::npos, log.find("the file is left as it was")) << log;
    EXPECT_EQ(cut, readFile(m_dir / "cut.dwg"));
    EXPECT_EQ(5, host("--out " + path("c") + " --save " + path("cut.dxf") + " " + path("cut.dwg"), &log));
    EXPECT_FALSE(fs::exists(m_dir / "cut.dxf"));

    // A byte inside the tee's record (the last fitting chunk, headed by its class name in wide
    // characters, before the tee's name) changed: the tee is kept as its chunk held it, and saved in
    // the binary form the chunk's bytes come back unchanged.
    std::string wideName;
    std::string wideTee;  // the tee's name, in its variables
    for (char c : std::string("CVrexFitting")) wideName += std::string(1, c) + std::string(3, '\0');
    for (char c : std::string("Tee")) wideTee += std::string(1, c) + std::string(3, '\0');
    std::string flipped = dwg;
    const size_t at = dwg.rfind(wideName, dwg.find(wideTee));
    ASSERT_NE(std::string::npos, at);
    flipped[at + 200] = char(flipped[at + 200] ^ 0x40);
    writeFile(m_dir / "flipped.dwg", flipped);
    EXPECT_EQ(3,
              host("--out " + path("f") + " --save " + path("again.dwg") + " " + path("flipped.dwg"), &log));
    EXPECT_NE(std::string::npos, log.find("kept as read")) << log;
    const std::string again = readFile(m_dir / "again.dwg");
    EXPECT_NE(std::string::npos, again.find(flipped.substr(at, 1000)));
    EXPECT_EQ(std::string::npos, readFile(m_dir / "f" / "properties.txt").find("Name = Tee"));
}

namespace {

// ZoltDBX loaded as the host loads it, for the system's classes.
struct LoadedSystem
{
    typedef AcRx::AppRetCode (*PFNENTRYPOINT)(AcRx::AppMsgCode, void*);
    LoadedSystem()
    {
        hLoader = LoadLibraryW((binFolder() / "libZoltDBX.so").wstring().c_str());
        pfnEntry =
            hLoader ? reinterpret_cast<PFNENTRYPOINT>(GetProcAddress(hLoader, "acrxEntryPoint")) : nullptr;
        if (pfnEntry) pfnEntry(AcRx::kInitAppMsg, nullptr);
    }
    ~LoadedSystem()
    {
        if (pfnEntry) pfnEntry(AcRx::kUnloadAppMsg, nullptr);
        if (hLoader) FreeLibrary(hLoader);
    }
    HMODULE hLoader = nullptr;
    PFNENTRYPOINT pfnEntry = nullptr;
};

// What a read of the binary form holds of the objects the whole drawing had, by handle.
struct Held
{
    size_t missing = 0, keptRaw = 0;
    std::set<Adesk::UInt64> handles;
};
Held held(AcDbDatabase& db, const std::set<Adesk::UInt64>& all)
{
    Held h;
    for (Adesk::UInt64 handle : all) {
        AcDbObjectId id;
        if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) {
            ++h.missing;
            continue;
        }
        h.handles.insert(handle);
        AcDbObject* pObj = nullptr;
        if (acdbOpenAcDbObject(pObj, id, AcDb::kForRead) != Acad::eOk) continue;
        AcDbProxyObject* po = AcDbProxyObject::cast(pObj);
        AcDbProxyEntity* pe = AcDbProxyEntity::cast(pObj);
        if ((po && po->keptAs != ZHostKeptAs::kUnregistered) ||
            (pe && pe->keptAs != ZHostKeptAs::kUnregistered))
            ++h.keptRaw;
        pObj->close();
    }
    return h;
}

}  // namespace

// Every byte of the heads of the sample drawing's chunks, and bytes through the rest, flipped in turn, and
// the drawing cut at every chunk boundary: no crash or hang, the damage reported, at most the damaged chunk's
// object lost or kept as read; a save, when it is not refused for what was lost, writes back every object
// kept.
TEST_F(DrawingFiles, EveryDamageOfTheBinaryFormCostsAtMostItsObject)
{
    ASSERT_EQ(0, shell((binFolder() / "zoltsample").string() + " " + m_dir.string()));
    LoadedSystem system;
    ASSERT_NE(nullptr, system.pfnEntry);
    const std::string dwg = readFile(m_dir / "sample.dwg");
    std::set<Adesk::UInt64> all;
    size_t nObjects = 0;
    {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dwg, &report));
        ASSERT_TRUE(report.damaged.empty());
        for (Adesk::UInt64 h = 1; h < 0x100; ++h) {
            AcDbObjectId id;
            if (db.getAcDbObjectId(id, false, AcDbHandle(h)) == Acad::eOk) all.insert(h);
        }
        nObjects = size_t(db.numObjects());
        ASSERT_EQ(all.size(), nObjects);
    }
    // The chunks' heads: the mark, size and check sums of each, after the magic and the version.
    std::vector<size_t> heads;
    for (size_t pos = 12; pos + 16 <= dwg.size();) {
        heads.push_back(pos);
        uint32_t size = 0;
        for (int i = 0; i < 4; ++i) size |= uint32_t(static_cast<unsigned char>(dwg[pos + 4 + i])) << (8 * i);
        pos += 16 + size;
    }
    ASSERT_GT(heads.size(), nObjects);
    // Every byte of the file's head and of the chunks' heads, the first, middle and last byte of
    // each chunk's bytes, and two hundred bytes evenly through the rest: the whole file flipped
    // byte by byte takes minutes under the sanitizers, where these take seconds.
    std::set<size_t> flips;
    for (size_t pos = 0; pos < 12; ++pos) flips.insert(pos);
    for (size_t i = 0; i < heads.size(); ++i) {
        const size_t end = i + 1 < heads.size() ? heads[i + 1] : dwg.size();
        for (size_t pos = heads[i]; pos < heads[i] + 16; ++pos) flips.insert(pos);
        for (size_t pos : {heads[i] + 16, (heads[i] + 16 + end) / 2, end - 1}) flips.insert(pos);
    }
    for (size_t pos = 0; pos < dwg.size(); pos += dwg.size() / 200 + 1) flips.insert(pos);
    const auto start = std::chrono::steady_clock::now();
    size_t refused = 0, kept = 0, lost = 0, saved = 0;
    auto check = [&](const std::string& bytes, const std::string& what, bool cut) {
        SCOPED_TRACE(what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        if (ZHostDrawing::readFromBytes(&db, bytes, &report) != Acad::eOk) {
            EXPECT_FALSE(report.refused.empty());
            ++refused;
            return;
        }
        EXPECT_FALSE(report.damaged.empty());
        const Held h = held(db, all);
        if (!cut) {
            EXPECT_LE(h.missing + h.keptRaw, 1u);
            EXPECT_GE(size_t(db.numObjects()) + 1, nObjects);
        }
        kept += h.keptRaw;
        lost += h.missing;
        std::string again;
        std::wstring why;
        if (ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, again, &why) != Acad::eOk) {
            EXPECT_FALSE(why.empty());
            return;
        }
        ++saved;
        AcDbDatabase back(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, again, &report));
        EXPECT_EQ(h.handles, held(back, all).handles);
    };
    for (size_t pos : flips) {
        std::string flipped = dwg;
        flipped[pos] = char(flipped[pos] ^ 0xFF);
        check(flipped, "byte " + std::to_string(pos) + " flipped", false);
    }
    // Cut at a chunk boundary, the drawing holds what came before the cut: it is not saved.
    for (size_t h : heads) {
        check(dwg.substr(0, h), "cut at " + std::to_string(h), true);
        AcDbDatabase db(false, true);
        std::string bytes;
        std::wstring why;
        ZHostDrawing::readFromBytes(&db, dwg.substr(0, h), nullptr);
        EXPECT_NE(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, bytes, &why)) << h;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[ flips ] %zu of %zu bytes flipped, %zu cuts: %zu refused, %zu objects kept as read, "
        "%zu lost, %zu saved again; %.1f s\n",
        flips.size(), dwg.size(), heads.size(), refused, kept, lost, saved, seconds);
    EXPECT_LE(refused, 12u);  // the magic and the version
}
