#include "game/art/block_art.h"

#include "game/art/encounter_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/art/board_art.h"
#include "game/art/encounter_art.h"
#include "game/art/mesh_builder.h"
#include "game/board/gift.h"
#include "game/scrape/block_refs.h"
#include "game/scrape/line_killer.h"
#include "game/ui/animation_gift.h"

namespace {

constexpr float kPi = 3.14159265f;

// The cell of a block: half its width, the seam left between neighbours, and the depths of the
// peeled slab's face, its back, and the body's recessed face before "Fill".
constexpr float kHalfWidth = 0.95f;
constexpr float kSeam = 0.05f;
constexpr float kFrontZ = 0.1f;
constexpr float kSlabBackZ = 0.4f;
constexpr float kBodyFrontZ = 0.7f;
constexpr float kBodyBackZ = 1.6f;
constexpr float kBulgeDepth = 0.25f;  // the face's swell at weight 100
constexpr float kCurlDepth = 0.15f;   // how far the top of the face leans out as it rolls down
constexpr float kPartZ = -0.45f;      // special parts stand in front of the slab

constexpr float kFrontRest = 10;  // the rest weights a block is reset to
constexpr float kBackRest = 90;

struct Kind {
  eng::Color color;
  eng::Color particles;
};
constexpr std::array<Kind, kBlockTypeCount> kKinds{{
    {{0.66f, 0.45f, 0.24f, 1}, {0.80f, 0.60f, 0.35f, 1}},  // Tahta, wood
    {{0.56f, 0.57f, 0.60f, 1}, {0.75f, 0.75f, 0.78f, 1}},  // Tas, stone
    {{0.98f, 0.78f, 0.18f, 1}, {1.00f, 0.90f, 0.40f, 1}},  // Altin, gold
    {{0.55f, 0.88f, 0.98f, 1}, {0.85f, 0.97f, 1.00f, 1}},  // Elmas, diamond
    {{0.10f, 0.70f, 0.40f, 1}, {0.40f, 0.95f, 0.60f, 1}},  // Zumrut, emerald
    {{0.90f, 0.28f, 0.06f, 1}, {1.00f, 0.60f, 0.10f, 1}},  // Lav, lava
    {{0.88f, 0.42f, 0.72f, 1}, {1.00f, 0.70f, 0.88f, 1}},  // HediyeKutusu, gift box
    {{0.42f, 0.26f, 0.14f, 1}, {0.70f, 0.50f, 0.30f, 1}},  // Sandik, chest
    {{0.36f, 0.14f, 0.42f, 1}, {0.65f, 0.35f, 0.75f, 1}},  // Boss
    {{0.24f, 0.25f, 0.30f, 1}, {1.00f, 0.40f, 0.20f, 1}},  // LineKiller
}};

eng::Color Scale(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
eng::Color Mix(eng::Color a, eng::Color b, float t) { return eng::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// A repeatable value in [0, 1) for a lattice point: the textures are the same on every run.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65536.0f;
}

// The pattern of each kind, as a shade of its colour at texel (x, y) of 32 x 32.
eng::Color Texel(BlockType type, eng::Color base, int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float n = Hash(x, y, static_cast<int>(type));
  switch (type) {
    case BlockType::Tahta: {  // grain running across, with a knot of darker rings
      const float grain = 0.5f + 0.5f * std::sin(fy * 0.9f + std::sin(fx * 0.25f) * 2.2f);
      const float ring = std::sin(std::hypot(fx - 22, fy - 10) * 1.3f);
      return Scale(base, 0.78f + 0.22f * grain - (ring > 0.8f ? 0.12f : 0.0f));
    }
    case BlockType::Tas:  // speckled, with coarse blotches
      return Scale(base, 0.82f + 0.18f * n - 0.1f * Hash(x / 4, y / 4, 11));
    case BlockType::Altin: {  // diagonal shine bands
      const float band = std::fmod(fx + fy, 12.0f) / 12.0f;
      return Mix(Scale(base, 0.85f + 0.1f * n), {1, 0.97f, 0.8f, 1}, band < 0.15f ? 0.6f : 0.0f);
    }
    case BlockType::Elmas:
    case BlockType::Zumrut: {  // facets: each 8-texel cell split on its diagonal, one half lit
      const int cx = x % 8, cy = y % 8;
      const bool lit = (cx + cy < 8) == (((x / 8) + (y / 8)) % 2 == 0);
      return Mix(Scale(base, lit ? 1.0f : 0.78f), {1, 1, 1, 1}, (cx == 0 || cy == 0) ? 0.35f : 0.0f);
    }
    case BlockType::Lav: {  // dark crust with glowing veins
      const float vein = std::fabs(std::sin(fx * 0.4f + std::sin(fy * 0.3f) * 3.0f + n * 0.6f));
      return vein < 0.25f ? eng::Color{1.0f, 0.75f, 0.15f, 1} : Scale(base, 0.45f + 0.15f * n);
    }
    default: {  // the special kinds: a plain panel with a lighter rim
      const bool rim = x < 2 || y < 2 || x > 29 || y > 29;
      return Scale(base, rim ? 1.2f : 0.9f + 0.06f * n);
    }
  }
}

// The inside a blade leaves: paler than a dark face, deeper than a bright one, cut with the
// grooves the blades run down it, so a peeled block reads apart from a whole one at a glance.
// Lava glows where it is opened.
eng::Color ScrapedTexel(BlockType type, eng::Color base, int x, int y) {
  const float n = Hash(x, y, static_cast<int>(type) + 17);
  const float light = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
  const eng::Color raw = type == BlockType::Lav ? eng::Color{1.0f, 0.62f, 0.2f, 1}
                         : light > 0.65f        ? Scale(base, 0.6f)
                                                : Mix(base, {1, 1, 1, 1}, 0.38f);
  const int g = x % 5;
  const float groove = g == 0 ? 0.62f : g == 1 ? 0.8f : g == 4 ? 1.08f : 1.0f;
  return Scale(raw, groove * (0.92f + 0.08f * n));
}

// Builds subdivided faces: each face is a corner, two edge vectors and a grid of quads, wound
// clockwise seen from the side it faces (the front-face rule of this left-handed world).
class FaceBuilder {
 public:
  struct Vertex {
    eng::Vec3 position;
    eng::Vec2 uv;
    bool onFace;  // belongs to the face a blend shape moves
  };

  // `corner` is the bottom-left seen from outside, `right` and `up` the face's edges.
  void AddFace(eng::Vec3 corner, eng::Vec3 right, eng::Vec3 up, int columns, int rows, bool onFace) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= columns; ++i) {
        const float u = float(i) / float(columns), v = float(j) / float(rows);
        vertices.push_back({corner + right * u + up * v, {u, v}, onFace});
      }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) {
        const std::uint32_t bl = base + std::uint32_t(j) * stride + std::uint32_t(i);
        const std::uint32_t br = bl + 1, tl = bl + stride, tr = tl + 1;
        indices.insert(indices.end(), {tl, tr, br, tl, br, bl});
      }
  }

  eng::MeshPtr Build(std::string name) const {
    auto mesh = std::make_shared<eng::Mesh>(std::move(name));
    for (const Vertex& v : vertices) {
      mesh->vertices.push_back(v.position);
      mesh->uv.push_back(v.uv);
    }
    mesh->indices = indices;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
  }

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

int Length(const DataOfBlocks& kinds, int kind) {
  if (kind >= static_cast<int>(kinds.list.size())) return 1;
  return std::max(1, kinds.list[static_cast<std::size_t>(kind)].UZUNLUGU_KAC_BLOK);
}

float Bottom(int length) { return -2.0f * float(length) + kSeam; }

eng::MaterialPtr SurfaceMaterial(const std::string& name, const eng::TextureHandle& texture, int length, float shade) {
  auto m = std::make_shared<eng::Material>(name, "Standard");
  m->SetColor({shade, shade, shade, 1});
  m->SetTexture("_Texture", texture);
  m->SetMainTexture(texture);
  m->SetVector("_Tiling", {1, float(length), 0, 0});  // the pattern repeats once per block unit
  return m;
}

eng::MaterialPtr PartMaterial(const std::string& name) {
  auto m = std::make_shared<eng::Material>(name, "Standard");
  m->SetColor({1, 1, 1, 1});  // the vertex colours carry the part's colours
  return m;
}

eng::MeshPtr DynamiteMesh() {
  const eng::Color stick{0.85f, 0.12f, 0.10f, 1};
  MeshBuilder b;
  for (float x : {-0.28f, 0.0f, 0.28f}) b.AddBox({x, 0, 0}, {0.24f, 1.0f, 0.24f}, stick);
  b.AddBox({0, 0.12f, 0}, {0.84f, 0.12f, 0.28f}, {0.2f, 0.2f, 0.22f, 1});                            // the tape
  b.AddBox({0.05f, 0.62f, 0}, {0.05f, 0.3f, 0.05f}, {0.9f, 0.85f, 0.7f, 1}, eng::Euler(0, 0, -20));  // the fuse
  return b.Build("Dynamite");
}

// The two surfaces of a look, at their rest weights.
void AddSurfaces(eng::Scene& scene, eng::GameObject& look, BlockRefs& refs, BlockType type, const std::string& texName,
                 int length) {
  const eng::TextureHandle texture(BlockTexture(type, texName));
  const std::string name = BlockTypeName(type);
  auto& front = scene.CreateObject("Front", &look);
  auto& smrFront = front.AddComponent<eng::SkinnedMeshRenderer>(
      BlockFrontMesh(length), SurfaceMaterial("Block_" + name + "_Front", texture, length, 1.0f));
  smrFront.SetBlendShapeWeight(0, kFrontRest);
  // A peeled kind shows its inside once the slab is gone; the others keep their own face.
  const bool peeled = static_cast<int>(type) <= static_cast<int>(BlockType::Lav);
  const eng::TextureHandle inside = peeled ? eng::TextureHandle(BlockScrapedTexture(type, texName + "_Scraped")) : texture;
  auto& back = scene.CreateObject("Back", &look);
  auto& smrBack = back.AddComponent<eng::SkinnedMeshRenderer>(
      BlockBackMesh(length), SurfaceMaterial("Block_" + name + "_Back", inside, length, peeled ? 1.0f : 0.8f));
  smrBack.SetBlendShapeWeight(0, kBackRest);
  refs.smrFront = eng::Ref<eng::SkinnedMeshRenderer>(smrFront);
  refs.smrBack = eng::Ref<eng::SkinnedMeshRenderer>(smrBack);
}

void AddGift(eng::Scene& scene, eng::GameObject& look, BlockRefs& refs, float middle) {
  auto& root = scene.CreateObject("Gift", &look);
  root.SetLocalPosition({0, middle, kPartZ});
  auto& box = scene.CreateObject("Box", &root);
  auto& renderer = box.AddComponent<eng::MeshRenderer>(GiftMesh(), GiftMaterial());
  box.AddComponent<AnimationGift>();
  auto& gift = root.AddComponent<Gift>();
  gift.renderer = eng::Ref<eng::Renderer>(renderer);
  gift.isOpenNow = true;
  refs.gift = eng::Ref<Gift>(gift);
}

void AddChest(eng::Scene& scene, eng::GameObject& look, BlockRefs& refs, float middle) {
  Chest& chest = BuildChestLook(scene, look);  // without its own gift template it uses the board's
  chest.gameObject().SetLocalPosition({0, middle, kPartZ});
  refs.chest = eng::Ref<Chest>(chest);
}

void AddCharge(eng::Scene& scene, eng::GameObject& look, BlockRefs& refs, float middle) {
  auto& charge = scene.CreateObject("Charge", &look);
  charge.SetLocalPosition({0, middle, kPartZ});
  auto& sticks = scene.CreateObject("Dynamite", &charge);
  sticks.AddComponent<eng::MeshRenderer>(DynamiteMesh(), PartMaterial("Dynamite"));
  auto& lineKiller = charge.AddComponent<LineKiller>();
  lineKiller.setactiveParent = eng::Ref<eng::GameObject>(sticks);
  refs.lineKiller = eng::Ref<LineKiller>(lineKiller);
}

// A kind's 32 x 32 texture, every texel painted from the kind's colour by `texel`.
std::shared_ptr<eng::Texture> PaintedTexture(BlockType type, const std::string& name,
                                             eng::Color (*texel)(BlockType, eng::Color, int, int)) {
  constexpr int kSize = 32;
  auto texture = std::make_shared<eng::Texture>(name, kSize, kSize);
  const eng::Color base = BlockColor(type);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) texture->SetPixel(x, y, texel(type, base, x, y));
  return texture;
}

}  // namespace

eng::Color BlockColor(BlockType type) {
  const int k = static_cast<int>(type);
  return IsBlockType(k) ? kKinds[static_cast<std::size_t>(k)].color : eng::Color{0.5f, 0.5f, 0.5f, 1};
}

eng::Color BlockParticleColor(BlockType type) {
  const int k = static_cast<int>(type);
  return IsBlockType(k) ? kKinds[static_cast<std::size_t>(k)].particles : eng::Color{0.8f, 0.8f, 0.8f, 1};
}

std::shared_ptr<eng::Texture> BlockTexture(BlockType type, const std::string& name) {
  return PaintedTexture(type, name, Texel);
}

std::shared_ptr<eng::Texture> BlockScrapedTexture(BlockType type, const std::string& name) {
  return PaintedTexture(type, name, ScrapedTexel);
}

eng::MeshPtr BlockFrontMesh(int length) {
  const int l = std::max(1, length);
  const float top = -kSeam, bottom = Bottom(l), height = top - bottom, w = 2 * kHalfWidth;
  const float depth = kSlabBackZ - kFrontZ;
  FaceBuilder f;
  const int rows = 8 * l;  // fine enough for the roll and the swell to bend smoothly
  f.AddFace({-kHalfWidth, bottom, kFrontZ}, {w, 0, 0}, {0, height, 0}, 6, rows, true);           // the face
  f.AddFace({-kHalfWidth, top, kFrontZ}, {w, 0, 0}, {0, 0, depth}, 6, 1, false);                 // top
  f.AddFace({kHalfWidth, bottom, kFrontZ}, {0, 0, depth}, {0, height, 0}, 1, rows, false);       // right
  f.AddFace({-kHalfWidth, bottom, kSlabBackZ}, {0, 0, -depth}, {0, height, 0}, 1, rows, false);  // left
  f.AddFace({kHalfWidth, bottom, kFrontZ}, {-w, 0, 0}, {0, 0, depth}, 6, 1, false);              // bottom

  std::vector<eng::Vec3> bulge, peel;
  for (const FaceBuilder::Vertex& v : f.vertices) {
    const float s = v.onFace ? std::sin(kPi * v.uv.x) * std::sin(kPi * v.uv.y) : 0.0f;
    bulge.push_back({0, 0, -kBulgeDepth * s});
    const float up = (v.position.y - bottom) / height;  // 0 at the bottom edge, 1 at the top
    peel.push_back({0, bottom - v.position.y, -kCurlDepth * up});
  }
  eng::MeshPtr mesh = f.Build("BlockFront_L" + std::to_string(l));
  mesh->AddBlendShape("Bulge", std::move(bulge));
  mesh->AddBlendShape("Peel", std::move(peel));
  return mesh;
}

eng::MeshPtr BlockBackMesh(int length) {
  const int l = std::max(1, length);
  const float top = -kSeam, bottom = Bottom(l), height = top - bottom, w = 2 * kHalfWidth;
  const float depth = kBodyBackZ - kBodyFrontZ;
  FaceBuilder f;
  f.AddFace({-kHalfWidth, bottom, kBodyFrontZ}, {w, 0, 0}, {0, height, 0}, 1, l, true);       // the face
  f.AddFace({-kHalfWidth, top, kBodyFrontZ}, {w, 0, 0}, {0, 0, depth}, 1, 1, false);          // top
  f.AddFace({kHalfWidth, bottom, kBodyFrontZ}, {0, 0, depth}, {0, height, 0}, 1, l, false);   // right
  f.AddFace({-kHalfWidth, bottom, kBodyBackZ}, {0, 0, -depth}, {0, height, 0}, 1, l, false);  // left
  f.AddFace({kHalfWidth, bottom, kBodyBackZ}, {-w, 0, 0}, {0, height, 0}, 1, l, false);       // back
  f.AddFace({kHalfWidth, bottom, kBodyFrontZ}, {-w, 0, 0}, {0, 0, depth}, 1, 1, false);       // bottom

  // "Fill" brings every point of the front plane forward to the slab's back.
  std::vector<eng::Vec3> fill;
  for (const FaceBuilder::Vertex& v : f.vertices)
    fill.push_back({0, 0, std::fabs(v.position.z - kBodyFrontZ) < 1e-4f ? kSlabBackZ - kBodyFrontZ : 0.0f});
  eng::MeshPtr mesh = f.Build("BlockBack_L" + std::to_string(l));
  mesh->AddBlendShape("Fill", std::move(fill));
  return mesh;
}

void BuildBlockLooks(eng::Scene& scene, eng::GameObject& typesParent, const DataOfBlocks& kinds,
                     const TextureCollection& textures) {
  for (int k = 0; k < kBlockTypeCount; ++k) {
    const auto type = static_cast<BlockType>(k);
    const int length = Length(kinds, k);
    const float middle = -float(length);  // the height of the block's centre
    const std::string texName =
        k < static_cast<int>(textures.textures.size()) && !textures.textures[std::size_t(k)].empty()
            ? textures.textures[std::size_t(k)]
            : BlockTypeName(type);
    auto& look = scene.CreateObject(BlockTypeName(type), &typesParent);
    auto& refs = look.AddComponent<BlockRefs>();
    refs.particleColor = BlockParticleColor(type);
    // The boss look's first child is where the pile strikes from: just inside the boss row.
    if (type == BlockType::Boss) scene.CreateObject("StrikePoint", &look).SetLocalPosition({0, -0.6f, 0});
    AddSurfaces(scene, look, refs, type, texName, length);
    if (type == BlockType::HediyeKutusu) AddGift(scene, look, refs, middle);
    if (type == BlockType::Sandik) AddChest(scene, look, refs, middle);
    if (type == BlockType::LineKiller) AddCharge(scene, look, refs, middle);
    look.SetActive(k == 0);
  }
}

void BuildBlockLookPlaces(eng::Scene& scene, eng::GameObject& typesParent) {
  for (int k = 0; k < kBlockTypeCount; ++k)
    scene.CreateObject(BlockTypeName(static_cast<BlockType>(k)), &typesParent).SetActive(false);
}
