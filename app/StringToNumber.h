// Text to number with a string stream's rules: leading white space skipped,
// the longest valid prefix read, the rest ignored. A text without a leading
// number gives 0.
#pragma once
#include <sstream>
#include <string>

template <class T>
T StringToNumber(const std::string& text) {
  std::istringstream in(text);
  T value{};
  in >> value;
  return in.fail() ? T{} : value;
}

template <class T>
T StringToNumber(const std::wstring& text) {
  std::wistringstream in(text);
  T value{};
  in >> value;
  return in.fail() ? T{} : value;
}
