// The program's link to the model builder for a library built without it:
// the flags stay in the program, and every stage ends at once as a stage
// that could not reach the CAD program does.
#include "ModelBuilderLink.h"

namespace {
HWND stageWindow = nullptr;
bool testMode = false;
int testLine = 0;
}  // namespace

void modelbuilder::SetStageWindow(HWND hwnd) { stageWindow = hwnd; }
bool modelbuilder::TestMode() { return testMode; }
void modelbuilder::SetTestMode(bool on) { testMode = on; }
int modelbuilder::TestLine() { return testLine; }
void modelbuilder::SetTestLine(int line) { testLine = line; }
void modelbuilder::StartStage(OVLib::swCOMFun0&, int) { PostMessageW(stageWindow, kBuildStageMessage, 1, kStageEnd); }
