// shavings-icon: draws the game's icon (for the desktop entry and the packages) with the game's
// own icon painter: a scraper tier picture on the game's blue, as a square PNG.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/atomic_file.h"
#include "game/art/icon_atlas.h"
#include "game/level/level_render.h"

#ifndef SHAVINGS_VERSION
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

constexpr const char* kPicture = "ScraperIcon6";

// The picture's rectangle of the atlas scaled onto a size x size back (nearest texel; the atlas
// pictures are drawn larger than the icon sizes asked for), blended over the colour.
LevelImage Compose(const IconAtlas& atlas, const eng::Sprite& sprite, int size) {
  const eng::Texture& t = *atlas.texture;
  LevelImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  const float back[3] = {0.16f, 0.42f, 0.78f};
  const float margin = 0.08f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // (u, v) over the picture, v up; the image's rows run from the top.
      const float fx = (float(x) + 0.5f) / float(size), fy = 1 - (float(y) + 0.5f) / float(size);
      const float px = (fx - margin) / (1 - 2 * margin), py = (fy - margin) / (1 - 2 * margin);
      float rgba[4] = {0, 0, 0, 0};
      if (px >= 0 && px < 1 && py >= 0 && py < 1) {
        const float u = sprite.uvMin.x + px * (sprite.uvMax.x - sprite.uvMin.x);
        const float v = sprite.uvMin.y + py * (sprite.uvMax.y - sprite.uvMin.y);
        const int tx = std::clamp(int(u * float(t.width)), 0, t.width - 1);
        const int ty = std::clamp(int(v * float(t.height)), 0, t.height - 1);  // pixel rows from the bottom
        const std::size_t i = (static_cast<std::size_t>(ty) * t.width + tx) * 4;
        for (int k = 0; k < 4; ++k) rgba[k] = float(t.pixels[i + k]) / 255.0f;
      }
      for (int k = 0; k < 3; ++k) {
        const float c = rgba[k] * rgba[3] + back[k] * (1 - rgba[3]);
        image.rgb[(static_cast<std::size_t>(y) * size + x) * 3 + k] = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("shavings-icon %s\n", SHAVINGS_VERSION);
    return 0;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::puts("usage: shavings-icon FILE.png [SIZE]   the game's icon, SIZE x SIZE pixels (16 to 1024, default 256)");
    return 0;
  }
  int size = 256;
  if (args.empty() || args.size() > 2 || args[0].empty() || args[0][0] == '-' ||
      (args.size() == 2 && (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].empty() ||
                            args[1].size() > 4 || (size = std::stoi(args[1])) < 16 || size > 1024))) {
    std::fputs("usage: shavings-icon FILE.png [SIZE]   (SIZE from 16 to 1024)\n", stderr);
    return 2;
  }
  try {
    PaintGameIcons();
    const IconAtlas& atlas = GameIcons();
    const auto it = atlas.sprites.find(kPicture);
    if (it == atlas.sprites.end() || !atlas.texture || atlas.texture->pixels.empty()) {
      std::fprintf(stderr, "shavings-icon: the icon painter has no %s picture\n", kPicture);
      return 1;
    }
    const std::vector<std::uint8_t> png = EncodePng(Compose(atlas, it->second, size));
    const std::string error = eng::WriteFileAtomically(args[0], std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!error.empty()) {
      std::fprintf(stderr, "shavings-icon: %s: cannot be written: %s\n", args[0].c_str(), error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
