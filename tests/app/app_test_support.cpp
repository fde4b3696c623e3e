/*
 * Drives the program's main window for tests: it creates the window, feeds it notifications and
 * messages, and records the build stages it asks for. The MainWindowTest fixture makes a new
 * window before a test and removes it afterwards.
 */
#include "app_test_support.h"

#include <cstring>


namespace apptest {

namespace {
class RichEditAsNumberField : public ::testing::Environment {
 public:
  void SetUp() override { CGEditUI::RegisterForRichEdit(); }
};
// The comma expression makes the registration part of a constant's initializer, so it happens
// before the tests run; GoogleTest takes ownership of the environment object.
const bool registered = (::testing::AddGlobalTestEnvironment(new RichEditAsNumberField), true);
}  // namespace

HWND RecordingFrameWnd::CreateMain() {
  return Create(nullptr, L"TOLP", 0x10CF0000, 0x100, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                nullptr);
}

void RecordingFrameWnd::NotifyClick(DuiLib::CControlUI* sender) {
  DuiLib::TNotifyUI msg;
  msg.sType = DUI_MSGTYPE_CLICK;
  msg.pSender = sender;
  Notify(msg);
}

void RecordingFrameWnd::NotifyTextChanged(DuiLib::CControlUI* sender) {
  m_PaintManager.SendNotify(sender, DUI_MSGTYPE_TEXTCHANGED);
}

LRESULT RecordingFrameWnd::HitTest(POINT client) {
  POINT screen = client;
  // WM_NCHITTEST carries screen coordinates, while tests give client ones.
  ClientToScreen(m_hWnd, &screen);
  return Send(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

int RecordingFrameWnd::TakeShowTips() {
  int n = 0;
  MSG msg;
  while (PeekMessageW(&msg, m_hWnd, WM_SHOW_TIP, WM_SHOW_TIP, PM_REMOVE)) ++n;
  return n;
}

void RecordingFrameWnd::StartBuildStage(int kind) {
  // Recorded before the real stage can start, so the copy shows the parameters as they were on
  // entry, whatever a worker does to them later.
  stages.push_back({kind, m_swCOM.gearParameter});
  if (!record) CFrameWnd::StartBuildStage(kind);
}

void MainWindowTest::SetUp() {
  wnd = NewZeroed<RecordingFrameWnd>();
  hwnd = wnd->CreateMain();
  ASSERT_NE(hwnd, nullptr);
  wnd->Manager().UpdateLayout();
}

void MainWindowTest::TearDown() {
  // A test may have destroyed the window and set wnd to null itself; deleting null does nothing.
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  delete wnd;
  skintest::ForgetQuit();
}

void MainWindowTest::Validate(std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts) {
  for (auto& [name, text] : texts) wnd->Field(name)->SetText(text);
  wnd->ValidateAndLoadParameters(OVLib::CHANGE_OTHER);
}

bool SameRecord(const OVLib::GearParameters& a, const OVLib::GearParameters& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace apptest
