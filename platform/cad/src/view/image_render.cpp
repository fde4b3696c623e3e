#include "view/image_render.h"

#include <QGuiApplication>
#include <QThread>

#include "view/offscreen_view.h"

namespace cad::view {

QImage RenderImage(std::shared_ptr<const Scene> scene, const Camera& camera, int width, int height,
                   std::string* problem) {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return QImage();
  };
  if (!scene) return fail("no scene");
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return fail("bad image size");
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QGuiApplication*>(app)) return fail("no GUI application");
  QImage out;
  std::string why;
  auto render = [&] {
    OffscreenView view;
    if (view.draw(*scene, camera, width, height)) out = view.image();
    else why = view.problem();
  };
  if (QThread::currentThread() == app->thread()) render();
  else QMetaObject::invokeMethod(app, render, Qt::BlockingQueuedConnection);
  if (out.isNull()) return fail(why.empty() ? "nothing drawn" : why.c_str());
  return out;
}

}  // namespace cad::view
