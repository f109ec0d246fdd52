#include "platform/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_easy_font.h>

#include "engine/base/errors.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sky.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

namespace platform {
namespace {

// Lit meshes: position, normal, colour, uv. A zero normal (a mesh without normals) draws unlit.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec2 uTiling;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv * uTiling;
}
)";

const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  float len = length(vNormal);
  vec3 light = vec3(1.0);
  if (len > 1e-4) light = uAmbient + uLightColor * max(dot(vNormal / len, uToLight), 0.0);
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// Screen-space triangles in pixels (the sky and the interface), colour times texture.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Interleaved UI vertex: position 2, colour 4, uv 2.
constexpr int kUiStride = 8;

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw eng::Error(std::string("GL shader failed to compile: ") + log);
  }
  return s;
}

GLuint Link(const char* vertex, const char* fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw eng::Error(std::string("GL program failed to link: ") + log);
  }
  return p;
}

// Interleaved lit vertex: position 3, normal 3, colour 4, uv 2.
constexpr int kLitStride = 12;

void SetLitLayout() {
  const GLsizei stride = kLitStride * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
}

// Nearest filtering and repeat wrap: the procedural patterns are small and tile.
void SetTextureParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The texture a material samples: "_MainTex", else "_Texture"; empty when neither holds pixels.
eng::TextureHandle MaterialTexture(const eng::Material& material) {
  for (const char* property : {eng::Material::kMainTex, "_Texture"}) {
    eng::TextureHandle h = material.GetTexture(property);
    if (h.texture) return h;
  }
  return {};
}

// Builds interleaved vertices; answers false when the arrays disagree (the mesh is skipped).
bool Interleave(const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
                const std::vector<eng::Vec3>& normals, std::vector<float>& out) {
  const std::size_t n = vertices.size();
  if ((!normals.empty() && normals.size() != n) || (!mesh.colors.empty() && mesh.colors.size() != n) ||
      (!mesh.uv.empty() && mesh.uv.size() != n))
    return false;
  if (mesh.indices.size() % 3 != 0) return false;
  for (std::uint32_t i : mesh.indices)
    if (i >= n) return false;
  out.resize(n * kLitStride);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &out[i * kLitStride];
    const eng::Vec3 p = vertices[i];
    const eng::Vec3 nn = normals.empty() ? eng::Vec3(0) : normals[i];
    const eng::Color c = mesh.colors.empty() ? eng::Color{1, 1, 1, 1} : mesh.colors[i];
    const eng::Vec2 uv = mesh.uv.empty() ? eng::Vec2(0) : mesh.uv[i];
    const float vals[kLitStride] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
    std::memcpy(v, vals, sizeof vals);
  }
  return true;
}

struct LitUniforms {
  GLint mvp, normalMatrix, color, toLight, lightColor, ambient, tiling;
};

LitUniforms LitLocations(GLuint p) {
  return {glGetUniformLocation(p, "uMvp"),     glGetUniformLocation(p, "uNormalMatrix"),
          glGetUniformLocation(p, "uColor"),   glGetUniformLocation(p, "uToLight"),
          glGetUniformLocation(p, "uLightColor"), glGetUniformLocation(p, "uAmbient"),
          glGetUniformLocation(p, "uTiling")};
}

// stb_easy_font indexes its table by byte - 32 unchecked: keep printable ASCII and newlines,
// one '?' per other character (a UTF-8 sequence counts once).
std::string PrintableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\n' || (c >= 32 && c < 127)) out.push_back(char(c));
    else if ((c & 0xC0) != 0x80) out.push_back('?');
  }
  return out;
}

}  // namespace

struct GlRenderer::Draw {
  const eng::Renderer* renderer;
  const eng::Mesh* mesh;           // for skinned ones
  const GpuMesh* gpu;              // null for skinned ones (streamed)
  eng::Mat4 model;
  eng::Color color;
  float distance;
  unsigned texture;                // the white one when the material has none
  eng::Vec2 tiling;
};

GlRenderer::GlRenderer() {
  litProgram_ = Link(kLitVertex, kLitFragment);
  flatProgram_ = Link(kFlatVertex, kFlatFragment);
  for (GLuint p : {litProgram_, flatProgram_}) {
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
  }
  glUseProgram(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  SetTextureParameters();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  uiTexture_ = whiteTexture_;
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  SetLitLayout();
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei uiStride = kUiStride * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &streamIbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteProgram(litProgram_);
  glDeleteProgram(flatProgram_);
}

void GlRenderer::Render(eng::Engine& engine, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky(engine, width, height);
  DrawScene(engine);
  DrawUi(engine, width, height);
  if (++frames_ % 120 == 0) PruneMeshes();  // textures too
}

void GlRenderer::DrawSky(eng::Engine& engine, int width, int height) {
  const eng::Sky& sky = engine.Get<eng::Sky>();
  eng::Color top = sky.clearColor, bottom = sky.clearColor;
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (camera && camera->clearFlags == eng::ClearFlags::SolidColor) {
    top = bottom = camera->backgroundColor;
  } else if ((!camera || camera->clearFlags == eng::ClearFlags::Skybox) && sky.skybox()) {
    top = sky.skybox()->GetColor("_TopColor", sky.clearColor);
    bottom = sky.skybox()->GetColor("_HorizonColor", top);
  }
  top.a = bottom.a = 1;
  const float w = float(width), h = float(height);
  // Per-corner colours: write the quad by hand so the gradient runs bottom to top.
  uiVerts_.clear();
  auto v = [&](float x, float y, eng::Color c) { uiVerts_.insert(uiVerts_.end(), {x, y, c.r, c.g, c.b, c.a, 0, 0}); };
  v(0, 0, bottom), v(w, 0, bottom), v(w, h, top);
  v(0, 0, bottom), v(w, h, top), v(0, h, top);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(flatProgram_);
  glUniform2f(glGetUniformLocation(flatProgram_, "uScreen"), w, h);
  uiTexture_ = whiteTexture_;
  FlushUi();
}

unsigned GlRenderer::TextureFor(const eng::TextureHandle& handle) {
  const std::shared_ptr<eng::Texture>& texture = handle.texture;
  if (!texture || texture->pixels.empty()) return whiteTexture_;  // asset names are not resolved here
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    if (it->second.owner.lock() == texture && it->second.version == texture->version() && it->second.id)
      return it->second.usable ? it->second.id : whiteTexture_;
  } else {
    it = textures_.emplace(texture.get(), GpuTexture{}).first;
  }
  GpuTexture& g = it->second;
  g.owner = texture;
  g.version = texture->version();
  if (!g.id) glGenTextures(1, &g.id);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const std::size_t w = std::size_t(std::max(texture->width, 0)), h = std::size_t(std::max(texture->height, 0));
  g.usable = w > 0 && h > 0 && texture->width <= maxSize && texture->height <= maxSize &&
             texture->pixels.size() == w * h * 4;
  if (!g.usable) return whiteTexture_;  // a malformed texture: white until it changes
  glBindTexture(GL_TEXTURE_2D, g.id);
  SetTextureParameters();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows run bottom up in both the texture and GL, so the pixels go in as they are.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  return g.id;
}

const GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<eng::Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    if (it->second.owner.lock() == mesh && it->second.version == mesh->version() && it->second.vao)
      return &it->second;
  } else {
    it = meshes_.emplace(mesh.get(), GpuMesh{}).first;
  }
  GpuMesh& g = it->second;
  g.owner = mesh;
  g.version = mesh->version();
  if (!Interleave(*mesh, mesh->vertices, mesh->normals, scratch_)) {
    g.indexCount = 0;  // malformed: drawn as nothing until the mesh changes
    return &g;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    SetLitLayout();
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  g.indexCount = int(mesh->indices.size());
  return &g;
}

void GlRenderer::DrawStreamed(const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
                              const std::vector<eng::Vec3>& normals) {
  if (!Interleave(mesh, vertices, normals, scratch_) || mesh.indices.empty()) return;
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::PruneMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::DrawScene(eng::Engine& engine) {
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return;
  const eng::Mat4 viewProjection = camera->viewProjectionMatrix();
  const eng::Vec3 eye = camera->gameObject().position();
  const eng::Vec3 forward = camera->gameObject().forward();

  std::vector<Draw> opaque, transparent;
  for (eng::Renderer* r : engine.scene().FindAll<eng::Renderer>()) {
    if (!r->visible()) continue;
    const eng::MaterialPtr material = r->sharedMaterial();
    const eng::Color color = material ? material->color() : eng::Color{1, 1, 1, 1};
    const eng::GameObject& object = r->gameObject();
    Draw d{r, nullptr, nullptr, object.localToWorld(), color, glm::dot(object.position() - eye, forward),
           whiteTexture_, {1, 1}};
    if (material) {
      d.texture = TextureFor(MaterialTexture(*material));
      if (material->HasVector("_Tiling")) {
        const eng::Vec4 t = material->GetVector("_Tiling");
        d.tiling = {t.x, t.y};
      }
    }
    if (auto* mr = dynamic_cast<eng::MeshRenderer*>(r)) {
      if (!mr->mesh || mr->mesh->indices.empty()) continue;
      d.gpu = Upload(mr->mesh);
      if (!d.gpu || d.gpu->indexCount == 0) continue;
    } else if (auto* sr = dynamic_cast<eng::SkinnedMeshRenderer*>(r)) {
      if (!sr->sharedMesh() || sr->sharedMesh()->indices.empty()) continue;
      d.mesh = sr->sharedMesh().get();
    } else {
      continue;  // other renderers (particles, lines) are not drawn here
    }
    (color.a < 0.999f ? transparent : opaque).push_back(d);
  }
  // Transparent ones after the opaque, by sorting order, then far to near.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.distance > b.distance;
  });

  const eng::Sky& sky = engine.Get<eng::Sky>();
  const LitUniforms u = LitLocations(litProgram_);
  glUseProgram(litProgram_);
  const eng::Vec3 toLight = -glm::normalize(lightDirection);
  glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(u.ambient, sky.ambientLight.r, sky.ambientLight.g, sky.ambientLight.b);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // clockwise faces are the front ones in this left-handed world

  auto drawOne = [&](const Draw& d) {
    const eng::Mat4 mvp = viewProjection * d.model;
    const glm::mat3 basis(d.model);
    const float det = glm::determinant(basis);
    const glm::mat3 normalMatrix = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(basis)) : basis;
    glUniformMatrix4fv(u.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(u.color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform2f(u.tiling, d.tiling.x, d.tiling.y);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    if (d.gpu) {
      glBindVertexArray(d.gpu->vao);
      glDrawElements(GL_TRIANGLES, d.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
      auto* sr = static_cast<const eng::SkinnedMeshRenderer*>(d.renderer);
      DrawStreamed(*d.mesh, sr->deformedVertices(), sr->deformedNormals());
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Draw& d : opaque) drawOne(d);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Draw& d : transparent) drawOne(d);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::PushTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color col) {
  for (eng::Vec2 p : {a, b, c}) {
    const eng::Vec2 uv = (p - uiUvMin_) / uiUvSize_;
    uiVerts_.insert(uiVerts_.end(), {p.x, p.y, col.r, col.g, col.b, col.a, uv.x, uv.y});
  }
}

void GlRenderer::SetUiTexture(unsigned id) {
  if (id == uiTexture_) return;
  FlushUi();
  uiTexture_ = id;
}

void GlRenderer::PushQuad(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, eng::Color col) {
  PushTriangle(a, b, c, col);
  PushTriangle(a, c, d, col);
}

void GlRenderer::FlushUi() {
  if (uiVerts_.empty()) return;
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVerts_.size() * sizeof(float)), uiVerts_.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, uiTexture_);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(uiVerts_.size() / kUiStride));
  glBindVertexArray(0);
  uiVerts_.clear();
}

void GlRenderer::DrawUi(eng::Engine& engine, int width, int height) {
  std::vector<eng::Canvas*> roots;
  for (eng::Canvas* c : engine.scene().FindAll<eng::Canvas>()) {
    if (!c->enabled()) continue;
    const eng::GameObject* parent = c->gameObject().parent();
    if (parent && parent->GetComponentInParent<eng::Canvas>()) continue;  // drawn with its enclosing canvas
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const eng::Canvas* a, const eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  // State first: the batch is flushed whenever the texture changes mid-tree.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(flatProgram_);
  glUniform2f(glGetUniformLocation(flatProgram_, "uScreen"), float(width), float(height));
  uiVerts_.clear();
  uiTexture_ = whiteTexture_;
  for (eng::Canvas* c : roots) DrawUiTree(c->gameObject(), c->scaleFactor());
  FlushUi();
}

void GlRenderer::DrawUiTree(const eng::GameObject& object, float scale) {
  if (!object.activeInHierarchy()) return;
  const eng::RectNode* node = object.GetComponent<eng::RectNode>();
  if (node) {
    const eng::Rect r = node->screenRect();
    for (const eng::Image* image : object.GetComponents<eng::Image>()) {
      if (!image->enabled()) continue;
      const eng::Color col = image->displayColor();
      if (col.a <= 0 || r.width() <= 0 || r.height() <= 0) continue;
      // The sprite spans the whole rectangle; a fill shows the matching part of it.
      SetUiTexture(TextureFor(image->sprite));
      uiUvMin_ = r.min;
      uiUvSize_ = r.size();
      const float f = image->fillAmount();
      eng::Vec2 lo = r.min, hi = r.max;
      switch (image->fillMethod) {
        case eng::FillMethod::None:
          break;
        case eng::FillMethod::Horizontal:
          if (image->fillOrigin == 1) lo.x = hi.x - r.width() * f; else hi.x = lo.x + r.width() * f;
          break;
        case eng::FillMethod::Vertical:
          if (image->fillOrigin == 1) lo.y = hi.y - r.height() * f; else hi.y = lo.y + r.height() * f;
          break;
        case eng::FillMethod::Radial360: {
          // A fan from the centre, its rim points pushed out to the rectangle's edge.
          static const eng::Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
          const eng::Vec2 start = kStart[std::clamp(image->fillOrigin, 0, 3)];
          const eng::Vec2 c = r.center(), half = r.size() * 0.5f;
          const int steps = std::max(1, int(std::ceil(f * 128)));
          const float sweep = f * 6.2831853f * (image->fillClockwise ? -1.0f : 1.0f);
          auto rim = [&](float angle) {
            const float cs = std::cos(angle), sn = std::sin(angle);
            const eng::Vec2 d{start.x * cs - start.y * sn, start.x * sn + start.y * cs};
            const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
            const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
          };
          if (f > 0)
            for (int i = 0; i < steps; ++i)
              PushTriangle(c, rim(sweep * float(i) / float(steps)), rim(sweep * float(i + 1) / float(steps)), col);
          continue;
        }
      }
      if (hi.x > lo.x && hi.y > lo.y) PushQuad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, col);
    }
    for (const eng::TextLabel* label : object.GetComponents<eng::TextLabel>()) {
      if (!label->enabled() || label->text().empty()) continue;
      eng::Color col = label->color;
      col.a *= eng::GroupFader::EffectiveAlpha(object);
      if (col.a <= 0) continue;
      SetUiTexture(whiteTexture_);
      std::string text = PrintableText(label->text());
      // The built-in block font: lines 12 units apart, so the font size maps to a line.
      const float s = std::max(label->fontSize, 1.0f) * scale / 12.0f;
      const float w = float(stb_easy_font_width(text.data())) * s;
      const float h = float(stb_easy_font_height(text.data())) * s;
      const int a = int(label->alignment);
      const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
      const float left = column == 0 ? r.min.x : column == 1 ? r.center().x - w * 0.5f : r.max.x - w;
      const float top = row == 0 ? r.max.y : row == 1 ? r.center().y + h * 0.5f : r.min.y + h;
      static std::vector<char> buffer(1 << 20);
      const int quads = stb_easy_font_print(0, 0, text.data(), nullptr, buffer.data(), int(buffer.size()));
      for (int q = 0; q < quads; ++q) {
        eng::Vec2 p[4];
        for (int k = 0; k < 4; ++k) {
          float xy[2];
          std::memcpy(xy, buffer.data() + (q * 4 + k) * 16, sizeof xy);
          p[k] = {left + xy[0] * s, top - xy[1] * s};
        }
        PushQuad(p[0], p[1], p[2], p[3], col);
      }
    }
  }
  for (const eng::GameObject* child : object.children()) DrawUiTree(*child, scale);
}

}  // namespace platform
