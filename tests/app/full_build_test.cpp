// One click of the build button, with the CAD program running, builds and
// saves both gear parts and their assembly.
#include "running_cad_window.h"

using namespace apptest;

namespace {
using FullBuild = RunningCadWindow;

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
  // message.
  ASSERT_TRUE(runUntil([&] { return buildEnded(); })) << "the build did not end";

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

TEST_F(FullBuild, ReadOnlyTemplatesBuildLikeTheUsersOwn) {
  // A user who does not own the shipped templates may only read them.
  for (const auto& [preference, shipped, name] :
       {std::tuple{8L, cad::DefaultPartTemplate(), "part.prtdot"},
        std::tuple{9L, cad::DefaultAssemblyTemplate(), "assembly.asmdot"}}) {
    std::filesystem::copy_file(std::filesystem::path(win32::Utf8FromWide(shipped)), folder.path() / name);
    std::filesystem::permissions(folder.path() / name, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    setTemplate(preference, folder.wide(name));
  }
  skintest::ShownMessageBoxes().clear();
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  ASSERT_TRUE(runUntil([&] { return buildEnded(); })) << "the build did not end";
  EXPECT_TRUE(skintest::ShownMessageBoxes().empty());
  for (const char* file : {"高精度齿轮1.SLDPRT", "高精度齿轮2.SLDPRT", "齿轮无侧隙装配体.SLDASM"})
    EXPECT_TRUE(saved(file).is_object()) << file;
}
