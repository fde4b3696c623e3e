// Points from the outside library "Pellvane.dll", fitted into a rectangle.
// The library is opened only by its full path in the running executable's
// folder, never through the library search path, so that no other file of
// that name can be loaded in its place. When it, its two exports or the step
// list are missing, nothing changes.
#include <dlfcn.h>

#include <climits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OVL_simulatedcurve.h"
#include "acp_text.h"
#include "win32/win32.h"

namespace OVLib {

namespace {
constexpr wchar_t kLibraryFile[] = L"Pellvane.dll";

using CreateStepDataFn = int (*)(CurveStepData* record);
using GetWanQuPointFn = void (*)(double* pts, int n, double a, double b, double* xMin, double* xMax, double* yMin,
                                 double* yMax);

// Full path of fileName in the executable's folder; empty when the
// executable's own path is unknown or does not fit.
std::string besideExecutable(const wchar_t* fileName) {
  std::vector<wchar_t> buffer(4096);
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  std::wstring path(buffer.data(), n);
  const std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos) return {};
  path.resize(slash + 1);
  path += fileName;
  return acp::FromWide(path.c_str());
}

// Closes the library on every way out.
struct OpenLibrary {
  void* handle;
  explicit OpenLibrary(const std::string& path)
      : handle(path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~OpenLibrary() {
    if (handle != nullptr) dlclose(handle);
  }
  OpenLibrary(const OpenLibrary&) = delete;
  OpenLibrary& operator=(const OpenLibrary&) = delete;
  template <class Fn>
  Fn find(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(handle, name));
  }
};
}  // namespace

void OVL_simulatedcurve::DrawCurve(RECT r) {
  curveScale = 0;
  DrawCurve_BendSpring(r);
}

void OVL_simulatedcurve::DrawCurve_BendSpring(RECT r) {
  const OpenLibrary library(besideExecutable(kLibraryFile));
  if (library.handle == nullptr) return;
  if (csdlist == nullptr || csdlist->head == nullptr || csdlist->head->next == nullptr) return;
  const auto createStepData = library.find<CreateStepDataFn>("CreateStepData");
  const auto getWanQuPoint = library.find<GetWanQuPointFn>("GetWanQuPoint");
  if (createStepData == nullptr || getWanQuPoint == nullptr) return;

  CurveStepData* const second = csdlist->head->next;
  long long total = 0;
  bool countsValid = true;
  for (CurveStepData* record = second; record != nullptr; record = record->next) {
    record->pointCount = createStepData(record);
    if (record->pointCount < 0) countsValid = false;
    total += record->pointCount;
  }
  // A negative count, or more points than one call can pass, cannot be drawn.
  if (!countsValid || total > INT_MAX / 3) return;
  const int n = static_cast<int>(total);
  curveScale = 0;

  std::unique_ptr<double[]> pts(new (std::nothrow) double[3 * static_cast<std::size_t>(n)]());
  if (!pts) ListOutOfMemory();
  getWanQuPoint(pts.get(), n, second->startValue, second->endValue, &xMin, &xMax, &yMin, &yMax);

  OVL_list<POINTDFBLOCK>& list = pointDataCurve;
  list.LinksFree();
  for (int i = 0; i < n; ++i) {
    list.LinksCreatAdd();
    list.tail->pt = POINTDF{pts[3 * i + 2], pts[3 * i + 1], pts[3 * i]};
  }
  pts.reset();

  FitIntoRect(r);
  for (list.cur = list.head; list.cur != nullptr; list.cur = list.cur->next) CurveShiftAndScal(list.cur->pt);
  OrgShiftAndScal();
}

}  // namespace OVLib
