// Number to text and the tidying of fixed-point number texts.
#include <cwchar>

#include "OVLibText.h"

namespace OVLib {

namespace {
// The longest text, a 64-bit integer, has 20 characters and the terminator.
constexpr size_t kNumberBufferSize = 21;
}  // namespace

void to_tstring(int value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%d", value); }
void to_tstring(long value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%ld", value); }
void to_tstring(long long value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%lld", value); }
void to_tstring(unsigned int value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%u", value); }
void to_tstring(unsigned long value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%lu", value); }
void to_tstring(unsigned long long value, wchar_t* buffer) {
  std::swprintf(buffer, kNumberBufferSize, L"%llu", value);
}
void to_tstring(float value, wchar_t* buffer) {
  std::swprintf(buffer, kNumberBufferSize, L"%G", static_cast<double>(value));
}
void to_tstring(double value, wchar_t* buffer) { std::swprintf(buffer, kNumberBufferSize, L"%G", value); }

void removeTail2(wchar_t* text) {
  // Without a decimal point the zeros are significant ("100").
  if (!text || !std::wcschr(text, L'.')) return;
  size_t len = std::wcslen(text);
  while (len > 0 && text[len - 1] == L'0') text[--len] = 0;
  if (len > 0 && text[len - 1] == L'.') text[--len] = 0;
}

}  // namespace OVLib
