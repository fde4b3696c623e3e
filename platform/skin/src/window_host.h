// The widget of one window (see window_host.cpp).
#pragma once
#include <QWidget>

#include "win32/messages.h"
#include "win32/window.h"

namespace DuiLib::detail {
// Takes Qt events through its overrides, and changes from the window side as a WINDOWPOS or a show
// command. Without Q_OBJECT it has no meta-object of its own, so it cannot declare signals or
// slots.
class HostWidget : public QWidget {
 public:
  HostWidget(HWND hwnd, Qt::WindowFlags flags);
  ~HostWidget() override;
  // Detaches from the window and goes away (later when inside its own event).
  void Dispose();
  void ApplyPosition(const WINDOWPOS& pos);
  void ApplyShow(int command);
  void ReportRect();

 protected:
  // QWidget::event calls the specific handlers below, so an event consumed here never reaches
  // them.
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void SetStaysOnTop(bool topmost);

  HWND m_hwnd;
  int m_depth = 0;
  bool m_painting = false;
};

// QRect::right() is left + width - 1, but a RECT's right lies one past the last pixel: 1919
// against 1920 for a 1920-wide area starting at 0.
QRect AvailableScreenArea();
}  // namespace DuiLib::detail
