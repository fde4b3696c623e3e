#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/process_gui.h"

namespace {
// A GUI owner whose thread is the test: handed tasks wait in a list.
class FakeGui : public ::testing::Test {
 protected:
  void TearDown() override { win32::EndProcessGui(); }
  void start(bool onScreen) {
    win32::StartProcessGui(
        [this](win32::GuiTask task) {
          tasks.push_back(std::move(task));
          return true;
        },
        onScreen);
  }
  std::vector<win32::GuiTask> tasks;
};
}  // namespace

TEST_F(FakeGui, WithoutAGuiNothingIsHandedOverOrKept) {
  EXPECT_EQ(win32::OnScreenGuiSession(), 0u);
  EXPECT_FALSE(win32::PostToProcessGui([] {}));
  EXPECT_FALSE(win32::JoinProcessGui({[] { return true; }, [] {}}));
  EXPECT_FALSE(win32::ProcessGuiKept());
}

TEST_F(FakeGui, TasksFromAnyThreadReachTheOwner) {
  start(true);
  std::thread worker([] { EXPECT_TRUE(win32::PostToProcessGui([] {})); });
  worker.join();
  EXPECT_TRUE(win32::PostToProcessGui([] {}));
  EXPECT_EQ(tasks.size(), 2u);
}

TEST_F(FakeGui, AnOffscreenGuiRunsTasksButHasNoSessionOnScreen) {
  start(false);
  EXPECT_EQ(win32::OnScreenGuiSession(), 0u);
  EXPECT_TRUE(win32::PostToProcessGui([] {}));
  EXPECT_EQ(tasks.size(), 1u);
}

TEST_F(FakeGui, GuestsKeepTheGuiUntilTheyLetGoAndAreToldWhenItEnds) {
  start(true);
  bool keeps = true;
  std::vector<std::string> told;
  ASSERT_TRUE(win32::JoinProcessGui({[] { return false; }, [&] { told.push_back("first"); }}));
  ASSERT_TRUE(win32::JoinProcessGui({[&] { return keeps; }, [&] { told.push_back("second"); }}));
  EXPECT_TRUE(win32::ProcessGuiKept());
  keeps = false;
  EXPECT_FALSE(win32::ProcessGuiKept());
  win32::EndProcessGui();
  EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(win32::OnScreenGuiSession(), 0u);
  EXPECT_FALSE(win32::PostToProcessGui([] {})) << "the ended GUI takes no task";
  win32::EndProcessGui();
  EXPECT_EQ(told.size(), 2u) << "each guest is told once";
}

TEST_F(FakeGui, AStartAgainGoesOnWithTheSessionAndANewStartBeginsAnother) {
  start(true);
  const std::uint64_t first = win32::OnScreenGuiSession();
  ASSERT_NE(first, 0u);
  bool told = false;
  ASSERT_TRUE(win32::JoinProcessGui({[] { return true; }, [&] { told = true; }}));
  start(true);
  EXPECT_EQ(win32::OnScreenGuiSession(), first);
  EXPECT_TRUE(win32::ProcessGuiKept()) << "its guests stay";
  win32::EndProcessGui();
  EXPECT_TRUE(told);
  start(true);
  EXPECT_GT(win32::OnScreenGuiSession(), first);
  EXPECT_FALSE(win32::ProcessGuiKept());
}
