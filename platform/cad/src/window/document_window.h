// The window of one open document: its model as the last scene shows it,
// through the document's camera, turned, panned and zoomed with the mouse
// as in CAD programs (left drag turns, middle drag or shift+left pans, the
// wheel zooms about the pointer). GUI thread only.
#pragma once
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "view/camera.h"
#include "view/scene.h"
#include "win32/types.h"

namespace cad::view {
class SceneRenderer;
}

namespace cad::window {

// Whether two cameras show the same: direction, place, zoom and viewport.
bool SameView(const view::Camera& a, const view::Camera& b);

class DocumentWindow : public QOpenGLWidget {
 public:
  struct Hooks {
    // The user closed the window (the document stays open).
    std::function<void()> closed;
    // The user moved the camera, or the window's size changed it.
    std::function<void(const view::Camera&)> cameraMoved;
    // The window system maximised, minimised or restored the window.
    std::function<void(LONG frameState)> frameStateChanged;
  };
  explicit DocumentWindow(Hooks hooks);
  ~DocumentWindow() override;

  // A new snapshot of the model, drawn at the next paint. While the model
  // changes fast (a build), new scenes are shown at most so often that
  // drawing them takes a fifth of the GUI's time: a large gear drawn by a
  // software renderer takes a while, and the GUI serves the build too.
  void ShowScene(std::shared_ptr<const view::Scene> scene);
  // A scene waits to be shown.
  bool scenePending() const { return pendingScene_ != nullptr; }
  // The document's camera, as its view calls left it.
  void UseCamera(const view::Camera& camera);
  // swWindowNormal, swWindowMaximized or swWindowMinimized.
  void ApplyFrameState(LONG frameState);
  LONG frameState() const;

  const view::Camera& camera() const { return camera_; }
  const view::Scene* scene() const { return scene_.get(); }

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void cameraChanged();
  void showPendingScene();

  Hooks hooks_;
  std::unique_ptr<view::SceneRenderer> renderer_;
  bool rendererReady_ = false;
  std::shared_ptr<const view::Scene> scene_, pendingScene_;
  QTimer pacer_;
  std::chrono::steady_clock::duration lastPaintCost_{};
  std::chrono::steady_clock::time_point lastPaintEnd_{};
  view::Camera camera_;
  QPoint lastPointer_;
  LONG appliedFrameState_ = -1;
};

}  // namespace cad::window
