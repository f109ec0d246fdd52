/*
 * Bakes a fixed set of characters from a TrueType file into one texture and lays text out as quads
 * over it. The constructor rasterises and packs the glyphs, widens their coverage for the outline,
 * writes the pixels and fills a sorted glyph list. LayOut then decodes UTF-8, looks each character
 * up with Find and places it with kerning, all scaled from the baked size. The font's bytes stay
 * in memory, because kerning is still read from them at layout time.
 */
#include "platform/gl/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/base/errors.h"

namespace platform {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;

// The characters baked: printable ASCII, Latin-1 letters and the Turkish ones beyond it.
std::vector<int> Codepoints() {
  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
  // After the six Turkish letters come the ellipsis and the bullet.
  for (int c : {0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F, 0x2026, 0x2022}) cps.push_back(c);
  return cps;
}

// The next code point of UTF-8 text; a malformed byte answers 0xFFFD and moves on by one.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
  // sequence.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // Also catches a sequence cut off by the end of the text, before its missing bytes are read.
  if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits, and each following byte adds six: C4 9E gives 4,
  // then 4 * 64 + 0x1E = 0x11E.
  std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + std::size_t(k) >= s.size() || (b(i + std::size_t(k)) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh on
      // the next call.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + std::size_t(k)) & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

}  // namespace

// What LayOut needs to look up kerning pairs: the parsed font, which points into file_, and the
// factor from font units to baked pixels.
struct FontAtlas::Kerning {
  stbtt_fontinfo info;
  float scale;
};

FontAtlas::FontAtlas(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::DataError("cannot read the font " + file.string());
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  kerning_ = std::make_unique<Kerning>();
  // The empty check must come first, as stb_truetype reads the header without being told the
  // length.
  if (file_.empty() || !stbtt_InitFont(&kerning_->info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0)))
    throw eng::DataError("the font " + file.string() + " is not a TrueType font");
  kerning_->scale = stbtt_ScaleForMappingEmToPixels(&kerning_->info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&kerning_->info, &ascent, &descent, &gap);
  ascent_ = float(ascent) * kerning_->scale;
  // Negative for a font that reaches below the baseline, which is why lineHeight subtracts it.
  descent_ = float(descent) * kerning_->scale;
  lineGap_ = float(gap) * kerning_->scale;

  std::vector<unsigned char> coverage(std::size_t(kAtlasWidth) * kAtlasHeight, 0);
  std::vector<int> cps = Codepoints();
  std::vector<stbtt_packedchar> packed(cps.size());
  stbtt_pack_context pack;
  // Twice the padding is left between glyphs, so two neighbours can each grow by kPadding without
  // overlapping.
  if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, kAtlasHeight, 0, kPadding * 2, nullptr))
    throw eng::DataError("cannot pack the font " + file.string());
  stbtt_pack_range range{};
  // The same em-based scale as kerning_->scale, so the glyphs agree with the line metrics and
  // kerning.
  range.font_size = STBTT_POINT_SIZE(kBakePixels);  // an em of kBakePixels
  range.array_of_unicode_codepoints = cps.data();
  range.num_chars = int(cps.size());
  range.chardata_for_range = packed.data();
  const int ok = stbtt_PackFontRanges(&pack, file_.data(), 0, &range, 1);
  stbtt_PackEnd(&pack);
  if (!ok) throw eng::DataError("the font " + file.string() + " does not fit its atlas");

  // Coverage as alpha, and in red the coverage widened by kOutline texels (a separable max: the
  // text shader draws the outline from it without sampling round each pixel). Rows flipped so
  // v runs up like every texture here.
  std::vector<unsigned char> wide(coverage.size()), grown(coverage.size());
  const int r = int(kOutline);
  // First pass: each texel takes the largest coverage within r along its row, clipped at the atlas
  // edges.
  for (int y = 0; y < kAtlasHeight; ++y) {
    const unsigned char* row = &coverage[std::size_t(y) * kAtlasWidth];
    for (int x = 0; x < kAtlasWidth; ++x) {
      unsigned char m = 0;
      for (int k = std::max(0, x - r); k <= std::min(kAtlasWidth - 1, x + r); ++k) m = std::max(m, row[k]);
      wide[std::size_t(y) * kAtlasWidth + std::size_t(x)] = m;
    }
  }
  // The second pass runs down the columns of the first one's result, not of the raw coverage, so
  // together they cover a full square of side 2r + 1.
  for (int y = 0; y < kAtlasHeight; ++y)
    for (int x = 0; x < kAtlasWidth; ++x) {
      unsigned char m = 0;
      for (int k = std::max(0, y - r); k <= std::min(kAtlasHeight - 1, y + r); ++k)
        m = std::max(m, wide[std::size_t(k) * kAtlasWidth + std::size_t(x)]);
      grown[std::size_t(y) * kAtlasWidth + std::size_t(x)] = m;
    }
  texture_ = std::make_shared<eng::Texture>();
  texture_->name = "Font:" + file.filename().string();
  texture_->width = kAtlasWidth;
  texture_->height = kAtlasHeight;
  texture_->pixels.resize(std::size_t(kAtlasWidth) * kAtlasHeight * 4);
  for (int y = 0; y < kAtlasHeight; ++y)
    for (int x = 0; x < kAtlasWidth; ++x) {
      const std::size_t from = std::size_t(y) * kAtlasWidth + std::size_t(x);
      // The packer's row 0 is the top one, and it lands in row 1023 here.
      const std::size_t o = (std::size_t(kAtlasHeight - 1 - y) * kAtlasWidth + std::size_t(x)) * 4;
      texture_->pixels[o] = grown[from];
      texture_->pixels[o + 1] = texture_->pixels[o + 2] = 255;
      texture_->pixels[o + 3] = coverage[from];
    }
  texture_->MarkChanged();

  for (std::size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // Boxes without width are left out, except the space, which is kept for its advance.
    if (cps[i] != ' ' && p.x1 <= p.x0) continue;  // not in the font
    // Each glyph's box grows by the padding, so the outline drawn round it stays inside.
    const float pad = float(kPadding);
    Glyph g;
    g.codepoint = std::uint32_t(cps[i]);
    g.advance = p.xadvance;
    // These offsets still have y running down from the baseline, as stb gives them; LayOut turns
    // them over.
    g.offMin = {p.xoff - pad, p.yoff - pad};
    g.offMax = {p.xoff2 + pad, p.yoff2 + pad};
    const float x0 = float(p.x0) - pad, x1 = float(p.x1) + pad, y0 = float(p.y0) - pad, y1 = float(p.y1) + pad;
    // Follows the row flip, so the box's bottom edge becomes the smaller v: y1 = 256 gives 1 - 256
    // / 1024 = 0.75.
    g.uvMin = {x0 / kAtlasWidth, 1.0f - y1 / kAtlasHeight};
    g.uvMax = {x1 / kAtlasWidth, 1.0f - y0 / kAtlasHeight};
    glyphs_.push_back(g);
  }
  // Find's binary search depends on this order.
  std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
}

// Defined here, where Kerning is a complete type, because destroying kerning_ needs that.
FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph* FontAtlas::Find(std::uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
  return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

float FontAtlas::lineHeight(float pixels) const { return (ascent_ - descent_ + lineGap_) * pixels / kBakePixels; }

// Works in two passes: the first places every line from x = 0 and notes its width, the second
// shifts lines once the widest is known. The top of the text is y = 0 and lines go down into
// negative y.
FontAtlas::Layout FontAtlas::LayOut(const std::string& text, float pixels, int column) const {
  Layout out;
  const float s = pixels / kBakePixels;
  const float line = lineHeight(pixels);
  // A line's quads are the half-open range from first to last, which is empty for a blank line.
  struct Line {
    std::size_t first, last;
    float width;
  };
  std::vector<Line> lines;
  float pen = 0;
  std::size_t lineStart = 0;
  std::uint32_t previous = 0;
  const Glyph* unknown = Find('?');
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      lines.push_back({lineStart, out.quads.size(), pen});
      lineStart = out.quads.size();
      pen = 0;
      // No kerning is applied across a line break.
      previous = 0;
      continue;
    }
    const Glyph* g = Find(cp);
    // A character outside the atlas is drawn as '?', or skipped without advancing if that is
    // absent too.
    if (!g) g = unknown;
    if (!g) continue;
    if (previous)
      pen += float(stbtt_GetCodepointKernAdvance(&kerning_->info, int(previous), int(g->codepoint))) *
             kerning_->scale * s;
    previous = g->codepoint;
    if (g->codepoint != ' ') {
      // lines holds the finished lines only, so its size is the current line's index; the first
      // baseline sits one ascent below the top.
      const float baseline = -ascent_ * s - float(lines.size()) * line;
      out.quads.push_back({{pen + g->offMin.x * s, baseline - g->offMax.y * s},
                           {pen + g->offMax.x * s, baseline - g->offMin.y * s},
                           g->uvMin,
                           g->uvMax});
    }
    pen += g->advance * s;
  }
  // Closes the last line, which no newline ends. Empty text therefore still has one line, with
  // width 0 and a line's height.
  lines.push_back({lineStart, out.quads.size(), pen});
  for (const Line& l : lines) out.width = std::max(out.width, l.width);
  // The gap counts only between lines, so the one after the last is taken off.
  out.height = line * float(lines.size()) - lineGap_ * s;
  for (const Line& l : lines) {
    // 1 centres, 2 aligns right and any other value leaves the line at the left: a line of 60 in a
    // width of 100 moves by 20 or 40.
    const float shift = column == 1 ? (out.width - l.width) * 0.5f : column == 2 ? out.width - l.width : 0;
    for (std::size_t q = l.first; q < l.last; ++q) {
      out.quads[q].min.x += shift;
      out.quads[q].max.x += shift;
    }
  }
  return out;
}

}  // namespace platform
