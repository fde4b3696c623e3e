/*
 * Restricts a rich edit field to numbers in two steps. While the user types or pastes,
 * MessageHandler and Paste build the text that would result and let IsTypingText judge it, so
 * unfinished numbers must pass. When the focus leaves, DoEvent applies the stricter test, puts
 * back the earlier text if it fails, and reports a change to the window. A field without a number
 * mode skips both steps and behaves as a plain rich edit.
 */
#include "GEditUI.h"

#include <cwchar>

// GCC 12 with the sanitizers reports a false maybe-uninitialized inside
// std::regex's own std::function members.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace {
// Typing patterns: what a text may look like while it is being typed.
const char kPositiveIntInput[] = R"(^[1-9]?$|^[1-9][0-9]*$)";
// Accepts "0", "0." and "12.5" but not "05" or ".5", so a leading zero can only be followed by a
// point.
const char kNonNegativeDecimalInput[] = R"((^[0-9]|^[1-9][0-9]*)(\.\d*)?$)";
const char kSignedIntInput[] = R"(^(\-)?[0-9]*$)";
// A lone minus sign passes, because it is the first character of a negative number.
const char kSignedDecimalInput[] = R"(^(\-)$|^(\-)?([0-9]|[1-9][0-9]*)(\.\d*)?$)";
// Focus-loss patterns of modes 2 and 5, and the digit test of every mode.
const char kPositiveDecimal[] = R"(^[1-9]\d*\.?\d*|0\.\d*[1-9]\d*$)";
// Unlike the pattern above, this one takes "0" and "0.0". Both take "1.", so a trailing point can
// remain in the field.
const char kNonNegativeDecimal[] = R"(^[1-9]\d*\.?\d*|0\.\d*|0$)";
const char kHasDigit[] = R"(^.*\d+.*$)";

// The full stop that Chinese input methods type.
constexpr wchar_t kIdeographicFullStop = 0x3002;
}  // namespace

CGEditUI::CGEditUI() : m_nNumberType(-1), m_bUseCustomPattern(false) {}

CGEditUI::~CGEditUI() = default;

void CGEditUI::RegisterForRichEdit() { DuiLib::CPaintManagerUI::RegisterControlClass(L"RichEdit", &CGEditUI::Create); }

DuiLib::CControlUI* CGEditUI::Create() { return new CGEditUI; }

LPVOID CGEditUI::GetInterface(LPCTSTR pstrName) {
  if (pstrName && std::wstring(pstrName) == L"GEdit") return this;
  return CRichEditUI::GetInterface(pstrName);
}

void CGEditUI::SetNumberType(int mode) {
  // Any other mode is ignored and the field keeps the one it had. The test relies on the mode
  // constants being a gapless range.
  if (mode < NUMBER_POSITIVE_INT || mode > NUMBER_NONNEGATIVE_DECIMAL) return;
  m_nNumberType = mode;
  SetLimitText(kNumberFieldChars);
}

int CGEditUI::GetNumberType() const { return m_nNumberType; }

bool CGEditUI::CheckInputChar(wchar_t ch) {
  long start, end;
  GetSel(start, end);
  std::wstring candidate = m_text;
  // The character replaces the selection or goes in at the caret. With "12" and the "2" selected,
  // a point gives "1.", and it is this whole text that is judged.
  candidate.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), 1, ch);
  return IsTypingText(candidate);
}

// MessageHandler checks only WM_CHAR, so pasted text needs its own check here. The paste is taken
// whole or refused whole, and false means that the field is unchanged.
bool CGEditUI::Paste() {
  if (m_nNumberType <= 0 || IsReadOnly()) return CRichEditUI::Paste();
  std::wstring pasted = DuiLib::CPaintManagerUI::GetClipboardText().str();
  pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));  // one line, as the field keeps it
  for (wchar_t& c : pasted)
    if (c == kIdeographicFullStop) c = L'.';
  if (pasted.empty()) return false;
  long start, end;
  GetSel(start, end);
  std::wstring candidate = m_text;
  candidate.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), pasted);
  // The length is tested on the combined text. Pasting "2.0" over the "5" of "1.5" would give
  // "1.2.0", which is refused although the pasted part is a number.
  if (candidate.size() > static_cast<size_t>(kNumberFieldChars) || !IsTypingText(candidate)) return false;
  ReplaceSel(pasted.c_str());
  return true;
}

bool CGEditUI::IsTypingText(const std::wstring& candidate) {
  bool accepted;
  switch (m_nNumberType) {
    case NUMBER_POSITIVE_INT: accepted = IsPositiveIntInput(candidate.c_str()); break;
    case NUMBER_POSITIVE_DECIMAL:
    // Both modes share the looser pattern, since typing 0.5 passes through "0" and "0.", which are
    // not yet positive. The test on focus loss sorts these out.
    case NUMBER_NONNEGATIVE_DECIMAL: accepted = IsNonNegativeDecimalInput(candidate.c_str()); break;
    case NUMBER_SIGNED_INT: accepted = IsSignedIntInput(candidate.c_str()); break;
    case NUMBER_SIGNED_DECIMAL: accepted = IsSignedDecimalInput(candidate.c_str()); break;
    default: accepted = false; break;
  }
  // A custom pattern replaces the verdict of the mode; it is not an additional condition.
  if (m_bUseCustomPattern) accepted = MatchCustomPattern(candidate.c_str());
  return accepted;
}

bool CGEditUI::HasDigit(LPCTSTR text) { return RegexMatchText(kHasDigit, text); }
bool CGEditUI::IsPositiveIntInput(LPCTSTR text) { return RegexMatchText(kPositiveIntInput, text); }
bool CGEditUI::IsNonNegativeDecimalInput(LPCTSTR text) { return RegexMatchText(kNonNegativeDecimalInput, text); }
bool CGEditUI::IsSignedIntInput(LPCTSTR text) { return RegexMatchText(kSignedIntInput, text); }
bool CGEditUI::IsSignedDecimalInput(LPCTSTR text) { return RegexMatchText(kSignedDecimalInput, text); }
bool CGEditUI::IsPositiveDecimal(LPCTSTR text) { return RegexMatchText(kPositiveDecimal, text); }
bool CGEditUI::IsNonNegativeDecimal(LPCTSTR text) { return RegexMatchText(kNonNegativeDecimal, text); }
bool CGEditUI::MatchCustomPattern(LPCTSTR text) { return RegexMatchText(m_sCustomPattern, text); }

// A null text counts as empty, and a text longer than kRegexTextLimit counts as no match.
bool CGEditUI::RegexMatchText(const std::string& pattern, LPCTSTR text) {
  // Every code page here is UTF-8; CP_ACP names the ANSI one.
  if (text && std::wcslen(text) > kRegexTextLimit) return false;
  std::string narrow = WideToMultiByte(text ? text : L"", CP_ACP);
  try {
    // regex_match has to cover the whole text, so a pattern whose ^ and $ each bind only one
    // alternative still cannot accept a mere part.
    return std::regex_match(narrow, std::regex(pattern, std::regex::ECMAScript));
  } catch (const std::regex_error&) {
    // A malformed custom pattern matches nothing, so the field then refuses input instead of
    // throwing.
    return false;
  }
}

std::string CGEditUI::WideToMultiByte(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  // The first call only measures. The length is passed explicitly, so no terminating zero is
  // counted or written.
  int size = WideCharToMultiByte(codePage, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.c_str(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

void CGEditUI::DoEvent(DuiLib::TEventUI& event) {
  if (event.Type == DuiLib::UIEVENT_SETFOCUS) {
    CRichEditUI::DoEvent(event);
    // Kept as the text to return to if this edit ends in something that is not a number.
    m_sTextOnFocus = GetText();
    return;
  }
  if (event.Type == DuiLib::UIEVENT_KILLFOCUS) {
    CRichEditUI::DoEvent(event);
    m_sTextOnBlur = GetText();
    if (m_nNumberType > 0) {
      // Catches an empty field and a lone "-", which are allowed while typing.
      bool valid = HasDigit(m_sTextOnBlur);
      if (valid && m_nNumberType == NUMBER_POSITIVE_DECIMAL) valid = IsPositiveDecimal(m_sTextOnBlur);
      if (valid && m_nNumberType == NUMBER_NONNEGATIVE_DECIMAL) valid = IsNonNegativeDecimal(m_sTextOnBlur);
      // m_sTextOnBlur keeps the rejected text. With "1.5" on focus and "0." on leaving in positive
      // decimal mode, "1.5" comes back, and the comparison below still sees a difference and
      // notifies.
      if (!valid) SetText(m_sTextOnFocus);
    }
    // A restored text still counts as a change, so the form re-validates it.
    if (m_sTextOnBlur != m_sTextOnFocus && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
    return;
  }
  CRichEditUI::DoEvent(event);
}

LRESULT CGEditUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  if (uMsg != WM_CHAR || m_nNumberType <= 0 || !IsMessageForThis(uMsg))
    return CRichEditUI::MessageHandler(uMsg, wParam, lParam, bHandled);
  wchar_t ch = static_cast<wchar_t>(wParam);
  // Replaced before the check, so the field takes the full stop as a decimal point and stores the
  // plain one.
  if (ch == kIdeographicFullStop) ch = L'.';
  // A refused character is dropped: not passed on, not marked handled.
  if (!CheckInputChar(ch)) return 0;
  return CRichEditUI::MessageHandler(uMsg, static_cast<WPARAM>(ch), lParam, bHandled);
}
