#include "game/economy/incremental.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics_device.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/core/level_system.h"
#include "game/tuning/tuning_set.h"
#include "game/ui/menu_manager.h"
#include "game/ui/vib.h"
#include "game/ui/vibration.h"
#include "tests/game/support/coin_scene.h"
#include "tests/game/tuning/tuning_test_dir.h"
#include "tests/support/data_file_test.h"

namespace {

// The value at index L is the price of leaving level L, and levels start at 1, so the first and
// last entries are never charged. With {0, 100, 250, 400}, 100 buys level 2, 250 buys level 3, and
// level 3 is the top.
PriceList Ladder(std::vector<int> values) {
  PriceList p;
  p.Values = std::move(values);
  return p;
}

// The panel in a scene of its own: the coin holder, the coin label, the authored haptic table
// and a canvas. Open() builds the panel and runs its start.
struct IncrementalUpgrades : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log;
  // Must stay below engine and above the two pointers that follow: members are initialised in
  // order of declaration, and each of these reads the one before.
  eng::testing::CoinScene coinScene{engine.scene()};
  eng::TextLabel* coinLabel = coinScene.coinLabel;
  LevelSystem* levels = coinScene.levels;
  eng::GameObject* canvas = nullptr;
  Incremental* panel = nullptr;

  // The canvas must exist before Open(), which builds the panel on it, and the haptic table is
  // loaded so that a purchase finds its effect by name.
  void SetUp() override {
    auto& s = engine.scene();
    s.CreateObject("Vibration").AddComponent<Vibration>(LoadVibs(AuthoredTuningDir() / kHapticEffectsFile));
    canvas = &s.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectNode>().Stretch();
  }

  // `coins` are saved before the coin holder wakes and reads them.
  Incremental& Open(int coins, std::vector<PriceList> ladders, bool continues = false) {
    engine.store().SetInt("Coin", coins);
    coinScene.Wake();
    IncrementalPanel authored{"On", "Off", {}};
    for (std::size_t i = 0; i < ladders.size(); ++i) {
      authored.upgrades.push_back({"UPGRADE " + std::to_string(i + 1)});
      authored.upgrades.back().continues = continues;
    }
    panel = &BuildUpgradePanel(engine.scene(), *canvas, authored, ladders);
    engine.Frame();
    return *panel;
  }

  // Usable only after Open(), since panel is null before it. The helpers use at(), so a wrong
  // index throws instead of reading past the list.
  eng::Button& ButtonOf(int i) { return panel->IncButtons.at(static_cast<std::size_t>(i)).Get(); }
  std::string PriceText(int i) { return panel->incPriceTXTs.at(static_cast<std::size_t>(i))->text(); }
  std::string LevelText(int i) { return panel->incLevelTXTs.at(static_cast<std::size_t>(i))->text(); }
  std::string SpriteOf(int i) { return ButtonOf(i).gameObject().RequireComponent<eng::Image>().sprite.name(); }
  // The fallback of -999 tells a key that was never stored from a stored 0 or a damaged negative
  // level.
  int Saved(int i) { return engine.store().GetInt(Incremental::LevelKey(i), -999); }
  // Counts only the purchase effect, by the exact spelling the haptic table uses; other effects
  // played add nothing.
  int Haptics() {
    int n = 0;
    for (const auto& p : engine.Get<eng::Haptics>().deviceAs<eng::RecordingHapticsDevice>()->played())
      n += p.name == "Icremental";
    return n;
  }
};

// The coins go 1000, 900, 650. The third press still has more than the last price of 400 and buys
// nothing, so it is the end of the ladder that refuses it, not a lack of coins.
TEST_F(IncrementalUpgrades, ALadderOfFourPricesAllowsTwoPurchasesThenShowsMax) {
  Open(1000, {Ladder({0, 100, 250, 400})});
  EXPECT_EQ(LevelText(0), "Lv. 1");
  EXPECT_EQ(PriceText(0), "100");
  EXPECT_EQ(SpriteOf(0), "On");
  EXPECT_EQ(Saved(0), -999) << "nothing is saved before a purchase";

  ASSERT_TRUE(ButtonOf(0).Click());
  EXPECT_EQ(levels->Coin(), 900);
  EXPECT_EQ(coinLabel->text(), "900");
  EXPECT_EQ(LevelText(0), "Lv. 2");
  EXPECT_EQ(PriceText(0), "250");
  EXPECT_EQ(Saved(0), 2);
  EXPECT_TRUE(engine.tamperStore().Verify("INC_Levels0"));

  ButtonOf(0).Click();
  EXPECT_EQ(levels->Coin(), 650);
  EXPECT_EQ(LevelText(0), "Lv. 3");
  EXPECT_EQ(PriceText(0), "MAX");
  EXPECT_EQ(SpriteOf(0), "Off") << "the top level is never affordable";
  EXPECT_EQ(Saved(0), 3);

  ButtonOf(0).Click();  // at the top: nothing bought
  EXPECT_EQ(levels->Coin(), 650);
  EXPECT_EQ(LevelText(0), "Lv. 3");
  EXPECT_EQ(Saved(0), 3);
  EXPECT_EQ(Haptics(), 2) << "one \"Icremental\" per purchase, none for a refused press";
  EXPECT_TRUE(log.Find(eng::LogLevel::Warning, "not found").empty()) << "the haptic table holds \"Icremental\"";
}

// A ladder that continues has no top: past its authored prices it goes on by the ratio of its
// last two, and the level is saved as with any other.
TEST_F(IncrementalUpgrades, ALadderThatContinuesGoesOnPastItsLastPriceAndNeverShowsMax) {
  Open(100000, {Ladder({0, 100, 200, 400})}, /*continues=*/true);
  const int prices[] = {100, 200, 400, 800, 1600, 3200};
  int coins = 100000;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(PriceText(0), std::to_string(prices[k])) << "level " << k + 1;
    ASSERT_TRUE(ButtonOf(0).Click());
    coins -= prices[k];
    EXPECT_EQ(levels->Coin(), coins);
  }
  EXPECT_EQ(LevelText(0), "Lv. 7");
  EXPECT_EQ(Saved(0), 7);
  EXPECT_NE(PriceText(0), "MAX");
  // Levels past the authored prices raise the effect like any other.
  panel->perLevel[0] = 0.5f;
  EXPECT_FLOAT_EQ(panel->Factor(UpgradeEffect::ScraperHealth), 1 + 0.5f * 6) << "level 7 of a ladder of four prices";
}

// Pins the comparison at its edge: having exactly the price is enough.
TEST_F(IncrementalUpgrades, CoinsEqualToThePriceBuyTheLevelAndLeaveZero) {
  Open(100, {Ladder({0, 100, 250, 400})});
  ButtonOf(0).Click();
  EXPECT_EQ(levels->Coin(), 0);
  EXPECT_EQ(engine.store().GetInt("Coin", -1), 0);
  EXPECT_EQ(coinLabel->text(), "0");
  EXPECT_EQ(LevelText(0), "Lv. 2");
  EXPECT_EQ(SpriteOf(0), "Off");

  ButtonOf(0).Click();  // 0 coins for 250: only the punch
  EXPECT_EQ(levels->Coin(), 0);
  EXPECT_EQ(Saved(0), 2);
  EXPECT_EQ(Haptics(), 1);
}

TEST_F(IncrementalUpgrades, TheLooksFollowEveryChangeOfTheCoinsWhereverItIsMade) {
  Open(40, {Ladder({0, 100, 250}), Ladder({0, 50, 60, 70}), Ladder({0, 160, 500})});
  EXPECT_EQ(PriceText(0), "100") << "a ladder of three prices allows one purchase";
  for (int i : {0, 1, 2}) EXPECT_EQ(SpriteOf(i), "Off") << i;
  // Coins earned elsewhere (a sale, a payout, a reward) light what they afford at once, so a
  // button never looks off while a press would buy.
  levels->SetCoin(160);
  for (int i : {0, 1, 2}) EXPECT_EQ(SpriteOf(i), "On") << i;
  ButtonOf(2).Click();  // 160 for 160: bought, 0 left
  EXPECT_EQ(Saved(2), 2);
  EXPECT_EQ(PriceText(2), "MAX");
  for (int i : {0, 1, 2}) EXPECT_EQ(SpriteOf(i), "Off") << i;
  levels->SetCoin(99);
  EXPECT_EQ(SpriteOf(0), "Off");
  EXPECT_EQ(SpriteOf(1), "On");
  levels->SetCoin(49);  // spent elsewhere: 49 for 50 looks off, and a press is refused
  EXPECT_EQ(SpriteOf(1), "Off");
  ButtonOf(1).Click();
  EXPECT_EQ(Saved(1), -999);
  EXPECT_EQ(levels->Coin(), 49);
}

TEST_F(IncrementalUpgrades, SavedLevelsAreReadPerUpgradeIndexAndZeroIsLevelOne) {
  engine.store().SetInt("INC_Levels0", 0);
  // One level goes in through the plain store and one through the tamper-evident layer; the panel
  // reads both, and neither may leave a line in the log.
  engine.tamperStore().SetInt("INC_Levels2", 3);  // INC_Levels1 is not stored at all
  // The prices differ by ladder so that a mixed-up index would show: the third button, at level 3,
  // must read 32 from its own list.
  Open(0, {Ladder({0, 10, 20, 30, 40}), Ladder({0, 11, 21, 31, 41}), Ladder({0, 12, 22, 32, 42})});
  EXPECT_EQ(LevelText(0), "Lv. 1");
  EXPECT_EQ(PriceText(0), "10");
  EXPECT_EQ(LevelText(1), "Lv. 1");
  EXPECT_EQ(PriceText(1), "11");
  EXPECT_EQ(LevelText(2), "Lv. 3");
  EXPECT_EQ(PriceText(2), "32");
  EXPECT_EQ(SpriteOf(2), "Off");
  EXPECT_EQ(Saved(0), 0) << "reading changes nothing";
  EXPECT_TRUE(log.Lines().empty());
}

// A save bought at another step keeps what it paid for: fifty 2 % levels (x2.69) are ten 10 %
// levels (x2.59), never eleven (x2.85). A save that says its step is converted from that step;
// one that does not, from the upgrade's unmarkedPerLevel; either way it is marked with today's.
TEST_F(IncrementalUpgrades, ALevelSavedAtAnotherStepKeepsWhatItBoughtAndIsMarkedWithTodaysStep) {
  engine.tamperStore().SetInt("INC_Levels0", 51);                             // from before steps were saved
  engine.tamperStore().SetInt("INC_Levels1", 51);
  engine.tamperStore().SetInt(Incremental::StepKey(1), 1000);                 // bought at 10 % already
  engine.tamperStore().SetInt("INC_Levels2", 21);
  engine.tamperStore().SetInt(Incremental::StepKey(2), 500);                  // bought at 5 %
  engine.store().SetInt("Coin", 0);
  coinScene.Wake();
  IncrementalPanel authored{"On", "Off", {}};
  for (int i = 0; i < 3; ++i) {
    authored.upgrades.push_back({"UPGRADE"});
    authored.upgrades.back().perLevel = 0.1f;
    authored.upgrades.back().compound = true;
    authored.upgrades.back().continues = true;
    authored.upgrades.back().unmarkedPerLevel = 0.02f;
  }
  const PriceList ladder = Ladder({0, 100, 101});  // goes on slowly: no top near these levels
  panel = &BuildUpgradePanel(engine.scene(), *canvas, authored, {ladder, ladder, ladder});
  // The factor holds before the panel starts, as the board's scrapers read it first.
  EXPECT_FLOAT_EQ(panel->Factor(UpgradeEffect::ScraperHealth), std::pow(1.1f, 10) * std::pow(1.1f, 50) * std::pow(1.1f, 10));
  engine.Frame();
  const struct {
    int level;
    const char* why;
  } expected[] = {{11, "unmarked: 50 levels of 2 %"}, {51, "marked with today's step"}, {11, "marked: 20 levels of 5 %"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(LevelText(i), "Lv. " + std::to_string(expected[i].level)) << expected[i].why;
    EXPECT_EQ(Saved(i), expected[i].level) << expected[i].why;
    EXPECT_EQ(engine.tamperStore().GetInt(Incremental::StepKey(i)), 1000) << expected[i].why;
  }
  // Read again, nothing moves.
  Incremental* again = &BuildUpgradePanel(engine.scene(), *canvas, authored, {ladder, ladder, ladder});
  engine.Frame();
  EXPECT_EQ(again->INC_Levels, (std::vector<int>{11, 51, 11}));
}

TEST_F(IncrementalUpgrades, ADamagedSavedLevelIsLoggedAndNeverOverwrittenPastTheLadder) {
  engine.store().SetInt("INC_Levels0", 9);   // a ladder of 4 prices has levels 1 to 3, then MAX (4)
  engine.store().SetInt("INC_Levels1", -2);
  Open(1000, {Ladder({0, 100, 250, 400}), Ladder({0, 100, 250, 400})});
  EXPECT_EQ(log.Find(eng::LogLevel::Warning, "\"INC_Levels0\" is 9, outside 0 to 4; it reads as 4").size(), 1u);
  EXPECT_EQ(PriceText(0), "MAX");
  ButtonOf(0).Click();
  EXPECT_EQ(Saved(0), 9);
  EXPECT_EQ(levels->Coin(), 1000);

  EXPECT_EQ(log.Find(eng::LogLevel::Warning, "\"INC_Levels1\" is -2").size(), 1u);
  EXPECT_EQ(LevelText(1), "Lv. 1");
  ButtonOf(1).Click();
  EXPECT_EQ(Saved(1), 2);
}

TEST_F(IncrementalUpgrades, EveryPressPunchesTheButtonAndItSettlesAtOneAndAQuarter) {
  // Neither button can buy: the first lacks coins, and a ladder of two prices has level 1 as its
  // top.
  Open(0, {Ladder({0, 100, 250, 400}), Ladder({0, 5})});
  engine.clock().SetTimeScale(0);  // button punches run on unscaled time
  for (int i : {0, 1}) {  // refused for coins, and at the top of its ladder
    SCOPED_TRACE(i);
    eng::GameObject& o = ButtonOf(i).gameObject();
    // Put back to 1 so that the 1.25 checked next can only come from the press.
    o.SetLocalScale(eng::Vec3(1));
    ButtonOf(i).Click();
    EXPECT_EQ(o.localScale(), eng::Vec3(1.25f)) << "set at once";
    // Six frames are 0.1 s, which falls inside the punch; the upper bound allows an overshoot of
    // 0.1 above the resting scale.
    engine.Frames(6);
    EXPECT_TRUE(eng::IsTweening(o));
    EXPECT_NE(o.localScale(), eng::Vec3(1.25f)) << "mid-punch";
    EXPECT_LE(o.localScale().x, 1.25f + 0.1f + 1e-4f);

    ButtonOf(i).Click();  // a press mid-punch starts again from 1.25
    EXPECT_EQ(o.localScale(), eng::Vec3(1.25f));
    // Counted from the second press, long enough for the restarted punch to finish. It must rest
    // at 1.25, not return to the 1 set above.
    engine.Frames(19);
    EXPECT_FALSE(eng::IsTweening(o));
    EXPECT_EQ(o.localScale(), eng::Vec3(1.25f));
  }
}

TEST_F(IncrementalUpgrades, TheDefaultLadderLengthAllowsNinetyEightPurchases) {
  const TuningSet authored = LoadTuning(AuthoredTuningDir());
  const PriceList& ladder = authored.priceLists.at(1);  // the coins ladder keeps the default length
  ASSERT_EQ(ladder.Values.size(), 100u);
  // The largest balance keeps coins from being what stops the purchases; only the ladder's end
  // may.
  Open(INT_MAX, {ladder});
  // Wider than int, so adding up 98 prices cannot overflow before the comparison with the balance.
  long long spent = 0;
  // Seven presses more than the 98 that can buy, to show that the level, the coins and the haptics
  // stop at the top.
  for (int press = 0; press < 105; ++press) {
    // The price is read before the click, because the click raises the level that indexes it. At
    // MAX nothing is added, since the last entry is never charged.
    if (PriceText(0) != "MAX") spent += ladder.Values.at(static_cast<std::size_t>(panel->INC_Levels[0]));
    ButtonOf(0).Click();
  }
  EXPECT_EQ(Haptics(), 98);
  EXPECT_EQ(LevelText(0), "Lv. 99");
  EXPECT_EQ(Saved(0), 99);
  EXPECT_EQ(levels->Coin(), INT_MAX - spent);
}

TEST_F(IncrementalUpgrades, TheRealPointerBuysThroughTheButtonUnderIt) {
  Open(1000, {Ladder({0, 100, 250}), Ladder({0, 30, 60, 90})});
  // The point comes from the laid-out rectangle, so the test covers the layout and the hit test as
  // well as the purchase. The first button's level is checked too, to show that the tap reached
  // only one.
  const eng::Vec2 centre = ButtonOf(1).gameObject().RequireComponent<eng::RectNode>().screenRect().center();
  // Press and release are fed in separate frames, as a real tap would arrive.
  engine.input().FeedPointerDown(centre);
  engine.Frame();
  engine.input().FeedPointerUp(centre);
  engine.Frame();
  EXPECT_EQ(LevelText(1), "Lv. 2");
  EXPECT_EQ(LevelText(0), "Lv. 1");
  EXPECT_EQ(levels->Coin(), 970);
  EXPECT_EQ(ButtonOf(1).gameObject().name(), "Upgrade1");
}

TEST_F(IncrementalUpgrades, TheButtonsLieSideBySideOnThePortraitScreen) {
  Open(0, {Ladder({0, 1}), Ladder({0, 1}), Ladder({0, 1})});
  const eng::Rect screen{{0, 0}, {720, 1280}};
  for (int i = 0; i < 3; ++i) {
    const eng::Rect r = ButtonOf(i).gameObject().RequireComponent<eng::RectNode>().screenRect();
    // With both corners inside, the whole rectangle is. The strict comparison below also demands a
    // gap between neighbours.
    EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << i;
    if (i > 0) {
      EXPECT_LT(ButtonOf(i - 1).gameObject().RequireComponent<eng::RectNode>().screenRect().max.x, r.min.x) << i;
    }
  }
}

TEST_F(IncrementalUpgrades, AButtonWithoutALadderOrLabelsIsLoggedAndShowsMax) {
  Open(1000, {Ladder({0, 100, 250})});
  // A second button authored without a ladder or labels, then started again.
  auto& extra = engine.scene().CreateObject("Upgrade1", &panel->gameObject());
  extra.AddComponent<eng::RectNode>();
  extra.AddComponent<eng::Image>();
  // Only the button list grows, so it is now longer than the lists of ladders and labels that
  // Open() filled for one upgrade.
  panel->IncButtons.emplace_back(extra.AddComponent<eng::Button>());
  // Called by hand because the panel's own start already ran in Open(), before this button was
  // there.
  panel->Start();
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "priceLists holds 1").size(), 1u);
  panel->INC_BTN(1);
  // An index past the button list must be logged and otherwise ignored.
  panel->INC_BTN(7);
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "no upgrade button 7").size(), 1u);
  EXPECT_EQ(extra.localScale(), eng::Vec3(1.25f)) << "still punched";
  EXPECT_EQ(levels->Coin(), 1000);
  EXPECT_EQ(Saved(1), -999);
}

// Load() gives the refused texts two price ladders to match, which is why three upgrades are too
// many below.
class IncrementalAsset : public eng::testing::DataFileTest {
 protected:
  IncrementalAsset() : DataFileTest("Incremental.json") {}
  void Load() const override { IncrementalPanel::Load(file, 2); }
};

TEST_F(IncrementalAsset, TheAuthoredPanelLoadsWithALadderPerUpgrade) {
  const TuningSet tuning = LoadTuning(AuthoredTuningDir());
  const IncrementalPanel p = IncrementalPanel::Load(AuthoredTuningDir() / "Incremental.json", tuning.priceLists.size());
  EXPECT_FALSE(p.upgrades.empty());
  EXPECT_NE(p.OnSprite, p.OffSprite);
  // Written out and loaded again, the panel must come back equal, so a field that ToJson() left
  // out or changed would show here.
  Write(p.ToJson().dump());
  EXPECT_EQ(IncrementalPanel::Load(file, tuning.priceLists.size()).ToJson(), p.ToJson());
}

TEST_F(IncrementalAsset, RefusesAPanelThatDoesNotMatchItsLadders) {
  const std::string upgrades = R"([{"caption": "A"}, {"caption": "B"}, {"caption": "C"}])";
  ExpectRefused(R"({"OnSprite": "On", "OffSprite": "Off", "upgrades": )" + upgrades + "}",
                "field 'upgrades': holds 3 upgrades but there are 2 price ladders");
  ExpectRefused(R"({"OnSprite": "On", "OffSprite": "Off", "upgrades": []})", "field 'upgrades': must hold at least one entry");
  ExpectRefused(R"({"OnSprite": "", "OffSprite": "Off", "upgrades": [{"caption": "A"}]})", "field 'OnSprite'");
  ExpectRefused(R"({"OnSprite": "On", "OffSprite": "Off", "upgrades": [{"title": "A"}]})", "field 'upgrades[0].caption': missing");
}

}  // namespace

namespace {

// The caption says the rise the game applies, read from perLevel, never free text beside it.
TEST(IncrementalCaption, TheButtonSaysWhatALevelAdds) {
  struct Case {
    const char* caption;
    float perLevel;
    const char* shown;
  } cases[] = {{"HEALTH", 0.02f, "HEALTH +2%"}, {"COINS", 0.05f, "COINS +5%"}, {"BOSS HIT", 0.125f, "BOSS HIT +12.5%"}};
  for (const Case& c : cases) {
    IncrementalPanel::Upgrade u;
    u.caption = c.caption;
    u.perLevel = c.perLevel;
    EXPECT_EQ(u.Shown(), c.shown);
  }
}

}  // namespace
