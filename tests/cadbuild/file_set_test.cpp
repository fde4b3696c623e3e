// The files a build leaves: after any build the two parts and the assembly
// are the whole new set or the whole set before; several programs building
// in one folder each find the file they reported saved whole; a template of
// the wrong shape fails its stage.
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "stage_session.h"

namespace cadbuild_test {
namespace {

namespace fs = std::filesystem;
const char* const kSet[] = {"高精度齿轮1.SLDPRT", "高精度齿轮2.SLDPRT", "齿轮无侧隙装配体.SLDASM"};

class FileSet : public BuildStages {
 protected:
  void TearDown() override {
    for (const char* kind : {"Extrusion", "Sweep", "CircularPattern"}) cad::RefuseFeaturesForTest(kind, 0);
    cad::FailNewDocumentsForTest(0, S_OK);
    win32::FailThreadCreationsForTest(0);
    BuildStages::TearDown();
  }
  std::vector<std::string> setBytes() const {
    std::vector<std::string> bytes;
    for (const char* name : kSet)
      bytes.push_back(fs::exists(folder.path() / name) ? folder.readBytes(name) : std::string("(none)"));
    return bytes;
  }
  // The stages of a build as the main window runs them, up to the first
  // that fails; before stage i (0 gear 1, 1 gear 2, 2 assembly) the fault
  // is made ready.
  std::vector<WPARAM> buildWith(int failingStage, const std::function<void()>& fault) {
    std::vector<WPARAM> outcome;
    const int kinds[] = {1, 1, 3};
    for (int i = 0; i < 3; ++i) {
      if (i == 0) object->gearParameter = object->gear1Parameter;
      if (i == 1) object->gearParameter = object->gear2Parameter;
      if (i == failingStage) fault();
      std::vector<LPARAM> stages = runStage(kinds[i]);
      outcome.insert(outcome.end(), outcomes.begin(), outcomes.end());
      if (stages != std::vector<LPARAM>{i == 0 ? BUILD_STAGE_GEAR1_DONE : i == 1 ? BUILD_STAGE_GEAR2_DONE
                                                                          : BUILD_STAGE_END} ||
          outcomes != std::vector<WPARAM>{BUILD_STAGE_OK})
        break;
    }
    return outcome;
  }
  void setTemplate(LONG preference, const std::wstring& path) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    attach(20)->SetUserPreferenceStringValue(preference, CComBSTR(path.c_str()), &ok);
  }
};

struct Failure {
  const char* what;
  int stage;  // 0 gear 1, 1 gear 2, 2 assembly
  std::function<void()> fault;
  WPARAM outcome;
  const char* failedFile;  // nullptr: the stage saved nothing
};

std::vector<Failure> laterFailures() {
  return {
      {"gear 1's tooth", 0, [] { cad::RefuseFeaturesForTest("Extrusion", 1); },
       OVLib::BuildFaultWParam(BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_SOLID), "高精度齿轮1_失败.SLDPRT"},
      {"gear 2's pattern", 1, [] { cad::RefuseFeaturesForTest("CircularPattern", 1); },
       OVLib::BuildFaultWParam(BUILD_FAILED_GEAR2, BUILD_FAULT_PATTERN), "高精度齿轮2_失败.SLDPRT"},
      {"gear 2's thread", 1, [] { win32::FailThreadCreationsForTest(1); },
       OVLib::BuildFaultWParam(BUILD_FAILED_GEAR2, BUILD_FAULT_THREAD), nullptr},
      {"the assembly's document", 2, [] { cad::FailNewDocumentsForTest(20, S_OK); },
       OVLib::BuildFaultWParam(BUILD_FAILED_ASSEMBLY, BUILD_FAULT_NEW_DOCUMENT), nullptr},
      {"the assembly's thread", 2, [] { win32::FailThreadCreationsForTest(1); },
       OVLib::BuildFaultWParam(BUILD_FAILED_ASSEMBLY, BUILD_FAULT_THREAD), nullptr},
  };
}

bool isTemporary(const std::string& name) { return name.size() > 8 && name.substr(name.size() - 8) == ".saving~"; }

// A good build of z1 20, then a build of z1 25 that fails in a stage: the
// three names still hold the first build's files, byte for byte, and the
// failed stage's document went under its failure name.
TEST_F(FileSet, AFailureInAnyStageLeavesThePreviousSetWhole) {
  for (const Failure& f : laterFailures()) {
    // The folder is also the working folder: emptied, not made anew.
    for (const auto& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
    loadPair(0, 20);
    ASSERT_EQ(buildWith(-1, {}), std::vector<WPARAM>(3, BUILD_STAGE_OK)) << f.what;
    const std::vector<std::string> previous = setBytes();

    loadPair(0, 25);
    std::vector<WPARAM> outcome = buildWith(f.stage, f.fault);
    ASSERT_FALSE(outcome.empty()) << f.what;
    EXPECT_EQ(outcome.back(), f.outcome) << f.what;
    EXPECT_EQ(outcome.size(), static_cast<size_t>(f.stage + 1)) << f.what;
    EXPECT_TRUE(setBytes() == previous) << f.what;
    std::vector<std::string> expected(std::begin(kSet), std::end(kSet));
    if (f.failedFile) expected.push_back(f.failedFile);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(), expected) << f.what;
    if (f.failedFile) {
      EXPECT_TRUE(saved(f.failedFile).is_object()) << f.what;
    }
  }
}

// The next good build replaces the whole set; without a build before, a
// failed later stage leaves none of the three names.
TEST_F(FileSet, TheNextGoodBuildReplacesTheWholeSet) {
  loadPair(0, 25);
  ASSERT_EQ(buildWith(1, [] { cad::RefuseFeaturesForTest("CircularPattern", 1); }).back(),
            failure(BUILD_FAILED_GEAR2, BUILD_FAULT_PATTERN));
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"高精度齿轮2_失败.SLDPRT"});

  loadPair(0, 31);
  ASSERT_EQ(buildWith(-1, {}), std::vector<WPARAM>(3, BUILD_STAGE_OK));
  EXPECT_EQ((*featureNamed(saved(kSet[0]), "GearCircularPattern"))["parameters"]["instances"], 31);
  const nlohmann::json assembly = saved(kSet[2]);
  ASSERT_EQ(assembly["components"].size(), 2u);
  EXPECT_EQ(assembly["components"][0]["path"], folder.narrow(kSet[0]));
  EXPECT_EQ(folderEntries().size(), 4u);  // the set and the earlier failure's part
}

// Three programs build different pairs in one folder, a bounded number of
// builds each: every file a stage reported saved was whole when read at
// once, and no temporary file is left.
TEST_F(FileSet, ThreeProgramsBuildingInOneFolderEachSaveWholeFiles) {
  const fs::path builder = fs::read_symlink("/proc/self/exe").parent_path() / "concurrent_builder";
  const std::vector<std::pair<int, int>> pairs = {{20, 40}, {25, 41}, {31, 43}};
  constexpr int kBuilds = 10;
  std::vector<pid_t> children;
  for (const auto& [z1, z2] : pairs) {
    std::vector<std::string> args = {builder.string(), folder.narrow(), std::to_string(z1), std::to_string(z2),
                                     std::to_string(kBuilds)};
    for (const auto& [a, b] : pairs) {
      args.push_back(std::to_string(a));
      args.push_back(std::to_string(b));
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a program read a broken file or failed a stage (see its output)";
  }
  std::vector<std::string> expected(std::begin(kSet), std::end(kSet));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folderEntries(), expected);
  for (const char* name : kSet) EXPECT_TRUE(saved(name).is_object()) << name;
}

// A template with a field of the wrong type fails its stage like a missing
// document, also the assembly's after both parts were saved.
TEST_F(FileSet, AMistypedTemplateFailsItsStage) {
  using nlohmann::json;
  const struct {
    const char* pointer;
    json value;
  } cases[] = {
      {"/format", 5}, {"/features/0/kind", 7}, {"/features/0/plane", 5}, {"/features/1/hidden", "no"},
      {"/features", json::object()}, {"/features/2/plane/origin", json::object()},
  };
  for (const auto& [preference, shipped, stage, kind] :
       {std::tuple{swDefaultTemplatePart, cad::DefaultPartTemplate(), 0, BUILD_FAILED_GEAR1},
        std::tuple{swDefaultTemplateAssembly, cad::DefaultAssemblyTemplate(), 2, BUILD_FAILED_ASSEMBLY}}) {
    for (const auto& c : cases) {
      std::ifstream in(narrow(shipped));
      json t = json::parse(in);
      t[json::json_pointer(c.pointer)] = c.value;
      folder.writeBytes("mistyped.template", t.dump());
      loadPair();
      const std::wstring path = folder.wide("mistyped.template");
      std::vector<WPARAM> outcome =
          buildWith(stage, [&, preference = preference] { setTemplate(preference, path); });
      EXPECT_EQ(outcome.size(), static_cast<size_t>(stage + 1)) << c.pointer;
      EXPECT_EQ(outcome.back(), failure(kind, BUILD_FAULT_NEW_DOCUMENT)) << c.pointer;
      setTemplate(preference, shipped);
    }
  }
  for (const std::string& name : folderEntries()) EXPECT_FALSE(isTemporary(name)) << name;
}

}  // namespace
}  // namespace cadbuild_test
