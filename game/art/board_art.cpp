/*
 * Builds the board's meshes and materials in code, from coloured boxes and a single quad. Each
 * mesh function collects its parts in a local MeshBuilder, and a matching material function
 * supplies the surface. The scraper alone varies by level: its size, tooth count and extra parts
 * all follow from the clamped level, and its material brings the level's hue. No results are kept
 * here between calls, so callers that want to share a mesh or material must hold on to it.
 */
#include "game/art/board_art.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/art/mesh_builder.h"

namespace {

// One hue per level, stepping round the colour wheel so that neighbours differ.
constexpr std::array<eng::Color, kScraperModelCount> kLevelColors{{
    {0.62f, 0.64f, 0.68f, 1},  // 1 steel
    {0.30f, 0.75f, 0.35f, 1},  // 2 green
    {0.25f, 0.55f, 0.95f, 1},  // 3 blue
    {0.95f, 0.80f, 0.20f, 1},  // 4 yellow
    {0.90f, 0.45f, 0.15f, 1},  // 5 orange
    {0.85f, 0.20f, 0.25f, 1},  // 6 red
    {0.65f, 0.30f, 0.85f, 1},  // 7 purple
    {0.20f, 0.80f, 0.80f, 1},  // 8 cyan
    {0.95f, 0.45f, 0.70f, 1},  // 9 pink
    {1.00f, 0.85f, 0.45f, 1},  // 10 gold
}};

constexpr eng::Color kBody{1, 1, 1, 1};            // takes the level colour
constexpr eng::Color kBlade{0.85f, 0.88f, 0.92f, 1};
constexpr eng::Color kTooth{0.70f, 0.72f, 0.76f, 1};
constexpr eng::Color kTrim{0.35f, 0.35f, 0.38f, 1};

// Keeps the colour table index in range: level 0 or below counts as 1, and a level past the last
// model counts as the last.
int ClampLevel(int level) { return std::clamp(level, 1, kScraperModelCount); }

// Makes a new material per call, so recolouring one object's material leaves the others alone.
eng::MaterialPtr Standard(const std::string& name, eng::Color color) {
  auto m = std::make_shared<eng::Material>(name, "Standard");
  m->SetColor(color);
  return m;
}

}  // namespace

eng::Color ScraperColor(int level) { return kLevelColors[static_cast<std::size_t>(ClampLevel(level) - 1)]; }

// Parts accumulate with level: fins from 4, a crest from 7 and crown points from 10, so a level 10
// scraper carries all three.
eng::MeshPtr ScraperModelMesh(int level) {
  const int l = ClampLevel(level);
  const float bladeWidth = 1.0f + 0.05f * float(l);
  MeshBuilder b;
  b.AddBox({0, 0.42f, 0}, {0.62f + 0.03f * float(l), 0.42f, 0.42f}, kBody);  // the grip
  b.AddBox({0, 0.18f, 0}, {bladeWidth * 0.9f, 0.08f, 0.3f}, kTrim);          // the collar
  b.AddBox({0, -0.08f, 0}, {bladeWidth, 0.45f, 0.1f}, kBlade);                // the blade
  const int teeth = l + 1;
  const float pitch = bladeWidth / float(teeth);
  // A box turned 45 degrees is about 1.41 times as wide, so 0.7 of the pitch becomes 0.99 and
  // neighbouring teeth don't overlap. Level 1 has 2 teeth at pitch 0.525, capped to 0.16; level 10
  // has 11 at pitch 0.136, giving about 0.095.
  const float tooth = std::min(0.16f, pitch * 0.7f);
  for (int i = 0; i < teeth; ++i) {
    const float x = -bladeWidth * 0.5f + pitch * (float(i) + 0.5f);
    // The blade ends at y = -0.305, so roughly the lower half of each diamond shows as a point.
    b.AddBox({x, -0.31f, 0}, {tooth, tooth, 0.08f}, kTooth, eng::Euler(0, 0, 45));
  }
  if (l >= 4) {  // side fins
    for (float side : {-1.0f, 1.0f})
      b.AddBox({side * (bladeWidth * 0.5f + 0.07f), 0.0f, 0}, {0.12f, 0.5f + 0.03f * float(l - 4), 0.16f}, kBody);
  }
  if (l >= 7) b.AddBox({0, 0.72f, 0}, {0.26f, 0.26f, 0.26f}, kBody, eng::Euler(0, 45, 0));  // crest
  if (l >= 10) {  // crown points
    for (float side : {-1.0f, 1.0f}) b.AddBox({side * 0.22f, 0.72f, 0}, {0.1f, 0.22f, 0.1f}, kBody);
  }
  return b.Build("ScraperModel_L" + std::to_string(l));
}

eng::MaterialPtr ScraperMaterial(int level) {
  const int l = ClampLevel(level);
  return Standard("Scraper_L" + std::to_string(l), ScraperColor(l));
}

eng::Color ScraperOutlineColor() { return {1.0f, 0.95f, 0.4f, 1}; }

eng::MeshPtr GiftMesh() {
  const eng::Color paper{0.85f, 0.20f, 0.35f, 1};
  const eng::Color ribbon{1.0f, 0.85f, 0.25f, 1};
  MeshBuilder b;
  b.AddBox({0, -0.1f, 0}, {0.9f, 0.75f, 0.9f}, paper);       // the box
  b.AddBox({0, 0.32f, 0}, {1.0f, 0.18f, 1.0f}, paper);       // the lid
  // The bands are 1.02 long against the lid's 1.0, which leaves them 0.01 proud on each side
  // instead of flush with its faces.
  b.AddBox({0, 0.05f, 0}, {0.16f, 1.08f, 1.02f}, ribbon);    // ribbon, one way
  b.AddBox({0, 0.05f, 0}, {1.02f, 1.08f, 0.16f}, ribbon);    // ribbon, the other
  for (float side : {-1.0f, 1.0f})                           // the bow
    b.AddBox({side * 0.14f, 0.52f, 0}, {0.24f, 0.16f, 0.12f}, ribbon, eng::Euler(0, 0, side * 30));
  return b.Build("Gift");
}

// White, because the vertex colours already hold the paper and ribbon colours.
eng::MaterialPtr GiftMaterial() { return Standard("Gift", {1, 1, 1, 1}); }

eng::MeshPtr CellMesh(float width) {
  MeshBuilder b;
  b.AddBox({0, 0, 0}, {width, width, 0.1f}, {0.22f, 0.26f, 0.34f, 1});
  // Spans z from -0.07 to -0.05, resting on the plate's front face; the depths stay fixed whatever
  // the width.
  b.AddBox({0, 0, -0.06f}, {width * 0.86f, width * 0.86f, 0.02f}, {0.30f, 0.35f, 0.45f, 1});  // the inset
  return b.Build("Cell");
}

eng::MaterialPtr CellMaterial() { return Standard("Cell", {1, 1, 1, 1}); }

eng::MeshPtr TrashBinMesh() {
  const eng::Color bin{0.45f, 0.48f, 0.52f, 1};
  MeshBuilder b;
  b.AddBox({0, -0.1f, 0}, {1.1f, 1.2f, 0.8f}, bin);                       // the bin
  b.AddBox({0, 0.56f, 0}, {1.25f, 0.14f, 0.9f}, {0.35f, 0.37f, 0.40f, 1});  // the lid
  b.AddBox({0, 0.7f, 0}, {0.4f, 0.1f, 0.2f}, {0.30f, 0.32f, 0.35f, 1});     // the handle
  return b.Build("TrashBin");
}

eng::MaterialPtr TrashBinMaterial() { return Standard("TrashBin", {1, 1, 1, 1}); }

eng::MeshPtr TrashIconMesh() {
  MeshBuilder b;
  b.AddQuad({0, 0, 0}, {0.8f, 0.8f}, {1, 1, 1, 1});
  return b.Build("TrashIcon");
}

// The quad is plain white, so the tint and the caller's alpha come from here; alpha is passed on
// unclamped.
eng::MaterialPtr TrashIconMaterial(float alpha) {
  auto m = std::make_shared<eng::Material>("TrashIcon", "Sprite");
  m->SetColor({1, 0.4f, 0.35f, alpha});
  m->SetMainTexture(eng::TextureHandle("Icon_Trash"));
  return m;
}
