// The status bar's line after a build that saved both gear parts and their
// assembly: where they went.
#pragma once
#include <string>

// "已保存齿轮零件和装配体：<folder>", or each with its own folder when they
// differ; a folder that is not known is left out.
std::wstring SavedBuildNote(const std::wstring& partFolder, const std::wstring& assemblyFolder);
