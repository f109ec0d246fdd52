/*
 * Decides levels on a bare engine holding a level system, a game manager and the level properties.
 * The tests set the column and chest counts by hand and report each column's end; the last report
 * compares the chests with the goal and settles the outcome. Other tests complete a level or set
 * the coins directly and read back what was saved. Analytics events are checked through the local
 * backend, which takes them only once it is ready.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/analytics/analytics.h"
#include "engine/analytics/local_analytics.h"
#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"

namespace {
struct LevelFlow : ::testing::Test {
  eng::Engine engine;
  LevelSystem* levels = nullptr;
  GameManager* game = nullptr;
  LevelProperties* props = nullptr;
  void Build(int storedLevel) {
    // Stored before the level system is created, because levelNo already holds this number when
    // Build returns, without a frame having run.
    engine.tamperStore().SetInt("LevelNo", storedLevel);
    eng::Scene::BuildScope build(engine.scene());
    levels = &engine.scene().CreateObject("levels").AddComponent<LevelSystem>();
    levels->Skyboxes.assign(5, std::make_shared<eng::Material>());
    game = &engine.scene().CreateObject("game").AddComponent<GameManager>();
    props = &engine.scene().CreateObject("props").AddComponent<LevelProperties>();
  }
  // Gives each event as name and level in the order sent, such as "level_failed:3", so one
  // comparison checks kind, level, count and order.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : engine.Get<eng::Analytics>().backendAs<eng::LocalAnalytics>()->events())
      out.push_back(e.name() + ":" + std::to_string(e.level));
    return out;
  }
};
}  // namespace

TEST_F(LevelFlow, TheLevelTypeSetsTheChestGoal) {
  struct Case {
    LevelProperties::LevelType type;
    int goal;
  };
  for (Case c : {Case{LevelProperties::LevelType::Boss, 1}, Case{LevelProperties::LevelType::Hard, 2},
                 Case{LevelProperties::LevelType::Normal, 1}}) {
    eng::Engine e;
    auto& p = e.scene().CreateObject("props").AddComponent<LevelProperties>();
    // The goal is 2 until the first frame derives it from the type, so the type has to be set
    // before that frame. Hard keeps 2, while Boss and Normal drop to 1.
    EXPECT_EQ(p.chestGoal, 2);
    p.type = c.type;
    e.Frame();
    EXPECT_EQ(p.chestGoal, c.goal) << LevelTypeName(c.type);
  }
}

TEST_F(LevelFlow, TheLastColumnReportDecidesTheLevelOnceAndSendsItsEvent) {
  Build(3);
  engine.Get<eng::Analytics>().Initialize();
  engine.RunFor(1.0f);  // the local analytics are ready after half a second
  ASSERT_TRUE(engine.Get<eng::Analytics>().IsReady());

  game->activeStunsCount = 3;
  game->openedChestCount = 0;
  game->NoMoreScrapersAtStun();
  game->NoMoreScrapersAtStun();
  EXPECT_EQ(game->lastOutcome(), GameManager::Outcome::None);
  game->NoMoreScrapersAtStun();
  EXPECT_EQ(game->lastOutcome(), GameManager::Outcome::Failed);

  // A new column count lets the same manager decide a second time. The goal is read from props, so
  // the chests sit exactly on the boundary.
  game->activeStunsCount = 2;
  game->openedChestCount = props->chestGoal;  // exactly the goal wins
  game->NoMoreScrapersAtStun();
  game->NoMoreScrapersAtStun();
  EXPECT_EQ(game->lastOutcome(), GameManager::Outcome::Won);
  // Five reports give only two events, one per decision. Both carry the stored level 3.
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_failed:3", "level_completed:3"}));
}

TEST(LevelOutcome, TheDropIsWonOnlyWithAtLeastTheLevelsGoalOfChests) {
  using Outcome = GameManager::Outcome;
  struct Case {
    int goal;
    int reached;
    Outcome outcome;
  };
  const Case cases[] = {
      {1, 0, Outcome::Failed}, {1, 1, Outcome::Won}, {1, 2, Outcome::Won},
      {2, 0, Outcome::Failed}, {2, 1, Outcome::Failed},  // a hard level's second chest is needed
      {2, 2, Outcome::Won},
  };
  for (const Case& c : cases) {
    eng::Engine engine;
    GameManager* game = nullptr;
    LevelProperties* props = nullptr;
    {
      eng::Scene::BuildScope build(engine.scene());
      auto& levels = engine.scene().CreateObject("levels").AddComponent<LevelSystem>();
      levels.Skyboxes.assign(5, std::make_shared<eng::Material>());
      game = &engine.scene().CreateObject("game").AddComponent<GameManager>();
      props = &engine.scene().CreateObject("props").AddComponent<LevelProperties>();
    }
    // The first frame sets chestGoal from the level type, so the case's own goal must be written
    // after it or it would be replaced.
    engine.Frame();
    props->chestGoal = c.goal;
    game->activeStunsCount = 2;  // two columns, each reporting its end
    game->openedChestCount = c.reached;
    game->NoMoreScrapersAtStun();
    EXPECT_EQ(game->lastOutcome(), Outcome::None);
    game->NoMoreScrapersAtStun();
    EXPECT_EQ(game->lastOutcome(), c.outcome) << c.reached << " of " << c.goal << " chests";
  }
}

TEST_F(LevelFlow, EventsAreDroppedWhileTheAnalyticsAreNotReady) {
  Build(1);
  engine.Frame();  // GameManager.Start: not ready yet, so no level-started event
  // With a single column the first report already decides the level, so a result event would be
  // due here too.
  game->activeStunsCount = 1;
  game->NoMoreScrapersAtStun();
  EXPECT_TRUE(Events().empty());
}

TEST_F(LevelFlow, CompletingALevelAdvancesAndSavesTheLevelNumber) {
  Build(7);
  EXPECT_EQ(levels->levelNo, 7);
  levels->CompleteLvl(0, 0, 0, 1);
  EXPECT_FALSE(game->isGamePlaying);
  EXPECT_EQ(levels->levelNo, 8);
  // The plain store shows the number was written at once, and Verify then checks the same key
  // through the tamper layer.
  EXPECT_EQ(engine.store().GetInt("LevelNo"), 8);
  EXPECT_TRUE(engine.tamperStore().Verify("LevelNo"));
}

TEST_F(LevelFlow, TheLevelNumberStopsAtTheLargestIntInsteadOfWrappingToTheFirstLevel) {
  // A wrapped number would be negative, which the next start reads as "nothing stored": level 1.
  Build(std::numeric_limits<int>::max());
  levels->CompleteLvl(0, 0, 0, 1);
  EXPECT_EQ(levels->levelNo, std::numeric_limits<int>::max());
  EXPECT_EQ(engine.store().GetInt("LevelNo"), std::numeric_limits<int>::max());
}

TEST_F(LevelFlow, TheCoinSetterSavesThroughTheTamperEvidentLayer) {
  Build(1);
  // Nothing is stored under "Coin" yet, so this is the starting balance.
  EXPECT_EQ(levels->Coin(), 50);
  levels->SetCoin(75);
  EXPECT_EQ(engine.store().GetInt("Coin"), 75);
  EXPECT_TRUE(engine.tamperStore().Verify("Coin"));
}
