/*
 * Converts text between wide strings that hold one code point per wchar_t and UTF-8 bytes. Two
 * private helpers do the work: appendUtf8 encodes a single code point and decodeUtf8 turns a byte
 * range into a wide string. Both the Windows-style calls and the std::string wrappers go through
 * them, so malformed input is replaced the same way on either path. The Windows-style calls add
 * length handling, a size query and a buffer check, and ignore the code page and flags.
 */
#include "win32/strings.h"

#include <cwchar>
#include <string>

// UTF-8 <-> UTF-32 (wchar_t). Invalid input becomes U+FFFD, as the Windows
// calls substitute the replacement character without MB_ERR_INVALID_CHARS.
namespace {
void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Example: U+20AC becomes E2 82 AC, from the bit groups 0x2, 0x02 and 0x2C.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::wstring decodeUtf8(const unsigned char* s, size_t n) {
  std::wstring out;
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    char32_t c;
    size_t extra;
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else { out += L'\xFFFD'; ++i; continue; }
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Only the lead byte is skipped, so decoding resumes at the very next byte: E2 82 41 yields
    // U+FFFD for E2, another for the stray 82, then 'A'.
    if (!ok) { out += L'\xFFFD'; ++i; continue; }
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below 0x80, and both
    // bytes together become one U+FFFD.
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    out += static_cast<wchar_t>(c);
    i += extra + 1;
  }
  return out;
}
}  // namespace

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideLength, LPSTR narrow, int narrowSize, LPCSTR,
                        BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!wide || wideLength == 0 || wideLength < -1 || narrowSize < 0) return 0;
  // With -1 the terminator is converted too and counts in the returned size.
  size_t n = wideLength == -1 ? std::wcslen(wide) + 1 : static_cast<size_t>(wideLength);
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) appendUtf8(out, static_cast<char32_t>(wide[i]));
  if (narrowSize == 0) return static_cast<int>(out.size());
  // A buffer that is too small gets nothing written; there is no partial result.
  if (!narrow || out.size() > static_cast<size_t>(narrowSize)) return 0;
  out.copy(narrow, out.size());
  return static_cast<int>(out.size());
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR narrow, int narrowLength, LPWSTR wide, int wideSize) {
  if (!narrow || narrowLength == 0 || narrowLength < -1 || wideSize < 0) return 0;
  size_t n = narrowLength == -1 ? std::char_traits<char>::length(narrow) + 1 : static_cast<size_t>(narrowLength);
  std::wstring out = decodeUtf8(reinterpret_cast<const unsigned char*>(narrow), n);
  if (wideSize == 0) return static_cast<int>(out.size());
  if (!wide || out.size() > static_cast<size_t>(wideSize)) return 0;
  out.copy(wide, out.size());
  return static_cast<int>(out.size());
}

namespace win32 {
std::string Utf8FromWide(const std::wstring& wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t c : wide) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::wstring WideFromUtf8(const std::string& narrow) {
  return decodeUtf8(reinterpret_cast<const unsigned char*>(narrow.data()), narrow.size());
}
}  // namespace win32
