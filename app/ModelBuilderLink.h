// The program's side of the library's model builder: the window that its
// workers report to, the test-data flags it reads when it names part files,
// and the start of one build stage. Only ModelBuilderLink.cpp touches the
// builder's own names.
#pragma once
#include "swCOMFun0.h"
#include "win32/win32.h"

// Posted by a stage's worker to the stage window when the stage has ended;
// wParam 1, lParam the stage below.
constexpr UINT kBuildStageMessage = WM_USER + 3;
constexpr LPARAM kStageGear1Done = 1;
constexpr LPARAM kStageGear2Done = 2;
constexpr LPARAM kStageEnd = 3;

// Stage kinds of StartStage.
constexpr int kStageKindGear = 1;
constexpr int kStageKindAssembly = 3;

namespace modelbuilder {
void SetStageWindow(HWND hwnd);
bool TestMode();
void SetTestMode(bool on);
int TestLine();
void SetTestLine(int line);
// Returns at once; the stage's end arrives as kBuildStageMessage.
void StartStage(OVLib::swCOMFun0& library, int kind);
}  // namespace modelbuilder
