// The screen layout of MainScene on phones and tablets: at every moment of play, no two visible
// controls overlap, every one lies inside the safe area, the start hint stays off the board
// however many rows it has, and a first launch shows the level's chests above the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/core/game_manager.h"
#include "game/encounters/chest.h"
#include "game/ui/settings_script.h"
#include "game/ui/tier_unlock.h"
#include "tests/game/board/board_fixture.h"

namespace {

struct ScreenShape {
  const char* name;
  int width, height;
  eng::Screen::Insets insets;
};

// Portrait phones from 9:16 to 9:21 (one with a notch and a home bar) and a 3:4 tablet.
const ScreenShape kShapes[] = {
    {"720x1280", 720, 1280, {}},
    {"720x1560", 720, 1560, {}},
    {"1080x2400 notched", 1080, 2400, {0, 110, 0, 60}},
    {"1080x2520", 1080, 2520, {}},
    {"1536x2048", 1536, 2048, {}},
    {"590x1280", 590, 1280, {}},
};

// What the player sees as one control: an object drawing something (an image, a text), not
// inside another such object (a button's caption belongs to the button) nor drawn over an
// earlier sibling that holds it (a panel's icon belongs to the panel's background).
struct Control {
  std::string name;
  eng::Rect rect;
};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0.5f && h > 0.5f;
}

bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

std::string Describe(const Control& c) {
  std::ostringstream s;
  s << c.name << " [" << c.rect.min.x << "," << c.rect.min.y << " - " << c.rect.max.x << "," << c.rect.max.y << "]";
  return s.str();
}

struct MenuLayout : BoardGame {
  void SetScreen(const ScreenShape& shape) {
    screen = shape;
  }
  void LaunchOn(int level, const std::string& board, std::vector<std::pair<std::string, int>> ints = {}) {
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    engine->input().screen.width = screen.width;
    engine->input().screen.height = screen.height;
    engine->input().screen.safeInsets = screen.insets;
    engine->store().SetInt("LevelNo", level);
    engine->store().SetString("ScrapersData", board);
    for (const auto& [k, v] : ints) engine->store().SetInt(k, v);
    RegisterScenes(*engine, RealData());
    engine->LoadSceneNow(kMainScene);
    engine->Frame();
  }

  // The visible controls in drawing order. A full-screen backdrop is no control: it covers
  // everything drawn before it, which the player no longer sees.
  std::vector<Control> Visible() {
    std::vector<eng::Canvas*> canvases = engine->scene().FindAll<eng::Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Control> out;
    for (eng::Canvas* c : canvases) Walk(c->gameObject(), 1.0f, false, out);
    return out;
  }
  // `out` gains o's control, or those of its children; answers whether o drew one itself.
  bool Walk(eng::GameObject& o, float alpha, bool insideControl, std::vector<Control>& out) {
    if (!o.activeSelf()) return false;
    if (auto* fader = o.GetComponent<eng::GroupFader>()) alpha *= fader->alpha();
    const auto* rect = o.GetComponent<eng::RectNode>();
    float drawn = 0;
    if (auto* image = o.GetComponent<eng::Image>(); image && image->enabled()) drawn = std::max(drawn, image->color.a);
    if (auto* text = o.GetComponent<eng::TextLabel>(); text && text->enabled() && !text->text().empty())
      drawn = std::max(drawn, text->color.a);
    bool own = false;
    if (rect && !insideControl && drawn * alpha > 0.02f && !o.GetComponent<eng::Canvas>()) {
      const eng::Rect r = rect->screenRect();
      const eng::Rect screenRect{{0, 0}, {float(screen.width), float(screen.height)}};
      if (r.width() > 0.5f && r.height() > 0.5f) {
        if (Inside(screenRect, r)) {
          if (drawn * alpha >= 0.5f) out.clear();
        } else {
          out.push_back({o.name(), r});
          insideControl = own = true;
        }
      }
    }
    std::vector<eng::Rect> backgrounds;  // controls drawn by earlier children
    for (eng::GameObject* child : o.children()) {
      const std::size_t before = out.size();
      const bool drewOwn = Walk(*child, alpha, insideControl, out);
      if (drewOwn && out.size() == before + 1) {
        const eng::Rect r = out.back().rect;
        if (std::any_of(backgrounds.begin(), backgrounds.end(), [&](const eng::Rect& b) { return Inside(r, b); }))
          out.pop_back();
        else
          backgrounds.push_back(r);
      }
    }
    return own;
  }

  // Each visible control inside the safe area, and no two on top of each other.
  void ExpectLaidOut(const char* moment) {
    SCOPED_TRACE(std::string(screen.name) + ", " + moment);
    const std::vector<Control> controls = Visible();
    ASSERT_GE(controls.size(), 2u);
    const eng::Rect safe = eng::SafeRectOf(engine->input().screen);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(Inside(controls[i].rect, safe)) << Describe(controls[i]) << " leaves the safe area";
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(controls[i].rect, controls[j].rect))
            << Describe(controls[i]) << " overlaps " << Describe(controls[j]);
    }
  }
  bool IsVisible(const std::string& name) {
    for (const Control& c : Visible())
      if (c.name == name) return true;
    return false;
  }

  // The board's cells as the camera shows them.
  eng::Rect BoardOnScreen() {
    eng::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const eng::Ref<Grid>& g : board().grids) {
      const eng::Vec3 p = g->gameObject().position();
      for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f}) {
          const eng::Vec2 s = ScreenOf(p + eng::Vec3{dx, dy, 0});
          r.min = glm::min(r.min, s);
          r.max = glm::max(r.max, s);
        }
    }
    return r;
  }
  eng::Rect RectOf(const std::string& name) {
    eng::GameObject* o = engine->scene().FindByName(name);
    return o ? o->RequireComponent<eng::RectNode>().screenRect() : eng::Rect{};
  }

  ScreenShape screen = kShapes[0];
};

TEST_F(MenuLayout, EveryMomentOfPlayFitsEveryScreen) {
  for (const ScreenShape& shape : kShapes) {
    SetScreen(shape);
    // Level 30, a boss level with the board's most rows; the widest coin amount.
    LaunchOn(30, "5|5|4|4|3|", {{"Coin", 2147483647}});
    Seconds(0.9f);
    ExpectLaidOut("the boss banner");
    Seconds(2);
    ExpectLaidOut("building");
    Click("Settings");
    Seconds(0.5f);
    ExpectLaidOut("settings open");
    Click("Settings");
    Click("Market");
    Seconds(0.2f);
    ExpectLaidOut("market open");
    Click("Market");

    // A tier the board holds for the first time, celebrated over a boss level's board.
    LaunchOn(30, "5|5|4|4|3|", {{"TierUnlocked1", 1}, {"Tutorial", 0}});
    Seconds(MenuManager::kBannerEnd + TierUnlock::kIn + 0.2f);
    ASSERT_TRUE(IsVisible("UnlockCard"));
    ExpectLaidOut("a new tier");

    // A hard level: its goal panel shows a chest count.
    LaunchOn(28, "5|5|4|4|3|");
    Seconds(3);
    ExpectLaidOut("hard level");

    MenuManager::Ins()->DropButtonOpen();
    Click("Drop");
    Seconds(0.5f);
    EXPECT_FALSE(IsVisible("UpgradePanel") || IsVisible("Upgrade0") || IsVisible("Market")) << shape.name
        << ": the upgrade panel and the market hide with the main menu during the drop";

    LaunchOn(3, "1|0|0|0|0|");
    levels().CompleteLvl(1234, 2, 1, 3);
    Seconds(4);
    ExpectLaidOut("win screen");
    EXPECT_FALSE(IsVisible("Upgrade0") || IsVisible("Market")) << shape.name;

    LaunchOn(3, "1|0|0|0|0|");
    levels().FailLevel();
    Seconds(3);
    ExpectLaidOut("fail screen");
  }
}

TEST_F(MenuLayout, TheStartHintStaysOffTheBoardAtEveryRowCount) {
  for (const ScreenShape& shape : kShapes) {
    SetScreen(shape);
    for (int level : {1, 3, 7, 12, 17, 22, 27, 50}) {
      LaunchOn(level, "1|0|0|0|0|");
      Seconds(0.5f);
      SCOPED_TRACE(std::string(shape.name) + ", level " + std::to_string(level) + ", " +
                   std::to_string(board().grids.size() / 5) + " rows");
      ASSERT_TRUE(IsVisible("StartHint"));
      const eng::Rect hint = RectOf("StartHint"), cells = BoardOnScreen();
      EXPECT_FALSE(Overlap(hint, cells)) << Describe({"StartHint", hint}) << " on " << Describe({"the board", cells});
      // And the camera keeps the board's width on the narrowest phones.
      EXPECT_GE(cells.min.x, 0.0f) << Describe({"the board", cells});
      EXPECT_LE(cells.max.x, float(shape.width)) << Describe({"the board", cells});
    }
  }
}

TEST_F(MenuLayout, AFirstLaunchShowsEveryChestAboveTheControlsAndTheHandOnBuyInsideTheSafeArea) {
  for (const ScreenShape& shape : kShapes) {
    SetScreen(shape);
    LaunchOn(1, "0|0|0|0|1|");
    SCOPED_TRACE(shape.name);
    const std::vector<Chest*> chests = engine->scene().FindAll<Chest>();
    ASSERT_EQ(chests.size(), 5u);
    const eng::Rect upgrades = RectOf("UpgradePanel"), hint = RectOf("StartHint");
    ASSERT_GT(upgrades.height(), 0.0f);
    // The guide's hand on Buy stays whole inside the safe area (clear of a home bar).
    ASSERT_TRUE(IsVisible("TutorialHand"));
    const eng::Rect hand = RectOf("TutorialHand");
    EXPECT_TRUE(Inside(hand, eng::SafeRectOf(engine->input().screen))) << Describe({"TutorialHand", hand});
    EXPECT_TRUE(Overlap(hand, RectOf("Buy")));
    for (const Chest* chest : chests) {
      // The chest's foot and its lid, a little either side of where it stands.
      const eng::Vec3 p = chest->gameObject().position();
      const eng::Vec2 foot = ScreenOf(p - eng::Vec3{0, 1, 0}), lid = ScreenOf(p + eng::Vec3{0, 1, 0});
      EXPECT_GT(foot.y, upgrades.max.y) << "a chest under the upgrades";
      EXPECT_GT(foot.x, 0.0f);
      EXPECT_LT(foot.x, float(shape.width));
      EXPECT_LT(lid.y, hint.min.y) << "a chest over the guide's words";
    }
  }
}

// A deeper level past the guide (seven rows with the chests, a second row of cells): the view
// steps back as far as it must, so the chests still stand above the controls at every shape.
TEST_F(MenuLayout, ADeeperLevelStillShowsEveryChestAboveTheControls) {
  for (const ScreenShape& shape : kShapes) {
    SetScreen(shape);
    LaunchOn(4, "3|3|2|0|5|", {{"Tutorial", 0}});
    SCOPED_TRACE(shape.name);
    const std::vector<Chest*> chests = engine->scene().FindAll<Chest>();
    ASSERT_EQ(chests.size(), 5u);
    const eng::Rect upgrades = RectOf("UpgradePanel"), cells = BoardOnScreen();
    for (const Chest* chest : chests) {
      const eng::Vec2 foot = ScreenOf(chest->gameObject().position() - eng::Vec3{0, 1, 0});
      EXPECT_GT(foot.y, upgrades.max.y) << "a chest under the upgrades";
    }
    EXPECT_GE(cells.min.x, 0.0f) << Describe({"the board", cells});
    EXPECT_LE(cells.max.x, float(shape.width)) << Describe({"the board", cells});
  }
}

}  // namespace
