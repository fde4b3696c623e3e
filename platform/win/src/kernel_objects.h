// Library-internal table of kernel objects behind HANDLE values.
#pragma once
#include <memory>
#include "win32/types.h"

namespace win32::detail {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// Takes ownership; the returned handle stays valid until CloseHandle.
HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// Runs f on the object behind the handle while the table is locked, so a
// concurrent CloseHandle cannot free it meanwhile. False for an unknown handle.
template <class T, class F>
bool WithHandle(HANDLE handle, F&& f);

bool VisitHandle(HANDLE handle, void (*visit)(KernelObject*, void*), void* context);

template <class T, class F>
bool WithHandle(HANDLE handle, F&& f) {
  struct Ctx {
    F* f;
    bool typed;
  } ctx{&f, false};
  bool found = VisitHandle(
      handle,
      [](KernelObject* o, void* c) {
        auto* x = static_cast<Ctx*>(c);
        if (auto* t = dynamic_cast<T*>(o)) {
          x->typed = true;
          (*x->f)(*t);
        }
      },
      &ctx);
  return found && ctx.typed;
}

}  // namespace win32::detail
