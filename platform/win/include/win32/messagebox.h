// Message boxes. Without a user interface the text goes to standard error;
// a toolkit (or a test) installs its own presenter.
#pragma once
#include <functional>
#include "win32/types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

WIN32_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace win32 {
using MessageBoxPresenter = std::function<int(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)>;
// Replaces the presenter; an empty function restores the standard-error one.
// Returns the presenter that was in force.
WIN32_API MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);
}  // namespace win32
