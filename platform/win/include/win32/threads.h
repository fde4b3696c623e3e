// Threads and time. CreateThread starts a detached thread; its handle only
// names it and may be closed at once. The layer counts running threads so a
// program can wait for its workers before it destroys what they use.
#pragma once
#include <functional>
#include "win32/types.h"

using SIZE_T = std::size_t;
using LPDWORD = DWORD*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#define CREATE_SUSPENDED 0x00000004u
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Security and stack size are accepted and ignored. CREATE_SUSPENDED is not
// supported (null handle). Returns null when no thread could be started.
WIN32_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                              LPVOID parameter, DWORD flags, LPDWORD threadId);

// Waits until the thread behind the handle has returned, or the timeout ends.
WIN32_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

WIN32_API DWORD GetCurrentThreadId();

// Really waits (scaled by the test hook below).
WIN32_API void Sleep(DWORD milliseconds);

// Milliseconds of the monotonic clock, wrapping at 2^32 like the Windows call.
WIN32_API DWORD GetTickCount();

namespace win32 {
// Threads started by CreateThread whose start routine has not yet returned.
WIN32_API int RunningThreadCount();
// Waits until no such thread runs; false when the timeout (ms) ended first.
WIN32_API bool WaitForRunningThreads(DWORD milliseconds);
// Tests shorten every Sleep by this factor (1 = real time, 0 = no wait).
// Returns the factor that was in force.
WIN32_API double SetSleepScaleForTest(double factor);
// Tests make the next `count` CreateThread calls fail (null handle), as when
// the system has no room for another thread.
WIN32_API void FailThreadCreationsForTest(int count);
}  // namespace win32
