/*
 * Exercises the registry calls against an in-process tree that the win32::Registry helpers fill.
 * The tree is shared by the whole process, so the fixture clears it before and after each test.
 * Tests usually build keys with the helpers, open them through open() and read them through
 * query() or subkeys(), which also check the sizes and types reported. Handles are closed by the
 * test that opened them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/registry.h"

namespace {

class Registry : public testing::Test {
 protected:
  void SetUp() override { win32::RegistryClear(); }
  void TearDown() override { win32::RegistryClear(); }

  // A failed open is recorded but does not stop the test; the caller then gets whatever handle the
  // call left. The caller must close the key.
  static HKEY open(HKEY root, const wchar_t* path, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(root, path, 0, access, &key), ERROR_SUCCESS) << testing::PrintToString(std::wstring(path));
    return key;
  }
  // Walks the indexes upward from 0 until the call reports no more items; any other error is a
  // failure and also ends the walk.
  static std::vector<std::wstring> subkeys(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
      wchar_t name[64];
      // The size is the capacity on entry and the name's length on return, so it must be set anew
      // for each key.
      DWORD size = 64;
      LSTATUS rc = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (rc != ERROR_SUCCESS) {
        EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
        break;
      }
      EXPECT_EQ(size, std::wcslen(name));
      names.push_back(name);
    }
    return names;
  }
  // Turns an error into text such as "<2>" for ERROR_FILE_NOT_FOUND, so that a test can compare
  // values and failures alike.
  static std::wstring query(HKEY key, const wchar_t* name) {
    wchar_t buffer[128] = {};
    DWORD bytes = sizeof buffer;
    DWORD type = REG_NONE;
    LSTATUS rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    if (rc != ERROR_SUCCESS) return L"<" + std::to_wstring(rc) + L">";
    EXPECT_EQ(type, REG_SZ);
    // Sizes of values count bytes and include the terminator: "32" takes 3 * sizeof(wchar_t).
    EXPECT_EQ(bytes, (std::wcslen(buffer) + 1) * sizeof(wchar_t));
    return buffer;
  }
};

TEST_F(Registry, KeysOpenByPathWithoutRegardToLetterCase) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor\\Tool", L"Path", L"C:/tool");
  for (const wchar_t* path : {L"SOFTWARE\\Vendor\\Tool", L"software\\VENDOR\\tool"}) {
    HKEY key = open(HKEY_LOCAL_MACHINE, path);
    EXPECT_EQ(query(key, L"Path"), L"C:/tool");
    EXPECT_EQ(query(key, L"PATH"), L"C:/tool");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }
  // A key opened below another handle.
  HKEY vendor = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor");
  HKEY tool = open(vendor, L"Tool");
  EXPECT_EQ(query(tool, L"Path"), L"C:/tool");
  RegCloseKey(tool);
  RegCloseKey(vendor);
}

TEST_F(Registry, MissingKeysAndValuesAreNotFound) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor", L"Name", L"v");
  // Starts as a non-null value to show that a failed open resets the handle to null.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  // The same path under another root is a different key.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Vendor", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  key = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor");
  EXPECT_EQ(query(key, L"Missing"), L"<2>");
  RegCloseKey(key);
}

TEST_F(Registry, SubkeysEnumerateAlphabetically) {
  for (const wchar_t* name : {L"zeta", L"Alpha", L"beta", L"{0F-12}"})
    win32::RegistryCreateKey(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE\\U\\") + name);
  HKEY key = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\U");
  // Order ignores case and creation order; the brace sorts last because its code, 0x7B, follows
  // that of z.
  EXPECT_EQ(subkeys(key), (std::vector<std::wstring>{L"Alpha", L"beta", L"zeta", L"{0F-12}"}));
  RegCloseKey(key);
}

TEST_F(Registry, SmallBuffersGetMoreData) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"K\\LongName", L"V", L"12345");
  HKEY key = open(HKEY_LOCAL_MACHINE, L"K");
  wchar_t name[8];
  DWORD size = 8;  // "LongName" needs 9 with its terminator
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  size = 9;
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  RegCloseKey(key);

  key = open(HKEY_LOCAL_MACHINE, L"K\\LongName");
  DWORD bytes = 0;
  // Without a data buffer the call only reports the size needed: five characters and the
  // terminator.
  EXPECT_EQ(RegQueryValueExW(key, L"V", nullptr, nullptr, nullptr, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, 6 * sizeof(wchar_t));
  wchar_t value[8];
  // The filler shows later which elements a call has written.
  for (auto& c : value) c = L'#';
  // One character short: the call must fail, leave the buffer alone and put the needed size into
  // bytes. The second query relies on that size and passes it back unchanged.
  bytes = 5 * sizeof(wchar_t);
  EXPECT_EQ(RegQueryValueExW(key, L"V", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes), ERROR_MORE_DATA);
  EXPECT_EQ(bytes, 6 * sizeof(wchar_t));
  EXPECT_EQ(value[0], L'#');
  EXPECT_EQ(RegQueryValueExW(key, L"V", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes), ERROR_SUCCESS);
  EXPECT_STREQ(value, L"12345");
  // The terminator sits at index 5, so the filler at index 6 proves that nothing was written past
  // it.
  EXPECT_EQ(value[6], L'#');
  RegCloseKey(key);
}

TEST_F(Registry, The32BitViewLivesUnderWow6432Node) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Vendor", L"Bits", L"32");
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor", L"Bits", L"64");
  // The path asked for is the same in both opens; the access flag alone sends the first one to the
  // WOW6432Node branch.
  HKEY key = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor", KEY_READ | KEY_WOW64_32KEY);
  EXPECT_EQ(query(key, L"Bits"), L"32");
  RegCloseKey(key);
  key = open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vendor", KEY_READ | KEY_WOW64_64KEY);
  EXPECT_EQ(query(key, L"Bits"), L"64");
  RegCloseKey(key);
}

TEST_F(Registry, DeniedKeysDoNotOpen) {
  win32::RegistryCreateKey(HKEY_LOCAL_MACHINE, L"Locked");
  win32::RegistrySetAccessDenied(HKEY_LOCAL_MACHINE, L"Locked", true);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Locked", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
  // Denial is a switch on an existing key, so lifting it lets the same path open again.
  win32::RegistrySetAccessDenied(HKEY_LOCAL_MACHINE, L"Locked", false);
  key = open(HKEY_LOCAL_MACHINE, L"Locked");
  RegCloseKey(key);
}

TEST_F(Registry, HandlesOutliveTheTreeSafely) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE, L"K\\Sub", L"V", L"x");
  HKEY key = open(HKEY_LOCAL_MACHINE, L"K");
  win32::RegistryClear();
  wchar_t name[16];
  DWORD size = 16;
  // The handle stays valid after the clear but shows an empty key, with neither the subkey nor any
  // value left.
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(query(key, L"V"), L"<2>");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  HKEY out = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key, L"Sub", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
  // K is gone by now, so this result also shows that the null out pointer is checked before the
  // path is looked up.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"K", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
