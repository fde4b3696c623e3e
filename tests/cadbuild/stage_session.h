// Whole build stages on their worker threads, against the CAD application,
// with the working folder moved to the test's folder (where the assembly
// goes under its bare name).
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "cad_build_session.h"

namespace cadbuild_test {

inline const nlohmann::json* featureNamed(const nlohmann::json& doc, const std::string& name) {
  for (const auto& f : doc["features"])
    if (f["name"] == name) return &f;
  return nullptr;
}

class BuildStages : public CadBuildSession {
 protected:
  void SetUp() override {
    CadBuildSession::SetUp();
    workInFolder();
  }
  // m = 2, z 20 (or z1) and 40, no shift, b = 20; gear 1 in the working record.
  void loadPair(double betaDeg = 0, double z1 = 20, double b = 20) {
    ASSERT_EQ(object->loadGearParameter(OVLib::CHANGE_OTHER, 2, z1, 0, 20, 1, 0.25, b, 2, 40, 0, 20, 1, 0.25, b, 0,
                                        betaDeg, 4e-5),
              0);
    object->gearParameter = object->gear1Parameter;
  }
  // Runs one stage on its worker thread and returns its stage messages.
  std::vector<LPARAM> runStage(int kind) {
    EXPECT_FALSE(object->stratThread(kind));
    EXPECT_TRUE(win32::WaitForRunningThreads(INFINITE));
    return takeStageMessages();
  }
  // The three stages as the main window runs them; the messages of each.
  std::vector<std::vector<LPARAM>> runBuild() {
    std::vector<std::vector<LPARAM>> stages;
    object->gearParameter = object->gear1Parameter;
    stages.push_back(runStage(1));
    object->gearParameter = object->gear2Parameter;
    stages.push_back(runStage(1));
    stages.push_back(runStage(3));
    return stages;
  }
  nlohmann::json saved(const std::string& file) {
    return nlohmann::json::parse(folder.readBytes(file), nullptr, false);
  }
  std::vector<std::string> savedFeatureNames(const std::string& file) {
    std::vector<std::string> names;
    nlohmann::json doc = saved(file);
    for (const auto& f : doc["features"]) names.push_back(f["name"]);
    return names;
  }
  static bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace cadbuild_test
