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

#include "cad/standin.h"
#include "duilib/UIManager.h"
#include "swCOMFun0.h"
#include "win32/messagebox.h"
#include "win32/messages.h"
#include "win32/process.h"
#include "win32/process_gui.h"
#include "win32/strings.h"
#include "win32/threads.h"

using namespace OVLib;

namespace {
constexpr int kCadVersion = 20;

struct Pair {
  double m, z1, z2, x1, x2, b, betaDeg;
};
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

// The program's side of a build: COM, a window that takes the stage
// messages, the executable's folder (where the parts are saved) and the
// working folder (where the assembly is saved) moved to a fresh temporary
// folder, and message boxes answered at once.
class BuildSession {
 public:
  BuildSession() {
    win32::SetSleepScaleForTest(0);
    CoInitialize(nullptr);
    std::string pattern = (std::filesystem::temp_directory_path() / "orvask-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    std::error_code ec;
    working_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(folder_, ec);
    win32::SetModuleFileNameForTest(win32::WideFromUtf8((folder_ / "gearapp").string()));
    win32::SetMessageBoxPresenter([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    window_ = win32::RegisterMessageTarget([this](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message == WM_BUILD_STAGE) reported_ = lParam;
      return 0;
    });
    oldhwnd = window_;
    Test_b = false;
  }
  ~BuildSession() {
    cad::StopAllApplications();
    oldhwnd = nullptr;
    win32::UnregisterMessageTarget(window_);
    win32::SetMessageBoxPresenter({});
    win32::SetModuleFileNameForTest(L"");
    std::error_code ec;
    std::filesystem::current_path(working_, ec);
    std::filesystem::remove_all(folder_, ec);
    CoUninitialize();
    win32::SetSleepScaleForTest(1);
  }

  // Loads the pair as the form does; false when its check fails.
  bool load(const Pair& p) {
    return object.loadGearParameter(CHANGE_OTHER, p.m, p.z1, p.x1, 20, 1, 0.25, p.b, p.m, p.z2, p.x2, 20, 1, 0.25,
                                    p.b, 0, p.betaDeg, 4e-5) == 0;
  }
  // One stage on its worker thread; the stage it reported. With `serveGui`
  // this thread serves the GUI (the CAD program's windows) while it waits.
  LPARAM stage(int kind) {
    reported_ = 0;
    object.stratThread(kind);
    if (serveGui) DuiLib::CPaintManagerUI::MessageLoopUntil([] { return win32::RunningThreadCount() == 0; });
    else win32::WaitForRunningThreads(INFINITE);
    MSG msg{};
    while (PeekMessageW(&msg, window_, WM_BUILD_STAGE, WM_BUILD_STAGE, PM_REMOVE)) DispatchMessageW(&msg);
    return reported_;
  }
  // The main window's sequence: gear 1, gear 2, the assembly. True when
  // every stage reported what a sound build reports.
  bool buildPair() {
    object.gearParameter = object.gear1Parameter;
    if (stage(1) != BUILD_STAGE_GEAR1_DONE) return false;
    object.gearParameter = object.gear2Parameter;
    if (stage(1) != BUILD_STAGE_GEAR2_DONE) return false;
    return stage(3) == BUILD_STAGE_END;
  }
  bool buildGear1() {
    object.gearParameter = object.gear1Parameter;
    return stage(1) == BUILD_STAGE_GEAR1_DONE;
  }

  swCOMFun0 object;
  bool serveGui = false;

 private:
  std::filesystem::path folder_, working_;
  HWND window_ = nullptr;
  LPARAM reported_ = 0;
};

// The process's GUI on the X server of the environment (DISPLAY), so that
// the CAD program shows its documents while the builds run; not on a
// screen without one. Started once, for every benchmark that shows.
class ScreenSession {
 public:
  ScreenSession() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    DuiLib::CPaintManagerUI::SetInstance(nullptr);
    started_ = true;
  }
  ~ScreenSession() {
    if (started_) DuiLib::CPaintManagerUI::Term();
  }
  bool onScreen() const { return started_ && win32::OnScreenGuiSession() != 0; }
  static ScreenSession& Get() {
    static ScreenSession session;
    return session;
  }

 private:
  bool started_ = false;
};

// Runs build once per iteration, each against a freshly started application;
// `shown`: with its windows on the screen.
void timeBuilds(benchmark::State& state, const Pair& pair, const std::function<bool(BuildSession&)>& build,
                bool shown = false) {
  if (shown && !ScreenSession::Get().onScreen()) {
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
// run of the CAD application, and the growth between them (bytes).
void BM_RepeatedPairBuildMemory(benchmark::State& state) {
  BuildSession session;
  if (!session.load(kPairs[state.range(0)])) {
    state.SkipWithError("the pair's check failed");
    return;
  }
  double afterOne = 0, afterTen = 0;
  for (auto _ : state) {
    cad::StartApplication(kCadVersion);
    for (int build = 1; build <= 10; ++build) {
      if (!session.buildPair()) {
        state.SkipWithError("a stage failed");
        cad::StopApplication(kCadVersion);
        return;
      }
      if (build == 1) afterOne = residentBytes();
    }
    afterTen = residentBytes();
    cad::StopApplication(kCadVersion);
  }
  state.counters["rss_after_1"] = benchmark::Counter(afterOne, benchmark::Counter::kDefaults,
                                                     benchmark::Counter::kIs1024);
  state.counters["rss_growth_1_to_10"] = benchmark::Counter(afterTen - afterOne, benchmark::Counter::kDefaults,
                                                            benchmark::Counter::kIs1024);
}
BENCHMARK(BM_RepeatedPairBuildMemory)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pair")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
}  // namespace
