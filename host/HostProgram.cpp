// The stand-in host program: it loads ZoltDBX as the CAD host loads an object
// enabler, sends it the host's messages, opens a drawing, regenerates every
// object into pictures, lists each object's palette properties and, when asked,
// saves the drawing again.
//
// Exit codes: 0 done; 1 unknown or incomplete options (a save name that is not
// .dxf or .dwg among them: nothing is written); 2 the drawing file is missing;
// 3 the drawing cannot be opened (a folder, a file the user may not read: the
// system's reason is given; a device; one larger than the memory the program
// may take), is refused or has damaged objects (what could be read is still
// drawn and listed) or blocks that cannot be drawn to their end (a block that
// holds a reference to itself, blocks nested deeper than the host follows,
// blocks inserting blocks several times past what the host draws of one
// reference: drawn as far as they go, and saved as they were read); 4 ZoltDBX
// cannot be loaded; 5 an output cannot be written (each output written says so,
// each one that failed says why and is left as it was: every output is written
// whole or not at all).

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/gisvg.h"
#include "host/services.h"
#include "host/wholefile.h"
#include "opm/palette.h"
#include "windows.h"

namespace {

// The loader's entry point, called through its own type.
typedef AcRx::AppRetCode (*PFNENTRYPOINT)(AcRx::AppMsgCode, void*);

const wchar_t kProductKey[] = L"Software\\Tessaron\\Aerolinth";
const wchar_t kUserLanguage[] = L"User language";
const DWORD kLanguageEnglish = 9;
const DWORD kLanguageRussian = 25;

struct Options
{
    std::string drawing;
    std::string outDir = ".";
    std::string savePath;
    ZHostDrawing::Form saveForm = ZHostDrawing::kDxf;
    DWORD language = kLanguageEnglish;
    bool quiet = false;
};

// The form a file name asks for by its extension (either case); false for another extension.
bool formOfName(const std::string& path, ZHostDrawing::Form& form)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "dxf" && ext != "dwg") return false;
    form = ext == "dxf" ? ZHostDrawing::kDxf : ZHostDrawing::kDwg;
    return true;
}

void usage(FILE* f)
{
    std::fprintf(
        f,
        "usage: zolthost [--lang en|ru] [--out FOLDER] [--save FILE.dxf|FILE.dwg] [--quiet] DRAWING\n"
        "  Opens DRAWING (DXF or the stand-in's DWG form) through ZoltDBX, draws every object into\n"
        "  FOLDER/plan.svg and FOLDER/isometric.svg and lists their palette properties in\n"
        "  FOLDER/properties.txt.\n"
        "Exit codes:\n"
        "  0  done\n"
        "  1  a wrong command line (an unknown option, a value missing, a save name that does not end in\n"
        "     .dxf or .dwg): nothing is read or written\n"
        "  2  the drawing file is missing\n"
        "  3  the drawing is refused, or read with damage or with blocks that cannot be drawn to their end:\n"
        "     what could be read is still drawn and listed\n"
        "  4  ZoltDBX cannot be loaded\n"
        "  5  an output cannot be written, or the save is refused: that file is left as it was (this\n"
        "     code wins over 3)\n");
}

// 0 when the options are sound, else the exit code.
int parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zolthost: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--lang") {
            if (!value(v)) return 1;
            if (v == "en")
                o.language = kLanguageEnglish;
            else if (v == "ru")
                o.language = kLanguageRussian;
            else {
                std::fprintf(stderr, "zolthost: unknown language \"%s\" (en or ru)\n", v.c_str());
                return 1;
            }
        } else if (a == "--out") {
            if (!value(o.outDir)) return 1;
        } else if (a == "--save") {
            if (!value(o.savePath)) return 1;
            if (!formOfName(o.savePath, o.saveForm)) {
                std::fprintf(stderr, "zolthost: cannot save as \"%s\": the name must end in .dxf or .dwg\n",
                             o.savePath.c_str());
                return 1;
            }
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "zolthost: unknown option \"%s\"\n", a.c_str());
            usage(stderr);
            return 1;
        } else if (o.drawing.empty()) {
            o.drawing = a;
        } else {
            std::fprintf(stderr, "zolthost: one drawing at a time (\"%s\" is a second)\n", a.c_str());
            return 1;
        }
    }
    if (o.drawing.empty()) {
        std::fprintf(stderr, "zolthost: no drawing given\n");
        usage(stderr);
        return 1;
    }
    return 0;
}

std::string narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) {
        unsigned u = unsigned(c);
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xF0 | (u >> 18));
            out += char(0x80 | ((u >> 12) & 0x3F));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string programFolder()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void setUserLanguage(DWORD language)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kProductKey, &hKey) != ERROR_SUCCESS) return;
    RegSetValueExW(hKey, kUserLanguage, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&language),
                   sizeof language);
    RegCloseKey(hKey);
}

// Progress of a long phase on standard error: a line at every tenth of the work, once the work has
// at least so many steps (1,000 objects unless given: a smaller drawing is done before a line
// would help).
class Progress
{
public:
    Progress(const char* szWhat, const char* szUnit, size_t nTotal, bool bQuiet, size_t nAtLeast = 1000)
        : m_szWhat(szWhat), m_szUnit(szUnit), m_nTotal(nTotal), m_bShow(!bQuiet && nTotal >= nAtLeast)
    {}
    void step(size_t nDone)
    {
        // The first step that reaches each next tenth, so that the last line is the whole.
        if (!m_bShow || nDone > m_nTotal) return;
        const size_t nTenth = nDone * 10 / m_nTotal;
        if (nTenth <= m_nTenth) return;
        m_nTenth = nTenth;
        std::fprintf(stderr, "zolthost: %s %zu of %zu %s\n", m_szWhat, nDone, m_nTotal, m_szUnit);
    }

private:
    const char* m_szWhat;
    const char* m_szUnit;
    size_t m_nTotal;
    bool m_bShow;
    size_t m_nTenth = 0;
};

// Draws each entity as the host regenerates it (the world pass, then the
// viewport pass when the world pass leaves the work to it) and hands what it
// drew over to the picture, so that no more than one object's primitives are
// held at a time.
void regenerate(const std::vector<AcDbObjectId>& ids, HostViewportDraw& vd, HostSvgStream& picture,
                const std::function<void(HostGiRecording&)>& adjust, const char* what, bool quiet)
{
    Progress progress(what, "objects", ids.size(), quiet);
    HostGiRecording& rec = vd.recording();
    size_t n = 0;
    for (AcDbObjectId id : ids) {
        AcDbEntity* pEnt = nullptr;
        if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) == Acad::eOk) {
            HostWorldDraw wd(&rec);
            wd.setRegenType(kAcGiStandardDisplay);
            vd.setRegenType(kAcGiStandardDisplay);
            try {
                hostRegenEntity(pEnt, wd, vd);
            } catch (...) {
                std::fprintf(stderr, "zolthost: object %llX could not be drawn\n",
                             static_cast<unsigned long long>(id.handle().value()));
            }
            pEnt->close();
        }
        if (adjust) adjust(rec);
        picture.take(rec);
        progress.step(++n);
    }
}

// The palette's listing of every object that shows properties of the system, written whole or not
// at all; false, with the system's reason in nError, when the file cannot be written.
bool writeListing(const std::vector<AcDbObjectId>& ids, bool bPalette, const std::string& path,
                  DWORD language, bool quiet, int& nError)
{
    // The listing's own words in the user's language, as the palette's.
    const bool bRussian = language == kLanguageRussian;
    HostWholeFile file(path.c_str());
    std::ostream& list = file.stream();
    if (!bPalette)
        list << (bRussian ? "Нет палитры свойств: ZoltVariable нет рядом с ZoltDBX.\n"
                          : "No property palette: ZoltVariable is not beside ZoltDBX.\n");
    Progress progress("listed", "objects", ids.size(), quiet);
    size_t n = 0;
    for (AcDbObjectId id : ids) {
        if (!bPalette || !list) break;
        CHostPalette palette;
        const std::vector<HostPaletteRow> rows = palette.inspect(id);
        if (!rows.empty()) {
            AcDbEntity* pEnt = nullptr;
            std::string cls = "?";
            if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) == Acad::eOk) {
                cls = narrow(pEnt->isA()->name());
                pEnt->close();
            }
            char head[96];
            // Objects are named by their handles, which the drawing file keeps.
            std::snprintf(head, sizeof head, "== %s %llX (%s)\n", bRussian ? "объект" : "object",
                          static_cast<unsigned long long>(id.handle().value()), cls.c_str());
            list << head << narrow(CHostPalette::format(rows)) << "\n";
        }
        progress.step(++n);
    }
    const bool ok = file.commit();
    nError = file.error();
    return ok;
}

void wrote(const std::string& path, bool quiet)
{
    if (!quiet) std::printf("zolthost: wrote %s\n", path.c_str());
}

void cannotWrite(const std::string& path, int nError)
{
    std::fprintf(stderr, "zolthost: cannot write %s (%s)\n", path.c_str(),
                 nError ? std::strerror(nError) : "the write failed");
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (int rc = parse(argc, argv, opt)) return rc;
    // A drawing that is not there ends the run at once; one there that cannot be read is refused as
    // it is opened, with the system's reason.
    struct stat st;
    if (stat(opt.drawing.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        std::fprintf(stderr, "zolthost: %s: no such drawing file\n", opt.drawing.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(opt.outDir, ec);
    if (ec || !std::filesystem::is_directory(opt.outDir)) {
        std::fprintf(stderr, "zolthost: cannot make the output folder %s (%s)\n", opt.outDir.c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 5;
    }

    // The host's start: the user language in the registry, then ZoltDBX and its messages.
    setUserLanguage(opt.language);
    const std::string folder = programFolder();
    const std::string loaderPath = folder + "/libZoltDBX.so";
    std::wstring wLoader(loaderPath.begin(), loaderPath.end());
    HMODULE hLoader = LoadLibraryW(wLoader.c_str());
    PFNENTRYPOINT pfnEntry =
        hLoader ? reinterpret_cast<PFNENTRYPOINT>(GetProcAddress(hLoader, "acrxEntryPoint")) : nullptr;
    if (!pfnEntry) {
        std::fprintf(stderr, "zolthost: cannot load ZoltDBX from %s\n", loaderPath.c_str());
        if (hLoader) FreeLibrary(hLoader);
        return 4;
    }
    int appId = 0;  // the packet the host hands with its messages
    pfnEntry(AcRx::kInitAppMsg, &appId);
    const bool bPalette = fileExists(folder + "/libZoltVariable.so");

    int rc = 0;
    AcDbDatabase* pDb = new AcDbDatabase(false, true);
    acdbHostApplicationServices()->setWorkingDatabase(pDb);
    ZHostDrawing::Report report;
    if (!opt.quiet) std::fprintf(stderr, "zolthost: reading %s\n", opt.drawing.c_str());
    Progress reading("read", "objects", 0, opt.quiet);
    report.progress = [&](size_t nDone, size_t nTotal) {
        if (nDone == 0) reading = Progress("read", "objects", nTotal, opt.quiet);
        reading.step(nDone);
    };
    Acad::ErrorStatus es = ZHostDrawing::read(pDb, opt.drawing.c_str(), &report);
    if (es != Acad::eOk) {
        std::fprintf(stderr, "zolthost: %s: the drawing cannot be opened: %s\n", opt.drawing.c_str(),
                     narrow(report.refused).c_str());
        rc = 3;
    } else {
        for (const std::wstring& line : report.damaged)
            std::fprintf(stderr, "zolthost: %s: %s\n", opt.drawing.c_str(), narrow(line).c_str());
        if (!report.damaged.empty()) rc = 3;
        // Shown whole but not to be saved: said once here, and again if a save is asked.
        if (!report.notSaved.empty())
            std::fprintf(stderr, "zolthost: %s: %s\n", opt.drawing.c_str(), narrow(report.notSaved).c_str());
        pfnEntry(AcRx::kLoadDwgMsg, &appId);

        std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(pDb);
        if (!opt.quiet) std::printf("zolthost: %s: %zu objects\n", opt.drawing.c_str(), ids.size());

        // Plan: the world passes as they are and the viewport passes from above.
        HostSvgOptions svg;
        // Large enough that a room of a few metres reads with its labels.
        svg.width = 1600;
        svg.height = 1200;
        HostGiRecording plan;
        HostViewportDraw planView(&plan);
        HostSvgStream planPicture(svg);
        regenerate(ids, planView, planPicture, nullptr, "drawn in plan", opt.quiet);
        // Isometric: looking down from the south-west at the middle of the plan.
        AcGePoint3d target;
        if (plan.hasExtents()) {
            AcDbExtents ext = plan.extents();
            target = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
        }
        HostGiRecording iso;
        HostViewportDraw isoView(&iso);
        isoView.hostViewport().setCamera(target + AcGeVector3d(-1, -1, 1) * 1000.0, target,
                                         AcGeVector3d(0, 0, 1));
        // The world passes of the isometric picture are seen through the same view.
        AcGeMatrix3d isoEye;
        isoView.hostViewport().getWorldToEyeTransform(isoEye);
        auto throughIsoView = [&isoEye](HostGiRecording& rec) {
            for (HostGiPrimitive& p : rec.primitives())
                if (!p.viewportPass) {
                    p.viewportPass = true;
                    p.worldToEye = isoEye;
                }
        };
        HostSvgStream isoPicture(svg);
        regenerate(ids, isoView, isoPicture, throughIsoView, "drawn in isometric", opt.quiet);
        if (!opt.quiet)
            std::printf("zolthost: %zu primitives in plan, %zu in isometric\n", planPicture.count(),
                        isoPicture.count());
        const std::pair<HostSvgStream*, std::string> pictures[] = {
            {&planPicture, opt.outDir + "/plan.svg"}, {&isoPicture, opt.outDir + "/isometric.svg"}};
        for (const auto& picture : pictures) {
            // Writing takes long only for many thousands of primitives.
            const std::string name = "writing " + picture.second.substr(picture.second.rfind('/') + 1) + ":";
            Progress writing(name.c_str(), "primitives", picture.first->count(), opt.quiet, 20000);
            errno = 0;
            if (picture.first->write(picture.second.c_str(),
                                     [&](size_t nDone, size_t) { writing.step(nDone); })) {
                wrote(picture.second, opt.quiet);
            } else {
                cannotWrite(picture.second, errno);
                rc = 5;
            }
        }

        const std::string listPath = opt.outDir + "/properties.txt";
        int nError = 0;
        if (writeListing(ids, bPalette, listPath, opt.language, opt.quiet, nError)) {
            wrote(listPath, opt.quiet);
        } else {
            cannotWrite(listPath, nError);
            rc = 5;
        }

        if (!opt.savePath.empty()) {
            std::wstring why;
            es = ZHostDrawing::save(pDb, opt.savePath.c_str(), opt.saveForm, &why);
            if (es == Acad::eNotApplicable && !why.empty()) {
                // A save that would write less than the drawing read holds, or records in a layout
                // the stand-in does not write: the file is not touched.
                std::fprintf(stderr, "zolthost: %s: not saved, %s; the file is left as it was\n",
                             opt.savePath.c_str(), narrow(why).c_str());
                rc = 5;
            } else if (es != Acad::eOk) {
                // A file that cannot be written is named by the system's reason, the rest by status.
                std::fprintf(stderr, "zolthost: %s: the drawing cannot be saved: %s\n", opt.savePath.c_str(),
                             narrow(why.empty() ? zhost::statusWords(es) : why).c_str());
                rc = 5;
            } else if (!opt.quiet) {
                std::printf("zolthost: saved %s\n", opt.savePath.c_str());
            }
        }
        pfnEntry(AcRx::kUnloadDwgMsg, &appId);
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    delete pDb;
    pfnEntry(AcRx::kUnloadAppMsg, &appId);
    FreeLibrary(hLoader);
    return rc;
}
