// Starting Qt's application object on the window system (see
// display_start.cpp).
#pragma once

class QApplication;

namespace DuiLib::detail {
// A new application object. When no platform is chosen (QT_QPA_PLATFORM
// unset, as a user starts the program) and no display can be used, says so
// in one line on standard error and ends the process with exit code 1.
QApplication* StartApplicationOnDisplay(int& argc, char** argv);
}  // namespace DuiLib::detail
