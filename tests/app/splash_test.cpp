#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cwchar>
#include <string>
#include <vector>

#include "DrawCurveUI.h"
#include "SplashWnd.h"
#include "skin_test_support.h"
#include "win32/clock.h"

namespace {
// The animation control, recording the frame index of each of its paints.
class RecordingCurve : public CDrawCurveUI {
 public:
  void DoPaint(HDC hDC, const RECT& rcPaint) override {
    // Noted before the base class draws, so the entry is the index the paint started with.
    paintedIndices.push_back(GetFrameIndex());
    CDrawCurveUI::DoPaint(hDC, rcPaint);
  }
  std::vector<int> paintedIndices;
};

class TestSplash : public CSplashWnd {
 public:
  // Called while the skin is built. Curve() casts m_pDrawCurve without a check, which holds only
  // because each DrawCurve element is made here as a RecordingCurve.
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override {
    if (std::wcscmp(pstrClass, L"DrawCurve") == 0) return NewZeroed<RecordingCurve>();
    return CSplashWnd::CreateControl(pstrClass);
  }
  RecordingCurve* Curve() const { return static_cast<RecordingCurve*>(m_pDrawCurve); }
  HWND CreateSplash() {
    return Create(nullptr, L"SplashWnd", 0x10CF0000, 0x80, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr);
  }
  DuiLib::CPaintManagerUI& Manager() { return m_PaintManager; }
  // Delivers the message synchronously and leaves the clock alone, so a test can send a tick that
  // is not due or one with a foreign id.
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
    QTemporaryDir shots;
    const std::wstring shot = shots.filePath(QStringLiteral("gearapp_splash.png")).toStdWString();
    ASSERT_TRUE(splash->Manager().SaveSnapshot(shot.c_str()));
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    delete splash;
  }
  // Lets the test clock run on by ms and the window handle what came due.
  void Elapse(DWORD ms) {
    win32::AdvanceTestClock(ms);
    skintest::ProcessEvents();
  }
  // Time stands still unless a test moves it, so the window's 40 ms timer
  // fires exactly when a test says, however busy the machine is.
  win32::TestClockScope clock;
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
    // The same window is restarted for each row, so StartAnimation must replace the gear and
    // colour left by the row before. Tick 50 gives colour 0, so the colour is not simply the tick.
    splash->StartAnimation(r.tick);
    CDrawCurveUI* curve = splash->DrawCurve();
    EXPECT_EQ(curve->GetColourIndex(), r.colour) << r.tick;
    EXPECT_EQ(curve->Simulation().gearModule, r.m) << r.tick;
    EXPECT_EQ(curve->Simulation().gearTeeth, r.z) << r.tick;
    EXPECT_EQ(curve->Simulation().gearShift, r.x) << r.tick;
    EXPECT_NE(curve->Simulation().startPhi1, 0) << "the involute's roll angle at the tip circle";
  }
}

TEST_F(Splash, NothingMovesUntilTheFirstFortyMilliseconds) {
  Elapse(39);
  EXPECT_EQ(splash->FrameCounter(), 0);
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 1);
  Elapse(1);
  EXPECT_EQ(splash->FrameCounter(), 1);
  // The counter counts ticks and the index starts at 0, so after any tick that shows a frame the
  // index is one behind the counter.
  EXPECT_EQ(splash->DrawCurve()->GetFrameIndex(), 0);
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 40) << "re-armed for the next frame";
}

TEST_F(Splash, EachTickShowsOneMoreFrameAndTheHundredAndFourthCloses) {
  for (int i = 0; i < 103; ++i) {
    const size_t before = splash->Curve()->paintedIndices.size();
    Elapse(40);
    ASSERT_EQ(splash->FrameCounter(), i + 1);
    ASSERT_EQ(splash->DrawCurve()->GetFrameIndex(), i);
    ASSERT_EQ(splash->Curve()->paintedIndices.size(), before + 1) << "tick " << i;
    ASSERT_EQ(splash->Curve()->paintedIndices.back(), i) << "tick " << i;
  }
  ASSERT_TRUE(IsWindow(hwnd));
  QTemporaryDir shots;
  const std::wstring shot = shots.filePath(QStringLiteral("gearapp_splash_all_frames.png")).toStdWString();
  EXPECT_TRUE(splash->Manager().SaveSnapshot(shot.c_str()));
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 40) << "the timer is armed again";

  const size_t paints = splash->Curve()->paintedIndices.size();
  Elapse(40);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), -1) << "no further tick";
  EXPECT_EQ(splash->Curve()->paintedIndices.size(), paints) << "the closing tick's frame is never painted";
}

TEST_F(Splash, ALateTickStretchesThePeriodInsteadOfPilingUp) {
  Elapse(400);  // ten periods at once, as on a machine that stalled
  EXPECT_EQ(splash->FrameCounter(), 1);
  // The next period counts from the late tick, not from the original schedule: 39 ms more do
  // nothing and the 40th fires.
  Elapse(39);
  EXPECT_EQ(splash->FrameCounter(), 1);
  Elapse(1);
  EXPECT_EQ(splash->FrameCounter(), 2);
}

TEST_F(Splash, OtherTimersAreHandledButAdvanceNothing) {
  splash->Tick(7);
  EXPECT_EQ(splash->FrameCounter(), 0);
  EXPECT_EQ(win32::MillisecondsUntilNextTimer(), 40) << "the frame timer is untouched";
  splash->Tick();
  EXPECT_EQ(splash->FrameCounter(), 1);
  EXPECT_EQ(splash->DrawCurve()->GetFrameIndex(), 0);
}
