/*
 * Registers byte blocks as resources and finds them again by kind and number, then checks that
 * wrong kinds, numbers and names give null or zero results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "win32/resources.h"

TEST(Resources, ARegisteredResourceIsFoundByKindAndId) {
  static const char bytes[] = "PK archive";
  win32::RegisterResource(L"TESTRES", 144, bytes, sizeof bytes);
  // The text "#144" is another spelling of the number 144, so both names must lead to the same
  // block.
  const LPCWSTR names[] = {MAKEINTRESOURCEW(144), L"#144"};
  for (LPCWSTR name : names) {
    HRSRC res = FindResourceW(nullptr, name, L"TESTRES");
    ASSERT_NE(res, nullptr);
    // The size includes the literal's terminator: 10 + 1 = 11 bytes.
    EXPECT_EQ(SizeofResource(nullptr, res), sizeof bytes);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, res)), bytes, sizeof bytes), 0);
  }
  win32::UnregisterResource(L"TESTRES", 144);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(144), L"TESTRES"), nullptr);
}

TEST(Resources, UnknownOrMalformedNamesFindNothing) {
  static const char bytes[] = "x";
  win32::RegisterResource(L"TESTRES", 7, bytes, 1);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(8), L"TESTRES"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(7), L"OTHER"), nullptr);
  // Number 7 is registered, so a parser that stopped at the x would wrongly find it.
  EXPECT_EQ(FindResourceW(nullptr, L"#7x", L"TESTRES"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, L"name", L"TESTRES"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, nullptr, L"TESTRES"), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}
