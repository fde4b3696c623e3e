// Installed-product lookup in the uninstall registry.
#include <vector>

#include "CSoftInfo.h"
#include "win32/messagebox.h"
#include "win32/registry.h"

namespace OVLib {

namespace {
const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr REGSAM kAccess = KEY_READ | KEY_WOW64_64KEY;
constexpr DWORD kNameChars = 1024;
// Room for 511 characters and the terminator.
constexpr size_t kValueChars = 512;

// A missing value reads as an empty text; one longer than the usual buffer
// is read again at its full size.
std::wstring readString(HKEY key, const wchar_t* name) {
  std::vector<wchar_t> buffer(kValueChars, L'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  LSTATUS rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  if (rc == ERROR_MORE_DATA) {
    buffer.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  }
  if (rc != ERROR_SUCCESS) return {};
  // Stored strings need not carry their terminator; the buffer's last one stays.
  buffer.back() = L'\0';
  return std::wstring(buffer.data());
}
}  // namespace

CSoftInfo::CSoftInfo() : softNum(0) {}

CSoftInfo::CSoftInfo(const wchar_t* wantedPublisher) : softNum(0) {
  const std::wstring wanted = wantedPublisher ? wantedPublisher : L"";
  HKEY uninstall = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, kAccess, &uninstall) != ERROR_SUCCESS) {
    MessageBoxW(nullptr, L"打开注册表失败!", nullptr, MB_ICONWARNING | MB_OK);
    return;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[kNameChars] = {};
    DWORD nameSize = kNameChars;
    LSTATUS rc = RegEnumKeyExW(uninstall, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS || name[0] == 0) continue;

    HKEY product = nullptr;
    const std::wstring productPath = std::wstring(kUninstallKey) + L"\\" + name;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, productPath.c_str(), 0, kAccess, &product) != ERROR_SUCCESS) continue;
    std::wstring productPublisher = readString(product, L"Publisher");
    if (productPublisher == wanted) {
      publisher = std::move(productPublisher);
      displayVersion = readString(product, L"DisplayVersion");
      installLocation = readString(product, L"InstallLocation");
      displayName = readString(product, L"DisplayName");
      uninstallString = readString(product, L"UninstallString");
    }
    RegCloseKey(product);
  }
  RegCloseKey(uninstall);
}

CSoftInfo::CSoftInfo(const CSoftInfo& other) = default;
CSoftInfo& CSoftInfo::operator=(const CSoftInfo& other) = default;
CSoftInfo::~CSoftInfo() = default;

SoftInfo CSoftInfo::GetSoftInfo() const {
  return SoftInfo{displayName, displayVersion, installLocation, publisher, uninstallString};
}

long CSoftInfo::GetSoftNum() const { return softNum; }

}  // namespace OVLib
