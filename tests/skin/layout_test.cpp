/*
 * Builds control trees from markup strings without a window, gives the root a rectangle, and
 * compares the rectangles and attributes that the children end up with. Positions exist only after
 * SetPos on the root, which passes the space down the tree. The later tests cover what the builder
 * does with elements it does not know, with markup it cannot use, and with a file that includes
 * itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {
// The builder is a temporary that is gone when this returns, while the tree lives on and belongs
// to the caller. A failed build gives an empty pointer.
std::unique_ptr<CControlUI> build(const char* markup, IDialogBuilderCallback* callback = nullptr) {
  return std::unique_ptr<CControlUI>(CDialogBuilder().CreateFromMarkup(markup, callback));
}

CControlUI* find(CControlUI* root, LPCTSTR name) {
  // The callback gets the name through its untyped data argument, so the lambda captures nothing
  // and can be passed as a plain function pointer.
  return root->FindControl([](CControlUI* c, LPVOID n) { return c->GetName() == static_cast<LPCTSTR>(n) ? c : nullptr; },
                           const_cast<LPTSTR>(name), UIFIND_ALL);
}

RECT pos(CControlUI* root, LPCTSTR name) {
  CControlUI* c = find(root, name);
  EXPECT_NE(c, nullptr) << name;
  // A missing name has already been reported above; the -1 rectangle then makes the comparison
  // fail too instead of reading through null.
  return c ? c->GetPos() : RECT{-1, -1, -1, -1};
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Notes the kinds the builder asks for, in order, and declines each one, so those elements stay
// without a control.
struct Recorder : IDialogBuilderCallback {
  std::vector<std::wstring> kinds;
  CControlUI* CreateControl(LPCTSTR kind) override {
    kinds.emplace_back(kind);
    return nullptr;
  }
};
}  // namespace

TEST(Layout, AVerticalLayoutGivesFixedHeightsFirstAndSharesTheRest) {
  auto root = build(R"(<VerticalLayout inset="10,20,10,20" childpadding="5">
      <Control name="a" height="30" />
      <Control name="b" />
      <Control name="c" height="40" width="50" padding="7,3,0,2" />
      <Control name="d" />
      <Control name="hidden" height="100" visible="false" />
    </VerticalLayout>)");
  ASSERT_NE(root, nullptr);
  root->SetPos(RECT{0, 0, 200, 300});
  // 260 inner; 30 + 45 + 3 gaps of 5 = 90; the two flexible ones share 170.
  EXPECT_TRUE(same(pos(root.get(), L"a"), RECT{10, 20, 190, 50}));
  // Each flexible child gets 170 / 2 = 85: b runs from 50 + 5 = 55 to 140. For c the gap and its
  // top padding give 140 + 5 + 3 = 148, and its left padding 10 + 7 = 17. Its bottom padding of 2
  // and a gap put d at 195, and d ends at 280, the inner edge. The hidden child takes neither
  // height nor gap.
  EXPECT_TRUE(same(pos(root.get(), L"b"), RECT{10, 55, 190, 140}));
  EXPECT_TRUE(same(pos(root.get(), L"c"), RECT{17, 148, 67, 188}));
  EXPECT_TRUE(same(pos(root.get(), L"d"), RECT{10, 195, 190, 280}));
}

TEST(Layout, AHorizontalLayoutWorksAcrossTheSameWay) {
  auto root = build(R"(<HorizontalLayout>
      <Control name="l" />
      <Control name="fixed" width="80" height="24" />
      <Control name="r" />
    </HorizontalLayout>)");
  root->SetPos(RECT{0, 0, 281, 50});
  // 281 - 80 leaves 201 for two flexible children: 100 for the first and 101 for the last.
  EXPECT_TRUE(same(pos(root.get(), L"l"), RECT{0, 0, 100, 50}));
  EXPECT_TRUE(same(pos(root.get(), L"fixed"), RECT{100, 0, 180, 24}));
  EXPECT_TRUE(same(pos(root.get(), L"r"), RECT{180, 0, 281, 50})) << "the last flexible one takes the odd pixel";
}

TEST(Layout, AContainerLaysItsChildrenOverEachOther) {
  auto root = build(R"(<Container inset="4,4,4,4">
      <Control name="under" />
      <Control name="over" padding="10,10,10,10" />
    </Container>)");
  root->SetPos(RECT{0, 0, 100, 100});
  EXPECT_TRUE(same(pos(root.get(), L"under"), RECT{4, 4, 96, 96}));
  EXPECT_TRUE(same(pos(root.get(), L"over"), RECT{14, 14, 86, 86}));
  POINT pt{50, 50};
  // The callback accepts whatever control it is offered, so the flags alone decide. The point lies
  // in both children, and the one declared later wins.
  CControlUI* hit = root->FindControl([](CControlUI* c, LPVOID) { return c; }, &pt,
                                      UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
  EXPECT_EQ(hit, find(root.get(), L"over"));
}

TEST(Layout, AttributesSetColoursTextsAndStates) {
  auto root = build(R"(<VerticalLayout bkcolor="#FF003444">
      <Label name="l" text="模数" bordercolor="0xff196684" textcolor="#3AC6D7" enabled="false" tooltip=" (0,50] " />
      <RichEdit name="e" readonly="true" text="0" />
    </VerticalLayout>)");
  EXPECT_EQ(root->GetBkColor(), 0xFF003444u);
  auto* label = static_cast<CLabelUI*>(find(root.get(), L"l"));
  EXPECT_EQ(label->GetText(), L"模数");
  EXPECT_EQ(label->GetBorderColor(), 0xFF196684u);
  EXPECT_EQ(label->GetTextColor(), 0xFF3AC6D7u) << "six digits are opaque";
  EXPECT_FALSE(label->IsEnabled());
  EXPECT_EQ(label->GetToolTip(), L" (0,50] ");
  // GetInterface answers by kind name and gives null for a kind the control is not, so the cast is
  // made on a checked answer. A rich edit does not pass for a label, as the last check shows.
  auto* edit = static_cast<CRichEditUI*>(find(root.get(), L"e")->GetInterface(L"RichEdit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsReadOnly());
  EXPECT_EQ(find(root.get(), L"e")->GetInterface(L"Label"), nullptr);
}

TEST(Layout, ElementKindsAreCaseSensitiveAndUnknownOnesAreAskedForOnce) {
  Recorder recorder;
  auto root = build(R"(<VerticalLayout>
      <DrawCurve name="x"><Control name="inner" /></DrawCurve>
      <drawcurve name="y" />
      <button name="z" />
      <Button name="ok" />
    </VerticalLayout>)",
                    &recorder);
  ASSERT_NE(root, nullptr);
  // VerticalLayout and Button are built in and do not reach the callback. The inner Control is not
  // looked at, since its parent was declined.
  EXPECT_EQ(recorder.kinds, (std::vector<std::wstring>{L"DrawCurve", L"drawcurve", L"button"}));
  EXPECT_EQ(find(root.get(), L"inner"), nullptr) << "an element left out takes its children with it";
  EXPECT_NE(find(root.get(), L"ok"), nullptr);
}

TEST(Layout, MarkupThatCannotBeBuiltGivesNoControl) {
  EXPECT_EQ(build("<VerticalLayout>"), nullptr);
  EXPECT_EQ(build(""), nullptr);
  EXPECT_EQ(build("<Window size=\"10,10\"><Font id=\"0\" name=\"x\" /></Window>"), nullptr);
  EXPECT_EQ(build("<Unknown />"), nullptr);
}

TEST(Layout, AFileThatIncludesItselfStops) {
  // From a folder: a skin that includes itself builds a finite tree.
  char folder[] = "/tmp/skinloopXXXXXX";
  // mkdtemp writes the final name over the X characters, so folder has to be a writable array and
  // not a literal.
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string file = std::string(folder) + "/loop.xml";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<VerticalLayout><Include source=\"loop.xml\" /></VerticalLayout>", f);
  std::fclose(f);
  // With the archive unset, loop.xml is looked up in the folder set next. Both settings are static
  // and outlast this test.
  CPaintManagerUI::SetResourceZip(nullptr, 0);
  std::wstring widePath(folder, folder + std::strlen(folder));
  CPaintManagerUI::SetResourcePath(widePath.c_str());
  std::unique_ptr<CControlUI> root(CDialogBuilder().Create(L"loop.xml"));
  ASSERT_NE(root, nullptr);
  int depth = 0;
  // Goes down through first children and counts the levels. More than one level proves the include
  // was followed; the upper bound proves that it was cut off.
  for (CControlUI* c = root.get(); c; ++depth) {
    auto* box = static_cast<CContainerUI*>(c->GetInterface(L"Container"));
    c = box && box->GetCount() > 0 ? box->GetItemAt(0) : nullptr;
  }
  EXPECT_GT(depth, 1);
  EXPECT_LE(depth, 20);
  std::remove(file.c_str());
  rmdir(folder);
  CPaintManagerUI::SetResourcePath(L"");
}
