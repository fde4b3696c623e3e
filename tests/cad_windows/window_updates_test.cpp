// When the CAD application's windows are updated, seen from the GUI's side
// without drawing anything: a GUI owner stands in whose tasks wait in a
// list (run only where they open no window).
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "cad_session.h"
#include "win32/process_gui.h"

namespace {
class WindowUpdates : public CadSession {
 protected:
  void SetUp() override { CadSession::SetUp(); }
  void TearDown() override {
    win32::EndProcessGui();
    {
      std::lock_guard<std::mutex> lock(mutex);
      tasks.clear();  // dropped unrun, as the ended GUI drops them
    }
    CadSession::TearDown();
  }
  void startGui(bool onScreen) {
    win32::StartProcessGui(
        [this](win32::GuiTask task) {
          std::lock_guard<std::mutex> lock(mutex);
          tasks.push_back(std::move(task));
          return true;
        },
        onScreen);
  }
  size_t handedOver() {
    std::lock_guard<std::mutex> lock(mutex);
    return tasks.size();
  }
  // Many calls of a build, on a worker thread as the library makes them.
  void callsFromAWorker(int count) {
    std::thread worker([&] {
      CoInitialize(nullptr);
      {
        CComPtr<IModelDoc2> doc = newDocument();
        for (int i = 0; i < count; ++i) {
          CComBSTR title;
          doc->GetTitle(&title);
          selectById(doc, L"前视基准面", swSelDATUMPLANES);
        }
      }
      CoUninitialize();
    });
    worker.join();
  }
  std::mutex mutex;
  std::vector<win32::GuiTask> tasks;
};
}  // namespace

TEST_F(WindowUpdates, AnInvisibleApplicationHandsNothingOver) {
  startGui(true);
  callsFromAWorker(50);
  EXPECT_EQ(handedOver(), 0u);
}

TEST_F(WindowUpdates, WithoutAScreenAVisibleApplicationHandsNothingOver) {
  startGui(false);
  app->put_Visible(VARIANT_TRUE);
  callsFromAWorker(50);
  EXPECT_EQ(handedOver(), 0u);
}

TEST_F(WindowUpdates, WithoutAGuiAVisibleApplicationHandsNothingOver) {
  app->put_Visible(VARIANT_TRUE);
  callsFromAWorker(50);
  EXPECT_EQ(handedOver(), 0u);
  startGui(true);
  EXPECT_EQ(handedOver(), 0u);
}

TEST_F(WindowUpdates, ARunOfCallsHandsOverOneUpdate) {
  startGui(true);
  app->put_Visible(VARIANT_TRUE);
  EXPECT_EQ(handedOver(), 1u) << "made visible, its documents get windows";
  callsFromAWorker(200);
  EXPECT_EQ(handedOver(), 1u) << "the waiting update shows them all";
}

TEST_F(WindowUpdates, AnUpdateOfAnEndedGuiDoesNotHoldUpTheNextOne) {
  startGui(true);
  app->put_Visible(VARIANT_TRUE);
  ASSERT_EQ(handedOver(), 1u);
  win32::EndProcessGui();  // its update is dropped unrun
  startGui(true);
  LONG count = 0;
  app->GetDocumentCount(&count);
  EXPECT_EQ(handedOver(), 2u);
}
