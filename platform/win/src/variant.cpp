/*
 * Implements the clearing of VARIANTs and one-dimensional safe arrays of doubles, 32-bit integers
 * or COM object pointers. An array's type decides which of its three vectors holds the elements,
 * and the other two stay empty. Reading and writing an element both map the index through slot and
 * then branch on the type. Each non-null object element owns one reference, taken when it is
 * stored and released when it is replaced or the array is destroyed.
 */
#include "win32/variant.h"

#include <atomic>
#include <new>
#include <vector>

struct SAFEARRAY {
  VARTYPE type;
  LONG lower;
  std::vector<double> numbers;
  std::vector<std::int32_t> integers;
  std::vector<IUnknown*> objects;
  ULONG count() const {
    switch (type) {
      case VT_R8: return static_cast<ULONG>(numbers.size());
      case VT_I4: return static_cast<ULONG>(integers.size());
      default: return static_cast<ULONG>(objects.size());
    }
  }
};

namespace {
std::atomic<long> liveArrays{0};

// Maps an index counted from the lower bound to a vector position: with lower bound 1 and three
// elements, 1 gives 0, 3 gives 2, and 0 or 4 is refused. The subtraction is done in long long so
// that extreme indexes cannot overflow.
HRESULT slot(SAFEARRAY* a, LONG* index, std::size_t& at) {
  if (!a || !index) return E_INVALIDARG;
  long long i = static_cast<long long>(*index) - a->lower;
  if (i < 0 || i >= static_cast<long long>(a->count())) return E_INVALIDARG;
  at = static_cast<std::size_t>(i);
  return S_OK;
}
}  // namespace

void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->parray = nullptr;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // The array flag is tested as a bit because it is combined with the element type, as in VT_ARRAY
  // | VT_R8.
  if (v->vt & VT_ARRAY) SafeArrayDestroy(v->parray);
  else if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  else if (v->vt == VT_UNKNOWN && v->punkVal) v->punkVal->Release();
  // Resetting to empty keeps a second clear from releasing the same value again.
  VariantInit(v);
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lower, ULONG count) {
  if (type != VT_R8 && type != VT_I4 && type != VT_UNKNOWN) return nullptr;
  auto* a = new (std::nothrow) SAFEARRAY{type, lower, {}, {}, {}};
  if (!a) return nullptr;
  try {
    if (type == VT_R8) a->numbers.assign(count, 0.0);
    else if (type == VT_I4) a->integers.assign(count, 0);
    else a->objects.assign(count, nullptr);
  } catch (const std::bad_alloc&) {
    delete a;
    return nullptr;
  }
  ++liveArrays;
  return a;
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  for (IUnknown* o : a->objects)
    if (o) o->Release();
  delete a;
  --liveArrays;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dimension, LONG* bound) {
  if (!a || !bound || dimension != 1) return E_INVALIDARG;
  *bound = a->lower;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dimension, LONG* bound) {
  // The bound is inclusive: lower bound 1 with three elements gives 3, and an empty array gives
  // one less than its lower bound.
  if (!a || !bound || dimension != 1) return E_INVALIDARG;
  *bound = a->lower + static_cast<LONG>(a->count()) - 1;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* type) {
  if (!a || !type) return E_INVALIDARG;
  *type = a->type;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, LONG* index, void* value) {
  std::size_t at;
  HRESULT hr = slot(a, index, at);
  if (FAILED(hr)) return hr;
  if (!value) return E_INVALIDARG;
  if (a->type == VT_R8) *static_cast<double*>(value) = a->numbers[at];
  else if (a->type == VT_I4) *static_cast<std::int32_t*>(value) = a->integers[at];
  else {
    IUnknown* o = a->objects[at];
    // The caller receives its own reference and must release it.
    if (o) o->AddRef();
    *static_cast<IUnknown**>(value) = o;
  }
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* a, LONG* index, void* value) {
  std::size_t at;
  HRESULT hr = slot(a, index, at);
  if (FAILED(hr)) return hr;
  // For objects, value is the interface pointer itself, so null is valid and empties the element;
  // for numbers it points to the data.
  if (!value && a->type != VT_UNKNOWN) return E_INVALIDARG;
  if (a->type == VT_R8) a->numbers[at] = *static_cast<double*>(value);
  else if (a->type == VT_I4) a->integers[at] = *static_cast<std::int32_t*>(value);
  else {
    IUnknown* o = static_cast<IUnknown*>(value);
    // The new reference is taken before the old one is dropped, or storing the same object again
    // could destroy it.
    if (o) o->AddRef();
    if (a->objects[at]) a->objects[at]->Release();
    a->objects[at] = o;
  }
  return S_OK;
}

namespace win32 {
long LiveSafeArrayCount() { return liveArrays.load(); }
}  // namespace win32
