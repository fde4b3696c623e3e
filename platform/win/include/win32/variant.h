// VARIANT and one-dimensional SAFEARRAYs, for the arrays that automation
// methods hand back (objects, numbers).
#pragma once
#include "win32/bstr.h"

using VARTYPE = std::uint16_t;
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_ARRAY = 0x2000,
};

struct SAFEARRAY;

struct VARIANT {
  VARTYPE vt;
  union {
    std::int32_t lVal;
    double dblVal;
    BSTR bstrVal;
    VARIANT_BOOL boolVal;
    IUnknown* punkVal;
    SAFEARRAY* parray;
  };
};

WIN32_API void VariantInit(VARIANT* v);
// Frees what the variant owns (string, reference, array) and empties it.
WIN32_API HRESULT VariantClear(VARIANT* v);

// Arrays of VT_R8, VT_I4 or VT_UNKNOWN elements, indices lower .. lower+count-1.
WIN32_API SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lower, ULONG count);
WIN32_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
WIN32_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
WIN32_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
WIN32_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);
// Elements come out as copies: an interface gets a new reference.
WIN32_API HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value);
// The array takes its own reference to an interface element.
WIN32_API HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value);

namespace win32 {
WIN32_API long LiveSafeArrayCount();
}  // namespace win32
