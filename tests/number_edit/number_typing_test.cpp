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
    CGEditUI::RegisterForRichEdit();
    hwnd = window.CreateMain();
    ASSERT_NE(hwnd, nullptr);
    window.Manager().UpdateLayout();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    CPaintManagerUI::RegisterControlClass(L"RichEdit", nullptr);
  }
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
    window.notifications.clear();
  }
  // Focus to a field of the other column, as a user's click would move it.
  void leave() { skintest::Click(hwnd, window.Find(L"GEditUI_d1")); }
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
  b1->SetSel(1, 2);
  skintest::Type(hwnd, L"x");
  EXPECT_EQ(b1->GetText(), L"3.5");
}

TEST_F(NumberTyping, PastedLettersAreRestoredOnLeavingAndStillReported) {
  CGEditUI* b1 = field(L"GEditUI_b1", 2, L"10");
  enter(b1);
  CPaintManagerUI::SetClipboardText(L"abc");
  SendMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
  skintest::PressKey(hwnd, 'V');
  SendMessageW(hwnd, WM_KEYUP, VK_CONTROL, 1);
  EXPECT_EQ(b1->GetText(), L"10abc") << "pasting is not filtered";
  leave();
  EXPECT_EQ(b1->GetText(), L"10");
  EXPECT_EQ(textChangedFrom(b1), 1);
}

TEST_F(NumberTyping, LeavingAnUnchangedFieldSendsNothing) {
  CGEditUI* z2 = field(L"GEditUI_z2", 1, L"53");
  enter(z2);
  skintest::Type(hwnd, L"4");
  skintest::PressKey(hwnd, VK_BACK);
  leave();
  EXPECT_EQ(z2->GetText(), L"53");
  EXPECT_EQ(textChangedFrom(z2), 0);
  enter(field(L"GEditUI_d1p", -1, L"30"));  // read-only, never changes
  leave();
  EXPECT_EQ(window.notifications.size(), 2u) << "only the focus changes";
}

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
  EXPECT_EQ(b2->GetText(), L"2.5");
}
