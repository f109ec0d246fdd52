/*
 * Plays the finish demo scene through in one engine: it builds the scene, lets it idle, presses B,
 * runs on until the runner stops, then compares what is left with what was there before. The
 * expected pay is not fixed but worked out from differences, so the money and the coins have to be
 * read before the key is fed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "game/core/level_system.h"
#include "game/encounters/finish.h"
#include "game/encounters/finish_object.h"
#include "game/runner/runner.h"
#include "game/scene/finish_demo_scene.h"
#include "game/ui/menu_manager.h"

namespace {

int CountMoney(const eng::Scene& scene) {
  int n = 0;
  for (auto* c : scene.FindAll<eng::Collider>())
    if (c->gameObject().CompareTag("Money")) ++n;
  return n;
}

// A broken block stays in the scene switched off, so the search must take in inactive objects. One
// without a parent is left out of the count.
int CountBroken(const eng::Scene& scene) {
  int n = 0;
  for (auto* b : scene.FindAll<FinishObject>(/*includeInactive=*/true))
    if (b->gameObject().parent() && !b->gameObject().activeSelf()) ++n;
  return n;
}

}  // namespace

TEST(FinishDemoScene, WaitsForTheBKeyThenRunsBreaksBlocksPaysTheMoneyAndStopsAtABlock) {
  eng::LogCapture log;
  eng::Engine engine;
  engine.RegisterScene(kFinishDemoScene, BuildFinishDemoScene);
  engine.LoadSceneNow(kFinishDemoScene);
  eng::Scene& scene = engine.scene();
  ASSERT_NE(eng::Camera::Main(), nullptr);
  Finish* finish = scene.FindFirst<Finish>();
  ASSERT_NE(finish, nullptr);
  ASSERT_EQ(finish->objectsParent->childCount(), 5);
  const int money = CountMoney(scene);
  ASSERT_EQ(money, 4);
  const int coins = LevelSystem::Ins()->Coin();

  engine.RunFor(1.0f);  // idle until the key
  EXPECT_FALSE(finish->isGoing);
  EXPECT_NEAR(finish->goingObject->position().z, 0, 1e-4f);

  engine.input().developmentKeys = true;  // the run starts only on a development key
  // The key has to be fed before the frame that is to read it.
  engine.input().FeedKey(eng::Key::B);
  engine.Frame();
  EXPECT_TRUE(finish->isGoing);
  EXPECT_EQ(finish->bulletCount, 199);
  EXPECT_EQ(Runner::Ins()->moveTransform.get(), finish->runnerMovingObject.get());

  engine.RunFor(8.0f);
  EXPECT_FALSE(finish->isGoing);  // it ran into a block
  EXPECT_FALSE(Runner::Ins()->canMove);
  EXPECT_EQ(finish->bulletCount, 0);
  EXPECT_GE(CountBroken(scene), 1);

  // Each collected pickup flew one diamond to the counter, which paid one coin.
  const int collected = money - CountMoney(scene);
  // With 4 pickups at the start and 1 left, 3 were collected, and the counter must then stand
  // exactly 3 higher.
  EXPECT_GE(collected, 1);
  EXPECT_EQ(LevelSystem::Ins()->Coin(), coins + collected);
  EXPECT_EQ(MenuManager::Ins()->CoinTXT->text(), "$" + std::to_string(coins + collected));

  // The macro evaluates its message only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << log.Find(eng::LogLevel::Error).front();
  EXPECT_TRUE(log.Find(eng::LogLevel::Warning).empty()) << log.Find(eng::LogLevel::Warning).front();
}
