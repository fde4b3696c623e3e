/*
 * Starts COM and the toolkit before the windows and shuts both down after them, in reverse order.
 */
#include "AppEntry.h"

#include "FrameWnd.h"
#include "SplashWnd.h"
#include "win32/com.h"

int wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  CoInitialize(nullptr);
  DuiLib::CPaintManagerUI::SetInstance(hInstance);
  // Must run before the main window is built from its skin, because CFrameWnd casts the edit
  // fields it finds to CGEditUI.
  CGEditUI::RegisterForRichEdit();

  CSplashWnd* splash = NewZeroed<CSplashWnd>();
  splash->Create(nullptr, L"SplashWnd", 0x10CF0000, 0x80, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                 CW_USEDEFAULT, nullptr);
  splash->ShowModal();
  delete splash;

  CFrameWnd* frame = NewZeroed<CFrameWnd>();
  frame->Create(nullptr, L"TOLP", 0x10CF0000, 0x100, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                nullptr);
  frame->ShowModal();
  delete frame;

  DuiLib::CPaintManagerUI::Term();
  CoUninitialize();
  return 0;
}
