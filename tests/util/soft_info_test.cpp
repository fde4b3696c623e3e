/*
 * Tests the search for an installed product by publisher, run against a registry filled by each
 * test. Constructing CSoftInfo with a publisher does the lookup, and GetSoftInfo then hands out
 * the texts found. The fixture clears the registry before and after each test and records message
 * boxes instead of showing them, so tests can also require that no warning appeared. Products
 * carry a tag in their values, which tells which of several matches was taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSoftInfo.h"
#include "win32/messagebox.h"
#include "win32/registry.h"

namespace {

const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// One recorded message box call. The text is copied, since the caller's pointer need not stay
// valid after the call, and the caption is kept only as present or null.
struct Shown {
  HWND owner;
  std::wstring text;
  bool hasCaption;
  UINT type;
};

class SoftInfoLookup : public testing::Test {
 protected:
  void SetUp() override {
    win32::RegistryClear();
    // The presenter captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    previous_ = win32::SetMessageBoxPresenter([this](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
      shown.push_back({owner, text ? text : L"", caption != nullptr, type});
      return IDOK;
    });
  }
  void TearDown() override {
    win32::SetMessageBoxPresenter(previous_);
    win32::RegistryClear();
  }

  // Writes a single value, which lets a test leave the others out.
  static void product(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    win32::RegistrySetString(HKEY_LOCAL_MACHINE, kUninstall + L"\\" + key, name, value);
  }
  // The tag goes into four of the values, so expectTag would notice a result mixed from two
  // products.
  static void fullProduct(const std::wstring& key, const std::wstring& publisher, const std::wstring& tag) {
    product(key, L"Publisher", publisher);
    product(key, L"DisplayName", L"name " + tag);
    product(key, L"DisplayVersion", L"version " + tag);
    product(key, L"InstallLocation", L"location " + tag);
    product(key, L"UninstallString", L"uninstall " + tag);
  }
  static void expectTag(const OVLib::SoftInfo& info, const std::wstring& publisher, const std::wstring& tag) {
    EXPECT_EQ(info.publisher, publisher);
    EXPECT_EQ(info.displayName, L"name " + tag);
    EXPECT_EQ(info.displayVersion, L"version " + tag);
    EXPECT_EQ(info.installLocation, L"location " + tag);
    EXPECT_EQ(info.uninstallString, L"uninstall " + tag);
  }
  static void expectEmpty(const OVLib::SoftInfo& info) {
    EXPECT_EQ(info.publisher, L"");
    EXPECT_EQ(info.displayName, L"");
    EXPECT_EQ(info.displayVersion, L"");
    EXPECT_EQ(info.installLocation, L"");
    EXPECT_EQ(info.uninstallString, L"");
  }

  std::vector<Shown> shown;

 private:
  win32::MessageBoxPresenter previous_;
};

TEST_F(SoftInfoLookup, FindsTheProductOfThePublisher) {
  fullProduct(L"{A1}", L"Dassault Systemes", L"sw");
  fullProduct(L"Other", L"Someone Else", L"other");
  OVLib::CSoftInfo info(L"Dassault Systemes");
  expectTag(info.GetSoftInfo(), L"Dassault Systemes", L"sw");
  EXPECT_EQ(info.GetSoftNum(), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoftInfoLookup, NoMatchLeavesEverythingEmptyWithoutAMessage) {
  fullProduct(L"Other", L"Someone Else", L"other");
  OVLib::CSoftInfo info(L"Nobody");
  expectEmpty(info.GetSoftInfo());
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoftInfoLookup, TheProductEnumeratedLastWins) {
  // Subkeys enumerate in alphabetical order, whatever the order they were made in.
  fullProduct(L"Product B", L"Same", L"b");
  // Letter case is ignored in the order: "product a" comes before "Product B", so b is the last
  // match. If capitals sorted first, a would win. Product C comes later still but has another
  // publisher.
  fullProduct(L"product a", L"Same", L"a");
  fullProduct(L"Product C", L"Different", L"c");
  expectTag(OVLib::CSoftInfo(L"Same").GetSoftInfo(), L"Same", L"b");
}

TEST_F(SoftInfoLookup, PublisherMustMatchInLetterCase) {
  fullProduct(L"P", L"Dassault Systemes", L"sw");
  expectEmpty(OVLib::CSoftInfo(L"dassault systemes").GetSoftInfo());
  // The trailing space counts as well; the publisher is compared as a whole and not trimmed.
  expectEmpty(OVLib::CSoftInfo(L"Dassault Systemes ").GetSoftInfo());
}

TEST_F(SoftInfoLookup, EmptyPublisherMatchesProductsWithoutOne) {
  fullProduct(L"A with publisher", L"Someone", L"a");
  product(L"B without publisher", L"DisplayName", L"name b");
  fullProduct(L"C empty publisher", L"", L"c");
  fullProduct(L"D with publisher", L"Someone", L"d");
  // C, enumerated after B, is the last product whose publisher reads empty.
  expectTag(OVLib::CSoftInfo(L"").GetSoftInfo(), L"", L"c");
}

TEST_F(SoftInfoLookup, MissingValuesReadAsEmpty) {
  product(L"P", L"Publisher", L"Pub");
  product(L"P", L"DisplayName", L"Gear tool");
  // Copied into a local because the temporary CSoftInfo is gone at the end of this statement.
  const OVLib::SoftInfo info = OVLib::CSoftInfo(L"Pub").GetSoftInfo();
  EXPECT_EQ(info.displayName, L"Gear tool");
  EXPECT_EQ(info.publisher, L"Pub");
  EXPECT_EQ(info.uninstallString, L"");
  EXPECT_EQ(info.displayVersion, L"");
  EXPECT_EQ(info.installLocation, L"");
}

TEST_F(SoftInfoLookup, LongValuesAreKeptWhole) {
  // Long enough to show up a short fixed-size buffer: all 700 characters must come back.
  const std::wstring longLocation(700, L'l');
  product(L"P", L"Publisher", L"Pub");
  product(L"P", L"InstallLocation", longLocation);
  EXPECT_EQ(OVLib::CSoftInfo(L"Pub").GetSoftInfo().installLocation, longLocation);
}

TEST_F(SoftInfoLookup, SkipsProductsThatCannotBeReadOrNamed) {
  // The last match wins, so B and C would replace this product if either could be read. Getting
  // tag a proves that both were skipped, and the search must do so without a message.
  fullProduct(L"A", L"Pub", L"a");
  fullProduct(L"B locked", L"Pub", L"b");
  win32::RegistrySetAccessDenied(HKEY_LOCAL_MACHINE, kUninstall + L"\\B locked", true);
  // A name too long for the 1024-character buffer cannot be enumerated.
  fullProduct(L"C" + std::wstring(1100, L'c'), L"Pub", L"c");
  expectTag(OVLib::CSoftInfo(L"Pub").GetSoftInfo(), L"Pub", L"a");
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoftInfoLookup, ProductsOnlyInThe32BitViewAreNotFound) {
  win32::RegistrySetString(HKEY_LOCAL_MACHINE,
                           L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Old", L"Publisher",
                           L"Pub");
  // The normal key has to exist, though empty; otherwise the lookup would show the warning for a
  // missing key and the last check would fail.
  win32::RegistryCreateKey(HKEY_LOCAL_MACHINE, kUninstall);
  expectEmpty(OVLib::CSoftInfo(L"Pub").GetSoftInfo());
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoftInfoLookup, MissingUninstallKeyShowsAWarning) {
  // SetUp left the registry empty, so the Uninstall key itself is missing. That is reported to the
  // user, while a publisher without a match is not.
  OVLib::CSoftInfo info(L"Pub");
  expectEmpty(info.GetSoftInfo());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].text, L"打开注册表失败!");
  EXPECT_FALSE(shown[0].hasCaption);
  EXPECT_EQ(shown[0].type, MB_ICONWARNING | MB_OK);
}

TEST_F(SoftInfoLookup, CopiesCarryEveryText) {
  fullProduct(L"P", L"Pub", L"p");
  const OVLib::CSoftInfo found(L"Pub");
  OVLib::CSoftInfo copy(found);
  expectTag(copy.GetSoftInfo(), L"Pub", L"p");
  // Starts out empty, so the texts checked after the assignment can only have come from found.
  OVLib::CSoftInfo assigned;
  expectEmpty(assigned.GetSoftInfo());
  assigned = found;
  expectTag(assigned.GetSoftInfo(), L"Pub", L"p");
  EXPECT_TRUE(shown.empty());
}

}  // namespace
