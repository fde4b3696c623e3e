/*
 * Checks a window's rectangle, styles and show state through the Win32 calls. PlacedWindow
 * registers a handler that stores the position and style notices it receives, so tests can compare
 * the stored attributes with what was reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "win32/messages.h"
#include "win32/window.h"

namespace {
struct PlacedWindow {
  PlacedWindow() {
    hwnd = win32::RegisterMessageTarget([this](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
      // The structure behind lParam belongs to the sender and may be gone after the call, so it is
      // copied.
      if (m == WM_WINDOWPOSCHANGED) positions.push_back(*reinterpret_cast<WINDOWPOS*>(l));
      if (m == WM_STYLECHANGED) styles.push_back(*reinterpret_cast<STYLESTRUCT*>(l));
      return 0;
    });
    // The size is 1124 - 100 = 1024 by 626 - 50 = 576.
    win32::SetWindowRectForTarget(hwnd, RECT{100, 50, 1124, 626});
  }
  ~PlacedWindow() { win32::UnregisterMessageTarget(hwnd); }
  HWND hwnd;
  std::vector<WINDOWPOS> positions;
  std::vector<STYLESTRUCT> styles;
};
}  // namespace

TEST(WindowAttributes, ClientCoordinatesStartAtTheWindowCorner) {
  PlacedWindow w;
  RECT rc;
  ASSERT_TRUE(GetClientRect(w.hwnd, &rc));
  EXPECT_EQ(rc.right, 1024);
  EXPECT_EQ(rc.bottom, 576);
  POINT pt{110, 60};
  ASSERT_TRUE(ScreenToClient(w.hwnd, &pt));
  // 110 - 100 = 10, and likewise 60 - 50 = 10.
  EXPECT_EQ(pt.x, 10);
  EXPECT_EQ(pt.y, 10);
  ASSERT_TRUE(ClientToScreen(w.hwnd, &pt));
  EXPECT_EQ(pt.x, 110);
}

TEST(WindowAttributes, StyleChangesAreStoredAndReported) {
  PlacedWindow w;
  SetWindowLongW(w.hwnd, GWL_STYLE, static_cast<LONG>(WS_VISIBLE | WS_OVERLAPPEDWINDOW));
  LONG style = GetWindowLongW(w.hwnd, GWL_STYLE);
  // SetWindowLongW returns the value it replaces, hence the comparison with the old style.
  EXPECT_EQ(SetWindowLongW(w.hwnd, GWL_STYLE, style & ~static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX)), style);
  // WS_VISIBLE and WS_OVERLAPPEDWINDOW give 0x10CF0000; taking away 0x40000 and 0x10000 leaves
  // 0x10CA0000.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w.hwnd, GWL_STYLE)), 0x10CA0000u);
  ASSERT_EQ(w.styles.size(), 2u);
  EXPECT_EQ(w.styles[1].styleNew, 0x10CA0000u);
}

TEST(WindowAttributes, TopmostWithoutMoveOrSizeKeepsTheRectangle) {
  PlacedWindow w;
  // The two flags make the call ignore the zeros given as position and size.
  ASSERT_TRUE(SetWindowPos(w.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  RECT rc;
  GetWindowRect(w.hwnd, &rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.right, 1124);
  EXPECT_TRUE(GetWindowLongW(w.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  ASSERT_EQ(w.positions.size(), 1u);
  EXPECT_EQ(w.positions[0].hwndInsertAfter, HWND_TOPMOST);
}

TEST(WindowAttributes, ShowStatesFollowTheCommand) {
  PlacedWindow w;
  // The result is the visibility before the call: false for this new window, true at the later
  // SW_HIDE.
  EXPECT_FALSE(ShowWindow(w.hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w.hwnd));
  ShowWindow(w.hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w.hwnd));
  ShowWindow(w.hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w.hwnd));
  EXPECT_FALSE(IsIconic(w.hwnd));
  EXPECT_TRUE(ShowWindow(w.hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w.hwnd));
}

TEST(WindowAttributes, AWindowThatIsGoneHasNoAttributes) {
  HWND stale;
  {
    PlacedWindow w;
    stale = w.hwnd;
  }
  RECT rc;
  EXPECT_FALSE(GetClientRect(stale, &rc));
  EXPECT_FALSE(SetWindowPos(stale, nullptr, 0, 0, 1, 1, 0));
  // 0 is the failure value here, since a style has no room for an error code.
  EXPECT_EQ(GetWindowLongW(stale, GWL_STYLE), 0);
}
