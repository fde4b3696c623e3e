// Without a usable display Qt would abort the process (exit 134) with a hint
// to reinstall it, or, told to use its offscreen platform, run invisibly for
// ever. A user who started the program on such a machine gets one line and
// exit code 1 instead. A platform chosen through QT_QPA_PLATFORM (the tests
// choose "offscreen") is left to Qt.
#include "display_start.h"

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace DuiLib::detail {
namespace {
const char kNeedsDisplay[] =
    "gearapp needs a display: no usable X11 or Wayland display was found (DISPLAY / WAYLAND_DISPLAY)";

bool hasVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

[[noreturn]] void needsDisplay() {
  std::fprintf(stderr, "%s\n", kNeedsDisplay);
  std::fflush(stderr);
  std::_Exit(1);
}

// What Qt says while its platform starts: a failure ends in a fatal
// message and the earlier warnings only explain it; after a good start the
// warnings are passed on.
struct StartMessages {
  std::vector<std::pair<QtMsgType, QString>> held;
  QtMessageHandler previous = nullptr;
};
StartMessages* starting = nullptr;

void holdStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) needsDisplay();
  if (starting) starting->held.emplace_back(type, text);
}
}  // namespace

QApplication* StartApplicationOnDisplay(int& argc, char** argv) {
  if (hasVariable("QT_QPA_PLATFORM")) return new QApplication(argc, argv);
  if (!hasVariable("DISPLAY") && !hasVariable("WAYLAND_DISPLAY")) needsDisplay();
  StartMessages messages;
  starting = &messages;
  messages.previous = qInstallMessageHandler(holdStartMessage);
  auto* app = new QApplication(argc, argv);
  qInstallMessageHandler(messages.previous);
  starting = nullptr;
  for (const auto& [type, text] : messages.held) {
    if (type == QtDebugMsg || type == QtInfoMsg) continue;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  return app;
}
}  // namespace DuiLib::detail
