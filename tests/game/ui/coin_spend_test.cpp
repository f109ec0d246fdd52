/*
 * Checks and spends coins through ExtensionMetods::Coin in a small coin scene. Called with an
 * amount alone it only answers whether the balance covers it; called with true and a callback it
 * also pays, which must show in the store, LevelSystem and the label alike. Tests that need a
 * starting balance store it before Wake.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/text_label.h"
#include "game/core/level_system.h"
#include "game/ui/extension_metods.h"
#include "game/ui/menu_manager.h"
#include "tests/game/support/coin_scene.h"

namespace {
struct CoinSpend : ::testing::Test {
  eng::Engine engine;
  eng::testing::CoinScene coinScene{engine.scene()};
  LevelSystem* levels = coinScene.levels;
  eng::TextLabel* coinLabel = coinScene.coinLabel;
  void Wake() { coinScene.Wake(); }
};
}  // namespace

TEST_F(CoinSpend, AnAffordabilityCheckChangesNothingAndTooFewCoinsLogTheMessage) {
  engine.store().SetInt("Coin", 100);
  Wake();
  eng::LogCapture log;
  EXPECT_TRUE(ExtensionMetods::Coin(100));
  EXPECT_EQ(engine.store().GetInt("Coin"), 100);
  // One coin short: 99 against 100 fails, while an exact 100 passed above.
  engine.store().SetInt("Coin", 99);
  bool ran = false;
  EXPECT_FALSE(ExtensionMetods::Coin(100, true, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(engine.store().GetInt("Coin"), 99);
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "Yeterli para yok!").size(), 1u);
}

TEST_F(CoinSpend, ABuyPaysThroughTheBalanceTheLabelAndTheCallback) {
  engine.store().SetInt("Coin", 250);
  Wake();
  bool ran = false;
  EXPECT_TRUE(ExtensionMetods::Coin(100, true, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(engine.store().GetInt("Coin"), 150);
  EXPECT_EQ(levels->Coin(), 150);
  EXPECT_EQ(coinLabel->text(), "150");
  EXPECT_TRUE(engine.tamperStore().Verify("Coin"));
}

TEST_F(CoinSpend, AMissingBalanceIsZero) {
  Wake();  // LevelSystem starts with its own default of 50, but the check reads the plain store
  // Unreadable text counts as 0, which covers a price of 0 but not of 1.
  engine.store().SetString("Coin", "garbage");
  EXPECT_TRUE(ExtensionMetods::Coin(0));
  EXPECT_FALSE(ExtensionMetods::Coin(1));
}
