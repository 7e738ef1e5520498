// Files written whole or not at all (host/wholefile.h), as drawings, pictures and the property
// listing are saved: saves that meet on one name, names of any length the folder takes, and the
// user's own files beside the target.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ModelSpace.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

// A drawing of nLines lines: drawings of other counts differ in length, so that a file cut short or
// mixed of two is neither.
void addLines(AcDbDatabase& db, int nLines)
{
    for (int i = 0; i < nLines; ++i) {
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 7.5, 0));
        AppendToModelSpace(&db, pLine);
        pLine->close();
    }
}

std::string saved(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

// A folder of the test's own, removed with what it holds.
struct Folder
{
    fs::path path;
    Folder()
    {
        char name[] = "/tmp/zolt_wholefileXXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~Folder()
    {
        if (!path.empty()) fs::remove_all(path);
    }
};

}  // namespace

// Processes started together save two drawings onto one name again and again while another reads it:
// every save succeeds, every read finds one drawing or the other whole, and the last file is whole,
// reads, and stands alone in its folder.
TEST(WholeFile, SavesThatMeetOnOneNameEachWriteAWholeFile)
{
    AcDbDatabase drawings[2];
    addLines(drawings[0], 400);
    addLines(drawings[1], 1500);
    const int kSavers = 8, kSaves = 4;
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        const std::string path = (dir.path / (form == ZHostDrawing::kDxf ? "d.dxf" : "d.dwg")).string();
        const std::string bytes[2] = {saved(drawings[0], form), saved(drawings[1], form)};
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&drawings[0], path.c_str(), form));
        // The savers wait until the start is closed, then say each failure on the report.
        int start[2], report[2];
        ASSERT_EQ(0, pipe(start));
        ASSERT_EQ(0, pipe(report));
        std::vector<pid_t> savers;
        for (int i = 0; i < kSavers; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(60);
                close(start[1]);
                char c;
                while (read(start[0], &c, 1) > 0) {}
                for (int k = 0; k < kSaves; ++k) {
                    std::wstring why;
                    if (ZHostDrawing::save(&drawings[i % 2], path.c_str(), form, &why) == Acad::eOk) continue;
                    const std::string line = "a save failed: " + std::string(why.begin(), why.end()) + "\n";
                    if (write(report[1], line.data(), line.size()) < 0) _exit(2);
                }
                _exit(0);
            }
            ASSERT_LT(0, pid);
            savers.push_back(pid);
        }
        close(start[0]);
        close(report[1]);
        close(start[1]);
        int nReads = 0, nOdd = 0;
        size_t nRunning = savers.size();
        std::vector<bool> ended(savers.size());
        while (nRunning > 0) {
            const std::string now = fileBytes(path);
            ++nReads;
            if (now != bytes[0] && now != bytes[1] && nOdd++ == 0)
                ADD_FAILURE() << "a read found " << now.size() << " bytes, not " << bytes[0].size() << " or "
                              << bytes[1].size();
            for (size_t i = 0; i < savers.size(); ++i) {
                int status = 0;
                if (ended[i] || waitpid(savers[i], &status, WNOHANG) != savers[i]) continue;
                ended[i] = true;
                --nRunning;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saver " << i << ": " << status;
            }
        }
        std::string failures;
        char buf[256];
        for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) failures.append(buf, size_t(n));
        close(report[0]);
        EXPECT_EQ("", failures);
        EXPECT_EQ(0, nOdd) << "of " << nReads << " reads";
        const std::string last = fileBytes(path);
        EXPECT_TRUE(last == bytes[0] || last == bytes[1]) << last.size() << " bytes";
        AcDbDatabase back(false, true);
        ZHostDrawing::Report r;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::read(&back, path.c_str(), &r));
        EXPECT_TRUE(r.damaged.empty());
        EXPECT_EQ(last == bytes[0] ? 400u : 1500u, ZHostDrawing::modelSpace(&back).size());
        EXPECT_EQ((std::set<std::string>{fs::path(path).filename()}), namesIn(dir.path));
        fs::remove(path);
    }
}

// Any name the folder takes saves, up to the longest (255 bytes here): the temporary's own name fits
// beside it whatever the target's length.
TEST(WholeFile, NamesOfEveryLengthTheFolderTakesSave)
{
    AcDbDatabase db;
    addLines(db, 3);
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    const struct
    {
        std::string name;
        ZHostDrawing::Form form;
    } rows[] = {
        {std::string(245, 'a') + ".dxf", ZHostDrawing::kDxf},
        {std::string(251, 'b') + ".dwg", ZHostDrawing::kDwg},
        {"d.dwg", ZHostDrawing::kDwg},
    };
    std::set<std::string> names;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name.size());
        const fs::path path = dir.path / r.name;
        std::wstring why;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), r.form, &why))
            << std::string(why.begin(), why.end());
        EXPECT_TRUE(saved(db, r.form) == fileBytes(path));
        names.insert(r.name);
    }
    EXPECT_EQ(names, namesIn(dir.path));
}

// A file of the user's beside the target keeps its bytes whatever its name, the one an earlier
// stand-in gave its temporary (`<target>.saving`) too: a save writes and removes nothing but its own.
TEST(WholeFile, TheUsersFilesBesideTheTargetAreLeftAsTheyWere)
{
    AcDbDatabase db;
    addLines(db, 3);
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string own = "the user's own file\n";
    for (const char* name : {"d.dxf.saving", "d.dwg.saving"}) std::ofstream(dir.path / name) << own;
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        const fs::path path = dir.path / (form == ZHostDrawing::kDxf ? "d.dxf" : "d.dwg");
        for (int i = 0; i < 2; ++i) {  // a new file, then one replaced
            EXPECT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), form));
            EXPECT_TRUE(saved(db, form) == fileBytes(path));
        }
    }
    for (const char* name : {"d.dxf.saving", "d.dwg.saving"})
        EXPECT_EQ(own, fileBytes(dir.path / name)) << name;
    EXPECT_EQ((std::set<std::string>{"d.dxf", "d.dwg", "d.dxf.saving", "d.dwg.saving"}), namesIn(dir.path));
}

// In a sticky folder that others may write (as the system's folder for temporary files), a link that
// neither the user nor the folder's owner made may have been planted there to turn a save onto a file
// of the user's: it is not followed, whatever the system's own setting, and the save is refused with
// the system's reason, the file it names left as it was and nothing written beside it. Every link of a
// chain is judged in its own folder (a chain may lead from a folder of the user's into a shared one).
// Links the user made, the folder owner's links, and links in a folder that is not sticky or that
// others may not write are followed. (As root, with links of the user nobody; skipped for other users,
// who cannot give a link away.)
TEST(WholeFile, LinksPlantedInASharedStickyFolderAreNotFollowed)
{
    if (geteuid() != 0) GTEST_SKIP() << "links of another user are made as root";
    const uid_t root = 0, nobody = 65534;
    AcDbDatabase db;
    addLines(db, 3);
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    fs::create_directories(dir.path / "mine");
    const std::string earlier = "the user's earlier file\n";
    const struct
    {
        const char* name;
        mode_t folderMode;  // of the folder the links are in
        uid_t folderOwner;
        std::vector<uid_t> links;  // who made each link of the chain, the one saved through first
        bool bRefused;
        const char* into;  // the row whose first link the chain's last names, in place of a file of its own
    } rows[] = {
        {"planted", 01777, root, {nobody}, true, nullptr},
        {"planted-later", 01777, root, {root, nobody}, true, nullptr},
        {"planted-first", 01777, root, {nobody, root}, true, nullptr},
        {"the-users", 01777, root, {root, root}, false, nullptr},
        {"the-folder-owners", 01777, nobody, {nobody}, false, nullptr},
        {"not-sticky", 0777, root, {nobody}, false, nullptr},
        {"others-may-not-write", 01775, root, {nobody}, false, nullptr},
        {"into-a-planted-one", 0755, root, {root}, true, "planted"},
    };
    std::set<std::string> files;
    int nRow = 0;
    for (const auto& r : rows) {
        const ZHostDrawing::Form form = nRow++ % 2 ? ZHostDrawing::kDwg : ZHostDrawing::kDxf;
        const fs::path folder = dir.path / r.name, file = dir.path / "mine" / (r.into ? r.into : r.name);
        SCOPED_TRACE(r.name);
        fs::create_directories(folder);
        ASSERT_EQ(0, chown(folder.c_str(), r.folderOwner, gid_t(-1)));
        ASSERT_EQ(0, chmod(folder.c_str(), r.folderMode));
        if (!r.into) std::ofstream(file) << earlier;
        files.insert(file.filename());
        std::set<std::string> names;
        for (size_t i = 0; i < r.links.size(); ++i) {
            const std::string link = "link" + std::to_string(i);
            const fs::path to = i + 1 < r.links.size() ? fs::path("link" + std::to_string(i + 1))
                                : r.into               ? dir.path / r.into / "link0"
                                                       : file;
            fs::create_symlink(to, folder / link);
            ASSERT_EQ(0, lchown((folder / link).c_str(), r.links[i], gid_t(-1)));
            names.insert(link);
        }
        std::wstring why;
        EXPECT_EQ(r.bRefused ? Acad::eFileNotFound : Acad::eOk,
                  ZHostDrawing::save(&db, (folder / "link0").c_str(), form, &why));
        EXPECT_EQ(r.bRefused ? std::strerror(EACCES) : "", std::string(why.begin(), why.end()));
        EXPECT_TRUE((r.bRefused ? earlier : saved(db, form)) == fileBytes(file))
            << fileBytes(file).substr(0, 100);
        EXPECT_EQ(names, namesIn(folder));
    }
    EXPECT_EQ(files, namesIn(dir.path / "mine"));
}
