// The main window with the CAD program running and its build stages started
// in the library as in the program, in a fresh working folder that is also
// the executable's folder (where the parts and the assembly are saved).
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app_test_support.h"
#include "cad/standin.h"
#include "temp_folder.h"

namespace apptest {

class RunningCadWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.narrow().empty());
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());  // the assembly is saved under its bare name
    win32::SetModuleFileNameForTest(folder.wide("gearapp"));
    win32::SetSleepScaleForTest(0);
    ASSERT_TRUE(cad::StartApplication(24));
    MainWindowTest::SetUp();
    wnd->record = false;
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    cad::StopAllApplications();
    win32::SetSleepScaleForTest(1);
    win32::SetModuleFileNameForTest(L"");
    std::filesystem::current_path(previousFolder);
  }
  nlohmann::json saved(const std::string& name) {
    std::ifstream in(folder.path() / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  // A user preference of the running CAD program: 8 the default part
  // template, 9 the default assembly template.
  void setTemplate(LONG preference, const std::wstring& path) {
    CoInitialize(nullptr);  // the test thread's own use of COM, for this call
    struct Uninitialize {
      ~Uninitialize() { CoUninitialize(); }
    } uninitialize;
    CLSID clsid{};
    ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"SldWorks.Application.24", &clsid)));
    CComPtr<IUnknown> unknown;
    ASSERT_TRUE(SUCCEEDED(GetActiveObject(clsid, nullptr, &unknown)));
    CComPtr<ISldWorks> app;
    unknown.QueryInterface(&app);
    ASSERT_TRUE(app);
    VARIANT_BOOL ok = VARIANT_FALSE;
    app->SetUserPreferenceStringValue(preference, CComBSTR(path.c_str()), &ok);
  }
  // Lets the GUI thread and the stages' workers run until done() holds. The
  // deadline only keeps a broken build from hanging the suite.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      skintest::ProcessEvents();
      win32::WaitForRunningThreads(10);
    }
    return true;
  }
  bool buildEnded() { return wnd->Find(L"VL_Left")->IsEnabled(); }

  TempFolder folder;
  std::filesystem::path previousFolder;
};

}  // namespace apptest
