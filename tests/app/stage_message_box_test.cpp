// A build stage's worker asks for a message box (here: the part template
// is missing). The box is a real modal box of the toolkit, shown by the GUI
// thread while the worker waits for its answer; closing the main window
// meanwhile takes the window away at once, and the program ends when the
// stage does.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "running_cad_window.h"

using namespace apptest;

namespace {
const QString kMissingPartTemplate = QStringLiteral("SolidWorks零件默认模板不存在！");

class StageMessageBox : public RunningCadWindow {
 protected:
  void SetUp() override {
    RunningCadWindow::SetUp();
    DuiLib::CPaintManagerUI::SetInstance(nullptr);  // the toolkit's own presenter again
    setTemplate(8, folder.wide("no-such-template.prtdot"));
  }
  void TearDown() override {
    skintest::UseRecordingMessageBoxes();
    RunningCadWindow::TearDown();
  }
  static QMessageBox* shownBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
  // Presses the box's OK as the user would; the box's text and whether it
  // lived on the GUI thread are noted.
  void answer(QMessageBox* box) {
    boxText = box->text();
    boxOnGuiThread = box->thread() == QApplication::instance()->thread();
    boxModal = box->isModal();
    box->button(QMessageBox::Ok)->click();
  }

  QString boxText;
  bool boxOnGuiThread = false;
  bool boxModal = false;
};
}  // namespace

TEST_F(StageMessageBox, IsShownByTheGuiThreadWhileTheWorkerWaitsThenTheStageGoesOn) {
  skintest::Click(hwnd, wnd->Find(L"Button_Part"));
  ASSERT_TRUE(runUntil([] { return shownBox() != nullptr; })) << "no box";
  // The worker is held by the box: the stage has not ended.
  EXPECT_EQ(win32::RunningThreadCount(), 1);
  skintest::ProcessEvents();
  EXPECT_FALSE(buildEnded());
  answer(shownBox());
  EXPECT_EQ(boxText, kMissingPartTemplate);
  EXPECT_TRUE(boxOnGuiThread);
  EXPECT_TRUE(boxModal);
  // Answered, the worker ends its stage, which reports the failure.
  ASSERT_TRUE(runUntil([&] { return buildEnded(); })) << "the stage did not end";
  EXPECT_TRUE(runUntil([] { return win32::RunningThreadCount() == 0; }));
  EXPECT_EQ(wnd->stages.size(), 1u);
}

TEST_F(StageMessageBox, ClosingTheMainWindowMeanwhileTakesItAwayAtOnceAndEndsWithTheStage) {
  // Closed by its close button (the quit request that ends the program's
  // loop) or by the window system (the window is destroyed).
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "close button" : "system close");
    if (!byButton) {
      TearDown();
      SetUp();
    }
    skintest::Click(hwnd, wnd->Find(L"Button_Part"));
    ASSERT_TRUE(runUntil([] { return shownBox() != nullptr; })) << "no box";
    if (byButton) {
      wnd->NotifyClick(wnd->Find(L"close"));
    } else {
      wnd->Send(WM_CLOSE, 0, 0);
    }
    // The program's loop ends on either; then the entry deletes the window
    // object, whose storage the worker still uses. The user answers the box
    // while that goes on.
    EXPECT_EQ(wnd->ShowModal(), 0u);
    bool goneWhileBoxUp = false, workerStillWaiting = false;
    QTimer::singleShot(0, [&] {
      goneWhileBoxUp = !IsWindow(hwnd) && !IsWindowVisible(hwnd);
      workerStillWaiting = win32::RunningThreadCount() == 1;
      if (QMessageBox* box = shownBox()) answer(box);
    });
    delete wnd;
    wnd = nullptr;
    EXPECT_TRUE(goneWhileBoxUp);
    EXPECT_TRUE(workerStillWaiting);
    EXPECT_EQ(boxText, kMissingPartTemplate);
    EXPECT_EQ(win32::RunningThreadCount(), 0) << "the object outlived the stage";
    EXPECT_EQ(shownBox(), nullptr);
    skintest::ForgetQuit();
  }
}
