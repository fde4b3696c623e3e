/*
 * Passes the window's build stages on to the library's stratThread.
 */
#include "FrameWnd.h"

void CFrameWnd::StartBuildStage(int kind) { m_swCOM.stratThread(kind); }
