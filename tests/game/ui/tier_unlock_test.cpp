// The first scraper of a tier is celebrated once, at a quiet moment, whatever brought it.
#include "game/ui/tier_unlock.h"

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/ui/menu_manager.h"
#include "tests/game/board/board_fixture.h"

namespace {

struct Unlock : BoardGame {
  TierUnlock& unlock() { return *engine->scene().FindAll<TierUnlock>().at(0); }
  bool Shown() { return unlock().panel->gameObject().activeInHierarchy() && unlock().panel->alpha() > 0.5f; }
  bool Saved(int tier) { return engine->store().GetInt(TierUnlock::kKey + std::to_string(tier), 0) == 1; }
};

TEST_F(Unlock, TheFirstMergeIntoATierShowsItOnceWithItsPictureAndLevel) {
  LaunchWith(1, "1|1|1|1|0|", {{"Tutorial", 0}});
  EXPECT_TRUE(Saved(1)) << "what a first launch holds counts as made";
  EXPECT_FALSE(Saved(2));
  Drag(CellPoint(0), CellPoint(1));
  ASSERT_EQ(Cells()[1], 2);
  EXPECT_FALSE(Shown()) << "the merge plays first";
  Seconds(TierUnlock::kWait + TierUnlock::kIn + 0.1f);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(unlock().showing(), 2);
  EXPECT_TRUE(Saved(2)) << "saved as it shows";
  EXPECT_EQ(unlock().level->text(), "LEVEL 2");
  EXPECT_EQ(unlock().picture->sprite, eng::TextureHandle("ScraperIcon2"));
  Seconds(TierUnlock::kHold + TierUnlock::kOut + 0.1f);
  EXPECT_FALSE(unlock().panel->gameObject().activeSelf());

  // The next level-2 scraper is no news.
  Drag(CellPoint(2), CellPoint(3));
  ASSERT_EQ(Cells()[3], 2);
  Seconds(TierUnlock::kWait + TierUnlock::kIn + 0.1f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(unlock().showing(), 0);
}

TEST_F(Unlock, AnOlderSaveCelebratesNothingItAlreadyHadAndANewTierWaitsForTheBanner) {
  LaunchWith(1, "7|3|0|0|0|", {{"Tutorial", 0}});
  Seconds(2);
  EXPECT_FALSE(Shown());
  for (int tier = 1; tier <= 7; ++tier) EXPECT_TRUE(Saved(tier)) << tier;
  EXPECT_FALSE(Saved(8));

  // A boss level, a tier never seen before on the board (a chest's or a gift's): it shows once
  // the level's banner has gone.
  LaunchWith(10, "8|0|0|0|0|", {{"Tutorial", 0}, {"TierUnlocked1", 1}});
  Seconds(MenuManager::kBannerEnd - 0.1f);
  EXPECT_FALSE(Shown()) << "not over the banner";
  Seconds(TierUnlock::kIn + 0.2f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(unlock().showing(), 8);
  EXPECT_TRUE(Saved(8));
}

TEST_F(Unlock, AMenuOpenedBeforeItShowsKeepsItWaitingUntilTheMenuCloses) {
  LaunchWith(1, "1|1|0|0|0|", {{"Tutorial", 0}});
  Drag(CellPoint(0), CellPoint(1));
  Click("Settings");
  Seconds(TierUnlock::kWait + TierUnlock::kIn + 0.5f);
  EXPECT_FALSE(Shown()) << "never over the settings";
  EXPECT_FALSE(Saved(2));
  Click("Settings");
  Seconds(0.3f + TierUnlock::kIn);
  EXPECT_TRUE(Shown());
}

}  // namespace

namespace {

// The menus of the real scene, pressed through the pointer as a finger does.
using Menus = Unlock;

TEST_F(Menus, ClosedSettingsLetTheNextTapThroughAtOnceAndOneMenuOpensAtATime) {
  LaunchWith(1, "1|0|0|0|0|", {{"Tutorial", 0}, {"Coin", 1000}});
  Click("Settings");
  Seconds(0.5f);
  Click("Buy");  // under the settings' dim: it only closes them
  EXPECT_EQ(Cells(), (std::vector<int>{1, 0, 0, 0, 0}));
  Seconds(0.5f);
  Click("Settings");
  Seconds(0.5f);
  Click("Settings");  // closing, and at once:
  Click("Buy");
  EXPECT_EQ(Cells()[1], 1) << "the tap right after closing bought a scraper";

  // The market open, the settings opened over it close it.
  Click("Market");
  ASSERT_TRUE(MenuManager::Ins()->AMenuIsOpen());
  Click("Settings");
  eng::GameObject* market = engine->scene().FindByName("MarketPanel");
  EXPECT_EQ(market, nullptr) << "the market closed as the settings opened";
}

}  // namespace
