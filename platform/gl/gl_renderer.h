#pragma once
// A small GL ES 3.0 renderer that reads the scene each frame: the sky, every visible mesh
// renderer (one directional light plus the sky's ambient light, the material's "_Color" times
// the mesh's vertex colours times its "_MainTex"/"_Texture" at the mesh's uvs scaled by
// "_Tiling".xy), then every screen-space Image (its sprite texture when it holds pixels) and
// TextLabel, canvas by canvas.
// Needs a current GL ES 3.0 context for its whole life (made and destroyed on that thread).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/engine.h"

namespace eng {
class Mesh;
class GameObject;
class Texture;
struct TextureHandle;
}

namespace platform {

class GlRenderer {
 public:
  // Compiles the programs; throws eng::Error with the driver's log when a shader fails.
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws one frame of the engine's scene into the current framebuffer (width x height pixels).
  void Render(eng::Engine& engine, int width, int height);

  // Light travelling along this world direction (normalised when used).
  eng::Vec3 lightDirection{0.4f, -0.77f, 0.5f};
  eng::Color lightColor{0.9f, 0.9f, 0.88f, 1};

  int cachedMeshCount() const { return static_cast<int>(meshes_.size()); }
  int cachedTextureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct GpuMesh {
    std::weak_ptr<const eng::Mesh> owner;  // tells a reused address from the same mesh
    std::uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const eng::Texture> owner;  // tells a reused address from the same texture
    std::uint64_t version = 0;
    unsigned id = 0;
    bool usable = false;  // false: the pixels did not match the size, drawn as white
  };
  struct Draw;

  void DrawSky(eng::Engine& engine, int width, int height);
  void DrawScene(eng::Engine& engine);
  void DrawUi(eng::Engine& engine, int width, int height);
  void DrawUiTree(const eng::GameObject& object, float scale);
  const GpuMesh* Upload(const std::shared_ptr<eng::Mesh>& mesh);
  void DrawStreamed(const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
                    const std::vector<eng::Vec3>& normals);
  void PruneMeshes();
  // The GL texture for a handle's in-memory pixels, or the 1x1 white one.
  unsigned TextureFor(const eng::TextureHandle& handle);
  void FlushUi();
  void SetUiTexture(unsigned id);  // flushes the batch when the texture changes
  void PushQuad(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, eng::Color color);
  void PushTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color color);

  unsigned litProgram_ = 0, flatProgram_ = 0;
  unsigned streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;  // skinned meshes, rebuilt per draw
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned whiteTexture_ = 0;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const eng::Texture*, GpuTexture> textures_;
  std::vector<float> scratch_;   // interleaved vertices being built
  std::vector<float> uiVerts_;   // x, y, r, g, b, a, u, v per vertex, triangles
  unsigned uiTexture_ = 0;       // what the pending UI batch samples
  eng::Vec2 uiUvMin_{0, 0}, uiUvSize_{1, 1};  // the rectangle a pushed point's uv is taken from
  std::uint64_t frames_ = 0;
};

}  // namespace platform
