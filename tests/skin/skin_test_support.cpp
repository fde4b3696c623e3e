/*
 * Sets the toolkit up once per test program and supplies the recording window and the input
 * helpers. The helpers send messages synchronously, so a test can check the result as soon as they
 * return. TestWindow stores what reaches it in its public fields, which tests read and clear.
 */
#include "skin_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace skintest {

namespace {
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    DuiLib::CPaintManagerUI::SetInstance(nullptr);
    UseRecordingMessageBoxes();
  }
  void TearDown() override { DuiLib::CPaintManagerUI::Term(); }
};

// Runs during static initialisation, so linking this file is enough to register the environment.
// The framework owns and deletes the object.
const bool environmentAdded = (::testing::AddGlobalTestEnvironment(new ToolkitEnvironment), true);
}  // namespace

std::vector<ShownMessageBox>& ShownMessageBoxes() {
  // Created on first use, so it does not depend on initialisation order. Entries pile up until a
  // test clears them.
  static std::vector<ShownMessageBox> boxes;
  return boxes;
}

void UseRecordingMessageBoxes() {
  win32::SetMessageBoxPresenter([](HWND, LPCWSTR text, LPCWSTR caption, UINT) {
    ShownMessageBoxes().push_back({text ? text : L"", caption ? caption : L""});
    // Also written to stderr, where a death test can match the text after the process has ended.
    // Answering IDOK at once keeps the caller from waiting.
    std::fprintf(stderr, "%ls\n", text ? text : L"");
    return IDOK;
  });
}

HWND TestWindow::CreateMain(DWORD exStyle) {
  return Create(nullptr, L"TOLP", 0x10CF0000, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                nullptr);
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
  notifications.push_back(msg);
  WindowImplBase::Notify(msg);
}

DuiLib::CControlUI* TestWindow::CreateControl(LPCTSTR pstrClass) {
  askedKinds.emplace_back(pstrClass);
  // Without a factory the answer is null, which leaves the element out of the window.
  return factory ? factory(pstrClass) : nullptr;
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = FALSE;
  // Covers WM_USER up to 0x7FFF and timers. Other messages stay unhandled here. The entry is
  // stored before the hook runs, so the hook can see it.
  if ((uMsg >= WM_USER && uMsg < 0x8000) || uMsg == WM_TIMER) {
    custom.push_back({uMsg, wParam, lParam, std::this_thread::get_id()});
    if (onCustom) onCustom(*this, uMsg, wParam, lParam);
    bHandled = TRUE;
  }
  return 0;
}

void TestWindow::OnFinalMessage(HWND hWnd) {
  finalMessage = true;
  WindowImplBase::OnFinalMessage(hWnd);
}

POINT CentreOf(DuiLib::CControlUI* control) {
  const RECT& rc = control->GetPos();
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void Click(HWND hwnd, POINT pt) {
  // The first parameter names the buttons held: the left one on the press, none on the release.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

void Click(HWND hwnd, DuiLib::CControlUI* control) { Click(hwnd, CentreOf(control)); }

void Type(HWND hwnd, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1);
}

void PressKey(HWND hwnd, int vk) {
  SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
  SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), 1);
}

void ProcessEvents() {
  // Handling one event can queue another, hence several passes; the fixed number keeps
  // self-renewing events from blocking the test.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ForgetQuit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace skintest
