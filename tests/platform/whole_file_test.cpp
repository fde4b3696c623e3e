// Replacing a file whole through a temporary file of its own.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win32/whole_file.h"

namespace {
namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvask-whole-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    win32::SetTemporaryNameSourceForTest({});
    win32::SetBeforeReplaceHookForTest({});
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The temporary name a write of target by process pid with these random
  // bits uses.
  static std::string temporaryName(const std::string& target, pid_t pid, unsigned long long bits) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", bits);
    return target + "." + std::to_string(pid) + "." + hex + ".saving~";
  }
  // A process id that has just ended.
  static pid_t endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
  }
  fs::path dir;
};

TEST_F(WholeFile, ReplacesTheFileAndKeepsItsPermissions) {
  const fs::path target = dir / "齿轮.txt";
  ASSERT_TRUE(win32::ReplaceFileWhole(target.string(), "first"));
  EXPECT_EQ(read(target), "first");
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(win32::ReplaceFileWhole(target.string(), std::string(100000, 'x')));
  EXPECT_EQ(read(target), std::string(100000, 'x'));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"齿轮.txt"});
  // No folder, no name: nothing is written.
  EXPECT_FALSE(win32::ReplaceFileWhole((dir / "missing" / "x").string(), "x"));
  EXPECT_FALSE(win32::ReplaceFileWhole(dir.string() + "/", "x"));
  EXPECT_EQ(entries(), std::vector<std::string>{"齿轮.txt"});
}

// Links planted under every name the write could take for its temporary,
// and under the fixed names of earlier versions: none is followed, the
// write takes a free name and the links' targets stay as they were.
TEST_F(WholeFile, APlantedLinkIsNeverFollowed) {
  const fs::path target = dir / "part.SLDPRT", victim = dir / "victim";
  write(victim, "victim's own");
  unsigned long long next = 0;
  win32::SetTemporaryNameSourceForTest([&] { return next++; });
  std::vector<std::string> planted = {"part.SLDPRT.saving~", "part.SLDPRT.writing~"};
  for (unsigned long long bits = 0; bits < 5; ++bits) planted.push_back(temporaryName("part.SLDPRT", getpid(), bits));
  for (const std::string& name : planted) fs::create_symlink(victim, dir / name);
  fs::create_symlink(dir / "nowhere", dir / temporaryName("part.SLDPRT", getpid(), 5));  // a dangling one

  ASSERT_TRUE(win32::ReplaceFileWhole(target.string(), "the document"));
  EXPECT_EQ(read(target), "the document");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(read(victim), "victim's own");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(dir / name)) << name;

  // When every name it may try is taken, it writes nothing anywhere.
  win32::SetTemporaryNameSourceForTest([] { return 0ull; });
  EXPECT_FALSE(win32::ReplaceFileWhole(target.string(), "other"));
  EXPECT_EQ(read(target), "the document");
  EXPECT_EQ(read(victim), "victim's own");
}

// A writer killed between its write and its rename leaves its temporary;
// the next write of that target removes it, and keeps those of processes
// that still run (this one's own, and a living child's).
TEST_F(WholeFile, TheNextWriteRemovesTheLeftoverOfAKilledWriter) {
  const fs::path target = dir / "gear.SLDPRT";
  write(target, "old");
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    win32::SetBeforeReplaceHookForTest([](const std::string&) { kill(getpid(), SIGKILL); });
    win32::ReplaceFileWhole(target.string(), "half done");
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left = entries();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].rfind("gear.SLDPRT." + std::to_string(killed) + ".", 0), 0u) << left[1];
  EXPECT_EQ(read(target), "old");

  const pid_t living = fork();
  ASSERT_GE(living, 0);
  if (living == 0) {
    pause();
    _exit(0);
  }
  const std::string ownName = temporaryName("gear.SLDPRT", getpid(), 7);
  const std::string livingName = temporaryName("gear.SLDPRT", living, 7);
  const std::string otherTarget = temporaryName("gear.SLDPRT2", endedProcess(), 7);
  const std::string endedName = temporaryName("gear.SLDPRT", endedProcess(), 8);
  for (const std::string& name : {ownName, livingName, otherTarget, endedName}) write(dir / name, "someone's");

  EXPECT_TRUE(win32::ReplaceFileWhole(target.string(), "new"));
  kill(living, SIGKILL);
  waitpid(living, nullptr, 0);
  EXPECT_EQ(read(target), "new");
  std::vector<std::string> expected = {"gear.SLDPRT", ownName, livingName, otherTarget};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(), expected);
}

// The temporary's name fits a folder entry however long the target's is.
TEST_F(WholeFile, ALongNameStillGetsItsTemporary) {
  std::string name;
  while (name.size() < 250) name += "齿";
  const fs::path target = dir / name;
  ASSERT_TRUE(win32::ReplaceFileWhole(target.string(), "long"));
  EXPECT_EQ(read(target), "long");
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}
}  // namespace
