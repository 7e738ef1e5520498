#pragma once

// Paired rounds: a measured operation and its baseline timed in turn, round after round, in one
// process, the order swapped every round. The figure quoted is the median of the per-round
// ratios, which holds while the machine's speed drifts under other work; each side's median time
// is reported beside it. When every pair has run, the program prints a table of the pairs by
// size with the growth exponent of each measured time (log of the time's growth over log of the
// size's growth), so linearity reads as an exponent near 1. The times are wall times; the
// thread's processor time is taken beside them and its ratio and exponent shown too, since on a
// loaded machine a side's wall time also holds the time it waited for a processor.
//
// A pair is one benchmark of one iteration (register it with PairArgs); its rounds run inside.
// Rounds: --rounds=N on the command line (default 5), after one warm-up of each side; a side of
// less than 20 ms runs several times a round.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Seconds of wall time and of the thread's processor time.
struct Took
{
    double wall = 0;
    double cpu = 0;
};

// One side of a pair: runs once and answers the time its work took, so that set-up and clean-up
// that are not the work stay out of the time.
using Timed = std::function<Took()>;

inline Took now()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    Took t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    t.cpu = static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    return t;
}

// The time the call takes.
template <class F>
Took timeOf(F&& f)
{
    const Took t0 = now();
    f();
    const Took t1 = now();
    Took t;
    t.wall = t1.wall - t0.wall;
    t.cpu = t1.cpu - t0.cpu;
    return t;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

struct PairResult
{
    std::string path;                                                      // what is measured
    std::string baseline;                                                  // what it is measured against
    long long n = 0;                                                       // the size
    double opSec = 0, baseSec = 0, ratio = 0, ratioMin = 0, ratioMax = 0;  // wall time
    double opCpu = 0, cpuRatio = 0;  // the thread's processor time of the measured side, its ratio
    double goal = 0;                 // the ratio the path must stay within (0: none)
};

inline std::vector<PairResult>& results()
{
    static std::vector<PairResult> r;
    return r;
}

inline int& rounds()
{
    static int n = 5;
    return n;
}

// The rounds of one pair. The benchmark's time is the median of the measured side.
inline void runPair(benchmark::State& st, const char* szPath, const char* szBaseline, long long n,
                    double goal, const Timed& op, const Timed& base)
{
    for (auto _ : st) {
        // The warm-up; a side that takes less than kMinRound runs as many times as it needs in a
        // round, the other as often, and a round's time is that of one run.
        const double kMinRound = 0.02;
        const double tFirst = std::min(op().wall, base().wall);
        const int nRuns =
            tFirst > 0 && tFirst < kMinRound ? static_cast<int>(std::ceil(kMinRound / tFirst)) : 1;
        auto repeated = [&](const Timed& side) {
            Took t;
            for (int k = 0; k < nRuns; ++k) {
                const Took one = side();
                t.wall += one.wall / nRuns;
                t.cpu += one.cpu / nRuns;
            }
            return t;
        };
        std::vector<double> a, b, r, ac, rc;
        for (int i = 0; i < rounds() && !st.error_occurred(); ++i) {
            Took ta, tb;
            if (i % 2 == 0) {
                ta = repeated(op);
                tb = repeated(base);
            } else {
                tb = repeated(base);
                ta = repeated(op);
            }
            a.push_back(ta.wall);
            b.push_back(tb.wall);
            r.push_back(tb.wall > 0 ? ta.wall / tb.wall : 0.0);
            ac.push_back(ta.cpu);
            rc.push_back(tb.cpu > 0 ? ta.cpu / tb.cpu : 0.0);
        }
        if (st.error_occurred() || a.empty()) {
            st.SetIterationTime(0);
            continue;
        }
        st.SetIterationTime(median(a));
        PairResult res;
        res.path = szPath;
        res.baseline = szBaseline;
        res.n = n;
        res.opSec = median(a);
        res.baseSec = median(b);
        res.ratio = median(r);
        res.ratioMin = *std::min_element(r.begin(), r.end());
        res.ratioMax = *std::max_element(r.begin(), r.end());
        res.opCpu = median(ac);
        res.cpuRatio = median(rc);
        res.goal = goal;
        st.counters["base_ms"] = res.baseSec * 1e3;
        st.counters["ratio"] = res.ratio;
        st.counters["cpu_ratio"] = res.cpuRatio;
        if (goal > 0) st.counters["goal"] = goal;
        results().push_back(res);
    }
    st.counters["size"] = static_cast<double>(n);
}

// A pair's registration: one iteration (the rounds run inside it), timed by runPair.
inline void PairArgs(benchmark::internal::Benchmark* b, std::initializer_list<long long> sizes)
{
    for (long long n : sizes) b->Arg(n);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Takes --rounds=N out of the arguments; call before benchmark::Initialize.
inline void parseRounds(int* argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            const int n = std::atoi(argv[i] + 9);
            if (n > 0) rounds() = n;
            continue;
        }
        argv[out++] = argv[i];
    }
    *argc = out;
}

// The table of every pair that ran: sizes in rows under each path, the growth exponent of the
// measured time from the smallest size and from the size before, then the same by processor
// time.
inline void printTable(FILE* f)
{
    if (results().empty()) return;
    std::fprintf(f, "\npaired rounds: %d a pair, median of the per-round ratios\n", rounds());
    std::fprintf(f, "%-26s %6s %11s %-12s %11s %7s %13s %4s %6s %9s %8s %9s %8s\n", "path", "size",
                 "measured", "baseline", "ms", "ratio", "min-max", "goal", "within", "exp first", "exp prev",
                 "cpu ratio", "cpu exp");
    std::vector<std::string> order;
    std::map<std::string, std::vector<const PairResult*>> byPath;
    for (const PairResult& r : results()) {
        if (!byPath.count(r.path)) order.push_back(r.path);
        byPath[r.path].push_back(&r);
    }
    for (const std::string& path : order) {
        std::vector<const PairResult*>& rows = byPath[path];
        std::sort(rows.begin(), rows.end(),
                  [](const PairResult* a, const PairResult* b) { return a->n < b->n; });
        for (size_t i = 0; i < rows.size(); ++i) {
            const PairResult& r = *rows[i];
            auto exponent = [&](const PairResult& from, bool bCpu) {
                const double t0 = bCpu ? from.opCpu : from.opSec, t1 = bCpu ? r.opCpu : r.opSec;
                if (from.n == r.n || t0 <= 0 || t1 <= 0) return std::string("-");
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.2f",
                              std::log(t1 / t0) / std::log(double(r.n) / double(from.n)));
                return std::string(buf);
            };
            char range[32], goal[16] = "-", cpuRatio[16];
            std::snprintf(range, sizeof range, "%.2f-%.2f", r.ratioMin, r.ratioMax);
            if (r.goal > 0) std::snprintf(goal, sizeof goal, "%g", r.goal);
            std::snprintf(cpuRatio, sizeof cpuRatio, "%.2fx", r.cpuRatio);
            std::fprintf(f, "%-26s %6lld %8.1f ms %-12s %8.1f ms %6.2fx %13s %4s %6s %9s %8s %9s %8s\n",
                         path.c_str(), r.n, r.opSec * 1e3, r.baseline.c_str(), r.baseSec * 1e3, r.ratio,
                         range, goal, r.goal <= 0 ? "-" : (r.ratio <= r.goal ? "yes" : "NO"),
                         exponent(*rows[0], false).c_str(), i ? exponent(*rows[i - 1], false).c_str() : "-",
                         cpuRatio, exponent(*rows[0], true).c_str());
        }
    }
}

// The program keeps the memory it frees. glibc otherwise hands the top of its heap back to the
// system whenever enough of it lies free, and what follows pays the page faults to take it back:
// a regeneration of 10,000 fittings records about 190 MB, and a side that ran after the heap had
// been trimmed took half a second longer (some 50,000 faults), so the pair's per-round ratios
// swung between 0.3 and 7 with the order of the rounds alone. Both sides run on memory the
// program already holds, as the baselines read into buffers already touched. The counted heap
// figures (operator new's bytes, mallinfo2's bytes in use) do not change with it, and the
// processes a pair starts get the system's default.
// Setting the trim threshold also stops glibc raising its threshold for taking a block straight
// from the system (from 128 KB, to the largest block freed, up to 32 MB), and a block taken so is
// given back when freed. So the threshold is set at that top: a block of up to 32 MB (a DXF text,
// the binary form's read window) comes from the heap the program keeps. Left at 128 KB, each open
// faulted its large blocks in afresh wherever the heap had no room for them: after the opens of the
// binary form, the open of the 1,000-object DXF took 62 ms instead of 38.
inline void keepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// The program's main: the benchmarks, then the table.
inline int runMain(int argc, char** argv)
{
    keepFreedMemory();
    parseRounds(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(stdout);
    return 0;
}

}  // namespace bench
