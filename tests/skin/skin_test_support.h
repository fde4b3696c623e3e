// Shared by the toolkit's tests: the toolkit set up once per test program on
// Qt's offscreen platform, a window class that records what reaches it, and
// input sent the way the window system sends it.
#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "duilib/UIlib.h"

namespace skintest {

// Message boxes of the code under test land here instead of on screen.
struct ShownMessageBox {
  std::wstring text;
  std::wstring caption;
};
std::vector<ShownMessageBox>& ShownMessageBoxes();
void UseRecordingMessageBoxes();

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::thread::id thread;
};

class TestWindow : public DuiLib::WindowImplBase {
 public:
  explicit TestWindow(std::wstring skinFile = L"UISkin.xml") : m_skinFile(std::move(skinFile)) {}

  // Creates the window as the program creates its main window.
  HWND CreateMain(DWORD exStyle = 0x100);

  DuiLib::CPaintManagerUI& Manager() { return m_PaintManager; }
  template <class T = DuiLib::CControlUI>
  T* Find(LPCTSTR name) {
    return static_cast<T*>(m_PaintManager.FindControl(name));
  }

  std::vector<DuiLib::TNotifyUI> notifications;
  std::vector<ReceivedMessage> custom;
  std::vector<std::wstring> askedKinds;
  std::function<DuiLib::CControlUI*(LPCTSTR)> factory;
  std::function<void(TestWindow&, UINT, WPARAM, LPARAM)> onCustom;
  int initWindowCalls = 0;
  bool finalMessage = false;

 protected:
  DuiLib::CDuiString GetSkinFolder() override { return L"UISkin"; }
  DuiLib::CDuiString GetSkinFile() override { return m_skinFile.c_str(); }
  LPCTSTR GetWindowClassName() const override { return L"TestWnd"; }
  DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
  LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(144); }
  void InitWindow() override { ++initWindowCalls; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  std::wstring m_skinFile;
};

POINT CentreOf(DuiLib::CControlUI* control);
void Click(HWND hwnd, POINT pt);
void Click(HWND hwnd, DuiLib::CControlUI* control);
// Printable characters, each as WM_CHAR.
void Type(HWND hwnd, const std::wstring& text);
void PressKey(HWND hwnd, int vk);
// Lets Qt and the window messages run until the queue is idle.
void ProcessEvents();
// Drops a quit request that a test left in the thread's queue.
void ForgetQuit();

}  // namespace skintest
