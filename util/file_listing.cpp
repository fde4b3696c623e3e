// Directory listings through the Windows directory search.
#include <cstring>
#include <cwchar>

#include "OVLibFile.h"
#include "win32/fileapi.h"

namespace OVLib {

namespace {
bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }
bool isDotEntry(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }
}  // namespace

void getFileList(std::list<std::wstring>& names, const std::wstring& pattern) {
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

void GetAllFiles(const std::string& folder, std::vector<std::string>& out) {
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA((folder + "/*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (isDotEntry(data.cFileName)) continue;
      std::string sub = folder + "/" + data.cFileName;
      out.push_back(sub);
      GetAllFiles(sub, out);
    } else {
      out.push_back(data.cFileName);
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
}

void GetAllFormatFiles(const std::wstring& folder, std::vector<std::wstring>& out, const std::wstring& format) {
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW((folder + L"/*" + format).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (isDotEntry(data.cFileName)) continue;
      GetAllFormatFiles(folder + L"/" + data.cFileName, out, format);
    } else {
      out.push_back(data.cFileName);
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

}  // namespace OVLib
