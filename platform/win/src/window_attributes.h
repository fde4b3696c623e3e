// Shared between the message registry and the window attributes.
#pragma once
#include "win32/types.h"

namespace win32::detail {
void ForgetWindowAttributes(HWND hwnd);
}
