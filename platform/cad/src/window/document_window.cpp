#include "window/document_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "cad/swconst.h"
#include "view/scene_renderer.h"

namespace cad::window {
namespace {
// One notch of the wheel magnifies by this much.
constexpr double kZoomPerNotch = 1.2;
}  // namespace

DocumentWindow::DocumentWindow(Hooks hooks) : hooks_(std::move(hooks)) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A build's windows appear while the user may be typing into the form.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMinimumSize(160, 120);
  resize(800, 600);
}

DocumentWindow::~DocumentWindow() {
  // The renderer's buffers belong to this window's context.
  if (renderer_) {
    makeCurrent();
    renderer_.reset();
    doneCurrent();
  }
}

void DocumentWindow::ShowScene(std::shared_ptr<const view::Scene> scene) {
  scene_ = std::move(scene);
  if (scene_) camera_.ModelChanged(scene_->bounds);
  update();
}

void DocumentWindow::UseCamera(const view::Camera& camera) {
  camera_ = camera;
  camera_.SetViewport(width(), height());
  if (scene_) camera_.ModelChanged(scene_->bounds);
  update();
}

void DocumentWindow::ApplyFrameState(LONG state) {
  if (state == appliedFrameState_) return;
  appliedFrameState_ = state;
  if (state == swWindowMaximized) showMaximized();
  else if (state == swWindowMinimized) showMinimized();
  else showNormal();
}

LONG DocumentWindow::frameState() const {
  if (isMinimized()) return swWindowMinimized;
  if (isMaximized()) return swWindowMaximized;
  return swWindowNormal;
}

void DocumentWindow::initializeGL() {
  renderer_ = std::make_unique<view::SceneRenderer>();
  rendererReady_ = renderer_->initialize();
}

void DocumentWindow::resizeGL(int, int) {
  camera_.SetViewport(width(), height());
  cameraChanged();
}

void DocumentWindow::paintGL() {
  const double ratio = devicePixelRatioF();
  const int w = static_cast<int>(std::lround(width() * ratio)), h = static_cast<int>(std::lround(height() * ratio));
  if (rendererReady_ && scene_) {
    renderer_->paint(*scene_, camera_, w, h);
    return;
  }
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context) return;
  QOpenGLFunctions* gl = context->functions();
  gl->glViewport(0, 0, w, h);
  gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DocumentWindow::mousePressEvent(QMouseEvent* e) { lastPointer_ = e->position().toPoint(); }

void DocumentWindow::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  const QPoint d = at - lastPointer_;
  lastPointer_ = at;
  const Qt::MouseButtons b = e->buttons();
  const bool pan = (b & Qt::MiddleButton) || ((b & Qt::LeftButton) && (e->modifiers() & Qt::ShiftModifier));
  if (pan) camera_.Pan(d.x(), d.y());
  else if (b & Qt::LeftButton) camera_.Orbit(d.x(), d.y());
  else return;
  cameraChanged();
}

void DocumentWindow::mouseReleaseEvent(QMouseEvent* e) { lastPointer_ = e->position().toPoint(); }

void DocumentWindow::wheelEvent(QWheelEvent* e) {
  const double notches = e->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = e->position();
  camera_.Zoom(std::pow(kZoomPerNotch, notches), at.x(), at.y());
  cameraChanged();
}

void DocumentWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  if (hooks_.closed) hooks_.closed();
}

void DocumentWindow::changeEvent(QEvent* e) {
  QOpenGLWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const LONG state = frameState();
  if (state == appliedFrameState_) return;
  appliedFrameState_ = state;
  if (hooks_.frameStateChanged) hooks_.frameStateChanged(state);
}

void DocumentWindow::cameraChanged() {
  update();
  if (hooks_.cameraMoved) hooks_.cameraMoved(camera_);
}

}  // namespace cad::window
