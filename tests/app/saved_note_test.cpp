// A finished build says in the status bar where it saved the parts and the
// assembly, without a click and without holding up the next edit or build.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <filesystem>

#include "OVLibFile.h"
#include "SavedNote.h"
#include "running_cad_window.h"

using namespace apptest;

namespace {
using SavedNote = MainWindowTest;

void finishStages(RecordingFrameWnd* wnd) {
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR1_DONE);
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR2_DONE);
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_END);
}

bool noteShown(RecordingFrameWnd* wnd) {
  return wnd->Find(L"savednote")->IsVisible() && !wnd->Find(L"statustext")->IsVisible();
}
}  // namespace

TEST(SavedBuildNote, NamesTheFolderOrBothFolders) {
  struct Row {
    LPCTSTR parts, assembly, note;
  } rows[] = {
      {L"/opt/gear", L"/opt/gear", L"已保存齿轮零件和装配体：/opt/gear"},
      {L"/opt/gear/bin", L"/home/user", L"已保存齿轮零件：/opt/gear/bin；装配体：/home/user"},
      {L"/opt/gear/bin", L"", L"已保存齿轮零件：/opt/gear/bin；装配体"},
      {L"", L"", L"已保存齿轮零件和装配体"},
  };
  for (const Row& r : rows) EXPECT_EQ(SavedBuildNote(r.parts, r.assembly), r.note);
}

TEST_F(SavedNote, AFinishedBuildSaysWhereItSavedAndTheFormStaysFree) {
  EXPECT_FALSE(noteShown(wnd));
  const QImage before = wnd->Painted(wnd->Find(L"statusbar"));
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  finishStages(wnd);
  ASSERT_TRUE(noteShown(wnd));
  const std::wstring note = SavedBuildNote(OVLib::getFileNameDir(), OVLib::getCurrentworkDir());
  EXPECT_EQ(wnd->Find(L"savednote")->GetText(), note.c_str());
  EXPECT_EQ(wnd->Find(L"savednote")->GetToolTip(), note.c_str());
  wnd->Manager().UpdateLayout();
  EXPECT_NE(wnd->Painted(wnd->Find(L"statusbar")), before) << "the note is painted";
  // Nothing to close: no tip, and the next edit loads at once.
  EXPECT_EQ(wnd->TakeShowTips(), 0);
  EXPECT_FALSE(wnd->Find(L"tipxml")->IsVisible());
  EXPECT_TRUE(wnd->LoadAllowed());
  EXPECT_TRUE(wnd->Find(L"VL_Left")->IsEnabled());
  Validate({{L"GEditUI_x1", L"0.3"}});
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.xn, 0.3);
  // The next build starts, and its note is yet to come.
  const size_t stages = wnd->stages.size();
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  EXPECT_EQ(wnd->stages.size(), stages + 1);
  EXPECT_FALSE(noteShown(wnd));
  EXPECT_TRUE(wnd->Find(L"statustext")->IsVisible());
}

TEST_F(SavedNote, AFailedBuildSaysNothingSaved) {
  wnd->NotifyClick(wnd->Find(L"Button_Part"));
  wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_GEAR1_DONE);
  wnd->Send(WM_BUILD_STAGE, OVLib::BuildFaultWParam(BUILD_FAILED_GEAR2, BUILD_FAULT_SAVE), BUILD_STAGE_END);
  EXPECT_FALSE(noteShown(wnd));
  EXPECT_EQ(wnd->TakeShowTips(), 1);
}

namespace {
// The executable in a folder of its own, below the working folder.
class SavedNoteOfARealBuild : public RunningCadWindow {
 protected:
  void SetUp() override {
    RunningCadWindow::SetUp();
    std::filesystem::create_directory(folder.path() / "bin");
    win32::SetModuleFileNameForTest(folder.wide("bin/gearapp"));
  }
  QWidget* host() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == QStringLiteral("TOLP") && w->isVisible()) return w;
    return nullptr;
  }
  void key(Qt::Key k, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(host(), &down);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(host(), &up);
    skintest::ProcessEvents();
  }
};
}  // namespace

TEST_F(SavedNoteOfARealBuild, AKeyboardOnlyBuildSavesAndSaysWhere) {
  ASSERT_NE(host(), nullptr);
  // The title bar's two buttons and the sixteen stops of the parameters.
  for (int i = 0; i < 19; ++i) key(Qt::Key_Tab, QStringLiteral("\t"));
  ASSERT_EQ(wnd->Manager().GetFocus(), wnd->Find(L"Button_Part"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_FALSE(buildEnded());
  ASSERT_TRUE(runUntil([&] { return buildEnded(); })) << "the build did not end";
  skintest::ProcessEvents();
  EXPECT_TRUE(wnd->TipText().IsEmpty()) << testing::PrintToString(wnd->TipText().str());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "bin" / "高精度齿轮1.SLDPRT"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "bin" / "高精度齿轮2.SLDPRT"));
  EXPECT_TRUE(saved("齿轮无侧隙装配体.SLDASM").is_object());
  ASSERT_TRUE(noteShown(wnd));
  EXPECT_EQ(wnd->Find(L"savednote")->GetText().str(),
            L"已保存齿轮零件：" + folder.wide("bin") + L"；装配体：" + folder.wide());
}
