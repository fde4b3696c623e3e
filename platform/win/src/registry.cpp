/*
 * Emulates the Windows registry as in-memory trees of keys with string values, one tree per root.
 * The functions in namespace win32 build and clear the trees, while the Reg functions open, list
 * and read them. An open handle is the address of a stored root and path, so each read resolves
 * the handle and walks the tree again. One mutex guards both the trees and the set of open
 * handles.
 */
#include "win32/registry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {
// Names that differ only in case count as one map entry, which keeps the spelling it was first
// created with.
struct CaseInsensitiveLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      wint_t ca = std::towupper(static_cast<wint_t>(a[i]));
      wint_t cb = std::towupper(static_cast<wint_t>(b[i]));
      if (ca != cb) return ca < cb;
    }
    // When one name begins the other, the shorter sorts first: "App" before "AppData".
    return a.size() < b.size();
  }
};

struct Value {
  DWORD type = REG_SZ;
  std::wstring text;
};

struct Key {
  std::map<std::wstring, std::unique_ptr<Key>, CaseInsensitiveLess> subkeys;
  std::map<std::wstring, Value, CaseInsensitiveLess> values;
  // Checked only when this very key is opened; handles already open and keys below it are not
  // affected.
  bool denied = false;
};

using KeyPath = std::vector<std::wstring>;

// An open handle names its key by root and path, so it stays harmless when
// the tree changes under it.
struct OpenKey {
  HKEY root;
  KeyPath path;
};

std::mutex registryMutex;
std::map<HKEY, Key>& roots() {
  static std::map<HKEY, Key> r;
  return r;
}
// Membership in this set is what makes a non-root handle valid.
std::set<OpenKey*>& openKeys() {
  static std::set<OpenKey*> k;
  return k;
}

bool isRoot(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS ||
         key == HKEY_CURRENT_CONFIG;
}

KeyPath splitPath(LPCWSTR text) {
  KeyPath parts;
  if (!text) return parts;
  std::wstring part;
  for (const wchar_t* p = text;; ++p) {
    // The terminator counts as a separator, so the last part is stored too. Empty parts are
    // dropped: "\Software\\Demo\" gives Software and Demo.
    if (*p == L'\\' || *p == 0) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return parts;
}

bool sameName(const std::wstring& a, const std::wstring& b) {
  CaseInsensitiveLess less;
  // Equal means that neither sorts before the other, the same test the maps use.
  return !less(a, b) && !less(b, a);
}

// The 32-bit view of the machine's software keys lives under WOW6432Node.
void applyView(HKEY root, KeyPath& path, REGSAM access) {
  // With KEY_WOW64_32KEY, SOFTWARE\Demo becomes SOFTWARE\WOW6432Node\Demo. A path that already has
  // the node is left alone, so opening a subkey through a redirected handle does not insert it
  // twice.
  if (root != HKEY_LOCAL_MACHINE || !(access & KEY_WOW64_32KEY) || path.empty()) return;
  if (!sameName(path[0], L"SOFTWARE")) return;
  if (path.size() > 1 && sameName(path[1], L"WOW6432Node")) return;
  path.insert(path.begin() + 1, L"WOW6432Node");
}

// Caller holds the lock.
Key* find(HKEY root, const KeyPath& path) {
  auto r = roots().find(root);
  if (r == roots().end()) return nullptr;
  Key* key = &r->second;
  for (const auto& part : path) {
    auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

// Adds each missing key along the path, where find would give up. An empty path yields the root
// key itself. The caller holds the lock.
Key* create(HKEY root, const KeyPath& path) {
  Key* key = &roots()[root];
  for (const auto& part : path) {
    auto& slot = key->subkeys[part];
    if (!slot) slot = std::make_unique<Key>();
    key = slot.get();
  }
  return key;
}

// Resolves a handle to its root and path; false for a handle never opened.
bool resolve(HKEY key, HKEY& root, KeyPath& path) {
  if (isRoot(key)) {
    root = key;
    path.clear();
    return true;
  }
  auto* open = reinterpret_cast<OpenKey*>(key);
  // The address is looked up before it is read through, so a value that is not in the set is never
  // dereferenced.
  if (!openKeys().count(open)) return false;
  root = open->root;
  path = open->path;
  return true;
}
}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> lock(registryMutex);
  HKEY root;
  KeyPath path;
  if (!resolve(key, root, path)) return ERROR_INVALID_HANDLE;
  // A null or empty subKey adds nothing and opens the same key again, under a new handle that
  // needs its own RegCloseKey.
  for (auto& part : splitPath(subKey)) path.push_back(std::move(part));
  // Applied to the full path from the root, so the view also works when the handle is already at
  // SOFTWARE and subKey names only what lies below.
  applyView(root, path, access);
  Key* found = find(root, path);
  if (!found) return ERROR_FILE_NOT_FOUND;
  if (found->denied) return ERROR_ACCESS_DENIED;
  auto* open = new OpenKey{root, std::move(path)};
  openKeys().insert(open);
  *result = reinterpret_cast<HKEY>(open);
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize, DWORD*, LPWSTR className,
                      DWORD* classSize, FILETIME* lastWrite) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(registryMutex);
  HKEY root;
  KeyPath path;
  if (!resolve(key, root, path)) return ERROR_INVALID_HANDLE;
  Key* k = find(root, path);
  if (!k) return ERROR_NO_MORE_ITEMS;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  // The index follows the sorted order of names, so adding a key during an enumeration can shift
  // the ones after it.
  auto it = k->subkeys.begin();
  std::advance(it, index);
  const std::wstring& n = it->first;
  // The size goes in as characters including the terminator and comes back without it: "Demo"
  // needs 5 and reports 4. If it is too small, nothing is written.
  if (n.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  std::wmemcpy(name, n.c_str(), n.size() + 1);
  *nameSize = static_cast<DWORD>(n.size());
  if (className && classSize && *classSize > 0) className[0] = 0;
  if (classSize) *classSize = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(registryMutex);
  HKEY root;
  KeyPath path;
  if (!resolve(key, root, path)) return ERROR_INVALID_HANDLE;
  Key* k = find(root, path);
  if (!k) return ERROR_FILE_NOT_FOUND;
  auto it = k->values.find(valueName ? valueName : L"");
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  if (type) *type = v.type;
  // Counted in bytes, terminator included: where wchar_t has 4 bytes, "abc" takes 16.
  const DWORD bytes = static_cast<DWORD>((v.text.size() + 1) * sizeof(wchar_t));
  if (!dataSize) return ERROR_SUCCESS;
  // Null data asks for the size alone, so a caller can allocate a buffer and call again.
  if (!data) {
    *dataSize = bytes;
    return ERROR_SUCCESS;
  }
  // Reports the size needed and copies nothing, rather than handing out a cut value.
  if (*dataSize < bytes) {
    *dataSize = bytes;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v.text.c_str(), bytes);
  *dataSize = bytes;
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  // Root handles are constants that never enter the set, so closing one succeeds without any
  // effect.
  if (isRoot(key)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(registryMutex);
  auto* open = reinterpret_cast<OpenKey*>(key);
  if (!openKeys().erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

namespace win32 {
void RegistrySetString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& value) {
  if (!isRoot(root)) return;
  std::lock_guard<std::mutex> lock(registryMutex);
  // Creates the key and its parents if needed; an existing value of that name is replaced.
  create(root, splitPath(path.c_str()))->values[name] = Value{REG_SZ, value};
}

void RegistryCreateKey(HKEY root, const std::wstring& path) {
  if (!isRoot(root)) return;
  std::lock_guard<std::mutex> lock(registryMutex);
  create(root, splitPath(path.c_str()));
}

void RegistrySetAccessDenied(HKEY root, const std::wstring& path, bool denied) {
  if (!isRoot(root)) return;
  std::lock_guard<std::mutex> lock(registryMutex);
  // Also creates the key if it is missing, since a key must exist for its opening to be denied.
  create(root, splitPath(path.c_str()))->denied = denied;
}

void RegistryClear() {
  std::lock_guard<std::mutex> lock(registryMutex);
  // Open handles are kept: they still resolve, find no key until one is created again at their
  // path, and still need closing.
  roots().clear();
}
}  // namespace win32
