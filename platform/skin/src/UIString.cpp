/*
 * Implements caseless comparison, substring and character search, answering positions outside the
 * text with an empty string or -1.
 */
#include "duilib/UIString.h"

#include <cwctype>

namespace DuiLib {
int CDuiString::CompareNoCase(LPCTSTR text) const {
  std::wstring other(text ? text : L"");
  // Compares the common part first; if that is equal, the shorter string sorts first, so "ab"
  // against "ABC" gives -1.
  size_t n = std::min(m_s.size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    wint_t a = std::towlower(static_cast<wint_t>(m_s[i])), b = std::towlower(static_cast<wint_t>(other[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_s.size() == other.size()) return 0;
  return m_s.size() < other.size() ? -1 : 1;
}

CDuiString CDuiString::Mid(int pos, int length) const {
  // Checked first because substr throws for a position past the end.
  if (pos < 0 || static_cast<size_t>(pos) >= m_s.size()) return CDuiString();
  return CDuiString(m_s.substr(static_cast<size_t>(pos), length < 0 ? std::wstring::npos : static_cast<size_t>(length)));
}

int CDuiString::Find(TCHAR ch, int start) const {
  if (start < 0) return -1;
  size_t i = m_s.find(ch, static_cast<size_t>(start));
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}
}  // namespace DuiLib
