#include "view/scene_renderer.h"

#include <QMatrix3x3>
#include <QMatrix4x4>
#include <cmath>

namespace cad::view {
namespace {
// GLSL 1.20 runs on every OpenGL 2.1 or later compatibility context (the
// kind Qt makes by default, Mesa's llvmpipe included).
const char* kShadedVertex = R"(#version 120
attribute vec3 position;
attribute vec3 normal;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
varying vec3 eyeNormal;
void main() {
  eyeNormal = mat3(view) * mat3(model) * normal;
  gl_Position = projection * view * model * vec4(position, 1.0);
}
)";
// Two-sided: a light from the viewer and one from the upper left.
const char* kShadedFragment = R"(#version 120
uniform vec3 colour;
varying vec3 eyeNormal;
void main() {
  vec3 n = normalize(eyeNormal);
  float front = abs(n.z);
  float key = abs(dot(n, normalize(vec3(-0.4, 0.6, 0.7))));
  gl_FragColor = vec4(colour * (0.30 + 0.45 * front + 0.25 * key), 1.0);
}
)";
const char* kFlatVertex = R"(#version 120
attribute vec3 position;
uniform mat4 view;
uniform mat4 projection;
void main() { gl_Position = projection * view * vec4(position, 1.0); }
)";
const char* kFlatFragment = R"(#version 120
uniform vec3 colour;
void main() { gl_FragColor = vec4(colour, 1.0); }
)";

const float kBackground[3] = {0.93f, 0.94f, 0.96f};

QMatrix4x4 matrixOf(const std::array<float, 16>& columnMajor) {
  // QMatrix4x4 takes row-major values.
  QMatrix4x4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = columnMajor[c * 4 + r];
  return m;
}

QMatrix4x4 matrixOf(const Transform& t) {
  return QMatrix4x4(float(t.R[0]), float(t.R[1]), float(t.R[2]), float(t.t.x),  //
                    float(t.R[3]), float(t.R[4]), float(t.R[5]), float(t.t.y),  //
                    float(t.R[6]), float(t.R[7]), float(t.R[8]), float(t.t.z),  //
                    0, 0, 0, 1);
}
}  // namespace

SceneRenderer::SceneRenderer() : lineBuffer_(QOpenGLBuffer::VertexBuffer) {}

SceneRenderer::~SceneRenderer() {
  meshes_.clear();
  if (lineBuffer_.isCreated()) lineBuffer_.destroy();
}

bool SceneRenderer::initialize() {
  initializeOpenGLFunctions();
  ready_ = shaded_.addShaderFromSourceCode(QOpenGLShader::Vertex, kShadedVertex) &&
           shaded_.addShaderFromSourceCode(QOpenGLShader::Fragment, kShadedFragment);
  if (ready_) {
    shaded_.bindAttributeLocation("position", 0);
    shaded_.bindAttributeLocation("normal", 1);
    ready_ = shaded_.link();
  }
  if (ready_) {
    ready_ = flat_.addShaderFromSourceCode(QOpenGLShader::Vertex, kFlatVertex) &&
             flat_.addShaderFromSourceCode(QOpenGLShader::Fragment, kFlatFragment);
    flat_.bindAttributeLocation("position", 0);
    ready_ = ready_ && flat_.link();
  }
  if (ready_) ready_ = lineBuffer_.create();
  return ready_;
}

SceneRenderer::Uploaded& SceneRenderer::upload(const std::shared_ptr<const Mesh>& mesh) {
  Uploaded& u = meshes_[mesh.get()];
  if (u.positions && u.mesh.lock() == mesh) return u;
  u.mesh = mesh;
  u.vertices = int(mesh->vertexCount());
  u.positions = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
  u.normals = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
  u.positions->create();
  u.positions->bind();
  u.positions->allocate(mesh->positions.data(), int(mesh->positions.size() * sizeof(float)));
  u.normals->create();
  u.normals->bind();
  u.normals->allocate(mesh->normals.data(), int(mesh->normals.size() * sizeof(float)));
  u.normals->release();
  return u;
}

void SceneRenderer::dropUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = it->second.mesh.expired() ? meshes_.erase(it) : std::next(it);
}

void SceneRenderer::paint(const Scene& scene, const Camera& seen, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kBackground[0], kBackground[1], kBackground[2], 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ready_) return;
  Camera camera = seen;
  camera.SetViewport(width, height);
  const QMatrix4x4 view = matrixOf(camera.ViewMatrix());
  const QMatrix4x4 projection = matrixOf(camera.ProjectionMatrix(scene.bounds));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // Solids a little behind lines that lie on their faces.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  shaded_.bind();
  shaded_.setUniformValue("view", view);
  shaded_.setUniformValue("projection", projection);
  const int modelAt = shaded_.uniformLocation("model");
  for (const Solid& s : scene.solids) {
    if (!s.mesh || s.mesh->vertexCount() == 0) continue;
    Uploaded& u = upload(s.mesh);
    u.positions->bind();
    shaded_.enableAttributeArray(0);
    shaded_.setAttributeBuffer(0, GL_FLOAT, 0, 3);
    u.normals->bind();
    shaded_.enableAttributeArray(1);
    shaded_.setAttributeBuffer(1, GL_FLOAT, 0, 3);
    u.normals->release();
    shaded_.setUniformValue("colour", s.colour.r, s.colour.g, s.colour.b);
    for (const Transform& t : s.placements) {
      shaded_.setUniformValue(modelAt, matrixOf(t));
      glDrawArrays(GL_TRIANGLES, 0, u.vertices);
    }
  }
  shaded_.disableAttributeArray(0);
  shaded_.disableAttributeArray(1);
  shaded_.release();
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Lines: every strip's segments as separate pairs, one draw per colour.
  flat_.bind();
  flat_.setUniformValue("view", view);
  flat_.setUniformValue("projection", projection);
  std::vector<float> pairs;
  for (const Lines& l : scene.lines) {
    pairs.clear();
    for (const auto& strip : l.strips)
      for (size_t i = 1; i < strip.size(); ++i)
        for (const Vec3& v : {strip[i - 1], strip[i]}) pairs.insert(pairs.end(), {float(v.x), float(v.y), float(v.z)});
    if (pairs.empty()) continue;
    lineBuffer_.bind();
    lineBuffer_.allocate(pairs.data(), int(pairs.size() * sizeof(float)));
    flat_.enableAttributeArray(0);
    flat_.setAttributeBuffer(0, GL_FLOAT, 0, 3);
    flat_.setUniformValue("colour", l.colour.r, l.colour.g, l.colour.b);
    glDrawArrays(GL_LINES, 0, int(pairs.size() / 3));
    lineBuffer_.release();
  }
  flat_.disableAttributeArray(0);
  flat_.release();
  dropUnused();
}

}  // namespace cad::view
