// Kernel object handles (threads, process snapshots). Every handle is closed
// with CloseHandle; an unknown or already closed handle gives FALSE.
#pragma once
#include "win32/types.h"

WIN32_API BOOL CloseHandle(HANDLE handle);

namespace win32 {
// Handles created and not yet closed, so tests can find a leaked one.
WIN32_API int OpenHandleCount();
}  // namespace win32
