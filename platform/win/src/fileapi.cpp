/*
 * Answers Windows-style file queries with POSIX calls: attributes, directory searches, the working
 * folder and path trimming. Wide paths are converted to UTF-8 on the way in, and names are widened
 * again for matching and for wide results. A search is a heap object behind an opaque handle: the
 * first call creates it and reports a match, later calls continue its directory stream, and
 * FindClose frees it. The wide and narrow searches share the same templates and differ in how they
 * store the name.
 */
#include "win32/fileapi.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "win32/strings.h"

namespace {
std::string toNarrow(const wchar_t* wide) { return win32::Utf8FromWide(wide); }
std::wstring toWide(const char* narrow) { return win32::WideFromUtf8(narrow); }

// Read-only means that no write bit is set for anyone, not that this process may not write.
// FILE_ATTRIBUTE_NORMAL stands alone, so it is used when nothing else applies.
DWORD attributesOf(const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) a |= FILE_ATTRIBUTE_READONLY;
  if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
  return a;
}

// 100-ns intervals since 1601, as Windows counts file times.
FILETIME fileTime(const struct timespec& ts) {
  // The 100-ns intervals between 1601 and 1970. A time of 1 s and 500 ns adds 10,000,000 + 5 to
  // it.
  const unsigned long long epochOffset = 116444736000000000ULL;
  unsigned long long v = epochOffset + static_cast<unsigned long long>(ts.tv_sec) * 10000000ULL +
                         static_cast<unsigned long long>(ts.tv_nsec) / 100ULL;
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

// Owned by the caller through the handle from a successful first call until FindClose.
struct Search {
  DIR* dir = nullptr;
  std::string folder;      // with trailing '/', or empty for the working folder
  std::wstring namePattern;
};

template <class FindData>
void fillCommon(FindData* data, const std::string& fullPath) {
  // The zeroing also terminates the name: fill copies at most MAX_PATH - 1 characters, and strncpy
  // adds no terminator when it cuts.
  std::memset(data, 0, sizeof(FindData));
  struct stat st {};
  // stat follows links; for a link whose target is gone, lstat describes the link itself, so the
  // entry is still listed with data.
  if (stat(fullPath.c_str(), &st) == 0 || lstat(fullPath.c_str(), &st) == 0) {
    data->dwFileAttributes = attributesOf(st);
    data->ftCreationTime = fileTime(st.st_ctim);
    data->ftLastAccessTime = fileTime(st.st_atim);
    data->ftLastWriteTime = fileTime(st.st_mtim);
    unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  } else {
    data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  }
}

// As on Windows, a trailing ".*" also matches a name without that dot, so
// "*.*" lists every entry.
bool searchMatch(const std::wstring& pattern, const std::wstring& name) {
  if (win32::WildcardMatch(pattern.c_str(), name.c_str())) return true;
  size_t n = pattern.size();
  // The length test comes first because n - 2 would wrap for shorter patterns. "README" fails
  // "*.*" for lack of a dot, then matches the remaining "*".
  if (n < 2 || pattern.compare(n - 2, 2, L".*") != 0) return false;
  return win32::WildcardMatch(pattern.substr(0, n - 2).c_str(), name.c_str());
}

// Moves to the next entry that matches; false at the end.
bool nextMatch(Search* s, std::string& name) {
  // The position lives in the directory stream, so a call goes on where the last one stopped.
  // Entries come in the stream's order, unsorted, with "." and ".." among them.
  while (dirent* e = readdir(s->dir)) {
    std::wstring wname = toWide(e->d_name);
    if (searchMatch(s->namePattern, wname)) {
      name = e->d_name;
      return true;
    }
  }
  return false;
}

void fill(Search* s, const std::string& name, WIN32_FIND_DATAW* data) {
  fillCommon(data, s->folder + name);
  std::wstring w = toWide(name.c_str());
  std::wcsncpy(data->cFileName, w.c_str(), MAX_PATH - 1);
}

void fill(Search* s, const std::string& name, WIN32_FIND_DATAA* data) {
  fillCommon(data, s->folder + name);
  std::strncpy(data->cFileName, name.c_str(), MAX_PATH - 1);
}

template <class FindData>
HANDLE findFirst(const std::string& pattern, FindData* data) {
  if (!data) return INVALID_HANDLE_VALUE;
  size_t slash = pattern.find_last_of('/');
  auto* s = new Search;
  std::string openPath;
  if (slash == std::string::npos) {
    openPath = ".";
    s->namePattern = toWide(pattern.c_str());
  } else {
    s->folder = pattern.substr(0, slash + 1);
    openPath = s->folder;
    s->namePattern = toWide(pattern.substr(slash + 1).c_str());
  }
  s->dir = s->namePattern.empty() ? nullptr : opendir(openPath.c_str());
  std::string name;
  // A search without a first match gives no handle, so everything is released here.
  if (!s->dir || !nextMatch(s, name)) {
    if (s->dir) closedir(s->dir);
    delete s;
    return INVALID_HANDLE_VALUE;
  }
  fill(s, name, data);
  return s;
}

template <class FindData>
BOOL findNext(HANDLE h, FindData* data) {
  if (!h || h == INVALID_HANDLE_VALUE || !data) return FALSE;
  auto* s = static_cast<Search*>(h);
  std::string name;
  // The end of the listing does not free the search; the handle still has to go to FindClose.
  if (!nextMatch(s, name)) return FALSE;
  fill(s, name, data);
  return TRUE;
}
}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
  if (!path || !*path) return INVALID_FILE_ATTRIBUTES;
  struct stat st {};
  if (stat(toNarrow(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return attributesOf(st);
}

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (!path || !*path || level != GetFileExInfoStandard || !info) return FALSE;
  struct stat st {};
  if (stat(toNarrow(path).c_str(), &st) != 0) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = attributesOf(st);
  data->ftCreationTime = fileTime(st.st_ctim);
  data->ftLastAccessTime = fileTime(st.st_atim);
  data->ftLastWriteTime = fileTime(st.st_mtim);
  unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
  // Splits the 64-bit size: 5,368,709,120 bytes become high 1 and low 1,073,741,824.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  return TRUE;
}

// Patterns, like every path without the long-path prefix, stay below
// MAX_PATH characters; this also ends recursive listings that follow a
// folder link back up the tree.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (!pattern || std::wcslen(pattern) >= MAX_PATH) return INVALID_HANDLE_VALUE;
  return findFirst(toNarrow(pattern), data);
}
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data) { return findNext(search, data); }
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
  // Measured in wide characters, not bytes, so the limit matches the wide call for names with
  // multi-byte letters.
  if (!pattern || toWide(pattern).size() >= MAX_PATH) return INVALID_HANDLE_VALUE;
  return findFirst(std::string(pattern), data);
}
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) { return findNext(search, data); }

BOOL FindClose(HANDLE search) {
  if (!search || search == INVALID_HANDLE_VALUE) return FALSE;
  auto* s = static_cast<Search*>(search);
  if (s->dir) closedir(s->dir);
  delete s;
  return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  std::string cwd(4096, '\0');
  if (!getcwd(cwd.data(), cwd.size())) return 0;
  std::wstring w = toWide(cwd.c_str());
  // Too small a buffer returns the size needed with the terminator, success the length without it.
  // For "/home", size 5 returns 6 and writes nothing; size 6 returns 5.
  if (!buffer || w.size() + 1 > size) return static_cast<DWORD>(w.size() + 1);
  std::wcscpy(buffer, w.c_str());
  return static_cast<DWORD>(w.size());
}

// Cuts the path in place at its last '/': "/usr/lib" becomes "/usr", "/usr" becomes "/", and a
// bare name becomes empty. FALSE means nothing was removed, as for "/".
BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (!path || !*path) return FALSE;
  size_t len = std::wcslen(path);
  wchar_t* last = std::wcsrchr(path, L'/');
  if (!last) {
    path[0] = 0;
    return len > 0;
  }
  if (last == path) {
    // The root keeps its separator.
    if (len == 1) return FALSE;
    path[1] = 0;
    return TRUE;
  }
  *last = 0;
  return TRUE;
}

namespace win32 {
// Matches the whole name, case-sensitively; '?' takes exactly one character and '*' any number,
// including none.
bool WildcardMatch(const wchar_t* p, const wchar_t* n) {
  // Iterative matcher with one backtrack point: linear in practice, never recursive.
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*n) {
    if (*p == L'?' || (*p != L'*' && *p == *n)) {
      ++p;
      ++n;
    } else if (*p == L'*') {
      star = p++;
      resume = n;
    } else if (star) {
      // On a mismatch the latest star takes one more character and matching restarts behind it.
      // For "*ab" and "aab", 'b' fails against the second 'a', so the retry starts there and
      // succeeds.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == L'*') ++p;
  // The name is used up; anything but stars left in the pattern means no match, as with "a?" and
  // "a".
  return *p == 0;
}
}  // namespace win32
