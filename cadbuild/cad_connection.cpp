// Attaching to a running CAD application through COM, and letting it go.
#include <cwchar>

#include "cad/sldworks.h"
#include "swCOMFun0.h"
#include "win32/handleapi.h"
#include "win32/toolhelp.h"

namespace OVLib {

namespace {
constexpr int kFirstVersion = 18;
constexpr int kLastVersion = 26;
}  // namespace

bool swCOMFun0::GetswApp() {
  // Every call attaches afresh.
  swApp.Release();
  if (GetProcessList(L"SLDWORKS.exe", nullptr, false) == 0) return false;

  bool attached = false;
  for (int version = kFirstVersion; version <= kLastVersion; ++version) {
    wchar_t progId[64];
    std::swprintf(progId, sizeof progId / sizeof progId[0], L"SldWorks.Application.%d", version);
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(progId, &clsid)) || attached) continue;
    // A reference from an earlier attach or a version that did not answer
    // the query would otherwise be lost here.
    if (swAppUnknown) {
      swAppUnknown->Release();
      swAppUnknown = nullptr;
    }
    if (FAILED(GetActiveObject(clsid, nullptr, &swAppUnknown)) || !swAppUnknown) continue;
    if (SUCCEEDED(swAppUnknown->QueryInterface(IID_PPV_ARGS(&swApp.p))) && swApp) attached = true;
  }
  return swApp && SUCCEEDED(swApp->put_Visible(VARIANT_TRUE));
}

DWORD swCOMFun0::GetProcessList(const std::wstring& name, HANDLE* snapshot, bool keep) {
  HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (h == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(PROCESSENTRY32W);
  for (BOOL more = Process32FirstW(h, &entry); more; more = Process32NextW(h, &entry)) {
    if (name == entry.szExeFile) {
      if (keep && snapshot) *snapshot = h;
      else CloseHandle(h);
      return entry.th32ProcessID;
    }
  }
  CloseHandle(h);
  return 0;
}

bool swCOMFun0::CloseswApp() {
  if (swApp) swApp->ExitApp();
  swApp.Release();
  if (swAppUnknown) {
    swAppUnknown->Release();
    swAppUnknown = nullptr;
  }
  return true;
}

}  // namespace OVLib
