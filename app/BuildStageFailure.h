// The one line the main window shows when a build stage failed.
#pragma once
#include <string>

#include "win32/types.h"

// What a failed stage's WM_BUILD_STAGE wParam tells: which stage failed
// and why, e.g. "齿轮1建模失败：保存文件失败".
std::wstring BuildStageFailureText(WPARAM outcome);
