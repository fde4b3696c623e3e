// The program's side of a build for the benchmarks: a pair as the form
// gives it and a session that builds through the library's stages.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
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

namespace bench_build {
using namespace OVLib;

struct Pair {
  double m, z1, z2, x1, x2, b, betaDeg;
};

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

}  // namespace bench_build
