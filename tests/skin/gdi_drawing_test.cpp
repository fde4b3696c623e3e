/*
 * Draws through the flat GDI+ calls into memory bitmaps, blends one bitmap onto another with
 * AlphaBlend, and reads single pixels back to judge the result. Surface holds a context and its
 * bitmap for the length of a test, and paint gives a surface one known colour. Targets are painted
 * opaque before a blend, so a pixel read afterwards shows what the blend did to a known colour.
 */
#include <gtest/gtest.h>

#include "gdi/gdiplus_flat.h"
#include "win32/modules.h"
#include "skin_test_support.h"

namespace {
// A memory context with a bitmap of w x h pixels, released at the end.
struct Surface {
  // The context is declared before the bitmap, so it is initialised first and can be used here to
  // create the bitmap.
  Surface(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
    old = SelectObject(dc, bitmap);
  }
  ~Surface() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

void paint(HDC dc, DWORD argb, int w, int h) {
  GpGraphics* g = nullptr;
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1.0f, UnitWorld, &pen), Ok);
  GdipSetPenColor(pen, argb);
  // A one-pixel line centred on y + 0.5 covers exactly row y: for y = 0 it spans 0.0 to 1.0.
  // Centred on a whole number it would straddle two rows.
  for (int y = 0; y < h; ++y) GdipDrawLine(g, pen, 0.0f, y + 0.5f, static_cast<float>(w), y + 0.5f);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);
}
}  // namespace

TEST(GdiDrawing, ANewBitmapIsTransparentSoABlendLeavesTheTargetAlone) {
  Surface target(40, 40), source(40, 40);
  paint(target.dc, 0xFF102030u, 40, 40);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 40, 40, source.dc, 0, 0, 40, 40, blend));
  EXPECT_EQ(GetPixel(target.dc, 20, 20), RGB(0x10, 0x20, 0x30));
}

TEST(GdiDrawing, LinesAndArcsSetOpaquePixelsInThePenColour) {
  Surface surface(100, 100);
  GpGraphics* g = nullptr;
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(surface.dc, &g), Ok);
  ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeHighQuality), Ok);
  ASSERT_EQ(GdipCreatePen1(0xFF0080C0u, 3.0f, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipSetPenDashStyle(pen, DashStyleSolid), Ok);
  EXPECT_EQ(GdipDrawLine(g, pen, 10.0f, 10.0f, 90.0f, 10.0f), Ok);
  // A quarter circle from the x axis, clockwise on screen: the lower right.
  EXPECT_EQ(GdipDrawArc(g, pen, 20.0f, 20.0f, 60.0f, 60.0f, 0.0f, 90.0f), Ok);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);

  Surface target(100, 100);
  paint(target.dc, 0xFFFFFFFFu, 100, 100);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(target.dc, 0, 0, 100, 100, surface.dc, 0, 0, 100, 100, blend);
  EXPECT_EQ(GetPixel(target.dc, 50, 10), RGB(0x00, 0x80, 0xC0));
  // The arc has centre (50, 50) and radius 30, so its 45 degree point is 30 * 0.7071 = 21.2 away
  // on both axes, cut to 21. Pixel (71, 71) lies inside the three-pixel stroke; (71, 29) is its
  // mirror in the undrawn upper right.
  int d = static_cast<int>(30 * 0.7071);
  EXPECT_EQ(GetPixel(target.dc, 50 + d, 50 + d), RGB(0x00, 0x80, 0xC0)) << "on the arc";
  EXPECT_EQ(GetPixel(target.dc, 50 + d, 50 - d), RGB(0xFF, 0xFF, 0xFF)) << "the other quarter";
  EXPECT_EQ(GetPixel(target.dc, 50, 50), RGB(0xFF, 0xFF, 0xFF));
}

TEST(GdiDrawing, TheBlendScalesTheSourceIntoTheDestinationRectangle) {
  Surface source(180, 100);
  paint(source.dc, 0xFFFF0000u, 180, 100);
  Surface target(100, 60);
  paint(target.dc, 0xFF000000u, 100, 60);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(target.dc, 5, 5, 90, 50, source.dc, 0, 0, 180, 100, blend));
  // The 90 x 50 rectangle at (5, 5) covers columns 5 to 94 and rows 5 to 54, so columns 4 and 95
  // must stay black.
  EXPECT_EQ(GetPixel(target.dc, 5, 5), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(target.dc, 94, 54), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(target.dc, 4, 30), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(target.dc, 95, 30), RGB(0, 0, 0));
}

TEST(GdiDrawing, BadArgumentsAreRefused) {
  // Starts non-null so that the check below proves the failing call cleared it.
  GpGraphics* g = reinterpret_cast<GpGraphics*>(1);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &g), InvalidParameter);
  EXPECT_EQ(g, nullptr);
  HDC empty = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GdipCreateFromHDC(empty, &g), InvalidParameter) << "no bitmap selected";
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_FALSE(AlphaBlend(empty, 0, 0, 10, 10, empty, 0, 0, 10, 10, blend));
  DeleteDC(empty);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 10), nullptr);
  EXPECT_EQ(GdipDrawLine(nullptr, nullptr, 0, 0, 1, 1), InvalidParameter);
}

TEST(GdiDrawing, TheBlendIsFoundByNameInTheLoadedMsimg32) {
  HMODULE msimg32 = GetModuleHandleW(L"msimg32.dll");
  ASSERT_NE(msimg32, nullptr);
  using AlphaBlendCall = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
  auto blend = reinterpret_cast<AlphaBlendCall>(GetProcAddress(msimg32, "AlphaBlend"));
  EXPECT_EQ(blend, &AlphaBlend);
}
