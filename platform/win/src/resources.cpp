/*
 * Serves resource data that the program registers in a table keyed by type name and numeric id.
 * FindResourceW gives out the address of an entry as the handle, through which LoadResource and
 * SizeofResource read the data pointer and size. Only pointers are stored, so the registered bytes
 * must outlive their use.
 */
#include "win32/resources.h"

#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {
struct Resource {
  const void* data;
  DWORD size;
};

using Key = std::pair<std::wstring, UINT>;

std::mutex resourceMutex;
// Entries are never freed while the program runs, so handles stay valid.
std::map<Key, std::unique_ptr<Resource>>& resources() {
  static std::map<Key, std::unique_ptr<Resource>> r;
  return r;
}

bool resourceId(LPCWSTR name, UINT& id) {
  if (!name) return false;
  if (IS_INTRESOURCE(name)) {
    id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
    return true;
  }
  // Text must be a decimal id after a hash sign: "#101" gives 101, while "#", "#12x" and "#70000"
  // are refused.
  if (name[0] != L'#' || name[1] == L'\0') return false;
  wchar_t* end = nullptr;
  unsigned long v = std::wcstoul(name + 1, &end, 10);
  if (*end != L'\0' || v > 0xFFFF) return false;
  id = static_cast<UINT>(v);
  return true;
}
}  // namespace

namespace win32 {
void RegisterResource(LPCWSTR type, UINT id, const void* data, DWORD size) {
  std::lock_guard<std::mutex> lock(resourceMutex);
  auto& slot = resources()[Key{type ? type : L"", id}];
  // An existing entry is overwritten in place, so handles already given out see the new data.
  if (slot) {
    *slot = Resource{data, size};
  } else {
    slot = std::make_unique<Resource>(Resource{data, size});
  }
}

void UnregisterResource(LPCWSTR type, UINT id) {
  std::lock_guard<std::mutex> lock(resourceMutex);
  auto it = resources().find(Key{type ? type : L"", id});
  // The entry stays with null data, so FindResourceW reports it missing and LoadResource on an
  // older handle returns null.
  if (it != resources().end()) it->second->data = nullptr;
}
}  // namespace win32

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  UINT id;
  // Types are matched as text, so integer types find nothing.
  if (!type || IS_INTRESOURCE(type) || !resourceId(name, id)) return nullptr;
  std::lock_guard<std::mutex> lock(resourceMutex);
  auto it = resources().find(Key{type, id});
  if (it == resources().end() || !it->second->data) return nullptr;
  return reinterpret_cast<HRSRC>(it->second.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  std::lock_guard<std::mutex> lock(resourceMutex);
  return const_cast<void*>(reinterpret_cast<Resource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) return 0;
  std::lock_guard<std::mutex> lock(resourceMutex);
  return reinterpret_cast<Resource*>(resource)->size;
}

// LoadResource allocates nothing, so there is nothing to release; zero is this call's answer for
// success on Windows.
BOOL FreeResource(HGLOBAL) { return FALSE; }
