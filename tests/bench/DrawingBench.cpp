// Drawings of thousands of objects as a user waits on them, each beside a baseline, the two
// timed in turn in paired rounds (BenchPairs.h: the median of the per-round ratios):
//   opening the DWG form through ZoltDBX      reading the file's bytes into a buffer touched before
//   opening the DXF form                      one pass of a plain group-code tokenizer over its text
//   opening it as R2000 in ANSI_1251           the same
//   saving either form                        writing as many bytes to a file and syncing it and
//                                             its folder (the save's syncs: the disk's own time
//                                             on both sides, the sync's median beside as sync_ms)
//   regenerating in plan and isometric        recording the same primitives directly
//   the host program's whole run              a process that only opens the drawing
// and the memory held after opening, per object, beside the file's bytes per object, and each
// class's object beside its stored record (each within four times); the host program's peak
// memory beside the file's size (within four times on the drawings of 10,000).
// The drawings are the sample tool's repeating run (zoltsample --fittings N, N of 1,000, 10,000
// and 30,000) and, beside them under the same goals ("mixed" in the table), its whole system of
// every class repeated (zoltsample --objects N, N of 1,000 and 10,000), made beside this program
// in bench-drawings/ when missing or older than the tool. A benchmark's arguments are n (N) and
// mixed (0 for the fittings, 1 for the mixed drawing): --benchmark_filter=mixed:1 runs those.
// Beside them, drawings of many names, as dimensions and inserted drawings bring them: 5,000 and
// 40,000 blocks each inserted once, layers each with a line on it, or entries of one dictionary
// (NamesDrawing.h, made through the stand-in and saved in both forms), opened and saved under the
// same pairs ("blocks", "layers", "entries" in the table; --benchmark_filter=Names runs those)
// without a goal for the ratio: their goal is a time per name at 40,000 within 1.5 times that at
// 5,000, timed as pairs of their own ("per name", --benchmark_filter=PerName: the operation on the
// drawing of 40,000 beside the same operation eight times on the drawing of 5,000), and the same
// for opening a chain of nested dictionaries listed deepest first ("owners last": owners after what
// they own, as other programs may list them; --benchmark_filter=OwnersLast). And saving a
// lightweight polyline of 5,000 and 20,000 vertices keeping an item nothing reads after every second
// vertex beside saving the same polyline without them ("save DXF kept items",
// --benchmark_filter=KeptItems). And, as other programs' drawings hold them, opening 1,000 and 4,000
// hatches of a pattern with its definition beside the same without it ("open DXF pattern hatches",
// whose lines the open works out), and the plan picture of as many lines of a dashed linetype beside
// the same continuous ("picture dashed lines"; --benchmark_filter='PatternHatches|DashedLines'). And
// opening and drawing in plan eight hatches each past the bound of a hatch's pattern lines alone,
// beside one of them ("open+plan strip hatches", --benchmark_filter=StripHatches: they share it). And
// the plan regeneration of an array of 2,500 and 10,000 cells of a block holding one linear
// dimension keeping 60 KB of other applications' extended data beside its overrides, beside the same
// without the overrides ("regen dimension overrides"; --benchmark_filter=DimensionOverrides).
// ZoltDBX is loaded as the host loads it; nothing here links the system's libraries directly.
// Run: build/default/bin/drawing_bench [--rounds=N] (Release-like build; the sanitizer build
// skips benchmarks). The tables at the end give each ratio and each growth exponent, then the heap
// readings.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <functional>
#include <new>
#include <cwchar>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BenchPairs.h"
#include "DimensionOverridesDrawing.h"
#include "DxfItemsText.h"
#include "KeptItemsDrawing.h"
#include "NamesDrawing.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/gisvg.h"
#include "host/services.h"
#include "windows.h"

namespace {

typedef AcRx::AppRetCode (*PFNENTRYPOINT)(AcRx::AppMsgCode, void*);

std::string programFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

long long modified(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

std::string readFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        struct stat st;
        if (fstat(fileno(f), &st) == 0 && st.st_size > 0) {
            bytes.resize(size_t(st.st_size));
            bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
        }
        std::fclose(f);
    }
    return bytes;
}

// Leaves the file's pages in the page cache as a fresh read from the disk leaves them: written
// back, dropped, then read once. The drawings are kept from run to run, and pages that had sat in
// the cache for hours were seen to copy out two to three times slower than the same bytes just
// read, so reading the bytes measured the file's history as much as the reading.
bool cachedAsRead(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool bOk = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    std::vector<char> chunk(size_t(1) << 20);
    for (ssize_t got; bOk && (got = read(fd, chunk.data(), chunk.size())) != 0;)
        if (got < 0 && errno != EINTR) bOk = false;
    close(fd);
    return bOk;
}

// The benchmark's drawing: the fittings' run or the mixed system.
bool mixed(const benchmark::State& st)
{
    return st.range(1) != 0;
}

// A pair's name in the table, marked for the mixed drawing.
std::string named(const benchmark::State& st, const char* szPath)
{
    return mixed(st) ? std::string(szPath) + " mixed" : std::string(szPath);
}

// The sample drawing of n fittings, or of n objects of every class, in the given form, made by
// the sample tool when needed.
std::string drawing(int n, bool bMixed, ZHostDrawing::Form form)
{
    const std::string bin = programFolder(), folder = bin + "/bench-drawings";
    const std::string stem = folder + (bMixed ? "/objects-" : "/sample-") + std::to_string(n);
    const std::string path = stem + (form == ZHostDrawing::kDwg ? ".dwg" : ".dxf");
    const std::string tool = bin + "/zoltsample";
    if (modified(path) < modified(tool)) {
        mkdir(folder.c_str(), 0777);
        const std::string cmd = "'" + tool + (bMixed ? "' --objects " : "' --fittings ") + std::to_string(n) +
                                " '" + folder + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "drawing_bench: %s failed\n", cmd.c_str());
    }
    return path;
}

// ZoltDBX loaded once, as the host loads an object enabler, and left loaded.
bool loadEnabler()
{
    static const bool bLoaded = [] {
        const std::string path = programFolder() + "/libZoltDBX.so";
        const std::wstring wPath(path.begin(), path.end());
        HMODULE h = LoadLibraryW(wPath.c_str());
        PFNENTRYPOINT pfn =
            h ? reinterpret_cast<PFNENTRYPOINT>(GetProcAddress(h, "acrxEntryPoint")) : nullptr;
        if (!pfn) return false;
        static int appId = 0;
        pfn(AcRx::kInitAppMsg, &appId);
        pfn(AcRx::kLoadDwgMsg, &appId);
        return true;
    }();
    return bLoaded;
}

// An opened drawing, the working database while it lives.
struct Opened
{
    AcDbDatabase* pDb = new AcDbDatabase(false, true);
    Acad::ErrorStatus es;
    explicit Opened(const std::string& path)
    {
        acdbHostApplicationServices()->setWorkingDatabase(pDb);
        ZHostDrawing::Report report;
        es = ZHostDrawing::read(pDb, path.c_str(), &report);
        if (es == Acad::eOk && !report.damaged.empty()) es = Acad::eInvalidInput;
    }
    ~Opened()
    {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete pDb;
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

bool isFitting(AcDbEntity* pEnt)
{
    return std::wcscmp(pEnt->isA()->name(), L"CVrexFitting") == 0;
}

bool ready(benchmark::State& st, const std::string& path)
{
    if (!loadEnabler()) {
        st.SkipWithError("ZoltDBX cannot be loaded");
        return false;
    }
    if (modified(path) < 0) {
        st.SkipWithError("the sample drawing cannot be made");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Opening

// One open of the drawing, its closing left out of the time.
bench::Took openOnce(benchmark::State& st, const std::string& path)
{
    Opened* p = nullptr;
    const bench::Took t = bench::timeOf([&] { p = new Opened(path); });
    if (p->es != Acad::eOk) st.SkipWithError("the drawing does not open cleanly");
    delete p;
    return t;
}

// Opening the binary form beside reading its bytes; name is the pair's in the table.
void openDwg(benchmark::State& st, const std::string& path, const std::string& name, int n, double goal)
{
    if (!ready(st, path)) return;
    if (!cachedAsRead(path)) {
        st.SkipWithError("the drawing's pages cannot be read afresh");
        return;
    }
    // The file's bytes read into a buffer touched before: a fresh buffer of this size would
    // measure the kernel's page faults, not the reading.
    std::string buffer(readFile(path).size(), '\0');
    auto readBytes = [&] {
        return bench::timeOf([&] {
            FILE* f = std::fopen(path.c_str(), "rb");
            if (!f || std::fread(&buffer[0], 1, buffer.size(), f) != buffer.size())
                st.SkipWithError("cannot read the bytes");
            if (f) std::fclose(f);
            benchmark::DoNotOptimize(buffer.data());
        });
    };
    bench::runPair(
        st, name.c_str(), "read bytes", n, goal, [&] { return openOnce(st, path); }, readBytes);
}

void BM_OpenDwg(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    openDwg(st, drawing(n, mixed(st), ZHostDrawing::kDwg), named(st, "open DWG"), n, 20);
}

// A plain group-code tokenizer: a code line, then a value line, over the whole text.
size_t tokenize(std::string_view text, long long& sum)
{
    size_t nItems = 0;
    const char *p = text.data(), *end = p + text.size();
    auto line = [&](const char*& from) {
        const char* eol = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
        if (!eol) eol = end;
        std::string_view s(from, size_t(eol - from));
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        from = eol < end ? eol + 1 : end;
        return s;
    };
    while (p < end) {
        std::string_view code = line(p);
        std::string_view value = line(p);
        int nCode = 0;
        bool bNeg = false;
        size_t i = 0;
        while (i < code.size() && code[i] == ' ') ++i;
        if (i < code.size() && code[i] == '-') bNeg = (++i, true);
        for (; i < code.size() && code[i] >= '0' && code[i] <= '9'; ++i) nCode = nCode * 10 + (code[i] - '0');
        sum += (bNeg ? -nCode : nCode) + static_cast<long long>(value.size());
        ++nItems;
    }
    return nItems;
}

// The DXF drawing as a program of R2000 writes it in Russian: its header names AC1015 and
// ANSI_1251, and its straight pieces are named in that page, so that its text is decoded as it is
// read. Made beside the drawing when missing or older than it; empty when it cannot be.
std::string inCodePage1251(const std::string& path)
{
    const std::string old = path.substr(0, path.size() - 4) + "-r2000-ansi1251.dxf";
    if (modified(old) >= modified(path)) return old;
    std::string text = readFile(path);
    const std::string version = "$ACADVER\n  1\nAC1032\n", straight = "\nStraight\n";
    const std::string cp1251 =
        "\n\xCF\xF0\xFF\xEC\xEE\xE9 \xF3\xF7\xE0\xF1\xF2\xEE\xEA\n";  // "Прямой участок"
    const size_t at = text.find(version);
    if (at == std::string::npos) return std::string();
    text.replace(at, version.size(), "$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n");
    for (size_t k = text.find(straight); k != std::string::npos; k = text.find(straight, k + cp1251.size()))
        text.replace(k, straight.size(), cp1251);
    FILE* f = std::fopen(old.c_str(), "wb");
    const bool bWritten = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) return std::string();
    return bWritten ? old : std::string();
}

// Opening DXF text beside tokenizing it.
void openDxf(benchmark::State& st, const std::string& path, const std::string& name, int n, double goal)
{
    if (!ready(st, path)) return;
    if (!cachedAsRead(path)) {
        st.SkipWithError("the drawing's pages cannot be read afresh");
        return;
    }
    const std::string text = readFile(path);
    size_t nItems = 0;
    auto tokenizeText = [&] {
        return bench::timeOf([&] {
            long long sum = 0;
            nItems = tokenize(text, sum);
            benchmark::DoNotOptimize(sum);
        });
    };
    bench::runPair(
        st, name.c_str(), "tokenize", n, goal, [&] { return openOnce(st, path); }, tokenizeText);
    st.counters["items"] = static_cast<double>(nItems);
}

// The text as the sample tool wrote it, or as a program of R2000 wrote it in ANSI_1251.
void BM_OpenDxf(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    openDxf(st, drawing(n, mixed(st), ZHostDrawing::kDxf), named(st, "open DXF"), n, 5);
}

void BM_OpenDxfInCodePage(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    openDxf(st, inCodePage1251(drawing(n, mixed(st), ZHostDrawing::kDxf)), named(st, "open DXF R2000"), n, 5);
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string scratchPath(const char* szExt)
{
    return programFolder() + "/bench-drawings/saved-" + std::to_string(getpid()) + szExt;
}

// Saving the opened drawing, beside writing a file of the size the save writes (the sample
// file's size: a drawing saved again comes out the same size). A save puts its file and then its
// folder on the disk (host/wholefile.h); the baseline syncs its bytes the same way, so that the
// disk's own time stands on both sides and the pair still compares the save's write path. That
// time, which the disk and not the save decides, is reported as its own figure (sync_ms, the
// median of the baseline's syncs).
void saveForm(benchmark::State& st, const std::string& path, ZHostDrawing::Form form, const std::string& name,
              int n, double goal)
{
    if (!ready(st, path)) return;
    Opened drawingOpen(path);
    if (drawingOpen.es != Acad::eOk) {
        st.SkipWithError("the drawing does not open cleanly");
        return;
    }
    const bool bDwg = form == ZHostDrawing::kDwg;
    const std::string out = scratchPath(bDwg ? ".dwg" : ".dxf");
    const std::string outBytes = scratchPath(bDwg ? ".dwg-bytes" : ".dxf-bytes");
    const std::string bytes = readFile(path);
    auto save = [&] {
        return bench::timeOf([&] {
            if (ZHostDrawing::save(drawingOpen.pDb, out.c_str(), form) != Acad::eOk)
                st.SkipWithError("the drawing cannot be saved");
        });
    };
    const std::string folder = outBytes.substr(0, outBytes.rfind('/'));
    std::vector<double> syncs;
    auto writeBytes = [&] {
        return bench::timeOf([&] {
            FILE* f = std::fopen(outBytes.c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
                st.SkipWithError("cannot write the bytes");
            const bench::Took synced = bench::timeOf([&] {
                const int fdFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (!f || fsync(fileno(f)) != 0 || fdFolder < 0 || fsync(fdFolder) != 0)
                    st.SkipWithError("cannot sync the bytes");
                if (fdFolder >= 0) close(fdFolder);
            });
            syncs.push_back(synced.wall);
            if (f) std::fclose(f);
        });
    };
    bench::runPair(st, name.c_str(), "write+sync", n, goal, save, writeBytes);
    st.counters["sync_ms"] = bench::median(syncs) * 1e3;
    std::remove(out.c_str());
    std::remove(outBytes.c_str());
}

void BM_SaveDwg(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    saveForm(st, drawing(n, mixed(st), ZHostDrawing::kDwg), ZHostDrawing::kDwg, named(st, "save DWG"), n, 10);
}

void BM_SaveDxf(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    saveForm(st, drawing(n, mixed(st), ZHostDrawing::kDxf), ZHostDrawing::kDxf, named(st, "save DXF"), n, 10);
}

// ---------------------------------------------------------------------------------------------
// Drawings of many names

// The drawing of n blocks, layers or dictionary entries (NamesDrawing.h) in the given form, made
// beside the program in bench-drawings/ when missing or older than the stand-in that writes it.
// Its arguments are n and names (the kind: 0 blocks, 1 layers, 2 entries).
NamesKind namesKind(const benchmark::State& st)
{
    return static_cast<NamesKind>(st.range(1));
}

std::string namesDrawingOf(NamesKind kind, long long n, ZHostDrawing::Form form)
{
    const std::string folder = programFolder() + "/bench-drawings";
    const std::string stem = folder + "/names-" + namesKindName(kind) + "-" + std::to_string(n);
    const std::string path = stem + (form == ZHostDrawing::kDwg ? ".dwg" : ".dxf");
    const long long writer = modified(programFolder() + "/libzplatform.so");
    if (modified(stem + ".dxf") < writer || modified(stem + ".dwg") < writer) {
        mkdir(folder.c_str(), 0777);
        AcDbDatabase db;
        if (!makeNamesDrawing(&db, kind, static_cast<int>(n)) ||
            ZHostDrawing::save(&db, (stem + ".dxf").c_str(), ZHostDrawing::kDxf) != Acad::eOk ||
            ZHostDrawing::save(&db, (stem + ".dwg").c_str(), ZHostDrawing::kDwg) != Acad::eOk)
            std::fprintf(stderr, "drawing_bench: %s cannot be made\n", stem.c_str());
    }
    return path;
}

std::string namesDrawing(const benchmark::State& st, ZHostDrawing::Form form)
{
    return namesDrawingOf(namesKind(st), st.range(0), form);
}

// A pair's name in the table: what it does and the drawing's kind of names.
std::string namesPair(NamesKind kind, const char* szPath)
{
    return std::string(szPath) + " " + namesKindName(kind);
}

void BM_NamesOpenDwg(benchmark::State& st)
{
    openDwg(st, namesDrawing(st, ZHostDrawing::kDwg), namesPair(namesKind(st), "open DWG"),
            static_cast<int>(st.range(0)), 0);
}

void BM_NamesOpenDxf(benchmark::State& st)
{
    openDxf(st, namesDrawing(st, ZHostDrawing::kDxf), namesPair(namesKind(st), "open DXF"),
            static_cast<int>(st.range(0)), 0);
}

void BM_NamesSaveDwg(benchmark::State& st)
{
    saveForm(st, namesDrawing(st, ZHostDrawing::kDwg), ZHostDrawing::kDwg,
             namesPair(namesKind(st), "save DWG"), static_cast<int>(st.range(0)), 0);
}

void BM_NamesSaveDxf(benchmark::State& st)
{
    saveForm(st, namesDrawing(st, ZHostDrawing::kDxf), ZHostDrawing::kDxf,
             namesPair(namesKind(st), "save DXF"), static_cast<int>(st.range(0)), 0);
}

// The time per name at 40,000 beside that at 5,000: an operation on the drawing of 40,000 names
// beside the same operation run eight times on the drawing of 5,000, timed in paired rounds, so
// that the ratio is that of the times per name and the machine's drift falls on both sides (two
// pairs timed minutes apart were seen to disagree by a third). Its arguments are names (the
// kind) and op (0 open DWG, 1 open DXF, 2 save DWG, 3 save DXF).
const long long kFewNames = 5000, kManyNames = 40000;
const int kNamesTimes = static_cast<int>(kManyNames / kFewNames);

const std::string kPerNameBaseline = std::to_string(kNamesTimes) + " x " + std::to_string(kFewNames);
const double kPerNameGoal = 1.5;

// An operation timed kNamesTimes over, as one.
bench::Timed timesOver(const bench::Timed& once)
{
    return [once] {
        bench::Took t;
        for (int i = 0; i < kNamesTimes; ++i) {
            const bench::Took one = once();
            t.wall += one.wall;
            t.cpu += one.cpu;
        }
        return t;
    };
}

// The open of the drawing of many beside kNamesTimes opens of the drawing of few, as a pair of the
// name.
void openPerName(benchmark::State& st, const std::string& few, const std::string& many,
                 const std::string& name)
{
    if (!ready(st, few) || !ready(st, many)) return;
    if (!cachedAsRead(few) || !cachedAsRead(many)) {
        st.SkipWithError("the drawings' pages cannot be read afresh");
        return;
    }
    bench::runPair(
        st, name.c_str(), kPerNameBaseline.c_str(), kManyNames, kPerNameGoal,
        [&] { return openOnce(st, many); }, timesOver([&] { return openOnce(st, few); }));
}

// A save of the drawing into memory.
bench::Timed saveInMemory(benchmark::State& st, AcDbDatabase* pDb, ZHostDrawing::Form form)
{
    return [&st, pDb, form] {
        std::string bytes;
        return bench::timeOf([&] {
            if (ZHostDrawing::saveToBytes(pDb, form, bytes) != Acad::eOk)
                st.SkipWithError("the drawing cannot be saved");
        });
    };
}

void BM_NamesPerName(benchmark::State& st)
{
    static const char* const kOps[] = {"open DWG", "open DXF", "save DWG", "save DXF"};
    const NamesKind kind = static_cast<NamesKind>(st.range(0));
    const int op = static_cast<int>(st.range(1));
    const ZHostDrawing::Form form = op % 2 == 0 ? ZHostDrawing::kDwg : ZHostDrawing::kDxf;
    const std::string few = namesDrawingOf(kind, kFewNames, form),
                      many = namesDrawingOf(kind, kManyNames, form);
    const std::string name = "per name " + namesPair(kind, kOps[op]);
    if (op < 2) {
        openPerName(st, few, many, name);
        return;
    }
    if (!ready(st, few) || !ready(st, many)) return;
    Opened fewOpen(few), manyOpen(many);
    if (fewOpen.es != Acad::eOk || manyOpen.es != Acad::eOk) {
        st.SkipWithError("the drawings do not open cleanly");
        return;
    }
    // Saved into memory: a save's file and folder syncs, the disk's time and the same for any size,
    // would fall eight times on the baseline's side and hide the growth.
    bench::runPair(st, name.c_str(), kPerNameBaseline.c_str(), kManyNames, kPerNameGoal,
                   saveInMemory(st, manyOpen.pDb, form), timesOver(saveInMemory(st, fewOpen.pDb, form)));
}

// A chain of n nested dictionaries listed deepest first, owners after what they own
// (NamesDrawing.h), written as DXF beside the program in bench-drawings/ when missing; empty when it
// cannot be. The binary form lists owners first.
std::string ownersLastDrawing(long long n)
{
    const std::string folder = programFolder() + "/bench-drawings";
    const std::string path = folder + "/owners-last-" + std::to_string(n) + ".dxf";
    if (modified(path) >= 0) return path;
    mkdir(folder.c_str(), 0777);
    const std::string text = ownersLastDrawingText(static_cast<int>(n));
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool bWritten = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) return std::string();
    return bWritten ? path : std::string();
}

// Opening a chain of 40,000 dictionaries listed deepest first beside opening the chain of 5,000
// eight times: each object is placed once its owner is, in time per object that does not grow with
// the depth (placing in passes over the objects waiting took the square of it).
void BM_OwnersLastPerName(benchmark::State& st)
{
    openPerName(st, ownersLastDrawing(kFewNames), ownersLastDrawing(kManyNames),
                "per name open DXF owners last");
}

// ---------------------------------------------------------------------------------------------
// A record keeping many items

// Saving a lightweight polyline of n vertices that keeps an item nothing reads after every second
// vertex (KeptItemsDrawing.h) beside saving the same polyline without them, both into memory: the
// kept items are looked through once for the save, which takes time in proportion to what it
// writes (looked through for each vertex's widths and bulge left out at their defaults, they took
// the square of the vertices).
void BM_SaveKeptItems(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    AcDbDatabase keeping(false, true), plain(false, true);
    ZHostDrawing::Report keptReport, plainReport;
    if (ZHostDrawing::readFromBytes(&keeping, keptItemsPolylineText(n, true), &keptReport) != Acad::eOk ||
        ZHostDrawing::readFromBytes(&plain, keptItemsPolylineText(n, false), &plainReport) != Acad::eOk ||
        !keptReport.damaged.empty() || !plainReport.damaged.empty()) {
        st.SkipWithError("the drawings do not open cleanly");
        return;
    }
    // The kept side writes its kept items too and reads them once: about 1.35 times the baseline's
    // processor time, within twice it on a loaded machine.
    const double kGoal = 2.0;
    bench::runPair(st, "save DXF kept items", "the same without them", n, kGoal,
                   saveInMemory(st, &keeping, ZHostDrawing::kDxf),
                   saveInMemory(st, &plain, ZHostDrawing::kDxf));
}

// ---------------------------------------------------------------------------------------------
// Regenerating

enum View
{
    kPlan,
    kIsometric
};

// The views as the host program sets them: plan from above, isometric from the south-west
// looking at the middle of the drawing.
void setView(HostViewportDraw& vd, View view, const AcDbExtents& ext)
{
    if (view == kPlan) return;
    const AcGePoint3d target = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
    vd.hostViewport().setCamera(target + AcGeVector3d(-1, -1, 1) * 1000.0, target, AcGeVector3d(0, 0, 1));
}

// Every object drawn as the host regenerates it; ends[i] is the primitive count after object i.
void regenerate(const std::vector<AcDbObjectId>& ids, View view, const AcDbExtents& ext, HostGiRecording& rec,
                std::vector<size_t>* pEnds)
{
    HostViewportDraw vd(&rec);
    setView(vd, view, ext);
    for (AcDbObjectId id : ids) {
        AcDbEntity* pEnt = nullptr;
        if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) continue;
        HostWorldDraw wd(&rec);
        hostRegenEntity(pEnt, wd, vd);
        pEnt->close();
        if (pEnds) pEnds->push_back(rec.primitives().size());
    }
}

// Draws one recorded primitive again through a context's geometry and traits.
void replay(const HostGiPrimitive& p, AcGiGeometry& g, AcGiSubEntityTraits& t)
{
    t.setColor(p.traits.color);
    t.setLayer(p.traits.layer);
    t.setLineType(p.traits.linetype);
    t.setLineTypeScale(p.traits.linetypeScale);
    t.setLineWeight(p.traits.lineWeight);
    t.setFillType(p.traits.fillType);
    t.setSelectionMarker(p.traits.marker);
    const Adesk::UInt32 nPoints = static_cast<Adesk::UInt32>(p.points.size());
    switch (p.kind) {
        case HostGiPrimitive::kPolyline:
            g.polyline(nPoints, p.points.data(), p.hasNormal ? &p.normal : nullptr, p.baseMarker);
            break;
        case HostGiPrimitive::kPolygon:
            g.polygon(nPoints, p.points.data());
            break;
        case HostGiPrimitive::kCircle:
            g.circle(p.center, p.radius, p.normal);
            break;
        case HostGiPrimitive::kArc:
            g.circularArc(p.center, p.radius, p.normal, p.startVector, p.sweep, p.arcType);
            break;
        case HostGiPrimitive::kShell:
            g.shell(static_cast<Adesk::Int32>(nPoints), p.points.data(),
                    static_cast<Adesk::Int32>(p.faces.size()), p.faces.data());
            break;
        case HostGiPrimitive::kText:
            if (!p.points.empty())
                g.text(p.points[0], p.normal, p.direction, p.height, p.widthFactor, p.oblique,
                       p.text.c_str());
            break;
        case HostGiPrimitive::kImage: {
            std::vector<AcGiPixelBGRA32> pixels = p.pixels;
            AcGiImageBGRA32 img(p.imageWidth, p.imageHeight, pixels.data());
            if (!p.points.empty())
                g.image(img, p.points[0], p.u, p.v,
                        static_cast<AcGiGeometry::TransparencyMode>(p.transparency));
            break;
        }
    }
}

// Regenerating in the view, beside recording the same primitives directly (object by object
// through fresh world contexts, as the regeneration does). Both sides record into a fresh
// recording and free it within their time.
void regen(benchmark::State& st, View view)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, mixed(st), ZHostDrawing::kDwg);
    if (!ready(st, path)) return;
    Opened drawingOpen(path);
    if (drawingOpen.es != Acad::eOk) {
        st.SkipWithError("the drawing does not open cleanly");
        return;
    }
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(drawingOpen.pDb);
    AcDbExtents ext;
    {
        HostGiRecording plan;
        regenerate(ids, kPlan, AcDbExtents(), plan, nullptr);
        ext = plan.extents();
    }
    HostGiRecording once;
    std::vector<size_t> ends;
    regenerate(ids, view, ext, once, &ends);
    auto check = [&](const HostGiRecording& rec) {
        if (rec.primitives().size() != once.primitives().size())
            st.SkipWithError("a regeneration drew another number of primitives");
        benchmark::DoNotOptimize(rec.primitives().size());
    };
    auto draw = [&] {
        return bench::timeOf([&] {
            HostGiRecording rec;
            regenerate(ids, view, ext, rec, nullptr);
            check(rec);
        });
    };
    auto record = [&] {
        return bench::timeOf([&] {
            HostGiRecording rec;
            {
                HostViewportDraw vd(&rec);
                setView(vd, view, ext);
                size_t i = 0;
                for (size_t nEnd : ends) {
                    HostWorldDraw wd(&rec);
                    for (; i < nEnd; ++i) {
                        const HostGiPrimitive& p = once.primitives()[i];
                        if (p.viewportPass)
                            replay(p, vd.geometry(), vd.subEntityTraits());
                        else
                            replay(p, wd.geometry(), wd.subEntityTraits());
                    }
                }
            }
            check(rec);
        });
    };
    bench::runPair(st, named(st, view == kPlan ? "regen plan" : "regen isometric").c_str(), "record", n, 3,
                   draw, record);
    st.counters["primitives"] = static_cast<double>(once.primitives().size());
}

void BM_RegenPlan(benchmark::State& st)
{
    regen(st, kPlan);
}
void BM_RegenIsometric(benchmark::State& st)
{
    regen(st, kIsometric);
}

// ---------------------------------------------------------------------------------------------
// What other programs' drawings hold

// A drawing of n hatches or n lines, each in a cell of 25 of a grid 100 cells wide. A hatch is a
// square of 20 of ANSI31 at a scale of 0.5 (lines 1.6 apart: 18 a hatch), with the pattern's
// definition as ezdxf writes it or without it (the hatch is then drawn by its loops alone). A line is
// 10 long at a linetype scale of 3, of the linetype DASHED (0.75 a round: five dashes a line, each of
// about a pixel in the plan picture) or continuous.
std::string otherProgramsDrawing(long long n, bool hatches, bool definition, bool dashed)
{
    std::string items =
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 TABLES;"
        "0 TABLE;2 LTYPE;5 A0;330 0;100 AcDbSymbolTable;70 2;"
        "0 LTYPE;5 A1;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;"
        "2 Continuous;70 0;3 ;72 65;73 0;40 0;"
        "0 LTYPE;5 A2;330 A0;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;"
        "2 DASHED;70 0;3 __ __;72 65;73 2;40 0.75;49 0.5;74 0;49 -0.25;74 0;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;";
    const std::string pattern =
        definition ? "78 1;53 45.0;43 0.0;44 0.0;45 -1.1225320152;46 1.1225320152;79 0;" : "78 0;";
    for (long long i = 0; i < n; ++i) {
        const long long x = (i % 100) * 25, y = (i / 100) * 25;
        auto point = [](int code, long long v, long long w) {
            return std::to_string(code) + " " + std::to_string(v) + ";" + std::to_string(code + 10) + " " +
                   std::to_string(w) + ";";
        };
        if (hatches)
            items +=
                "0 HATCH;100 AcDbEntity;8 0;100 AcDbHatch;10 0;20 0;30 0;210 0;220 0;230 1;2 ANSI31;"
                "70 0;71 0;91 1;92 3;72 0;73 1;93 4;" +
                point(10, x, y) + point(10, x + 20, y) + point(10, x + 20, y + 20) + point(10, x, y + 20) +
                "97 0;75 1;76 1;52 0.0;41 0.5;77 0;" + pattern + "98 0;";
        else
            items += std::string("0 LINE;100 AcDbEntity;8 0;6 ") + (dashed ? "DASHED" : "Continuous") +
                     ";48 3;100 AcDbLine;" + point(10, x, y) + "30 0;" + point(11, x + 10, y) + "31 0;";
    }
    return dxfItemsText(items + "0 ENDSEC;0 EOF");
}

// Opening n pattern hatches with their definitions (the open works out each one's lines across its
// loops, 18 a hatch) beside opening the same hatches without them: the lines take time in
// proportion to how many there are, about 1.4 times the baseline's.
void BM_OpenPatternHatches(benchmark::State& st)
{
    const long long n = st.range(0);
    const std::string withLines = otherProgramsDrawing(n, true, true, false),
                      without = otherProgramsDrawing(n, true, false, false);
    auto open = [&st](const std::string& text) {
        return [&st, &text] {
            return bench::timeOf([&] {
                AcDbDatabase db(false, true);
                ZHostDrawing::Report report;
                if (ZHostDrawing::readFromBytes(&db, text, &report) != Acad::eOk || !report.damaged.empty())
                    st.SkipWithError("the drawing does not open cleanly");
            });
        };
    };
    const double kGoal = 3.0;
    bench::runPair(st, "open DXF pattern hatches", "the same without definitions", n, kGoal, open(withLines),
                   open(without));
}

size_t heapInUse();

// A drawing of n hatches of ANSI31 with its definition, each over a strip 1e15 long and 1 high, as a
// fuzzed file held them: alone, each draws its pattern up to the bound of a hatch's lines.
std::string stripHatchesDrawing(int n)
{
    std::string items = "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 ENTITIES;";
    for (int i = 0; i < n; ++i) {
        const std::string y0 = std::to_string(2 * i), y1 = std::to_string(2 * i + 1);
        items +=
            "0 HATCH;100 AcDbEntity;8 0;100 AcDbHatch;10 0;20 0;30 0;210 0;220 0;230 1;2 ANSI31;70 0;71 0;"
            "91 1;92 3;72 0;73 1;93 4;10 0;20 " +
            y0 + ";10 1e15;20 " + y0 + ";10 1e15;20 " + y1 + ";10 0;20 " + y1 +
            ";97 0;75 1;76 1;52 0.0;41 1.0;77 0;78 1;53 45.0;43 0.0;44 0.0;45 -2.2450640303;"
            "46 2.2450640303;79 0;98 0;";
    }
    return dxfItemsText(items + "0 ENDSEC;0 EOF");
}

// Opening eight such hatches and drawing them in plan, each object's primitives handed on as the host
// program hands them to its picture, beside the same for one: the hatches of a drawing share the
// bound, so eight cost about what one does. Beside the pair, the primitives each side draws and the
// heap its opened drawing holds.
void BM_StripHatches(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string many = stripHatchesDrawing(n), one = stripHatchesDrawing(1);
    // The primitives drawn; the heap the drawing holds once opened.
    auto openAndDraw = [&st](const std::string& text, size_t* pDrawn, double* pHeld) {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        const size_t before = heapInUse();
        if (ZHostDrawing::readFromBytes(&db, text, &report) != Acad::eOk)
            st.SkipWithError("the drawing does not open");
        if (pHeld) *pHeld = static_cast<double>(heapInUse() - before);
        HostGiRecording rec;
        const AcDbExtents ext;
        size_t drawn = 0;
        for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
            regenerate({id}, kPlan, ext, rec, nullptr);
            drawn += rec.primitives().size();
            rec.clear();
        }
        if (pDrawn) *pDrawn = drawn;
    };
    auto side = [&openAndDraw](const std::string& text) {
        return [&openAndDraw, &text] { return bench::timeOf([&] { openAndDraw(text, nullptr, nullptr); }); };
    };
    size_t drawnMany = 0, drawnOne = 0;
    double heldMany = 0, heldOne = 0;
    openAndDraw(many, &drawnMany, &heldMany);
    openAndDraw(one, &drawnOne, &heldOne);
    const double kGoal = 1.5;
    bench::runPair(st, "open+plan strip hatches", "one of them", n, kGoal, side(many), side(one));
    st.counters["primitives"] = static_cast<double>(drawnMany);
    st.counters["primitives_one"] = static_cast<double>(drawnOne);
    st.counters["held_MB"] = heldMany / 1e6;
    st.counters["held_MB_one"] = heldOne / 1e6;
}

// The plan picture (SVG) of n dashed lines, drawn in their linetype's dashes (five a line), beside the
// picture of the same lines continuous: each line's dashes are worked out along it and written, in
// step with the dashes (about 2.6 times the baseline's time, for paths of five dashes in place of one).
void BM_PictureDashedLines(benchmark::State& st)
{
    const long long n = st.range(0);
    AcDbDatabase dashed(false, true), continuous(false, true);
    ZHostDrawing::Report dashedReport, continuousReport;
    if (ZHostDrawing::readFromBytes(&dashed, otherProgramsDrawing(n, false, false, true), &dashedReport) !=
            Acad::eOk ||
        ZHostDrawing::readFromBytes(&continuous, otherProgramsDrawing(n, false, false, false),
                                    &continuousReport) != Acad::eOk ||
        !dashedReport.damaged.empty() || !continuousReport.damaged.empty()) {
        st.SkipWithError("the drawings do not open cleanly");
        return;
    }
    AcDbExtents ext;
    HostGiRecording dashedRec, continuousRec;
    regenerate(ZHostDrawing::modelSpace(&dashed), kPlan, ext, dashedRec, nullptr);
    regenerate(ZHostDrawing::modelSpace(&continuous), kPlan, ext, continuousRec, nullptr);
    HostSvgOptions options;
    options.width = 1600;
    options.height = 1200;
    auto picture = [&options](const HostGiRecording& rec) {
        return [&options, &rec] {
            return bench::timeOf(
                [&] { benchmark::DoNotOptimize(hostSvgFromRecording(rec, options).size()); });
        };
    };
    // The dashed picture must show the dashes it is timed for.
    const std::string shown = hostSvgFromRecording(dashedRec, options);
    if (std::count(shown.begin(), shown.end(), 'M') < 5 * n) {
        st.SkipWithError("the dashed lines are not drawn in their dashes");
        return;
    }
    const double kGoal = 4.0;
    bench::runPair(st, "picture dashed lines", "the same continuous", n, kGoal, picture(dashedRec),
                   picture(continuousRec));
}

// The plan picture's regeneration of a block of one linear dimension, whose extended data holds
// 1,500 items of other applications' (60 KB) beside the ACAD application's overrides of its style,
// inserted by an array of n cells (DimensionOverridesDrawing.h), beside the same drawing without the
// overrides: a dimension's overrides and its style's values are read once, not at each of its
// draws, so the two take the same time (read at each draw, the overrides took about seventeen times
// it).
void BM_RegenDimensionOverrides(benchmark::State& st)
{
    const long long n = st.range(0);
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
    const int kItems = 1500;
    AcDbDatabase overridden(false, true), plain(false, true);
    ZHostDrawing::Report overriddenReport, plainReport;
    if (ZHostDrawing::readFromBytes(&overridden, dimensionOverridesDrawingText(kItems, side, side, true),
                                    &overriddenReport) != Acad::eOk ||
        ZHostDrawing::readFromBytes(&plain, dimensionOverridesDrawingText(kItems, side, side, false),
                                    &plainReport) != Acad::eOk ||
        !overriddenReport.damaged.empty() || !plainReport.damaged.empty()) {
        st.SkipWithError("the drawings do not open cleanly");
        return;
    }
    // Each side must draw every cell's dimension, measured by its factor.
    auto drawn = [&st, n](AcDbDatabase& db, const wchar_t* shown) {
        HostGiRecording rec;
        regenerate(ZHostDrawing::modelSpace(&db), kPlan, AcDbExtents(), rec, nullptr);
        long long texts = 0;
        for (const HostGiPrimitive& p : rec.primitives()) texts += p.kind == HostGiPrimitive::kText;
        for (const HostGiPrimitive& p : rec.primitives())
            if (p.kind == HostGiPrimitive::kText && p.text != shown) texts = -1;
        if (texts != n) st.SkipWithError("the dimensions are not drawn in every cell by their factor");
    };
    drawn(overridden, L"12");
    drawn(plain, L"6");
    if (st.error_occurred()) return;
    auto regen = [](AcDbDatabase& db) {
        return [&db] {
            return bench::timeOf([&db] {
                HostGiRecording rec;
                regenerate(ZHostDrawing::modelSpace(&db), kPlan, AcDbExtents(), rec, nullptr);
                benchmark::DoNotOptimize(rec.primitives().size());
            });
        };
    };
    const double kGoal = 1.5;
    bench::runPair(st, "regen dimension overrides", "the same without them", n, kGoal, regen(overridden),
                   regen(plain));
}

// ---------------------------------------------------------------------------------------------
// Memory

// The bytes operator new hands out while counting is on, less those deleted meanwhile: an object's
// own heap, read exactly (the allocator's totals count a chunk kept in its thread cache as in use,
// so that an object built where another was freed would read as nothing). The system allocates
// its objects through operator new.
bool g_bCounting = false;
long long g_nCounted = 0;

long long countedWhile(const std::function<void()>& fn)
{
    g_nCounted = 0;
    g_bCounting = true;
    fn();
    g_bCounting = false;
    return g_nCounted;
}

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// The heap readings beside the stored bytes, printed after the pairs' table: each drawing's heap
// after opening per object beside its file's bytes per object, and each class's object read from
// its record beside the record's size (the first drawing that holds the class gives it).
struct HeapReading
{
    double fHeap = 0, fStored = 0;
    size_t nObjects = 0;
};
std::vector<std::pair<std::string, HeapReading>>& heapReadings()
{
    static std::vector<std::pair<std::string, HeapReading>> a;
    return a;
}

void printHeapTable(FILE* f)
{
    if (heapReadings().empty()) return;
    std::fprintf(f, "\nheap beside the stored bytes (goal: within 4 times)\n%-34s %12s %12s %7s %6s\n",
                 "what", "heap B", "stored B", "ratio", "within");
    for (const auto& r : heapReadings()) {
        const double fRatio = r.second.fStored > 0 ? r.second.fHeap / r.second.fStored : 0;
        std::fprintf(f, "%-34s %12.0f %12.0f %6.2fx %6s\n", r.first.c_str(), r.second.fHeap, r.second.fStored,
                     fRatio, fRatio <= 4 ? "yes" : "NO");
    }
}

// Heap held by the opened drawing per object (each with its label, if any, and the database's
// share; the objects are the fittings, or every class's objects of the mixed drawing), beside the
// file's bytes per object; and the heap an object holds once read from its record, beside that
// record's size, by class.
void BM_MemoryAfterOpen(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const bool bMixed = mixed(st);
    const std::string path = drawing(n, bMixed, ZHostDrawing::kDwg);
    if (!ready(st, path)) return;
    const size_t nFileBytes = readFile(path).size();
    double fHeap = 0;
    std::map<std::string, HeapReading> byClass;
    for (auto _ : st) {
        malloc_trim(0);
        const size_t nBefore = heapInUse();
        Opened drawingOpen(path);
        const size_t nAfter = heapInUse();
        if (drawingOpen.es != Acad::eOk) {
            st.SkipWithError("the drawing does not open cleanly");
            break;
        }
        fHeap = (static_cast<double>(nAfter) - static_cast<double>(nBefore)) / n;
        // The first few hundred objects (each kind alike, the mixed drawing's every class some ten
        // times): a heap reading walks the allocator's free lists, too slow to take twice for every
        // object of a large drawing.
        const size_t kSample = 300;
        size_t nRecords = 0;
        for (AcDbObjectId id : ZHostDrawing::modelSpace(drawingOpen.pDb)) {
            if (nRecords == kSample) break;
            AcDbEntity* pEnt = nullptr;
            if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) continue;
            if (bMixed ? AcDbMText::cast(pEnt) == nullptr : isFitting(pEnt)) {
                HostDwgFiler out(AcDb::kFileFiler, drawingOpen.pDb);
                pEnt->dwgOutFields(&out);
                HostDwgFiler in(AcDb::kFileFiler, drawingOpen.pDb);
                in.setData(out.data());
                AcDbObject* pCopy = nullptr;
                bool bRead = false;
                const long long nHeap = countedWhile([&] {
                    pCopy = AcDbObject::cast(pEnt->isA()->create());
                    bRead = pCopy && pCopy->dwgInFields(&in) == Acad::eOk;
                });
                if (bRead) {
                    HeapReading& r = byClass[std::string(
                        pEnt->isA()->name(), pEnt->isA()->name() + std::wcslen(pEnt->isA()->name()))];
                    r.fHeap += static_cast<double>(nHeap);
                    r.fStored += static_cast<double>(out.data().size());
                    ++r.nObjects;
                    ++nRecords;
                }
                delete pCopy;
            }
            pEnt->close();
        }
    }
    HeapReading whole;
    whole.fHeap = fHeap;
    whole.fStored = static_cast<double>(nFileBytes) / n;
    heapReadings().emplace_back(named(st, "opened drawing, an object's share") + " " + std::to_string(n),
                                whole);
    double fWorst = 0;
    for (auto& c : byClass) {
        c.second.fHeap /= static_cast<double>(c.second.nObjects);
        c.second.fStored /= static_cast<double>(c.second.nObjects);
        fWorst = std::max(fWorst, c.second.fHeap / c.second.fStored);
        const bool bNew = std::none_of(heapReadings().begin(), heapReadings().end(),
                                       [&](const auto& r) { return r.first == c.first; });
        if (bNew) heapReadings().push_back(c);
    }
    st.counters["objects"] = n;
    st.counters["heap_per_object"] = fHeap;
    st.counters["file_bytes_per_object"] = whole.fStored;
    st.counters["object_heap_per_record_worst"] = fWorst;
}

// ---------------------------------------------------------------------------------------------
// The host program

// A child process of the program with the arguments, its output thrown away: its wall time and
// processor time (its own, user and system) and its peak resident memory in bytes. False when it
// did not end with 0.
bool spawnChild(const std::vector<std::string>& args, bench::Took& took, long long& nPeakBytes)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bench::Took t0 = bench::now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int fd = open("/dev/null", O_WRONLY);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru;
    if (wait4(pid, &status, 0, &ru) != pid) return false;
    auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + 1e-6 * double(tv.tv_usec); };
    took.wall = bench::now().wall - t0.wall;
    took.cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
    nPeakBytes = static_cast<long long>(ru.ru_maxrss) * 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The children are started by a process forked when this program starts, while it is small: a
// process forked later starts with every page this program holds then (opened drawings), and its
// peak would count them. A request is the arguments, each ended by a zero byte, after their total
// length; the answer is the child's result, times and peak.
struct Launcher
{
    int nToFd = -1, nFromFd = -1;
};

Launcher& launcher()
{
    static Launcher l;
    return l;
}

bool readAll(int fd, void* p, size_t n)
{
    char* pc = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t k = read(fd, pc, n);
        if (k <= 0) return false;
        pc += k;
        n -= size_t(k);
    }
    return true;
}

bool writeAll(int fd, const void* p, size_t n)
{
    const char* pc = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t k = write(fd, pc, n);
        if (k <= 0) return false;
        pc += k;
        n -= size_t(k);
    }
    return true;
}

struct LaunchAnswer
{
    int bOk;
    double fWall, fCpu;
    long long nPeak;
};

void startLauncher()
{
    int toLauncher[2], fromLauncher[2];
    if (pipe(toLauncher) != 0) return;
    if (pipe(fromLauncher) != 0) {
        close(toLauncher[0]);
        close(toLauncher[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        close(toLauncher[1]);
        close(fromLauncher[0]);
        size_t n = 0;
        while (readAll(toLauncher[0], &n, sizeof n)) {
            std::string packed(n, '\0');
            if (!readAll(toLauncher[0], &packed[0], n)) break;
            std::vector<std::string> args;
            for (size_t at = 0; at < packed.size();) {
                const size_t end = packed.find('\0', at);
                args.push_back(packed.substr(at, end - at));
                at = end + 1;
            }
            bench::Took t;
            long long nPeak = 0;
            const LaunchAnswer answer = {spawnChild(args, t, nPeak) ? 1 : 0, t.wall, t.cpu, nPeak};
            if (!writeAll(fromLauncher[1], &answer, sizeof answer)) break;
        }
        _exit(0);
    }
    close(toLauncher[0]);
    close(fromLauncher[1]);
    launcher().nToFd = toLauncher[1];
    launcher().nFromFd = fromLauncher[0];
}

// A child run by the launcher (by this program where there is none).
bool runChild(const std::vector<std::string>& args, bench::Took& took, long long& nPeakBytes)
{
    const Launcher& l = launcher();
    if (l.nToFd < 0) return spawnChild(args, took, nPeakBytes);
    std::string packed;
    for (const std::string& a : args) packed += a + '\0';
    const size_t n = packed.size();
    LaunchAnswer answer = {};
    if (!writeAll(l.nToFd, &n, sizeof n) || !writeAll(l.nToFd, packed.data(), n) ||
        !readAll(l.nFromFd, &answer, sizeof answer))
        return false;
    took.wall = answer.fWall;
    took.cpu = answer.fCpu;
    nPeakBytes = answer.nPeak;
    return answer.bOk != 0;
}

void BM_HostProgram(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, mixed(st), ZHostDrawing::kDwg);
    if (!ready(st, path)) return;
    const std::string bin = programFolder();
    const std::string out = bin + "/bench-drawings/host-" + std::to_string(getpid());
    long long nHostPeak = 0, nOpenPeak = 0;
    auto child = [&](const std::vector<std::string>& args, long long& nPeak) {
        bench::Took t;
        long long nBytes = 0;
        if (!runChild(args, t, nBytes)) st.SkipWithError(("cannot run " + args[0]).c_str());
        nPeak = std::max(nPeak, nBytes);
        return t;
    };
    bench::runPair(
        st, named(st, "host program").c_str(), "open alone", n, 0,
        [&] {
            return child({bin + "/zolthost", "--quiet", "--out", out, path}, nHostPeak);
        },
        [&] {
            return child({bin + "/drawing_bench", "--open-only", path}, nOpenPeak);
        });
    const double fFile = static_cast<double>(readFile(path).size());
    st.counters["file_MB"] = fFile / 1e6;
    st.counters["peak_MB"] = static_cast<double>(nHostPeak) / 1e6;
    st.counters["open_peak_MB"] = static_cast<double>(nOpenPeak) / 1e6;
    st.counters["peak_per_file"] = static_cast<double>(nHostPeak) / fFile;
    // The goal is the large drawings': a small one's peak is mostly the program itself.
    if (n >= 10000 && static_cast<double>(nHostPeak) > 4 * fFile)
        st.SkipWithError("the host program's peak is over 4 times the file");
    const std::string clean = "rm -rf '" + out + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "drawing_bench: %s failed\n", clean.c_str());
}

// The fittings' drawings, then the mixed ones.
void drawings(benchmark::internal::Benchmark* b, std::initializer_list<long long> fittings)
{
    for (long long n : fittings) b->Args({n, 0});
    for (long long n : {1000, 10000}) b->Args({n, 1});
    b->ArgNames({"n", "mixed"});
}

void sizes(benchmark::internal::Benchmark* b)
{
    drawings(b, {1000, 10000, 30000});
    bench::PairArgs(b, {});  // one iteration a pair, timed by its rounds
}

void memorySizes(benchmark::internal::Benchmark* b)
{
    drawings(b, {1000, 10000, 30000});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OpenDwg)->Apply(sizes);
BENCHMARK(BM_OpenDxf)->Apply(sizes);
BENCHMARK(BM_OpenDxfInCodePage)->Apply(sizes);
BENCHMARK(BM_SaveDwg)->Apply(sizes);
BENCHMARK(BM_SaveDxf)->Apply(sizes);
BENCHMARK(BM_RegenPlan)->Apply(sizes);
BENCHMARK(BM_RegenIsometric)->Apply(sizes);
BENCHMARK(BM_MemoryAfterOpen)->Apply(memorySizes);
// Each kind of names at 5,000 and 40,000: a time in proportion to the names keeps its time per
// name (the table's exponent near 1).
void namesSizes(benchmark::internal::Benchmark* b)
{
    for (long long kind = 0; kind < 3; ++kind)
        for (long long n : {kFewNames, kManyNames}) b->Args({n, kind});
    b->ArgNames({"n", "names"});
    bench::PairArgs(b, {});
}
BENCHMARK(BM_NamesOpenDwg)->Apply(namesSizes);
BENCHMARK(BM_NamesOpenDxf)->Apply(namesSizes);
BENCHMARK(BM_NamesSaveDwg)->Apply(namesSizes);
BENCHMARK(BM_NamesSaveDxf)->Apply(namesSizes);
BENCHMARK(BM_NamesPerName)->Apply([](benchmark::internal::Benchmark* b) {
    for (long long kind = 0; kind < 3; ++kind)
        for (long long op = 0; op < 4; ++op) b->Args({kind, op});
    b->ArgNames({"names", "op"});
    bench::PairArgs(b, {});
});
BENCHMARK(BM_OwnersLastPerName)->Apply([](benchmark::internal::Benchmark* b) { bench::PairArgs(b, {}); });
BENCHMARK(BM_SaveKeptItems)->Apply([](benchmark::internal::Benchmark* b) {
    bench::PairArgs(b, {5000, 20000});
});
BENCHMARK(BM_OpenPatternHatches)->Apply([](benchmark::internal::Benchmark* b) {
    bench::PairArgs(b, {1000, 4000});
});
BENCHMARK(BM_StripHatches)->Apply([](benchmark::internal::Benchmark* b) { bench::PairArgs(b, {8}); });
BENCHMARK(BM_PictureDashedLines)->Apply([](benchmark::internal::Benchmark* b) {
    bench::PairArgs(b, {1000, 4000});
});
BENCHMARK(BM_RegenDimensionOverrides)->Apply([](benchmark::internal::Benchmark* b) {
    bench::PairArgs(b, {2500, 10000});
});
BENCHMARK(BM_HostProgram)->Apply([](benchmark::internal::Benchmark* b) {
    drawings(b, {1000, 10000});
    bench::PairArgs(b, {});
});

}  // namespace

// Counting replacements of the allocation operators (the sized, aligned and no-throw forms come
// to these through the library's defaults). Not inlined: a caller sees operator new and delete,
// not the allocator's calls under them.
__attribute__((noinline)) void* operator new(size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    if (g_bCounting) g_nCounted += static_cast<long long>(malloc_usable_size(p));
    return p;
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    if (p != nullptr && g_bCounting) g_nCounted -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void* operator new[](size_t n)
{
    return operator new(n);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, size_t) noexcept
{
    operator delete(p);
}

int main(int argc, char** argv)
{
    // The baseline of the host program: a process that opens the drawing through ZoltDBX and ends.
    if (argc == 3 && std::strcmp(argv[1], "--open-only") == 0) {
        if (!loadEnabler()) return 4;
        Opened drawingOpen(argv[2]);
        return drawingOpen.es == Acad::eOk ? 0 : 3;
    }
    startLauncher();
    const int rc = bench::runMain(argc, argv);
    printHeapTable(stdout);
    return rc;
}
