// The form's number fields: the toolkit's rich edit with number modes. A
// typing filter refuses each character that cannot lead to a number of the
// field's kind; on focus loss a text that is no valid number is replaced by
// the text of focus gain, and a changed text is reported as "textchanged".
#pragma once
#include <string>

#include "duilib/UIlib.h"

// What a number field holds at most; far more than any number of the form.
constexpr int kNumberFieldChars = 32;

enum NUMBER_TYPE {
  NUMBER_POSITIVE_INT = 1,
  NUMBER_POSITIVE_DECIMAL = 2,
  NUMBER_SIGNED_INT = 3,
  NUMBER_SIGNED_DECIMAL = 4,
  NUMBER_NONNEGATIVE_DECIMAL = 5,
};

class CGEditUI : public DuiLib::CRichEditUI {
 public:
  CGEditUI();
  ~CGEditUI() override;

  // Every "RichEdit" element of the skins becomes a CGEditUI.
  static void RegisterForRichEdit();
  static DuiLib::CControlUI* Create();

  LPVOID GetInterface(LPCTSTR pstrName) override;

  // 1 to 5; any other value changes nothing.
  void SetNumberType(int mode);
  int GetNumberType() const;
  // Whether the text with the selection replaced by ch can still become a
  // number of the mode.
  bool CheckInputChar(wchar_t ch);
  // Pasting passes the same test as typing: a paste that would make the
  // text one that typing refuses is refused as a whole.
  bool Paste() override;

  bool HasDigit(LPCTSTR text);
  bool IsPositiveIntInput(LPCTSTR text);
  bool IsNonNegativeDecimalInput(LPCTSTR text);
  bool IsSignedIntInput(LPCTSTR text);
  bool IsSignedDecimalInput(LPCTSTR text);
  bool IsPositiveDecimal(LPCTSTR text);
  bool IsNonNegativeDecimal(LPCTSTR text);
  bool MatchCustomPattern(LPCTSTR text);

  // Whole-text ECMAScript match of the text narrowed in the ANSI code page;
  // a pattern that does not compile matches nothing, nor does a text longer
  // than kRegexTextLimit characters (the matcher recurses per character).
  static constexpr size_t kRegexTextLimit = 1000;
  static bool RegexMatchText(const std::string& pattern, LPCTSTR text);
  static std::string WideToMultiByte(const std::wstring& text, UINT codePage);

  void DoEvent(DuiLib::TEventUI& event) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

 protected:
  // The mode's typing test (or the custom pattern's) on a whole candidate.
  bool IsTypingText(const std::wstring& candidate);

  int m_nNumberType;
  DuiLib::CDuiString m_sTextOnFocus;
  DuiLib::CDuiString m_sTextOnBlur;
  std::string m_sCustomPattern;
  bool m_bUseCustomPattern;
};
