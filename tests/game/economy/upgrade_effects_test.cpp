// What the upgrade panel and the market grant on the real MainScene: each bought upgrade level
// and each owned market item raises its effect by its authored share, at once on the board and
// from the save after a relaunch; a market item is sold once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/store/store.h"
#include "engine/ui/text_label.h"
#include "game/core/effect_grantor.h"
#include "game/core/game_manager.h"
#include "game/economy/incremental.h"
#include "game/economy/market_manager.h"
#include "tests/game/board/board_fixture.h"

namespace {

struct UpgradeEffects : BoardGame {
  int BaseHealth(int level) { return RealData()->tuning.dataOfScrapers.scraperHealts[level - 1]; }
  // The game closed and opened again on the same save.
  void Relaunch() {
    std::vector<std::tuple<std::string, eng::StoreType, std::string, int, float>> saved;
    eng::Store& old = engine->store();
    for (const std::string& key : old.Keys()) {
      const eng::StoreType type = old.TypeOf(key).value_or(eng::StoreType::String);
      saved.emplace_back(key, type, type == eng::StoreType::String ? old.GetString(key) : "",
                         type == eng::StoreType::Int ? old.GetInt(key) : 0,
                         type == eng::StoreType::Float ? old.GetFloat(key) : 0.0f);
    }
    Launch([&](eng::Store& s) {
      for (const auto& [key, type, text, whole, real] : saved) {
        if (type == eng::StoreType::String) s.SetString(key, text);
        if (type == eng::StoreType::Int) s.SetInt(key, whole);
        if (type == eng::StoreType::Float) s.SetFloat(key, real);
      }
    });
  }
};

TEST_F(UpgradeEffects, AnUpgradeLevelRaisesItsEffectOnTheBoardAtOnceAndAfterARelaunch) {
  LaunchWith(1, "3|0|0|0|0|", {{"Coin", 100000}, {"Tutorial", 0}});
  Incremental& panel = *Incremental::Ins();
  const int health = std::find(panel.effects.begin(), panel.effects.end(), UpgradeEffect::ScraperHealth) -
                     panel.effects.begin();
  ASSERT_LT(health, int(panel.effects.size())) << "an upgrade grants scraper health";
  const float share = panel.perLevel[std::size_t(health)];
  EXPECT_EQ(cell(0).scraper->healt, BaseHealth(3));
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::ScraperHealth), 1);

  panel.INC_BTN(health);
  panel.INC_BTN(health);
  // Two levels: +share twice on the base, or the second on top of the first when it compounds.
  const float two = panel.compound[std::size_t(health)] ? (1 + share) * (1 + share) : 1 + 2 * share;
  EXPECT_FLOAT_EQ(GrantedFactor(UpgradeEffect::ScraperHealth), two);
  EXPECT_EQ(cell(0).scraper->healt, int(std::lround(BaseHealth(3) * two))) << "the board's scraper too";
  EXPECT_FLOAT_EQ(cell(0).scraper->damageToBoss, GameManager::Ins()->dataOfScrapers.damagesToBoss[2] * two)
      << "a stronger scraper hits the boss harder";

  // The saved levels hold before the panel has started: the restored board is as strong.
  Relaunch();
  EXPECT_EQ(cell(0).scraper->healt, int(std::lround(BaseHealth(3) * two)));
}

TEST_F(UpgradeEffects, AMarketItemIsBoughtOnceShowsOwnedAndGrantsItsValue) {
  LaunchWith(1, "2|0|0|0|0|", {{"Coin", 100000}, {"Tutorial", 0}});  // the guide done
  MarketManager& market = *MarketManager::Ins();
  ASSERT_FALSE(market.marketItems.empty());
  const MarketItem& item = market.marketItems[0];
  ASSERT_TRUE(item.effect.has_value());
  const float value = std::visit([](auto v) { return float(v); }, item.Value());
  const int coins = levels().Coin();

  market.PurchaseItem(item);
  EXPECT_EQ(levels().Coin(), coins - item.price);
  EXPECT_TRUE(market.Owned(item));
  EXPECT_FLOAT_EQ(market.Factor(*item.effect), 1 + value / 100);
  EXPECT_EQ(market.RowOf(0)->Find("Price")->GetComponent<eng::TextLabel>()->text(), MarketManager::OwnedText());
  market.PurchaseItem(item);
  EXPECT_EQ(levels().Coin(), coins - item.price) << "an owned item is not sold again";

  // Owned after a relaunch too.
  Relaunch();
  EXPECT_TRUE(MarketManager::Ins()->Owned(MarketManager::Ins()->marketItems[0]));
  EXPECT_EQ(MarketManager::Ins()->RowOf(0)->Find("Price")->GetComponent<eng::TextLabel>()->text(),
            MarketManager::OwnedText());
}

}  // namespace
