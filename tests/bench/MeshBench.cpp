// What users wait on in the mesh kernel, each beside a baseline, the two timed in turn in paired
// rounds (BenchPairs.h: the median of the per-round ratios):
//   building a mesh through addPoint/addFace/addEdge    the same mesh through plain hash maps
//   opening and saving a shell through CVrexFiler       a deep copy of the shell
//   crossing two meshes                                 every face pair tested, as before
// and, alone, a cross-section of a body, faces appended one by one and a memcpy of a shell's
// bytes. Run: build/default/bin/mesh_bench [--rounds=N] (Release-like build; the sanitizer build
// skips benchmarks).

#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "CrossEveryPair.h"
#include "GeomAxis.h"
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomPlane.h"
#include "GeomShell.h"
#include "VrexFiler.h"
#include "host/filer.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Building

// Density 0, grid: vertices a hundred cells of the vertex search apart. 1, dense: ten tolerances
// apart, a hundred to a cell of the former search. 2, packed: one and a half tolerances apart,
// several to a cell of the present search.
double stepOf(int nDensity)
{
    return nDensity == 0 ? 0.01 : (nDensity == 1 ? 1e-5 : 1.5e-6);
}

int sideOf(long long n)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
}

CGeomFace quad(short a, short b, short c, short d, bool bTilted)
{
    CGeomFace f;
    f.m_vNormal = bTilted ? CGeomVector3d(0, 0.1, 1) : CGeomVector3d::kZAxis;
    f.m_aLoop.append(a);
    f.m_aLoop.append(b);
    f.m_aLoop.append(c);
    f.m_aLoop.append(d);
    return f;
}

// The body builders' way: every corner of every quad through addPoint (an inner vertex is
// searched four times), every side through addEdge; alternate normals keep the shared edges.
template <class Mesh>
void buildGrid(Mesh& m, int side, double step)
{
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const short a = m.addPoint(CGeomPoint3d(i * step, j * step, 0));
            const short b = m.addPoint(CGeomPoint3d((i + 1) * step, j * step, 0));
            const short c = m.addPoint(CGeomPoint3d((i + 1) * step, (j + 1) * step, 0));
            const short d = m.addPoint(CGeomPoint3d(i * step, (j + 1) * step, 0));
            const short f = m.addFace(quad(a, b, c, d, (i + j) % 2 != 0));
            m.addEdge(f, a, b);
            m.addEdge(f, b, c);
            m.addEdge(f, c, d);
            m.addEdge(f, d, a);
        }
    }
}

struct ShellMesh
{
    CGeomShell s;
    short addPoint(const CGeomPoint3d& p) { return s.addPoint(p, 0); }
    short addFace(const CGeomFace& f) { return s.addFace(f); }
    void addEdge(short f, short a, short b) { s.addEdge(kEdgeSharp, f, a, b); }
};

// The baseline: exact-key hash maps (the grid's points repeat bit for bit) and vectors.
struct HashMesh
{
    struct PointHash
    {
        size_t operator()(const CGeomPoint3d& p) const
        {
            std::uint64_t k[3];
            std::memcpy(k, &p, sizeof k);
            return static_cast<size_t>(k[0] * 0x9E3779B97F4A7C15ull ^ k[1] * 0xC2B2AE3D27D4EB4Full ^ k[2]);
        }
    };
    struct PointEq
    {
        bool operator()(const CGeomPoint3d& a, const CGeomPoint3d& b) const
        {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }
    };
    std::unordered_map<CGeomPoint3d, int, PointHash, PointEq> points;
    std::vector<CGeomPoint3d> aPoints;
    std::vector<CGeomFace> aFaces;
    std::unordered_map<std::uint32_t, int> pairs;
    std::vector<CGeomEdge> aEdges;

    short addPoint(const CGeomPoint3d& p)
    {
        const auto r = points.emplace(p, static_cast<int>(aPoints.size()));
        if (r.second) aPoints.push_back(p);
        return static_cast<short>(r.first->second);
    }
    short addFace(const CGeomFace& f)
    {
        aFaces.push_back(f);
        return static_cast<short>(aFaces.size() - 1);
    }
    void addEdge(short f, short a, short b)
    {
        const std::uint32_t key = a < b ? (std::uint32_t(std::uint16_t(a)) << 16) | std::uint16_t(b)
                                        : (std::uint32_t(std::uint16_t(b)) << 16) | std::uint16_t(a);
        const auto r = pairs.emplace(key, static_cast<int>(aEdges.size()));
        if (r.second) {
            CGeomEdge e;
            e.m_nPoint1 = a;
            e.m_nPoint2 = b;
            e.m_nFace1 = f;
            e.m_cKind1 = kEdgeSharp;
            aEdges.push_back(e);
        } else {
            aEdges[r.first->second].m_nFace2 = f;
        }
    }
};

const char* const kBuildPaths[] = {"mesh build grid", "mesh build dense", "mesh build packed"};

template <int kDensity>
void BM_MeshBuild(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    auto build = [&] {
        return bench::timeOf([&] {
            ShellMesh m;
            buildGrid(m, side, stepOf(kDensity));
            if (m.s.m_aPoints.length() != side * side) state.SkipWithError("vertices were not merged");
            benchmark::DoNotOptimize(m.s.m_aEdges.length());
        });
    };
    auto hash = [&] {
        return bench::timeOf([&] {
            HashMesh m;
            buildGrid(m, side, stepOf(kDensity));
            benchmark::DoNotOptimize(m.aEdges.size());
        });
    };
    bench::runPair(state, kBuildPaths[kDensity], "hash maps", static_cast<long long>(side) * side, 4, build,
                   hash);
}

void BM_AddFace(benchmark::State& state)
{
    const CGeomFace f = quad(0, 1, 2, 3, false);
    for (auto _ : state) {
        CGeomShell s;
        for (long long i = 0; i < state.range(0); ++i) s.addFace(f);
        benchmark::DoNotOptimize(s.m_aFaces.length());
    }
    state.SetComplexityN(state.range(0));
}

// ---------------------------------------------------------------------------------------------
// A closed body of about n vertices: a sphere of unit radius.
CGeomShell sphereOf(long long n, const CGeomPoint3d& ptCentre = CGeomPoint3d::kOrigin)
{
    // A sphere of N segments has about N * N / 2 vertices.
    const double nSeg = std::sqrt(2.0 * static_cast<double>(n));
    CGeomShell s;
    s.createSphere(ptCentre, CGeomVector3d::kZAxis, 6.283185307179586 / nSeg);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Filing

// Saving and opening through CVrexFiler over the host's DWG or DXF filer, beside a deep copy.
bench::Took deepCopy(const CGeomShell& s)
{
    return bench::timeOf([&] {
        CGeomShell copy(s);
        benchmark::DoNotOptimize(copy.m_aEdges.length());
    });
}

template <class HostFiler>
void BM_Save(benchmark::State& state, const char* szPath)
{
    const CGeomShell s = sphereOf(state.range(0));
    auto save = [&] {
        return bench::timeOf([&] {
            HostFiler host;
            CVrexFiler f(&host);
            if (!s.Save(&f)) state.SkipWithError("save failed");
        });
    };
    bench::runPair(state, szPath, "deep copy", s.m_aPoints.length(), 0, save, [&] { return deepCopy(s); });
}

template <class HostFiler>
void BM_Open(benchmark::State& state, const char* szPath, double goal)
{
    const CGeomShell s = sphereOf(state.range(0));
    HostFiler host;
    {
        CVrexFiler f(&host);
        s.Save(&f);
    }
    auto open = [&] {
        return bench::timeOf([&] {
            host.rewind();
            CVrexFiler f(&host);
            CGeomShell back;
            if (!back.Open(&f)) state.SkipWithError("open failed");
            benchmark::DoNotOptimize(back.m_aEdges.length());
        });
    };
    bench::runPair(state, szPath, "deep copy", s.m_aPoints.length(), goal, open, [&] { return deepCopy(s); });
}

void BM_SaveDwgShell(benchmark::State& state)
{
    BM_Save<HostDwgFiler>(state, "shell save DWG");
}
void BM_SaveDxfShell(benchmark::State& state)
{
    BM_Save<HostDxfFiler>(state, "shell save DXF");
}
void BM_OpenDwgShell(benchmark::State& state)
{
    BM_Open<HostDwgFiler>(state, "shell open DWG", 0);
}
void BM_OpenDxfShell(benchmark::State& state)
{
    BM_Open<HostDxfFiler>(state, "shell open DXF", 8);
}

// The bytes of the shell's record, copied as one block.
void BM_MemcpyBaseline(benchmark::State& state)
{
    const CGeomShell s = sphereOf(state.range(0));
    size_t nBytes = sizeof(CGeomPoint3d) * static_cast<size_t>(s.m_aPoints.length()) +
                    sizeof(CGeomEdge) * static_cast<size_t>(s.m_aEdges.length());
    for (int i = 0; i < s.m_aFaces.length(); ++i)
        nBytes += sizeof(CGeomVector3d) + 2 * static_cast<size_t>(s.m_aFaces[i].m_aLoop.length());
    std::vector<char> from(nBytes, 1), to(nBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), nBytes);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(s.m_aPoints.length());
}

// ---------------------------------------------------------------------------------------------
// Cross-section: a box through the middle of the body, as the cut-away views take it.

void BM_CrossSection(benchmark::State& state)
{
    const CGeomShell s = sphereOf(state.range(0));
    const CGeomAxis box(CGeomPoint3d(0.1, 0.05, -0.3), CGeomVector3d::kXAxis, CGeomVector3d::kZAxis);
    for (auto _ : state) {
        CGeomShell cut(s);
        cut.makeCrossSection(box, 1.2, 0.9, 0.7);
        benchmark::DoNotOptimize(cut.m_aEdges.length());
    }
    state.SetComplexityN(s.m_aPoints.length());
}

// ---------------------------------------------------------------------------------------------
// Crossing two meshes: two spheres of about n faces each, overlapping by a third.

void BM_CrossMeshes(benchmark::State& state)
{
    // A sphere of N segments has about N * N / 2 faces, as many as vertices.
    const CGeomShell a = sphereOf(state.range(0));
    const CGeomShell b = sphereOf(state.range(0), CGeomPoint3d(1.3, 0.2, 0.1));
    auto cross = [&] {
        return bench::timeOf([&] {
            AcMemArray<CGeomPoint3d> aPoints;
            a.intersectWith(b, aPoints);
            if (aPoints.isEmpty()) state.SkipWithError("no crossing");
            benchmark::DoNotOptimize(aPoints.length());
        });
    };
    auto everyPair = [&] {
        return bench::timeOf([&] {
            AcMemArray<CGeomPoint3d> aPoints;
            CrossEveryPair(a, b, CGeomFunc3d::g_fTolerance, aPoints);
            benchmark::DoNotOptimize(aPoints.length());
        });
    };
    bench::runPair(state, "cross meshes", "every face pair", a.m_aFaces.length(), 0, cross, everyPair);
}

// Shells of about 1k to 16k vertices; a sphere of 30k vertices has more edges than a record holds.
void filingSizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {1000, 2000, 4000, 8000, 16000});
}

void buildSizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {1000, 3000, 10000, 30000});
}

void crossSizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {500, 2000});
}

}  // namespace

BENCHMARK_TEMPLATE(BM_MeshBuild, 0)->Apply(buildSizes);
BENCHMARK_TEMPLATE(BM_MeshBuild, 1)->Apply(buildSizes);
BENCHMARK_TEMPLATE(BM_MeshBuild, 2)->Apply(buildSizes);
BENCHMARK(BM_AddFace)->RangeMultiplier(2)->Range(1000, 32000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDwgShell)->Apply(filingSizes);
BENCHMARK(BM_OpenDwgShell)->Apply(filingSizes);
BENCHMARK(BM_SaveDxfShell)->Apply(filingSizes);
BENCHMARK(BM_OpenDxfShell)->Apply(filingSizes);
BENCHMARK(BM_MemcpyBaseline)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossSection)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossMeshes)->Apply(crossSizes);

int main(int argc, char** argv)
{
    return bench::runMain(argc, argv);
}
