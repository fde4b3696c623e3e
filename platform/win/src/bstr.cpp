/*
 * Allocates, measures, compares and frees length-prefixed strings. Creation goes through one
 * allocator, which puts a header in front of the text and hands out a pointer past it; the length
 * and free functions step back from that pointer, so they must be given pointers made here (or
 * null). Two atomic counters, for live strings and pending test failures, let tests detect leaks
 * and simulate exhausted memory.
 */
#include "win32/bstr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace {
std::atomic<long> live{0};
std::atomic<int> failures{0};

// The byte length sits in the 8 bytes before the text, keeping the text aligned.
constexpr std::size_t kHeader = 8;

BSTR allocate(const OLECHAR* text, UINT length) {
  int f = failures.load();
  // Uses up one pending failure; a lost race reloads f, so two threads cannot take the same one.
  while (f > 0 && !failures.compare_exchange_weak(f, f - 1)) {
  }
  if (f > 0) return nullptr;
  // Leaves room for the terminator and keeps the byte length within the 32-bit prefix.
  if (length > (std::numeric_limits<std::uint32_t>::max() / sizeof(OLECHAR)) - 1) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  std::uint32_t byteLength = static_cast<std::uint32_t>(bytes);
  std::memcpy(block + kHeader - sizeof(byteLength), &byteLength, sizeof(byteLength));
  auto* s = reinterpret_cast<BSTR>(block + kHeader);
  if (text) std::memcpy(s, text, bytes);
  else std::memset(s, 0, bytes);
  s[length] = 0;
  ++live;
  return s;
}
}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return allocate(text, static_cast<UINT>(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) { return allocate(text, length); }

void SysFreeString(BSTR text) {
  if (!text) return;
  --live;
  std::free(reinterpret_cast<unsigned char*>(text) - kHeader);
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t byteLength;
  std::memcpy(&byteLength, reinterpret_cast<unsigned char*>(text) - sizeof(byteLength), sizeof(byteLength));
  return byteLength;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

// Compares by stored length, so embedded zeros count; null equals empty, and a prefix sorts first
// ("ab" before "abc").
HRESULT VarBstrCmp(BSTR left, BSTR right, DWORD, ULONG flags) {
  UINT a = SysStringLen(left), b = SysStringLen(right);
  for (UINT i = 0; i < a && i < b; ++i) {
    wchar_t x = left[i], y = right[i];
    if (flags & NORM_IGNORECASE) {
      x = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(x)));
      y = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(y)));
    }
    if (x != y) return x < y ? VARCMP_LT : VARCMP_GT;
  }
  return a == b ? VARCMP_EQ : a < b ? VARCMP_LT : VARCMP_GT;
}

namespace win32 {
long LiveBstrCount() { return live.load(); }
void FailBstrAllocationsForTest(int count) { failures.store(count < 0 ? 0 : count); }
}  // namespace win32
