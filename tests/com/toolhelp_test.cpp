/*
 * Tests process snapshots: the list contains this process and hosted entries that can be
 * registered and removed. A helper walks a whole snapshot into a vector, and each count takes a
 * fresh one, since registrations change between counts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "win32/toolhelp.h"

namespace {
std::vector<PROCESSENTRY32W> snapshot() {
  std::vector<PROCESSENTRY32W> out;
  HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W e{};
  // The size has to be filled in before the first call; an entry with a wrong size is refused.
  e.dwSize = sizeof(e);
  for (BOOL ok = Process32FirstW(h, &e); ok; ok = Process32NextW(h, &e)) out.push_back(e);
  EXPECT_TRUE(CloseHandle(h));
  return out;
}

TEST(Snapshot, ListsThisProcessUnderItsExecutableName) {
  bool found = false;
  for (const auto& e : snapshot())
    if (e.th32ProcessID == static_cast<DWORD>(getpid())) {
      found = true;
      // Depends on the name of the test executable, so renaming the build target breaks this
      // check.
      EXPECT_EQ(std::wstring(e.szExeFile), L"com_tests");
    }
  EXPECT_TRUE(found);
}

TEST(Snapshot, HostedEntriesShowOnlyWhileRegistered) {
  auto count = [](const std::wstring& name) {
    int n = 0;
    // The comparison yields 0 or 1, which is added up as the number of matches.
    for (const auto& e : snapshot()) n += name == e.szExeFile;
    return n;
  };
  EXPECT_EQ(count(L"HOSTED.exe"), 0);
  DWORD a = win32::RegisterHostedProcess(L"HOSTED.exe");
  DWORD b = win32::RegisterHostedProcess(L"HOSTED.exe");
  EXPECT_NE(a, b);
  EXPECT_EQ(count(L"HOSTED.exe"), 2);
  // Names keep their case, so the lower-case spelling finds nothing.
  EXPECT_EQ(count(L"hosted.exe"), 0);
  win32::UnregisterHostedProcess(a);
  win32::UnregisterHostedProcess(b);
  EXPECT_EQ(count(L"HOSTED.exe"), 0);
  // An empty name is refused, and 0 is the id that reports it.
  EXPECT_EQ(win32::RegisterHostedProcess(L""), 0u);
}

TEST(Snapshot, EntryNeedsItsSizeAndOnlyProcessesAreSnapped) {
  EXPECT_EQ(CreateToolhelp32Snapshot(0x8u, 0), INVALID_HANDLE_VALUE);
  HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W e{};
  e.dwSize = 8;
  EXPECT_FALSE(Process32FirstW(h, &e));
  EXPECT_FALSE(Process32FirstW(h, nullptr));
  // The refused calls leave the snapshot usable: with the right size the same handle delivers its
  // first entry.
  e.dwSize = sizeof(e);
  EXPECT_TRUE(Process32FirstW(h, &e));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(Process32NextW(h, &e));  // closed
}
}  // namespace
