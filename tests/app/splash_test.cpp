#include <gtest/gtest.h>

#include "DrawCurveUI.h"
#include "SplashWnd.h"
#include "skin_test_support.h"

namespace {
class TestSplash : public CSplashWnd {
 public:
  HWND CreateSplash() {
    return Create(nullptr, L"SplashWnd", 0x10CF0000, 0x80, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr);
  }
  DuiLib::CPaintManagerUI& Manager() { return m_PaintManager; }
  void Tick(UINT_PTR id = kTimerId) { SendMessageW(m_hWnd, WM_TIMER, id, 0); }
};

class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    splash = NewZeroed<TestSplash>();
    hwnd = splash->CreateSplash();
    ASSERT_NE(hwnd, nullptr);
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    skintest::ProcessEvents();
    // The window's first paint reads the frame count into the control.
    ASSERT_TRUE(splash->Manager().SaveSnapshot(L"gearapp_splash.png"));
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    delete splash;
  }
  TestSplash* splash = nullptr;
  HWND hwnd = nullptr;
};
}  // namespace

TEST_F(Splash, IsATopmostToolWindowOfTheSkinsSize) {
  const DWORD ex = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no taskbar button";
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  RECT rc;
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 480);
  EXPECT_EQ(rc.bottom, 270);
  ASSERT_NE(splash->DrawCurve(), nullptr);
  EXPECT_EQ(splash->DrawCurve()->GetFramesNum(), 82);
}

TEST_F(Splash, TheTickCountPicksTheSampleGearAndThePenColour) {
  struct Row {
    DWORD tick;
    int colour;
    double m, z, x;
  } rows[] = {{13, 13, 1, 3, 0.5}, {50, 0, 2, 3, 1.0}, {12, 12, 2, 5, 0.7}, {6, 6, 1, 4, 1.0}};
  for (const Row& r : rows) {
    splash->StartAnimation(r.tick);
    CDrawCurveUI* curve = splash->DrawCurve();
    EXPECT_EQ(curve->GetColourIndex(), r.colour) << r.tick;
    EXPECT_EQ(curve->Simulation().gearModule, r.m) << r.tick;
    EXPECT_EQ(curve->Simulation().gearTeeth, r.z) << r.tick;
    EXPECT_EQ(curve->Simulation().gearShift, r.x) << r.tick;
    EXPECT_NE(curve->Simulation().startPhi1, 0) << "the involute's roll angle at the tip circle";
  }
}

TEST_F(Splash, EachTickShowsOneMoreFrameAndTheHundredAndFourthCloses) {
  for (int i = 0; i < 103; ++i) splash->Tick();
  skintest::ProcessEvents();
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(splash->DrawCurve()->GetFrameIndex(), 102) << "the last frame index shown";
  EXPECT_EQ(splash->FrameCounter(), 103);
  EXPECT_TRUE(splash->Manager().SaveSnapshot(L"gearapp_splash_all_frames.png"));
  EXPECT_EQ(win32::MillisecondsUntilNextTimer() >= 0, true) << "the timer is armed again";

  splash->Tick();
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), -1) << "no further tick";
  skintest::ProcessEvents();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Splash, OtherTimersAreHandledButAdvanceNothing) {
  splash->Tick(7);
  EXPECT_EQ(splash->FrameCounter(), 0);
  splash->Tick();
  EXPECT_EQ(splash->FrameCounter(), 1);
  EXPECT_EQ(splash->DrawCurve()->GetFrameIndex(), 0);
}
