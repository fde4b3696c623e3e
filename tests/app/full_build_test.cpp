// One click of the build button, with the CAD program running, builds and
// saves both gear parts and their assembly.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app_test_support.h"
#include "cad/standin.h"
#include "temp_folder.h"

using namespace apptest;

namespace {
class FullBuild : public MainWindowTest {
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
  TempFolder folder;
  std::filesystem::path previousFolder;
};

bool hasFeature(const nlohmann::json& doc, const std::string& name) {
  if (!doc.is_object() || !doc.contains("features")) return false;
  for (const auto& f : doc["features"])
    if (f["name"] == name) return true;
  return false;
}
}  // namespace

TEST_F(FullBuild, OneClickSavesBothPartsAndTheAssembly) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
  // The stages run on workers; the window starts each next one from its
  // message. The deadline only keeps a broken build from hanging the suite.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  while (!wnd->Find(L"VL_Left")->IsEnabled() && std::chrono::steady_clock::now() < deadline) {
    skintest::ProcessEvents();
    win32::WaitForRunningThreads(20);
  }
  ASSERT_TRUE(wnd->Find(L"VL_Left")->IsEnabled()) << "the build did not end";

  const nlohmann::json gear1 = saved("高精度齿轮1.SLDPRT");
  const nlohmann::json gear2 = saved("高精度齿轮2.SLDPRT");
  const nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
  EXPECT_TRUE(hasFeature(gear1, "GearCircularPattern"));
  EXPECT_TRUE(hasFeature(gear2, "GearCircularPattern"));
  ASSERT_TRUE(assembly.is_object());
  EXPECT_EQ(assembly["components"].size(), 2u);
  // The default pair: 31 and 53 teeth.
  for (const auto& [doc, teeth] : {std::pair{&gear1, 31}, std::pair{&gear2, 53}})
    for (const auto& f : (*doc)["features"])
      if (f["name"] == "GearCircularPattern") {
        EXPECT_EQ(f["parameters"]["instances"], teeth);
      }
}
