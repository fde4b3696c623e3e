/*
 * Keeps a mutex-guarded tally of live objects per class name, and hands text and selection marks
 * across the COM boundary.
 */
#include <map>
#include <mutex>

#include "cad/standin.h"
#include "com_base.h"

namespace cad {
namespace {
std::mutex liveMutex;
// Built on first use, so counting works even during static initialisation; callers hold liveMutex.
std::map<std::string, long>& live() {
  static std::map<std::string, long> l;
  return l;
}
}  // namespace

namespace detail {
void countLive(const char* className, int delta) {
  std::lock_guard<std::mutex> lock(liveMutex);
  live()[className] += delta;
}
}  // namespace detail

long LiveObjectCount() {
  std::lock_guard<std::mutex> lock(liveMutex);
  long n = 0;
  for (const auto& [name, count] : live()) n += count;
  return n;
}

// Looks up with find, so an unknown class gives 0 without gaining an entry.
long LiveObjectCount(const std::string& className) {
  std::lock_guard<std::mutex> lock(liveMutex);
  auto it = live().find(className);
  return it == live().end() ? 0 : it->second;
}

HRESULT outText(const std::wstring& s, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  // An empty string still yields a non-null BSTR, which the caller must free, so null means
  // allocation failed.
  return *out ? S_OK : E_OUTOFMEMORY;
}

LONG markOf(ISelectData* data) {
  LONG mark = 0;
  if (data) data->get_Mark(&mark);
  return mark;
}
}  // namespace cad
