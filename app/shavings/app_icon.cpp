/*
 * Turns one picture of the game's icon atlas into a square, opaque icon, either as pixels in
 * memory or as a PNG file. GameIconRgba checks the size, has the atlas painted, finds the picture
 * and hands it to Compose, which samples and blends it pixel by pixel. WriteGameIconPng starts
 * from those same pixels, drops the alpha, encodes the rest and writes the file.
 */
#include "app_icon.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/atomic_file.h"
#include "engine/base/errors.h"
#include "game/art/icon_atlas.h"
#include "game/level/level_render.h"

namespace {

constexpr const char* kPicture = "ScraperIcon6";

// The picture's rectangle of the atlas scaled onto a size x size back (nearest texel; the atlas
// pictures are drawn larger than the icon sizes asked for), blended over the game's blue.
std::vector<std::uint8_t> Compose(const eng::Texture& t, const eng::Sprite& sprite, int size) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
  const float back[3] = {0.16f, 0.42f, 0.78f};
  const float margin = 0.08f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // (u, v) over the picture, v up; the icon's rows run from the top.
      const float fx = (float(x) + 0.5f) / float(size), fy = 1 - (float(y) + 0.5f) / float(size);
      // Rescales so that the picture fills the middle 84%. With size 256 the margin is 20.48
      // pixels: column 19 gives px = -0.005 and stays background, column 20 gives px just above 0
      // and is the picture's first.
      const float px = (fx - margin) / (1 - 2 * margin), py = (fy - margin) / (1 - 2 * margin);
      // Stays transparent in the margin, where the blend below then yields the plain background.
      float rgba[4] = {0, 0, 0, 0};
      if (px >= 0 && px < 1 && py >= 0 && py < 1) {
        const float u = sprite.uvMin.x + px * (sprite.uvMax.x - sprite.uvMin.x);
        const float v = sprite.uvMin.y + py * (sprite.uvMax.y - sprite.uvMin.y);
        // The clamp keeps the index inside the texture when a coordinate rounds up to its far
        // edge.
        const int tx = std::clamp(int(u * float(t.width)), 0, t.width - 1);
        const int ty = std::clamp(int(v * float(t.height)), 0, t.height - 1);  // texture rows from the bottom
        const std::size_t i = (static_cast<std::size_t>(ty) * t.width + tx) * 4;
        for (int k = 0; k < 4; ++k) rgba[k] = float(t.pixels[i + k]) / 255.0f;
      }
      const std::size_t o = (static_cast<std::size_t>(y) * size + x) * 4;
      // Blends with straight alpha, and the added 0.5 rounds to the nearest byte: red 1 at alpha
      // 0.5 over 0.16 gives 0.58, stored as 148.
      for (int k = 0; k < 3; ++k)
        out[o + k] = static_cast<std::uint8_t>(std::clamp(rgba[k] * rgba[3] + back[k] * (1 - rgba[3]), 0.0f, 1.0f) * 255.0f + 0.5f);
      out[o + 3] = 255;
    }
  return out;
}

}  // namespace

std::vector<std::uint8_t> GameIconRgba(int size) {
  if (size < 16 || size > 1024) throw eng::Error("an icon size from 16 to 1024 pixels, not " + std::to_string(size));
  // Must come before the lookup, which needs the atlas filled.
  PaintGameIcons();
  const IconAtlas& atlas = GameIcons();
  const auto it = atlas.sprites.find(kPicture);
  if (it == atlas.sprites.end() || !atlas.texture || atlas.texture->pixels.empty())
    throw eng::Error(std::string("the icon painter has no ") + kPicture + " picture");
  return Compose(*atlas.texture, it->second, size);
}

void WriteGameIconPng(const std::filesystem::path& file, int size) {
  const std::vector<std::uint8_t> rgba = GameIconRgba(size);
  // LevelImage takes three bytes a pixel; dropping the alpha loses nothing, since Compose sets it
  // to 255 everywhere.
  LevelImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  for (std::size_t i = 0, n = static_cast<std::size_t>(size) * size; i < n; ++i)
    for (int k = 0; k < 3; ++k) image.rgb[i * 3 + k] = rgba[i * 4 + k];
  const std::vector<std::uint8_t> png = EncodePng(image);
  // The writer reports failure as text, empty on success, so it is turned into an exception here.
  const std::string error =
      eng::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!error.empty()) throw eng::Error(file.string() + ": cannot be written: " + error);
}
