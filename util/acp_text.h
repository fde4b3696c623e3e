// Library-internal conversions between wide text and the ANSI code page,
// used for paths handed to the narrow runtime calls.
#pragma once
#include <string>

namespace OVLib::acp {
std::string FromWide(const wchar_t* wide);
std::wstring ToWide(const char* narrow);
}  // namespace OVLib::acp
