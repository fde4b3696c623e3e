#include "win32/process_gui.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace win32 {
namespace {
struct GuiState {
  std::mutex mutex;
  std::function<bool(GuiTask)> post;
  std::vector<GuiGuest> guests;
  std::uint64_t lastSession = 0;
  std::atomic<std::uint64_t> onScreen{0};
};

// Never destroyed: worker threads may still ask while static destructors run.
GuiState& state() {
  static GuiState* s = new GuiState;
  return *s;
}
}  // namespace

void StartProcessGui(std::function<bool(GuiTask)> post, bool onScreen) {
  GuiState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const bool running = static_cast<bool>(s.post);
  s.post = std::move(post);
  if (running) return;  // started again: the same session goes on
  s.guests.clear();
  ++s.lastSession;
  s.onScreen.store(onScreen && s.post ? s.lastSession : 0);
}

void EndProcessGui() {
  GuiState& s = state();
  std::vector<GuiGuest> guests;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.onScreen.store(0);
    s.post = nullptr;
    guests.swap(s.guests);
  }
  // Outside the lock: a guest takes its own locks, under which its callers
  // may be handing tasks over.
  for (GuiGuest& g : guests)
    if (g.guiEnds) g.guiEnds();
}

std::uint64_t OnScreenGuiSession() { return state().onScreen.load(std::memory_order_acquire); }

bool PostToProcessGui(GuiTask task) {
  GuiState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.post && s.post(std::move(task));
}

bool JoinProcessGui(GuiGuest guest) {
  GuiState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.post) return false;
  s.guests.push_back(std::move(guest));
  return true;
}

bool ProcessGuiKept() {
  GuiState& s = state();
  std::vector<std::function<bool()>> asks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const GuiGuest& g : s.guests)
      if (g.keepsGui) asks.push_back(g.keepsGui);
  }
  for (auto& keeps : asks)
    if (keeps()) return true;
  return false;
}
}  // namespace win32
