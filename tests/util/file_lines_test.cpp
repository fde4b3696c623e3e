#include <gtest/gtest.h>

#include <string>

#include "OVLibFile.h"
#include "temp_folder.h"

namespace {

TEST(ReadTxtOneLine, ReadsTheFirstLineWithoutItsEnd) {
  TempFolder tmp;
  const struct {
    std::string bytes;
    std::string line;
  } cases[] = {
      {"12,1,3.5\r\n13,2,4\r\n", "12,1,3.5"},
      {"unix\nnext\n", "unix"},
      {"no line end", "no line end"},
      {"", ""},
      {"\r\n", ""},
      {"a\rb\r\n", "a\rb"},
      {"a\r\r\n", "a\r"},
      {"trailing cr\r", "trailing cr\r"},
      {"齿轮\r\n", "齿轮"},
  };
  for (const auto& c : cases) {
    tmp.writeBytes("data.txt", c.bytes);
    std::string line = "previous";
    OVLib::readTxtOneLine(tmp.wide("data.txt"), line);
    EXPECT_EQ(line, c.line) << testing::PrintToString(c.bytes);
  }
}

TEST(ReadTxtOneLine, KeepsTheLineWhenTheFileCannotBeOpened) {
  TempFolder tmp;
  std::string line = "previous";
  OVLib::readTxtOneLine(tmp.wide("missing.txt"), line);
  EXPECT_EQ(line, "previous");
  OVLib::readTxtOneLine(tmp.wide(), line);
  EXPECT_EQ(line, "previous");
}

TEST(WriteTxtOneLine, WritesLineFeedsAsCarriageReturnLineFeed) {
  TempFolder tmp;
  tmp.writeBytes("out.txt", "an older and much longer content\r\n");
  OVLib::writeTxtOneLine(tmp.wide("out.txt"), "a\nb");
  EXPECT_EQ(tmp.readBytes("out.txt"), "a\r\nb");

  OVLib::writeTxtOneLine(tmp.wide("测试.txt"), "12,1,3.5\n");
  EXPECT_EQ(tmp.readBytes("测试.txt"), "12,1,3.5\r\n");
  std::string line;
  OVLib::readTxtOneLine(tmp.wide("测试.txt"), line);
  EXPECT_EQ(line, "12,1,3.5");

  OVLib::writeTxtOneLine(tmp.wide("empty.txt"), "");
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "empty.txt"));
  EXPECT_EQ(tmp.readBytes("empty.txt"), "");
}

TEST(WriteTxtOneLine, FailsSilently) {
  TempFolder tmp;
  OVLib::writeTxtOneLine(tmp.wide("no/such/folder.txt"), "x");
  OVLib::writeTxtOneLine(tmp.wide(), "x");
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "no"));
}

}  // namespace
