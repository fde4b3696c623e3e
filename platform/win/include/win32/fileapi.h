// File-system services: attributes, directory searches with * and ?, the
// working folder and path trimming. Paths use '/' as their separator.
#pragma once
#include "win32/types.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(-1))

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  WCHAR cFileName[MAX_PATH];
};

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  CHAR cFileName[MAX_PATH];
};

WIN32_API DWORD GetFileAttributesW(LPCWSTR path);
WIN32_API BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);

// The last part of the pattern may hold the wildcards * and ?; a trailing
// ".*" also matches names without that dot ("*.*" matches everything).
// Entries come in the order the file system returns them, "." and ".."
// included. A pattern of MAX_PATH characters or more finds nothing.
WIN32_API HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
WIN32_API BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
WIN32_API HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
WIN32_API BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
WIN32_API BOOL FindClose(HANDLE search);

// Returns the length written (without terminator), or the size needed
// (with terminator) when the buffer is too small; 0 on failure.
WIN32_API DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);

// Removes the last path part and the separator before it; a root keeps its
// separator. Returns TRUE when something was removed.
WIN32_API BOOL PathRemoveFileSpecW(LPWSTR path);

namespace win32 {
// Whole-name match of * (any run) and ? (one character).
WIN32_API bool WildcardMatch(const wchar_t* pattern, const wchar_t* name);
}  // namespace win32
