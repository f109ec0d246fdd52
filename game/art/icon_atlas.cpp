/*
 * Lays out one shared texture holding the game's drawn icons, a picture of each scraper level and
 * the wide button backs, and paints it separately from the layout. The first call of GameIcons
 * gives each picture a rectangle and a named sprite, and queues a painting job for it, but leaves
 * the texture without pixels. PaintGameIcons later runs the queued jobs once and hands the result
 * to that same texture. RegisterGameSprites only publishes names and rectangles, so it can run
 * before or after the painting.
 */
#include "game/art/icon_atlas.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "game/art/board_art.h"
#include "game/art/model_picture.h"
#include "game/art/vector_painter.h"

namespace {

using V = eng::Vec2;
using P = VectorPainter;
using D = VectorPainter::Distance;

constexpr int kAtlasSize = 1024;
constexpr int kCell = 128;                                   // an icon's square, pixels
constexpr int kButtonW = 256, kButtonH = 154;                // the upgrade buttons' 5:3 back
// Draw passes this to Fill in its outline pass, so it is the same for each outlined part whatever
// the part's size.
constexpr float kLine = 0.075f;                              // outline width, painter units
const eng::Color kInk{0.08f, 0.07f, 0.10f, 1};               // every icon's outline

eng::Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

// A part: its shape and colour, filled after every part's outline, so outlines never cut
// across the picture.
struct Part {
  // Parts are listed back to front: in Draw's colour pass a later one covers an earlier one.
  // Details lying inside another part set outlined to false, so no ink is laid for them.
  D shape;
  eng::Color color;
  bool outlined = true;
};

// Two passes over the same list: the ink of the outlined parts first, then the colours. With a
// single pass, the ink of a later part would be drawn over the colour of an earlier neighbour.
void Draw(P& p, const std::vector<Part>& parts) {
  for (const Part& part : parts)
    if (part.outlined) p.Fill(part.shape, kInk, kLine);
  for (const Part& part : parts) p.Fill(part.shape, part.color);
}

// A soft highlight on the upper left of a round shape: the same light as the 3D scene.
Part Shine(D shape, V centre, float radius) {
  // The intersection keeps the highlight inside the shape even though its circle is set off
  // towards the edge. It has no outline, and its low alpha lets the colour below show through, so
  // it belongs last in a part list.
  return {P::Intersect(std::move(shape), P::Circle(centre, radius)), Rgb(1, 1, 1, 0.28f), false};
}

// Teeth sit at equal angles, each turned by its own angle to point outwards. For the settings icon
// (body 0.56, tooth 0.26, 8 teeth) they are 45 degrees apart with centres at 0.56 + 0.26 * 0.4 =
// 0.664, close enough to the rim to merge with the body.
D Gear(V c, float body, float tooth, int teeth, float hole) {
  D d = P::Circle(c, body);
  for (int i = 0; i < teeth; ++i) {
    const float deg = 360.0f * float(i) / float(teeth);
    const float a = deg * 0.01745329f;
    d = P::Union(d, P::Box(c + V{std::cos(a), std::sin(a)} * (body + tooth * 0.4f), {tooth * 0.75f, tooth * 0.5f},
                           0.04f, deg));
  }
  // The hole is cut after the teeth are joined, so no tooth can reach into it.
  return P::Subtract(d, P::Circle(c, hole));
}

D Speaker() {
  // The box and the cone overlap, so their union is one shape with one outline and no ink line
  // between them.
  return P::Union(P::Box({-0.52f, 0}, {0.18f, 0.22f}, 0.05f),
                  P::Polygon({{-0.42f, 0.2f}, {-0.05f, 0.55f}, {-0.05f, -0.55f}, {-0.42f, -0.2f}}));
}

D Phone() { return P::Box({0, 0}, {0.32f, 0.6f}, 0.1f); }

D Cross(V c, float size, float width) {
  return P::Union(P::Segment(c + V{-size, -size}, c + V{size, size}, width),
                  P::Segment(c + V{-size, size}, c + V{size, -size}, width));
}

// Three strokes joined end to end; sign chooses the side the bends point to. With x = -0.56 and
// sign -1 they reach -0.68, and with 0.56 and 1 they reach 0.68, so the pair mirrors around the
// phone.
D Wave(float x, float sign) {  // a vibration zigzag beside the phone
  return P::Union(P::Segment({x, 0.36f}, {x + sign * 0.12f, 0.12f}, 0.05f),
                  P::Union(P::Segment({x + sign * 0.12f, 0.12f}, {x, -0.12f}, 0.05f),
                           P::Segment({x, -0.12f}, {x + sign * 0.12f, -0.36f}, 0.05f)));
}

D Disk() { return P::Circle({0, 0}, 0.82f); }

void Coin(P& p) {
  const eng::Color gold = Rgb(1.0f, 0.78f, 0.16f), light = Rgb(1.0f, 0.9f, 0.42f), deep = Rgb(0.85f, 0.55f, 0.08f);
  // The gold face is smaller than the dark disk and raised by 0.04, which gives the coin its
  // thickness: about 0.10 of the dark colour shows at the bottom (0.86 - 0.76) but only 0.02 at
  // the top (0.86 - 0.84).
  Draw(p, {{P::Circle({0, 0}, 0.86f), deep},
           {P::Circle({0, 0.04f}, 0.8f), gold, false},
           {P::Ring({0, 0.04f}, 0.58f, 0.05f), deep, false},
           {P::Box({0, 0.04f}, {0.11f, 0.34f}, 0.1f), deep, false},
           Shine(P::Circle({0, 0.04f}, 0.8f), {-0.5f, 0.55f}, 0.5f)});
  (void)light;
}

// The level markers of the progress bar: a coloured disk, a white rim; the number goes on top.
void LevelDisk(P& p, eng::Color fill) {
  // The rim is what the smaller coloured disk leaves uncovered: 0.82 - 0.68 = 0.14 wide.
  Draw(p, {{Disk(), Rgb(0.97f, 0.97f, 1.0f)}, {P::Circle({0, 0}, 0.68f), fill, false},
           Shine(P::Circle({0, 0}, 0.68f), {-0.45f, 0.5f}, 0.45f)});
}

// A button back in the 3D style: a darker lower edge, a lit face and a rim highlight.
void ButtonBack(P& p, eng::Color face, eng::Color edge) {
  // Sizes are taken from the painter's extent, so the margins keep their width on a back that is
  // not square.
  const V e = p.extent();
  const float r = 0.32f;
  Draw(p, {{P::Box({0, 0}, {e.x - 0.1f, e.y - 0.1f}, r), edge}});
  // The face is shorter than the edge box and moved up by 0.1. It leaves 0.22 of the dark edge
  // visible below and 0.02 above. The lighter gradient colour is capped at 1 per channel.
  p.FillGradient(P::Box({0, 0.1f}, {e.x - 0.16f, e.y - 0.22f}, r - 0.06f), face,
                 Rgb(std::min(face.r + 0.18f, 1.0f), std::min(face.g + 0.18f, 1.0f), std::min(face.b + 0.18f, 1.0f)));
  p.Fill(P::Box({0, e.y - 0.42f}, {e.x - 0.45f, 0.07f}, 0.07f), Rgb(1, 1, 1, 0.35f));
}

using Painting = std::function<void(P&)>;

// The paintings capture their colours by value because they are stored in the job list and run
// long after this function has returned. The order of the entries decides their places in the
// atlas, while users find them by name.
std::vector<std::pair<std::string, Painting>> Icons() {
  const eng::Color red = Rgb(0.92f, 0.22f, 0.25f), yellow = Rgb(1.0f, 0.84f, 0.2f), white = Rgb(0.97f, 0.97f, 1.0f),
                   steel = Rgb(0.78f, 0.82f, 0.88f), wood = Rgb(0.62f, 0.38f, 0.18f), woodDark = Rgb(0.45f, 0.26f, 0.12f),
                   green = Rgb(0.3f, 0.8f, 0.35f), grey = Rgb(0.55f, 0.58f, 0.64f);
  return {
      {"Icon_Coin", Coin},
      {"Icon_Settings", [=](P& p) { Draw(p, {{Gear({0, 0}, 0.56f, 0.26f, 8, 0.22f), white}}); }},
      {"Icon_Drop",
       [=](P& p) {
         Draw(p, {{P::Union(P::Box({0, 0.3f}, {0.2f, 0.42f}, 0.06f),
                            P::Polygon({{-0.62f, -0.02f}, {0.62f, -0.02f}, {0, -0.8f}})),
                   white}});
       }},
      {"Icon_AutoMerge",
       [=](P& p) {
         Draw(p, {{P::Polygon({{0.18f, 0.86f}, {-0.5f, -0.08f}, {-0.04f, -0.08f}, {-0.2f, -0.86f}, {0.52f, 0.14f},
                               {0.06f, 0.14f}}),
                   yellow}});
       }},
      {"Icon_Trash",
       [=](P& p) {
         Draw(p, {{P::Polygon({{-0.5f, 0.42f}, {0.5f, 0.42f}, {0.4f, -0.8f}, {-0.4f, -0.8f}}), white},
                  {P::Box({0, 0.55f}, {0.62f, 0.1f}, 0.05f), white},
                  {P::Box({0, 0.7f}, {0.18f, 0.08f}, 0.04f), white},
                  {P::Box({-0.2f, -0.2f}, {0.05f, 0.42f}, 0.05f), Rgb(0.7f, 0.7f, 0.75f), false},
                  {P::Box({0.2f, -0.2f}, {0.05f, 0.42f}, 0.05f), Rgb(0.7f, 0.7f, 0.75f), false}});
       }},
      {"Icon_Chest",
       [=](P& p) {
         Draw(p, {{P::Box({0, -0.3f}, {0.78f, 0.42f}, 0.06f), wood},
                  {P::Box({0, 0.32f}, {0.78f, 0.3f}, 0.22f), woodDark},
                  {P::Box({0, -0.02f}, {0.8f, 0.07f}), yellow},
                  {P::Box({-0.55f, 0}, {0.07f, 0.7f}), yellow, false},
                  {P::Box({0.55f, 0}, {0.07f, 0.7f}), yellow, false},
                  {P::Box({0, -0.1f}, {0.14f, 0.18f}, 0.04f), yellow}});
       }},
      {"Icon_Sword",
       [=](P& p) {
         Draw(p, {{P::Polygon({{-0.62f, -0.42f}, {0.56f, 0.7f}, {0.74f, 0.74f}, {0.7f, 0.56f}, {-0.42f, -0.62f}}), steel},
                  {P::Segment({-0.66f, -0.26f}, {-0.26f, -0.66f}, 0.08f), yellow},
                  {P::Segment({-0.5f, -0.5f}, {-0.72f, -0.72f}, 0.07f), wood},
                  {P::Circle({-0.78f, -0.78f}, 0.09f), yellow}});
       }},
      {"Icon_Gift",
       [=](P& p) {
         Draw(p, {{P::Box({0, -0.28f}, {0.64f, 0.48f}, 0.05f), red},
                  {P::Box({0, 0.3f}, {0.76f, 0.16f}, 0.05f), red},
                  {P::Box({0, -0.12f}, {0.12f, 0.66f}), yellow, false},
                  {P::Circle({-0.22f, 0.6f}, 0.18f), yellow},
                  {P::Circle({0.22f, 0.6f}, 0.18f), yellow}});
       }},
      {"Icon_Hand",
       [=](P& p) {
         const eng::Color skin = Rgb(1.0f, 0.86f, 0.72f);
         Draw(p, {{P::Union(P::Box({0.05f, -0.35f}, {0.42f, 0.4f}, 0.2f),
                            P::Union(P::Segment({-0.1f, 0.0f}, {-0.1f, 0.72f}, 0.15f),
                                     P::Segment({-0.4f, -0.15f}, {-0.62f, 0.12f}, 0.13f))),
                   skin},
                  {P::Box({0.08f, -0.85f}, {0.4f, 0.1f}, 0.04f), Rgb(0.3f, 0.55f, 0.95f)}});
       }},
      {"Icon_Level", [=](P& p) { LevelDisk(p, Rgb(0.35f, 0.45f, 0.62f)); }},
      {"Icon_LevelCurrent", [=](P& p) { LevelDisk(p, green); }},
      {"Icon_LevelHard", [=](P& p) { LevelDisk(p, Rgb(0.95f, 0.45f, 0.15f)); }},
      {"Icon_LevelBoss", [=](P& p) { LevelDisk(p, Rgb(0.62f, 0.25f, 0.82f)); }},
      {"Icon_Skull",
       [=](P& p) {
         const D skull = P::Union(P::Circle({0, 0.12f}, 0.6f), P::Box({0, -0.45f}, {0.34f, 0.25f}, 0.08f));
         const D holes = P::Union(P::Union(P::Circle({-0.24f, 0.08f}, 0.16f), P::Circle({0.24f, 0.08f}, 0.16f)),
                                  P::Polygon({{0, -0.1f}, {-0.08f, -0.26f}, {0.08f, -0.26f}}));
         // Eyes and nose are cut out of the shape instead of being painted over it, so the white
         // fill leaves them open.
         Draw(p, {{P::Subtract(skull, holes), white}});
       }},
      {"Icon_SoundOn",
       [=](P& p) {
         // Both rings are full circles around the speaker's mouth; the box starts at x = 0 and
         // keeps only the right-hand arcs.
         const D arcs = P::Intersect(P::Union(P::Ring({-0.05f, 0}, 0.32f, 0.06f), P::Ring({-0.05f, 0}, 0.6f, 0.06f)),
                                     P::Box({0.45f, 0}, {0.45f, 0.7f}));
         Draw(p, {{Speaker(), white}, {arcs, white}});
       }},
      {"Icon_SoundOff", [=](P& p) { Draw(p, {{Speaker(), grey}, {Cross({0.42f, 0}, 0.22f, 0.08f), red}}); }},
      {"Icon_VibrationOn",
       [=](P& p) {
         Draw(p, {{Phone(), white},
                  {P::Box({0, 0.02f}, {0.22f, 0.42f}, 0.04f), Rgb(0.3f, 0.55f, 0.95f), false},
                  {Wave(-0.56f, -1), white},
                  {Wave(0.56f, 1), white}});
       }},
      {"Icon_VibrationOff",
       [=](P& p) {
         Draw(p, {{Phone(), grey},
                  {P::Box({0, 0.02f}, {0.22f, 0.42f}, 0.04f), Rgb(0.35f, 0.37f, 0.42f), false},
                  {P::Segment({-0.62f, -0.62f}, {0.62f, 0.62f}, 0.09f), red}});
       }},
      {"Icon_Blade",
       [=](P& p) {
         Draw(p, {{P::Polygon({{-0.72f, 0.1f}, {0.72f, 0.1f}, {0.6f, -0.5f}, {-0.6f, -0.5f}}), steel},
                  {P::Box({0, 0.36f}, {0.4f, 0.26f}, 0.1f), Rgb(0.3f, 0.55f, 0.95f)},
                  {P::Box({0, -0.42f}, {0.58f, 0.05f}), white, false}});
       }},
      {"Icon_Saw",
       [=](P& p) {
         D blade = P::Circle({0, 0}, 0.58f);
         for (int i = 0; i < 12; ++i) {
           // One tooth every 30 degrees (0.5235988 radians). Its base lies at 0.5, inside the 0.58
           // disk, so no gap opens, and it extends 0.16 to one side but 0.12 to the other, which
           // makes the tooth lean.
           const float a = float(i) * 0.5235988f;
           const V dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
           blade = P::Union(blade, P::Polygon({dir * 0.5f + side * 0.16f, dir * 0.86f, dir * 0.5f - side * 0.12f}));
         }
         Draw(p, {{P::Subtract(blade, P::Circle({0, 0}, 0.14f)), steel},
                  {P::Ring({0, 0}, 0.3f, 0.05f), Rgb(0.6f, 0.64f, 0.7f), false}});
       }},
      {"Icon_Drill",
       [=](P& p) {
         const D bit = P::Polygon({{-0.36f, 0.3f}, {0.36f, 0.3f}, {0, -0.86f}});
         // The stripes are drawn wider than the bit and clipped to it below. The first one runs to
         // x = 0.4, while the cone is only about 0.28 wide on either side at y = 0.05.
         D stripes = P::Segment({-0.4f, 0.05f}, {0.4f, 0.22f}, 0.045f);
         stripes = P::Union(stripes, P::Segment({-0.3f, -0.25f}, {0.3f, -0.1f}, 0.04f));
         stripes = P::Union(stripes, P::Segment({-0.2f, -0.52f}, {0.2f, -0.42f}, 0.035f));
         Draw(p, {{bit, steel},
                  {P::Intersect(stripes, bit), Rgb(0.55f, 0.6f, 0.68f), false},
                  {P::Box({0, 0.55f}, {0.3f, 0.25f}, 0.08f), Rgb(0.95f, 0.55f, 0.2f)}});
       }},
      {"Icon_Rays",
       [=](P& p) {
         // A burst of light behind a new scraper: wedges of two golds from a bright centre, soft
         // edged (no outline), so it glows rather than stands as a shape.
         D even = P::Circle({0, 0}, 0.05f), odd = P::Circle({0, 0}, 0.05f);
         // Wedges go alternately into two shapes because a part has a single colour. Each spans
         // 0.24 radians, about 14 of the 30 degrees between neighbours, so gaps remain between the
         // rays.
         for (int i = 0; i < 12; ++i) {
           const float a = float(i) * 0.5235988f, h = 0.12f;
           const D wedge = P::Polygon({{0, 0}, V{std::cos(a - h), std::sin(a - h)} * 0.98f,
                                       V{std::cos(a + h), std::sin(a + h)} * 0.98f});
           (i % 2 ? odd : even) = P::Union(i % 2 ? odd : even, wedge);
         }
         // The bright centre comes last and hides the point where the wedges meet.
         Draw(p, {{even, Rgb(1.0f, 0.78f, 0.22f), false},
                  {odd, Rgb(1.0f, 0.9f, 0.5f), false},
                  {P::Circle({0, 0}, 0.42f), Rgb(1.0f, 0.97f, 0.8f), false}});
       }},
      {"Icon_Close", [=](P& p) { Draw(p, {{P::Circle({0, 0}, 0.8f), red}, {Cross({0, 0}, 0.3f, 0.1f), white}}); }},
      {"Button_Round",
       [=](P& p) {
         Draw(p, {{P::Circle({0, 0}, 0.86f), Rgb(0.22f, 0.3f, 0.45f)},
                  {P::Circle({0, 0.05f}, 0.76f), Rgb(0.3f, 0.42f, 0.62f), false},
                  Shine(P::Circle({0, 0.05f}, 0.76f), {-0.45f, 0.5f}, 0.45f)});
       }},
  };
}

// Where each picture goes and how it is painted; the painting is kept for PaintGameIcons.
struct Job {
  int x, y, w, h;
  std::function<void(eng::Texture&, int, int, int, int)> paint;
};
// Filled by Build and read by PaintGameIcons, so Build must have run before the list is used.
std::vector<Job>& Jobs() {
  static std::vector<Job> jobs;
  return jobs;
}

// Only the size and the layout are set here; the pixels stay empty until PaintGameIcons. Sprites
// can therefore be handed out before anything is drawn.
IconAtlas Build() {
  IconAtlas atlas;
  atlas.texture = std::make_shared<eng::Texture>();
  eng::Texture& t = *atlas.texture;
  t.name = "GameIcons";
  t.width = t.height = kAtlasSize;
  int x = 0, y = 0, rowHeight = 0;
  // Shelf packing from the bottom-left, with a gutter so filtering never bleeds between cells.
  constexpr int kGutter = 4;
  // Pictures go left to right until one would cross the right edge. Small cells start every 132
  // pixels, so seven fit: the seventh ends at 920, and an eighth would end at 1052. Only the width
  // is checked, so whoever adds pictures must keep the last row within kAtlasSize; the present set
  // ends at y = 814.
  auto place = [&](const std::string& name, int w, int h) {
    if (x + w > kAtlasSize) {
      x = 0;
      y += rowHeight + kGutter;
      rowHeight = 0;
    }
    const int px = x, py = y;
    x += w + kGutter;
    rowHeight = std::max(rowHeight, h);
    const float s = 1.0f / float(kAtlasSize);
    // Texture coordinates are pixels divided by the atlas size and leave out the gutter: a cell at
    // x = 132 runs from 132 / 1024 to 260 / 1024.
    atlas.sprites[name] = {atlas.texture, {float(px) * s, float(py) * s}, {float(px + w) * s, float(py + h) * s}};
    return std::pair{px, py};
  };
  for (auto& [name, paint] : Icons()) {
    auto [px, py] = place(name, kCell, kCell);
    // A copy by name: clang 14 (the browser's compiler) cannot capture a structured binding.
    Jobs().push_back({px, py, kCell, kCell, [paint = paint](eng::Texture& tex, int x, int y, int w, int h) {
                        VectorPainter painter(tex, x, y, w, h);
                        paint(painter);
                        painter.Finish();
                      }});
  }
  for (int level = 1; level <= kScraperModelCount; ++level) {
    auto [px, py] = place(ScraperIconName(level), kCell, kCell);
    Jobs().push_back({px, py, kCell, kCell, [level](eng::Texture& tex, int x, int y, int w, int h) {
                        // The mesh is made when the job runs, not during layout, and is dropped
                        // once its picture is drawn.
                        DrawModelPicture(*ScraperModelMesh(level), ScraperColor(level), tex, x, y, w, h);
                      }});
  }
  const std::pair<const char*, std::pair<eng::Color, eng::Color>> buttons[] = {
      {"Button_Upgrade_On", {Rgb(0.25f, 0.72f, 0.32f), Rgb(0.12f, 0.45f, 0.18f)}},
      {"Button_Upgrade_Off", {Rgb(0.48f, 0.5f, 0.55f), Rgb(0.3f, 0.31f, 0.35f)}},
      // Light grey, to be tinted by its image's colour: every other control's back, one style.
      {"Button_Face", {Rgb(0.8f, 0.8f, 0.8f), Rgb(0.42f, 0.42f, 0.45f)}},
  };
  for (const auto& [name, colours] : buttons) {
    auto [px, py] = place(name, kButtonW, kButtonH);
    // Copied out because the table of buttons is local to Build and the job outlives it.
    const auto face = colours.first, edge = colours.second;
    Jobs().push_back({px, py, kButtonW, kButtonH, [face, edge](eng::Texture& tex, int x, int y, int w, int h) {
                        VectorPainter painter(tex, x, y, w, h);
                        ButtonBack(painter, face, edge);
                        painter.Finish();
                      }});
  }
  return atlas;
}

}  // namespace

// Build names the sprites through this too, so both sides agree. The level is not clamped, and
// only levels 1 to kScraperModelCount have a sprite.
std::string ScraperIconName(int level) { return "ScraperIcon" + std::to_string(level); }

const IconAtlas& GameIcons() {
  // Built on the first call and kept for the rest of the program, so the job list is filled
  // exactly once.
  static const IconAtlas atlas = Build();
  return atlas;
}

void PaintGameIcons() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Calling GameIcons first also fills the job list if nobody has asked for the atlas yet; the
    // loop below depends on that.
    eng::Texture& t = *GameIcons().texture;
    // Four bytes per pixel, all zero, so gutters and unpainted corners stay fully transparent.
    std::vector<std::uint8_t> pixels(std::size_t(kAtlasSize) * kAtlasSize * 4, 0);
    eng::Texture canvas;  // painted aside, so the shared texture changes in one step
    canvas.width = canvas.height = kAtlasSize;
    canvas.pixels = std::move(pixels);
    for (const Job& job : Jobs()) job.paint(canvas, job.x, job.y, job.w, job.h);
    // The canvas has the atlas's own size, so the rectangles given out earlier still fit. The
    // change is marked only after the new pixels are in place.
    t.pixels = std::move(canvas.pixels);
    t.MarkChanged();
  });
}

void RegisterGameSprites(eng::Engine& engine) {
  auto& library = engine.Get<eng::SpriteLibrary>();
  // Each sprite refers to the shared texture, so pictures painted after this call need no second
  // registration.
  for (const auto& [name, sprite] : GameIcons().sprites) library.Add(name, sprite);
}
