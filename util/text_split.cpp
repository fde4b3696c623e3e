// Splitting, trimming and replacing.
#include "OVLibText.h"

namespace OVLib {

namespace {
template <class Str>
std::vector<Str> splitKeepingEmpty(const Str& s, const Str& delimiter) {
  std::vector<Str> out;
  if (s.empty() || delimiter.empty()) return out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t found = s.find(delimiter, pos);
    if (found == Str::npos) {
      out.push_back(s.substr(pos));
      break;
    }
    out.push_back(s.substr(pos, found - pos));
    pos = found + delimiter.size();
  }
  return out;
}

std::wstring replaceAll(std::wstring s, const std::wstring& from, const std::wstring& to) {
  // An empty from would match everywhere without advancing.
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::wstring::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}
}  // namespace

int split(const std::wstring& s, std::vector<std::wstring>& out, const std::wstring& delimiter) {
  if (s.empty()) return 0;
  size_t start = s.find_first_not_of(delimiter);
  if (start == std::wstring::npos) return 0;
  // An empty delimiter never advances a search, so the rest is one token.
  if (delimiter.empty()) {
    out.push_back(s.substr(start));
    return 0;
  }
  while (true) {
    size_t found = s.find(delimiter, start);
    size_t end = found == std::wstring::npos ? s.size() : found;
    if (end > start) out.push_back(s.substr(start, end - start));
    if (found == std::wstring::npos) break;
    start = found + delimiter.size();
  }
  return 0;
}

std::vector<std::wstring> split(const std::wstring& s, const std::wstring& delimiter) {
  return splitKeepingEmpty(s, delimiter);
}

std::vector<std::string> split(const std::string& s, const std::string& delimiter) {
  return splitKeepingEmpty(s, delimiter);
}

std::wstring trim(const std::wstring& s) {
  size_t first = s.find_first_not_of(L' ');
  if (first == std::wstring::npos) return s;
  size_t last = s.find_last_not_of(L' ');
  return s.substr(first, last - first + 1);
}

std::wstring replace(const std::wstring& text, const std::wstring& from, const std::wstring& to) {
  return replaceAll(text, from, to);
}

void string_replace(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  s = replaceAll(std::move(s), from, to);
}

}  // namespace OVLib
