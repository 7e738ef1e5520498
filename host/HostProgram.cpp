// The stand-in host program: it loads ZoltDBX as the CAD host loads an object
// enabler, sends it the host's messages, opens a drawing, regenerates every
// object into pictures, lists each object's palette properties and, when asked,
// saves the drawing again.
//
// Exit codes: 0 done; 1 unknown or incomplete options; 2 the drawing file is
// missing; 3 the drawing is refused or has damaged objects (what could be read
// is still drawn and listed); 4 ZoltDBX cannot be loaded; 5 an output cannot
// be written.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/gisvg.h"
#include "host/services.h"
#include "opm/palette.h"
#include "windows.h"

namespace {

typedef int (*PFNENTRYPOINT)(int, void*);

const wchar_t kProductKey[] = L"Software\\Tessaron\\Aerolinth";
const wchar_t kUserLanguage[] = L"User language";
const DWORD kLanguageEnglish = 9;
const DWORD kLanguageRussian = 25;

struct Options
{
    std::string drawing;
    std::string outDir = ".";
    std::string savePath;
    DWORD language = kLanguageEnglish;
    bool quiet = false;
};

void usage(FILE* f)
{
    std::fprintf(
        f,
        "usage: zolthost [--lang en|ru] [--out FOLDER] [--save FILE.dxf|FILE.dwg] [--quiet] DRAWING\n"
        "  Opens DRAWING (DXF or the stand-in's DWG form) through ZoltDBX, draws every object into\n"
        "  FOLDER/plan.svg and FOLDER/isometric.svg and lists their palette properties in\n"
        "  FOLDER/properties.txt.\n");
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

// Progress on drawings with many objects: a line at every tenth.
void progress(const char* what, size_t done, size_t total, bool quiet)
{
    if (quiet || total < 50) return;
    size_t step = total / 10;
    if (done % step == 0 || done == total)
        std::fprintf(stderr, "zolthost: %s %zu of %zu objects\n", what, done, total);
}

// Draws each entity as the host regenerates it (the world pass, then the
// viewport pass when the world pass leaves the work to it).
void regenerate(const std::vector<AcDbObjectId>& ids, HostGiRecording& rec, HostViewportDraw& vd,
                const char* what, bool quiet)
{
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
        progress(what, ++n, ids.size(), quiet);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (int rc = parse(argc, argv, opt)) return rc;
    if (!fileExists(opt.drawing)) {
        std::fprintf(stderr, "zolthost: %s: no such drawing file\n", opt.drawing.c_str());
        return 2;
    }
    mkdir(opt.outDir.c_str(), 0777);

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
    Acad::ErrorStatus es = ZHostDrawing::read(pDb, opt.drawing.c_str(), &report);
    if (es != Acad::eOk) {
        std::fprintf(stderr, "zolthost: %s: the drawing cannot be opened: %s\n", opt.drawing.c_str(),
                     narrow(report.refused).c_str());
        rc = 3;
    } else {
        for (const std::wstring& line : report.damaged)
            std::fprintf(stderr, "zolthost: %s: %s\n", opt.drawing.c_str(), narrow(line).c_str());
        if (!report.damaged.empty()) rc = 3;
        pfnEntry(AcRx::kLoadDwgMsg, &appId);

        std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(pDb);
        if (!opt.quiet) std::printf("zolthost: %s: %zu objects\n", opt.drawing.c_str(), ids.size());

        // Plan: the world passes as they are and the viewport passes from above.
        HostGiRecording plan;
        HostViewportDraw planView(&plan);
        regenerate(ids, plan, planView, "drawn in plan", opt.quiet);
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
        regenerate(ids, iso, isoView, "drawn in isometric", opt.quiet);
        // The world passes of the isometric picture are seen through the same view.
        AcGeMatrix3d isoEye;
        isoView.hostViewport().getWorldToEyeTransform(isoEye);
        for (HostGiPrimitive& p : iso.primitives())
            if (!p.viewportPass) {
                p.viewportPass = true;
                p.worldToEye = isoEye;
            }
        HostSvgOptions svg;
        svg.width = 1000;
        svg.height = 750;
        const std::string planPath = opt.outDir + "/plan.svg", isoPath = opt.outDir + "/isometric.svg";
        if (!hostWriteSvg(plan, planPath.c_str(), svg) || !hostWriteSvg(iso, isoPath.c_str(), svg)) {
            std::fprintf(stderr, "zolthost: cannot write the pictures into %s\n", opt.outDir.c_str());
            rc = 5;
        }

        // The palette's listing of every object.
        const std::string listPath = opt.outDir + "/properties.txt";
        std::ofstream list(listPath);
        if (!bPalette) list << "No property palette: ZoltVariable is not beside ZoltDBX.\n";
        size_t n = 0;
        for (AcDbObjectId id : ids) {
            if (!bPalette) break;
            AcDbEntity* pEnt = nullptr;
            std::string cls = "?";
            if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) == Acad::eOk) {
                cls = narrow(pEnt->isA()->name());
                pEnt->close();
            }
            char head[96];
            // Objects are named by their handles, which the drawing file keeps.
            std::snprintf(head, sizeof head, "== object %llX (%s)\n",
                          static_cast<unsigned long long>(id.handle().value()), cls.c_str());
            list << head;
            CHostPalette palette;
            list << narrow(CHostPalette::format(palette.inspect(id))) << "\n";
            progress("listed", ++n, ids.size(), opt.quiet);
        }
        list.close();
        if (!list) {
            std::fprintf(stderr, "zolthost: cannot write %s\n", listPath.c_str());
            rc = 5;
        }
        if (!opt.quiet) {
            std::printf("zolthost: %zu primitives in plan, %zu in isometric\n", plan.primitives().size(),
                        iso.primitives().size());
            std::printf("zolthost: wrote %s, %s and %s\n", planPath.c_str(), isoPath.c_str(),
                        listPath.c_str());
        }

        if (!opt.savePath.empty()) {
            const bool dxf =
                opt.savePath.size() >= 4 && (opt.savePath.compare(opt.savePath.size() - 4, 4, ".dxf") == 0 ||
                                             opt.savePath.compare(opt.savePath.size() - 4, 4, ".DXF") == 0);
            es = ZHostDrawing::save(pDb, opt.savePath.c_str(), dxf ? ZHostDrawing::kDxf : ZHostDrawing::kDwg);
            if (es != Acad::eOk) {
                std::fprintf(stderr, "zolthost: %s: the drawing cannot be saved (status %d)\n",
                             opt.savePath.c_str(), int(es));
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
