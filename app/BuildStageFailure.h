// The one line the main window shows when a build stage failed.
#pragma once
#include <string>

#include "win32/types.h"

// What a failed stage's WM_BUILD_STAGE wParam tells: which stage failed
// and why, e.g. "齿轮2建模失败：轮齿实体创建失败"; a file that could not be
// saved names its folder: "齿轮1保存失败：无法写入文件夹 /opt/gear".
std::wstring BuildStageFailureText(WPARAM outcome);
