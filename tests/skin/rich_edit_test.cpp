#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include "skin_test_support.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {
class RichEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = window.CreateMain();
    ASSERT_NE(hwnd, nullptr);
    window.Manager().UpdateLayout();
    edit = window.Find<CRichEditUI>(L"GEditUI_m1");
    edit->SetText(L"12345");
    skintest::Click(hwnd, edit);
    ASSERT_EQ(window.Manager().GetFocus(), edit);
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  std::pair<long, long> selection() {
    long s, e;
    edit->GetSel(s, e);
    return {s, e};
  }
  void withKeyDown(int vk, const std::function<void()>& f) {
    SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    f();
    SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), 1);
  }
  // The field as the window paints it.
  QImage painted(CControlUI* c) {
    QTemporaryDir shots;
    const QString file = shots.filePath(QStringLiteral("rich_edit_field.png"));
    EXPECT_TRUE(window.Manager().SaveSnapshot(file.toStdWString().c_str()));
    const RECT& rc = c->GetPos();
    return QImage(file).copy(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  }
  QWidget* host() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == QStringLiteral("TOLP") && w->isVisible()) return w;
    return nullptr;
  }
  TestWindow window;
  HWND hwnd = nullptr;
  CRichEditUI* edit = nullptr;
};
}  // namespace

TEST_F(RichEdit, CursorKeysMoveTheCaretAndShiftExtendsTheSelection) {
  edit->SetSel(5, 5);
  skintest::PressKey(hwnd, VK_HOME);
  EXPECT_EQ(selection(), std::make_pair(0L, 0L));
  skintest::PressKey(hwnd, VK_RIGHT);
  skintest::PressKey(hwnd, VK_RIGHT);
  // The caret stands at 2 and stays the anchor: Shift with Right extends to 3, Shift with End to
  // 5, which selects 345.
  withKeyDown(VK_SHIFT, [&] {
    skintest::PressKey(hwnd, VK_RIGHT);
    skintest::PressKey(hwnd, VK_END);
  });
  EXPECT_EQ(selection(), std::make_pair(2L, 5L));
  EXPECT_EQ(edit->GetSelText(), L"345");
  skintest::PressKey(hwnd, VK_LEFT);
  EXPECT_EQ(selection(), std::make_pair(2L, 2L)) << "left ends a selection at its start";
  // From 2 the caret goes to 1, then 0, and the third press has no further effect.
  skintest::PressKey(hwnd, VK_LEFT);
  skintest::PressKey(hwnd, VK_LEFT);
  skintest::PressKey(hwnd, VK_LEFT);
  EXPECT_EQ(selection(), std::make_pair(0L, 0L));
}

TEST_F(RichEdit, TypingReplacesTheSelectionAndDeletionKeysRemove) {
  // Selects 23. The a replaces it and the b follows, giving 1ab45 with the caret at 3; Backspace
  // then takes the b and Delete the 4.
  edit->SetSel(1, 3);
  skintest::Type(hwnd, L"ab");
  EXPECT_EQ(edit->GetText(), L"1ab45");
  skintest::PressKey(hwnd, VK_BACK);
  EXPECT_EQ(edit->GetText(), L"1a45");
  skintest::PressKey(hwnd, VK_DELETE);
  EXPECT_EQ(edit->GetText(), L"1a5");
  skintest::PressKey(hwnd, VK_HOME);
  skintest::PressKey(hwnd, VK_BACK);
  EXPECT_EQ(edit->GetText(), L"1a5") << "nothing before the caret";
  // An end of -1 selects up to the end of the text.
  edit->SetSel(0, -1);
  skintest::PressKey(hwnd, VK_DELETE);
  EXPECT_EQ(edit->GetText(), L"");
}

TEST_F(RichEdit, TheClipboardKeysCopyCutAndPaste) {
  withKeyDown(VK_CONTROL, [&] {
    skintest::PressKey(hwnd, 'A');
    skintest::PressKey(hwnd, 'C');
  });
  EXPECT_EQ(CPaintManagerUI::GetClipboardText(), L"12345");
  // Cutting 12 leaves the caret at 0 before 345, so the paste puts 9 in front and drops the text
  // from the line break on.
  edit->SetSel(0, 2);
  withKeyDown(VK_CONTROL, [&] { skintest::PressKey(hwnd, 'X'); });
  EXPECT_EQ(edit->GetText(), L"345");
  EXPECT_EQ(CPaintManagerUI::GetClipboardText(), L"12");
  CPaintManagerUI::SetClipboardText(L"9\r\nsecond line");
  withKeyDown(VK_CONTROL, [&] { skintest::PressKey(hwnd, 'V'); });
  EXPECT_EQ(edit->GetText(), L"9345") << "one line only";
}

TEST_F(RichEdit, AReadOnlyFieldMovesAndCopiesButDoesNotChange) {
  edit->SetReadOnly(true);
  edit->SetSel(0, -1);
  skintest::Type(hwnd, L"7");
  skintest::PressKey(hwnd, VK_BACK);
  // Put there so that a paste that got through would show as an x in the text. The selection set
  // above must also survive, since the copy below relies on it.
  CPaintManagerUI::SetClipboardText(L"x");
  withKeyDown(VK_CONTROL, [&] {
    skintest::PressKey(hwnd, 'V');
    skintest::PressKey(hwnd, 'X');
  });
  EXPECT_EQ(edit->GetText(), L"12345");
  withKeyDown(VK_CONTROL, [&] { skintest::PressKey(hwnd, 'C'); });
  EXPECT_EQ(CPaintManagerUI::GetClipboardText(), L"12345");
  skintest::PressKey(hwnd, VK_HOME);
  EXPECT_EQ(selection(), std::make_pair(0L, 0L));
}

TEST_F(RichEdit, OnlyTheFocusedFieldReceivesTyping) {
  auto* other = window.Find<CRichEditUI>(L"GEditUI_m2");
  // The field holds its default 2.1, which ends left of the middle, so a click in the centre puts
  // the caret behind it.
  skintest::Click(hwnd, other);
  skintest::Type(hwnd, L"9");
  EXPECT_EQ(edit->GetText(), L"12345");
  EXPECT_EQ(other->GetText(), L"2.19");
}

TEST_F(RichEdit, KeysOfTheWindowSystemArriveAsKeysAndCharacters) {
  QWidget* w = host();
  ASSERT_NE(w, nullptr);
  // Left moves the caret to 4, the 6 gives 123465, and two Backspaces take the 6 and the 4.
  // Backspace also carries a character, so handling it both as key and as character would remove
  // too much.
  edit->SetSel(5, 5);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &left);
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
  QCoreApplication::sendEvent(w, &six);
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  QCoreApplication::sendEvent(w, &back);
  QKeyEvent back2(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  QCoreApplication::sendEvent(w, &back2);
  EXPECT_EQ(edit->GetText(), L"1235");
}

TEST_F(RichEdit, AClickPutsTheCaretNearThePointer) {
  const RECT& rc = edit->GetPos();
  skintest::Click(hwnd, POINT{rc.left + 3, (rc.top + rc.bottom) / 2});
  EXPECT_EQ(selection(), std::make_pair(0L, 0L));
  // Beyond the end of the text a click goes to the last position, 5.
  skintest::Click(hwnd, POINT{rc.right - 3, (rc.top + rc.bottom) / 2});
  EXPECT_EQ(selection(), std::make_pair(5L, 5L));
}

TEST_F(RichEdit, SetTextReplacesEverythingWithoutANotification) {
  // The click in SetUp has left notifications behind, which would spoil the check for none.
  window.notifications.clear();
  edit->SetText(L"88.2");
  EXPECT_EQ(edit->GetText(), L"88.2");
  EXPECT_EQ(selection(), std::make_pair(4L, 4L));
  EXPECT_TRUE(window.notifications.empty());
}

TEST_F(RichEdit, ALongTextSetByTheProgramShowsItsStartUntilTheCaretMoves) {
  const std::wstring text = L"1234567890.123456";
  edit->SetText(text.c_str());
  const QImage shown = painted(edit);
  edit->SetText((L"7" + text.substr(1)).c_str());
  EXPECT_NE(painted(edit), shown) << "the first character is in view";
  EXPECT_EQ(edit->GetToolTip(), L"7" + text.substr(1)) << "cut: the whole text is the tooltip";
  EXPECT_FALSE(edit->IsTextWhollyShown());
  // The caret, at the end, comes into view with the first key.
  skintest::PressKey(hwnd, VK_END);
  EXPECT_NE(painted(edit), shown);
  edit->SetText(L"2.1");
  EXPECT_TRUE(edit->IsTextWhollyShown());
  EXPECT_EQ(edit->GetToolTip(), L"");
}

TEST_F(RichEdit, AMultilineFieldWrapsItsTextAndSaysWhatHeightShowsItWhole) {
  auto* tip = window.Find<CRichEditUI>(L"TipREdit");
  ASSERT_TRUE(tip->IsMultiLine());
  window.Find(L"tipxml")->SetVisible(true);
  window.Manager().UpdateLayout();
  const std::wstring line = L"错误——齿根圆直径不能小于0";
  tip->SetText(line.c_str());
  EXPECT_TRUE(tip->IsTextWhollyShown());
  const int oneLine = tip->EstimateSize(SIZE{0, 0}).cy;
  EXPECT_LE(oneLine, tip->GetHeight());
  const std::wstring twoLines = line + line;
  tip->SetText(twoLines.c_str());
  const int height = tip->EstimateSize(SIZE{0, 0}).cy;
  EXPECT_GT(height, oneLine);
  EXPECT_EQ(tip->EstimateSize(SIZE{0, 0}).cx, tip->GetWidth());
  EXPECT_FALSE(tip->IsTextWhollyShown()) << "two lines in a field one line high";
  EXPECT_EQ(tip->GetToolTip(), twoLines.c_str());
  tip->SetFixedHeight(height);
  window.Find(L"TipREdit")->GetParent()->SetFixedHeight(height);
  window.Manager().UpdateLayout();
  EXPECT_TRUE(tip->IsTextWhollyShown());
}
