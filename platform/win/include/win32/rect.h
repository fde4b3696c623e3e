// A screen rectangle in pixels: right and bottom lie one past the last pixel.
#pragma once
#include "win32/types.h"

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
