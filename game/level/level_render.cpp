/*
 * Paints a table of kind numbers into an RGB buffer in memory and turns that buffer into a PNG
 * file. RenderLevel first works out the whole layout and refuses an oversized picture, and only
 * then creates a Canvas and draws the title, the numbered grid and the legend on it. All drawing
 * ends in Canvas::Fill, which clips to the image. EncodePng and WriteLevelPng build on the
 * finished image and hold no state of their own.
 */
#include "game/level/level_render.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/base/errors.h"
#include "game/level/level_file.h"
#include "game/scrape/block_type.h"

// The PNG writer is compiled here, static, so it cannot clash with another copy in the program.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// One colour per BlockType, chosen to be told apart at a glance.
constexpr std::array<Rgb, kBlockTypeCount> kKindColors = {{
    {166, 112, 60},   // Tahta: wood brown
    {128, 132, 140},  // Tas: stone grey
    {232, 190, 40},   // Altin: gold
    {150, 225, 245},  // Elmas: diamond pale cyan
    {24, 168, 96},    // Zumrut: emerald green
    {230, 76, 20},    // Lav: lava orange-red
    {226, 70, 176},   // HediyeKutusu: gift pink
    {92, 52, 22},     // Sandik: chest dark brown
    {118, 44, 170},   // Boss: purple
    {20, 20, 24},     // LineKiller: charge black
}};
constexpr Rgb kEmpty{54, 54, 58};
// Pure magenta is not used by any kind above, so a cell with an unknown number stands out from the
// real blocks.
constexpr Rgb kUnknown{255, 0, 255};
constexpr Rgb kBackground{246, 244, 238};
constexpr Rgb kInk{40, 40, 44};
constexpr Rgb kFaint{130, 130, 136};

// 5 x 7 glyphs, row by row, '#' for ink.
struct Glyph {
  // Letters are stored as capitals only; GlyphOf converts its argument before it compares.
  char c;
  const char* rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

// Lower case letters are drawn with the capital glyphs. The cast to unsigned char is needed
// because toupper is undefined for negative values, which a plain char can hold for non-ASCII
// bytes. A character without a glyph, such as a space, gives null, and Text leaves a gap for it.
const Glyph* GlyphOf(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs)
    if (g.c == u) return &g;
  return nullptr;
}

// Owns the image while it is being drawn. Take moves the pixels out, so it must be the last call
// on a canvas.
class Canvas {
 public:
  Canvas(int width, int height) : image_{width, height, {}} {
    image_.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    Fill(0, 0, width, height, kBackground);
  }

  void Fill(int x, int y, int w, int h, Rgb c) {
    // The rectangle is cut to the image before any pixel is written. With x = -3 and w = 5, only
    // pixel columns 0 and 1 are painted, and a rectangle wholly outside leaves the loops without a
    // pass.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, image_.width), y1 = std::min(y + h, image_.height);
    for (int yy = y0; yy < y1; ++yy)
      for (int xx = x0; xx < x1; ++xx) {
        // Pixels lie row by row without padding, three bytes each, which is the layout EncodePng
        // describes to the PNG writer with its stride of width * 3.
        std::uint8_t* p = &image_.rgb[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(xx)) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
  }

  // Text in the 5 x 7 font, each pixel `scale` pixels wide, 1 pixel of space between glyphs.
  void Text(int x, int y, std::string_view text, int scale, Rgb c) {
    for (char ch : text) {
      if (const Glyph* g = GlyphOf(ch))
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g->rows[row][col] == '#') Fill(x + col * scale, y + row * scale, scale, scale, c);
      // The advance is five columns of ink and one of space. It also happens for a character
      // without a glyph, which keeps the drawn text in step with TextWidth.
      x += 6 * scale;
    }
  }

  // The space after the last glyph is not counted: "10" at scale 2 is 2 * 6 * 2 - 2 = 22 pixels.
  // Empty text is handled apart, since the formula would give a negative width.
  static int TextWidth(std::string_view text, int scale) { return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale; }

  LevelImage Take() { return std::move(image_); }

 private:
  LevelImage image_;
};

// Takes three fifths of each channel in int arithmetic, so the product cannot wrap within a byte:
// 166 becomes 498 / 5 = 99.
Rgb Darker(Rgb c) { return {static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5), static_cast<std::uint8_t>(c.b * 3 / 5)}; }

Rgb Contrast(Rgb c) {
  // The weights add up to 1000, so the brightness stays within 0 to 255. Gold (232, 190, 40) gives
  // 185 and gets dark ink; the chest brown (92, 52, 22) gives 60 and gets light ink.
  const int luma = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
  return luma > 140 ? Rgb{20, 20, 20} : Rgb{250, 250, 250};
}

Rgb ColorOf(int kind) {
  // The empty cell is tested first because -1 is not a block kind and would otherwise get the
  // unknown colour. IsBlockType then guards the array index.
  if (kind == -1) return kEmpty;
  return IsBlockType(kind) ? kKindColors[static_cast<std::size_t>(kind)] : kUnknown;
}

constexpr int kMargin = 16;
constexpr int kCell = 26;
// The pitch is the cell plus a gap of 2 pixels, so a change to kCell needs the same change here.
constexpr int kPitch = 28;
constexpr int kMaxSide = 16384;

void DrawCell(Canvas& canvas, int x, int y, int kind) {
  const Rgb color = ColorOf(kind);
  // The one-pixel border is what remains of the darker square after the smaller one is painted
  // over it.
  canvas.Fill(x, y, kCell, kCell, Darker(color));
  canvas.Fill(x + 1, y + 1, kCell - 2, kCell - 2, color);
  if (kind == -1) {
    // An empty cell: a cross.
    for (int i = 4; i < kCell - 4; ++i) {
      canvas.Fill(x + i, y + i, 2, 2, Rgb{200, 70, 70});
      // This stroke mirrors the other one. At i = 4 the first covers pixel columns 4 and 5 of the
      // cell, and this one covers 20 and 21; the extra -1 accounts for the brush being 2 pixels
      // wide.
      canvas.Fill(x + kCell - 1 - i - 1, y + i, 2, 2, Rgb{200, 70, 70});
    }
    return;
  }
  const std::string label = IsBlockType(kind) ? std::to_string(kind) : "?";
  // Two digits at scale 2 take 22 of the 26 pixels. A third would need 34 and run into the next
  // cell, so a longer label is not drawn.
  if (label.size() <= 2) {
    const int w = Canvas::TextWidth(label, 2);
    canvas.Text(x + (kCell - w) / 2, y + (kCell - 14) / 2, label, 2, Contrast(color));
  }
}

}  // namespace

LevelImage RenderLevel(const Table2D<int>& kinds, const std::string& title) {
  const int columns = kinds.columns(), rows = kinds.rows();
  // The layout is computed in 64 bits, so that a huge table reaches the size check with its true
  // dimensions instead of an overflowed int.
  const long long gridX = kMargin + 24;          // room for row numbers
  const long long gridY = kMargin + 14 + 12 + 12; // title, gap, column numbers
  const long long gridW = static_cast<long long>(columns) * kPitch;
  const long long gridH = static_cast<long long>(rows) * kPitch;
  const long long legendX = gridX + gridW + 24;
  int legendTextW = 0;
  for (int k = 0; k < kBlockTypeCount; ++k)
    legendTextW = std::max(legendTextW, Canvas::TextWidth(std::to_string(k) + " " + BlockTypeName(k), 2));
  legendTextW = std::max(legendTextW, Canvas::TextWidth("-1 EMPTY", 2));
  const long long legendH = (kBlockTypeCount + 1) * 22LL;
  // A title wider than the grid and legend widens the picture instead of being cut off.
  const long long width = std::max<long long>(legendX + 22 + legendTextW + kMargin, 2LL * kMargin + Canvas::TextWidth(title, 2));
  // The legend can be taller than the grid. With ten kinds it needs 11 * 22 = 242 pixels, so a
  // table of 5 rows (140 pixels) gives a height of 54 + 242 + 16 = 312.
  const long long height = std::max(gridY + gridH, gridY + legendH) + kMargin;
  // This has to come before the canvas is made: it bounds the memory asked for, and the casts to
  // int below rely on it.
  if (width > kMaxSide || height > kMaxSide)
    throw eng::DataError("a table of " + std::to_string(columns) + " columns and " + std::to_string(rows) + " rows is too large to draw");

  Canvas canvas(static_cast<int>(width), static_cast<int>(height));
  canvas.Text(kMargin, kMargin, title, 2, kInk);
  for (int c = 0; c < columns; ++c) {
    const std::string n = std::to_string(c);
    // Centres the number over its column: "12" is 11 pixels wide and starts (26 - 11) / 2 = 7
    // pixels in.
    canvas.Text(static_cast<int>(gridX) + c * kPitch + (kCell - Canvas::TextWidth(n, 1)) / 2, static_cast<int>(gridY) - 11, n, 1, kFaint);
  }
  for (int r = 0; r < rows; ++r) {
    const std::string n = std::to_string(r);
    // Row numbers are aligned on the right and end 6 pixels before the grid, so their last digits
    // line up.
    canvas.Text(static_cast<int>(gridX) - 6 - Canvas::TextWidth(n, 1), static_cast<int>(gridY) + r * kPitch + (kCell - 7) / 2, n, 1, kFaint);
    for (int c = 0; c < columns; ++c) DrawCell(canvas, static_cast<int>(gridX) + c * kPitch, static_cast<int>(gridY) + r * kPitch, kinds.at(c, r));
  }
  for (int k = -1; k < kBlockTypeCount; ++k) {
    // The legend starts at kind -1, hence the k + 1 that puts the empty cell on the first line.
    const int y = static_cast<int>(gridY) + (k + 1) * 22;
    const Rgb color = ColorOf(k);
    canvas.Fill(static_cast<int>(legendX), y, 16, 16, Darker(color));
    canvas.Fill(static_cast<int>(legendX) + 1, y + 1, 14, 14, color);
    const std::string label = k == -1 ? "-1 EMPTY" : std::to_string(k) + " " + BlockTypeName(k);
    canvas.Text(static_cast<int>(legendX) + 22, y + 1, label, 2, kInk);
  }
  return canvas.Take();
}

std::vector<std::uint8_t> EncodePng(const LevelImage& image) {
  std::vector<std::uint8_t> out;
  // The lambda captures nothing, so that it converts to the plain function pointer the PNG writer
  // expects; the output vector travels through the context argument instead. Appending keeps the
  // bytes in order however many pieces they come in.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3))
    throw eng::DataError("the picture could not be encoded as PNG");
  return out;
}

void WriteLevelPng(const std::filesystem::path& file, const Table2D<int>& kinds, const std::string& title) {
  // The picture is drawn and encoded in full before the file is touched, so a failure in either
  // step leaves an existing file as it was.
  const std::vector<std::uint8_t> png = EncodePng(RenderLevel(kinds, title));
  WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}
