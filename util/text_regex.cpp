// Whole-text regular-expression checks of the program's input fields.

// GCC 12 reports std::function members inside <regex>'s automaton as maybe
// uninitialized when sanitizers are on (a false positive of the library's
// own code); it is silenced for this file only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <cwchar>
#include <regex>

#include "OVLibText.h"
#include "acp_text.h"

namespace OVLib {

bool RunRegexStr(const std::wstring& text, const std::string& pattern) {
  if (pattern.empty()) return false;
  const std::regex expression(pattern, std::regex::ECMAScript);
  if (std::wcslen(text.c_str()) > kRegexTextLimit) return false;
  return std::regex_match(acp::FromWide(text.c_str()), expression);
}

}  // namespace OVLib

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
