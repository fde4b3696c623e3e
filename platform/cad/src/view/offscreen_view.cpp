#include "view/offscreen_view.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "view/image_render.h"
#include "view/scene_renderer.h"

namespace cad::view {

struct OffscreenView::Parts {
  QOffscreenSurface surface;
  QOpenGLContext context;
  std::unique_ptr<QOpenGLFramebufferObject> target;
  std::unique_ptr<SceneRenderer> renderer;
};

OffscreenView::OffscreenView() : parts_(std::make_unique<Parts>()) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    problem_ = "no GUI application";
    return;
  }
  parts_->surface.create();
  if (!parts_->surface.isValid()) {
    problem_ = "no offscreen surface";
    return;
  }
  if (!parts_->context.create() || !parts_->context.makeCurrent(&parts_->surface)) {
    problem_ = "no OpenGL context";
    return;
  }
  parts_->renderer = std::make_unique<SceneRenderer>();
  if (!parts_->renderer->initialize()) {
    problem_ = "the shaders do not build";
    parts_->renderer.reset();
  }
  parts_->context.doneCurrent();
}

OffscreenView::~OffscreenView() {
  if (parts_->context.isValid() && parts_->context.makeCurrent(&parts_->surface)) {
    parts_->renderer.reset();
    parts_->target.reset();
    parts_->context.doneCurrent();
  }
}

bool OffscreenView::draw(const Scene& scene, const Camera& camera, int width, int height) {
  if (!parts_->renderer) return false;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
    problem_ = "bad image size";
    return false;
  }
  if (!parts_->context.makeCurrent(&parts_->surface)) {
    problem_ = "the OpenGL context cannot be made current";
    return false;
  }
  if (!parts_->target || parts_->target->width() != width || parts_->target->height() != height) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    parts_->target = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    if (!parts_->target->isValid()) {
      parts_->target.reset();
      problem_ = "no framebuffer of that size";
      return false;
    }
  }
  parts_->target->bind();
  parts_->renderer->paint(scene, camera, width, height);
  parts_->context.functions()->glFinish();
  return true;
}

QImage OffscreenView::image() {
  if (!parts_->target) return {};
  QImage out = parts_->target->toImage(false);
  return out.convertToFormat(QImage::Format_RGB32);
}

}  // namespace cad::view
