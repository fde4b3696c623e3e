// Process services: ending the process and the running module's file name.
#pragma once
#include <string>
#include "win32/types.h"

[[noreturn]] WIN32_API void ExitProcess(UINT exitCode);

// Full path of the running executable (from /proc/self/exe). Returns the
// number of characters written without the terminator; 0 on failure. A path
// that does not fit is cut to size - 1 characters and size is returned.
WIN32_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
WIN32_API DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

namespace win32 {
// Tests may pretend the executable lives elsewhere; an empty path restores the real one.
WIN32_API void SetModuleFileNameForTest(const std::wstring& path);
// Milliseconds since the process started (the runtime library's process clock).
WIN32_API long ProcessClockMs();
}  // namespace win32
