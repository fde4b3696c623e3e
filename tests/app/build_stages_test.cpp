#include <atomic>
#include <filesystem>

#include "ParameterChecks.h"
#include "app_test_support.h"
#include "win32/process.h"
#include "win32/strings.h"

using namespace apptest;

namespace {
using BuildStages = MainWindowTest;
}  // namespace

// Follows a whole successful build. Each done message must start exactly one further stage with
// the form still disabled, and only the end message after the assembly enables it again without
// adding a stage.
TEST_F(BuildStages, OneRequestBuildsGearOneThenGearTwoThenTheAssembly) {
  CGEditUI* panelField = wnd->Field(L"GEditUI_m1");
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  ASSERT_EQ(wnd->stages.size(), 1u);
  EXPECT_EQ(wnd->stages[0].kind, kStageKindGear);
  EXPECT_TRUE(SameRecord(wnd->stages[0].working, wnd->Library().gear1Parameter));
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_FALSE(panelField->IsEnabled());
  EXPECT_FALSE(wnd->Find(L"Button_Part")->IsEnabled());

  // SendMessageW returns after the window has handled the message, so the next stage can be
  // checked straight away.
  wnd->Send(WM_BUILD_STAGE, 1, BUILD_STAGE_GEAR1_DONE);
  ASSERT_EQ(wnd->stages.size(), 2u);
  EXPECT_EQ(wnd->stages[1].kind, kStageKindGear);
  EXPECT_TRUE(SameRecord(wnd->stages[1].working, wnd->Library().gear2Parameter));
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());

  wnd->Send(WM_BUILD_STAGE, 1, BUILD_STAGE_GEAR2_DONE);
  ASSERT_EQ(wnd->stages.size(), 3u);
  EXPECT_EQ(wnd->stages[2].kind, kStageKindAssembly);
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());

  wnd->Send(WM_BUILD_STAGE, 1, BUILD_STAGE_END);
  EXPECT_EQ(wnd->stages.size(), 3u);
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_TRUE(panelField->IsEnabled());
}

// The end message arrives while gear 1 is still the current stage, so neither gear 2 nor the
// assembly may start.
TEST_F(BuildStages, AFailedStageEndsTheBuildAndEnablesTheForm) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  wnd->Send(WM_BUILD_STAGE, 1, BUILD_STAGE_END);
  EXPECT_EQ(wnd->stages.size(), 1u);
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
}

// The failed stage and its cause come in wParam; the user reads them in
// one line of the tip panel, not under "参数受限：". A save that failed names
// the folder: the program's for the parts, the working folder for the
// assembly.
TEST_F(BuildStages, AFailedStageIsToldInTheTipPanel) {
  const std::wstring workingFolder = win32::WideFromUtf8(std::filesystem::current_path().string());
  struct Case {
    int stage, fault;
    std::wstring text;
  } cases[] = {
      {BUILD_FAILED_GEAR1, BUILD_FAULT_SAVE, L"齿轮1保存失败：无法写入文件夹 /opt/齿轮"},
      {BUILD_FAILED_GEAR2, BUILD_FAULT_SAVE, L"齿轮2保存失败：无法写入文件夹 /opt/齿轮"},
      {BUILD_FAILED_ASSEMBLY, BUILD_FAULT_SAVE, L"装配体保存失败：无法写入文件夹 " + workingFolder},
      {BUILD_FAILED_GEAR2, BUILD_FAULT_TOOTH_SOLID, L"齿轮2建模失败：轮齿实体创建失败"},
      {BUILD_FAILED_GEAR1, BUILD_FAULT_TOOTH_CHECK, L"齿轮1建模失败：齿廓检查未通过"},
      {BUILD_FAILED_ASSEMBLY, BUILD_FAULT_COMPONENTS, L"装配体建模失败：找不到齿轮零件"},
      {BUILD_FAILED_ASSEMBLY, BUILD_FAULT_MATE, L"装配体建模失败：装配配合失败"},
      {BUILD_FAILED_ASSEMBLY, BUILD_FAULT_PITCH_POINT, L"装配体建模失败：啮合点定位失败"},
      {BUILD_FAILED_GEAR2, BUILD_FAULT_PITCH_POINT, L"齿轮2建模失败：啮合点定位失败"},
      {BUILD_FAILED_GEAR1, BUILD_FAULT_THREAD, L"齿轮1建模失败：无法启动建模线程"},
      {BUILD_FAILED_GEAR2, BUILD_FAULT_NO_CAD, L"齿轮2建模失败：未找到运行中的SolidWorks"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    win32::SetModuleFileNameForTest(L"/opt/齿轮/gearapp");
    skintest::Click(hwnd, wnd->Find(L"Button_Part"));
    wnd->Send(WM_BUILD_STAGE, OVLib::BuildFaultWParam(c.stage, c.fault), BUILD_STAGE_END);
    EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
    EXPECT_EQ(wnd->TipText(), c.text.c_str());
    skintest::ProcessEvents();
    EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
    EXPECT_EQ(wnd->Text(L"TipREdit"), c.text.c_str());
    EXPECT_FALSE(wnd->Find(L"TipLimitLabel")->IsVisible());
    EXPECT_EQ(wnd->stages.size(), 1u);
    win32::SetModuleFileNameForTest(L"");
  }
}

TEST_F(BuildStages, AFinishedAssemblyShowsNoTip) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR1_DONE);
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR2_DONE);
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_END);
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  // Looks for posted tip messages as well as tip text, so a tip still waiting in the queue would
  // also fail the test.
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  EXPECT_TRUE(wnd->TipText().IsEmpty());
}

TEST_F(BuildStages, AStageWhoseThreadCannotStartGivesTheFormBack) {
  wnd->record = false;
  // One failure is planned, meant for the thread of the first stage.
  win32::FailThreadCreationsForTest(1);
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  // Clears a failure that was not used up, so it cannot hit a later test.
  win32::FailThreadCreationsForTest(0);
  // The limit of 200 rounds turns a form that never comes back into a failed check instead of a
  // hang.
  for (int i = 0; i < 200 && !wnd->Find(L"VL_Left")->IsEnabled(); ++i) skintest::ProcessEvents();
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_EQ(wnd->TipText(), L"齿轮1建模失败：无法启动建模线程");
}

TEST_F(BuildStages, UnknownStagesAreAcceptedAndIgnored) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  // Neither value may advance or end the build: the count stays at one stage and the form stays
  // disabled.
  for (LPARAM stage : {0, 4}) EXPECT_EQ(wnd->Send(WM_BUILD_STAGE, 1, stage), 0);
  EXPECT_EQ(wnd->stages.size(), 1u);
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
}

TEST_F(BuildStages, AnInvalidFieldShowsItsTipAndNothingIsBuilt) {
  wnd->Field(L"GEditUI_b1")->SetText(L"1000.5");
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  EXPECT_EQ(wnd->TipText(), paramcheck::kFaceWidthMessage);
  EXPECT_TRUE(wnd->stages.empty());
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.faceWidth, 10) << "the last load stays";
  skintest::ProcessEvents();
  EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
}

TEST_F(BuildStages, TheBuildPassesTheChangeCodeOfTheLastEdit) {
  wnd->Field(L"GEditUI_a")->SetText(L"89");
  wnd->NotifyTextChanged(wnd->Find(L"GEditUI_a"));
  EXPECT_EQ(wnd->Text(L"GEditUI_a"), L"89");
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  // Change code 3 again: the shifts follow the typed centre distance.
  EXPECT_DOUBLE_EQ(wnd->stages[0].working.centreDistance, 89);
}

TEST_F(BuildStages, TheLastReportedEditDecidesWhetherTheBuildTakesTheTypedCentreDistance) {
  // Each row's edits are reported; then the centre distance is retyped
  // without a report. Only change code 3 makes the build take that text;
  // shifts fitted to 89 come back through the form's six digits.
  struct Row {
    // Reported in this order, and the last one sets the code. After GEditUI_a and then GEditUI_b1
    // the code is CHANGE_OTHER, so the build keeps the 89 loaded by the first report and ignores
    // the retyped 89.5.
    std::initializer_list<LPCTSTR> reported;
    int code;
    double centreDistance;
  } rows[] = {
      {{}, 0, 88.2},
      {{L"GEditUI_a"}, OVLib::CHANGE_CENTRE_DISTANCE, 89.5},
      {{L"GEditUI_a", L"GEditUI_b1"}, OVLib::CHANGE_OTHER, 89},
      {{L"GEditUI_x2"}, OVLib::CHANGE_X2, 88.2},
      {{L"GEditUI_a", L"GEditUI_x2"}, OVLib::CHANGE_X2, 89},
  };
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    // This text is what a reported edit loads; with no report it is never taken and the build
    // stays at 88.2.
    wnd->Field(L"GEditUI_a")->SetText(L"89");
    for (LPCTSTR name : r.reported) wnd->NotifyTextChanged(wnd->Find(name));
    wnd->Field(L"GEditUI_a")->SetText(L"89.5");
    wnd->NotifyClick(wnd->Find(L"Button_Part"));
    EXPECT_EQ(wnd->LastChangeCode(), r.code) << r.reported.size();
    ASSERT_EQ(wnd->stages.size(), 1u);
    EXPECT_NEAR(wnd->stages[0].working.centreDistance, r.centreDistance, 1e-4) << r.reported.size();
  }
}

TEST_F(BuildStages, TheHiddenTestButtonCannotBeClicked) {
  // Uses a simulated mouse click because NotifyClick would report a click even on a hidden button.
  skintest::Click(hwnd, wnd->Find(L"Button_Part2"));
  EXPECT_FALSE(Test_b);
  EXPECT_TRUE(wnd->stages.empty());
}

TEST_F(BuildStages, WithoutAReachableCadProgramTheBuildEndsAndTheFormIsEnabledAgain) {
  wnd->record = false;
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  // Holds even if the worker has already finished, since its posted message is not handled until
  // events are processed.
  EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled());
  // The stage's worker posts its message before it ends.
  win32::WaitForRunningThreads(INFINITE);
  // Waiting for the worker only ensures that its message is in the queue; this call delivers it.
  skintest::ProcessEvents();
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  EXPECT_EQ(wnd->stages.size(), 1u);
}

namespace {
// Written by the worker and read by the test's thread, hence atomic.
std::atomic<bool> workerDone{false};

// Stands for a stage's worker: it uses the library object for a while.
DWORD SlowStage(LPVOID parameter) {
  auto* library = static_cast<OVLib::swCOMFun0*>(parameter);
  Sleep(300);
  // Touches the library after the sleep, so the object must outlive the closing of the window, and
  // the flag is set only after this last use.
  library->gearParameter.z += 1;
  workerDone = true;
  return 0;
}
}  // namespace

TEST_F(BuildStages, ClosingTheWindowDuringAStageWaitsForItsWorker) {
  workerDone = false;
  HANDLE thread = CreateThread(nullptr, 0, SlowStage, &wnd->Library(), 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Closing the handle does not stop the thread; from here on the worker is tracked only by the
  // running count.
  CloseHandle(thread);
  DestroyWindow(hwnd);
  delete wnd;
  // Keeps TearDown from deleting the window object a second time.
  wnd = nullptr;
  // Already true here only if destroying the window or deleting its object waited for the worker,
  // which sleeps first.
  EXPECT_TRUE(workerDone);
  EXPECT_EQ(win32::RunningThreadCount(), 0);
}
