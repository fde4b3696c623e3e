// What a user waits for after pressing the build button: both parts and the
// assembly built through the library's stages against the CAD stand-in, with
// the stages' deliberate waits scaled to zero. Each iteration starts a fresh
// CAD application, as each of the user's builds may; the memory benchmark
// keeps one running, as one run of the program does.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "build_session.h"
#include "cad/standin.h"
#include "swCOMFun0.h"
#include "win32/messagebox.h"
#include "win32/messages.h"
#include "win32/process.h"
#include "win32/strings.h"
#include "win32/threads.h"

using namespace OVLib;

namespace {
constexpr int kCadVersion = 20;
using bench_build::BuildSession;
using bench_build::Pair;

// 0: the form's default pair; 1: it helical at 15 degrees; 2: it at m = 50;
// 3: the form's largest gears (m 50, z 300, b 1000).
const Pair kPairs[] = {{2.1, 31, 53, 0.2, -0.2, 10, 0},
                       {2.1, 31, 53, 0.2, -0.2, 10, 15},
                       {50, 31, 53, 0.2, -0.2, 10, 0},
                       {50, 300, 300, 0, 0, 1000, 0}};

// Resident memory of the process in bytes. Free pages the allocator still
// holds (its arenas of finished worker threads, the top of a heap) are given
// back first, so the figure is what the builds keep, not what malloc caches.
double residentBytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The most resident memory the process has held since the peak was last
// reset (bytes); resetting lets a benchmark read its own peak.
void resetPeakResident() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
double peakResidentBytes() {
  double kib = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
    std::fclose(f);
  }
  return kib * 1024;
}

// Runs build once per iteration, each against a freshly started application.
// `shown`: with the CAD program's windows on the screen.
void timeBuilds(benchmark::State& state, const Pair& pair, const std::function<bool(BuildSession&)>& build,
                bool shown = false) {
  if (shown && !bench_build::ScreenSession::Get().onScreen()) {
    state.SkipWithError("needs a screen (DISPLAY), e.g. under xvfb-run");
    return;
  }
  BuildSession session;
  session.serveGui = shown;
  if (!session.load(pair)) {
    state.SkipWithError("the pair's check failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    cad::StartApplication(kCadVersion);
    state.ResumeTiming();
    const bool ok = build(session);
    state.PauseTiming();
    cad::StopApplication(kCadVersion);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("a stage failed");
      return;
    }
  }
}

void BM_SpurPairBuild(benchmark::State& state) {
  timeBuilds(state, kPairs[state.range(0)], [](BuildSession& s) { return s.buildPair(); });
}
BENCHMARK(BM_SpurPairBuild)->Arg(0)->Arg(2)->ArgName("pair")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HelicalPairBuild(benchmark::State& state) {
  timeBuilds(state, kPairs[1], [](BuildSession& s) { return s.buildPair(); });
}
BENCHMARK(BM_HelicalPairBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// One gear of the largest pair; the second gear is the same.
void BM_LargestSpurGearBuild(benchmark::State& state) {
  timeBuilds(state, kPairs[3], [](BuildSession& s) { return s.buildGear1(); });
}
BENCHMARK(BM_LargestSpurGearBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same builds while the CAD program shows them in its windows: what the
// windows cost the build (this thread serves the GUI meanwhile).
void BM_SpurPairBuildShown(benchmark::State& state) {
  timeBuilds(state, kPairs[state.range(0)], [](BuildSession& s) { return s.buildPair(); }, true);
}
BENCHMARK(BM_SpurPairBuildShown)->Arg(0)->Arg(2)->ArgName("pair")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestSpurGearBuildShown(benchmark::State& state) {
  timeBuilds(state, kPairs[3], [](BuildSession& s) { return s.buildGear1(); }, true);
}
BENCHMARK(BM_LargestSpurGearBuildShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Resident memory after the first and after the tenth pair build in one
// run of the CAD application, the growth between them, and the most the
// process held while it built them (bytes).
void BM_RepeatedPairBuildMemory(benchmark::State& state) {
  BuildSession session;
  if (!session.load(kPairs[state.range(0)])) {
    state.SkipWithError("the pair's check failed");
    return;
  }
  double afterOne = 0, afterTen = 0, peak = 0;
  for (auto _ : state) {
    residentBytes();  // what earlier benchmarks left is given back before the peak starts
    resetPeakResident();
    cad::StartApplication(kCadVersion);
    for (int build = 1; build <= 10; ++build) {
      if (!session.buildPair()) {
        state.SkipWithError("a stage failed");
        cad::StopApplication(kCadVersion);
        return;
      }
      if (build == 1) afterOne = residentBytes();
    }
    peak = peakResidentBytes();
    afterTen = residentBytes();
    cad::StopApplication(kCadVersion);
  }
  state.counters["rss_after_1"] = benchmark::Counter(afterOne, benchmark::Counter::kDefaults,
                                                     benchmark::Counter::kIs1024);
  state.counters["rss_growth_1_to_10"] = benchmark::Counter(afterTen - afterOne, benchmark::Counter::kDefaults,
                                                            benchmark::Counter::kIs1024);
  state.counters["rss_peak"] = benchmark::Counter(peak, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_RepeatedPairBuildMemory)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->ArgName("pair")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
}  // namespace
