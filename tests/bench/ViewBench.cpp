// Hidden lines: a sphere's edges trimmed against its own covers, and line pieces of another object
// hidden by a sphere. Run: build/default/bin/geom_bench --benchmark_filter=View
//
// Each is measured beside a baseline of the least work it cannot avoid: BM_ViewEyeCovers only
// takes the mesh into eye space and builds its covers, which BM_ViewEyePolylines does first;
// BM_ViewInsideBaseline makes one point-in-polygon test per piece and cover, which is what
// BM_ViewHideLines must at least do for every pair it examines.

#include <benchmark/benchmark.h>

#include "GeomCover.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomSegm.h"
#include "GeomShell.h"
#include "GeomViewShell.h"

namespace {

const double kPi = 3.14159265358979323846;

// A sphere of radius 1 at the origin with about n segments around.
CGeomShell sphere(long long n)
{
    CGeomShell s;
    s.createSphere(CGeomPoint3d(0, 0, 0), CGeomVector3d(0.3, 1, 0.2), 2 * kPi / static_cast<double>(n));
    return s;
}

// Pieces across the sphere's shadow, behind it, in front of it and through it.
CGeomPointPairs pieces(int n)
{
    CGeomPointPairs out;
    for (int i = 0; i < n; ++i) {
        const double y = -1.5 + 3.0 * i / n;
        const double z = -2.0 + 4.0 * ((i * 7) % n) / n;
        out.append(AcTwoObject<CGeomPoint3d>(CGeomPoint3d(-2, y, z), CGeomPoint3d(2, -y, -z)));
    }
    return out;
}

void BM_ViewEyeCovers(benchmark::State& state)
{
    const CGeomShell s = sphere(state.range(0));
    const CGeomMatrix3d eye;
    for (auto _ : state) {
        AcMemArray<CGeomPoint3d> verts;
        AcObjArray<CGeomCover> covers;
        s.getViewportEyeVerts(eye, verts);
        s.getViewportEyeCovers(eye, verts, covers);
        benchmark::DoNotOptimize(covers.asArrayPtr());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ViewEyePolylines(benchmark::State& state)
{
    const CGeomShell s = sphere(state.range(0));
    const CGeomMatrix3d eye;
    for (auto _ : state) {
        AcMemArray<CGeomSegm> segms;
        s.getViewportEyePolylines(eye, segms);
        benchmark::DoNotOptimize(segms.asArrayPtr());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ViewHideLines(benchmark::State& state)
{
    CGeomShell s = sphere(16);
    CGeomViewShell view;
    view.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, s);
    const CGeomPointPairs given = pieces(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CGeomPointPairs visible(given), hidden;
        view.HideLines(visible, hidden);
        benchmark::DoNotOptimize(hidden.asArrayPtr());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ViewInsideBaseline(benchmark::State& state)
{
    CGeomShell s = sphere(16);
    AcMemArray<CGeomPoint3d> verts;
    AcObjArray<CGeomCover> covers;
    s.getViewportEyeVerts(CGeomMatrix3d(), verts);
    s.getViewportEyeCovers(CGeomMatrix3d(), verts, covers);
    const CGeomPointPairs given = pieces(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int nInside = 0;
        for (int i = 0; i < given.length(); ++i) {
            const CGeomPoint3d mid = CGeomPoint3d::middle(given[i].first, given[i].second);
            for (int j = 0; j < covers.length(); ++j) {
                const CGeomCover& c = covers[j];
                if (c.m_aPoints.length() > 2)
                    nInside += CGeomFunc3d::is_inside(c.m_aPoints.asArrayPtr(), c.m_aPoints.length(),
                                                      c.m_vNormal, mid.project(c, CGeomVector3d::kZAxis), 0);
            }
        }
        benchmark::DoNotOptimize(nInside);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ViewEyeCovers)->RangeMultiplier(2)->Range(16, 128)->Complexity();
BENCHMARK(BM_ViewEyePolylines)->RangeMultiplier(2)->Range(16, 128)->Complexity();
BENCHMARK(BM_ViewHideLines)->RangeMultiplier(4)->Range(16, 1024)->Complexity();
BENCHMARK(BM_ViewInsideBaseline)->RangeMultiplier(4)->Range(16, 1024)->Complexity();
