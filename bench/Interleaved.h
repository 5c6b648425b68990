// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every benchmark here measures a subject against its floor (the least any
// program doing the same job can do: the plain system calls on the same
// bytes) in one run, so that both see the same machine at the same moment:
// they alternate, round after round (the one going first alternates too),
// and each is reported by its median and minimum per call. The ratio of the
// medians is the figure; the goal says how far above its floor a subject may
// be.
//
//   void BM_Load(benchmark::State& state) {
//       bench::Interleave(state, [&] { Load(); }, [&] { PlainRead(); }, 2.0);
//   }
//   VANTREL_PAIR(BM_Load);
//
// Besides Google Benchmark's own table every pair prints one line
//   @ratio <name> <subject us> <floor us> <ratio> <ratio of minimums> <goal> <met>
// (tab-separated) that bench/ratios.sh collects.

#include <benchmark/benchmark.h>
#include <sys/statfs.h>
#include <time.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Need.h"

namespace bench {

// How many rounds a pair runs, and how long one side of a round lasts at
// least (fast subjects are called several times in a row for that).
struct Rounds {
    int rounds = 21;
    double sideSeconds = 0.002;
    // Measures the processor time of this process instead of the time that
    // passes (for waits, where what counts is how little they compute).
    bool cpuTime = false;
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

inline double Min(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

inline double Now(bool cpuTime) {
    if (cpuTime) {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds for `calls` calls of `f`.
inline double Time(const std::function<void()>& f, int calls, bool cpuTime = false) {
    const double start = Now(cpuTime);
    for (int i = 0; i < calls; ++i) {
        f();
    }
    return Now(cpuTime) - start;
}

// Calls of `f` that last at least `seconds` (one call already run as a warm-up).
inline int CallsFor(const std::function<void()>& f, double seconds) {
    const double once = std::max(Time(f, 1), 1e-9);
    return std::max(1, static_cast<int>(seconds / once));
}

struct PairResult {
    double subjectMedian = 0;  // seconds per call
    double subjectMin = 0;
    double floorMedian = 0;
    double floorMin = 0;
    double Ratio() const { return floorMedian > 0 ? subjectMedian / floorMedian : 0; }
    double MinRatio() const { return floorMin > 0 ? subjectMin / floorMin : 0; }
};

// The same for sides that measure themselves: each call returns the seconds
// that count (a program's start until its window shows, say).
inline PairResult MeasureTimedPair(const std::function<double()>& subject,
                                   const std::function<double()>& floor, int rounds) {
    std::vector<double> s;
    std::vector<double> f;
    subject();  // warm-up: the files in the page cache, the libraries loaded
    floor();
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            s.push_back(subject());
            f.push_back(floor());
        } else {
            f.push_back(floor());
            s.push_back(subject());
        }
    }
    return {Median(s), Min(s), Median(f), Min(f)};
}

// The measurement itself, without Google Benchmark around it.
inline PairResult MeasurePair(const std::function<void()>& subject,
                              const std::function<void()>& floor, Rounds rounds = {}) {
    const int subjectCalls = CallsFor(subject, rounds.sideSeconds);
    const int floorCalls = CallsFor(floor, rounds.sideSeconds);
    std::vector<double> s;
    std::vector<double> f;
    for (int r = 0; r < rounds.rounds; ++r) {
        const bool cpu = rounds.cpuTime;
        if (r % 2 == 0) {
            s.push_back(Time(subject, subjectCalls, cpu) / subjectCalls);
            f.push_back(Time(floor, floorCalls, cpu) / floorCalls);
        } else {
            f.push_back(Time(floor, floorCalls, cpu) / floorCalls);
            s.push_back(Time(subject, subjectCalls, cpu) / subjectCalls);
        }
    }
    return {Median(s), Min(s), Median(f), Min(f)};
}

// The name of the pair running (set by VANTREL_PAIR).
inline std::string& CurrentName() {
    static std::string name;
    return name;
}

// Reports a pair measured for the benchmark `state` (registered with
// VANTREL_PAIR). `goal` 0: no goal, only the ratio is shown.
inline void Report(benchmark::State& state, const PairResult& r, double goal) {
    const bool met = goal <= 0 || r.Ratio() <= goal;
    state.counters["floor_us"] = r.floorMedian * 1e6;
    state.counters["ratio"] = r.Ratio();
    state.counters["ratio_min"] = r.MinRatio();
    if (goal > 0) {
        state.counters["goal"] = goal;
        state.counters["met"] = met ? 1 : 0;
    }
    std::printf("@ratio\t%s\t%.1f\t%.1f\t%.3f\t%.3f\t%s\t%s\n", CurrentName().c_str(),
                r.subjectMedian * 1e6, r.floorMedian * 1e6, r.Ratio(), r.MinRatio(),
                goal > 0 ? std::to_string(goal).substr(0, 4).c_str() : "-",
                goal > 0 ? (met ? "yes" : "NO") : "-");
    std::fflush(stdout);
}

// Runs the pair once for the benchmark `state` and reports it.
inline void Interleave(benchmark::State& state, const std::function<void()>& subject,
                       const std::function<void()>& floor, double goal = 0, Rounds rounds = {}) {
    PairResult r;
    for (auto _ : state) {
        r = MeasurePair(subject, floor, rounds);
        state.SetIterationTime(r.subjectMedian);
    }
    Report(state, r, goal);
}

// The same for a subject whose goal is a time of its own rather than a ratio
// (a redraw within one frame): met when the subject's median is at most
// `seconds`; the goal column shows it as "<16ms".
inline void InterleaveWithin(benchmark::State& state, const std::function<void()>& subject,
                             const std::function<void()>& floor, double seconds,
                             Rounds rounds = {}) {
    PairResult r;
    for (auto _ : state) {
        r = MeasurePair(subject, floor, rounds);
        state.SetIterationTime(r.subjectMedian);
    }
    const bool met = r.subjectMedian <= seconds;
    state.counters["floor_us"] = r.floorMedian * 1e6;
    state.counters["ratio"] = r.Ratio();
    state.counters["ratio_min"] = r.MinRatio();
    state.counters["goal_us"] = seconds * 1e6;
    state.counters["met"] = met ? 1 : 0;
    std::printf("@ratio\t%s\t%.1f\t%.1f\t%.3f\t%.3f\t<%.0fms\t%s\n", CurrentName().c_str(),
                r.subjectMedian * 1e6, r.floorMedian * 1e6, r.Ratio(), r.MinRatio(), seconds * 1e3,
                met ? "yes" : "NO");
    std::fflush(stdout);
}

// The same for sides that measure themselves (MeasureTimedPair).
inline void InterleaveTimed(benchmark::State& state, const std::function<double()>& subject,
                            const std::function<double()>& floor, double goal, int rounds) {
    PairResult r;
    for (auto _ : state) {
        r = MeasureTimedPair(subject, floor, rounds);
        state.SetIterationTime(r.subjectMedian);
    }
    Report(state, r, goal);
}

// A folder on a real disk for benchmarks whose floor syncs: fsync on tmpfs
// costs nothing and would flatter the subject. VANTREL_BENCH_DIR names it;
// otherwise a folder beside the running program (the build folder). A tmpfs
// folder ends the run.
inline const std::string& DiskFolder() {
    static QTemporaryDir dir([] {
        const char* given = std::getenv("VANTREL_BENCH_DIR");
        const QString base =
            given != nullptr && *given != '\0' ? QFile::decodeName(given) : QStringLiteral(".");
        return base + QStringLiteral("/vantrel-bench-XXXXXX");
    }());
    static const std::string folder = [] {
        const std::string path = QFile::encodeName(dir.path()).toStdString();
        struct statfs info {};
        constexpr long kTmpfsMagic = 0x01021994;
        if (!dir.isValid() || statfs(path.c_str(), &info) != 0 ||
            static_cast<long>(info.f_type) == kTmpfsMagic) {
            std::fprintf(stderr, "%s is no folder on a disk: set VANTREL_BENCH_DIR to one\n",
                         path.c_str());
            std::abort();
        }
        return path;
    }();
    return folder;
}

}  // namespace bench

// Registers a pair: one iteration (the rounds are inside), the subject's
// median as its time.
#define VANTREL_PAIR(fn)                                                 \
    [[maybe_unused]] ::benchmark::internal::Benchmark* const fn##_pair = \
        ::benchmark::RegisterBenchmark(#fn,                              \
                                       [](::benchmark::State& state) {   \
                                           ::bench::CurrentName() = #fn; \
                                           fn(state);                    \
                                       })                                \
            ->Iterations(1)                                              \
            ->UseManualTime()                                            \
            ->Unit(::benchmark::kMicrosecond)
