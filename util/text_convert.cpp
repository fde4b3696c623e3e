// Wide/narrow conversions through the runtime's locale and the ANSI code page.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "OVLibText.h"
#include "win32/strings.h"

namespace OVLib {

namespace {
// Names of the simplified-Chinese locale, as the C library may list it.
const char* const kChineseLocales[] = {"zh_CN.UTF-8", "zh_CN.utf8"};

// Switches every category to the Chinese locale when one is installed and
// puts the caller's locale back when it goes out of scope.
class ChineseLocaleScope {
 public:
  ChineseLocaleScope() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    if (current) saved_ = current;
    for (const char* name : kChineseLocales) {
      if (std::setlocale(LC_ALL, name)) break;
    }
  }
  ~ChineseLocaleScope() {
    if (!saved_.empty()) std::setlocale(LC_ALL, saved_.c_str());
  }
  ChineseLocaleScope(const ChineseLocaleScope&) = delete;
  ChineseLocaleScope& operator=(const ChineseLocaleScope&) = delete;

 private:
  std::string saved_;
};
}  // namespace

std::string ws2s(const std::wstring& ws) {
  ChineseLocaleScope scope;
  // Room for the widest character of the locale, so no text is cut; the
  // last byte stays zero whatever the conversion writes.
  const size_t capacity = ws.size() * MB_CUR_MAX;
  std::string out(capacity + 1, '\0');
  std::wcstombs(&out[0], ws.c_str(), capacity);
  out.resize(std::strlen(out.c_str()));
  return out;
}

void ws2s(const wchar_t* text, char* buffer) {
  if (!text || !buffer) return;
  size_t size = std::wcslen(text) + 1;
  std::memset(buffer, 0, size);
  // One byte short of the caller's size, so the text is always terminated.
  std::wcstombs(buffer, text, size - 1);
}

std::wstring s2ws(const std::string& s) {
  std::vector<wchar_t> buffer(s.size() + 1, L'\0');
  std::mbstowcs(buffer.data(), s.c_str(), buffer.size());
  return std::wstring(buffer.data());
}

void s2ws(const char* text, wchar_t* buffer) {
  if (!text || !buffer) return;
  size_t size = std::strlen(text) + 1;
  std::wmemset(buffer, 0, size);
  // No byte gives more than one wide character, so the terminator fits.
  std::mbstowcs(buffer, text, size);
}

void TCharToChar(const wchar_t* text, char* buffer) {
  if (!text || !buffer) return;
  int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return;
  WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, needed, nullptr, nullptr);
}

void CharToTchar(const char* text, wchar_t* buffer) {
  if (!text || !buffer) return;
  int length = static_cast<int>(std::strlen(text)) + 1;
  int needed = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  if (needed <= 0) return;
  MultiByteToWideChar(CP_ACP, 0, text, length, buffer, needed);
}

}  // namespace OVLib
