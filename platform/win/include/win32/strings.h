// Code-page conversions. Every code page here is UTF-8.
#pragma once
#include <string>

#include "win32/types.h"

#define CP_ACP 0u
#define CP_UTF8 65001u

// Same contract as the Windows calls: a length of -1 means zero-terminated
// (the terminator is converted too); a destination size of 0 asks for the
// size needed. Returns the number of units written or needed, 0 on failure
// (including a destination that is too small).
WIN32_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR narrow,
                                  int narrowSize, LPCSTR defaultChar, BOOL* usedDefault);
WIN32_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR narrow, int narrowLength, LPWSTR wide,
                                  int wideSize);

namespace win32 {
// The same conversions for whole strings, for the stand-ins' own use.
WIN32_API std::string Utf8FromWide(const std::wstring& wide);
WIN32_API std::wstring WideFromUtf8(const std::string& narrow);
}  // namespace win32
