#pragma once
// A small GL ES 3.0 renderer (WebGL2-compatible) that reads the scene each frame:
//  - the sky;
//  - every visible mesh renderer, lit per vertex by one directional light plus the sky's ambient
//    light (the faces are flat or finely divided, so per pixel would show nothing more):
//    the material's "_Color" x the mesh's vertex colours x its main texture ("_MainTex",
//    "_BaseMap" or "_Texture"), cross-faded into "_SecondTex" by "_BlendAmount"; the main
//    texture's transform from "_MainTexTiling", "_BaseMap_ST", "_MainTex_ST" or "_Tiling"
//    (x, y scale; z, w offset), the second's from "_SecondTexTiling", both scrolled along v by
//    "_Speed" per second;
//  - the outline of every shown Outline (an inflated back-face hull in its colour);
//  - the live particles of every particle system, as camera-facing quads fading and shrinking
//    over their life;
//  - world text labels, facing the camera; then every canvas: images (their sprite, named ones
//    resolved through the engine's SpriteLibrary) and text labels in the TrueType font with an
//    outline in the contrasting shade, scaled with their node.
// Textures are filtered linearly with mipmaps. Meshes with up to two blend shapes are deformed in
// the vertex shader: a skinned surface uploads nothing when its weights change. Opaque models are
// drawn near to far, and state (program, textures, vertex array) is bound only when it changes.
// A frame that would show the picture already on screen is not drawn (eng::RedrawRule): what
// this renderer reads from the scene, eng::FrameSignature hashes.
// Needs a current GL ES 3.0 context for its whole life (made and destroyed on that thread).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/redraw/redraw_rule.h"
#include "engine/ui/rect.h"

namespace eng {
class Mesh;
class GameObject;
class SkinnedMeshRenderer;
class Texture;
class TextLabel;
struct TextureHandle;
}

namespace platform {

class FontAtlas;

// What the renderer sent to the GL, counted since it was made (a benchmark reads the difference).
struct RenderStats {
  std::uint64_t frames = 0;
  std::uint64_t drawCalls = 0;
  std::uint64_t bytesUploaded = 0;  // vertex, index and texture data
  std::uint64_t skipped = 0;        // frames not drawn: the picture on screen was theirs already
};

struct RendererOptions {
  std::filesystem::path fontFile;  // the TrueType font of every label
  int samples = 4;                 // multisampling; 1 draws straight into the window
  // Try resolving the multisampled picture straight into the window (tested on the first
  // frame). WebGL's drawing buffer never takes it, so the browser says no and copies.
  bool resolveIntoWindow = true;
};

class GlRenderer {
 public:
  // Compiles the programs and bakes the font; throws eng::Error with the driver's log when a
  // shader fails, eng::DataError when the font cannot be read.
  explicit GlRenderer(const RendererOptions& options);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws one frame of the engine's scene into the window's framebuffer (width x height
  // pixels): the models drawn multisampled off screen and resolved into the window (or, where
  // the window's format differs, off screen and then copied), the interface over them.
  // Answers false, sending nothing to the GL, when the frame would show the picture the last
  // drawn one left on screen (eng::RedrawRule); the caller then presents nothing either.
  bool Render(eng::Engine& engine, int width, int height);
  // The window's picture is lost or is to be read back: the next Render draws.
  void Invalidate() { redraw_.Invalidate(); }
  // The GL context was lost: every GL name held is void, and may name something else once the
  // context is back. They are forgotten, not deleted; the renderer is then only fit to destroy.
  void ForgetContext();
  // Binds the last frame's finished picture as the framebuffer to read pixels from.
  void BindResultForReading() const;
  // The models' resolution as a share of the window's (0.1 to 1, default 1): below 1 they are
  // drawn off screen at that size and stretched over the window, and the interface and its text
  // are drawn after that at the window's full resolution, so they stay sharp.
  void SetSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }
  int samples() const { return samples_; }  // what the multisampled target got (1: none)

  // Light travelling along this world direction (normalised when used).
  eng::Vec3 lightDirection{0.4f, -0.77f, 0.5f};
  eng::Color lightColor{0.9f, 0.9f, 0.88f, 1};

  const RenderStats& stats() const { return stats_; }
  int cachedMeshCount() const { return static_cast<int>(meshes_.size()); }
  int cachedTextureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct GpuMesh {
    std::weak_ptr<const eng::Mesh> owner;  // tells a reused address from the same mesh
    std::uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    int shapes = 0;  // blend shapes carried for the vertex shader (0 to kGpuShapes)
  };
  struct GpuTexture {
    std::weak_ptr<const eng::Texture> owner;  // tells a reused address from the same texture
    std::uint64_t version = 0;
    unsigned id = 0;
    bool usable = false;  // false: the pixels did not match the size
  };
  // A texture bound for drawing, and the rectangle of it a sprite covers.
  struct Bound {
    unsigned id = 0;
    eng::Vec2 uvMin{0, 0}, uvMax{1, 1};
  };
  // A skinned surface whose mesh has more shapes than the vertex shader blends: deformed on the
  // CPU, re-uploaded only when its deform stamp or its mesh changes.
  struct GpuSkin {
    std::weak_ptr<const eng::Mesh> mesh;
    std::uint64_t version = 0;
    std::uint64_t stamp = 0;
    GpuMesh gpu;
    std::uint64_t lastUsed = 0;  // frame; entries unused for a while are dropped
  };
  // A lit program and its uniform locations, looked up once at link.
  struct LitProgram {
    unsigned id = 0;
    int mvp = -1, normalMatrix = -1, color = -1, uvMain = -1, uvSecond = -1, blend = -1, weights = -1,
        unlit = -1, toLight = -1, lightColor = -1, ambient = -1;
  };
  struct Draw;

  void DrawSky(eng::Engine& engine, int width, int height);
  // Clears the multisampled target and draws the scene and its particles into it at this size.
  void DrawScenePass(eng::Engine& engine, int width, int height);
  void DrawScene(eng::Engine& engine, int width, int height);  // the sky included
  void DrawParticles(eng::Engine& engine);
  void DrawWorldLabels(eng::Engine& engine);
  void DrawUi(eng::Engine& engine, int width, int height);
  void DrawUiTree(const eng::GameObject& object, float scale, eng::Vec2 nodeScale);
  void PushText(const eng::TextLabel& label, eng::Vec2 anchor, const eng::Rect* box, float pixels, eng::Color color);
  const GpuMesh* Upload(const std::shared_ptr<eng::Mesh>& mesh);
  const GpuMesh* UploadSkin(const eng::SkinnedMeshRenderer& renderer);
  // Fills a mesh's buffers from interleaved vertices; false when the arrays disagree.
  bool Fill(GpuMesh& g, const eng::Mesh& mesh, const std::vector<eng::Vec3>& vertices,
            const std::vector<eng::Vec3>& normals, int shapes);
  void PruneMeshes();
  // Binds only what differs from what is bound (the GL calls cost even when they change nothing).
  void UseProgram(unsigned id);
  void BindVertexArray(unsigned id);
  void BindTexture(int unit, unsigned id);
  void DrawElements(int count);
  void BufferData(unsigned target, std::size_t bytes, const void* data, unsigned usage);
  unsigned Gpu(const std::shared_ptr<eng::Texture>& texture);
  // What a handle shows: its pixels, or its named sprite; an unknown name is logged once and
  // drawn as the "missing" checker.
  Bound Resolve(eng::Engine& engine, const eng::TextureHandle& handle);
  void FlushUi();
  void SetUiTexture(unsigned id);  // flushes the batch when the texture changes
  void PushQuadUv(eng::Vec2 a, eng::Vec2 b, eng::Vec2 uvA, eng::Vec2 uvB, eng::Color color, eng::Color outline);
  void PushTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color color);

  void DrawFrame(eng::Engine& engine, int width, int height);
  void PrepareTarget(int width, int height);
  void RenderScaled(eng::Engine& engine, int width, int height);
  void DiscardMultisampled();  // after a resolve: the multisampled target need not be kept
  void FinishFrame();
  void ReleaseTarget();

  int wantedSamples_ = 4, samples_ = 1;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
  int targetW_ = 0, targetH_ = 0;
  int resolveIntoWindow_ = -1;  // the multisampled picture resolves into the window: 1 yes, 0 no, -1 untried
  float sceneScale_ = 1;
  bool resultInWindow_ = true;  // where the last frame's finished picture is: the window, or resolveFbo_
  bool loggedSamples_ = false;
  LitProgram lit_;
  unsigned flatProgram_ = 0;
  int flatScreen_ = -1, flatDepth_ = -1;
  unsigned boundProgram_ = 0, boundVao_ = 0, boundTextures_[2] = {0, 0};  // reset each frame
  RenderStats stats_;
  eng::RedrawRule redraw_;
  unsigned streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;  // particles, per frame
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned whiteTexture_ = 0, missingTexture_ = 0, particleTexture_ = 0;
  std::unique_ptr<FontAtlas> font_;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const eng::Texture*, GpuTexture> textures_;
  std::unordered_map<const eng::SkinnedMeshRenderer*, GpuSkin> skins_;
  std::set<std::string> reportedMissing_;  // sprite names already logged as unknown
  std::vector<Draw> opaque_, transparent_;  // this frame's models, kept for their capacity
  std::vector<float> scratch_;   // interleaved vertices being built
  std::vector<std::uint32_t> scratchIndices_;
  std::vector<float> uiVerts_;   // x, y, colour rgba, u, v, outline rgba per vertex, triangles
  unsigned uiTexture_ = 0;       // what the pending UI batch samples
  eng::Vec2 uiUvMin_{0, 0}, uiUvSize_{1, 1};  // the pixel rectangle a pushed point's uv is taken from
  eng::Vec2 uiSpriteMin_{0, 0}, uiSpriteMax_{1, 1};  // ... mapped into this part of the texture
  std::uint64_t frames_ = 0;
};

}  // namespace platform
