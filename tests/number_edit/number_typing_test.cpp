/*
 * Drives number fields through the main window with clicks, keys, pastes and input method text,
 * and checks the resulting text and notifications. A test prepares a control with field(), focuses
 * it with enter(), edits it and moves the focus away with leave(). Characters are filtered as they
 * arrive, and leaving the field checks the finished number and reports a change. The order
 * matters: the text present when focus arrives is what an unfinished number falls back to, and
 * enter() empties the notification list so that counts start from there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include "GEditUI.h"
#include "skin_test_support.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {
// The main skin's fields as number fields, typed into through the window.
class NumberTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the window is created, because the skin's RichEdit elements are built by
    // the registered class and field() needs them to be CGEditUI.
    CGEditUI::RegisterForRichEdit();
    hwnd = window.CreateMain();
    ASSERT_NE(hwnd, nullptr);
    window.Manager().UpdateLayout();
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, so the handle may still be null. The class
    // registration is not tied to the window and has to be undone separately.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    CPaintManagerUI::RegisterControlClass(L"RichEdit", nullptr);
  }
  // A mode of -1 does not clear a mode set earlier, since SetNumberType ignores it. A test that
  // needs a field without a mode must not have given that field one before.
  CGEditUI* field(LPCTSTR name, int mode, LPCTSTR text) {
    auto* edit = static_cast<CGEditUI*>(window.Find(name)->GetInterface(L"GEdit"));
    EXPECT_NE(edit, nullptr) << name;
    edit->SetNumberType(mode);
    edit->SetText(text);
    return edit;
  }
  void enter(CGEditUI* edit) {
    skintest::Click(hwnd, edit);
    ASSERT_EQ(window.Manager().GetFocus(), edit);
    // Drops what field() and the focus change sent, so that later counts cover only the edit and
    // the leaving.
    window.notifications.clear();
  }
  // Focus to a field of the other column, as a user's click would move it.
  void leave() { skintest::Click(hwnd, window.Find(L"GEditUI_d1")); }
  // Also fails when another control reports a text change, so moving the focus must not alter the
  // field that receives it.
  int textChangedFrom(CControlUI* sender) {
    int n = 0;
    for (auto& msg : window.notifications)
      if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
        EXPECT_EQ(msg.pSender, sender);
        ++n;
      }
    return n;
  }

  TestWindow window;
  HWND hwnd = nullptr;
};
}  // namespace

TEST_F(NumberTyping, ModeOneRefusesALeadingZero) {
  CGEditUI* z1 = field(L"GEditUI_z1", 1, L"");
  enter(z1);
  skintest::Type(hwnd, L"0");
  EXPECT_EQ(z1->GetText(), L"");
  skintest::Type(hwnd, L"70");
  EXPECT_EQ(z1->GetText(), L"70");
}

TEST_F(NumberTyping, ModeTwoNeedsADigitBeforeThePoint) {
  CGEditUI* b1 = field(L"GEditUI_b1", 2, L"");
  enter(b1);
  skintest::Type(hwnd, L".");
  EXPECT_EQ(b1->GetText(), L"");
  skintest::Type(hwnd, L"0.5");
  EXPECT_EQ(b1->GetText(), L"0.5");
}

// The rows show what counts as finished: mode 2 needs a value above zero, mode 5 also keeps "0"
// and "0.", and mode 4 restores a lone minus but keeps "-0.5".
TEST_F(NumberTyping, LeavingWithAnUnfinishedNumberRestoresTheTextOfFocusGain) {
  struct Row {
    LPCTSTR name;
    int mode;
    LPCTSTR typed;
    LPCTSTR left;
  } rows[] = {
      {L"GEditUI_hax1", 2, L"0", L"1"},  {L"GEditUI_hax1", 2, L"0.", L"1"}, {L"GEditUI_x1", 4, L"-", L"1"},
      {L"GEditUI_m1", 5, L"0", L"0"},    {L"GEditUI_m1", 5, L"0.", L"0."},  {L"GEditUI_x1", 4, L"-0.5", L"-0.5"},
  };
  for (const Row& r : rows) {
    CGEditUI* edit = field(r.name, r.mode, L"1");
    enter(edit);
    edit->SetSelAll();
    skintest::PressKey(hwnd, VK_DELETE);
    skintest::Type(hwnd, r.typed);
    ASSERT_EQ(edit->GetText(), r.typed) << r.name;
    leave();
    EXPECT_EQ(edit->GetText(), r.left) << r.name << " typed " << r.typed;
    // The comparison with the text of focus gain happens on what was typed, before it is restored.
    // So "0" put back to "1" still gives one notification.
    EXPECT_EQ(textChangedFrom(edit), 1) << "a change is reported even when it is undone";
  }
}

TEST_F(NumberTyping, ModeFiveCannotTypeTwoZeros) {
  CGEditUI* m1 = field(L"GEditUI_m1", 5, L"");
  enter(m1);
  skintest::Type(hwnd, L"00");
  EXPECT_EQ(m1->GetText(), L"0");
}

TEST_F(NumberTyping, TypingOverASelectionChecksTheResult) {
  CGEditUI* b1 = field(L"GEditUI_b1", 2, L"12.5");
  enter(b1);
  b1->SetSel(0, 2);
  skintest::Type(hwnd, L"3");
  EXPECT_EQ(b1->GetText(), L"3.5");
  // Selects the point in "3.5". The x would give "3x5", so it is refused, and the selected point
  // must survive the refusal.
  b1->SetSel(1, 2);
  skintest::Type(hwnd, L"x");
  EXPECT_EQ(b1->GetText(), L"3.5");
}

namespace {
// Ctrl+V into the focused field, as the keyboard sends it.
void pasteWithKeys(HWND hwnd, LPCTSTR clipboard) {
  CPaintManagerUI::SetClipboardText(clipboard);
  // Control is sent as its own key down and up around the V, so that it is held during the V and
  // released before later keys.
  SendMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
  skintest::PressKey(hwnd, 'V');
  SendMessageW(hwnd, WM_KEYUP, VK_CONTROL, 1);
}
}  // namespace

// A paste is taken or refused as a whole: "12abc" does not leave "12" behind. In mode 5 a pasted
// "00" is refused entirely, whereas typing the same two characters leaves one zero. What counts is
// the combined text, so ".25" is fine after "10" and gives "10.25".
TEST_F(NumberTyping, APasteIsTakenOnlyWhenTypingCouldHaveMadeTheSameText) {
  // Each field holds `before` with the caret at its end, or all of it
  // selected; the clipboard's text replaces the selection.
  struct Row {
    LPCTSTR name;
    int mode;
    LPCTSTR before;
    bool selectAll;
    LPCTSTR pasted;
    LPCTSTR after;
  } rows[] = {
      {L"GEditUI_z1", 1, L"31", true, L"31.5", L"31"},   // a decimal into a tooth count
      {L"GEditUI_z1", 1, L"31", true, L"12abc", L"31"},  // letters after digits
      {L"GEditUI_z1", 1, L"31", true, L"-4", L"31"},
      {L"GEditUI_z1", 1, L"3", false, L"1", L"31"},
      {L"GEditUI_z1", 1, L"31", true, L"53", L"53"},
      {L"GEditUI_b1", 2, L"10", false, L"abc", L"10"},
      {L"GEditUI_b1", 2, L"10", false, L".25", L"10.25"},
      {L"GEditUI_b1", 2, L"10", true, L"1e3", L"10"},
      {L"GEditUI_b1", 2, L"10", true, L"7\r\n8", L"7"},  // the first line only, as the field keeps it
      {L"GEditUI_x1", 4, L"0.2", true, L"-0.3", L"-0.3"},
      {L"GEditUI_x1", 4, L"0.2", true, L"--1", L"0.2"},
      {L"GEditUI_m1", 5, L"2.1", true, L"2\u30025", L"2.5"},  // the Chinese full stop, as typed
      {L"GEditUI_m1", 5, L"2.1", true, L"00", L"2.1"},
  };
  for (const Row& r : rows) {
    CGEditUI* edit = field(r.name, r.mode, r.before);
    enter(edit);
    if (r.selectAll) edit->SetSelAll();
    pasteWithKeys(hwnd, r.pasted);
    EXPECT_EQ(edit->GetText(), r.after) << r.name << " pasted " << testing::PrintToString(std::wstring(r.pasted));
    leave();
  }
}

TEST_F(NumberTyping, ARefusedPasteChangesNothingAndReportsNothing) {
  CGEditUI* z1 = field(L"GEditUI_z1", 1, L"31");
  enter(z1);
  pasteWithKeys(hwnd, L"abc");
  EXPECT_EQ(z1->GetText(), L"31");
  leave();
  EXPECT_EQ(textChangedFrom(z1), 0);
}

TEST_F(NumberTyping, ANumberFieldHoldsABoundedNumberOfCharacters) {
  // A 100,000-character line of digits would make a valid tooth count text
  // if the field took it; it does not, and typing stops at the same bound.
  CGEditUI* z1 = field(L"GEditUI_z1", 1, L"");
  enter(z1);
  const std::wstring line(100000, L'7');
  pasteWithKeys(hwnd, line.c_str());
  EXPECT_EQ(z1->GetText(), L"");
  // Typing five characters too many fills the field up to the bound and drops the rest, while the
  // long paste above is refused outright and not cut to fit.
  skintest::Type(hwnd, std::wstring(kNumberFieldChars + 5, L'1'));
  EXPECT_EQ(z1->GetText(), std::wstring(kNumberFieldChars, L'1'));
  leave();
  // Leaving does not bring back the empty text of focus gain, so a completely filled field still
  // passes the check of the finished number.
  EXPECT_EQ(z1->GetText(), std::wstring(kNumberFieldChars, L'1'));

  CGEditUI* b1 = field(L"GEditUI_b1", 2, L"10");
  enter(b1);
  // "10" followed by "1.777..." would be a valid decimal, so only its length can cause the
  // refusal.
  pasteWithKeys(hwnd, (L"1." + line).c_str());
  EXPECT_EQ(b1->GetText(), L"10");
  leave();
}

TEST_F(NumberTyping, AFieldWithoutNumberModeTakesAnyPaste) {
  CGEditUI* edit = field(L"GEditUI_b1", -1, L"");
  enter(edit);
  pasteWithKeys(hwnd, L"ab");
  EXPECT_EQ(edit->GetText(), L"ab");
}

TEST_F(NumberTyping, LeavingAnUnchangedFieldSendsNothing) {
  CGEditUI* z2 = field(L"GEditUI_z2", 1, L"53");
  enter(z2);
  // The text is changed and changed back. The report depends on comparing the text at leaving with
  // that at focus gain, not on whether keys were pressed.
  skintest::Type(hwnd, L"4");
  skintest::PressKey(hwnd, VK_BACK);
  leave();
  EXPECT_EQ(z2->GetText(), L"53");
  EXPECT_EQ(textChangedFrom(z2), 0);
  enter(field(L"GEditUI_d1p", -1, L"30"));  // read-only, never changes
  leave();
  // enter() has just cleared the list, so the two entries come from leave() alone.
  EXPECT_EQ(window.notifications.size(), 2u) << "only the focus changes";
}

// With no mode set, "1x" is neither filtered while typing nor restored on leaving, but the change
// is still reported once.
TEST_F(NumberTyping, AnEditOfAFieldWithoutAModeIsReportedButNotChecked) {
  CGEditUI* a = field(L"GEditUI_a", -1, L"1");
  enter(a);
  skintest::Type(hwnd, L"x");
  leave();
  EXPECT_EQ(a->GetText(), L"1x");
  EXPECT_EQ(textChangedFrom(a), 1);
}

TEST_F(NumberTyping, TheIdeographicFullStopTypesAPoint) {
  CGEditUI* b2 = field(L"GEditUI_b2", 2, L"");
  enter(b2);
  // The literal is split so that the 5 is not read as another digit of the hex escape.
  skintest::Type(hwnd, L"1\x3002" L"5");
  EXPECT_EQ(b2->GetText(), L"1.5");
}

TEST_F(NumberTyping, InputMethodTextArrivesAsFilteredCharacters) {
  CGEditUI* b2 = field(L"GEditUI_b2", 2, L"");
  enter(b2);
  QWidget* host = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("TOLP") && w->isVisible()) host = w;
  ASSERT_NE(host, nullptr);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("2。5米"));
  QCoreApplication::sendEvent(host, &commit);
  // Committed text is filtered one character at a time, as typing is: the full stop turns into a
  // point and the last character is dropped, where a paste would be refused whole.
  EXPECT_EQ(b2->GetText(), L"2.5");
}
