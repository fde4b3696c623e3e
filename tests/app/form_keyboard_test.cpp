// The form from the keyboard alone: Tab reaches the build button after the
// parameters, Return, Space and the keypad's Enter press the focused
// button, Return in a field moves on as Tab does, the open tip panel keeps
// the keyboard until Return, Space or Escape closes it, and the focused
// control shows it.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app_test_support.h"

using namespace apptest;
using DuiLib::CControlUI;

namespace {
// Keys as the window system delivers them to the window.
struct Key {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
const Key kPressKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                          {"Space", Qt::Key_Space, Qt::NoModifier},
                          {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// Tab's way from a fresh window: the title bar's buttons, the parameters
// row by row, then the build button.
const LPCTSTR kTabOrder[] = {L"minimize",       L"close",          L"GEditUI_m1",   L"GEditUI_m2",   L"GEditUI_z1",
                             L"GEditUI_z2",     L"GEditUI_x1",     L"GEditUI_x2",   L"GEditUI_alpha1",
                             L"GEditUI_alpha2", L"GEditUI_hax1",   L"GEditUI_hax2", L"GEditUI_cx1",  L"GEditUI_cx2",
                             L"GEditUI_beta",   L"GEditUI_a",      L"GEditUI_b1",   L"GEditUI_b2",   L"Button_Part"};

class FormKeyboard : public MainWindowTest {
 protected:
  QWidget* host() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == QStringLiteral("TOLP") && w->isVisible()) return w;
    return nullptr;
  }
  void press(const Key& k) {
    QWidget* w = host();
    ASSERT_NE(w, nullptr);
    const QString text = k.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent down(QEvent::KeyPress, k.key, k.modifiers, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, k.key, k.modifiers, text);
    QCoreApplication::sendEvent(w, &up);
    skintest::ProcessEvents();
  }
  void pressKey(int vk) {
    skintest::PressKey(hwnd, vk);
    skintest::ProcessEvents();
  }
  CControlUI* focus() { return wnd->Manager().GetFocus(); }
  bool focusInTip() {
    for (CControlUI* c = focus(); c; c = c->GetParent())
      if (c == wnd->Find(L"tipxml")) return true;
    return false;
  }
  // A face width out of range typed into b2 and left with Return.
  void failAFieldWithReturn() {
    skintest::Click(hwnd, wnd->Find(L"GEditUI_b2"));
    wnd->Field(L"GEditUI_b2")->SetSelAll();
    skintest::Type(hwnd, L"1000.5");
    pressKey(VK_RETURN);
  }
};
}  // namespace

TEST_F(FormKeyboard, TabReachesTheBuildButtonAfterTheParameters) {
  ASSERT_EQ(focus(), nullptr);
  for (LPCTSTR name : kTabOrder) {
    pressKey(VK_TAB);
    EXPECT_EQ(focus(), wnd->Find(name)) << testing::PrintToString(name);
  }
}

TEST_F(FormKeyboard, ReturnSpaceAndKeypadEnterPressTheFocusedBuildButton) {
  for (const Key& k : kPressKeys) {
    wnd->Find(L"Button_Part")->SetFocus();
    const size_t before = wnd->stages.size();
    press(k);
    ASSERT_EQ(wnd->stages.size(), before + 1) << k.name;
    EXPECT_EQ(wnd->stages.back().kind, kStageKindGear);
    EXPECT_FALSE(wnd->Find(L"VL_Left")->IsEnabled()) << k.name;
    wnd->Send(WM_BUILD_STAGE, BUILD_STAGE_OK, BUILD_STAGE_END);
  }
}

TEST_F(FormKeyboard, ReturnInAFieldMovesOnAsTabDoesAndFinishesTheEdit) {
  skintest::Click(hwnd, wnd->Find(L"GEditUI_x1"));
  wnd->Field(L"GEditUI_x1")->SetSelAll();
  skintest::Type(hwnd, L"0.3");
  pressKey(VK_RETURN);
  EXPECT_EQ(focus(), wnd->Find(L"GEditUI_x2"));
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.xn, 0.3) << "the edit was reported and loaded";
  // A read-only field moves on too; the last parameter goes to the button.
  wnd->Find(L"GEditUI_beta")->SetFocus();
  pressKey(VK_RETURN);
  EXPECT_EQ(focus(), wnd->Find(L"GEditUI_a"));
  wnd->Find(L"GEditUI_b2")->SetFocus();
  pressKey(VK_RETURN);
  EXPECT_EQ(focus(), wnd->Find(L"Button_Part"));
  EXPECT_TRUE(wnd->stages.empty()) << "moving onto the button does not press it";
}

TEST_F(FormKeyboard, TheOpenTipKeepsTheKeyboardUntilItCloses) {
  failAFieldWithReturn();
  ASSERT_TRUE(wnd->Find(L"tipxml")->IsVisible());
  CControlUI* confirm = focus();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetName(), L"tipclose");
  EXPECT_EQ(confirm->GetText(), L"确定");
  for (int i = 0; i < 6; ++i) {
    pressKey(VK_TAB);
    EXPECT_TRUE(focusInTip()) << "Tab " << i;
  }
  SendMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 1);
  pressKey(VK_TAB);
  SendMessageW(hwnd, WM_KEYUP, VK_SHIFT, 1);
  EXPECT_TRUE(focusInTip());
  // Return in the panel's message field moves on within the panel.
  wnd->Find(L"TipREdit")->SetFocus();
  pressKey(VK_RETURN);
  EXPECT_TRUE(focusInTip());
  EXPECT_TRUE(wnd->Find(L"tipxml")->IsVisible());
}

TEST_F(FormKeyboard, ReturnSpaceOrEscapeClosesTheTipAndTheFocusGoesBack) {
  const Key escape{"Escape", Qt::Key_Escape, Qt::NoModifier};
  const Key closers[] = {kPressKeys[0], kPressKeys[1], kPressKeys[2], escape};
  for (const Key& k : closers) {
    failAFieldWithReturn();
    ASSERT_TRUE(wnd->Find(L"tipxml")->IsVisible()) << k.name;
    ASSERT_TRUE(focusInTip());
    wnd->TipConfirm()->SetFocus();
    press(k);
    EXPECT_FALSE(wnd->Find(L"tipxml")->IsVisible()) << k.name;
    EXPECT_TRUE(wnd->LoadAllowed()) << k.name;
    EXPECT_EQ(wnd->Text(L"GEditUI_b2"), L"10") << "the form shows the last load again";
    EXPECT_EQ(focus(), wnd->Find(L"Button_Part")) << "where Return had moved on to; " << k.name;
    EXPECT_TRUE(wnd->stages.empty()) << k.name;
  }
  // Escape without a tip does nothing.
  pressKey(VK_ESCAPE);
  EXPECT_EQ(focus(), wnd->Find(L"Button_Part"));
}

TEST_F(FormKeyboard, TheFocusedControlShowsAFocusMark) {
  failAFieldWithReturn();
  const LPCTSTR inTip[] = {L"TipREdit"};
  for (CControlUI* c : {wnd->TipConfirm(), wnd->Find(inTip[0])}) {
    c->SetFocus();
    const QImage focused = wnd->Painted(c);
    wnd->Find(L"tipclose")->SetFocus();  // the cross
    EXPECT_NE(wnd->Painted(c), focused) << testing::PrintToString(c->GetName().str());
  }
  pressKey(VK_ESCAPE);
  for (LPCTSTR name : {L"Button_Part", L"close", L"GEditUI_m1", L"GEditUI_d1", L"GEditUI_beta"}) {
    CControlUI* c = wnd->Find(name);
    wnd->Manager().SetFocus(nullptr);
    const QImage plain = wnd->Painted(c);
    c->SetFocus();
    EXPECT_NE(wnd->Painted(c), plain) << testing::PrintToString(name);
  }
}
