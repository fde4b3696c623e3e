// The Qt widget behind each window handle (UI thread only).
#pragma once
#include <QWidget>

#include "win32/types.h"

namespace DuiLib::detail {
QWidget* HostWidgetOf(HWND hwnd);
void RegisterHostWidget(HWND hwnd, QWidget* widget);
void UnregisterHostWidget(HWND hwnd);
}  // namespace DuiLib::detail
