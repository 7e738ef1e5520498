// Building meshes through addPoint and addEdge, which merge every new vertex and edge with the
// stored ones. Run: build/default/bin/geom_bench
//
// BM_BuildGrid builds a flat grid of quads as the body builders do: every corner of every quad
// goes through addPoint, so an inner vertex is searched four times, and every side through
// addEdge. BM_BuildGridScan does the same with a plain backward scan for the vertices, the
// search addPoint must agree with, for comparison. The complexity fit shows how each grows.

#include <benchmark/benchmark.h>

#include "BenchPairs.h"

#include "GeomShell.h"

#include <cmath>

namespace {

// Side of a square grid of about n vertices.
int gridSide(long long n)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
}

CGeomFace quad(short a, short b, short c, short d)
{
    CGeomFace f;
    f.m_vNormal = CGeomVector3d::kZAxis;
    f.m_aLoop.append(a);
    f.m_aLoop.append(b);
    f.m_aLoop.append(c);
    f.m_aLoop.append(d);
    return f;
}

template <class AddPoint>
void buildGrid(CGeomShell& s, int side, AddPoint addPoint)
{
    const double step = 0.01;
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const short a = addPoint(s, CGeomPoint3d(i * step, j * step, 0));
            const short b = addPoint(s, CGeomPoint3d((i + 1) * step, j * step, 0));
            const short c = addPoint(s, CGeomPoint3d((i + 1) * step, (j + 1) * step, 0));
            const short d = addPoint(s, CGeomPoint3d(i * step, (j + 1) * step, 0));
            // Alternate normals, so that the shared edges stay and the edge search has to find
            // them among all others.
            CGeomFace f = quad(a, b, c, d);
            if ((i + j) % 2) f.m_vNormal = CGeomVector3d(0, 0.1, 1);
            const short nFace = s.addFace(f);
            s.addEdge(1, nFace, a, b);
            s.addEdge(1, nFace, b, c);
            s.addEdge(1, nFace, c, d);
            s.addEdge(1, nFace, d, a);
        }
    }
}

short scanAddPoint(CGeomShell& s, const CGeomPoint3d& p)
{
    for (int i = s.m_aPoints.length() - 1; i >= 0; --i) {
        if (s.m_aPoints[i].isEqualTo(p, 1e-6)) return static_cast<short>(i);
    }
    s.m_aPoints.append(p);
    return static_cast<short>(s.m_aPoints.length() - 1);
}

void BM_BuildGrid(benchmark::State& state)
{
    const int side = gridSide(state.range(0));
    for (auto _ : state) {
        CGeomShell s;
        buildGrid(s, side, [](CGeomShell& shell, const CGeomPoint3d& p) { return shell.addPoint(p, 0); });
        benchmark::DoNotOptimize(s.m_aPoints.length());
        if (s.m_aPoints.length() != side * side) state.SkipWithError("vertices were not merged");
    }
    state.SetComplexityN(static_cast<long long>(side) * side);
}

void BM_BuildGridScan(benchmark::State& state)
{
    const int side = gridSide(state.range(0));
    for (auto _ : state) {
        CGeomShell s;
        buildGrid(s, side, scanAddPoint);
        benchmark::DoNotOptimize(s.m_aPoints.length());
    }
    state.SetComplexityN(static_cast<long long>(side) * side);
}

// Only the vertex search: 30,000 distinct points, then every one of them again.
void BM_AddPointRepeat(benchmark::State& state)
{
    const int side = gridSide(state.range(0));
    for (auto _ : state) {
        CGeomShell s;
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j < side; ++j) {
                for (int i = 0; i < side; ++i)
                    benchmark::DoNotOptimize(s.addPoint(CGeomPoint3d(i * 0.5, j * 0.5, i * 0.001), 0));
            }
        }
    }
    state.SetComplexityN(static_cast<long long>(side) * side);
}

}  // namespace

BENCHMARK(BM_BuildGrid)->RangeMultiplier(2)->Range(1875, 30000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGridScan)
    ->RangeMultiplier(2)
    ->Range(1875, 30000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPointRepeat)
    ->RangeMultiplier(2)
    ->Range(1875, 30000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runMain(argc, argv);
}
