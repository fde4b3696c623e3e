/*
 * Exercises the mode in which the program reads one line of a text file, puts its value into the
 * form and logs it. A line holds a number, a selector for the field and a value; the global
 * Test_Textline chooses the line and then takes over the number read. The fixture gives each test
 * an empty folder posing as the executable's, and WriteInput and Log handle the two files there.
 * The last tests follow the mode through the build buttons, where the range checks are off until
 * the ordinary build button is pressed.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_test_support.h"
#include "win32/strings.h"

using namespace apptest;

namespace {
// The program seems to run from a fresh folder, where the test files live.
class TestDataMode : public MainWindowTest {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "gearapp-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be writable and holds the real folder
    // name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    win32::SetModuleFileNameForTest((folder / "gearapp").wstring());
    // A global that keeps its value between tests, so each test starts again at the first line.
    Test_Textline = 0;
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    win32::SetModuleFileNameForTest(L"");
    // With an error_code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The stream is a temporary: it replaces earlier content and is closed at the end of the
  // statement, so the step that follows reads a complete file.
  void WriteInput(const std::string& text) { std::ofstream(folder / "swTestDataRead.txt") << text; }
  std::string Log() {
    std::ifstream in(folder / "swTestDataWrite.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool HasLog() { return std::filesystem::exists(folder / "swTestDataWrite.txt"); }

  std::filesystem::path folder;
};
}  // namespace

TEST_F(TestDataMode, TheLineOfTheCurrentNumberGoesIntoTheFormAndTheLog) {
  WriteInput("7,2,25\n3,1,9\n");
  wnd->RunTestDataStep();
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"25");
  EXPECT_EQ(Test_Textline, 7);
  EXPECT_EQ(Log(), std::string(17, ' ') + "7\t\t25\n");

  // The first step left 7 here, which is past the end of this file; 1 picks the second line,
  // "3,1,9".
  Test_Textline = 1;
  wnd->RunTestDataStep();
  EXPECT_EQ(wnd->Text(L"GEditUI_m1"), L"9");
  EXPECT_EQ(Log(), std::string(17, ' ') + "7\t\t25\n" + std::string(17, ' ') + "3\t\t9\n") << "appended";
}

TEST_F(TestDataMode, EachSelectorWritesItsFields) {
  struct Row {
    const char* line;
    std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> fields;
  } rows[] = {
      {"0,1,3.5", {{L"GEditUI_m1", L"3.5"}}},
      {"0,2,40.7", {{L"GEditUI_z1", L"40"}}},
      {"0,3,-0.25", {{L"GEditUI_x1", L"-0.25"}}},
      {"0,4,22.5", {{L"GEditUI_alpha1", L"22.5"}}},
      {"0,5,0.8", {{L"GEditUI_hax1", L"0.8"}, {L"GEditUI_hax2", L"0.8"}}},
      {"0,6,0.3", {{L"GEditUI_cx1", L"0.3"}, {L"GEditUI_cx2", L"0.3"}}},
  };
  // These lines have no line break, so an unterminated last line must be read too. 40.7 teeth
  // become 40, and selectors 5 and 6 fill the fields of both gears.
  for (const Row& r : rows) {
    WriteInput(r.line);
    Test_Textline = 0;
    wnd->RunTestDataStep();
    for (auto& [name, text] : r.fields) EXPECT_EQ(wnd->Text(name), text) << r.line;
  }
}

TEST_F(TestDataMode, AnUnknownSelectorChangesNoFieldButIsLogged) {
  WriteInput("4,9,1.5\n");
  wnd->RunTestDataStep();
  EXPECT_EQ(wnd->Text(L"GEditUI_m1"), L"2.1");
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"31");
  EXPECT_EQ(Log(), std::string(17, ' ') + "4\t\t1.5\n");
}

TEST_F(TestDataMode, AMissingFileAShortFileOrAShortLineDoNothing) {
  wnd->RunTestDataStep();
  EXPECT_FALSE(HasLog());

  WriteInput("1,2,25\n");
  Test_Textline = 3;
  wnd->RunTestDataStep();
  EXPECT_EQ(Test_Textline, 3);

  WriteInput("1,2\n");
  Test_Textline = 0;
  wnd->RunTestDataStep();
  EXPECT_EQ(Test_Textline, 0);
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"31");
  EXPECT_FALSE(HasLog());
}

TEST_F(TestDataMode, ATestStepBuildsOnePartWithoutChecksAndStops) {
  WriteInput("0,1,60\n");  // a module outside the form's range
  wnd->NotifyClick(wnd->Find(L"Button_Part2"));
  EXPECT_TRUE(Test_b);
  EXPECT_TRUE(wnd->LoadAllowed()) << "no check fails in test mode";
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.mn, 60);
  ASSERT_EQ(wnd->stages.size(), 1u);
  EXPECT_EQ(wnd->stages[0].kind, kStageKindGear);
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled()) << "the panel stays enabled";

  // The line's own number was 0, so the 1 expected next comes from this message and not from the
  // file.
  wnd->Send(WM_BUILD_STAGE, 1, BUILD_STAGE_GEAR1_DONE);
  EXPECT_EQ(Test_Textline, 1);
  EXPECT_EQ(wnd->stages.size(), 1u) << "with the limit 0 one part is built";
}

TEST_F(TestDataMode, AfterATestStepEditsLoadWithoutChecksUntilTheBuildButton) {
  // No input file was written, yet the click still switches the checks off, so the face width of
  // 1000.5 reaches the library.
  wnd->NotifyClick(wnd->Find(L"Button_Part2"));
  Validate({{L"GEditUI_b2", L"1000.5"}});
  EXPECT_TRUE(wnd->LoadAllowed());
  EXPECT_DOUBLE_EQ(wnd->Library().gear2Parameter.faceWidth, 1000.5);

  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  EXPECT_FALSE(Test_b);
  EXPECT_FALSE(wnd->LoadAllowed()) << "the build button checks again";
}
