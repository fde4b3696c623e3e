// What a build stage reports and leaves on disk when something fails: the
// stage message names the failed stage and its cause, and a good file of
// an earlier build is never replaced by a failed one.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "stage_session.h"

namespace cadbuild_test {
namespace {

namespace fs = std::filesystem;

class StageOutcome : public BuildStages {
 protected:
  // The refusals and thread failures are held outside the fixture. One that a stage didn't use up
  // would hit the next test, so all are set back to zero before the base class tears down.
  void TearDown() override {
    for (const char* kind : {"Extrusion", "Sweep", "CircularPattern"}) cad::RefuseFeaturesForTest(kind, 0);
    win32::FailThreadCreationsForTest(0);
    BuildStages::TearDown();
  }
  static std::string failedPart(int gear) { return "高精度齿轮" + std::to_string(gear) + "_失败.SLDPRT"; }
};

TEST_F(StageOutcome, AReadOnlyFolderFailsTheSaveEvenForAPrivilegedProcess) {
  loadPair();
  // A privileged process normally passes over permission bits, so a plain attempt to write could
  // succeed there. The save has to fail in that case as well.
  ASSERT_EQ(chmod(folder.narrow().c_str(), 0555), 0);
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_SAVE)});
  // Write permission is given back so that the temporary folder can be removed afterwards.
  chmod(folder.narrow().c_str(), 0755);
  EXPECT_TRUE(folderEntries().empty());
  EXPECT_EQ(cad::LiveObjectCount(), 1);
}

// A small file system of its own over folder, filled up. Only a child
// process enters the private mount namespace, so the test process keeps
// the mounts every other test sees.
std::string fillSmallDisk(const std::string& folder) {
  if (unshare(CLONE_NEWNS) != 0) return std::string("no private mount namespace: ") + std::strerror(errno);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=300k") != 0)
    return std::string("no tmpfs mount: ") + std::strerror(errno);
  std::ofstream filler(std::filesystem::path(folder) / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  return "";
}

// What the child that built on the full disk saw, passed back through a pipe
// line by line: why it could not fill a disk (empty when it could), whether a
// check of the stage failed, the stage messages, the outcomes, the folder's entries.
struct FullDiskRun {
  std::string why;
  bool stageChecksFailed = false;
  std::vector<LPARAM> stages;
  std::vector<WPARAM> outcomes;
  std::vector<std::string> entries;
};

template <class T>
std::string joined(const std::vector<T>& values) {
  std::string line;
  for (const T& v : values) line += std::to_string(v) + " ";
  return line;
}

template <class T>
std::vector<T> split(const std::string& line) {
  std::vector<T> values;
  std::istringstream in(line);
  for (T v; in >> v;) values.push_back(v);
  return values;
}

TEST_F(StageOutcome, AFullDiskFailsTheSaveAndLeavesNothingBehind) {
  loadPair();
  TempFolder disk;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    std::string report = fillSmallDisk(disk.narrow()) + "\n";
    if (report == "\n") {
      win32::SetModuleFileNameForTest(disk.wide("gearapp"));
      const std::vector<LPARAM> stages = runStage(1);
      report += std::string(HasFailure() ? "1" : "0") + "\n" + joined(stages) + "\n" + joined(outcomes) + "\n";
      for (const auto& e : fs::directory_iterator(disk.path())) report += e.path().filename().string() + "\n";
    }
    const bool sent = write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  FullDiskRun run;
  std::istringstream lines(report);
  std::getline(lines, run.why);
  if (!run.why.empty()) GTEST_SKIP() << run.why;
  std::string line;
  std::getline(lines, line);
  run.stageChecksFailed = line != "0";
  std::getline(lines, line);
  run.stages = split<LPARAM>(line);
  std::getline(lines, line);
  run.outcomes = split<WPARAM>(line);
  while (std::getline(lines, line)) run.entries.push_back(line);

  EXPECT_FALSE(run.stageChecksFailed);
  EXPECT_EQ(run.stages, std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(run.outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_SAVE)});
  EXPECT_EQ(run.entries, std::vector<std::string>{"filler"});
}

TEST_F(StageOutcome, ARefusedSweepFailsTheHelicalPart) {
  // A helix angle of 15 degrees makes the tooth a sweep along the helix, so the refusal below hits
  // the tooth itself.
  loadPair(15);
  cad::RefuseFeaturesForTest("Sweep", 1);
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_SOLID)});
  EXPECT_EQ(folderEntries(), std::vector<std::string>{failedPart(1)});
  std::vector<std::string> names = savedFeatureNames(failedPart(1));
  // The root body was built and is kept in the failed file, while the tooth and the pattern that
  // would repeat it are absent.
  EXPECT_TRUE(contains(names, "Df_Extrusion"));
  EXPECT_FALSE(contains(names, "GearCurves_Swept"));
  EXPECT_FALSE(contains(names, "GearCircularPattern"));
}

TEST_F(StageOutcome, ARefusedPatternFailsThePartAndNamesNothingAfterIt) {
  loadPair();
  cad::RefuseFeaturesForTest("CircularPattern", 1);
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_PATTERN)});
  EXPECT_EQ(folderEntries(), std::vector<std::string>{failedPart(1)});
  nlohmann::json part = saved(failedPart(1));
  // The axis must keep its own name and kind: the name meant for the refused pattern must not land
  // on the feature before it.
  ASSERT_NE(featureNamed(part, "Axis1"), nullptr);
  EXPECT_EQ((*featureNamed(part, "Axis1"))["kind"], "axis");
  EXPECT_EQ(featureNamed(part, "GearCircularPattern"), nullptr);
}

TEST_F(StageOutcome, AFailedBuildKeepsTheGoodPartOfTheBuildBefore) {
  loadPair();
  ASSERT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_GEAR1_DONE});
  const std::string good = folder.readBytes("高精度齿轮1.SLDPRT");
  ASSERT_FALSE(good.empty());

  cad::RefuseFeaturesForTest("Extrusion", 1);  // the tooth's extrusion
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_SOLID)});
  // Compared as a plain condition so that a mismatch doesn't print two whole part files.
  EXPECT_TRUE(folder.readBytes("高精度齿轮1.SLDPRT") == good);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"高精度齿轮1.SLDPRT", failedPart(1)}));
  EXPECT_FALSE(contains(savedFeatureNames(failedPart(1)), "GearCurves_Extrusion"));
  // The good part is still the open document of that name.
  CComPtr<ISldWorks> app = attach(20);
  CComPtr<IModelDoc2> open;
  app->GetOpenDocumentByName(CComBSTR(L"高精度齿轮1"), &open);
  ASSERT_TRUE(open);
  // The pattern tells the two documents apart, as the failed part stopped at its tooth.
  EXPECT_NE(featureNamed(describe(open), "GearCircularPattern"), nullptr);
}

TEST_F(StageOutcome, WithoutTheExecutablesFolderNothingIsSavedAnywhere) {
  // An empty folder joined to the file name with a slash would point into the root directory, so
  // that is where a stray file is looked for.
  const fs::path inRoot = fs::path("/") / fs::path(std::string("高精度齿轮1.SLDPRT"));
  ASSERT_FALSE(fs::exists(inRoot));
  // Too long a path for the module-name buffer: the folder is unknown.
  win32::SetModuleFileNameForTest(L"/" + std::wstring(300, L'd') + L"/gearapp");
  loadPair();
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR1, BUILD_FAULT_NO_FOLDER)});
  EXPECT_FALSE(fs::exists(inRoot));
  EXPECT_TRUE(folderEntries().empty());
  EXPECT_EQ(cad::LiveObjectCount(), 1);
}

TEST_F(StageOutcome, AStageWhoseThreadCannotStartStillEndsTheBuild) {
  loadPair();
  // Stage 1 builds whichever gear is in the working record. With gear 2 there, the outcome has to
  // name gear 2 although the stage number is the same.
  object->gearParameter = object->gear2Parameter;
  win32::FailThreadCreationsForTest(3);
  EXPECT_EQ(runStage(1), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR2, BUILD_FAULT_THREAD)});
  EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_ASSEMBLY, BUILD_FAULT_THREAD)});
  // The unused kind has no stage to end.
  EXPECT_TRUE(runStage(2).empty());
  EXPECT_TRUE(folderEntries().empty());
}

TEST_F(StageOutcome, AnAssemblyWithoutItsPartsFails) {
  loadPair();
  // No part stage has run, so there is nothing to insert. The assembly is still saved, under its
  // failed name.
  EXPECT_EQ(runStage(3), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_ASSEMBLY, BUILD_FAULT_COMPONENTS)});
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"齿轮无侧隙装配体_失败.SLDASM"});
}

struct Point {
  double x, y, z;
};
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// A point of a part placed as the assembly's component places it.
Point placed(const nlohmann::json& component, const nlohmann::json& position) {
  // The nine rotation values are stored row by row, so r[3 * i] starts row i, and the translation
  // is added after turning. With rows (0, -1, 0), (1, 0, 0), (0, 0, 1) and translation (0.06, 0,
  // 0), the point (0.02, 0, 0) lands at (0.06, 0.02, 0).
  const auto& r = component["rotation"];
  const auto& t = component["translation"];
  double p[3] = {position[0].get<double>(), position[1].get<double>(), position[2].get<double>()};
  double w[3];
  for (int i = 0; i < 3; ++i)
    w[i] = r[3 * i].get<double>() * p[0] + r[3 * i + 1].get<double>() * p[1] + r[3 * i + 2].get<double>() * p[2] +
           t[i].get<double>();
  return {w[0], w[1], w[2]};
}

// The pitch point of a part's pitch sketch, in the assembly.
Point pitchPoint(const nlohmann::json& part, const nlohmann::json& component) {
  const nlohmann::json* sketch = featureNamed(part, "PitchDiameter");
  if (sketch)
    for (const auto& p : (*sketch)["sketch"]["points"])
      if (p["name"] == "Point3") return placed(component, p["position"]);
  // ASSERT macros can't be used in a function that returns a value, so the failure is recorded and
  // the origin returned to let the test go on.
  ADD_FAILURE() << "no pitch point";
  return {0, 0, 0};
}

TEST_F(StageOutcome, EachBuildAssemblesTheDocumentsItMade) {
  const std::vector<std::vector<LPARAM>> built = {
      {BUILD_STAGE_GEAR1_DONE}, {BUILD_STAGE_GEAR2_DONE}, {BUILD_STAGE_END}};
  CComPtr<ISldWorks> app = attach(20);
  const double m = 2, z2 = 40;
  // Changing the tooth count and then going back shows that each assembly takes the parts just
  // built, not those of either earlier build.
  for (double z1 : {20.0, 25.0, 20.0}) {
    loadPair(0, z1);
    ASSERT_EQ(runBuild(), built) << z1;
    EXPECT_EQ(outcomes, std::vector<WPARAM>{BUILD_STAGE_OK});
    // The earlier build's documents were closed: memory stays flat.
    LONG open = 0;
    app->GetDocumentCount(&open);
    // Two parts and the assembly, the same number after each round.
    EXPECT_EQ(open, 3) << z1;
    EXPECT_EQ(cad::LiveObjectCount(), 1);

    const nlohmann::json part1 = saved("高精度齿轮1.SLDPRT"), part2 = saved("高精度齿轮2.SLDPRT");
    const nlohmann::json assembly = saved("齿轮无侧隙装配体.SLDASM");
    EXPECT_EQ((*featureNamed(part1, "GearCircularPattern"))["parameters"]["instances"], z1);
    ASSERT_EQ(assembly["components"].size(), 2u);
    const nlohmann::json& c1 = assembly["components"][0];
    const nlohmann::json& c2 = assembly["components"][1];
    EXPECT_EQ(c1["document"], "高精度齿轮1");
    // Unshifted gears mesh on their reference circles, r = m z / 2, a = r1 + r2;
    // this build's pitch points meet where the circles touch.
    const double r1 = m * z1 / 2000, r2 = m * z2 / 2000;
    // The gear's axis runs through the part's origin, so placing the origin gives a point on the
    // axis in the assembly.
    const Point axis1 = placed(c1, nlohmann::json::array({0, 0, 0}));
    const Point axis2 = placed(c2, nlohmann::json::array({0, 0, 0}));
    // For 20 teeth this is 0.02 + 0.04 = 0.06 m, for 25 it is 0.065 m. A shift of one gear along
    // its axis would lengthen the distance and fail too.
    EXPECT_NEAR(distance(axis1, axis2), r1 + r2, 1e-9) << z1;
    const Point p1 = pitchPoint(part1, c1), p2 = pitchPoint(part2, c2);
    EXPECT_NEAR(distance(p1, p2), 0, 1e-9) << z1;
    // The two radii add up to the whole centre distance, so a shared point at r1 from one axis and
    // r2 from the other can only lie on the line between them.
    EXPECT_NEAR(distance(p1, axis1), r1, 1e-9) << z1;
    EXPECT_NEAR(distance(p2, axis2), r2, 1e-9) << z1;
  }
}

}  // namespace
}  // namespace cadbuild_test
