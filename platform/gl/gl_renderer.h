#pragma once
// A small GL ES 3.0 renderer that reads the scene each frame: the sky, every visible mesh
// renderer (one directional light plus the sky's ambient light, the material's "_Color" times
// the mesh's vertex colours), then every screen-space Image and TextLabel, canvas by canvas.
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

 private:
  struct GpuMesh {
    std::weak_ptr<const eng::Mesh> owner;  // tells a reused address from the same mesh
    std::uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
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
  void FlushUi();
  void PushQuad(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, eng::Color color);
  void PushTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color color);

  unsigned litProgram_ = 0, flatProgram_ = 0;
  unsigned streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;  // skinned meshes, rebuilt per draw
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::vector<float> scratch_;   // interleaved vertices being built
  std::vector<float> uiVerts_;   // x, y, r, g, b, a per vertex, triangles
  std::uint64_t frames_ = 0;
};

}  // namespace platform
