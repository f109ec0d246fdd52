#pragma once
// A TrueType font baked into a glyph atlas with stb_truetype: printable ASCII, Latin-1 and the
// Turkish letters, rasterised once at kBakePixels: the glyph's coverage in alpha, its outline
// (the coverage widened by kOutline texels) in red, with room round each glyph for both. Lays text out into quads in pixels; knows nothing of GL (the renderer
// uploads `texture`).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace platform {

class FontAtlas {
 public:
  static constexpr float kBakePixels = 64;  // em height the glyphs are rasterised at
  static constexpr int kPadding = 6;        // texels of space round each glyph (outline + mipmaps)
  static constexpr float kOutline = 4;      // texels the outline (the red channel) reaches out

  // Loads and bakes the font file; throws eng::DataError naming the file when it cannot.
  explicit FontAtlas(const std::filesystem::path& file);
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  struct Quad {
    eng::Vec2 min, max;      // pixels, y up, relative to the text's top-left at (0, 0)
    eng::Vec2 uvMin, uvMax;  // in the atlas, v up
  };
  struct Layout {
    std::vector<Quad> quads;
    float width = 0;   // the widest line, pixels
    float height = 0;  // all lines, pixels
  };
  // Lays out UTF-8 text ('\n' breaks lines) with an em of `pixels`, each line aligned by
  // `column` (0 left, 1 centre, 2 right) inside the widest. A character the font lacks shows
  // as '?'; malformed UTF-8 bytes count as one unknown character each.
  Layout LayOut(const std::string& text, float pixels, int column) const;

  const std::shared_ptr<eng::Texture>& texture() const { return texture_; }
  float lineHeight(float pixels) const;  // distance between baselines at that em

 private:
  struct Glyph {
    std::uint32_t codepoint;
    float advance;          // at the bake size
    eng::Vec2 offMin, offMax;  // quad relative to the pen, bake size, y down
    eng::Vec2 uvMin, uvMax;
  };
  const Glyph* Find(std::uint32_t codepoint) const;

  std::vector<unsigned char> file_;
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  std::shared_ptr<eng::Texture> texture_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the bake size
  struct Kerning;
  std::unique_ptr<Kerning> kerning_;
};

}  // namespace platform
