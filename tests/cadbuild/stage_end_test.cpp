/*
 * Checks how a build stage ends: the file it saves, the message and outcome it posts, and what it
 * gives back. startStage opens a part and fills the lists, then end hands every reference to
 * swReturn, which saves, reports and clears them. The expect helpers then look at the application
 * from outside, through fresh references. Test mode and gear number have to be set before end,
 * because the file name and the reported stage depend on them.
 */
#include <unistd.h>

#include <filesystem>

#include "cad_build_session.h"

namespace cadbuild_test {
namespace {

class StageEnd : public CadBuildSession {
 protected:
  // A part document as a build stage has it when it ends.
  void startStage() {
    ASSERT_TRUE(object->swCreatePartFile(doc, ext, view, feature));
    doc->get_SketchManager(&sketchManager);
    addSketch(doc);
    object->Fun_FeatureList(doc, L"DaDfSketch", nullptr);
    // One node in each list gives the stage end something to free; with empty lists the later
    // checks for a null head would prove nothing.
    object->curveList.LinksCreatAdd();
    object->involuteList.LinksCreatAdd();
    object->transitList.LinksCreatAdd();
  }
  // The call returns true for a failed stage too, so success or failure shows only in the file
  // name, the message and the outcome.
  void end(bool ok, bool assembly = false) {
    EXPECT_TRUE(object->swReturn(doc, ext, view, feature, sketchManager, segment, ok, true, assembly));
  }
  void expectEverythingReleased() {
    EXPECT_FALSE(doc || ext || view || feature || sketchManager || segment);
    EXPECT_FALSE(object->swApp);
    EXPECT_FALSE(object->flankSegment);
    EXPECT_EQ(object->swAppUnknown, nullptr);
    EXPECT_EQ(object->curveList.head, nullptr);
    EXPECT_EQ(object->involuteList.head, nullptr);
    EXPECT_EQ(object->transitList.head, nullptr);
    EXPECT_EQ(object->featureList.head, nullptr);
    // Has to come before the CoInitialize below, which would make it true again. S_OK there
    // confirms the same thing, as an already initialised thread would get S_FALSE.
    EXPECT_FALSE(win32::ComInitializedOnThisThread());
    // Only the running object is left, held by the running-object table alone.
    EXPECT_EQ(cad::LiveObjectCount(), 1);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    CComPtr<IUnknown> running;
    ASSERT_EQ(GetActiveObject(cad::ApplicationClassId(20), nullptr, &running), S_OK);
    // One reference belongs to the running-object table and one to the local pointer; a third
    // would be a leak from the stage.
    EXPECT_EQ(references(running), 2u);
  }
  void expectPreferencesRestored() {
    CComPtr<ISldWorks> app = attach(20);
    for (LONG id : {1, 2, 29}) {
      // Starts at the opposite of the expected value, so a call that writes nothing can't pass.
      VARIANT_BOOL on = VARIANT_FALSE;
      app->GetUserPreferenceToggle(id, &on);
      EXPECT_EQ(on, VARIANT_TRUE) << id;
    }
    LONG value = 0;
    app->GetUserPreferenceIntegerValue(95, &value);
    EXPECT_EQ(value, 1);
    app->GetUserPreferenceIntegerValue(94, &value);
    EXPECT_EQ(value, 3);
  }
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
  CComPtr<ISketchManager> sketchManager;
  CComPtr<ISketchSegment> segment;
};

struct NamingCase {
  const char* what;
  bool testMode;
  int gearNo;
  bool ok;
  const char* file;
  LPARAM stage;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.what; }

class PartStageEnd : public StageEnd, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(PartStageEnd, SavesUnderTheStageNameAndReports) {
  const NamingCase& c = GetParam();
  Test_b = c.testMode;
  // The 7 turns up in the file names of the test-mode cases only.
  Test_Textline = 7;
  startStage();
  object->gearParameter.gearNo = c.gearNo;
  end(c.ok);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / c.file)) << c.file;
  // Exactly one entry, so neither a temporary file nor a second name is left beside the saved
  // part.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  // A failed part reports BUILD_STAGE_END in place of its gear's done message, so no further stage
  // follows from it.
  EXPECT_EQ(takeStageMessages(), std::vector<LPARAM>{c.stage});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{c.ok ? BUILD_STAGE_OK : failure(c.gearNo, BUILD_FAULT_MODELLING)});
  EXPECT_EQ(object->saveErrors, 0);
  expectEverythingReleased();
  expectPreferencesRestored();
  // The saved document keeps what was built and stays open for the assembly.
  nlohmann::json saved = nlohmann::json::parse(folder.readBytes(c.file), nullptr, false);
  EXPECT_EQ(saved["features"].back()["name"], "DaDfSketch");
  CComPtr<ISldWorks> app = attach(20);
  CComPtr<IModelDoc2> open;
  // Open documents are looked up by title, which is the file name up to its last dot.
  std::string title = std::string(c.file).substr(0, std::string(c.file).rfind('.'));
  app->GetOpenDocumentByName(CComBSTR(TempFolder::toWide(title).c_str()), &open);
  EXPECT_TRUE(open);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PartStageEnd,
    ::testing::Values(NamingCase{"Gear1Done", false, 1, true, "高精度齿轮1.SLDPRT", BUILD_STAGE_GEAR1_DONE},
                      NamingCase{"Gear2Done", false, 2, true, "高精度齿轮2.SLDPRT", BUILD_STAGE_GEAR2_DONE},
                      NamingCase{"Gear1Failed", false, 1, false, "高精度齿轮1_失败.SLDPRT", BUILD_STAGE_END},
                      NamingCase{"TestModeDone", true, 2, true, "0-齿轮7.SLDPRT", BUILD_STAGE_GEAR2_DONE},
                      NamingCase{"TestModeFailed", true, 1, false, "齿轮7.SLDPRT", BUILD_STAGE_END}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StageEnd, TheAssemblyIsSavedUnderItsBareNameAndEndsTheBuild) {
  // A bare name resolves against the working directory. Keeping that apart from the parts folder
  // shows which of the two the assembly went to.
  TempFolder working;
  workIn(working.path());
  // Test mode and gear number 1 are set to show that neither affects the assembly's name or
  // message.
  Test_b = true;
  startStage();
  object->gearParameter.gearNo = 1;
  end(true, true);
  EXPECT_TRUE(std::filesystem::is_regular_file(working.path() / "齿轮无侧隙装配体.SLDASM"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_EQ(takeStageMessages(), std::vector<LPARAM>{BUILD_STAGE_END});
  expectEverythingReleased();
}

TEST_F(StageEnd, WithoutAnApplicationNothingIsSavedAndTheBuildEnds) {
  cad::StopAllApplications();
  EXPECT_FALSE(object->swCreatePartFile(doc, ext, view, feature));
  object->curveList.LinksCreatAdd();
  end(false);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_EQ(takeStageMessages(), std::vector<LPARAM>{BUILD_STAGE_END});
  EXPECT_EQ(outcomes, std::vector<WPARAM>{failure(BUILD_FAILED_GEAR2, BUILD_FAULT_MODELLING)});
  EXPECT_EQ(object->curveList.head, nullptr);
  EXPECT_FALSE(win32::ComInitializedOnThisThread());
  // Zero here, against one in the other tests, because the application object itself has been
  // stopped.
  EXPECT_EQ(cad::LiveObjectCount(), 0);
}

TEST_F(StageEnd, TheConfigureCallsSetAndRestoreThePreferences) {
  ASSERT_TRUE(object->GetswApp());
  // Restoring first gives a known start whatever GetswApp left behind, so the change seen below
  // comes from SetConfigure.
  object->RestoreConfigure();
  object->SetConfigure();
  CComPtr<ISldWorks> app = attach(20);
  VARIANT_BOOL on = VARIANT_TRUE;
  app->GetUserPreferenceToggle(29, &on);
  EXPECT_EQ(on, VARIANT_FALSE);
  object->RestoreConfigure();
  app->GetUserPreferenceToggle(29, &on);
  EXPECT_EQ(on, VARIANT_TRUE);
  LONG value = 0;
  app->GetUserPreferenceIntegerValue(95, &value);
  EXPECT_EQ(value, 1);
  object->CloseswApp();
}

}  // namespace
}  // namespace cadbuild_test
