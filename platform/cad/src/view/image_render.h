// Drawing a scene into an image without a window (SaveBMP, tests,
// benchmarks): an offscreen surface, a context and a framebuffer object of
// the image's size.
#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "view/camera.h"
#include "view/scene.h"

namespace cad::view {

// Draws on the thread of the running QGuiApplication: directly when called
// there, otherwise handed to it (its event loop must run) while the caller
// waits. A null image, with `problem` set, when there is no GUI
// application, no OpenGL context can be made, or the size is not between 1
// and kMaxImageSide. The caller holds no lock of the application.
constexpr int kMaxImageSide = 8192;
QImage RenderImage(std::shared_ptr<const Scene> scene, const Camera& camera, int width, int height,
                   std::string* problem = nullptr);

}  // namespace cad::view
