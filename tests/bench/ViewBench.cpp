// Hidden lines: a sphere's edges trimmed against its own covers, and line pieces of another object
// hidden by a sphere. Run: build/default/bin/geom_bench --benchmark_filter=View
//
// Each is measured in paired rounds (BenchPairs.h) beside a baseline of the least work it cannot
// avoid: taking the mesh into eye space and building its covers, which the eye polylines do first;
// one point-in-polygon test per piece and cover, which hiding lines must at least do for every
// pair it examines.

#include <benchmark/benchmark.h>

#include "BenchPairs.h"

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

// Eye-space edges of a sphere with its hidden lines, beside taking it into eye space and building
// its covers.
void BM_ViewEyePolylines(benchmark::State& state)
{
    const CGeomShell s = sphere(state.range(0));
    const CGeomMatrix3d eye;
    auto polylines = [&] {
        return bench::timeOf([&] {
            AcMemArray<CGeomSegm> segms;
            s.getViewportEyePolylines(eye, segms);
            benchmark::DoNotOptimize(segms.asArrayPtr());
        });
    };
    auto covers = [&] {
        return bench::timeOf([&] {
            AcMemArray<CGeomPoint3d> verts;
            AcObjArray<CGeomCover> aCovers;
            s.getViewportEyeVerts(eye, verts);
            s.getViewportEyeCovers(eye, verts, aCovers);
            benchmark::DoNotOptimize(aCovers.asArrayPtr());
        });
    };
    bench::runPair(state, "eye polylines", "eye covers", state.range(0), 0, polylines, covers);
}

// Pieces hidden by a sphere, beside one point-in-polygon test per piece and cover.
void BM_ViewHideLines(benchmark::State& state)
{
    CGeomShell s = sphere(16);
    CGeomViewShell view;
    view.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, s);
    const CGeomPointPairs given = pieces(static_cast<int>(state.range(0)));
    AcMemArray<CGeomPoint3d> verts;
    AcObjArray<CGeomCover> covers;
    s.getViewportEyeVerts(CGeomMatrix3d(), verts);
    s.getViewportEyeCovers(CGeomMatrix3d(), verts, covers);
    auto hide = [&] {
        return bench::timeOf([&] {
            CGeomPointPairs visible(given), hidden;
            view.HideLines(visible, hidden);
            benchmark::DoNotOptimize(hidden.asArrayPtr());
        });
    };
    auto inside = [&] {
        return bench::timeOf([&] {
            int nInside = 0;
            for (int i = 0; i < given.length(); ++i) {
                const CGeomPoint3d mid = CGeomPoint3d::middle(given[i].first, given[i].second);
                for (int j = 0; j < covers.length(); ++j) {
                    const CGeomCover& c = covers[j];
                    if (c.m_aPoints.length() > 2)
                        nInside +=
                            CGeomFunc3d::is_inside(c.m_aPoints.asArrayPtr(), c.m_aPoints.length(),
                                                   c.m_vNormal, mid.project(c, CGeomVector3d::kZAxis), 0);
                }
            }
            benchmark::DoNotOptimize(nInside);
        });
    };
    bench::runPair(state, "hide lines", "inside tests", state.range(0), 0, hide, inside);
}

void polylineSizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {16, 32, 64, 128});
}

void pieceSizes(benchmark::internal::Benchmark* b)
{
    bench::PairArgs(b, {16, 64, 256, 1024});
}

}  // namespace

BENCHMARK(BM_ViewEyePolylines)->Apply(polylineSizes);
BENCHMARK(BM_ViewHideLines)->Apply(pieceSizes);
