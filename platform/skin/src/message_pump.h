// Window messages of the UI thread inside Qt's event loop: posted messages
// and timers wake the loop, which hands them to DispatchMessageW.
#pragma once
#include <functional>

namespace DuiLib::detail {
void StartMessagePump();
void StopMessagePump();
// Runs the event loop until done() is true or WM_QUIT arrives; a WM_QUIT is
// posted again for the loops outside. True when WM_QUIT ended it.
bool RunModalLoop(const std::function<bool()>& done);
// Runs the event loop until done() is true, looked at again every few
// milliseconds even without events. A WM_QUIT does not end it; one that
// arrives meanwhile is left queued for the loops outside.
void ServeUntil(const std::function<bool()>& done);
// Makes the running loop look at its condition again.
void WakeModalLoop();
// A way to run tasks on the UI thread inside its event loop, from any
// thread, for as long as this pump runs (false afterwards); empty when the
// pump does not run.
std::function<bool(std::function<void()>)> UiTaskPoster();
}  // namespace DuiLib::detail
