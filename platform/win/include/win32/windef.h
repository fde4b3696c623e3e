// Points, sizes and rectangles of window coordinates.
#pragma once
#include "win32/rect.h"
#include "win32/types.h"

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

#define MAKELONG(lo, hi) (static_cast<LONG>((static_cast<DWORD>(lo) & 0xFFFFu) | ((static_cast<DWORD>(hi) & 0xFFFFu) << 16)))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(MAKELONG(lo, hi)))
#define LOWORD(v) (static_cast<WORD>(static_cast<UINT_PTR>(v) & 0xFFFFu))
#define HIWORD(v) (static_cast<WORD>((static_cast<UINT_PTR>(v) >> 16) & 0xFFFFu))
// Signed coordinates packed into an LPARAM (mouse and hit-test messages).
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
