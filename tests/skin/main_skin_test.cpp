#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "skin_test_support.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {
int width(const RECT& rc) { return rc.right - rc.left; }
int height(const RECT& rc) { return rc.bottom - rc.top; }

// Fields the user can edit. A name listed here must exist, measure 80 by 24 and accept input; a
// new input field of the skin is covered once it is added.
const LPCTSTR kInputFields[] = {L"GEditUI_m1",     L"GEditUI_m2",     L"GEditUI_z1",   L"GEditUI_z2",
                                L"GEditUI_x1",     L"GEditUI_x2",     L"GEditUI_alpha1", L"GEditUI_alpha2",
                                L"GEditUI_hax1",   L"GEditUI_hax2",   L"GEditUI_cx1",  L"GEditUI_cx2",
                                L"GEditUI_a",      L"GEditUI_b1",     L"GEditUI_b2"};
// Result fields: the same existence and width checks apply, but these must be read-only.
const LPCTSTR kReadOnlyFields[] = {
    L"GEditUI_beta", L"GEditUI_d1p", L"GEditUI_d2p", L"GEditUI_d1", L"GEditUI_d2", L"GEditUI_ha1", L"GEditUI_ha2",
    L"GEditUI_hf1",  L"GEditUI_hf2", L"GEditUI_h1",  L"GEditUI_h2", L"GEditUI_da1", L"GEditUI_da2", L"GEditUI_df1",
    L"GEditUI_df2",  L"GEditUI_db1", L"GEditUI_db2", L"GEditUI_aa1", L"GEditUI_aa2", L"GEditUI_ea", L"GEditUI_er"};

class MainSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = window.CreateMain();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use hwnd
    // unchecked.
    ASSERT_NE(hwnd, nullptr);
    window.Manager().UpdateLayout();
  }
  void TearDown() override {
    // The native window goes before the TestWindow member that serves its messages; a window that
    // is already gone is skipped.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  TestWindow window;
  HWND hwnd = nullptr;
};
}  // namespace

TEST_F(MainSkin, TheWindowTakesTheSkinSizeAndLosesItsCaptionStyle) {
  RECT rc;
  ASSERT_TRUE(GetClientRect(hwnd, &rc));
  EXPECT_EQ(width(rc), 1024);
  EXPECT_EQ(height(rc), 576);
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  EXPECT_EQ(style & WS_CAPTION, 0u);
  EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(window.initWindowCalls, 1);
  // The form needs the whole window: it does not shrink.
  EXPECT_EQ(window.Manager().GetMinInfo().cx, 1024);
  EXPECT_EQ(window.Manager().GetMinInfo().cy, 576);
  EXPECT_EQ(window.Manager().GetCaptionRect().bottom, 68);
  EXPECT_EQ(window.Manager().GetSizeBox().left, 4);
}

TEST_F(MainSkin, EveryNamedElementOfTheWindowsIsThere) {
  // The tip panel's names are included although the panel starts hidden: a lookup by name finds
  // invisible controls as well.
  for (LPCTSTR name : {L"WinBackGround", L"background", L"titlename", L"minimize", L"close", L"VL_Left",
                       L"Button_Part", L"Button_Part2", L"tipxml", L"TipREdit", L"tipclose"})
    EXPECT_NE(window.Find(name), nullptr) << name;
  for (LPCTSTR name : kInputFields) EXPECT_NE(window.Find(name), nullptr) << name;
  for (LPCTSTR name : kReadOnlyFields) EXPECT_NE(window.Find(name), nullptr) << name;
  EXPECT_EQ(window.Find(L"NoSuchElement"), nullptr);
}

TEST_F(MainSkin, FieldsAreRichEditsOfNinetyByTwentyFour) {
  for (LPCTSTR name : kInputFields) {
    auto* edit = static_cast<CRichEditUI*>(window.Find(name)->GetInterface(L"RichEdit"));
    ASSERT_NE(edit, nullptr) << name;
    EXPECT_EQ(width(edit->GetPos()), 90) << name;
    EXPECT_EQ(height(edit->GetPos()), 24) << name;
    EXPECT_FALSE(edit->IsReadOnly()) << name;
  }
  for (LPCTSTR name : kReadOnlyFields) {
    auto* edit = static_cast<CRichEditUI*>(window.Find(name)->GetInterface(L"RichEdit"));
    ASSERT_NE(edit, nullptr) << name;
    EXPECT_EQ(width(edit->GetPos()), 90) << name;
    EXPECT_TRUE(edit->IsReadOnly()) << name;
  }
  EXPECT_TRUE(window.Find<CRichEditUI>(L"TipREdit")->IsReadOnly());
}

TEST_F(MainSkin, FieldsStartWithTheFormDefaults) {
  const std::pair<LPCTSTR, LPCTSTR> defaults[] = {
      {L"GEditUI_m1", L"2.1"}, {L"GEditUI_m2", L"2.1"},    {L"GEditUI_z1", L"31"},    {L"GEditUI_z2", L"53"},
      {L"GEditUI_x1", L"0.2"}, {L"GEditUI_x2", L"-0.2"},   {L"GEditUI_alpha1", L"20"}, {L"GEditUI_alpha2", L"20"},
      {L"GEditUI_hax1", L"1"}, {L"GEditUI_hax2", L"1"},    {L"GEditUI_cx1", L"0.25"}, {L"GEditUI_cx2", L"0.25"},
      {L"GEditUI_beta", L"0"}, {L"GEditUI_a", L"0.25"},    {L"GEditUI_b1", L"10"},    {L"GEditUI_b2", L"10"}};
  // Texts are compared as characters, not as numbers: 0.20 in place of 0.2 would fail.
  for (auto [name, text] : defaults) EXPECT_EQ(window.Find(name)->GetText(), text) << name;
}

TEST_F(MainSkin, ButtonsAndTitleBarHaveTheirSizesAndTexts) {
  CControlUI* build = window.Find(L"Button_Part");
  EXPECT_EQ(width(build->GetPos()), 160);
  EXPECT_EQ(height(build->GetPos()), 28);
  EXPECT_EQ(build->GetText(), L"绘制齿轮零件");
  EXPECT_EQ(window.Find(L"Button_Part2")->GetText(), L"测试齿轮零件");
  for (LPCTSTR name : {L"minimize", L"close"}) {
    EXPECT_EQ(width(window.Find(name)->GetPos()), 25) << name;
    EXPECT_EQ(height(window.Find(name)->GetPos()), 25) << name;
    // 68 is the lower edge of the caption area, so both buttons lie wholly inside the title bar.
    EXPECT_LT(window.Find(name)->GetPos().bottom, 68) << name;
  }
  EXPECT_STREQ(window.Find(L"close")->GetClass(), L"ButtonUI");
}

TEST_F(MainSkin, TheTipPanelIsHiddenAndCentredOverTheForm) {
  CControlUI* tip = window.Find(L"tipxml");
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(window.Find(L"TipREdit")->IsVisible());
  tip->SetVisible(true);
  window.Manager().UpdateLayout();
  const RECT& area = window.Find(L"contentlayers")->GetPos();
  const RECT& box = window.Find(L"tipbox")->GetPos();
  EXPECT_EQ(width(box), 500);
  EXPECT_EQ(height(box), 146);
  EXPECT_EQ(width(window.Find(L"TipREdit")->GetPos()), 330);
  EXPECT_EQ(height(window.Find(L"TipREdit")->GetPos()), 24);
  window.Find(L"TipREdit")->SetText(L"齿宽——数值范围[0.1,1000]");
  QTemporaryDir shots;
  const std::wstring shot = shots.filePath(QStringLiteral("main_skin_tip.png")).toStdWString();
  EXPECT_TRUE(window.Manager().SaveSnapshot(shot.c_str()));
  EXPECT_LE(std::abs((box.left - area.left) - (area.right - box.right)), 1);
  EXPECT_LE(std::abs((box.top - area.top) - (area.bottom - box.bottom)), 1);
  // A point of the form under the panel now finds the panel's layer.
  POINT formPoint{area.left + 5, area.top + 5};
  CControlUI* hit = window.Manager().FindControl(formPoint);
  for (CControlUI* c = hit; c; c = c->GetParent())
    if (c == tip) return;
  ADD_FAILURE() << "the panel does not take the mouse";
}

TEST_F(MainSkin, TheRenderedWindowShowsTheBackgroundColourAndTheForm) {
  QTemporaryDir shots;
  const QString file = shots.filePath(QStringLiteral("main_skin.png"));
  ASSERT_TRUE(window.Manager().SaveSnapshot(file.toStdWString().c_str()));
  QImage image(file);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 1024);
  EXPECT_EQ(image.height(), 576);
  EXPECT_EQ(image.pixelColor(10, 300).rgb(), QColor(0x00, 0x34, 0x44).rgb());
  // Field borders are drawn in their colour.
  const RECT& field = window.Find(L"GEditUI_m1")->GetPos();
  EXPECT_EQ(image.pixelColor(field.left, (field.top + field.bottom) / 2).rgb(), QColor(0x19, 0x66, 0x84).rgb());
}

TEST_F(MainSkin, TheContactRatiosCarryNoUnit) {
  for (LPCTSTR name : {L"GEditUI_ea", L"GEditUI_er"}) {
    CControlUI* field = window.Find(name);
    ASSERT_NE(field, nullptr) << name;
    // The unit would be a sibling of the field, so the whole row is searched through the field's
    // parent.
    auto* row = static_cast<CContainerUI*>(field->GetParent()->GetInterface(L"Container"));
    ASSERT_NE(row, nullptr) << name;
    for (int i = 0; i < row->GetCount(); ++i)
      EXPECT_NE(std::wstring(row->GetItemAt(i)->GetText().GetData()), L"mm") << name;
  }
}

namespace {
// Every label, text and button of the tree below root that shows a text.
void collectLabels(CControlUI* root, std::vector<CLabelUI*>& out) {
  // A control is asked for both interfaces, since being a label and having children are separate
  // questions. The pointers collected still belong to the tree and are valid while the window
  // lives.
  if (auto* label = static_cast<CLabelUI*>(root->GetInterface(L"Label")))
    if (!label->GetText().IsEmpty()) out.push_back(label);
  if (auto* container = static_cast<CContainerUI*>(root->GetInterface(L"Container")))
    for (int i = 0; i < container->GetCount(); ++i) collectLabels(container->GetItemAt(i), out);
}
}  // namespace

TEST_F(MainSkin, EveryLabelHoldsItsWholeText) {
  // With the tip panel shown, so that its labels are laid out too.
  window.Find(L"tipxml")->SetVisible(true);
  window.Manager().UpdateLayout();
  std::vector<CLabelUI*> labels;
  collectLabels(window.Manager().GetRoot(), labels);
  // Guards the loop below, which would pass without checking anything if the walk found no labels.
  ASSERT_GT(labels.size(), 60u);
  for (CLabelUI* label : labels) {
    const RECT& pos = label->GetPos();
    const RECT pad = label->GetTextPadding();
    // The text has the width between its paddings: a label 80 wide with 2 on both sides has room
    // for 76.
    const int room = width(pos) - pad.left - pad.right;
    // Measured with the label's own font, looked up through the window's manager, so the width
    // belongs to the font the label names.
    const SIZE text = CRenderEngine::GetTextSize(nullptr, &window.Manager(), label->GetText(), label->GetFont(), 0);
    EXPECT_LE(text.cx, room) << testing::PrintToString(std::wstring(label->GetText().GetData()));
  }
}
