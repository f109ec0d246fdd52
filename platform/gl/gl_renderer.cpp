#include "platform/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sky.h"
#include "engine/render/sprite_library.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "platform/gl/font_atlas.h"

namespace platform {
namespace {

// Lit meshes: position, normal, colour, uv, and the deltas of up to two blend shapes (blended
// here by uWeights, 0-1; a mesh without shapes leaves those attributes off, reading as zero).
// The light is worked out per vertex for both sides of the face: a thin strip is lit on the side
// facing the viewer. A zero normal (a mesh without normals, particles) draws unlit, and so does
// everything while uUnlit is set (outlines).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec3 aShape0;
layout(location = 5) in vec3 aShape0Normal;
layout(location = 6) in vec3 aShape1;
layout(location = 7) in vec3 aShape1Normal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec2 uWeights;
uniform vec4 uUvMain;    // scale xy, offset zw
uniform vec4 uUvSecond;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vFront;
out vec4 vBack;
out vec2 vUv;
out vec2 vUv2;
void main() {
  vec3 pos = aPos + aShape0 * uWeights.x + aShape1 * uWeights.y;
  vec3 normal = aNormal + aShape0Normal * uWeights.x + aShape1Normal * uWeights.y;
  gl_Position = uMvp * vec4(pos, 1.0);
  vec4 base = uColor * aColor;
  vec3 n = uNormalMatrix * normal;
  float len = length(n);
  vec3 front = vec3(1.0), back = vec3(1.0);
  if (len > 1e-4 && uUnlit < 0.5) {
    float d = dot(n / len, uToLight);
    front = uAmbient + uLightColor * max(d, 0.0);
    back = uAmbient + uLightColor * max(-d, 0.0);
  }
  vFront = vec4(base.rgb * front, base.a);
  vBack = vec4(base.rgb * back, base.a);
  vUv = aUv * uUvMain.xy + uUvMain.zw;
  vUv2 = aUv * uUvSecond.xy + uUvSecond.zw;
}
)";

// The colour lit for the side in view, times the main texture, cross-faded into the second by
// uBlend. One program for every model: each program costs the software rasteriser a compile
// per state it is drawn in, and the start-up waits for them.
const char* kLitFragment = R"(
precision mediump float;
in vec4 vFront;
in vec4 vBack;
in vec2 vUv;
in vec2 vUv2;
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
uniform float uBlend;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  if (uBlend > 0.0) tex = mix(tex, texture(uTexture2, vUv2), uBlend);
  fragColor = (gl_FrontFacing ? vFront : vBack) * tex;
}
)";

// Screen-space triangles in pixels (the sky and the interface): colour times texture. Text
// quads carry an outline colour, shown where the font atlas's widened coverage is and the
// glyph itself is not.
const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aOutline;
uniform vec2 uScreen;
uniform float uDepth;  // 1 for the sky: behind everything, drawn only where nothing is
out vec4 vColor;
out vec2 vUv;
out vec4 vOutline;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
  vColor = aColor;
  vUv = aUv;
  vOutline = aOutline;
}
)";

// A vertex outline alpha of zero marks an ordinary picture; anything above it switches to the text
// path. There a texel with alpha 0 and red 1 gives pure outline colour at the outline's alpha, and
// one with alpha 1 gives the text colour, so the two blend along the glyph's edge.
const char* kFlatFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
in vec4 vOutline;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vOutline.a <= 0.0) {
    fragColor = vColor * t;
    return;
  }
  // Text: the glyph in alpha, its widened outline in red.
  vec3 rgb = mix(vOutline.rgb, vColor.rgb, t.a);
  fragColor = vec4(rgb, max(t.a * vColor.a, t.r * vOutline.a));
}
)";

// In floats. The attribute offsets set in the constructor, the vertices pushed by DrawSky,
// PushTriangle and PushQuadUv, and the vertex count in FlushUi all depend on this order and total.
constexpr int kUiStride = 12;   // position 2, colour 4, uv 2, outline colour 4
// In floats. SetLitLayout, Interleave and DrawParticles must agree on it.
constexpr int kLitStride = 12;  // position 3, normal 3, colour 4, uv 2
// In floats; a vertex with two shapes is 12 + 2 * 6 = 24 floats, or 96 bytes.
constexpr int kShapeStride = 6;  // per blend shape: position delta 3, normal delta 3
// Tied to attributes 4 to 7 and the two components of uWeights in the shader, so it cannot be
// raised here alone. A skinned mesh with more shapes goes through UploadSkin instead.
constexpr int kGpuShapes = 2;    // blend shapes the vertex shader blends
#ifdef __EMSCRIPTEN__
// Deferred work runs inside the future's get or wait, so there the bake happens on the calling
// thread.
constexpr auto kBeside = std::launch::deferred;  // the browser build has no threads
#else
// The bake starts at once on another thread, which needs no GL context because the atlas makes no
// GL calls.
constexpr auto kBeside = std::launch::async;
#endif
// Scaled by the outline's own width over 4 in DrawScene: a width of 4 gives the full 0.07, a width
// of 2 gives 0.035.
constexpr float kMeshOutlineWidth = 0.07f;  // world units round a highlighted model

// Every source starts with the version line.
GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  // GL joins the strings in order, which puts the version directive at the very start, where GLSL
  // ES 3.00 demands it.
  const char* parts[] = {"#version 300 es\n", source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled so that it reads as an empty string if the driver writes nothing; a longer log
    // is cut to fit.
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    // Deleted before the throw, since the name is lost once the exception leaves.
    glDeleteShader(s);
    throw eng::Error(std::string("GL shader failed to compile: ") + log);
  }
  return s;
}

// Builds a program from two sources and hands its ownership to the caller. A failed compile or
// link throws eng::Error with the driver's log.
GLuint Link(const char* vertex, const char* fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them together with the program.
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

// The lit layout, with `shapes` blend shapes' deltas after each vertex's own attributes.
void SetLitLayout(int shapes) {
  // The stride is in bytes: 48 without shapes, 96 with two.
  const GLsizei stride = GLsizei((kLitStride + kShapeStride * shapes) * sizeof(float));
  glEnableVertexAttribArray(0);
  // The pointer calls record the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so
  // both must be bound before this function is called.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
  for (int k = 0; k < kGpuShapes; ++k) {
    // Shape 0 takes attributes 4 and 5, shape 1 takes 6 and 7.
    const GLuint at = GLuint(4 + 2 * k);
    if (k >= shapes) {
      // Switched off explicitly because the vertex array may be reused from an earlier version of
      // the mesh that had more shapes.
      glDisableVertexAttribArray(at);
      glDisableVertexAttribArray(at + 1);
      continue;
    }
    // Shape 1 starts at float 12 + 6 = 18, which is byte 72.
    const std::size_t offset = std::size_t(kLitStride + kShapeStride * k) * sizeof(float);
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(at + 1);
    glVertexAttribPointer(at + 1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + 3 * sizeof(float)));
  }
}

// Linear filtering with mipmaps, repeat wrap (block patterns tile).
void UploadPixels(GLuint id, int w, int h, const void* pixels) {
  // Binds on the active unit without going through BindTexture, so a caller in the middle of a
  // frame has to correct boundTextures_, as Gpu does.
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows run bottom up in both the texture and GL, so the pixels go in as they are.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The minifying filter reads mipmaps; without the full chain the texture would be incomplete and
  // sample as black. It has to follow the upload, being built from level 0.
  glGenerateMipmap(GL_TEXTURE_2D);
}

// The caller owns the returned name. The vector must hold w * h * 4 bytes, as the size is not
// checked here.
GLuint MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  UploadPixels(id, w, h, rgba.data());
  return id;
}

// The first texture property of a material among `names` that holds anything.
const char* FirstTexture(const eng::Material& m, std::initializer_list<const char*> names) {
  // The order of the names is the order of preference.
  for (const char* n : names)
    if (!m.GetTexture(n).empty()) return n;
  // Null tells DrawScene to keep the white texture and the plain uv transform.
  return nullptr;
}

// A texture's uv transform: the first vector among `names` (x, y scale; z, w offset). "_Tiling"
// is authored as scale only, so its offset is ignored.
eng::Vec4 UvTransform(const eng::Material& m, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (m.HasVector(n)) {
      eng::Vec4 v = m.GetVector(n);
      if (std::strcmp(n, "_Tiling") == 0) v.z = v.w = 0;
      return v;
    }
  // Scale one and offset zero leave the uv as it is.
  return {1, 1, 0, 0};
}

// Builds interleaved vertices, each followed by the deltas of the mesh's first `shapes` blend
// shapes; answers false when the arrays disagree (the mesh is skipped).
bool Interleave(const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
                const std::vector<eng::Vec3>& normals, int shapes, std::vector<float>& out) {
  // All checks come before the first write, so a rejected mesh leaves `out` untouched. Empty
  // normals, colours or uvs are allowed and get defaults below.
  const std::size_t n = vertices.size();
  if ((!normals.empty() && normals.size() != n) || (!mesh.colors.empty() && mesh.colors.size() != n) ||
      (!mesh.uv.empty() && mesh.uv.size() != n))
    return false;
  for (int k = 0; k < shapes; ++k) {
    // `shapes` must not exceed the mesh's own count; both callers of Fill see to that.
    const eng::BlendShape& shape = mesh.blendShapes[std::size_t(k)];
    if (shape.deltaVertices.size() != n || (!shape.deltaNormals.empty() && shape.deltaNormals.size() != n)) return false;
  }
  if (mesh.indices.size() % 3 != 0) return false;
  // An index past the last vertex would make GL read outside the vertex buffer.
  for (std::uint32_t i : mesh.indices)
    if (i >= n) return false;
  const std::size_t stride = std::size_t(kLitStride + kShapeStride * shapes);
  out.resize(n * stride);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &out[i * stride];
    const eng::Vec3 p = vertices[i];
    // The defaults are neutral: a zero normal draws unlit, white leaves the material's colour
    // alone, and uv zero reads a single point of the texture.
    const eng::Vec3 nn = normals.empty() ? eng::Vec3(0) : normals[i];
    const eng::Color c = mesh.colors.empty() ? eng::Color{1, 1, 1, 1} : mesh.colors[i];
    const eng::Vec2 uv = mesh.uv.empty() ? eng::Vec2(0) : mesh.uv[i];
    const float vals[kLitStride] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
    std::memcpy(v, vals, sizeof vals);
    for (int k = 0; k < shapes; ++k) {
      const eng::BlendShape& shape = mesh.blendShapes[std::size_t(k)];
      const eng::Vec3 dp = shape.deltaVertices[i];
      // Without normals of its own the mesh draws unlit, however its shapes would bend them.
      const eng::Vec3 dn = shape.deltaNormals.empty() || normals.empty() ? eng::Vec3(0) : shape.deltaNormals[i];
      const float deltas[kShapeStride] = {dp.x, dp.y, dp.z, dn.x, dn.y, dn.z};
      // The deltas of shape k begin at float 12 + 6 * k of the vertex, where SetLitLayout points
      // the attributes.
      std::memcpy(v + kLitStride + kShapeStride * k, deltas, sizeof deltas);
    }
  }
  return true;
}

// The weights add up to 1, so white gives 1 and black 0; green counts most and blue least.
float Luminance(eng::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The outline that keeps a label readable on anything: dark round light text, light round dark.
eng::Color OutlineFor(eng::Color text) {
  // Pure green (0.587) gets the dark outline, pure red (0.299) the light one. The outline's alpha
  // follows the text's, so a fading label takes its outline along.
  return Luminance(text) > 0.45f ? eng::Color{0.06f, 0.05f, 0.1f, text.a * 0.9f}
                                 : eng::Color{1, 1, 1, text.a * 0.85f};
}

}  // namespace

// What one visible model needs for drawing, gathered before sorting. The pointers are borrowed:
// `gpu` points into the mesh caches, so nothing may be erased from them between gathering and
// drawing. PruneMeshes therefore runs at the end of the frame.
struct GlRenderer::Draw {
  const eng::Renderer* renderer;
  const eng::Mesh* mesh;
  const GpuMesh* gpu;
  eng::Mat4 model;
  eng::Color color;
  // Depth along the camera's forward axis, used for sorting: a model 10 ahead and 3 to the side
  // counts as 10.
  float distance;
  // The texture names and the part of each that the sprite occupies; DrawScene folds those
  // rectangles into the uv transforms below.
  Bound main, second;
  eng::Vec4 uvMain{1, 1, 0, 0}, uvSecond{1, 1, 0, 0};
  float blend = 0;
  eng::Vec2 weights{0, 0};  // of the blend shapes the vertex shader blends, 0-1
};

GlRenderer::GlRenderer(const RendererOptions& options)
    : wantedSamples_(std::max(options.samples, 1)), resolveIntoWindow_(options.resolveIntoWindow ? -1 : 0) {
  // The font bakes beside the shader compiles: both are a good part of the first frame's wait.
  std::future<std::unique_ptr<FontAtlas>> font =
      std::async(kBeside, [file = options.fontFile] { return std::make_unique<FontAtlas>(file); });
  try {
    LitProgram& p = lit_;
    p.id = Link(kLitVertex, kLitFragment);
    auto at = [&p](const char* n) { return glGetUniformLocation(p.id, n); };
    p.mvp = at("uMvp");
    p.normalMatrix = at("uNormalMatrix");
    p.color = at("uColor");
    p.uvMain = at("uUvMain");
    p.uvSecond = at("uUvSecond");
    p.blend = at("uBlend");
    p.weights = at("uWeights");
    p.unlit = at("uUnlit");
    p.toLight = at("uToLight");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    glUseProgram(p.id);
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uTexture2"), 1);
    flatProgram_ = Link(kFlatVertex, kFlatFragment);
  } catch (...) {
    glDeleteProgram(lit_.id);
    font.wait();
    throw;
  }
  flatScreen_ = glGetUniformLocation(flatProgram_, "uScreen");
  flatDepth_ = glGetUniformLocation(flatProgram_, "uDepth");
  glUseProgram(flatProgram_);
  glUniform1i(glGetUniformLocation(flatProgram_, "uTexture"), 0);
  glUseProgram(0);
  try {
    font_ = font.get();
  } catch (...) {
    glDeleteProgram(lit_.id);
    glDeleteProgram(flatProgram_);
    throw;
  }
  whiteTexture_ = MakeTexture(1, 1, {255, 255, 255, 255});
  // A name with no picture shows as a magenta and black checker: impossible to miss.
  std::vector<std::uint8_t> checker;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = ((x / 2) + (y / 2)) % 2 == 0;
      checker.insert(checker.end(), {std::uint8_t(on ? 255 : 20), 0, std::uint8_t(on ? 255 : 20), 255});
    }
  missingTexture_ = MakeTexture(8, 8, checker);
  // Particles: a soft round dot, bright at the centre.
  constexpr int kDot = 32;
  std::vector<std::uint8_t> dot;
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      const float dx = (float(x) + 0.5f) / kDot * 2 - 1, dy = (float(y) + 0.5f) / kDot * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1 - r) * 2.2f, 0.0f, 1.0f);
      dot.insert(dot.end(), {255, 255, 255, std::uint8_t(a * a * 255)});
    }
  particleTexture_ = MakeTexture(kDot, kDot, dot);
  uiTexture_ = whiteTexture_;
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  SetLitLayout(0);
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
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
}

// GL ignores the name zero in its delete calls, so cache entries that never got buffers need no
// special case. The font's texture goes with the rest of textures_.
GlRenderer::~GlRenderer() {
  ReleaseTarget();
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [key, k] : skins_) {
    glDeleteVertexArrays(1, &k.gpu.vao);
    glDeleteBuffers(1, &k.gpu.vbo);
    glDeleteBuffers(1, &k.gpu.ibo);
  }
  for (GLuint t : {whiteTexture_, missingTexture_, particleTexture_}) glDeleteTextures(1, &t);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &streamIbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteProgram(lit_.id);
  glDeleteProgram(flatProgram_);
}

void GlRenderer::ForgetContext() {
  meshes_.clear();
  textures_.clear();
  skins_.clear();
  whiteTexture_ = missingTexture_ = particleTexture_ = 0;
  streamVao_ = streamVbo_ = streamIbo_ = uiVao_ = uiVbo_ = 0;
  lit_.id = flatProgram_ = 0;
  msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
  targetW_ = targetH_ = 0;
}

// Works on a target that is absent or half built, as deleting the name zero does nothing. A zero
// msaaFbo_ afterwards makes Render draw straight into the window.
void GlRenderer::ReleaseTarget() {
  const GLuint fbos[] = {msaaFbo_, resolveFbo_}, rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
  targetW_ = targetH_ = 0;
}

// The off-screen target: RGBA8 and depth with the wanted samples, and a single-sampled RGBA8
// copy of the same format to resolve into (GL ES resolves only between identical formats).
void GlRenderer::PrepareTarget(int width, int height) {
  if (width == targetW_ && height == targetH_ && msaaFbo_) return;
  ReleaseTarget();
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The driver's limit wins: 8 wanted samples with a maximum of 4 become 4.
  samples_ = std::clamp(wantedSamples_, 1, std::max(int(maxSamples), 1));
  glGenFramebuffers(1, &msaaFbo_);
  glGenRenderbuffers(1, &msaaColor_);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  // Depth needs the same sample count as the colour buffer, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  // The check applies to the framebuffer bound at that moment, so it has to come before
  // resolveFbo_ is bound.
  const bool msaaOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenFramebuffers(1, &resolveFbo_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  const bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!msaaOk || !resolveOk) {
    eng::LogWarning("renderer: no off-screen target; drawing without multisampling");
    ReleaseTarget();
    samples_ = 1;
    // Render asks for a target only above one sample, so this stops it from trying again on the
    // following frames.
    wantedSamples_ = 1;
    return;
  }
  // The size is recorded only after success, and the early return above relies on that.
  targetW_ = width;
  targetH_ = height;
  if (!loggedSamples_) eng::LogInfo("renderer: " + std::to_string(samples_) + "x multisampling");
  loggedSamples_ = true;
}

void GlRenderer::BindResultForReading() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resultInWindow_ ? 0 : resolveFbo_);
}

void GlRenderer::SetSceneScale(float scale) { sceneScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.1f, 1.0f); }

bool GlRenderer::Render(eng::Engine& engine, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // What the picture depends on beside the scene: the surface and this renderer's settings.
  const float surface[] = {float(width), float(height), sceneScale_, float(wantedSamples_),
                           lightDirection.x, lightDirection.y, lightDirection.z,
                           lightColor.r, lightColor.g, lightColor.b};
  std::uint64_t key = 0;
  for (float f : surface) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key = (key ^ bits) * 0x100000001b3ull;
  }
  if (!redraw_.Due(engine, key)) {
    ++stats_.skipped;
    return false;
  }
  DrawFrame(engine, width, height);
  return true;
}

void GlRenderer::DrawFrame(eng::Engine& engine, int width, int height) {
  if (sceneScale_ < 1) {
    RenderScaled(engine, width, height);
    return;
  }
  if (wantedSamples_ > 1)
    PrepareTarget(width, height);
  else if (msaaFbo_)
    ReleaseTarget();  // left from scaled frames
  DrawScenePass(engine, width, height);
  // The interface goes on after the resolve: its quads are upright rectangles and its text is
  // smoothed by the atlas, so multisampling them would only multiply their blending.
  if (msaaFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    if (resolveIntoWindow_ != 0) {
      // Straight into the window, where its format matches ours; tried on the first frame (an
      // error query waits for the GL, so only then).
      if (resolveIntoWindow_ < 0)
        while (glGetError() != GL_NO_ERROR) {}
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (resolveIntoWindow_ < 0) {
        resolveIntoWindow_ = glGetError() == GL_NO_ERROR ? 1 : 0;
        eng::LogInfo(std::string("renderer: resolving ") + (resolveIntoWindow_ ? "into the window" : "off screen, then copying"));
      }
    }
    if (resolveIntoWindow_ == 0) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    DiscardMultisampled();
    glBindFramebuffer(GL_FRAMEBUFFER, resolveIntoWindow_ ? 0 : resolveFbo_);
  }
  DrawUi(engine, width, height);
  if (msaaFbo_ && !resolveIntoWindow_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  resultInWindow_ = !msaaFbo_ || resolveIntoWindow_ != 0;
  FinishFrame();
}

void GlRenderer::RenderScaled(eng::Engine& engine, int width, int height) {
  const int sw = std::max(1, int(std::lround(float(width) * sceneScale_)));
  const int sh = std::max(1, int(std::lround(float(height) * sceneScale_)));
  PrepareTarget(sw, sh);  // multisampled as asked, or with one sample
  if (!msaaFbo_) {        // no off-screen target: the whole frame at full size
    sceneScale_ = 1;
    DrawFrame(engine, width, height);
    return;
  }
  DrawScenePass(engine, sw, sh);
  // Resolved at its own size, then stretched over the window with filtering.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  DiscardMultisampled();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  DrawUi(engine, width, height);
  resultInWindow_ = true;
  FinishFrame();
}

void GlRenderer::DiscardMultisampled() {
  // Resolved: the multisampled colour and depth are never read again, so a tiled GPU need not
  // write them out of its tile memory (the bulk of a multisampled frame's memory traffic).
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
}

void GlRenderer::FinishFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Nothing reads the window's depth and stencil after a frame: not kept for the next one.
  const GLenum window[] = {GL_DEPTH, GL_STENCIL};
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, window);
  ++stats_.frames;
  if (++frames_ % 120 == 0) PruneMeshes();  // textures too
}

// Skips a switch that would change nothing. This holds only while the record is true, so a direct
// glUseProgram during a frame would leave later draws on the wrong program.
void GlRenderer::UseProgram(unsigned id) {
  if (id == boundProgram_) return;
  glUseProgram(id);
  boundProgram_ = id;
}

// Same scheme as UseProgram, here for vertex arrays; the element buffer comes along with the
// binding.
void GlRenderer::BindVertexArray(unsigned id) {
  if (id == boundVao_) return;
  glBindVertexArray(id);
  boundVao_ = id;
}

void GlRenderer::BindTexture(int unit, unsigned id) {
  if (boundTextures_[unit] == id) return;
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id);
  // Unit 0 is left active at all times, so the plain bind in UploadPixels lands there and Gpu can
  // record it.
  glActiveTexture(GL_TEXTURE0);
  boundTextures_[unit] = id;
}

// Counts indices, not triangles. They come from the element buffer of the bound vertex array, and
// the null pointer is an offset of zero into it.
void GlRenderer::DrawElements(int count) {
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

// Replaces the whole store of the buffer bound to `target`, so the right buffer, or the vertex
// array for an element buffer, must be bound first.
void GlRenderer::BufferData(unsigned target, std::size_t bytes, const void* data, unsigned usage) {
  glBufferData(target, GLsizeiptr(bytes), data, usage);
  stats_.bytesUploaded += bytes;
}

// Fills the background with a vertical gradient through the interface batch. It changes culling,
// blending and the current program, so DrawScene sets its own state again afterwards.
void GlRenderer::DrawSky(eng::Engine& engine, int width, int height) {
  const eng::Sky& sky = engine.Get<eng::Sky>();
  // The sky's clear colour stands unless the camera asks for a solid colour, or a skybox exists
  // and the camera uses it or there is no camera.
  eng::Color top = sky.clearColor, bottom = sky.clearColor;
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (camera && camera->clearFlags == eng::ClearFlags::SolidColor) {
    top = bottom = camera->backgroundColor;
  } else if ((!camera || camera->clearFlags == eng::ClearFlags::Skybox) && sky.skybox()) {
    top = sky.skybox()->GetColor("_TopColor", sky.clearColor);
    // Without a horizon colour the top colour serves for both ends and the sky is flat.
    bottom = sky.skybox()->GetColor("_HorizonColor", top);
  }
  top.a = bottom.a = 1;
  const float w = float(width), h = float(height);
  // Per-corner colours: write the quad by hand so the gradient runs bottom to top.
  uiVerts_.clear();
  auto v = [&](float x, float y, eng::Color c) {
    // Zero uv reads the white texture, and zero outline alpha keeps the shader on its plain path.
    uiVerts_.insert(uiVerts_.end(), {x, y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, 0});
  };
  v(0, 0, bottom), v(w, 0, bottom), v(w, h, top);
  v(0, 0, bottom), v(w, h, top), v(0, h, top);
  glEnable(GL_DEPTH_TEST);
  // The quad lies at depth 1, the same value the buffer is cleared to, so a strict less-than would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The two triangles run counter-clockwise, which DrawScene has declared to be back faces.
  glDisable(GL_CULL_FACE);
  UseProgram(flatProgram_);
  glUniform2f(flatScreen_, w, h);
  glUniform1f(flatDepth_, 1);
  uiTexture_ = whiteTexture_;
  FlushUi();
  // The interface uses the same program and does not set the depth itself.
  glUniform1f(flatDepth_, 0);
  glDepthMask(GL_TRUE);
}

unsigned GlRenderer::Gpu(const std::shared_ptr<eng::Texture>& texture) {
  if (!texture) return whiteTexture_;
  // A texture with a size and no pixels was laid out and never painted: a start-up that forgot
  // a step, which a white stand-in would hide.
  if (texture->pixels.empty() && texture->width > 0 && texture->height > 0)
    throw eng::Error("renderer: the texture \"" + texture->name + "\" was never painted");
  if (texture->pixels.empty()) return whiteTexture_;
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    if (it->second.owner.lock() == texture && it->second.version == texture->version() && it->second.id)
      return it->second.usable ? it->second.id : missingTexture_;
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
  if (!g.usable) return missingTexture_;  // malformed: the checker until it changes
  UploadPixels(g.id, texture->width, texture->height, texture->pixels.data());
  boundTextures_[0] = g.id;  // UploadPixels left it bound to unit 0
  stats_.bytesUploaded += texture->pixels.size();
  return g.id;
}

// Turns a picture's handle into a GL name and the sprite's uv rectangle. An empty handle means
// plain white, an unknown name the checker.
GlRenderer::Bound GlRenderer::Resolve(eng::Engine& engine, const eng::TextureHandle& handle) {
  if (handle.empty()) return {whiteTexture_};
  const eng::Sprite* sprite = engine.Get<eng::SpriteLibrary>().Resolve(handle);
  if (!sprite) {
    // The set remembers names already reported, so a missing picture is logged once and not on
    // each frame.
    if (reportedMissing_.insert(handle.assetName).second)
      eng::LogError("renderer: no picture named \"" + handle.assetName + "\"");
    return {missingTexture_};
  }
  return {Gpu(sprite->texture), sprite->uvMin, sprite->uvMax};
}

// Interleaves into the shared scratch array and uploads it, making the GL objects on first use.
// When it returns false, older buffers stay in place and the zero index count keeps them from
// being drawn.
bool GlRenderer::Fill(GpuMesh& g, const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
                      const std::vector<eng::Vec3>& normals, int shapes) {
  if (!Interleave(mesh, vertices, normals, shapes, scratch_)) {
    g.indexCount = 0;  // malformed: drawn as nothing until the mesh changes
    return false;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array comes first: binding the element buffer while another one was bound would
  // change that one's indices.
  BindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Set on each fill because a new version of the mesh may have a different number of shapes and
  // so a different stride.
  SetLitLayout(shapes);
  g.shapes = shapes;
  BufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STATIC_DRAW);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(std::uint32_t), mesh.indices.data(),
             GL_STATIC_DRAW);
  g.indexCount = int(mesh.indices.size());
  return true;
}

// Gives the shared buffers of a mesh, filling them when the mesh is new, has changed or has taken
// over a dead one's address. The mesh must not be null; a malformed one comes back with an index
// count of zero.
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
  // A mesh with few enough shapes carries them, so every renderer of it shares these buffers
  // whatever its weights.
  const int shapes = mesh->blendShapeCount() <= kGpuShapes ? mesh->blendShapeCount() : 0;
  Fill(g, *mesh, mesh->vertices, mesh->normals, shapes);
  return &g;
}

// Gives buffers that belong to one renderer, since its deformed vertices depend on its own
// weights. They are filled again when the mesh, its version or the deform stamp changes.
const GlRenderer::GpuMesh* GlRenderer::UploadSkin(const eng::SkinnedMeshRenderer& r) {
  const eng::MeshPtr& mesh = r.sharedMesh();
  GpuSkin& s = skins_[&r];
  // Marked before the cache test, so a skin that stays unchanged but is still drawn escapes the
  // prune.
  s.lastUsed = frames_;
  if (s.gpu.vao && s.mesh.lock() == mesh && s.version == mesh->version() && s.stamp == r.deformStamp()) return &s.gpu;
  s.mesh = mesh;
  s.version = mesh->version();
  s.stamp = r.deformStamp();
  try {
    // The shapes are already worked into these vertices, so none are passed for the shader to add
    // a second time.
    Fill(s.gpu, *mesh, r.deformedVertices(), r.deformedNormals(), 0);
  } catch (const eng::DataError&) {
    s.gpu.indexCount = 0;  // shapes that disagree with the mesh: drawn as nothing until it changes
  }
  return &s.gpu;
}

// Frees the GL objects of entries no longer needed. It must not run while draw lists still point
// into the caches.
void GlRenderer::PruneMeshes() {
  for (auto it = skins_.begin(); it != skins_.end();) {
    // Skins are keyed by renderer with no weak pointer to it, so idle time decides: more than 60
    // frames without being drawn.
    if (frames_ - it->second.lastUsed > 60) {
      glDeleteVertexArrays(1, &it->second.gpu.vao);
      glDeleteBuffers(1, &it->second.gpu.vbo);
      glDeleteBuffers(1, &it->second.gpu.ibo);
      // erase returns the next entry, so the loop advances only in the other branch.
      it = skins_.erase(it);
    } else {
      ++it;
    }
  }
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
  // Deleted names may come back from glGen* for something else.
  boundVao_ = boundTextures_[0] = boundTextures_[1] = 0;
  // Keeps GL in step with the record, which now says zero.
  glBindVertexArray(0);
}

void GlRenderer::DrawScenePass(eng::Engine& engine, int width, int height) {
  // What the GL has bound is not known across frames: others (a screenshot) bind in between.
  boundProgram_ = boundVao_ = boundTextures_[0] = boundTextures_[1] = 0;
  glUseProgram(0);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(engine, width, height);
  DrawParticles(engine);
}

// Gathers the visible models into two lists, sorts them, then draws opaque models, outlines, sky
// and transparent models. Without a camera only the sky is drawn.
void GlRenderer::DrawScene(eng::Engine& engine, int width, int height) {
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) {
    DrawSky(engine, width, height);
    return;
  }
  const eng::Mat4 viewProjection = camera->viewProjectionMatrix();
  const eng::Vec3 eye = camera->gameObject().position();
  const eng::Vec3 forward = camera->gameObject().forward();
  const float now = float(engine.clock().time());

  // The lists are members so that their storage is reused from frame to frame.
  std::vector<Draw>& opaque = opaque_;
  std::vector<Draw>& transparent = transparent_;
  opaque.clear();
  transparent.clear();
  for (eng::Renderer* r : engine.scene().FindAll<eng::Renderer>()) {
    if (!r->visible()) continue;
    const eng::MaterialPtr material = r->sharedMaterial();
    const eng::Color color = material ? material->color() : eng::Color{1, 1, 1, 1};
    const eng::GameObject& object = r->gameObject();
    // Both textures start as white, so a renderer without a material still draws in plain white.
    Draw d{r, nullptr, nullptr, object.localToWorld(), color, glm::dot(object.position() - eye, forward),
           {whiteTexture_}, {whiteTexture_}};
    if (material) {
      if (const char* main = FirstTexture(*material, {eng::Material::kMainTex, "_BaseMap", "_Texture"})) {
        d.main = Resolve(engine, material->GetTexture(main));
        d.uvMain = UvTransform(*material, {"_MainTexTiling", "_BaseMap_ST", "_MainTex_ST", "_Tiling"});
      }
      d.blend = std::clamp(material->GetFloat("_BlendAmount", 0), 0.0f, 1.0f);
      if (d.blend > 0 && material->HasTexture("_SecondTex")) {
        d.second = Resolve(engine, material->GetTexture("_SecondTex"));
        d.uvSecond = UvTransform(*material, {"_SecondTexTiling"});
      } else {
        // A zero blend makes the shader skip the second texture, so its white stand-by is bound
        // but not read.
        d.blend = 0;
      }
      // "_Speed" scrolls the textures along their length (v) as the strip runs over the blade.
      const float scroll = std::fmod(now * material->GetFloat("_Speed", 0), 1.0f);
      d.uvMain.w += scroll;
      d.uvSecond.w += scroll;
      // A sprite from an atlas: its rectangle stands for the whole 0-1 range.
      auto fit = [](eng::Vec4& uv, const Bound& b) {
        const eng::Vec2 size = b.uvMax - b.uvMin;
        // For a sprite from u 0.25 to 0.5, scale 1 and offset 0.5 become scale 0.25 and offset
        // 0.25 + 0.5 * 0.25 = 0.375.
        uv = {uv.x * size.x, uv.y * size.y, b.uvMin.x + uv.z * size.x, b.uvMin.y + uv.w * size.y};
      };
      // Comes after the scroll, so the scroll is measured in the sprite's own range and shrinks
      // with it.
      fit(d.uvMain, d.main);
      fit(d.uvSecond, d.second);
    }
    if (auto* mr = dynamic_cast<eng::MeshRenderer*>(r)) {
      if (!mr->mesh || mr->mesh->indices.empty()) continue;
      d.gpu = Upload(mr->mesh);
      if (!d.gpu || d.gpu->indexCount == 0) continue;
      d.mesh = mr->mesh.get();
    } else if (auto* sr = dynamic_cast<eng::SkinnedMeshRenderer*>(r)) {
      const eng::MeshPtr& mesh = sr->sharedMesh();
      if (!mesh || mesh->indices.empty()) continue;
      if (mesh->blendShapeCount() <= kGpuShapes) {
        // Blended in the vertex shader: the mesh's shared buffers and this renderer's weights.
        d.gpu = Upload(mesh);
        const std::vector<float>& w = sr->weights();
        // The shader wants weights from 0 to 1, so one equal to kMaxWeight becomes 1; weights the
        // renderer does not have stay zero.
        for (std::size_t k = 0; k < w.size() && k < std::size_t(kGpuShapes); ++k)
          d.weights[int(k)] = w[k] / eng::SkinnedMeshRenderer::kMaxWeight;
      } else {
        d.gpu = UploadSkin(*sr);
      }
      if (d.gpu->indexCount == 0) continue;
      d.mesh = mesh.get();
    } else {
      continue;  // other renderers (lines) are not drawn here
    }
    (color.a < 0.999f ? transparent : opaque).push_back(d);
  }
  // Opaque ones near to far, so the depth test spares the shading of what is hidden;
  // transparent ones after them, by sorting order, then far to near.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
  // The stable sort keeps scene order between equals, so overlapping models with the same order
  // and distance do not swap from frame to frame.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.distance > b.distance;
  });

  const eng::Sky& sky = engine.Get<eng::Sky>();
  // The light's direction is the way it travels, while the shader needs the way back to it. It
  // must not be zero, or normalising fails.
  const eng::Vec3 toLight = -glm::normalize(lightDirection);
  const LitProgram& p = lit_;
  UseProgram(p.id);
  glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(p.ambient, sky.ambientLight.r, sky.ambientLight.g, sky.ambientLight.b);
  glUniform1f(p.unlit, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // clockwise faces are the front ones in this left-handed world

  auto drawOne = [&](const Draw& d) {
    UseProgram(p.id);
    const eng::Mat4 mvp = viewProjection * d.model;
    const glm::mat3 basis(d.model);
    const float det = glm::determinant(basis);
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: scaling
    // x by 2 scales the normal's x by 0.5. A model flattened to zero on an axis has no inverse, so
    // its plain basis is used.
    const glm::mat3 normalMatrix = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(basis)) : basis;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(p.color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform2f(p.weights, d.weights.x, d.weights.y);
    glUniform4f(p.uvMain, d.uvMain.x, d.uvMain.y, d.uvMain.z, d.uvMain.w);
    glUniform4f(p.uvSecond, d.uvSecond.x, d.uvSecond.y, d.uvSecond.z, d.uvSecond.w);
    glUniform1f(p.blend, d.blend);
    BindTexture(0, d.main.id);
    BindTexture(1, d.second.id);
    BindVertexArray(d.gpu->vao);
    DrawElements(d.gpu->indexCount);
  };
  // The outline: the model blown up about its centre by a fixed width, back faces only, flat
  // in the outline colour, so a rim shows round the model wherever nothing is in front.
  auto drawOutline = [&](const Draw& d, eng::Color color, float width) {
    const eng::Bounds b = d.mesh->bounds();
    // The lengths of the matrix's columns are the model's scales along its own axes.
    const eng::Vec3 worldScale = glm::abs(eng::Vec3(glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                                    glm::length(glm::vec3(d.model[2]))));
    // The floor keeps the division below finite for a flat mesh, which has no extent on one axis.
    const eng::Vec3 size = glm::max(b.extents * worldScale, eng::Vec3(1e-3f));
    // With a half-size of 0.5 and a width of 0.07 the factor is 1.14, so the half-size becomes
    // 0.57 and the rim is 0.07 wide on each side.
    const eng::Vec3 grow = eng::Vec3(1) + eng::Vec3(width) / size;
    // Read from right to left: move the centre to the origin, scale, move back, then apply the
    // model's own matrix.
    const eng::Mat4 hull = d.model * glm::translate(eng::Mat4(1), b.center) * glm::scale(eng::Mat4(1), grow) *
                           glm::translate(eng::Mat4(1), -b.center);
    const eng::Mat4 mvp = viewProjection * hull;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniform4f(p.color, color.r, color.g, color.b, 1);
    // The same weights as in the model's own draw, so the rim follows its blended shape.
    glUniform2f(p.weights, d.weights.x, d.weights.y);
    glUniform4f(p.uvMain, 1, 1, 0, 0);
    glUniform1f(p.blend, 0);
    BindTexture(0, whiteTexture_);
    BindVertexArray(d.gpu->vao);
    DrawElements(d.gpu->indexCount);
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Draw& d : opaque) drawOne(d);

  bool outlining = false;
  // A pass of its own after all opaque models, so the depth buffer is complete and a rim is hidden
  // by whatever stands before it. Transparent models get no outline.
  for (const Draw& d : opaque) {
    // The component may sit on a parent, so one outline can cover several renderers below it.
    const eng::Outline* outline = d.renderer->gameObject().GetComponentInParent<eng::Outline>();
    if (!outline || !outline->shown()) continue;
    // The state is switched at the first outlined model, so a frame without outlines pays nothing
    // for it.
    if (!outlining) {
      UseProgram(p.id);
      glUniform1f(p.unlit, 1);
      glCullFace(GL_FRONT);
      outlining = true;
    }
    drawOutline(d, outline->color, kMeshOutlineWidth * outline->width / 4);
  }
  if (outlining) {
    // Transparent models and particles use the same program and expect back-face culling and
    // lighting as before.
    glCullFace(GL_BACK);
    glUniform1f(p.unlit, 0);
  }

  // The sky fills what the opaque models left; then the transparent ones over both.
  DrawSky(engine, width, height);
  glEnable(GL_DEPTH_TEST);
  // DrawSky switched culling and blending off.
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent models are tested against depth but do not write it, so they cannot hide one
  // another or the particles.
  glDepthMask(GL_FALSE);
  for (const Draw& d : transparent) drawOne(d);
  glDepthMask(GL_TRUE);
}

// Draws the particles of all active systems as quads facing the camera, in a single call. It
// borrows the scratch array that Fill uses, so no mesh may be uploaded between filling and drawing
// it.
void GlRenderer::DrawParticles(eng::Engine& engine) {
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return;
  scratch_.clear();
  scratchIndices_.clear();
  const eng::Vec3 right = camera->gameObject().right(), up = camera->gameObject().up();
  for (const eng::ParticleSystem* ps : engine.scene().FindAll<eng::ParticleSystem>()) {
    if (!ps->isActiveAndEnabled()) continue;
    for (const eng::Particle& p : ps->particles()) {
      // A lifetime of zero counts as spent, which makes the fade zero and skips the particle.
      const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      // Over its life a particle shrinks to 40 % and fades out, brightest at birth.
      const float half = p.size * (1.0f - 0.6f * life) * 0.5f;
      // At half life this is 0.5 * 0.75 = 0.375, so it falls faster at the start than at the end.
      const float fade = (1 - life) * (1 - life * 0.5f);
      const eng::Color c{std::min(p.color.r * 1.15f, 1.0f), std::min(p.color.g * 1.15f, 1.0f),
                         std::min(p.color.b * 1.15f, 1.0f), p.color.a * fade};
      // An alpha of 0.004 is about one step of an 8-bit channel, too faint to see.
      if (half <= 0 || c.a <= 0.004f) continue;
      // The first vertex of this quad: one earlier particle has left 48 floats, and 48 / 12 = 4.
      const auto base = std::uint32_t(scratch_.size() / kLitStride);
      const eng::Vec3 corners[4] = {p.position + (-right - up) * half, p.position + (right - up) * half,
                                    p.position + (right + up) * half, p.position + (-right + up) * half};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k)
        scratch_.insert(scratch_.end(), {corners[k].x, corners[k].y, corners[k].z, 0, 0, 0, c.r, c.g, c.b, c.a,
                                         uvs[k][0], uvs[k][1]});
      scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  if (scratchIndices_.empty()) return;
  // Zero normals: the particles draw unlit.
  const LitProgram& p = lit_;
  UseProgram(p.id);
  // The corners are already in world space, so no model matrix is needed.
  const eng::Mat4 mvp = camera->viewProjectionMatrix();
  const glm::mat3 identity(1);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &identity[0][0]);
  // The colour, weights, uv and blend still hold the last model's values and must be made neutral.
  glUniform4f(p.color, 1, 1, 1, 1);
  glUniform2f(p.weights, 0, 0);
  glUniform4f(p.uvMain, 1, 1, 0, 0);
  glUniform1f(p.blend, 0);
  BindTexture(0, particleTexture_);
  glEnable(GL_DEPTH_TEST);
  // Quads that face the camera gain nothing from culling, and with it off their winding does not
  // matter.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  BindVertexArray(streamVao_);
  // The array buffer is not part of the vertex array and has to be bound for the upload; the index
  // buffer came with streamVao_.
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  BufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STREAM_DRAW);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, scratchIndices_.size() * sizeof(std::uint32_t), scratchIndices_.data(),
             GL_STREAM_DRAW);
  DrawElements(int(scratchIndices_.size()));
  glDepthMask(GL_TRUE);
}

// Adds a triangle in pixels, working out each uv from the point's place in the current rectangle.
// With the rectangle from x = 100, 200 wide, and a sprite from u 0.5 to 0.75, x = 150 gives 0.5 +
// 0.25 * 0.25 = 0.5625. The rectangle must not be empty, as its size is a divisor.
void GlRenderer::PushTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color col) {
  const eng::Vec2 span = uiSpriteMax_ - uiSpriteMin_;
  for (eng::Vec2 p : {a, b, c}) {
    const eng::Vec2 uv = uiSpriteMin_ + (p - uiUvMin_) / uiUvSize_ * span;
    uiVerts_.insert(uiVerts_.end(), {p.x, p.y, col.r, col.g, col.b, col.a, uv.x, uv.y, 0, 0, 0, 0});
  }
}

// Adds an upright quad from corner a to the opposite corner b with uvs given directly. A non-zero
// alpha in `o` makes the shader treat it as text.
void GlRenderer::PushQuadUv(eng::Vec2 a, eng::Vec2 b, eng::Vec2 uvA, eng::Vec2 uvB, eng::Color c, eng::Color o) {
  const float v[4][4] = {{a.x, a.y, uvA.x, uvA.y}, {b.x, a.y, uvB.x, uvA.y}, {b.x, b.y, uvB.x, uvB.y},
                         {a.x, b.y, uvA.x, uvB.y}};
  for (int k : {0, 1, 2, 0, 2, 3})
    uiVerts_.insert(uiVerts_.end(), {v[k][0], v[k][1], c.r, c.g, c.b, c.a, v[k][2], v[k][3], o.r, o.g, o.b, o.a});
}

void GlRenderer::SetUiTexture(unsigned id) {
  if (id == uiTexture_) return;
  // The pending vertices were meant for the old texture and must be drawn before it changes. For
  // the same reason the texture is set before anything is pushed.
  FlushUi();
  uiTexture_ = id;
}

// Draws the batch and empties it. The flat program must be current with its screen size set, as
// neither is done here.
void GlRenderer::FlushUi() {
  if (uiVerts_.empty()) return;
  BindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  BufferData(GL_ARRAY_BUFFER, uiVerts_.size() * sizeof(float), uiVerts_.data(), GL_STREAM_DRAW);
  BindTexture(0, uiTexture_);
  // A quad is 72 floats, which makes 6 vertices.
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(uiVerts_.size() / kUiStride));
  ++stats_.drawCalls;
  uiVerts_.clear();
}

void GlRenderer::PushText(const eng::TextLabel& label, eng::Vec2 anchor, const eng::Rect* box, float pixels,
                          eng::Color color) {
  if (pixels < 0.5f || color.a <= 0) return;
  const int a = int(label.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
  FontAtlas::Layout layout = font_->LayOut(label.text(), pixels, column);
  if (box && label.shrinkToFit && layout.width > box->width() && layout.width > 0) {
    pixels *= box->width() / layout.width;
    layout = font_->LayOut(label.text(), pixels, column);
  }
  float left = anchor.x - layout.width * 0.5f, top = anchor.y + layout.height * 0.5f;
  if (box) {
    left = column == 0 ? box->min.x : column == 1 ? box->center().x - layout.width * 0.5f : box->max.x - layout.width;
    top = row == 0 ? box->max.y : row == 1 ? box->center().y + layout.height * 0.5f : box->min.y + layout.height;
  }
  SetUiTexture(Gpu(font_->texture()));
  const eng::Color outline = OutlineFor(color);
  for (const FontAtlas::Quad& q : layout.quads)
    PushQuadUv({left + q.min.x, top + q.min.y}, {left + q.max.x, top + q.max.y}, q.uvMin, q.uvMax, color, outline);
}

// Draws labels placed in the world, upright on screen and sized by distance. The depth test is off
// by now, so models do not cover them.
void GlRenderer::DrawWorldLabels(eng::Engine& engine) {
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return;
  const eng::Vec3 up = camera->gameObject().up();
  for (const eng::TextLabel* label : engine.scene().FindAll<eng::TextLabel>()) {
    if (!label->isActiveAndEnabled() || label->text().empty() || label->onScreen()) continue;
    const eng::GameObject& o = label->gameObject();
    const eng::Vec3 at = o.position();
    const eng::Vec3 screen = camera->WorldToScreenPoint(at);
    // Skips labels at or before the near plane, including those behind the camera, whose
    // projection would be meaningless.
    if (screen.z <= camera->nearClip) continue;
    // The em is fontSize world units at the label's scale, seen at the label's distance.
    const float em = label->fontSize * std::fabs(o.lossyScale().y);
    const eng::Vec3 top = camera->WorldToScreenPoint(at + up * em);
    // The distance on screen between the label's point and one an em above it: y = 300 and y = 324
    // give 24 pixels.
    const float pixels = glm::length(eng::Vec2(top) - eng::Vec2(screen));
    PushText(*label, {screen.x, screen.y}, nullptr, pixels, label->color);
  }
}

// Draws world labels first and the canvases over them, lower sorting orders first.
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
  UseProgram(flatProgram_);
  glUniform2f(flatScreen_, float(width), float(height));
  // The batch and its texture start from a known state, as SetUiTexture compares against the
  // latter.
  uiVerts_.clear();
  uiTexture_ = whiteTexture_;
  DrawWorldLabels(engine);
  for (eng::Canvas* c : roots) DrawUiTree(c->gameObject(), c->scaleFactor(), {1, 1});
  // The last batch has no texture change after it to flush it.
  FlushUi();
  BindVertexArray(0);
}

// Draws a node and then its children, so children lie over their parent; within a node, text lies
// over images. An inactive object hides its whole subtree.
void GlRenderer::DrawUiTree(const eng::GameObject& object, float scale, eng::Vec2 nodeScale) {
  if (!object.activeInHierarchy()) return;
  const eng::RectNode* node = object.GetComponent<eng::RectNode>();
  // The node's scale (punches, grow-ins) applies to everything under it, text included.
  nodeScale *= eng::Vec2(object.localScale());
  if (node) {
    const eng::Rect r = node->screenRect();
    eng::Engine& engine = eng::Engine::Current();
    for (const eng::Image* image : object.GetComponents<eng::Image>()) {
      if (!image->enabled()) continue;
      const eng::Color col = image->displayColor();
      if (col.a <= 0 || r.width() <= 0 || r.height() <= 0) continue;
      // The sprite spans the whole rectangle; a fill shows the matching part of it.
      const Bound b = Resolve(engine, image->sprite);
      SetUiTexture(b.id);
      uiSpriteMin_ = b.uvMin;
      uiSpriteMax_ = b.uvMax;
      // The uv frame is the full rectangle even when the fill covers part of it, so a fill cuts
      // the picture instead of squeezing it.
      uiUvMin_ = r.min;
      uiUvSize_ = r.size();
      const float f = image->fillAmount();
      eng::Vec2 lo = r.min, hi = r.max;
      switch (image->fillMethod) {
        case eng::FillMethod::None:
          break;
        case eng::FillMethod::Horizontal:
          // For a rectangle from 0 to 200 and a fill of 0.25, origin 1 keeps 150 to 200 at the
          // right and other origins keep 0 to 50 at the left.
          if (image->fillOrigin == 1) lo.x = hi.x - r.width() * f; else hi.x = lo.x + r.width() * f;
          break;
        case eng::FillMethod::Vertical:
          // Likewise with y up: origin 1 fills down from the top, other origins fill up from the
          // bottom.
          if (image->fillOrigin == 1) lo.y = hi.y - r.height() * f; else hi.y = lo.y + r.height() * f;
          break;
        case eng::FillMethod::Radial360: {
          // A fan from the centre, its rim points pushed out to the rectangle's edge.
          static const eng::Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
          const eng::Vec2 start = kStart[std::clamp(image->fillOrigin, 0, 3)];
          const eng::Vec2 c = r.center(), half = r.size() * 0.5f;
          // 128 slices make a full circle, so a quarter takes 32; one is the least, which keeps
          // the division below valid.
          const int steps = std::max(1, int(std::ceil(f * 128)));
          // With y up a positive angle turns counter-clockwise, hence the minus sign: a clockwise
          // quarter from the top ends at the right.
          const float sweep = f * 6.2831853f * (image->fillClockwise ? -1.0f : 1.0f);
          auto rim = [&](float angle) {
            const float cs = std::cos(angle), sn = std::sin(angle);
            const eng::Vec2 d{start.x * cs - start.y * sn, start.x * sn + start.y * cs};
            // How far to go along d before meeting a side edge, and below it the top or bottom;
            // the nearer one wins. For half-sizes 100 and 50 and d = (0.8, 0.6) these are 125 and
            // 83.3, so the point lands on the horizontal edge. The huge value takes an axis
            // without movement out of the choice.
            const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
            const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
          };
          if (f > 0)
            for (int i = 0; i < steps; ++i)
              PushTriangle(c, rim(sweep * float(i) / float(steps)), rim(sweep * float(i + 1) / float(steps)), col);
          // Goes on to the next image, as the fan is already pushed and the rectangle below must
          // not be added.
          continue;
        }
      }
      // A fill of zero leaves an empty rectangle and adds nothing.
      if (hi.x > lo.x && hi.y > lo.y) {
        PushTriangle(lo, {hi.x, lo.y}, hi, col);
        PushTriangle(lo, hi, {lo.x, hi.y}, col);
      }
    }
    uiSpriteMin_ = {0, 0};
    uiSpriteMax_ = {1, 1};
    for (const eng::TextLabel* label : object.GetComponents<eng::TextLabel>()) {
      if (!label->enabled() || label->text().empty()) continue;
      eng::Color col = label->color;
      // The group's fade is applied here, on a copy, so the label keeps its own colour.
      col.a *= eng::GroupFader::EffectiveAlpha(object);
      const float s = std::fabs(nodeScale.y);
      // A font size of 20 with canvas scale 1.5 and node scale 0.5 gives 15 pixels. The absolute
      // scale above keeps a mirrored node's text from getting a negative size.
      PushText(*label, r.center(), &r, std::max(label->fontSize, 1.0f) * scale * s, col);
    }
  }
  for (const eng::GameObject* child : object.children()) DrawUiTree(*child, scale, nodeScale);
}

}  // namespace platform
