// The process's working folder.
#include <vector>

#include "OVLibFile.h"
#include "win32/fileapi.h"

namespace OVLib {

std::wstring getCurrentworkDir() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed + 1, L'\0');
  DWORD written = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  if (written == 0 || written >= buffer.size()) return {};
  return std::wstring(buffer.data(), written);
}

}  // namespace OVLib
