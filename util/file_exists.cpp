// Existence tests of files and folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OVLibFile.h"
#include "acp_text.h"
#include "win32/fileapi.h"

namespace OVLib {

int IsFileExist(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int IsDirExist(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int IsPathExist(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0; }

int IsPathExistEx(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ? 1 : 0;
}

bool fileExists(const std::wstring& path) {
  // Opening for reading, as the runtime does on Windows, where a folder
  // cannot be opened as a file.
  int fd = ::open(acp::FromWide(path.c_str()).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return isFile;
}

bool dirExists(const std::wstring& path) { return IsDirExist(path) == 1; }

}  // namespace OVLib
