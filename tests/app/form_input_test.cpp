// The form under real use: text pasted into its fields, a tooth count that
// is no whole number, and a long message in the tip panel.
#include <QImage>
#include <QTemporaryDir>

#include "ParameterChecks.h"
#include "app_test_support.h"

using namespace apptest;

namespace {
class FormInput : public MainWindowTest {
 protected:
  // Clicks into the field, pastes with Ctrl+V and leaves the field for a
  // read-only one, as a user would.
  void pasteInto(LPCTSTR name, const std::wstring& clipboard) {
    skintest::Click(hwnd, wnd->Find(name));
    ASSERT_EQ(wnd->Manager().GetFocus(), wnd->Find(name));
    wnd->Field(name)->SetSelAll();
    DuiLib::CPaintManagerUI::SetClipboardText(clipboard.c_str());
    SendMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
    skintest::PressKey(hwnd, 'V');
    SendMessageW(hwnd, WM_KEYUP, VK_CONTROL, 1);
    skintest::Click(hwnd, wnd->Find(L"GEditUI_d1"));
    skintest::ProcessEvents();
  }
  // The tip panel's field as the window paints it.
  QImage tipFieldImage() {
    QTemporaryDir shots;
    const QString file = shots.filePath(QStringLiteral("form_input_tip.png"));
    EXPECT_TRUE(wnd->Manager().SaveSnapshot(file.toStdWString().c_str()));
    const RECT& rc = wnd->Find(L"TipREdit")->GetPos();
    return QImage(file)
        .copy(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  }
};
}  // namespace

TEST_F(FormInput, PastedTextThatTypingWouldRefuseNeverReachesTheLibrary) {
  // Decimals and letters into the tooth counts, letters into a decimal
  // field, a shift with two signs.
  const std::pair<LPCTSTR, LPCTSTR> pastes[] = {
      {L"GEditUI_z1", L"31.5"}, {L"GEditUI_z1", L"12abc"}, {L"GEditUI_z2", L"53.0"},
      {L"GEditUI_b1", L"12mm"}, {L"GEditUI_x1", L"--0.2"}, {L"GEditUI_m1", L"2,1"},
  };
  for (auto [name, text] : pastes) {
    const std::wstring before = wnd->Text(name);
    pasteInto(name, text);
    EXPECT_EQ(wnd->Text(name), before) << testing::PrintToString(std::wstring(name));
  }
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.z, 31);
  EXPECT_DOUBLE_EQ(wnd->Library().gear2Parameter.z, 53);
  EXPECT_TRUE(wnd->LoadAllowed()) << "no message either";
}

TEST_F(FormInput, APastedNumberIsTakenAndLoaded) {
  pasteInto(L"GEditUI_z1", L"41");
  EXPECT_EQ(wnd->Text(L"GEditUI_z1"), L"41");
  EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.z, 41);
}

TEST_F(FormInput, AHundredThousandCharacterLineIsRefusedInEveryKindOfField) {
  const std::wstring digits(100000, L'7');
  for (LPCTSTR name : {L"GEditUI_z1", L"GEditUI_b1", L"GEditUI_x1", L"GEditUI_m1"}) {
    const std::wstring before = wnd->Text(name);
    pasteInto(name, digits);
    EXPECT_EQ(wnd->Text(name), before) << testing::PrintToString(std::wstring(name));
  }
  EXPECT_TRUE(wnd->LoadAllowed());
}

TEST_F(FormInput, ATeethCountMustBeAWholeNumber) {
  for (LPCTSTR text : {L"31.5", L"31.", L"12abc"}) {
    Validate({{L"GEditUI_z1", text}});
    EXPECT_EQ(wnd->TipText(), paramcheck::kTeethMessage) << testing::PrintToString(std::wstring(text));
    EXPECT_DOUBLE_EQ(wnd->Library().gear1Parameter.z, 31) << "nothing loaded";
    wnd->NotifyClick(wnd->Find(L"tipclose"));
  }
}

TEST_F(FormInput, ALongTipMessageIsShownFromItsStart) {
  // The code-1 message is wider than the panel's field. Its start must show:
  // changing only its first character must change the painted field.
  const std::wstring message = paramcheck::CheckCodeMessage(1);
  std::wstring otherStart = message;
  otherStart[0] = L'误';  // as wide as the character it replaces
  QImage images[2];
  for (int i = 0; i < 2; ++i) {
    Validate({});  // nothing pending
    wnd->Field(L"TipREdit")->SetText(L"");
    wnd->NotifyClick(wnd->Find(L"tipclose"));
    wnd->Field(L"GEditUI_m1")->SetText(L"0");  // fails: the tip is stored
    wnd->ValidateAndLoadParameters(OVLib::CHANGE_OTHER);
    ASSERT_EQ(wnd->TakeShowTips(), 1);
    const_cast<DuiLib::CDuiString&>(wnd->TipText()) = (i == 0 ? message : otherStart).c_str();
    wnd->Send(WM_SHOW_TIP, 0, 0);
    wnd->Manager().UpdateLayout();
    ASSERT_TRUE(wnd->Find(L"tipxml")->IsVisible());
    EXPECT_EQ(wnd->Text(L"TipREdit"), i == 0 ? message : otherStart);
    images[i] = tipFieldImage();
    wnd->NotifyClick(wnd->Find(L"tipclose"));
    wnd->Field(L"GEditUI_m1")->SetText(L"2.1");
  }
  ASSERT_FALSE(images[0].isNull());
  const QImage startOf0 = images[0].copy(0, 0, images[0].width() / 4, images[0].height());
  const QImage startOf1 = images[1].copy(0, 0, images[1].width() / 4, images[1].height());
  EXPECT_NE(startOf0, startOf1) << "the first characters are not in view";
}
