// Draws a scene with a camera into the current OpenGL context: solids
// shaded by a light from the viewer, lines over them. Works on a context of
// OpenGL 2.1 or later (compatibility or core), Mesa's software renderer
// among them. One renderer per context; use it only while that context is
// current (initialize, paint and the destructor), e.g. from a
// QOpenGLWidget's initializeGL / paintGL, with the widget's context current
// in its destructor.
#pragma once
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <map>
#include <memory>

#include "view/camera.h"
#include "view/scene.h"

namespace cad::view {

class SceneRenderer : protected QOpenGLFunctions {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders in the current context; false when it cannot.
  bool initialize();
  // Clears the viewport of width x height device pixels and draws the scene
  // as the camera sees it (at that aspect, whatever the camera's viewport;
  // a fitted camera refits to it).
  // Meshes are uploaded once and kept while a drawn scene still holds them.
  void paint(const Scene& scene, const Camera& camera, int width, int height);

 private:
  struct Uploaded {
    std::weak_ptr<const Mesh> mesh;
    std::unique_ptr<QOpenGLBuffer> positions, normals;
    int vertices = 0;
  };
  Uploaded& upload(const std::shared_ptr<const Mesh>& mesh);
  void dropUnused();

  bool ready_ = false;
  QOpenGLShaderProgram shaded_, flat_;
  std::map<const Mesh*, Uploaded> meshes_;
  QOpenGLBuffer lineBuffer_;
};

}  // namespace cad::view
