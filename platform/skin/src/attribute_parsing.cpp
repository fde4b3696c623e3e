/*
 * Turns attribute text from the markup into colours, rectangles, sizes, flags, numbers and
 * key/value pairs. Null or unreadable input yields zero, false or an empty list instead of an
 * error. Rectangles and sizes share one number scanner.
 */
#include "attribute_parsing.h"

#include <cwchar>
#include <cwctype>

namespace DuiLib::detail {
DWORD ParseColor(LPCTSTR value) {
  if (!value) return 0;
  std::wstring s(value);
  size_t start = 0;
  if (!s.empty() && s[0] == L'#') start = 1;
  else if (s.size() > 1 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X')) start = 2;
  std::wstring hex = s.substr(start);
  if (hex.empty() || hex.size() > 8) return 0;
  for (wchar_t c : hex)
    if (!std::iswxdigit(static_cast<wint_t>(c))) return 0;
  DWORD v = static_cast<DWORD>(std::wcstoul(hex.c_str(), nullptr, 16));
  // Up to six digits carry no alpha, so the colour is made opaque: "#FF0000" gives 0xFFFF0000,
  // while "#80FF0000" keeps its 0x80.
  if (hex.size() <= 6) v |= 0xFF000000u;
  return v;
}

static std::vector<long> numbers(LPCTSTR value) {
  std::vector<long> out;
  if (!value) return out;
  const wchar_t* p = value;
  while (*p) {
    wchar_t* end = nullptr;
    long v = std::wcstol(p, &end, 10);
    // Nothing was converted, so one separator character is stepped over; without this the loop
    // would never end. "4,0,-2" gives 4, 0 and -2.
    if (end == p) {
      ++p;
      continue;
    }
    out.push_back(v);
    p = end;
  }
  return out;
}

RECT ParseRect(LPCTSTR value) {
  auto n = numbers(value);
  // Pads missing parts with 0 and drops surplus numbers.
  n.resize(4, 0);
  return RECT{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
}

SIZE ParseSize(LPCTSTR value) {
  auto n = numbers(value);
  n.resize(2, 0);
  return SIZE{static_cast<LONG>(n[0]), static_cast<LONG>(n[1])};
}

bool ParseBool(LPCTSTR value) { return value && std::wcscmp(value, L"true") == 0; }

int ParseInt(LPCTSTR value) { return value ? static_cast<int>(std::wcstol(value, nullptr, 10)) : 0; }

std::vector<std::pair<std::wstring, std::wstring>> ParseImageString(LPCTSTR value) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  if (!value) return out;
  std::wstring s(value);
  // Without a quote the whole text is one file name, spaces included.
  if (s.find(L'\'') == std::wstring::npos) {
    if (!s.empty()) out.emplace_back(L"file", s);
    return out;
  }
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::iswspace(static_cast<wint_t>(s[i]))) ++i;
    // An incomplete pair ends the scan, and the pairs read so far are kept.
    size_t eq = s.find(L'=', i);
    if (eq == std::wstring::npos) break;
    std::wstring key = s.substr(i, eq - i);
    size_t open = s.find(L'\'', eq);
    if (open == std::wstring::npos) break;
    size_t close = s.find(L'\'', open + 1);
    if (close == std::wstring::npos) break;
    out.emplace_back(key, s.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  return out;
}
}  // namespace DuiLib::detail
