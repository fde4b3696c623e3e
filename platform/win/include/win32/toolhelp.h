// Process snapshots: the machine's processes (from /proc) and the entries of
// applications that this process hosts as if they ran on their own.
#pragma once
#include <string>
#include "win32/handleapi.h"

#define TH32CS_SNAPPROCESS 0x00000002u

struct PROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  UINT_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
};
using LPPROCESSENTRY32W = PROCESSENTRY32W*;

// Only TH32CS_SNAPPROCESS is supported; otherwise INVALID_HANDLE_VALUE.
// The snapshot is closed with CloseHandle.
WIN32_API HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// Both need entry->dwSize = sizeof(PROCESSENTRY32W); FALSE at the end.
WIN32_API BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
WIN32_API BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);

namespace win32 {
// Adds an entry with the given executable name to every later snapshot;
// returns its process id (distinct from the machine's), 0 for an empty name.
WIN32_API DWORD RegisterHostedProcess(const std::wstring& exeName);
WIN32_API void UnregisterHostedProcess(DWORD processId);
}  // namespace win32
