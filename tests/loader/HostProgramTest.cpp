// The whole road: the sample drawing made in full-application mode, opened by the stand-in host
// program in a fresh process through ZoltDBX, drawn, listed and saved again; damaged drawings and
// bad command lines end with their exit codes.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/filer.h"

#include "AddressCap.h"
#include "DwgChunks.h"
#include "GeomObjectType.h"

namespace fs = std::filesystem;

namespace {

fs::path binFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Permission bits as a person reads them.
std::string octal(mode_t mode)
{
    std::ostringstream out;
    out << std::oct << mode;
    return out.str();
}

// The user nobody, whom a folder's permissions bind as they bind every user but root.
const uid_t kNobody = 65534;

// Runs a program of the build folder; its exit code (-1 when it did not exit). Given a folder
// holding the programs, it runs them from there as nobody when the tests run as root (here and in
// CI), so that a write a folder does not permit really fails. What the shell is given before the
// program's path comes first ("ulimit -v 1048576; exec ", "cat drawing.dxf | ").
int run(const std::string& args, std::string* pOut = nullptr, const fs::path& asNobodyFrom = fs::path(),
        const std::string& before = std::string())
{
    const fs::path out = fs::temp_directory_path() / ("zolthost-out-" + std::to_string(getpid()));
    const bool bNobody = !asNobodyFrom.empty();
    const std::string cmd = before + ((bNobody ? asNobodyFrom : binFolder()) / "").string() + args + " >" +
                            out.string() + " 2>&1";
    int status = -1;
    if (!bNobody) {
        status = std::system(cmd.c_str());
    } else if (const pid_t pid = fork(); pid == 0) {
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    } else if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        status = -1;
    }
    if (pOut) *pOut = readFile(out);
    fs::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The programs and their libraries linked (or copied) into a folder nobody can reach: the build
// folder may lie where only root may enter.
fs::path programsForNobody(const fs::path& folder)
{
    fs::create_directories(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(binFolder())) {
        const fs::path name = e.path().filename();
        if (!e.is_regular_file() || (name.extension() != ".so" && name != "zolthost" && name != "zoltsample"))
            continue;
        std::error_code ec;
        fs::create_hard_link(e.path(), folder / name, ec);
        if (ec) fs::copy_file(e.path(), folder / name);
    }
    return folder;
}

// A hook of the stand-in's disk (host/wholefile.h) for the programs run while it lives: a full disk
// (ZHOST_DISK_FREE, the bytes their files may write in all), a sync that fails
// (ZHOST_DISK_SYNC_FAILS).
class DiskHook
{
public:
    DiskHook(const char* szName, const std::string& value) : m_szName(szName)
    {
        setenv(szName, value.c_str(), 1);
    }
    ~DiskHook() { unsetenv(m_szName); }

private:
    const char* m_szName;
};

// DXF text with its handles numbered by first appearance: two processes give the
// objects other handles, the drawing is the same.
std::string canonical(const std::string& text)
{
    const std::string comparable = ZHostDrawing::comparableDxf(text);
    EXPECT_NE(std::string::npos, comparable.find("0|EOF"));
    return comparable;
}

// The records of a section, one string each.
std::vector<std::string> sectionRecords(const std::string& canon, const std::string& section)
{
    std::vector<std::string> out;
    const size_t at = canon.find("2|" + section + "\n");
    if (at == std::string::npos) return out;
    const size_t end = canon.find("0|ENDSEC\n", at);
    std::istringstream in(canon.substr(at, end - at));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("0|", 0) == 0) out.emplace_back();
        if (!out.empty()) out.back() += line + "\n";
    }
    return out;
}

std::vector<std::string> entityRecords(const std::string& canon)
{
    return sectionRecords(canon, "ENTITIES");
}

// The value of a group code in a record ("" when it has none).
std::string groupValue(const std::string& record, const std::string& code)
{
    const size_t at = record.find("\n" + code + "|");
    if (at == std::string::npos) return "";
    const size_t from = at + code.size() + 2;
    return record.substr(from, record.find('\n', from) - from);
}

// A class the drawing registers: its DXF name, its class name and how many objects it has.
struct ClassRow
{
    std::string dxfName;
    std::string className;
    int instances;
};

std::vector<ClassRow> classRows(const std::string& canon)
{
    std::vector<ClassRow> rows;
    for (const std::string& record : sectionRecords(canon, "CLASSES"))
        if (record.rfind("0|CLASS\n", 0) == 0)
            rows.push_back({groupValue(record, "1"), groupValue(record, "2"),
                            std::atoi(groupValue(record, "91").c_str())});
    return rows;
}

// Every object's record of the model space, the blocks and the drawing's objects, by DXF name.
std::map<std::string, std::vector<std::string>> recordsByName(const std::string& canon)
{
    std::map<std::string, std::vector<std::string>> out;
    for (const char* section : {"BLOCKS", "ENTITIES", "OBJECTS"})
        for (const std::string& record : sectionRecords(canon, section))
            out[record.substr(2, record.find('\n') - 2)].push_back(record);
    return out;
}

// ---- the palette's rows as the variable tables declare them (the tables' data files)

std::vector<std::vector<std::string>> tableLines(const char* szFile)
{
    std::vector<std::vector<std::string>> out;
    std::istringstream in(readFile(fs::path(ZOLT_VARIABLE_TABLES) / szFile));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out.emplace_back();
        size_t from = 0;
        for (size_t tab = line.find('\t'); tab != std::string::npos;
             from = tab + 1, tab = line.find('\t', from))
            out.back().push_back(line.substr(from, tab - from));
        out.back().push_back(line.substr(from));
    }
    return out;
}

bool hasFlag(const std::string& flags, const std::string& flag)
{
    std::istringstream in(flags);
    std::string word;
    while (in >> word)
        if (word == flag) return true;
    return false;
}

// A row a type's table offers the palette, in English [0] and Russian [1].
struct DeclaredRow
{
    std::string text[2];
    std::string heading[2];  // empty for a row of no category (the palette's own heading)
    bool extended;           // an identification-scope row: every object of the type lists it
    bool connection;         // one per end the object has
};

class VariableTables
{
public:
    VariableTables()
    {
        for (const auto& f : tableLines("strings.tsv"))
            if (f.size() == 3) m_russian[f[1]] = f[2];
        // A name's columns after it: display, description, kind, data, category, flags.
        std::map<std::string, std::vector<std::string>> forms;
        for (const auto& f : tableLines("catalogue.tsv"))
            if (f.size() == 7) forms[f[0]].assign(f.begin() + 1, f.end());
        for (const auto& f : tableLines("variants.tsv")) {
            if (f.size() != 8) continue;
            std::istringstream tables(f[0]);
            std::string table;
            while (std::getline(tables, table, ',')) forms[table + "/" + f[1]].assign(f.begin() + 2, f.end());
        }
        for (const auto& f : tableLines("vartables.tsv")) {
            if (f.size() != 2) continue;
            const auto variant = forms.find(f[0] + "/" + f[1]);
            const std::vector<std::string>& form = variant != forms.end() ? variant->second : forms[f[1]];
            if (form.size() != 6) {
                ADD_FAILURE() << "table " << f[0] << ": " << f[1] << " is not in the catalogue";
                continue;
            }
            if (hasFlag(form[5], "a2") || hasFlag(form[5], "a3")) continue;  // not offered
            const std::string category = form[4] == "-" ? "" : form[4];
            m_tables[f[0]].push_back({{form[0], russian(form[0])},
                                      {category, category.empty() ? "" : russian(category)},
                                      hasFlag(form[5], "I"),
                                      category == "Connection"});
        }
    }
    // The Russian of a table's English text; "?" and the text when the tables have none.
    std::string russian(const std::string& english) const
    {
        const auto it = m_russian.find(english);
        return it != m_russian.end() ? it->second : "?" + english;
    }
    const std::vector<DeclaredRow>& rows(int nType) const
    {
        static const std::vector<DeclaredRow> none;
        const auto it = m_tables.find(std::to_string(nType));
        return nType > 0 && it != m_tables.end() ? it->second : none;
    }

private:
    std::map<std::string, std::string> m_russian;
    std::map<std::string, std::vector<DeclaredRow>> m_tables;
};

// ---- the host program's listing

struct ListedRow
{
    std::string heading, name, value;
    std::string marks;  // one letter a mark: d the dialog, r read-only
};

struct ListedObject
{
    std::string word, handle, className;
    std::vector<ListedRow> rows;
};

std::vector<ListedObject> parseListing(const std::string& text, int nLanguage)
{
    const char* const aMarks[2][2] = {{" (dialog)", " (read-only)"}, {" (диалог)", " (только чтение)"}};
    const std::regex head("== (\\S+) ([0-9A-F]+) \\((\\w+)\\)");
    std::vector<ListedObject> out;
    std::istringstream in(text);
    std::string line, heading;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            out.push_back({m[1], m[2], m[3], {}});
            heading.clear();
        } else if (line.empty() || out.empty()) {
            continue;
        } else if (line.rfind("    ", 0) != 0) {
            heading = line;
        } else {
            const size_t eq = line.find(" = ");
            ListedRow row = {heading, line.substr(4, eq - 4),
                             eq == std::string::npos ? "" : line.substr(eq + 3), ""};
            for (int i = 1; i >= 0; --i) {
                const std::string mark = aMarks[nLanguage][i];
                if (row.value.size() >= mark.size() &&
                    row.value.compare(row.value.size() - mark.size(), mark.size(), mark) == 0) {
                    row.value.erase(row.value.size() - mark.size());
                    row.marks.insert(0, 1, "dr"[i]);
                }
            }
            out.back().rows.push_back(row);
        }
    }
    return out;
}

// The table row of each listed row, or -1: the rows under one heading follow the table's order.
std::vector<int> declaredAt(const ListedObject& object, const std::vector<DeclaredRow>& table, int nLanguage)
{
    std::map<std::string, size_t> next;  // by heading, where the table is searched from
    std::vector<int> out;
    for (const ListedRow& row : object.rows) {
        size_t& from = next[row.heading];
        int at = -1;
        for (size_t j = from; j < table.size() && at < 0; ++j) {
            const DeclaredRow& d = table[j];
            if (d.text[nLanguage] == row.name &&
                (d.heading[nLanguage].empty() || d.heading[nLanguage] == row.heading))
                at = int(j);
        }
        if (at >= 0) from = size_t(at) + 1;
        out.push_back(at);
    }
    return out;
}

// Every class of the class list with the type the palette lists it under.
struct ListedClass
{
    const char* szName;
    int nType;
};
const ListedClass kClasses[] = {
#define VREX_BUILT(CLASS, REMOVE, TYPE) {#CLASS, int(TYPE)},
#include "VrexClassList.h"
};

class HostProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("zolthost-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        ASSERT_EQ(0, run("zoltsample " + m_dir.string()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The host program on a drawing of the form ("dxf", "dwg") whose record a value that is no number
    // damaged, saving it in that form: the record reported as damaged and kept as read, the exit status
    // of a damaged drawing, nothing of it drawn or listed (no "nan" or "inf" in the pictures or the
    // listing, and one object of the class listed fewer than the clean listing has, where listed names
    // one), and the save holding the record as the file held it.
    void ExpectKeptAsRead(const std::string& damaged, const std::string& form, const std::string& record,
                          const std::string& listed, const std::string& cleanList)
    {
        auto count = [](const std::string& text, const std::string& what) {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
            return n;
        };
        const fs::path out = m_dir / "damaged", drawing = m_dir / ("damaged." + form);
        fs::remove_all(out);
        std::ofstream(drawing, std::ios::binary) << damaged;
        std::string log;
        EXPECT_EQ(3, run("zolthost --out " + out.string() + " --save " + (out / ("saved." + form)).string() +
                             " " + drawing.string(),
                         &log));
        EXPECT_NE(std::string::npos, log.find("its record is damaged (wrong data type")) << log;
        EXPECT_NE(std::string::npos, log.find("kept as read")) << log;
        for (const char* output : {"plan.svg", "isometric.svg", "properties.txt"}) {
            std::string text = readFile(out / output);
            ASSERT_FALSE(text.empty()) << output;
            for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(std::string::npos, text.find("nan")) << output;
            EXPECT_EQ(std::string::npos, text.find("inf")) << output;
        }
        if (!listed.empty()) {
            EXPECT_EQ(count(cleanList, listed) - 1, count(readFile(out / "properties.txt"), listed));
        }
        EXPECT_NE(std::string::npos, readFile(out / ("saved." + form)).find(record));
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(HostProgramTest, BothFormsOpenInAFreshHostAndSaveTheSameRecords)
{
    const std::string original = canonical(readFile(m_dir / "sample.dxf"));
    const std::vector<std::string> records = entityRecords(original);
    // Thirty-four objects: three fittings, a duct line, the unit, the grille, the flexible duct, the
    // diffuser, the block reference, the dimension on the run and the one from the riser to the
    // wall, the building round it (a slab, two walls, two columns, a steel beam, a bar joist, two
    // hangers, a layout line and a light), two pipes, four tags, a ceiling, a mark, a cross section,
    // a preview, a report and a spool sheet; and the labels of the twenty-three that do not name
    // themselves.
    ASSERT_EQ(57u, records.size());
    // The fitting's class row as ZoltEntity registers it: DXF name, class, application text,
    // proxy flags, instances (the run's three and the one in the sample's block), not a proxy, an
    // entity.
    const std::string fittingRow =
        "0|CLASS\n1|VREX_FITTING\n2|CVrexFitting\n3|\"Aerolinth                        |Product Desc : "
        "Aerolinth                        |Company :  Quorvex                        |WEB Address : "
        "www.quorvex.com\"\n90|3071\n91|4\n280|0\n281|1\n";
    EXPECT_NE(std::string::npos, original.find(fittingRow));
    EXPECT_NE(std::string::npos, original.find("0|CLASS\n1|VREX_ELEVATION\n2|CVrexElev\n"));
    // Every class the drawing registers has as many records as its row counts, the drawing-level
    // records among them.
    const std::vector<ClassRow> classes = classRows(original);
    const std::map<std::string, std::vector<std::string>> written = recordsByName(original);
    int nSampled = 0;
    for (const ClassRow& row : classes) {
        const auto it = written.find(row.dxfName);
        EXPECT_EQ(size_t(row.instances), it == written.end() ? 0u : it->second.size()) << row.className;
        if (row.className.rfind("CVrex", 0) == 0 && row.instances > 0) ++nSampled;
    }
    for (const char* record : {"VREX_WORK", "VREX_ELEVATION", "VREX_LAYERTABLE", "VREX_GROUP",
                               "VREX_VARIABLE", "VREX_VARIABLELIST"})
        EXPECT_EQ(1u, written.count(record)) << record;
    EXPECT_GE(nSampled, 27);
    for (const char* form : {"dxf", "dwg"}) {
        SCOPED_TRACE(form);
        const fs::path out = m_dir / (std::string("out-") + form);
        // Each form is saved in the other; the binary one the host saved is read again and saved
        // as DXF, so both forms are read and written on the way to the text compared.
        const bool bDxf = std::string(form) == "dxf";
        const fs::path saved = m_dir / (std::string("again-") + form + (bDxf ? ".dwg" : ".dxf"));
        const fs::path again = bDxf ? m_dir / "again-dxf-dwg.dxf" : saved;
        std::string log;
        ASSERT_EQ(0, run("zolthost --quiet --out " + out.string() + " --save " + saved.string() + " " +
                             (m_dir / ("sample." + std::string(form))).string(),
                         &log))
            << log;
        if (bDxf) {
            ASSERT_EQ(0, run("zolthost --quiet --out " + (out / "again").string() + " --save " +
                                 again.string() + " " + saved.string(),
                             &log))
                << log;
        }
        // Record by record and class by class, what the host read and saved is what the tool wrote.
        const std::string back = canonical(readFile(again));
        const std::vector<std::string> backRecords = entityRecords(back);
        ASSERT_EQ(records.size(), backRecords.size());
        for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i], backRecords[i]) << "record " << i;
        const std::map<std::string, std::vector<std::string>> read = recordsByName(back);
        for (const ClassRow& row : classes) {
            if (row.instances == 0) continue;
            SCOPED_TRACE(row.className);
            const auto from = written.find(row.dxfName), to = read.find(row.dxfName);
            ASSERT_TRUE(from != written.end() && to != read.end());
            ASSERT_EQ(from->second.size(), to->second.size());
            for (size_t i = 0; i < from->second.size(); ++i) EXPECT_EQ(from->second[i], to->second[i]) << i;
        }
        EXPECT_EQ(original, back);

        // The listing names every fitting by its class and shows its properties.
        const std::string list = readFile(out / "properties.txt");
        size_t fittings = 0;
        for (size_t at = list.find("(CVrexFitting)"); at != std::string::npos;
             at = list.find("(CVrexFitting)", at + 1))
            ++fittings;
        EXPECT_EQ(3u, fittings);
        // The duct line shows its current node's section and its own identification.
        const size_t nLine = list.find("(CVrexDuctline)");
        ASSERT_NE(std::string::npos, nLine);
        EXPECT_NE(std::string::npos, list.find("Dimension X = 400", nLine));
        EXPECT_NE(std::string::npos, list.find("Zone = North", nLine));
        EXPECT_NE(std::string::npos, list.find("Name = Elbow"));
        // The branch pipe shows its tap values, measured by the pipe it leaves: its outlet 1350
        // along a run of 2200, the branch 60 across.
        const size_t nBranch = list.find("Name = CHW to coil");
        ASSERT_NE(std::string::npos, nBranch);
        const size_t nTap = list.rfind("Tap\n", nBranch);
        ASSERT_NE(std::string::npos, nTap);
        EXPECT_LT(list.rfind("(CVrexPipe)", nBranch), nTap);
        for (const char* row : {"In From In to Side = 1320.0000", "In From In to Center = 1350.0000",
                                "In From Out to Side = 820.0000", "Mount = Shop"})
            EXPECT_NE(std::string::npos, list.find(row, nTap)) << row;
        EXPECT_NE(std::string::npos, list.find("Shell Width In = 400"));
        // The objects beside the fittings with their own rows; equipment has no rows of its own.
        for (const char* szListed : {"(CVrexHanger)", "(CVrexGrill)", "(CVrexFlex)", "(CVrexRDev)"})
            EXPECT_NE(std::string::npos, list.find(szListed)) << szListed;
        EXPECT_NE(std::string::npos, list.find("Name = Trapeze hanger"));

        // Every picture holds drawn elements, each inside the page.
        for (const char* picture : {"plan.svg", "isometric.svg"}) {
            const std::string svg = readFile(out / picture);
            const std::regex element("<(polyline|polygon|circle|path|text|line)\\b");
            const auto count =
                std::distance(std::sregex_iterator(svg.begin(), svg.end(), element), std::sregex_iterator());
            EXPECT_GT(count, 20) << picture;
            // Every path point ("M x y L x y ...") lies on the page.
            const std::regex paths("d=\"([^\"]*)\"");
            int checked = 0;
            for (auto it = std::sregex_iterator(svg.begin(), svg.end(), paths); it != std::sregex_iterator();
                 ++it) {
                std::istringstream in((*it)[1].str());
                std::string word;
                while (in >> word) {
                    if (word == "Z") continue;
                    const bool x = word[0] == 'M' || word[0] == 'L';
                    const double v = std::atof(x ? word.c_str() + 1 : word.c_str());
                    EXPECT_GE(v, 0.0) << picture;
                    EXPECT_LE(v, x ? 1600.0 : 1200.0) << picture;
                    ++checked;
                }
            }
            EXPECT_GT(checked, 40) << picture;
        }
    }
}

// The sample drawing opened from either form draws the same pictures and lists the same properties,
// byte for byte; the elbow's damper and collar are drawn in the colours the drawing's duct table
// gives them (2, yellow; 5, blue) from both.
TEST_F(HostProgramTest, BothFormsDrawAndListTheSame)
{
    for (const char* form : {"dxf", "dwg"}) {
        std::string log;
        ASSERT_EQ(0, run("zolthost --quiet --out " + (m_dir / form).string() + " " +
                             (m_dir / ("sample." + std::string(form))).string(),
                         &log))
            << log;
        const std::string plan = readFile(m_dir / form / "plan.svg");
        for (const char* stroke : {"stroke=\"#FFFF00\"", "stroke=\"#0000FF\""})
            EXPECT_NE(std::string::npos, plan.find(stroke)) << form << ": " << stroke;
    }
    for (const char* file : {"plan.svg", "isometric.svg", "properties.txt"}) {
        const std::string fromDxf = readFile(m_dir / "dxf" / file);
        EXPECT_FALSE(fromDxf.empty()) << file;
        EXPECT_TRUE(fromDxf == readFile(m_dir / "dwg" / file)) << file << " differs between the forms";
    }
}

TEST_F(HostProgramTest, EveryClassListsItsTableRowsInBothFormsAndLanguages)
{
    const VariableTables tables;
    const std::string original = canonical(readFile(m_dir / "sample.dxf"));
    std::map<std::string, std::string> classOf;  // by DXF name
    for (const ClassRow& row : classRows(original)) classOf[row.dxfName] = row.className;
    std::map<std::string, size_t> inModel;  // model-space objects by class
    for (const std::string& record : entityRecords(original))
        ++inModel[classOf[record.substr(2, record.find('\n') - 2)]];

    // Each language from each form in a fresh host: the two forms list the same.
    const char* const aLanguage[2] = {"en", "ru"};
    std::vector<ListedObject> listed[2];
    for (int l = 0; l < 2; ++l) {
        std::string text[2];
        for (int f = 0; f < 2; ++f) {
            const std::string form = f == 0 ? "dxf" : "dwg";
            const fs::path out = m_dir / (std::string("list-") + aLanguage[l] + "-" + form);
            std::string log;
            ASSERT_EQ(0, run("zolthost --quiet --lang " + std::string(aLanguage[l]) + " --out " +
                                 out.string() + " " + (m_dir / ("sample." + form)).string(),
                             &log))
                << log;
            text[f] = readFile(out / "properties.txt");
        }
        EXPECT_EQ(text[0], text[1]) << aLanguage[l];
        listed[l] = parseListing(text[0], l);
    }
    ASSERT_EQ(listed[0].size(), listed[1].size());

    // Class by class: its objects of the model space are listed (none when its table offers no
    // row), each with rows its table declares, under the table's headings, in the table's order,
    // every identification row among them, the same rows in Russian with the tables' Russian.
    const std::string undefined[2] = {"Undefined", tables.russian("Undefined")};
    for (const ListedClass& cls : kClasses) {
        SCOPED_TRACE(cls.szName);
        const std::vector<DeclaredRow>& table = tables.rows(cls.nType);
        if (cls.nType > 0) {
            EXPECT_GT(inModel[cls.szName], 0u) << "the sample holds none";
        }
        size_t nListed = 0;
        for (size_t i = 0; i < listed[0].size(); ++i) {
            const ListedObject& en = listed[0][i];
            const ListedObject& ru = listed[1][i];
            if (en.className != cls.szName) continue;
            ++nListed;
            SCOPED_TRACE(en.handle);
            EXPECT_EQ("object", en.word);
            EXPECT_EQ("объект", ru.word);
            EXPECT_EQ(en.handle, ru.handle);
            ASSERT_EQ(en.className, ru.className);
            ASSERT_EQ(en.rows.size(), ru.rows.size());
            const std::vector<int> at[2] = {declaredAt(en, table, 0), declaredAt(ru, table, 1)};
            std::set<int> shown;
            for (size_t r = 0; r < en.rows.size(); ++r) {
                const ListedRow& e = en.rows[r];
                const ListedRow& o = ru.rows[r];
                EXPECT_GE(at[0][r], 0) << e.heading << " / " << e.name << " is not declared";
                EXPECT_EQ(at[0][r], at[1][r]) << e.name << " / " << o.name;
                EXPECT_EQ(e.value == undefined[0] ? undefined[1] : e.value, o.value) << e.name;
                EXPECT_EQ(e.marks, o.marks) << e.name;
                shown.insert(at[0][r]);
            }
            // The identification rows: all of them; of the connection rows the object's ends,
            // In first; a block reference shows those its variables hold.
            bool bEndsDone = false;
            for (size_t j = 0; j < table.size(); ++j) {
                if (!table[j].extended || std::string(cls.szName) == "CVrexBlockRef") continue;
                const bool bShown = shown.count(int(j)) != 0;
                if (!table[j].connection) {
                    EXPECT_TRUE(bShown) << table[j].heading[0] << " / " << table[j].text[0];
                } else if (bShown) {
                    EXPECT_FALSE(bEndsDone) << table[j].text[0] << " after an end not shown";
                } else {
                    bEndsDone = true;
                }
            }
            EXPECT_FALSE(en.rows.empty());
        }
        EXPECT_EQ(table.empty() ? 0u : inModel[cls.szName], nListed);
    }
    // Only classes of the class list are listed.
    size_t nKnown = 0;
    for (const ListedObject& object : listed[0])
        for (const ListedClass& cls : kClasses) nKnown += object.className == cls.szName;
    EXPECT_EQ(listed[0].size(), nKnown);
}

TEST_F(HostProgramTest, DamagedDrawingsAndBadCommandLinesEndWithTheirCodes)
{
    const std::string dwg = readFile(m_dir / "sample.dwg");
    // A flipped byte inside the tee's record (the last record headed by the fitting's class name in
    // wide characters before the tee's name), and the drawing cut in half.
    std::string wideName;
    std::string wideTee;  // the tee's name, in its variables
    for (char c : std::string("CVrexFitting")) wideName += std::string(1, c) + std::string(3, '\0');
    for (char c : std::string("Tee")) wideTee += std::string(1, c) + std::string(3, '\0');
    std::string flipped = dwg;
    size_t tee = dwg.rfind(wideName, dwg.find(wideTee));
    ASSERT_NE(std::string::npos, tee);
    flipped[tee + 200] = char(flipped[tee + 200] ^ 0x40);
    std::ofstream(m_dir / "flipped.dwg", std::ios::binary) << flipped;
    std::ofstream(m_dir / "cut.dwg", std::ios::binary) << dwg.substr(0, dwg.size() / 2);
    std::ofstream(m_dir / "foreign.dwg", std::ios::binary) << "PK\x03\x04 something else";
    // A drawing of the CAD host's own binary format: its version tag, then bytes made here.
    const char hostDwg[] = "AC1032\0\0\0\0\0\x1f\x01\xfe\x80 bytes";
    std::ofstream(m_dir / "host.dwg", std::ios::binary) << std::string(hostDwg, sizeof hostDwg - 1);
    // Binary DXF: the standard's sentinel, then items of two-byte group codes.
    const char binaryDxf[] = "AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0ENTITIES\0\0\0ENDSEC\0\0\0EOF";
    std::ofstream(m_dir / "binary.dxf", std::ios::binary) << std::string(binaryDxf, sizeof binaryDxf);

    std::string log;
    EXPECT_EQ(3,
              run("zolthost --quiet --out " + (m_dir / "f").string() + " " + (m_dir / "flipped.dwg").string(),
                  &log));
    EXPECT_NE(std::string::npos, log.find("damaged")) << log;
    // The rest of the drawing is still drawn and listed: the straight piece and the elbow.
    const std::string list = readFile(m_dir / "f" / "properties.txt");
    EXPECT_NE(std::string::npos, list.find("Name = Straight"));
    EXPECT_NE(std::string::npos, list.find("Name = Elbow"));
    EXPECT_EQ(std::string::npos, list.find("Name = Tee"));

    EXPECT_EQ(3, run("zolthost --quiet --out " + (m_dir / "c").string() + " " + (m_dir / "cut.dwg").string(),
                     &log));
    EXPECT_NE(std::string::npos, log.find("cut short")) << log;
    EXPECT_NE(std::string::npos, readFile(m_dir / "c" / "properties.txt").find("Name = Straight"));

    // A drawing that is a folder, and one no user but root may read (run as nobody when the tests
    // run as root).
    fs::create_directories(m_dir / "folder.dxf");
    std::ofstream(m_dir / "private.dxf") << readFile(m_dir / "sample.dxf");
    fs::permissions(m_dir / "private.dxf", fs::perms::none);
    const fs::path nobodyBin = programsForNobody(m_dir / "bin");
    const std::string cannot = ": the drawing cannot be opened: ";
    const struct
    {
        std::string args;
        int code;
        std::string message;
        bool bNobody;
        std::string before = std::string();
    } cases[] = {
        {"--frobnicate " + (m_dir / "sample.dxf").string(), 1, "unknown option", false},
        {"--lang fr " + (m_dir / "sample.dxf").string(), 1, "unknown language", false},
        {"--out", 1, "needs a value", false},
        {"", 1, "no drawing given", false},
        {(m_dir / "missing.dxf").string(), 2, (m_dir / "missing.dxf").string() + ": no such drawing file",
         false},
        {(m_dir / "sample.dxf" / "x.dxf").string(), 2, "no such drawing file", false},  // a file as a folder
        {(m_dir / "foreign.dwg").string(), 3, "cannot be opened", false},
        {(m_dir / "host.dwg").string(), 3,
         (m_dir / "host.dwg").string() + cannot +
             "a drawing in the CAD host's own binary format, version AC1032 (R2018): the stand-in reads the "
             "host's drawings as DXF",
         false},
        {(m_dir / "binary.dxf").string(), 3,
         (m_dir / "binary.dxf").string() + cannot +
             "a binary DXF, which the stand-in does not read: save it as text DXF",
         false},
        {(m_dir / "folder.dxf").string(), 3, (m_dir / "folder.dxf").string() + cannot + "Is a directory",
         false},
        {(m_dir / "private.dxf").string(), 3, (m_dir / "private.dxf").string() + cannot + "Permission denied",
         true},
        // Devices give bytes without end: refused before they are read (a time out fails the run).
        {"/dev/zero", 3, "/dev/zero" + cannot + "a character device, not a drawing file", false,
         "timeout 60 "},
        {"/dev/urandom", 3, "/dev/urandom" + cannot + "a character device, not a drawing file", false,
         "timeout 60 "},
        // A pipe is read up to a bound, here a megabyte, and no further.
        {"/dev/stdin", 3,
         "/dev/stdin" + cannot + "more than 1 MB from the pipe, the most a drawing is read from one", false,
         "cat /dev/zero | ZHOST_PIPE_LIMIT=1048576 timeout 60 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code,
                  run("zolthost --quiet " + c.args, &log, c.bNobody ? nobodyBin : fs::path(), c.before))
            << c.args;
        EXPECT_NE(std::string::npos, log.find(c.message)) << log;
    }
    // A script tells the outcomes apart by the codes the help lists, each on a line of its own.
    ASSERT_EQ(0, run("zolthost --help", &log));
    const size_t codes = log.find("\nExit codes:\n");
    ASSERT_NE(std::string::npos, codes) << log;
    for (const char* code : {"0  done", "1  a wrong command line", "2  the drawing file is missing",
                             "3  the drawing is refused, or read with damage", "4  ZoltDBX cannot be loaded",
                             "5  an output cannot be written, or the save is refused"})
        EXPECT_NE(std::string::npos, log.find(std::string("\n  ") + code, codes)) << log;
}

// A drawing piped in (`zolthost /dev/stdin`) is drawn and listed as its file is, in either form.
TEST_F(HostProgramTest, DrawingPipedInIsDrawnAndListedAsItsFile)
{
    for (const char* form : {"dxf", "dwg"}) {
        SCOPED_TRACE(form);
        const fs::path drawing = m_dir / (std::string("sample.") + form);
        const fs::path fromFile = m_dir / (std::string("file-") + form),
                       piped = m_dir / (std::string("pipe-") + form);
        std::string log;
        ASSERT_EQ(0, run("zolthost --quiet --out " + fromFile.string() + " " + drawing.string(), &log))
            << log;
        ASSERT_EQ(0, run("zolthost --quiet --out " + piped.string() + " /dev/stdin", &log, fs::path(),
                         "cat " + drawing.string() + " | "))
            << log;
        for (const char* output : {"plan.svg", "isometric.svg", "properties.txt"}) {
            const std::string expected = readFile(fromFile / output);
            EXPECT_FALSE(expected.empty()) << output;
            EXPECT_TRUE(expected == readFile(piped / output)) << output;
        }
    }
}

// Memory that runs out as a drawing is opened refuses the open with its reason and the program's
// code for it, rather than ending the program: a DXF file of 2 GB under a cap of 1 GB.
TEST_F(HostProgramTest, DrawingLargerThanTheMemoryAllowedIsRefused)
{
    if (kAddressSanitizer) GTEST_SKIP() << kNoCapUnderAddressSanitizer;
    const fs::path drawing = m_dir / "large.dxf";
    ASSERT_TRUE(writeSparseFile(drawing.string(), "  0\nSECTION\n  2\nHEADER\n", off_t(2) << 30));
    std::string log;
    EXPECT_EQ(3, run("zolthost --quiet --out " + (m_dir / "large").string() + " " + drawing.string(), &log,
                     fs::path(), "ulimit -v 1048576; exec "));
    EXPECT_NE(std::string::npos,
              log.find(drawing.string() + ": the drawing cannot be opened: out of memory while reading"))
        << log;
}

// The sample drawing as a program of R2000 writes it in Russian: its header names AC1015 and
// ANSI_1251, and its straight pieces are named in that page. It lists as the sample does, each
// straight piece under its name's letters; saved, the names are in UTF-8 and the page as read; the
// binary form saved of it lists the same.
TEST_F(HostProgramTest, ObjectsNamedInTheDrawingsCodePageAreListedAndSavedAsTheirLetters)
{
    const std::string straight = "\nStraight\n", russian = "\nПрямой участок\n";
    const std::string cp1251 = "\n\xCF\xF0\xFF\xEC\xEE\xE9 \xF3\xF7\xE0\xF1\xF2\xEE\xEA\n";  // the same
    auto renamed = [](std::string text, const std::string& from, const std::string& to) {
        size_t n = 0;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++n)
            text.replace(at, from.size(), to);
        return std::make_pair(text, n);
    };
    const std::string version = "$ACADVER\n  1\nAC1032\n";
    std::string old = readFile(m_dir / "sample.dxf");
    ASSERT_NE(std::string::npos, old.find(version));
    old.replace(old.find(version), version.size(),
                "$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n");
    size_t nNamed = 0;
    std::tie(old, nNamed) = renamed(old, straight, cp1251);
    ASSERT_GT(nNamed, 0u);
    std::ofstream(m_dir / "russian.dxf", std::ios::binary) << old;

    std::string log;
    ASSERT_EQ(0, run("zolthost --quiet --out " + (m_dir / "sample").string() + " " +
                         (m_dir / "sample.dxf").string(),
                     &log))
        << log;
    const std::pair<std::string, size_t> expected = renamed(readFile(m_dir / "sample" / "properties.txt"),
                                                            "Name = Straight (", "Name = Прямой участок (");
    ASSERT_GT(expected.second, 0u);
    for (const char* form : {"dxf", "dwg"}) {
        SCOPED_TRACE(form);
        const fs::path saved = m_dir / (std::string("saved.") + form);
        ASSERT_EQ(0, run("zolthost --quiet --out " + (m_dir / "russian").string() + " --save " +
                             saved.string() + " " + (m_dir / "russian.dxf").string(),
                         &log))
            << log;
        EXPECT_EQ(expected.first, readFile(m_dir / "russian" / "properties.txt"));
        ASSERT_EQ(0, run("zolthost --quiet --out " + (m_dir / form).string() + " " + saved.string(), &log))
            << log;
        EXPECT_EQ(expected.first, readFile(m_dir / form / "properties.txt"));
    }
    const std::string text = readFile(m_dir / "saved.dxf");
    EXPECT_EQ(nNamed, renamed(text, russian, russian).second);
    EXPECT_EQ(std::string::npos, text.find(straight));
    EXPECT_NE(std::string::npos, text.find("$ACADVER\n  1\nAC1032\n"));
    EXPECT_NE(std::string::npos, text.find("$DWGCODEPAGE\n  3\nANSI_1251\n"));
}

TEST_F(HostProgramTest, EachOutcomeSaysWhatHappenedAndNothingElse)
{
    const fs::path sample = m_dir / "sample.dxf";
    // A picture that cannot be written: a folder stands where it would go.
    fs::create_directories(m_dir / "blocked" / "plan.svg");
    // The binary form with a byte of its magic flipped.
    std::string dwg = readFile(m_dir / "sample.dwg");
    dwg[2] = char(dwg[2] ^ 0x20);
    std::ofstream(m_dir / "magic.dwg", std::ios::binary) << dwg;
    // A tag's reference to what it tags (in its record, after its first subclass marker), and the
    // last text of the drawing given that object's handle too.
    std::string twice = readFile(sample), tagged;
    for (size_t tag = twice.find("  0\nVREX_TAG\n  5\n");
         tag != std::string::npos && (tagged.empty() || tagged == "0");
         tag = twice.find("  0\nVREX_TAG\n  5\n", tag + 1)) {
        const size_t ref = twice.find("\n330\n", twice.find("\n100\n", tag));
        if (ref != std::string::npos) tagged = twice.substr(ref + 5, twice.find('\n', ref + 5) - ref - 5);
    }
    const size_t text = twice.rfind("  0\nMTEXT\n  5\n") + 14;
    ASSERT_FALSE(tagged.empty() || tagged == "0");
    ASSERT_LT(twice.find("  5\n" + tagged + "\n"), text);
    twice.replace(text, twice.find('\n', text) - text, tagged);
    std::ofstream(m_dir / "twice.dxf", std::ios::binary) << twice;
    const struct
    {
        std::string args;
        int code;
        std::string message;  // in the log
        std::string absent;   // not in the log
        fs::path written;     // a file there afterwards, or not ("!" before the name)
    } cases[] = {
        {"--out " + (m_dir / "blocked").string() + " " + sample.string(), 5,
         "cannot write " + (m_dir / "blocked" / "plan.svg").string() + " (Is a directory)",
         "wrote " + (m_dir / "blocked" / "plan.svg").string(), m_dir / "blocked" / "isometric.svg"},
        {"--out " + (m_dir / "new" / "deeper" / "out").string() + " " + sample.string(), 0,
         "wrote " + (m_dir / "new" / "deeper" / "out" / "plan.svg").string(), "cannot",
         m_dir / "new" / "deeper" / "out" / "properties.txt"},
        {"--out " + (m_dir / "unsaved").string() + " --save " + (m_dir / "x.xyz").string() + " " +
             sample.string(),
         1, "cannot save as \"" + (m_dir / "x.xyz").string() + "\": the name must end in .dxf or .dwg",
         "wrote", "!" + (m_dir / "unsaved").string()},
        {"--out " + (m_dir / "nowhere").string() + " --save " + (m_dir / "missing" / "x.dwg").string() + " " +
             sample.string(),
         5, "the drawing cannot be saved: No such file or directory", "zolthost: saved",
         "!" + (m_dir / "missing").string()},
        {"--out " + (m_dir / "m").string() + " " + (m_dir / "magic.dwg").string(), 3,
         "the drawing cannot be opened: a drawing of the binary form whose header is damaged", "DXF",
         "!" + (m_dir / "m" / "plan.svg").string()},
        {"--out " + (m_dir / "t").string() + " " + (m_dir / "twice.dxf").string(), 3,
         "(VREX_TAG): its group 330 names " + tagged + ", which 2 objects had; it is taken as object " +
             tagged + " (",
         "cannot", m_dir / "t" / "plan.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string log;
        EXPECT_EQ(c.code, run("zolthost " + c.args, &log)) << log;
        EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        EXPECT_EQ(std::string::npos, log.find(c.absent)) << log;
        const std::string name = c.written.string();
        if (name[0] == '!')
            EXPECT_FALSE(fs::exists(name.substr(1))) << name;
        else
            EXPECT_TRUE(fs::is_regular_file(name)) << name;
    }
}

// A drawing that cannot be written names the system's reason in both programs, and the file it would
// have replaced is left as it was, with nothing beside it: onto a folder, into a folder the user may
// not write, over a file the user may not write (their own, made read-only, in a folder they may
// write; its mode kept), onto a full disk (the stand-in's: its file writes fail past the bytes it is
// given), onto a disk whose sync fails (the stand-in's, when asked). Saved through links, the files
// they name are the ones left as they were, in their own folder, and the links stay.
TEST_F(HostProgramTest, SavesThatCannotBeWrittenNameTheirCauseAndLeaveTheOldFile)
{
    const fs::path nobodyBin = programsForNobody(m_dir / "bin");
    enum Kind
    {
        kOntoFolder,
        kReadOnlyFolder,
        kReadOnlyFile,
        kFullDisk,
        kSyncFails
    };
    const struct
    {
        Kind kind;
        bool bLinked;  // the names saved are links into a folder of their own
        const char* cause;
    } kinds[] = {
        {kOntoFolder, false, "Is a directory"},        {kReadOnlyFolder, false, "Permission denied"},
        {kFullDisk, false, "No space left on device"}, {kReadOnlyFolder, true, "Permission denied"},
        {kFullDisk, true, "No space left on device"},  {kReadOnlyFile, false, "Permission denied"},
        {kReadOnlyFile, true, "Permission denied"},    {kSyncFails, false, "Input/output error"},
    };
    int nCase = 0;
    for (const auto& k : kinds)
        for (const bool bHost : {true, false}) {
            const fs::path dir = m_dir / ("case" + std::to_string(nCase++));
            const fs::path held = k.bLinked ? dir / "real" : dir;  // the folder of the files saved over
            const fs::path target = dir / "sample.dxf";
            const fs::path pictures = dir.string() + "-pictures";
            const bool bNobody = k.kind == kReadOnlyFolder || k.kind == kReadOnlyFile;
            SCOPED_TRACE(target.string() + (bHost ? " zolthost" : " zoltsample"));
            fs::create_directories(held);
            fs::create_directories(pictures);
            fs::permissions(pictures, fs::perms::all);  // nobody's pictures go there
            if (k.bLinked) {
                // The user nobody may write beside the links: only the files' own folder refuses.
                fs::permissions(dir, fs::perms::all);
                for (const char* name : {"sample.dxf", "sample.dwg"})
                    fs::create_symlink(fs::path("real") / name, dir / name);
            }
            if (k.kind == kOntoFolder)
                fs::create_directories(held / "sample.dxf");
            else
                std::ofstream(held / "sample.dxf") << "the old drawing\n";
            std::ofstream(held / "sample.dwg") << "the old binary form\n";
            if (k.kind == kReadOnlyFile) {
                fs::permissions(held, fs::perms::all);
                for (const char* name : {"sample.dxf", "sample.dwg"}) {
                    if (getuid() == 0) {
                        ASSERT_EQ(0, chown((held / name).c_str(), kNobody, gid_t(-1)));
                    }
                    fs::permissions(held / name,
                                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                }
            }
            if (k.kind == kReadOnlyFolder)
                fs::permissions(held, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
            std::unique_ptr<DiskHook> hook(k.kind == kFullDisk ? new DiskHook("ZHOST_DISK_FREE", "0")
                                           : k.kind == kSyncFails
                                               ? new DiskHook("ZHOST_DISK_SYNC_FAILS", "file")
                                               : nullptr);
            const std::string args = bHost ? "zolthost --quiet --out " + pictures.string() + " --save " +
                                                 target.string() + " " + (m_dir / "sample.dxf").string()
                                           : "zoltsample " + dir.string();
            std::string log;
            EXPECT_EQ(5, run(args, &log, bNobody ? nobodyBin : fs::path())) << log;
            const std::string said = bHost
                                         ? "zolthost: " + target.string() + ": the drawing cannot be saved: "
                                         : "zoltsample: " + target.string() + " cannot be saved: ";
            EXPECT_NE(std::string::npos, log.find(said + k.cause)) << log;
            if (k.kind == kOntoFolder) {
                // The sample tool's binary form, saved before its DXF, is written there.
                EXPECT_TRUE(fs::is_directory(held / "sample.dxf") && fs::is_empty(held / "sample.dxf"));
            } else {
                EXPECT_EQ("the old drawing\n", readFile(held / "sample.dxf").substr(0, 100));
                EXPECT_EQ("the old binary form\n", readFile(held / "sample.dwg").substr(0, 100));
            }
            if (k.kind == kReadOnlyFile)
                for (const char* name : {"sample.dxf", "sample.dwg"}) {
                    struct stat st;
                    ASSERT_EQ(0, stat((held / name).c_str(), &st));
                    EXPECT_EQ("444", octal(st.st_mode & 07777)) << name;
                }
            const auto namesIn = [](const fs::path& folder) {
                std::set<std::string> names;
                for (const fs::directory_entry& e : fs::directory_iterator(folder))
                    names.insert(e.path().filename());
                return names;
            };
            EXPECT_EQ((std::set<std::string>{"sample.dxf", "sample.dwg"}), namesIn(held));
            if (k.bLinked) {
                EXPECT_EQ((std::set<std::string>{"sample.dxf", "sample.dwg", "real"}), namesIn(dir));
                EXPECT_TRUE(fs::is_symlink(dir / "sample.dxf") && fs::is_symlink(dir / "sample.dwg"));
            }
            fs::permissions(held, fs::perms::owner_all);
        }
}

// Each output replaces the file it is written over as a save does: the file keeps its permission bits
// and its group (as root, a group not root's own; as nobody, over its own files in root's group,
// which its save may not give, nobody's own), a link is written through to the file it names and
// stays a link (relative to its folder, or a chain), a dangling link makes the file it names as the
// user's umask says.
TEST_F(HostProgramTest, OutputsKeepTheModeAndGroupOfTheirFilesAndWriteThroughLinks)
{
    const fs::path sample = m_dir / "sample.dxf";
    const fs::path whole = m_dir / "whole";
    ASSERT_EQ(0, run("zolthost --quiet --out " + whole.string() + " --save " +
                     (whole / "drawing.dxf").string() + " " + sample.string()));
    const fs::path nobodyBin = programsForNobody(m_dir / "bin");
    const bool bRoot = getuid() == 0;
    const mode_t mask = umask(0);
    umask(mask);
    enum How
    {
        kFile,     // the file itself, in the output folder
        kLink,     // a relative link from the output folder
        kChain,    // a link to a link naming the file by its whole path
        kDangling  // a relative link to no file yet
    };
    const struct
    {
        const char* name;
        How how;
        mode_t mode;
    } outputs[] = {
        {"plan.svg", kFile, 0640},
        {"isometric.svg", kLink, 0604},
        {"properties.txt", kChain, 0660},
        {"drawing.dxf", kDangling, 0},
    };
    for (const bool bNobody : {false, true}) {
        const fs::path out = m_dir / (bNobody ? "nobody" : "root") / "out";
        const fs::path real = out.parent_path() / "real";
        SCOPED_TRACE(out.string());
        fs::create_directories(out);
        fs::create_directories(real);
        fs::permissions(out, fs::perms::all);
        fs::permissions(real, fs::perms::all);
        std::set<std::string> names;
        for (const auto& o : outputs) {
            const fs::path file = o.how == kFile ? out / o.name : real / o.name;
            if (o.how == kLink || o.how == kDangling)
                fs::create_symlink(fs::path("..") / "real" / o.name, out / o.name);
            if (o.how == kChain) {
                fs::create_symlink(std::string(o.name) + ".link", out / o.name);
                fs::create_symlink(file, out / (std::string(o.name) + ".link"));
                names.insert(std::string(o.name) + ".link");
            }
            names.insert(o.name);
            if (o.how == kDangling) continue;
            std::ofstream(file) << "the earlier " << o.name << "\n";
            fs::permissions(file, fs::perms(o.mode));
            if (bRoot) {
                // Nobody's files are nobody's own: a file its user may not write is not saved over.
                ASSERT_EQ(0, chown(file.c_str(), bNobody ? kNobody : 0, bNobody ? 0 : kNobody));
            }
        }
        std::string log;
        ASSERT_EQ(0, run("zolthost --quiet --out " + out.string() + " --save " +
                             (out / "drawing.dxf").string() + " " + sample.string(),
                         &log, bNobody ? nobodyBin : fs::path()))
            << log;
        for (const auto& o : outputs) {
            SCOPED_TRACE(o.name);
            const fs::path file = o.how == kFile ? out / o.name : real / o.name;
            EXPECT_EQ(o.how != kFile, fs::is_symlink(out / o.name));
            if (o.how == kChain) {
                EXPECT_TRUE(fs::is_symlink(out / (std::string(o.name) + ".link")));
            }
            const std::string written = readFile(file);
            EXPECT_TRUE(o.how == kDangling ? canonical(readFile(whole / o.name)) == canonical(written)
                                           : readFile(whole / o.name) == written)
                << written.substr(0, 100);
            struct stat st;
            ASSERT_EQ(0, stat(file.c_str(), &st));
            EXPECT_EQ(octal(o.how == kDangling ? 0666 & ~mask : o.mode), octal(st.st_mode & 07777));
            // A new file is in its maker's group.
            EXPECT_EQ(!bRoot ? getegid() : bNobody || o.how != kDangling ? kNobody : 0, st.st_gid);
        }
        // Nothing but the outputs, their links and the files the links name.
        std::set<std::string> inOut, inReal;
        for (const fs::directory_entry& e : fs::directory_iterator(out)) inOut.insert(e.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(real)) inReal.insert(e.path().filename());
        EXPECT_EQ(names, inOut);
        EXPECT_EQ((std::set<std::string>{"isometric.svg", "properties.txt", "drawing.dxf"}), inReal);
    }
}

// A user's outputs go to a sticky folder that every user may write, as the system's folder for
// temporary files, where another user (nobody, as the tests run as root) made the plan, the listing
// and the drawing links to files of the user's own: the host program follows none of them, whatever
// the system's own setting, each is refused with the system's reason and the file it names stays as
// it was. The isometric picture, which no link stands for, is written there.
TEST_F(HostProgramTest, OutputsThroughLinksPlantedInASharedFolderAreRefused)
{
    if (getuid() != 0) GTEST_SKIP() << "links of another user are made as root";
    const fs::path shared = m_dir / "shared", mine = m_dir / "mine";
    fs::create_directories(shared);
    fs::create_directories(mine);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const char* const planted[] = {"plan.svg", "properties.txt", "drawing.dxf"};
    for (const char* name : planted) {
        std::ofstream(mine / name) << "the user's own " << name << "\n";
        fs::create_symlink(mine / name, shared / name);
        ASSERT_EQ(0, lchown((shared / name).c_str(), kNobody, gid_t(-1)));
    }
    std::string log;
    EXPECT_EQ(5, run("zolthost --out " + shared.string() + " --save " + (shared / "drawing.dxf").string() +
                         " " + (m_dir / "sample.dxf").string(),
                     &log))
        << log;
    const std::string denied = std::strerror(EACCES);
    for (const std::string& said :
         {"cannot write " + (shared / "plan.svg").string() + " (" + denied + ")",
          "cannot write " + (shared / "properties.txt").string() + " (" + denied + ")",
          (shared / "drawing.dxf").string() + ": the drawing cannot be saved: " + denied,
          "wrote " + (shared / "isometric.svg").string()})
        EXPECT_NE(std::string::npos, log.find(said)) << said << "\n" << log;
    for (const char* name : planted) {
        const std::string now = readFile(mine / name);
        EXPECT_TRUE("the user's own " + std::string(name) + "\n" == now) << now.substr(0, 100);
        EXPECT_TRUE(fs::is_symlink(shared / name)) << name;
    }
    EXPECT_NE(std::string::npos, readFile(shared / "isometric.svg").find("</svg>"));
}

// Each picture and the listing is written whole or left as it was, named by its cause. On a full
// disk the disk takes no output, the plan alone, or the plan and the listing (the isometric picture,
// which does not fit, frees what it took); on a disk whose sync fails, none; a user whose plan and
// listing are read-only (their own, in a folder they may write) writes the isometric picture alone,
// the others keeping their mode.
TEST_F(HostProgramTest, EachOutputIsWrittenWholeOrLeftAsItWas)
{
    const fs::path sample = m_dir / "sample.dxf";
    ASSERT_EQ(0, run("zolthost --quiet --out " + (m_dir / "whole").string() + " " + sample.string()));
    const char* const outputs[] = {"plan.svg", "isometric.svg", "properties.txt"};
    std::string whole[3];
    for (int i = 0; i < 3; ++i) whole[i] = readFile(m_dir / "whole" / outputs[i]);
    ASSERT_NE(std::string::npos, whole[0].find("</svg>"));
    ASSERT_LT(whole[2].size(), whole[1].size());  // the listing fits where the isometric picture does not
    const fs::path nobodyBin = programsForNobody(m_dir / "bin");
    const std::string full = "No space left on device";
    const struct
    {
        const char* hook;  // of the stand-in's disk; none when empty
        std::string value;
        bool bReadOnly;  // the outputs not written are read-only, and nobody writes
        bool written[3];
        std::string cause;  // of the outputs not written
    } rows[] = {
        {"ZHOST_DISK_FREE", "0", false, {false, false, false}, full},
        {"ZHOST_DISK_FREE", std::to_string(whole[0].size() + 100), false, {true, false, false}, full},
        {"ZHOST_DISK_FREE",
         std::to_string(whole[0].size() + whole[2].size()),
         false,
         {true, false, true},
         full},
        {"ZHOST_DISK_SYNC_FAILS", "file", false, {false, false, false}, std::strerror(EIO)},
        {"", "", true, {false, true, false}, std::strerror(EACCES)},
    };
    int nRow = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.hook) + "=" + r.value);
        const fs::path out = m_dir / ("out" + std::to_string(nRow++));
        fs::create_directories(out);
        fs::permissions(out, fs::perms::all);
        for (int i = 0; i < 3; ++i) {
            const fs::path path = out / outputs[i];
            std::ofstream(path) << "the earlier " << outputs[i] << "\n";
            if (!r.bReadOnly) continue;
            if (getuid() == 0) {
                ASSERT_EQ(0, chown(path.c_str(), kNobody, gid_t(-1)));
            }
            if (!r.written[i])
                fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        std::string log;
        {
            std::unique_ptr<DiskHook> hook(*r.hook ? new DiskHook(r.hook, r.value) : nullptr);
            EXPECT_EQ(5, run("zolthost --out " + out.string() + " " + sample.string(), &log,
                             r.bReadOnly ? nobodyBin : fs::path()))
                << log;
        }
        for (int i = 0; i < 3; ++i) {
            const fs::path path = out / outputs[i];
            const std::string earlier = "the earlier " + std::string(outputs[i]) + "\n";
            EXPECT_TRUE(readFile(path) == (r.written[i] ? whole[i] : earlier))
                << outputs[i] << ": " << readFile(path).substr(0, 100);
            EXPECT_NE(std::string::npos,
                      log.find(r.written[i] ? "wrote " + path.string()
                                            : "cannot write " + path.string() + " (" + r.cause + ")"))
                << log;
            if (r.bReadOnly && !r.written[i]) {
                struct stat st;
                ASSERT_EQ(0, stat(path.c_str(), &st));
                EXPECT_EQ("444", octal(st.st_mode & 07777)) << outputs[i];
            }
        }
        EXPECT_EQ(3, std::distance(fs::directory_iterator(out), fs::directory_iterator()));
    }
}

TEST_F(HostProgramTest, SampleToolMakesItsFolder)
{
    const fs::path deeper = m_dir / "new" / "deeper";
    std::string log;
    EXPECT_EQ(0, run("zoltsample " + deeper.string(), &log)) << log;
    EXPECT_EQ(readFile(m_dir / "sample.dwg"), readFile(deeper / "sample.dwg"));
    // A file where the folder would be.
    std::ofstream(m_dir / "plain") << "a file\n";
    EXPECT_EQ(5, run("zoltsample " + (m_dir / "plain").string(), &log)) << log;
    EXPECT_NE(std::string::npos, log.find("cannot make the folder " + (m_dir / "plain").string())) << log;
}

TEST_F(HostProgramTest, SampleToolRepeatsTheRunToTheFittingsAsked)
{
    // Three fittings are the fittings' row of the sample drawing, which comes first there.
    ASSERT_EQ(0, run("zoltsample --fittings 3 " + m_dir.string()));
    const std::vector<std::string> three = entityRecords(canonical(readFile(m_dir / "sample-3.dxf")));
    const std::vector<std::string> sample = entityRecords(canonical(readFile(m_dir / "sample.dxf")));
    ASSERT_EQ(6u, three.size());
    ASSERT_GE(sample.size(), three.size());
    // Their own handles aside: the sample's blocks take handles before its entities; and their
    // owner's number, the model space coming after the sample's dimension style among the records.
    const auto withoutHandle = [](std::string record) {
        for (const char* szCode : {"\n5|", "\n330|"}) {
            const size_t at = record.find(szCode);
            if (at != std::string::npos) record.erase(at, record.find('\n', at + 1) - at);
        }
        return record;
    };
    for (size_t i = 0; i < three.size(); ++i)
        EXPECT_EQ(withoutHandle(three[i]), withoutHandle(sample[i])) << i;

    // Seven: two whole runs side by side and the straight piece of a third, each with its label.
    ASSERT_EQ(0, run("zoltsample --fittings 7 " + m_dir.string()));
    std::string log;
    ASSERT_EQ(0, run("zolthost --out " + (m_dir / "seven").string() + " " + (m_dir / "sample-7.dwg").string(),
                     &log))
        << log;
    EXPECT_NE(std::string::npos, log.find(": 14 objects")) << log;
    const std::string list = readFile(m_dir / "seven" / "properties.txt");
    std::vector<std::string> names;
    const std::string key = "\n    Name = ", end = " (read-only)\n";
    for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
        const size_t from = at + key.size();
        names.push_back(list.substr(from, list.find(end, from) - from));
    }
    const std::vector<std::string> cycle = {"Straight", "Tee",   "Elbow",   "Straight",
                                            "Tee",      "Elbow", "Straight"};
    EXPECT_EQ(cycle, names);
    // The runs lie apart: no two fittings' records are the same.
    const std::vector<std::string> records = entityRecords(canonical(readFile(m_dir / "sample-7.dxf")));
    ASSERT_EQ(14u, records.size());
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = i + 1; j < records.size(); ++j) EXPECT_NE(records[i], records[j]) << i << " " << j;

    for (const char* bad : {"--fittings 0 ", "--fittings 12x ", "--fittings ", "--fittings 5 --fittings ",
                            "--objects 0 ", "--objects -3 ", "--fittings 5 --objects 5 "})
        EXPECT_EQ(1, run("zoltsample " + std::string(bad) + m_dir.string())) << bad;
}

TEST_F(HostProgramTest, SampleToolRepeatsTheSystemToTheObjectsAsked)
{
    // The whole system and more, each object with its label when it has one: the sample's records
    // and those of its first objects again up to 45; the host program opens it cleanly.
    const std::vector<std::string> sample = entityRecords(canonical(readFile(m_dir / "sample.dxf")));
    auto isLabel = [&](size_t i) { return sample[i % sample.size()].rfind("0|MTEXT\n", 0) == 0; };
    size_t nObjects = 0, nRecords = 0;
    for (; nObjects < 45; ++nRecords)
        if (!isLabel(nRecords)) ++nObjects;
    if (isLabel(nRecords)) ++nRecords;  // the last object's label
    ASSERT_GT(nRecords, sample.size());
    ASSERT_EQ(0, run("zoltsample --objects 45 " + m_dir.string()));
    std::string log;
    ASSERT_EQ(
        0,
        run("zolthost --out " + (m_dir / "mixed").string() + " " + (m_dir / "objects-45.dwg").string(), &log))
        << log;
    EXPECT_NE(std::string::npos, log.find(": " + std::to_string(nRecords) + " objects")) << log;
    EXPECT_EQ(entityRecords(canonical(readFile(m_dir / "objects-45.dxf"))).size(), nRecords);
    // The help says how the objects are counted.
    ASSERT_EQ(0, run("zoltsample --help", &log));
    EXPECT_NE(std::string::npos, log.find("--objects N")) << log;
    EXPECT_NE(std::string::npos, log.find("not counted")) << log;
}

TEST_F(HostProgramTest, ManyObjectsShowProgress)
{
    AcDbDatabase db;
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable));
    ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite));
    for (int i = 0; i < 1203; ++i) {
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 50, 0));
        ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(pLine));
        pLine->close();
    }
    pModel->close();
    pTable->close();
    const fs::path path = m_dir / "many.dxf";
    ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.string().c_str(), ZHostDrawing::kDxf));
    std::string log;
    ASSERT_EQ(0, run("zolthost --out " + (m_dir / "many").string() + " " + path.string(), &log)) << log;
    // Every long phase shows how far it has come: reading, drawing, listing.
    EXPECT_TRUE(std::regex_search(log, std::regex("zolthost: read [0-9]+ of [0-9]+ objects"))) << log;
    EXPECT_NE(std::string::npos, log.find("drawn in isometric 1203 of 1203 objects")) << log;
    EXPECT_NE(std::string::npos, log.find("listed 1203 of 1203 objects")) << log;
    // A line at the first step of each tenth: ten lines, the last the whole.
    EXPECT_NE(std::string::npos, log.find("drawn in plan 121 of 1203 objects")) << log;
    const std::regex planLine("drawn in plan [0-9]+ of");
    EXPECT_EQ(10,
              std::distance(std::sregex_iterator(log.begin(), log.end(), planLine), std::sregex_iterator()))
        << log;
    EXPECT_NE(std::string::npos, log.find("drawn in plan 1203 of 1203 objects")) << log;
    EXPECT_NE(std::string::npos, log.find("1203 primitives in plan")) << log;  // one line each
    // A small drawing is done before a line would help: the sample shows none.
    ASSERT_EQ(
        0, run("zolthost --out " + (m_dir / "small").string() + " " + (m_dir / "sample.dxf").string(), &log))
        << log;
    EXPECT_EQ(std::string::npos, log.find(" of ")) << log;
    // One picture element per drawn line.
    const std::string svg = readFile(m_dir / "many" / "plan.svg");
    const std::regex element("<(path|polyline|polygon|line)\\b");
    EXPECT_EQ(1203,
              std::distance(std::sregex_iterator(svg.begin(), svg.end(), element), std::sregex_iterator()));
}

TEST_F(HostProgramTest, OldFittingsAreDrawnListedAndSavedAsTheCurrentRecord)
{
    // A drawing an earlier release left: fitting records of versions 0, 13 and 18.
    const fs::path out = m_dir / "old";
    std::string log;
    ASSERT_EQ(0, run("zolthost --quiet --out " + out.string() + " --save " + (out / "saved.dxf").string() +
                         " " + ZOLT_OLD_FITTINGS_DXF,
                     &log))
        << log;
    const std::string list = readFile(out / "properties.txt");
    for (const char* name :
         {"Name = Straight, version 0", "Name = Elbow, version 13", "Name = Tee, version 18"})
        EXPECT_NE(std::string::npos, list.find(name)) << name;

    // Saved again, each fitting is the current record.
    const std::string saved = canonical(readFile(out / "saved.dxf"));
    const std::vector<std::string> records = entityRecords(saved);
    int nFittings = 0;
    for (const std::string& record : records) {
        if (record.rfind("0|VREX_FITTING\n", 0) != 0) continue;
        ++nFittings;
        EXPECT_NE(std::string::npos, record.find("100|CVrexFitting\n280|22\n")) << record;
    }
    EXPECT_EQ(3, nFittings);

    // The saved drawing draws as the old one did.
    ASSERT_EQ(
        0,
        run("zolthost --quiet --out " + (out / "again").string() + " " + (out / "saved.dxf").string(), &log))
        << log;
    for (const char* picture : {"plan.svg", "isometric.svg"}) {
        const std::string svg = readFile(out / picture);
        EXPECT_GT(svg.size(), 10000u) << picture;
        EXPECT_EQ(svg, readFile(out / "again" / picture)) << picture;
    }
}

TEST_F(HostProgramTest, OldTagsAreDrawnAndListed)
{
    // Tag records of versions 3 and 13 labelling a duct run.
    const fs::path out = m_dir / "old-tags";
    std::string log;
    ASSERT_EQ(0, run("zolthost --quiet --out " + out.string() + " " + ZOLT_OLD_TAGS_DXF, &log)) << log;
    const std::string list = readFile(out / "properties.txt");
    // Version 3 gets its font, size, alignment and frame as variables; version 13 keeps its own.
    for (const char* line : {"Name = Supply tag, version 3", "Font = Txt", "Font Size = 2.5000",
                             "Text align = Left", "Frame = Rectangle", "Name = Return tag, version 13",
                             "Font = Arial", "Text align = Center", "Frame = Circle"})
        EXPECT_NE(std::string::npos, list.find(line)) << line;
    // Each tag draws its texts, frame and leader.
    const std::string plan = readFile(out / "plan.svg");
    for (const char* text : {">S-1<", ">1200<", ">R-2<"})
        EXPECT_NE(std::string::npos, plan.find(text)) << text;
}

// DXF writes reals as finite decimals and integers as decimals within their group's range. Another
// text where the sample's column (a record of the system) or the line of its block (the host's) has
// a number makes that record damaged: the drawing opens with the damaged-drawing code and names it,
// the record is neither drawn (no coordinate of the pictures is "nan" or "inf") nor listed, and the
// save writes it back as the file held it, never as a number.
TEST_F(HostProgramTest, NonNumbersInARecordMakeItDamagedAndKeepItAsRead)
{
    std::string sample = readFile(m_dir / "sample.dxf");
    // The line of the block is given a colour, as another program may spell out one.
    const size_t lineLayer = sample.find("  8\n0\n", sample.find("  0\nLINE\n"));
    ASSERT_NE(std::string::npos, lineLayer);
    sample.insert(lineLayer + 6, " 62\n7\n");
    // Where each record's value stands: a coordinate of the column, the 32-bit and 16-bit integers
    // its record starts with (its pattern's identifier), the line's first coordinate and its colour
    // index.
    const std::string columnHead = "CVrexEntity\n280\n14\n280\n4\n";
    const size_t column = sample.find("  0\nVREX_COLUMN\n"), line = sample.find("  0\nLINE\n");
    ASSERT_NE(std::string::npos, column);
    ASSERT_NE(std::string::npos, line);
    const size_t columnRecord = sample.find(columnHead, column);
    ASSERT_EQ(sample.find("  0\n", column + 1), sample.find("  0\n", columnRecord));
    const struct
    {
        const char* what;
        size_t record;     // the record's group 0
        std::string item;  // the item whose value is replaced: the nth of its text from the record on
        int nth;
        std::string listed;  // how the listing names the record's class ("" for none listed)
    } places[] = {
        // The column's second point is its first corner, which the pictures draw.
        {"column coordinate", column, " 10\n", 2, "(CVrexColumn)"},
        {"line coordinate", line, " 10\n", 1, ""},
        {"column identifier", column, columnHead + " 90\n", 1, "(CVrexColumn)"},
        {"column identifier part", column, columnHead + " 90\n0\n 70\n", 1, "(CVrexColumn)"},
        {"line colour", line, " 62\n", 1, ""},
    };
    const struct
    {
        size_t place;
        std::vector<const char*> texts;
    } cases[] = {
        {0, {"1e999", "-1e999", "inf", "nan", "NaN", "0x10", "1.5x", "", "1e"}},
        {1, {"1e999", "-1e999", "inf", "nan", "NaN", "0x10", "1.5x", "", "1e"}},
        {2, {"99999999999", "0x10", "1.5"}},
        {3, {"70000", "0x10", "1.5"}},
        {4, {"70000", "0x10", "1.5"}},
    };
    const fs::path clean = m_dir / "clean";
    ASSERT_EQ(0, run("zolthost --quiet --out " + clean.string() + " " + (m_dir / "sample.dxf").string()));
    const std::string cleanList = readFile(clean / "properties.txt");
    for (const auto& c : cases) {
        const auto& place = places[c.place];
        for (const char* text : c.texts) {
            SCOPED_TRACE(std::string(place.what) + ": \"" + text + "\"");
            std::string damaged = sample;
            size_t item = damaged.find(place.item, place.record);
            for (int n = 1; n < place.nth && item != std::string::npos; ++n)
                item = damaged.find(place.item, item + 1);
            ASSERT_LT(item, damaged.find("  0\n", place.record + 1));
            const size_t at = item + place.item.size();
            damaged.replace(at, damaged.find('\n', at) - at, text);
            // The record from its first section to its end, as the file held it.
            const size_t body = damaged.find("100\nAcDbEntity\n", place.record);
            ExpectKeptAsRead(damaged, "dxf", damaged.substr(body, damaged.find("  0\n", body) - body),
                             place.listed, cleanList);
        }
    }
}

// The binary form holds finite reals only, as DXF does: a NaN or an infinity where a record of the
// system (the column's height, a corner of its mesh, which the pictures draw, the normal of a face) or
// of the host (the block's line: its linetype scale, its start, its normal) holds a real makes the
// record damaged: reported, the exit status of a damaged drawing, nothing of it drawn or listed, and
// the binary save writes it back as the file held it.
TEST_F(HostProgramTest, NonFiniteRealsInABinaryRecordMakeItDamagedAndKeepItAsRead)
{
    const std::string dwg = readFile(m_dir / "sample.dwg");
    const struct
    {
        const char* what;
        const wchar_t* cls;  // the first object of the class
        HostDwgFiler::Type type;
        int nth, coordinate;  // its nth value of the type (from 1)
        std::string listed;   // how the listing names the record's class ("" for none listed)
    } places[] = {
        {"column height", L"CVrexColumn", HostDwgFiler::kTDouble, 2, 0, "(CVrexColumn)"},
        {"column corner", L"CVrexColumn", HostDwgFiler::kTPoint3d, 2, 1, "(CVrexColumn)"},
        {"column face normal", L"CVrexColumn", HostDwgFiler::kTVector3d, 3, 1, "(CVrexColumn)"},
        {"line linetype scale", L"AcDbLine", HostDwgFiler::kTDouble, 1, 0, ""},
        {"line start", L"AcDbLine", HostDwgFiler::kTPoint3d, 1, 0, ""},
        {"line normal", L"AcDbLine", HostDwgFiler::kTVector3d, 1, 2, ""},
    };
    const fs::path clean = m_dir / "clean";
    ASSERT_EQ(0, run("zolthost --quiet --out " + clean.string() + " " + (m_dir / "sample.dwg").string()));
    const std::string cleanList = readFile(clean / "properties.txt");
    for (const auto& place : places) {
        for (uint64_t bits : {0x7FF8000000000000u, 0x7FF0000000000000u, 0xFFF0000000000000u}) {
            SCOPED_TRACE(std::string(place.what) + ": " + std::to_string(bits));
            std::string record;
            const std::string damaged =
                withRealBits(dwg, place.cls, place.type, place.nth, place.coordinate, bits, &record);
            ASSERT_FALSE(damaged.empty());
            ExpectKeptAsRead(damaged, "dwg", record, place.listed, cleanList);
        }
    }
}
