// COM basics: result codes, interface ids, IUnknown with reference counting,
// the smart pointers, apartments per thread, the class registry (ProgID to
// CLSID) and the running-object table. Everything lives in this process.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include "win32/types.h"

using HRESULT = std::int32_t;
using SCODE = HRESULT;

#define MAKE_HRESULT_CODE(v) (static_cast<HRESULT>(static_cast<std::uint32_t>(v)))
#define S_OK MAKE_HRESULT_CODE(0x00000000u)
#define S_FALSE MAKE_HRESULT_CODE(0x00000001u)
#define E_NOTIMPL MAKE_HRESULT_CODE(0x80004001u)
#define E_NOINTERFACE MAKE_HRESULT_CODE(0x80004002u)
#define E_POINTER MAKE_HRESULT_CODE(0x80004003u)
#define E_ABORT MAKE_HRESULT_CODE(0x80004004u)
#define E_FAIL MAKE_HRESULT_CODE(0x80004005u)
#define E_UNEXPECTED MAKE_HRESULT_CODE(0x8000FFFFu)
#define E_OUTOFMEMORY MAKE_HRESULT_CODE(0x8007000Eu)
#define E_INVALIDARG MAKE_HRESULT_CODE(0x80070057u)
#define CO_E_NOTINITIALIZED MAKE_HRESULT_CODE(0x800401F0u)
#define CO_E_CLASSSTRING MAKE_HRESULT_CODE(0x800401F3u)
#define MK_E_UNAVAILABLE MAKE_HRESULT_CODE(0x800401E3u)
#define RPC_E_CHANGED_MODE MAKE_HRESULT_CODE(0x80010106u)
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define STDMETHODCALLTYPE

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;
using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

inline bool IsEqualGUID(REFIID a, REFIID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)

// An interface declares its id with WIN32_INTERFACE_ID inside its class; the
// smart pointers and IID_PPV_ARGS find it there.
#define WIN32_INTERFACE_ID(d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7) \
  static constexpr IID kInterfaceId{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}

namespace win32 {
template <class T>
constexpr const IID& uuidof() {
  return T::kInterfaceId;
}
}  // namespace win32

#define IID_PPV_ARGS(pp)                                                                            \
  ::win32::uuidof<std::remove_cv_t<std::remove_pointer_t<std::remove_pointer_t<decltype(pp)>>>>(), \
      reinterpret_cast<void**>(pp)

class IUnknown {
 public:
  WIN32_INTERFACE_ID(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~IUnknown() = default;
};
inline constexpr IID IID_IUnknown = IUnknown::kInterfaceId;

// Reference-counted interface pointer. operator& hands out the raw slot for
// an out-parameter without releasing what it holds (so it should be empty).
template <class T>
class CComPtr {
 public:
  T* p = nullptr;

  CComPtr() = default;
  CComPtr(std::nullptr_t) {}
  CComPtr(T* raw) : p(raw) {
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.p) {}
  CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
  ~CComPtr() {
    if (p) p->Release();
  }
  CComPtr& operator=(T* raw) {
    if (raw != p) {
      if (raw) raw->AddRef();
      T* old = p;
      p = raw;
      if (old) old->Release();
    }
    return *this;
  }
  CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != std::addressof(other)) {
      T* old = p;
      p = other.p;
      other.p = nullptr;
      if (old) old->Release();
    }
    return *this;
  }
  CComPtr& operator=(std::nullptr_t) {
    Release();
    return *this;
  }

  operator T*() const { return p; }
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
  T** operator&() { return &p; }
  bool operator!() const { return p == nullptr; }
  explicit operator bool() const { return p != nullptr; }

  void Release() {
    T* old = p;
    p = nullptr;
    if (old) old->Release();
  }
  void Attach(T* raw) {
    if (p) p->Release();
    p = raw;
  }
  T* Detach() {
    T* raw = p;
    p = nullptr;
    return raw;
  }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!p) return E_POINTER;
    return p->QueryInterface(win32::uuidof<Q>(), reinterpret_cast<void**>(out));
  }
};

// Smart pointer that queries its interface from whatever it is given.
template <class T>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(T* raw) : CComPtr<T>(raw) {}
  template <class U>
  CComQIPtr(U* other) {
    if (other) other->QueryInterface(win32::uuidof<T>(), reinterpret_cast<void**>(&this->p));
  }
  template <class U>
  CComQIPtr(const CComPtr<U>& other) : CComQIPtr(other.p) {}
};

#define COINIT_APARTMENTTHREADED 0x2u
#define COINIT_MULTITHREADED 0x0u

// Per thread: the first call gives S_OK, nested ones S_FALSE; each successful
// call needs its CoUninitialize.
WIN32_API HRESULT CoInitialize(LPVOID reserved);
WIN32_API HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
WIN32_API void CoUninitialize();

// CO_E_CLASSSTRING for an unknown ProgID, CO_E_NOTINITIALIZED without CoInitialize.
WIN32_API HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);

#define ACTIVEOBJECT_STRONG 0x0u
#define ACTIVEOBJECT_WEAK 0x1u
// The table keeps a reference to the object until it is revoked.
WIN32_API HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration);
WIN32_API HRESULT RevokeActiveObject(DWORD registration, LPVOID reserved);
// MK_E_UNAVAILABLE when no object of the class runs.
WIN32_API HRESULT GetActiveObject(REFCLSID clsid, LPVOID reserved, IUnknown** object);

namespace win32 {
// The class registry: what an installed application writes at setup.
WIN32_API void RegisterProgID(const std::wstring& progId, const CLSID& clsid);
WIN32_API void UnregisterProgID(const std::wstring& progId);
// Whether COM is initialised on the calling thread.
WIN32_API bool ComInitializedOnThisThread();
}  // namespace win32
