// For a library built without its stage workers: every stage ends at once,
// as a stage that cannot reach the CAD program does.
#include "FrameWnd.h"

void CFrameWnd::StartBuildStage(int) { PostMessageW(oldhwnd, WM_BUILD_STAGE, 1, BUILD_STAGE_END); }
