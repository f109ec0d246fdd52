#pragma once
// A texture: an RGBA8 image in memory (made procedurally or loaded), or just an asset name the
// renderer resolves through the engine's SpriteLibrary (sprite_library.h). Header-only on purpose: screen-space images hold textures too, and the UI
// library does not link the render one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/math.h"

namespace eng {

class Texture {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, row by row from the bottom row up

  Texture() = default;
  // A width x height texture filled with `fill`. Negative sizes are a DataError.
  Texture(std::string textureName, int w, int h, Color fill = {1, 1, 1, 1})
      : name(std::move(textureName)) {
    if (w < 0 || h < 0)
      throw DataError("texture '" + name + "' has a negative size " + std::to_string(w) + "x" +
                      std::to_string(h));
    width = w;
    height = h;
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(x, y, fill);
  }

  // Checked pixel access: outside the image is an IndexError.
  Color GetPixel(int x, int y) const {
    const std::size_t i = Offset(x, y);
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
  }
  void SetPixel(int x, int y, Color c) {
    const std::size_t i = Offset(x, y);
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
    ++version_;
  }
  // Bumped by SetPixel; a renderer re-uploads when it differs from what it uploaded.
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }  // after writing `pixels` directly

 private:
  std::size_t Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
      throw IndexError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside texture '" +
                       name + "' of " + std::to_string(width) + "x" + std::to_string(height));
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
      throw DataError("texture '" + name + "' pixel buffer does not match its size");
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  static std::uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
  std::uint64_t version_ = 0;
};

// What a material slot or an image shows: an in-memory texture, or an asset name.
// The texture wins when both are set; an empty handle shows nothing.
struct TextureHandle {
  std::shared_ptr<Texture> texture;
  std::string assetName;

  TextureHandle() = default;
  TextureHandle(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
  TextureHandle(std::string asset) : assetName(std::move(asset)) {}
  TextureHandle(const char* asset) : assetName(asset) {}

  bool empty() const { return !texture && assetName.empty(); }
  const std::string& name() const { return texture ? texture->name : assetName; }
  // Same texture object, or (both without one) the same asset name.
  friend bool operator==(const TextureHandle& a, const TextureHandle& b) {
    if (a.texture || b.texture) return a.texture == b.texture;
    return a.assetName == b.assetName;
  }
};

}  // namespace eng
