// The toolkit's message boxes (see message_box_presenter.cpp).
#pragma once
#include "win32/types.h"

namespace DuiLib::detail {
int PresentMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// Called on the GUI thread before boxes can be asked for on other threads.
void StartMessageBoxPresenter();
// Answers the boxes still open for other threads, so that no caller waits
// on a window system that is going away.
void AnswerOpenMessageBoxes();
}  // namespace DuiLib::detail
