// Drawings of thousands of fittings as a user waits on them, each beside a baseline, the two
// timed in turn in paired rounds (BenchPairs.h: the median of the per-round ratios):
//   opening the DWG form through ZoltDBX      reading the file's bytes into a buffer touched before
//   opening the DXF form                      one pass of a plain group-code tokenizer over its text
//   saving either form                        writing as many bytes to a file
//   regenerating in plan and isometric        recording the same primitives directly
//   the host program's whole run              a process that only opens the drawing
// and the memory held after opening, per fitting, beside the size of the fitting's stored record;
// the host program's peak memory beside the file's size (within four times).
// The drawings are the sample tool's repeating run (zoltsample --fittings N, N of 1,000, 10,000
// and 30,000), made beside this program in bench-drawings/ when missing or older than the tool.
// ZoltDBX is loaded as the host loads it; nothing here links the system's libraries directly.
// Run: build/default/bin/drawing_bench [--rounds=N] (Release-like build; the sanitizer build
// skips benchmarks). The table at the end gives each ratio and each growth exponent.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BenchPairs.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/services.h"
#include "windows.h"

namespace {

typedef int (*PFNENTRYPOINT)(int, void*);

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

// The sample drawing of n fittings in the given form, made by the sample tool when needed.
std::string drawing(int n, ZHostDrawing::Form form)
{
    const std::string bin = programFolder(), folder = bin + "/bench-drawings";
    const std::string stem = folder + "/sample-" + std::to_string(n);
    const std::string path = stem + (form == ZHostDrawing::kDwg ? ".dwg" : ".dxf");
    const std::string tool = bin + "/zoltsample";
    if (modified(path) < modified(tool)) {
        mkdir(folder.c_str(), 0777);
        const std::string cmd =
            "'" + tool + "' --fittings " + std::to_string(n) + " '" + folder + "' >/dev/null";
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

void BM_OpenDwg(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, ZHostDrawing::kDwg);
    if (!ready(st, path)) return;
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
        st, "open DWG", "read bytes", n, 20, [&] { return openOnce(st, path); }, readBytes);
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

void BM_OpenDxf(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, ZHostDrawing::kDxf);
    if (!ready(st, path)) return;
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
        st, "open DXF", "tokenize", n, 5, [&] { return openOnce(st, path); }, tokenizeText);
    st.counters["items"] = static_cast<double>(nItems);
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string scratchPath(const char* szExt)
{
    return programFolder() + "/bench-drawings/saved-" + std::to_string(getpid()) + szExt;
}

// Saving the opened drawing, beside writing a file of the size the save writes (the sample
// file's size: a drawing saved again comes out the same size).
void saveForm(benchmark::State& st, ZHostDrawing::Form form)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, form);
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
    auto writeBytes = [&] {
        return bench::timeOf([&] {
            FILE* f = std::fopen(outBytes.c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
                st.SkipWithError("cannot write the bytes");
            if (f) std::fclose(f);
        });
    };
    bench::runPair(st, bDwg ? "save DWG" : "save DXF", "write bytes", n, 10, save, writeBytes);
    std::remove(out.c_str());
    std::remove(outBytes.c_str());
}

void BM_SaveDwg(benchmark::State& st)
{
    saveForm(st, ZHostDrawing::kDwg);
}

void BM_SaveDxf(benchmark::State& st)
{
    saveForm(st, ZHostDrawing::kDxf);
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
    const std::string path = drawing(n, ZHostDrawing::kDwg);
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
    bench::runPair(st, view == kPlan ? "regen plan" : "regen isometric", "record", n, 3, draw, record);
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
// Memory

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Heap held by the opened drawing per fitting (each with its label and the database's share),
// beside the file's bytes per fitting; and the heap one fitting object holds once read from its
// record, beside that record's size.
void BM_MemoryAfterOpen(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, ZHostDrawing::kDwg);
    if (!ready(st, path)) return;
    const size_t nFileBytes = readFile(path).size();
    double fHeap = 0, fRecord = 0, fObject = 0;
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
        // The first few hundred fittings (each kind alike): a heap reading walks the allocator's
        // free lists, too slow to take twice for every fitting of a large drawing.
        const size_t kSample = 300;
        size_t nRecords = 0, nRecordBytes = 0, nObjectBytes = 0;
        for (AcDbObjectId id : ZHostDrawing::modelSpace(drawingOpen.pDb)) {
            if (nRecords == kSample) break;
            AcDbEntity* pEnt = nullptr;
            if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) continue;
            if (isFitting(pEnt)) {
                HostDwgFiler out(AcDb::kFileFiler, drawingOpen.pDb);
                pEnt->dwgOutFields(&out);
                HostDwgFiler in(AcDb::kFileFiler, drawingOpen.pDb);
                in.setData(out.data());
                const size_t nStart = heapInUse();
                AcDbObject* pCopy = AcDbObject::cast(pEnt->isA()->create());
                if (pCopy && pCopy->dwgInFields(&in) == Acad::eOk) {
                    nObjectBytes += heapInUse() - nStart;
                    nRecordBytes += out.data().size();
                    ++nRecords;
                }
                delete pCopy;
            }
            pEnt->close();
        }
        if (nRecords) {
            fRecord = static_cast<double>(nRecordBytes) / static_cast<double>(nRecords);
            fObject = static_cast<double>(nObjectBytes) / static_cast<double>(nRecords);
        }
    }
    st.counters["fittings"] = n;
    st.counters["heap_per_fitting"] = fHeap;
    st.counters["file_bytes_per_fitting"] = static_cast<double>(nFileBytes) / n;
    st.counters["fitting_object_heap"] = fObject;
    st.counters["fitting_record_bytes"] = fRecord;
}

// ---------------------------------------------------------------------------------------------
// The host program

// A child process of the program with the arguments, its output thrown away: its wall time and
// processor time (its own, user and system) and its peak resident memory in bytes. False when it
// did not end with 0.
bool runChild(const std::vector<std::string>& args, bench::Took& took, long long& nPeakBytes)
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

void BM_HostProgram(benchmark::State& st)
{
    const int n = static_cast<int>(st.range(0));
    const std::string path = drawing(n, ZHostDrawing::kDwg);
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
        st, "host program", "open alone", n, 0,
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
    if (static_cast<double>(nHostPeak) > 4 * fFile)
        st.SkipWithError("the host program's peak is over 4 times the file");
    const std::string clean = "rm -rf '" + out + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "drawing_bench: %s failed\n", clean.c_str());
}

void sizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {1000, 10000, 30000});
}

void memorySizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OpenDwg)->Apply(sizes);
BENCHMARK(BM_OpenDxf)->Apply(sizes);
BENCHMARK(BM_SaveDwg)->Apply(sizes);
BENCHMARK(BM_SaveDxf)->Apply(sizes);
BENCHMARK(BM_RegenPlan)->Apply(sizes);
BENCHMARK(BM_RegenIsometric)->Apply(sizes);
BENCHMARK(BM_MemoryAfterOpen)->Apply(memorySizes);
BENCHMARK(BM_HostProgram)->Apply([](benchmark::internal::Benchmark* b) {
    bench::PairArgs(b, {1000, 10000});
});

}  // namespace

int main(int argc, char** argv)
{
    // The baseline of the host program: a process that opens the drawing through ZoltDBX and ends.
    if (argc == 3 && std::strcmp(argv[1], "--open-only") == 0) {
        if (!loadEnabler()) return 4;
        Opened drawingOpen(argv[2]);
        return drawingOpen.es == Acad::eOk ? 0 : 3;
    }
    return bench::runMain(argc, argv);
}
