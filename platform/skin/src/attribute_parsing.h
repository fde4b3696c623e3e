// Reading attribute values of the skin markup.
#pragma once
#include <string>
#include <vector>

#include "win32/types.h"
#include "win32/windef.h"

namespace DuiLib::detail {
// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB"; 0 when unreadable.
DWORD ParseColor(LPCTSTR value);
// "l,t,r,b"; missing parts are 0.
RECT ParseRect(LPCTSTR value);
SIZE ParseSize(LPCTSTR value);
bool ParseBool(LPCTSTR value);
int ParseInt(LPCTSTR value);
// key='value' pairs of an image description; a plain name gives {"file", name}.
std::vector<std::pair<std::wstring, std::wstring>> ParseImageString(LPCTSTR value);
}  // namespace DuiLib::detail
