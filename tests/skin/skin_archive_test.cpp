/*
 * Checks that skin files are read from the zip archive embedded in the program, and that a missing
 * name or a broken archive is reported as failure. The archive is static state of CPaintManagerUI,
 * so a test sets the one it needs before it loads a file.
 */
#include <gtest/gtest.h>

#include "duilib/UIlib.h"

using DuiLib::CPaintManagerUI;

namespace {
void useEmbeddedArchive() {
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCE(144), L"ZIPRES");
  ASSERT_NE(res, nullptr);
  // A folder that does not exist, so a file that is found must have come from the archive.
  CPaintManagerUI::SetResourcePath(L"/nowhere/UISkin");
  CPaintManagerUI::SetResourceZip(LockResource(LoadResource(nullptr, res)), SizeofResource(nullptr, res));
}
}  // namespace

TEST(SkinArchive, TheProgramResourceHoldsEveryFileOfTheSkin) {
  useEmbeddedArchive();
  for (LPCTSTR file : {L"UISkin.xml", L"UISkin1_Frame.xml", L"UISkin1_ContentLeft.xml", L"UISkin1_ContentRight.xml",
                       L"UISkin1_tip.xml", L"orvaskSplash.xml", L"minmaxexit00.png", L"framwline_01.png",
                       L"ContentLeft_Button00.png", L"About_Background_00.png", L"About_Background_01.png"}) {
    std::string bytes;
    EXPECT_TRUE(CPaintManagerUI::LoadSkinFile(file, bytes)) << file;
    EXPECT_FALSE(bytes.empty()) << file;
  }
}

TEST(SkinArchive, TheMarkupIsReadAsUtf8) {
  useEmbeddedArchive();
  std::string bytes;
  ASSERT_TRUE(CPaintManagerUI::LoadSkinFile(L"UISkin1_ContentLeft.xml", bytes));
  // The bytes are searched undecoded, so this match depends on the literal being compiled as UTF-8
  // too.
  EXPECT_NE(bytes.find("圆柱齿轮齿廓参数"), std::string::npos);
}

TEST(SkinArchive, NamesTheArchiveDoesNotHoldAreNotFound) {
  useEmbeddedArchive();
  std::string bytes;
  EXPECT_FALSE(CPaintManagerUI::LoadSkinFile(L"BackGround.png", bytes));
  EXPECT_FALSE(CPaintManagerUI::LoadSkinFile(L"", bytes));
}

TEST(SkinArchive, AnArchiveThatIsNoZipGivesNoFiles) {
  // Static storage keeps the bytes valid even if the manager holds on to the pointer.
  static const char junk[] = "this is not a zip archive";
  CPaintManagerUI::SetResourceZip(junk, sizeof junk);
  std::string bytes;
  EXPECT_FALSE(CPaintManagerUI::LoadSkinFile(L"UISkin.xml", bytes));
  // Removes the junk again, since the setting would outlast this test.
  CPaintManagerUI::SetResourceZip(nullptr, 0);
}
