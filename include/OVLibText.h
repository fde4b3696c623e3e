// Number formatting, number-text tidying, regular-expression checks,
// splitting, trimming, replacing and wide/narrow text conversion.
#pragma once
#include <string>
#include <vector>

#include "OVLibExport.h"

namespace OVLib {

// Number to wide text. The buffer must hold at least 21 wide characters
// (a 64-bit integer's 20 characters and the terminator); nothing is written
// beyond them.
OVLIB_API void to_tstring(int value, wchar_t* buffer);                 // "%d"
OVLIB_API void to_tstring(long value, wchar_t* buffer);                // "%ld"
OVLIB_API void to_tstring(long long value, wchar_t* buffer);           // "%lld"
OVLIB_API void to_tstring(unsigned int value, wchar_t* buffer);        // "%u"
OVLIB_API void to_tstring(unsigned long value, wchar_t* buffer);       // "%lu"
OVLIB_API void to_tstring(unsigned long long value, wchar_t* buffer);  // "%llu"
OVLIB_API void to_tstring(float value, wchar_t* buffer);               // "%G"
OVLIB_API void to_tstring(double value, wchar_t* buffer);              // "%G"

// Strips trailing zeros of a fixed-point number text, then a bare trailing
// decimal point: "20.000000" -> "20", "1.500000" -> "1.5". A text without a
// decimal point is left as it is.
OVLIB_API void removeTail2(wchar_t* text);

// Whether the whole text (up to its first zero, converted to the ANSI code
// page) matches pattern in the ECMAScript grammar. An empty pattern never
// matches; an invalid one throws std::regex_error. A text longer than
// kRegexTextLimit characters never matches: the library's matcher recurses
// per character and would run out of stack on it.
inline constexpr std::size_t kRegexTextLimit = 1000;
OVLIB_API bool RunRegexStr(const std::wstring& text, const std::string& pattern);

// Skips leading characters found anywhere in delimiter, then cuts at each
// whole delimiter and appends the non-empty tokens to out. Returns 0.
OVLIB_API int split(const std::wstring& s, std::vector<std::wstring>& out, const std::wstring& delimiter);
// Cuts at each whole delimiter, keeping empty tokens except a trailing one.
// An empty s or delimiter gives nothing.
OVLIB_API std::vector<std::wstring> split(const std::wstring& s, const std::wstring& delimiter);
OVLIB_API std::vector<std::string> split(const std::string& s, const std::string& delimiter);

// Removes leading and trailing U+0020 only; all-space text comes back as is.
OVLIB_API std::wstring trim(const std::wstring& s);
// Every occurrence of from, left to right, replaced by to (a new string).
OVLIB_API std::wstring replace(const std::wstring& text, const std::wstring& from, const std::wstring& to);
// The same in place; inserted text is never searched again.
OVLIB_API void string_replace(std::wstring& s, const std::wstring& from, const std::wstring& to);

// Wide to narrow in the simplified-Chinese locale (when installed); the
// caller's locale is restored before returning.
OVLIB_API std::string ws2s(const std::wstring& ws);
// Wide to narrow in the current locale. The buffer must hold wcslen(text) + 1
// bytes; the result is cut to fit and always terminated inside them.
OVLIB_API void ws2s(const wchar_t* text, char* buffer);
// Narrow to wide in the current locale.
OVLIB_API std::wstring s2ws(const std::string& s);
// The buffer must hold strlen(text) + 1 wide characters.
OVLIB_API void s2ws(const char* text, wchar_t* buffer);
// Wide to the ANSI code page; the buffer must hold the converted text and
// its terminator.
OVLIB_API void TCharToChar(const wchar_t* text, char* buffer);
// ANSI code page to wide; the buffer must hold the converted text and its
// terminator.
OVLIB_API void CharToTchar(const char* text, wchar_t* buffer);

}  // namespace OVLib
