// The Qt widget behind each window: it turns Qt's input, paint and
// geometry events into the window's messages.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <map>

#include "duilib/UIDefine.h"
#include "host_registry.h"
#include "qt_bridge.h"
#include "window_host.h"

namespace DuiLib::detail {
namespace {
// The map is built on first use, so it is there for whichever caller comes first.
std::map<HWND, QWidget*>& hosts() {
  static std::map<HWND, QWidget*> h;
  return h;
}

int virtualKey(int key) {
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default:
      if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
      return 0;
  }
}

// Each half is cut to 16 bits so that a negative coordinate cannot spill into the other: -5
// becomes 0xFFFB.
LPARAM pointParam(const QPointF& p) {
  return MAKELPARAM(static_cast<int>(p.x()) & 0xFFFF, static_cast<int>(p.y()) & 0xFFFF);
}

WPARAM mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

void sendChars(HWND hwnd, const QString& text) {
  // UCS-4 makes a character outside the basic plane one message instead of two surrogates. Control
  // characters are left out, as they arrive as keys.
  for (char32_t c : text.toUcs4())
    if (c >= 0x20 && c != 0x7F) SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1);
}
}  // namespace

QWidget* HostWidgetOf(HWND hwnd) {
  auto it = hosts().find(hwnd);
  return it == hosts().end() ? nullptr : it->second;
}
void RegisterHostWidget(HWND hwnd, QWidget* widget) { hosts()[hwnd] = widget; }
void UnregisterHostWidget(HWND hwnd) { hosts().erase(hwnd); }

HostWidget::HostWidget(HWND hwnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_hwnd(hwnd) {
  setAttribute(Qt::WA_InputMethodEnabled);
  // The window paints its whole area through WM_PAINT, so Qt need not fill it first.
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking Qt would report moves only while a button is down.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  RegisterHostWidget(hwnd, this);
}

HostWidget::~HostWidget() { UnregisterHostWidget(m_hwnd); }

// Cuts the link to the window first, so that events caused by hiding send no more messages. The
// widget may be gone on return, so callers must drop their pointer.
void HostWidget::Dispose() {
  UnregisterHostWidget(m_hwnd);
  m_hwnd = nullptr;
  hide();
  // Inside event() the widget is still in use further up the stack, so its deletion has to wait.
  if (m_depth > 0) deleteLater();
  else delete this;
}

void HostWidget::ReportRect() {
  if (!m_hwnd) return;
  QRect g = geometry();
  // RECT excludes its right and bottom edges while QRect::right() and bottom() lie one less, hence
  // left + width.
  win32::SetWindowRectForTarget(m_hwnd, RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
}

bool HostWidget::event(QEvent* e) {
  // Counts nested events, so that Dispose knows whether one is still running. A message sent from
  // here may destroy the window.
  ++m_depth;
  bool r;
  if (e->type() == QEvent::ToolTip && m_hwnd) {
    auto* help = static_cast<QHelpEvent*>(e);
    SendMessageW(m_hwnd, WM_MOUSEHOVER, 0, pointParam(help->pos()));
    r = true;
  } else {
    r = QWidget::event(e);
  }
  --m_depth;
  return r;
}

void HostWidget::paintEvent(QPaintEvent*) {
  if (!m_hwnd) return;
  QPainter painter(this);
  // The device context lives on the stack and is valid only until SendMessageW returns.
  HDC__ dc;
  dc.painter = &painter;
  // Tells ApplyPosition to put off changes that would recreate the native window.
  m_painting = true;
  SendMessageW(m_hwnd, WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0);
  m_painting = false;
}

void HostWidget::resizeEvent(QResizeEvent*) {
  if (!m_hwnd) return;
  // The rectangle is reported first, so a handler of WM_SIZE that asks for it gets the new one.
  ReportRect();
  SendMessageW(m_hwnd, WM_SIZE, 0, MAKELPARAM(width(), height()));
}

void HostWidget::moveEvent(QMoveEvent*) {
  if (!m_hwnd) return;
  ReportRect();
  SendMessageW(m_hwnd, WM_MOVE, 0, MAKELPARAM(x() & 0xFFFF, y() & 0xFFFF));
}

void HostWidget::mousePressEvent(QMouseEvent* e) {
  if (!m_hwnd || e->button() != Qt::LeftButton) return;
  QPointF global = e->globalPosition();
  // The hit test takes screen coordinates, while the button messages below take coordinates within
  // the widget.
  LRESULT hit = SendMessageW(m_hwnd, WM_NCHITTEST, 0, pointParam(global));
  // The hit test runs window code, which may have destroyed the window.
  if (!m_hwnd) return;
  if (hit == HTCAPTION && windowHandle()) {
    windowHandle()->startSystemMove();
    return;
  }
  // A corner sets two edges: HTTOPLEFT gives left and top. Without WS_THICKFRAME the press goes on
  // as an ordinary click.
  Qt::Edges edges;
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
  if (edges && windowHandle() && (GetWindowLongW(m_hwnd, GWL_STYLE) & WS_THICKFRAME)) {
    windowHandle()->startSystemResize(edges);
    return;
  }
  SendMessageW(m_hwnd, WM_LBUTTONDOWN, mouseKeys(e->buttons(), e->modifiers()), pointParam(e->position()));
}

void HostWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!m_hwnd || e->button() != Qt::LeftButton) return;
  SendMessageW(m_hwnd, WM_LBUTTONDBLCLK, mouseKeys(e->buttons(), e->modifiers()), pointParam(e->position()));
}

void HostWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_hwnd || e->button() != Qt::LeftButton) return;
  SendMessageW(m_hwnd, WM_LBUTTONUP, mouseKeys(e->buttons(), e->modifiers()), pointParam(e->position()));
}

void HostWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!m_hwnd) return;
  SendMessageW(m_hwnd, WM_MOUSEMOVE, mouseKeys(e->buttons(), e->modifiers()), pointParam(e->position()));
}

void HostWidget::leaveEvent(QEvent*) {
  if (m_hwnd) SendMessageW(m_hwnd, WM_MOUSELEAVE, 0, 0);
}

void HostWidget::keyPressEvent(QKeyEvent* e) {
  if (!m_hwnd) return;
  // The key message can destroy the window, and Dispose then clears m_hwnd, so the characters use
  // this copy.
  HWND hwnd = m_hwnd;
  if (int vk = virtualKey(e->key())) SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
  // With Ctrl or Alt down the key is a command and must not type anything.
  if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) sendChars(hwnd, e->text());
}

void HostWidget::keyReleaseEvent(QKeyEvent* e) {
  if (!m_hwnd) return;
  if (int vk = virtualKey(e->key())) SendMessageW(m_hwnd, WM_KEYUP, static_cast<WPARAM>(vk), 1);
}

void HostWidget::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text is sent; text still being composed is not shown in the window.
  if (m_hwnd) sendChars(m_hwnd, e->commitString());
  e->accept();
}

QVariant HostWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Tells Qt that the widget takes composed input as long as it exists.
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

void HostWidget::focusInEvent(QFocusEvent*) {
  if (m_hwnd) SendMessageW(m_hwnd, WM_SETFOCUS, 0, 0);
}

void HostWidget::focusOutEvent(QFocusEvent*) {
  if (m_hwnd) SendMessageW(m_hwnd, WM_KILLFOCUS, 0, 0);
}

void HostWidget::closeEvent(QCloseEvent* e) {
  // The window decides: WM_CLOSE destroys it unless it is handled.
  e->ignore();
  // Posted rather than sent, so the window is not destroyed within Qt's close event.
  if (m_hwnd) PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

void HostWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !m_hwnd) return;
  // The window system may minimise, maximise or restore on its own.
  DWORD style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE)) & ~(WS_MINIMIZE | WS_MAXIMIZE);
  // The stored style follows the real state, so code that reads GWL_STYLE sees changes made
  // outside the program too. The other style bits are kept.
  if (isMinimized()) style |= WS_MINIMIZE;
  if (isMaximized()) style |= WS_MAXIMIZE;
  win32::SetWindowStylesForTarget(m_hwnd, style, static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_EXSTYLE)));
}

void HostWidget::ApplyPosition(const WINDOWPOS& pos) {
  // Only the two topmost markers change the stacking here; other values of hwndInsertAfter have no
  // effect.
  if (!(pos.flags & SWP_NOZORDER) && (pos.hwndInsertAfter == HWND_TOPMOST || pos.hwndInsertAfter == HWND_NOTOPMOST)) {
    bool topmost = pos.hwndInsertAfter == HWND_TOPMOST;
    // A new flag recreates the native window, which must not happen under
    // the paint that is drawing into it (the first layout, and with it
    // "windowinit", runs inside the first paint).
    if (m_painting)
      QMetaObject::invokeMethod(this, [this, topmost] { SetStaysOnTop(topmost); }, Qt::QueuedConnection);
    else
      SetStaysOnTop(topmost);
  }
  // One permitted change is enough to apply all four values, so pos has to carry the current ones
  // for the part that stays.
  if (!(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE)) setGeometry(pos.x, pos.y, pos.cx, pos.cy);
  if (pos.flags & SWP_SHOWWINDOW) show();
  if (pos.flags & SWP_HIDEWINDOW) hide();
  ReportRect();
}

void HostWidget::SetStaysOnTop(bool topmost) {
  // Returning early avoids recreating the native window for nothing.
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
  bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  // Qt hides a widget when its window flags change, so one that was visible has to be shown again.
  if (shown) show();
}

void HostWidget::ApplyShow(int command) {
  switch (command) {
    case SW_HIDE: hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case SW_MAXIMIZE: showMaximized(); break;
    default: showNormal(); break;
  }
}

QRect AvailableScreenArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen a fixed area keeps the centring arithmetic working.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}
}  // namespace DuiLib::detail

// The rectangle is ignored and the whole widget is marked. The paint comes later from the event
// loop, and Qt merges several calls into one.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  QWidget* w = DuiLib::detail::HostWidgetOf(hwnd);
  if (!w) return FALSE;
  w->update();
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  QWidget* w = DuiLib::detail::HostWidgetOf(hwnd);
  if (!w) return FALSE;
  // Paints before returning, unlike InvalidateRect, so WM_PAINT runs inside this call if the
  // widget is visible.
  w->repaint();
  return TRUE;
}
