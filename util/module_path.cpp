// The running executable's path and folder, and file paths beside it.
#include <cstring>
#include <cwchar>

#include "OVLibFile.h"
#include "win32/fileapi.h"
#include "win32/process.h"

namespace OVLib {

namespace {
// GetModuleFileName is asked for at most 260 characters with the terminator;
// a result that filled the buffer was cut and names some other place.
constexpr DWORD kModulePathSize = 260;

bool moduleFileNameW(wchar_t (&buffer)[kModulePathSize]) {
  DWORD n = GetModuleFileNameW(nullptr, buffer, kModulePathSize);
  if (n == 0 || n >= kModulePathSize) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

bool moduleFileNameA(char (&buffer)[kModulePathSize + 1]) {
  DWORD n = GetModuleFileNameA(nullptr, buffer, kModulePathSize);
  if (n == 0 || n >= kModulePathSize) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

// Copies text into a buffer of size bytes; false when it does not fit.
bool copyPart(char* to, size_t size, const char* from, size_t length) {
  if (length + 1 > size) return false;
  std::memcpy(to, from, length);
  to[length] = 0;
  return true;
}

// The runtime's size-limited path splitter: folder with its trailing
// separator, file name, extension with its dot. There is no drive letter.
bool splitPath(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
               size_t fnameSize, char* ext, size_t extSize) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  const char* end = path + std::strlen(path);
  if (!dot) dot = end;
  return copyPart(drive, driveSize, "", 0) && copyPart(dir, dirSize, path, static_cast<size_t>(name - path)) &&
         copyPart(fname, fnameSize, name, static_cast<size_t>(dot - name)) &&
         copyPart(ext, extSize, dot, static_cast<size_t>(end - dot));
}

// The runtime's size-limited path builder; false when out is too small.
bool makePath(char* out, size_t size, const char* drive, const char* dir, const char* fname, const char* ext) {
  std::string joined;
  if (drive && *drive) {
    joined += drive[0];
    joined += ':';
  }
  if (dir && *dir) {
    joined += dir;
    char last = joined.back();
    if (last != '/' && last != '\\') joined += '/';
  }
  if (fname) joined += fname;
  if (ext && *ext) {
    if (*ext != '.') joined += '.';
    joined += ext;
  }
  return copyPart(out, size, joined.c_str(), joined.size());
}
}  // namespace

std::wstring getFileFullName() {
  wchar_t buffer[kModulePathSize] = {};
  moduleFileNameW(buffer);
  return buffer;
}

std::wstring getFileNameDir() {
  wchar_t buffer[kModulePathSize] = {};
  // The root folder keeps its separator.
  if (moduleFileNameW(buffer)) PathRemoveFileSpecW(buffer);
  return buffer;
}

std::string GetExePath() {
  char buffer[kModulePathSize + 1] = {};
  moduleFileNameA(buffer);
  std::string path = buffer;
  return path.substr(0, path.find_last_of('/'));
}

void make_full_path(char* out, int size, const char* name, const char* extension) {
  if (!out || size <= 0) return;
  out[0] = 0;
  char path[kModulePathSize + 1] = {};
  if (!moduleFileNameA(path)) return;
  char drive[10], dir[100], fname[20], ext[10];
  if (!splitPath(path, drive, sizeof drive, dir, sizeof dir, fname, sizeof fname, ext, sizeof ext)) return;
  if (!makePath(out, static_cast<size_t>(size), drive, dir, name, extension)) out[0] = 0;
}

}  // namespace OVLib
