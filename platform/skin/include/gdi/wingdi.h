// Device contexts and bitmaps of the toolkit's painting, with the calls the
// program's own controls use: memory contexts, 32-bit bitmaps whose pixels
// start transparent, and the per-pixel alpha blend.
#pragma once
#include "win32/types.h"
#include "win32/windef.h"

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;
using COLORREF = DWORD;

#define RGB(r, g, b) \
  (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

// Text layout flags of the toolkit's text drawing.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

// A memory context; its drawing surface is the bitmap selected into it.
HDC CreateCompatibleDC(HDC hdc);
// A 32-bit bitmap with alpha, every pixel 0 (transparent black).
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// Returns the object selected before (a context starts with none).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC hdc);
BOOL GdiFlush();
// Source-over with a constant alpha and, with AC_SRC_ALPHA, the source's
// own per-pixel alpha; the source rectangle is scaled to the destination's.
BOOL AlphaBlend(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend);

// Asks for a repaint of the window (all of it; the rectangle is a hint).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

// The colour of one pixel (0x00BBGGRR); CLR_INVALID outside the surface.
#define CLR_INVALID 0xFFFFFFFFu
COLORREF GetPixel(HDC hdc, int x, int y);
