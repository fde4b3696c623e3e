// The toolkit's wide string.
#pragma once
#include <string>

#include "win32/types.h"

namespace DuiLib {

// Wraps std::wstring behind an interface that takes and gives plain wide-character pointers. A
// null pointer counts as the empty text when constructing, assigning, appending and comparing, so
// callers need no check of their own. Lengths and positions are int at the interface and are cast
// to size_t inside.
class CDuiString {
 public:
  CDuiString() = default;
  CDuiString(LPCTSTR text) : m_s(text ? text : L"") {}
  CDuiString(const std::wstring& text) : m_s(text) {}
  // Copies exactly length characters, so text needs no terminator; length must not be negative or
  // run past the buffer. With a null text the length is ignored.
  CDuiString(LPCTSTR text, int length) : m_s(text ? std::wstring(text, static_cast<size_t>(length)) : L"") {}

  LPCTSTR GetData() const { return m_s.c_str(); }
  // The pointer belongs to this object and goes stale when the string is changed or destroyed.
  operator LPCTSTR() const { return m_s.c_str(); }
  const std::wstring& str() const { return m_s; }
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  // Not range-checked: index must lie between 0 and GetLength().
  TCHAR GetAt(int index) const { return m_s[static_cast<size_t>(index)]; }

  CDuiString& operator=(LPCTSTR text) {
    m_s = text ? text : L"";
    return *this;
  }
  CDuiString& operator+=(const CDuiString& other) {
    m_s += other.m_s;
    return *this;
  }
  CDuiString& operator+=(LPCTSTR text) {
    if (text) m_s += text;
    return *this;
  }
  CDuiString& operator+=(TCHAR ch) {
    m_s += ch;
    return *this;
  }
  friend CDuiString operator+(const CDuiString& a, const CDuiString& b) { return CDuiString(a.m_s + b.m_s); }
  friend CDuiString operator+(const CDuiString& a, LPCTSTR b) { return CDuiString(a.m_s + (b ? b : L"")); }

  bool operator==(const CDuiString& other) const { return m_s == other.m_s; }
  bool operator!=(const CDuiString& other) const { return m_s != other.m_s; }
  bool operator==(LPCTSTR text) const { return m_s == (text ? text : L""); }
  bool operator!=(LPCTSTR text) const { return !(*this == text); }
  friend bool operator==(LPCTSTR text, const CDuiString& s) { return s == text; }
  friend bool operator!=(LPCTSTR text, const CDuiString& s) { return s != text; }

  int Compare(LPCTSTR text) const { return m_s.compare(text ? text : L""); }
  int CompareNoCase(LPCTSTR text) const;
  // A length beyond the end gives the whole string: Left(5) of "abc" is "abc".
  CDuiString Left(int length) const { return CDuiString(m_s.substr(0, static_cast<size_t>(length))); }
  CDuiString Mid(int pos, int length = -1) const;
  int Find(TCHAR ch, int start = 0) const;

 private:
  std::wstring m_s;
};

}  // namespace DuiLib
