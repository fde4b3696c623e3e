#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "skin_test_support.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {
class MainWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = window.CreateMain();
    ASSERT_NE(hwnd, nullptr);
    window.Manager().UpdateLayout();
    window.notifications.clear();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // The senders of click notifications in order of arrival, so a comparison with a list checks
  // both the target and the number of clicks.
  std::vector<CControlUI*> clicksFrom() {
    std::vector<CControlUI*> senders;
    for (auto& n : window.notifications)
      if (n.sType == DUI_MSGTYPE_CLICK) senders.push_back(n.pSender);
    return senders;
  }
  LRESULT hitTest(POINT client) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // WM_NCHITTEST takes screen coordinates, so the window's corner is added to the point. This
    // fits client points because the window has no native caption that would shift its client
    // area.
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + client.x, rc.top + client.y));
  }
  TestWindow window;
  HWND hwnd = nullptr;
};
}  // namespace

TEST_F(MainWindowInput, AClickGoesToTheButtonUnderThePointer) {
  // The window has to survive the click on close, because minimize is still looked up and clicked
  // after it.
  for (LPCTSTR name : {L"Button_Part", L"close", L"minimize"}) {
    window.notifications.clear();
    CControlUI* button = window.Find(name);
    skintest::Click(hwnd, button);
    EXPECT_EQ(clicksFrom(), std::vector<CControlUI*>{button}) << name;
  }
}

TEST_F(MainWindowInput, ReleasingOutsideTheButtonOrClickingADisabledOneIsNoClick) {
  CControlUI* button = window.Find(L"Button_Part");
  // The second point is 30 pixels below the button, where the pointer is dragged before the
  // release.
  POINT inside = skintest::CentreOf(button), outside{inside.x, button->GetPos().bottom + 30};
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(outside.x, outside.y));
  // Disables the panel and not the button itself: the state of a parent must count for its
  // children.
  window.Find(L"VL_Left")->SetEnabled(false);
  skintest::Click(hwnd, button);
  EXPECT_TRUE(clicksFrom().empty());
  window.Find(L"VL_Left")->SetEnabled(true);
  skintest::Click(hwnd, button);
  // Exactly one click shows that the abandoned press and the disabled one left nothing behind that
  // fires later.
  EXPECT_EQ(clicksFrom().size(), 1u);
}

TEST_F(MainWindowInput, TheTitleBarDragsTheWindowButItsButtonsAndTheFormDoNot) {
  EXPECT_EQ(hitTest(skintest::CentreOf(window.Find(L"titlename"))), HTCAPTION);
  EXPECT_EQ(hitTest(skintest::CentreOf(window.Find(L"close"))), HTCLIENT);
  EXPECT_EQ(hitTest(skintest::CentreOf(window.Find(L"GEditUI_m1"))), HTCLIENT);
  // The window is 1024 by 576, so these points lie at most 2 pixels from an edge, within the
  // resize border. The first is near two edges and counts as a corner.
  EXPECT_EQ(hitTest(POINT{1, 1}), HTTOPLEFT);
  EXPECT_EQ(hitTest(POINT{1022, 300}), HTRIGHT);
  EXPECT_EQ(hitTest(POINT{500, 574}), HTBOTTOM);
}

TEST_F(MainWindowInput, ClickingAFieldMovesTheFocusWithEvents) {
  CControlUI* m1 = window.Find(L"GEditUI_m1");
  CControlUI* m2 = window.Find(L"GEditUI_m2");
  skintest::Click(hwnd, m1);
  EXPECT_EQ(window.Manager().GetFocus(), m1);
  EXPECT_TRUE(m1->IsFocused());
  skintest::Click(hwnd, m2);
  EXPECT_FALSE(m1->IsFocused());
  EXPECT_EQ(window.Manager().GetFocus(), m2);
  std::vector<std::pair<std::wstring, CControlUI*>> focusChanges;
  // Other kinds of notification are filtered out, so the comparison is about the focus alone. The
  // old field has to report its loss before the new one reports its gain.
  for (auto& n : window.notifications)
    if (n.sType == DUI_MSGTYPE_SETFOCUS || n.sType == DUI_MSGTYPE_KILLFOCUS)
      focusChanges.emplace_back(n.sType.str(), n.pSender);
  std::vector<std::pair<std::wstring, CControlUI*>> expected{{L"setfocus", m1}, {L"killfocus", m1}, {L"setfocus", m2}};
  EXPECT_EQ(focusChanges, expected);
}

TEST_F(MainWindowInput, HidingOrDisablingTheFocusedPanelTakesTheFocusAway) {
  CControlUI* x1 = window.Find(L"GEditUI_x1");
  x1->SetFocus();
  window.Find(L"VL_Left")->SetEnabled(false);
  skintest::Click(hwnd, x1);
  EXPECT_EQ(window.Manager().GetFocus(), nullptr) << "a disabled field takes no focus";
  window.Find(L"VL_Left")->SetEnabled(true);
  x1->SetFocus();
  // No input follows here: hiding the panel must itself release the focus held by a field inside
  // it.
  window.Find(L"VL_Left")->SetVisible(false);
  EXPECT_EQ(window.Manager().GetFocus(), nullptr);
}

TEST_F(MainWindowInput, TabMovesThroughTheFields) {
  window.Find(L"GEditUI_m1")->SetFocus();
  skintest::PressKey(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().GetFocus(), window.Find(L"GEditUI_m2"));
}

TEST_F(MainWindowInput, ReturnPressesAFocusedButtonAndSpaceWhenItComesUpOnIt) {
  auto* build = window.Find(L"Button_Part");
  build->SetFocus();
  skintest::PressKey(hwnd, VK_RETURN);
  EXPECT_EQ(clicksFrom(), std::vector<CControlUI*>{build});
  window.notifications.clear();
  SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(clicksFrom().empty()) << "not yet";
  SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 1);
  EXPECT_EQ(clicksFrom(), std::vector<CControlUI*>{build});
  // A Space that the focus leaves before it comes up presses nothing.
  window.notifications.clear();
  SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
  skintest::PressKey(hwnd, VK_TAB);
  SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 1);
  build->SetFocus();
  SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 1);
  EXPECT_TRUE(clicksFrom().empty());
  // Nor does a disabled button.
  build->SetEnabled(false);
  skintest::PressKey(hwnd, VK_RETURN);
  EXPECT_TRUE(clicksFrom().empty());
}

TEST_F(MainWindowInput, ReturnInAFieldMovesOnAsTabDoes) {
  window.Find(L"GEditUI_m1")->SetFocus();
  skintest::PressKey(hwnd, VK_RETURN);
  EXPECT_EQ(window.Manager().GetFocus(), window.Find(L"GEditUI_m2"));
  SendMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 1);
  skintest::PressKey(hwnd, VK_RETURN);
  SendMessageW(hwnd, WM_KEYUP, VK_SHIFT, 1);
  EXPECT_EQ(window.Manager().GetFocus(), window.Find(L"GEditUI_m1"));
}

TEST_F(MainWindowInput, ATabLayerKeepsTabInsideItWhileItShows) {
  CControlUI* tip = window.Find(L"tipxml");
  window.Manager().SetTabLayer(tip);
  window.Find(L"GEditUI_m1")->SetFocus();
  skintest::PressKey(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().GetFocus(), window.Find(L"GEditUI_m2")) << "a hidden layer keeps nothing";
  tip->SetVisible(true);
  std::vector<CControlUI*> reached;
  for (int i = 0; i < 6; ++i) {
    skintest::PressKey(hwnd, VK_TAB);
    reached.push_back(window.Manager().GetFocus());
  }
  // The cross, the message and 确定, twice round.
  ASSERT_EQ(reached.size(), 6u);
  EXPECT_EQ(reached[0], window.Find(L"tipclose"));
  EXPECT_EQ(reached[1], window.Find(L"TipREdit"));
  EXPECT_EQ(reached[2]->GetText(), L"确定");
  EXPECT_EQ(std::vector<CControlUI*>(reached.begin() + 3, reached.end()),
            std::vector<CControlUI*>(reached.begin(), reached.begin() + 3));
}

TEST(WindowBuild, UnknownElementKindsGoToTheWindowFactory) {
  TestWindow splash(L"orvaskSplash.xml");
  ASSERT_NE(splash.CreateMain(0x80), nullptr);
  // One entry means the window was asked once, and about no kind that the toolkit builds itself.
  EXPECT_EQ(splash.askedKinds, std::vector<std::wstring>{L"DrawCurve"});
  EXPECT_EQ(splash.Find(L"DrawCurve"), nullptr) << "an element without a control is left out";
  EXPECT_TRUE(splash.Manager().IsBackgroundTransparent());
  DestroyWindow(splash.GetHWND());
}

TEST(WindowBuild, TheFactorysControlTakesTheElementsPlace) {
  TestWindow splash(L"orvaskSplash.xml");
  CControlUI* made = nullptr;
  splash.factory = [&](LPCTSTR kind) -> CControlUI* {
    if (std::wstring(kind) != L"DrawCurve") return nullptr;
    // The control joins the window's tree, where Find meets it below; made is kept for comparison
    // and is not deleted here.
    return made = new CControlUI;
  };
  HWND hwnd = splash.CreateMain(0x80);
  splash.Manager().UpdateLayout();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(splash.Find(L"DrawCurve"), made);
  RECT rc;
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 480);
  EXPECT_EQ(rc.bottom, 270);
  // From 5 to 265 in a height of 270 leaves a margin of 5 at both ends.
  EXPECT_EQ(made->GetPos().top, 5);
  EXPECT_EQ(made->GetPos().bottom, 265);
  // The extended style passed to CreateMain must still be there after the skin was applied.
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  DestroyWindow(hwnd);
}

TEST(WindowBuild, ASkinThatCannotBeBuiltShowsAnErrorAndEndsWithCodeOne) {
  // This style starts the test program afresh for the child instead of continuing from a fork,
  // which is unreliable once threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit ends the child process alone. The pattern is matched against its stderr, to which the
  // recording message box prints the error text.
  EXPECT_EXIT(
      {
        TestWindow broken(L"NoSuchSkin.xml");
        broken.CreateMain();
      },
      ::testing::ExitedWithCode(1), "NoSuchSkin.xml");
}

TEST_F(MainWindowInput, MinimiseAndTheWindowSystemsOwnStateChangesReachTheStyle) {
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  QWidget* host = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("TOLP") && w->isVisible()) host = w;
  ASSERT_NE(host, nullptr);
  // From here on the state changes on the Qt side, without a window message from the test, and
  // IsIconic and IsZoomed must follow.
  host->showNormal();
  EXPECT_FALSE(IsIconic(hwnd));
  host->showMaximized();
  EXPECT_TRUE(IsZoomed(hwnd));
  host->showNormal();
  EXPECT_FALSE(IsZoomed(hwnd));
}
