/*
 * Stands in for loadable libraries with a table of modules whose procedures are registered
 * beforehand. A module must be registered before LoadLibraryW can find it; loading only raises a
 * count, and GetModuleHandleW sees the module while that count is above zero. A handle is the
 * address of a module in the table.
 */
#include "win32/modules.h"

#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {
struct Module {
  std::map<std::string, FARPROC> procedures;
  int loads = 0;
};

std::mutex moduleMutex;
// Modules are never freed, so their handles stay valid.
std::map<std::wstring, std::unique_ptr<Module>>& modules() {
  static std::map<std::wstring, std::unique_ptr<Module>> m;
  return m;
}

std::wstring key(LPCWSTR name) {
  std::wstring k(name ? name : L"");
  // "Demo.DLL" and "demo.dll" become the same key, but no path or extension is added or removed.
  for (wchar_t& c : k) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return k;
}

Module* find(HMODULE handle) {
  // Compares addresses without reading through the handle, so an unknown or null one gives
  // nullptr. The caller holds moduleMutex.
  for (auto& [name, module] : modules())
    if (reinterpret_cast<HMODULE>(module.get()) == handle) return module.get();
  return nullptr;
}
}  // namespace

namespace win32 {
void RegisterModuleProcedure(LPCWSTR module, LPCSTR name, FARPROC procedure) {
  if (!module || !name) return;
  std::lock_guard<std::mutex> lock(moduleMutex);
  auto& slot = modules()[key(module)];
  if (!slot) slot = std::make_unique<Module>();
  slot->procedures[name] = procedure;
}
}  // namespace win32

HMODULE GetModuleHandleW(LPCWSTR name) {
  std::lock_guard<std::mutex> lock(moduleMutex);
  auto it = modules().find(key(name));
  if (it == modules().end() || it->second->loads == 0) return nullptr;
  return reinterpret_cast<HMODULE>(it->second.get());
}

HMODULE LoadLibraryW(LPCWSTR name) {
  std::lock_guard<std::mutex> lock(moduleMutex);
  auto it = modules().find(key(name));
  if (it == modules().end()) return nullptr;
  ++it->second->loads;
  return reinterpret_cast<HMODULE>(it->second.get());
}

BOOL FreeLibrary(HMODULE handle) {
  std::lock_guard<std::mutex> lock(moduleMutex);
  Module* m = find(handle);
  if (!m || m->loads == 0) return FALSE;
  // Only the count drops; the procedures stay registered for a later load.
  --m->loads;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(moduleMutex);
  Module* m = find(handle);
  if (!m) return nullptr;
  auto it = m->procedures.find(name);
  return it == m->procedures.end() ? nullptr : it->second;
}
