// Whole-text regular-expression checks of the program's input fields.
#include <regex>

#include "OVLibText.h"
#include "acp_text.h"

namespace OVLib {

bool RunRegexStr(const std::wstring& text, const std::string& pattern) {
  if (pattern.empty()) return false;
  const std::regex expression(pattern, std::regex::ECMAScript);
  return std::regex_match(acp::FromWide(text.c_str()), expression);
}

}  // namespace OVLib
