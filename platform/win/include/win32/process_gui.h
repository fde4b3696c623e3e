// The process's GUI: the thread that runs the window system's event loop
// (the skin toolkit's UI thread, which owns it). Programs hosted in the
// process that show windows of their own (the CAD program) are its guests:
// they do their window work there, handed over from any thread, and a guest
// whose user still has its windows open keeps the GUI running after the
// owner's own windows are gone, as a separate program would go on running.
#pragma once
#include <cstdint>
#include <functional>

#include "win32/types.h"

namespace win32 {
using GuiTask = std::function<void()>;

struct GuiGuest {
  // True while the guest has windows open that its user controls; called
  // on the GUI thread.
  std::function<bool()> keepsGui;
  // The GUI ends: the guest closes every window it still has, on the GUI
  // thread, and forgets the session.
  std::function<void()> guiEnds;
};

// The owner, once its event loop can run tasks: `post` hands a task to the
// GUI thread (from any thread; false when it cannot), `onScreen` tells
// whether windows can be seen there (a screen, not an offscreen platform).
// Started again without an end, the session goes on.
WIN32_API void StartProcessGui(std::function<bool(GuiTask)> post, bool onScreen);
// The owner, on the GUI thread, before the GUI goes: every guest's
// guiEnds runs; afterwards no task is handed over any more.
WIN32_API void EndProcessGui();

// Numbers the sessions of a GUI on screen, from 1; 0 while there is none.
// Cheap (one atomic read), for the checks on every call of a guest.
WIN32_API std::uint64_t OnScreenGuiSession();
// Runs the task on the GUI thread later; false (the task is dropped) when
// there is no GUI.
WIN32_API bool PostToProcessGui(GuiTask task);

// A guest joins the current session (on the GUI thread) and is told when
// the GUI ends; false when no GUI runs.
WIN32_API bool JoinProcessGui(GuiGuest guest);
// True while a guest of the current session keeps the GUI running.
WIN32_API bool ProcessGuiKept();
}  // namespace win32
