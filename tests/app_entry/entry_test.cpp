#include <gtest/gtest.h>

#include "AppEntry.h"
#include "swCOMFun0.h"

namespace {
int ticksWhileSplash = 0;

// Stands for the user: once the main window has started, the close button's
// quit request.
void CloseMainWindowOnceShown(HWND, UINT, UINT_PTR, DWORD) {
  if (oldhwnd && IsWindow(oldhwnd) && IsWindowVisible(oldhwnd)) PostQuitMessage(0);
  else ++ticksWhileSplash;
}
}  // namespace

TEST(ProgramEntry, ShowsTheSplashThenTheMainWindowAndEndsWithZero) {
  win32::SetMessageBoxPresenter([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
  oldhwnd = nullptr;
  ASSERT_NE(SetTimer(nullptr, 0, 100, CloseMainWindowOnceShown), 0u);
  wchar_t commandLine[] = L"--any thing";
  EXPECT_EQ(wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine, 0), 0);
  EXPECT_GT(ticksWhileSplash, 0) << "the splash ran first";
  EXPECT_FALSE(IsWindow(oldhwnd)) << "the main window is gone";
}
