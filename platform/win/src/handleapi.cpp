/*
 * Keeps a map from handle values to the kernel objects they own, guarded by one mutex. AddHandle
 * stores an object under its own address, VisitHandle runs a callback on it, and CloseHandle takes
 * it out and destroys it.
 */
#include "win32/handleapi.h"

#include <mutex>
#include <unordered_map>

#include "kernel_objects.h"

namespace {
std::mutex tableMutex;
std::unordered_map<HANDLE, std::unique_ptr<win32::detail::KernelObject>>& table() {
  static std::unordered_map<HANDLE, std::unique_ptr<win32::detail::KernelObject>> t;
  return t;
}
}  // namespace

namespace win32::detail {
HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
  HANDLE h = object.get();
  std::lock_guard<std::mutex> lock(tableMutex);
  table().emplace(h, std::move(object));
  return h;
}

bool VisitHandle(HANDLE handle, void (*visit)(KernelObject*, void*), void* context) {
  std::lock_guard<std::mutex> lock(tableMutex);
  auto it = table().find(handle);
  if (it == table().end()) return false;
  // The callback runs with tableMutex held, and that mutex is not recursive, so it must not add,
  // visit, close or count handles.
  visit(it->second.get(), context);
  return true;
}
}  // namespace win32::detail

BOOL CloseHandle(HANDLE handle) {
  // Declared outside the locked block, so the object's destructor runs after the mutex is
  // released.
  std::unique_ptr<win32::detail::KernelObject> doomed;
  {
    std::lock_guard<std::mutex> lock(tableMutex);
    auto it = table().find(handle);
    if (it == table().end()) return FALSE;
    doomed = std::move(it->second);
    table().erase(it);
  }
  return TRUE;
}

namespace win32 {
int OpenHandleCount() {
  std::lock_guard<std::mutex> lock(tableMutex);
  return static_cast<int>(table().size());
}
}  // namespace win32
