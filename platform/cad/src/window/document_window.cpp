#include "window/document_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "cad/swconst.h"
#include "view/scene_renderer.h"

namespace cad::window {
namespace {
// One notch of the wheel magnifies by this much.
constexpr double kZoomPerNotch = 1.2;
// A new scene waits until this many times the last frame's cost has passed
// since that frame.
constexpr int kFramePacing = 4;

bool same(const view::Vec3& a, const view::Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether two scenes draw the same: a new scene of a document that a call
// did not change holds the same meshes, placed alike, and the same lines.
bool sameDrawing(const view::Scene& a, const view::Scene& b) {
  if (a.solids.size() != b.solids.size() || a.lines.size() != b.lines.size()) return false;
  if (!same(a.bounds.min, b.bounds.min) || !same(a.bounds.max, b.bounds.max)) return false;
  for (size_t i = 0; i < a.solids.size(); ++i) {
    const view::Solid &s = a.solids[i], &t = b.solids[i];
    if (s.mesh != t.mesh || s.placements.size() != t.placements.size()) return false;
    if (s.colour.r != t.colour.r || s.colour.g != t.colour.g || s.colour.b != t.colour.b) return false;
    for (size_t k = 0; k < s.placements.size(); ++k) {
      const view::Transform &p = s.placements[k], &q = t.placements[k];
      if (!std::equal(std::begin(p.R), std::end(p.R), std::begin(q.R)) || !same(p.t, q.t)) return false;
    }
  }
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const view::Lines &l = a.lines[i], &m = b.lines[i];
    if (l.strips.size() != m.strips.size()) return false;
    if (l.colour.r != m.colour.r || l.colour.g != m.colour.g || l.colour.b != m.colour.b) return false;
    for (size_t k = 0; k < l.strips.size(); ++k)
      if (!std::equal(l.strips[k].begin(), l.strips[k].end(), m.strips[k].begin(), m.strips[k].end(), same))
        return false;
  }
  return true;
}

}  // namespace

bool SameView(const view::Camera& a, const view::Camera& b) {
  return a.ViewMatrix() == b.ViewMatrix() && a.halfHeight() == b.halfHeight() && a.width() == b.width() &&
         a.height() == b.height() && a.followsModel() == b.followsModel();
}

DocumentWindow::DocumentWindow(Hooks hooks) : hooks_(std::move(hooks)) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A build's windows appear while the user may be typing into the form.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMinimumSize(160, 120);
  resize(800, 600);
  pacer_.setSingleShot(true);
  connect(&pacer_, &QTimer::timeout, this, [this] { showPendingScene(); });
}

DocumentWindow::~DocumentWindow() {
  // The renderer's buffers belong to this window's context.
  if (renderer_) {
    makeCurrent();
    renderer_.reset();
    doneCurrent();
  }
}

// Most calls of a build change nothing that is drawn; the window is drawn
// again only when what it shows changed.
void DocumentWindow::ShowScene(std::shared_ptr<const view::Scene> scene) {
  if (!pendingScene_ && scene_ && scene && sameDrawing(*scene_, *scene)) return;
  pendingScene_ = std::move(scene);
  const auto wait = lastPaintEnd_ + kFramePacing * lastPaintCost_ - std::chrono::steady_clock::now();
  if (wait <= std::chrono::steady_clock::duration::zero()) showPendingScene();
  else if (!pacer_.isActive()) pacer_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
}

void DocumentWindow::showPendingScene() {
  pacer_.stop();
  if (!pendingScene_) return;
  scene_ = std::move(pendingScene_);
  pendingScene_.reset();
  if (scene_) camera_.ModelChanged(scene_->bounds);
  update();
}

void DocumentWindow::UseCamera(const view::Camera& camera) {
  view::Camera next = camera;
  next.SetViewport(width(), height());
  if (scene_) next.ModelChanged(scene_->bounds);
  if (SameView(next, camera_)) return;
  camera_ = next;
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
    const auto start = std::chrono::steady_clock::now();
    renderer_->paint(*scene_, camera_, w, h);
    // What the frame cost, finished (a software renderer works after the calls).
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) context->functions()->glFinish();
    lastPaintEnd_ = std::chrono::steady_clock::now();
    lastPaintCost_ = lastPaintEnd_ - start;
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
