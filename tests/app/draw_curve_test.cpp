/*
 * Paints a CDrawCurveUI straight into a memory bitmap, without a window, and reads back pixels,
 * frame counts and fit sizes. The fixture gives each test a fresh control with the same gear
 * parameters, and the frame index set afterwards decides how much the next draw shows. The pixel
 * tests take black as untouched, so any nonzero pixel counts as drawn.
 */
#include <gtest/gtest.h>

#include "DrawCurveUI.h"
#include "SkinWindow.h"
#include "skin_test_support.h"

namespace {
// A memory surface to paint the control into.
struct Surface {
  Surface(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
    old = SelectObject(dc, bitmap);
  }
  ~Surface() {
    // The old object goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Members initialise in declaration order and the bitmap is created from dc, so dc must stay
  // ahead of it.
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

class DrawCurve : public ::testing::Test {
 protected:
  void SetUp() override {
    curve = NewZeroed<CDrawCurveUI>();
    curve->Simulation().SetGearParameter(1, 11, 0.5, 20, 1, 0.25, 0.6, 0.9);
  }
  void TearDown() override { delete curve; }
  CDrawCurveUI* curve = nullptr;
};

class FactoryWindow : public CSkinWindow {
 public:
  using CSkinWindow::CreateControl;
  LPCTSTR GetWindowClassName() const override { return L"FactoryWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return L"orvaskSplash.xml"; }
};
}  // namespace

TEST_F(DrawCurve, NamesItsClassAndAnswersForItsOwnInterface) {
  EXPECT_STREQ(curve->GetClass(), L"DrawCurveUI");
  EXPECT_EQ(curve->GetInterface(L"DrawCurve"), curve);
  EXPECT_EQ(curve->GetInterface(L"Control"), curve->DuiLib::CControlUI::GetInterface(L"Control"));
  EXPECT_EQ(curve->GetInterface(L"Button"), nullptr);
  EXPECT_EQ(curve->GetPaletteSize(), 50);
  EXPECT_EQ(curve->GetFramesNum(), 0) << "until the first paint";
}

TEST_F(DrawCurve, TheFactoryMakesTheControlOnlyForTheExactElementKind) {
  FactoryWindow factory;
  DuiLib::CControlUI* made = factory.CreateControl(L"DrawCurve");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetClass(), L"DrawCurveUI");
  // No window has taken the control over, so the test deletes it.
  delete made;
  for (LPCTSTR kind : {L"drawcurve", L"DRAWCURVE", L"DrawCurves", L"Button"})
    EXPECT_EQ(factory.CreateControl(kind), nullptr) << testing::PrintToString(kind);
}

// The number drawn is the index plus one, capped at 82: index 41 gives 42, while 102 still gives
// 82.
TEST_F(DrawCurve, TheFrameIndexCountsTheFramesOfBothSides) {
  Surface s(400, 300);
  struct Row {
    int index;
    int drawn;
  } rows[] = {{0, 1}, {40, 41}, {41, 42}, {80, 81}, {81, 82}, {102, 82}};
  for (const Row& r : rows) {
    curve->SetFrameIndex(r.index);
    EXPECT_EQ(curve->DrawCurveFrames(s.dc, 0, 0, 400, 300), r.drawn) << r.index;
  }
  EXPECT_EQ(curve->GetFramesNum(), 82);
  EXPECT_EQ(OVLib::OVL_simulatedcurve::pointDataCurve.GetLinksNumber(), 820);
}

// The arguments are two edges, not a start and a width: 20 and 120 give 70.5, where a width of 120
// would give 80.5. Halving 181 as an integer and adding 0.5 gives 90.5, the same as for 180.
TEST_F(DrawCurve, AnOddWidthCentresOnAHalfPixel) {
  EXPECT_DOUBLE_EQ(CDrawCurveUI::FrameCentre(0, 181), 90.5);
  EXPECT_DOUBLE_EQ(CDrawCurveUI::FrameCentre(0, 180), 90.5);
  EXPECT_DOUBLE_EQ(CDrawCurveUI::FrameCentre(20, 120), 70.5);
}

TEST_F(DrawCurve, FramesAreDrawnInThePaletteColourOfTheIndex) {
  Surface s(400, 300);
  curve->SetColourIndex(5);
  curve->SetFrameIndex(81);
  curve->DrawCurveFrames(s.dc, 0, 0, 400, 300);
  int exact = 0, other = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      // A COLORREF holds red in its low byte and blue in its third, so other counts pixels with
      // more red than blue, which no darker shade of this blue can have.
      COLORREF c = GetPixel(s.dc, x, y);
      if (c == RGB(0x00, 0x80, 0xC0)) ++exact;
      else if (c != 0 && ((c & 0xFF) > ((c >> 16) & 0xFF))) ++other;
    }
  EXPECT_GT(exact, 100) << "0xFF0080C0";
  EXPECT_EQ(other, 0);
}

TEST_F(DrawCurve, PaintingBlendsTheDoubleSizeDrawingFivePixelsInsideTheControl) {
  curve->SetPos(RECT{0, 0, 100, 60}, false);
  curve->SetFrameIndex(81);
  // The surface is larger than the control, so drawing that spills past its right or bottom edge
  // is seen too.
  Surface s(120, 80);
  curve->DoPaint(s.dc, RECT{0, 0, 120, 80});
  int inside = 0, outside = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      if (GetPixel(s.dc, x, y) == 0) continue;
      if (x >= 5 && x < 95 && y >= 5 && y < 55) ++inside;
      else ++outside;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// For a width of 100 the bitmap is 2 * 100 - 20 = 180 wide and the frames get 180 - 10 = 170; a
// height of 60 gives 100 and then 90.
TEST_F(DrawCurve, TheDoubleSizeBitmapLosesTwentyPixelsAndTheFramesFiveMoreOnEachSide) {
  struct Row {
    RECT control;
    int fitWidth, fitHeight;
  } rows[] = {
      {{0, 0, 100, 60}, 170, 90},    // a 180 x 100 bitmap
      {{10, 20, 110, 80}, 170, 90},  // the control's position does not matter
      {{0, 0, 480, 260}, 930, 490},  // the splash's control
  };
  for (const Row& r : rows) {
    curve->SetPos(r.control, false);
    Surface s(500, 300);
    curve->DoPaint(s.dc, r.control);
    EXPECT_EQ(curve->Simulation().rectWidth, r.fitWidth) << r.control.right;
    EXPECT_EQ(curve->Simulation().rectHeight, r.fitHeight) << r.control.bottom;
  }
}

TEST_F(DrawCurve, NothingIsPaintedOutsideThePaintRectangle) {
  curve->SetPos(RECT{0, 0, 100, 60}, false);
  curve->SetFrameIndex(81);
  Surface s(120, 80);
  // Right and bottom edges are exclusive, so this rectangle meets the control's corner at (100,
  // 60) without sharing a pixel.
  curve->DoPaint(s.dc, RECT{100, 60, 120, 80});
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(GetPixel(s.dc, x, y), 0u);
}
