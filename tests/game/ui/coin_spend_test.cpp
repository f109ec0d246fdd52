#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/text_label.h"
#include "game/core/level_system.h"
#include "game/ui/extension_metods.h"
#include "game/ui/menu_manager.h"

namespace {
struct CoinSpend : ::testing::Test {
  eng::Engine engine;
  LevelSystem* levels = nullptr;
  eng::TextLabel* coinLabel = nullptr;
  void SetUp() override {
    auto& s = engine.scene();
    auto& menus = s.CreateObject("menus").AddComponent<MenuManager>();
    coinLabel = &s.CreateObject("coin").AddComponent<eng::TextLabel>();
    menus.CoinTXT = eng::Ref<eng::TextLabel>(*coinLabel);
    menus.LevelNoTXT = eng::Ref<eng::TextLabel>(s.CreateObject("level").AddComponent<eng::TextLabel>());
    auto& o = s.CreateObject("levels");
    o.SetActive(false);
    levels = &o.AddComponent<LevelSystem>();
    levels->Skyboxes.assign(5, std::make_shared<eng::Material>());
  }
  void Wake() { levels->gameObject().SetActive(true); }
};
}  // namespace

TEST_F(CoinSpend, AnAffordabilityCheckChangesNothingAndTooFewCoinsLogTheMessage) {
  engine.store().SetInt("Coin", 100);
  Wake();
  eng::LogCapture log;
  EXPECT_TRUE(ExtensionMetods::Coin(100));
  EXPECT_EQ(engine.store().GetInt("Coin"), 100);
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
  engine.store().SetString("Coin", "garbage");
  EXPECT_TRUE(ExtensionMetods::Coin(0));
  EXPECT_FALSE(ExtensionMetods::Coin(1));
}
