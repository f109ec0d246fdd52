// The game's pictures: every sprite name the scene can show has one, each is a real drawing,
// and a name without one stops start-up naming it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/base/errors.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "game/art/board_art.h"
#include "game/art/icon_atlas.h"
#include "game/art/model_picture.h"
#include "game/scene/game_launch.h"
#include "game/scene/sprite_check.h"
#include "tests/support/temp_dir.h"

namespace {

// Opaque pixels and distinct colours inside a sprite's rectangle.
struct Content {
  int opaque = 0, total = 0;
  std::size_t colours = 0;
};

Content Measure(const eng::Sprite& s) {
  const eng::Texture& t = *s.texture;
  const int x0 = int(s.uvMin.x * float(t.width)), x1 = int(s.uvMax.x * float(t.width));
  const int y0 = int(s.uvMin.y * float(t.height)), y1 = int(s.uvMax.y * float(t.height));
  Content c;
  std::set<unsigned> colours;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &t.pixels[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4];
      ++c.total;
      if (p[3] > 200) {
        ++c.opaque;
        colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
      }
    }
  c.colours = colours.size();
  return c;
}

struct Game {
  Game() { PaintGameIcons(); }
  eng::testing::TempDir dir{"shavings-pictures"};
  std::shared_ptr<const GameData> data = LoadGameData(DefaultGameDataDir());
};

}  // namespace

TEST(GamePictures, EverySpriteTheMainSceneUsesIsARealDrawing) {
  Game g;
  auto engine = StartGame({.saveDir = g.dir / "save", .data = g.data});
  const std::vector<std::string> used = UsedSpriteNames(*engine, *g.data);
  // The swapped-in ones are found too, not only what is on screen at start.
  for (const char* name : {"Icon_Sword", "Icon_SoundOff", "Icon_VibrationOff", "Icon_LevelBoss", "Button_Upgrade_On",
                           "ScraperIcon10", "Icon_Drill"})
    EXPECT_NE(std::find(used.begin(), used.end(), name), used.end()) << name;
  const auto& library = engine->Get<eng::SpriteLibrary>();
  for (const std::string& name : used) {
    const eng::Sprite* sprite = library.Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    const Content c = Measure(*sprite);
    // A drawing: a real share of it painted, in shades (an outline and its fill at least), and
    // not a filled square.
    EXPECT_GT(c.opaque, c.total / 10) << name;
    EXPECT_LT(c.opaque, c.total) << name << " is a solid rectangle";
    EXPECT_GE(c.colours, 3u) << name;
  }
}

// Each case in a process of its own (the test binary run again, not forked), where no other test
// has painted the atlas yet: what a start-up leaves is what the platform that ran it draws.
TEST(GamePicturesDeathTest, AStartUpThatDrawsPaintsThePicturesAndAHeadlessOneLeavesThemUnpainted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  eng::testing::TempDir dir{"shavings-paint"};
  for (const bool drawn : {false, true}) {
    EXPECT_EXIT(
        {
          auto engine = StartGame({.saveDir = dir / "save", .data = LoadGameData(DefaultGameDataDir()), .pictures = drawn});
          const eng::Sprite* gear = engine->Get<eng::SpriteLibrary>().Find("Icon_Settings");
          std::_Exit(!gear ? 1 : gear->texture->pixels.empty() ? 2 : 3);
        },
        ::testing::ExitedWithCode(drawn ? 3 : 2), "")
        << (drawn ? "drawn" : "headless");
  }
}

TEST(GamePictures, AnUnknownSpriteNameStopsStartUpNamingIt) {
  Game g;
  auto engine = StartGame({.saveDir = g.dir / "save", .data = g.data});
  EXPECT_NO_THROW(CheckSpriteNames(*engine, *g.data));
  auto& o = engine->scene().CreateObject("Stray");
  o.AddComponent<eng::Image>().sprite = "Icon_DoesNotExist";
  o.SetActive(false);  // hidden pictures count: they show later
  try {
    CheckSpriteNames(*engine, *g.data);
    FAIL() << "no error";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Icon_DoesNotExist\""), std::string::npos) << e.what();
  }
}

TEST(GamePictures, TierPicturesAreTheModelsInTheirLevelColours) {
  // Each tier's picture is dominated by its own level colour, so neighbours tell apart.
  PaintGameIcons();
  const IconAtlas& atlas = GameIcons();
  for (int level : {2, 3, 6}) {
    const eng::Sprite& s = atlas.sprites.at(ScraperIconName(level));
    const eng::Texture& t = *s.texture;
    const eng::Color want = ScraperColor(level);
    const int x0 = int(s.uvMin.x * float(t.width)), x1 = int(s.uvMax.x * float(t.width));
    const int y0 = int(s.uvMin.y * float(t.height)), y1 = int(s.uvMax.y * float(t.height));
    int near = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const eng::Color c = t.GetPixel(x, y);
        if (c.a < 0.9f) continue;
        // The same hue, lit brighter or darker: the channels in the same proportions.
        const float k = (c.r + c.g + c.b) / std::max(want.r + want.g + want.b, 1e-3f);
        near += std::abs(c.r - want.r * k) + std::abs(c.g - want.g * k) + std::abs(c.b - want.b * k) < 0.12f;
      }
    EXPECT_GT(near, 400) << "level " << level;
  }
}

TEST(GamePictures, AModelPictureFitsItsCellWithAMargin) {
  eng::Texture t("cell", 64, 64, {0, 0, 0, 0});
  DrawModelPicture(*ScraperModelMesh(1), {1, 1, 1, 1}, t, 0, 0, 64, 64);
  int painted = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool edge = x < 3 || y < 3 || x > 60 || y > 60;
      const float a = t.GetPixel(x, y).a;
      painted += a > 0.5f;
      if (edge) {
        EXPECT_LT(a, 0.01f) << x << "," << y;
      }
    }
  EXPECT_GT(painted, 64 * 64 / 5);
}
