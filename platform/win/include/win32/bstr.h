// COM strings and booleans. A BSTR points at wide characters with a
// terminating zero; its length is kept in front of it, so it may hold zeros.
#pragma once
#include <exception>
#include <string>
#include "win32/com.h"

using BSTR = OLECHAR*;
using SHORT = std::int16_t;
using VARIANT_BOOL = SHORT;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// Null on allocation failure (or a null source for SysAllocString).
WIN32_API BSTR SysAllocString(const OLECHAR* text);
WIN32_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
WIN32_API void SysFreeString(BSTR text);
WIN32_API UINT SysStringLen(BSTR text);
WIN32_API UINT SysStringByteLen(BSTR text);

#define LOCALE_USER_DEFAULT 0x0400u
#define NORM_IGNORECASE 0x00000001u
#define VARCMP_LT 0
#define VARCMP_EQ 1
#define VARCMP_GT 2
// Compares two strings (a null BSTR counts as empty) by their characters'
// code points, the whole length; NORM_IGNORECASE compares lower-cased
// characters. Every locale orders the same here.
WIN32_API HRESULT VarBstrCmp(BSTR left, BSTR right, DWORD locale, ULONG flags);

namespace win32 {
// Strings allocated and not yet freed.
WIN32_API long LiveBstrCount();
// The next count allocations fail (for out-of-memory paths in tests).
WIN32_API void FailBstrAllocationsForTest(int count);
}  // namespace win32

// The COM error an out-of-memory string allocation raises.
class CAtlException : public std::exception {
 public:
  explicit CAtlException(HRESULT hr) : m_hr(hr) {}
  operator HRESULT() const { return m_hr; }
  const char* what() const noexcept override { return "COM error"; }
  HRESULT m_hr;
};

// Owns one BSTR. Constructing or copying from text that cannot be
// allocated throws CAtlException(E_OUTOFMEMORY).
class CComBSTR {
 public:
  BSTR m_str = nullptr;

  CComBSTR() = default;
  CComBSTR(std::nullptr_t) {}
  CComBSTR(LPCOLESTR text) {
    if (text) m_str = checked(SysAllocString(text));
  }
  CComBSTR(int length, LPCOLESTR text) { m_str = checked(SysAllocStringLen(text, static_cast<UINT>(length))); }
  explicit CComBSTR(const std::wstring& text) {
    m_str = checked(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
  }
  CComBSTR(const CComBSTR& other) {
    if (other.m_str) m_str = checked(SysAllocStringLen(other.m_str, SysStringLen(other.m_str)));
  }
  CComBSTR(CComBSTR&& other) noexcept : m_str(other.m_str) { other.m_str = nullptr; }
  ~CComBSTR() { SysFreeString(m_str); }

  CComBSTR& operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) {
      BSTR copy = other.m_str ? checked(SysAllocStringLen(other.m_str, SysStringLen(other.m_str))) : nullptr;
      SysFreeString(m_str);
      m_str = copy;
    }
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) {
      SysFreeString(m_str);
      m_str = other.m_str;
      other.m_str = nullptr;
    }
    return *this;
  }
  CComBSTR& operator=(LPCOLESTR text) {
    BSTR copy = text ? checked(SysAllocString(text)) : nullptr;
    SysFreeString(m_str);
    m_str = copy;
    return *this;
  }

  operator BSTR() const { return m_str; }
  BSTR* operator&() { return &m_str; }
  bool operator!() const { return m_str == nullptr; }
  unsigned int Length() const { return SysStringLen(m_str); }
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
  void Empty() {
    SysFreeString(m_str);
    m_str = nullptr;
  }
  void Attach(BSTR text) {
    if (text != m_str) {
      SysFreeString(m_str);
      m_str = text;
    }
  }
  BSTR Detach() {
    BSTR s = m_str;
    m_str = nullptr;
    return s;
  }
  std::wstring str() const { return m_str ? std::wstring(m_str, SysStringLen(m_str)) : std::wstring(); }

 private:
  static BSTR checked(BSTR s) {
    if (!s) throw CAtlException(E_OUTOFMEMORY);
    return s;
  }
};
