/*
 * Reports the program's file name and running time, and ends the process. The name is a path set
 * for tests or else the target of /proc/self/exe, and the wide and narrow variants cut it to the
 * caller's buffer alike.
 */
#include "win32/process.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>

#include "win32/clock.h"
#include "win32/strings.h"

namespace {
std::mutex overrideMutex;
std::wstring& overridePath() {
  static std::wstring p;
  return p;
}

const win32::ClockDuration processStart = win32::ClockNow();

std::string readExeLink() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so its result is the only source of the length.
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::wstring modulePath() {
  {
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (!overridePath().empty()) return overridePath();
  }
  std::string narrow = readExeLink();
  if (narrow.empty()) return {};
  return win32::WideFromUtf8(narrow);
}

template <class Ch>
DWORD copyCut(const std::basic_string<Ch>& s, Ch* buffer, DWORD size) {
  if (!buffer || size == 0 || s.empty()) return 0;
  // A result equal to size means the text was cut. "/bin/app" has 8 characters: size 9 holds it
  // all and gives 8, while size 8 stores "/bin/ap" and also gives 8.
  if (s.size() < size) {
    s.copy(buffer, s.size());
    buffer[s.size()] = 0;
    return static_cast<DWORD>(s.size());
  }
  s.copy(buffer, size - 1);
  buffer[size - 1] = 0;
  return size;
}
}  // namespace

void ExitProcess(UINT exitCode) {
  // _Exit skips exit handlers and static destructors and may leave buffers unwritten, so output
  // streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(exitCode));
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) { return copyCut(modulePath(), buffer, size); }

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
  std::wstring wide = modulePath();
  if (wide.empty()) return 0;
  return copyCut(win32::Utf8FromWide(wide), buffer, size);
}

namespace win32 {
void SetModuleFileNameForTest(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(overrideMutex);
  overridePath() = path;
}

long ProcessClockMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(ClockNow() - processStart).count());
}
}  // namespace win32
