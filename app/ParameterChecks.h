// The range checks of the parameter form, each on a field's whole text, and
// the messages that the form shows for a failed check.
#pragma once
#include <string>

namespace paramcheck {
// 0.01 up to 50: 50 with optional zero decimals, 1 to 49 without a leading
// zero, or 0. followed by a non-zero digit or by 0 and a non-zero digit.
bool IsModuleText(const std::wstring& text);
// A whole number (digits only) in [3, 300].
bool IsTeethText(const std::wstring& text);
bool IsShiftText(const std::wstring& text);
bool IsPressureAngleText(const std::wstring& text);
bool IsAddendumText(const std::wstring& text);
bool IsClearanceText(const std::wstring& text);
bool IsHelixAngleText(const std::wstring& text);
bool IsFaceWidthText(const std::wstring& text);

extern const wchar_t kModuleMessage[];
extern const wchar_t kTeethMessage[];
extern const wchar_t kShiftMessage[];
extern const wchar_t kPressureAngleMessage[];
extern const wchar_t kAddendumMessage[];
extern const wchar_t kClearanceMessage[];
extern const wchar_t kHelixAngleMessage[];
extern const wchar_t kFaceWidthMessage[];

// The message of a library check code 1 to 5, 7, 8 or 9; null for any other code.
const wchar_t* CheckCodeMessage(int code);
// The warning line for the library's pair-warning flags; null when none is set.
const wchar_t* PairWarningMessage(unsigned warnings);
}  // namespace paramcheck
