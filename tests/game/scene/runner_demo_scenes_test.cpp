/*
 * Runs the runner, spawner and projector demo scenes, each in its own engine, and checks the
 * behaviour each one is meant to show. Demo loads the scene from a build function, the test
 * advances frames and looks up nodes by name or type, and ExpectClean closes it by requiring a log
 * free of errors and warnings.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_projector.h"
#include "game/runner/object_spawner.h"
#include "game/runner/runner.h"
#include "game/scene/runner_demo_scenes.h"

namespace {

// Loads a demo the way the automation runner does and checks it ran without a logged problem.
struct Demo {
  // Both members exist before the constructor body runs, so messages logged while the scene is
  // being built are captured too.
  eng::Engine engine;
  eng::LogCapture log;
  explicit Demo(void (*build)(eng::Scene&)) {
    engine.RegisterScene("Demo", build);
    engine.LoadSceneNow("Demo");
  }
  void ExpectClean() {
    EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(log.Find(eng::LogLevel::Warning).empty());
  }
};

}  // namespace

TEST(RunnerDemoScenes, TheRunnerDemoTravelsAlongItsPathAndSteersByDragging) {
  Demo demo(BuildRunnerDemoScene);
  demo.engine.Frames(2);
  eng::GameObject* traveller = demo.engine.scene().FindByName("PathFollower");
  eng::GameObject* player = demo.engine.scene().FindByName("Player");
  ASSERT_TRUE(traveller && player);
  EXPECT_NEAR(traveller->GetComponent<eng::SplineFollower>()->distance(), 5 + 2 * 6.0f / 60, 1e-3);  // started 5 in, then two frames at 6 units/s

  const eng::Vec2 centre(360, 640);
  demo.engine.input().FeedPointerDown(centre);
  demo.engine.Frame();
  // Thirty moves of 10 pixels take the pointer from x = 360 to 660, the same point where it is
  // released below.
  for (int i = 1; i <= 30; ++i) {
    demo.engine.input().FeedPointerMove(centre + eng::Vec2(10.0f * i, 0));
    demo.engine.Frame();
  }
  EXPECT_GT(player->localPosition().x, 1);
  EXPECT_LE(player->localPosition().x, Runner::Ins()->horizontalClamp);
  demo.engine.input().FeedPointerUp(centre + eng::Vec2(300, 0));
  demo.engine.Frames(120);
  // 2 + 1 + 30 + 120 = 153 frames at 0.1 units each, from a start of 5, give about 20.3. Running
  // even four frames fewer would miss this bound.
  EXPECT_GT(traveller->GetComponent<eng::SplineFollower>()->distance(), 20);
  demo.ExpectClean();
}

TEST(RunnerDemoScenes, TheSpawnerDemoSendsCratesOutAndKeepsTheSecondObstacleVariant) {
  Demo demo(BuildSpawnerDemoScene);
  demo.engine.Frame();
  auto* spawner = demo.engine.scene().FindFirst<ObjectSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->objectPool.size(), 6u);
  // The kept variant is detached from its holder, so a null parent is the sign that it was the one
  // chosen.
  eng::GameObject* kept = demo.engine.scene().FindByName("Variant2");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->parent(), nullptr);

  demo.engine.RunFor(1.1f);
  // Pooled crates that are not out are inactive, so one active crate means the other five are
  // still waiting.
  int active = 0;
  for (auto& crate : spawner->objectPool) active += crate->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1);
  demo.engine.RunFor(5);
  demo.ExpectClean();
}

TEST(RunnerDemoScenes, TheProjectorDemoAttachesEachPlacedObjectToItsNearestPath) {
  Demo demo(BuildProjectorDemoScene);
  demo.engine.Frames(60);
  // The numbers are crossed on purpose: pairing objects and paths by number, or giving both
  // objects the same path, would fail here.
  for (auto [placedName, pathName] : {std::pair{"Placed1", "Path2"}, std::pair{"Placed2", "Path1"}}) {
    eng::GameObject* placed = demo.engine.scene().FindByName(placedName);
    ASSERT_NE(placed, nullptr);
    auto* projector = placed->GetComponent<eng::SplineProjector>();
    ASSERT_NE(projector->spline(), nullptr) << placedName;
    EXPECT_EQ(projector->spline()->name(), pathName);
    // Finding the nearest path is not enough; the follower has to travel on the same spline the
    // projector picked.
    EXPECT_EQ(placed->GetComponent<eng::SplineFollower>()->spline(), projector->spline());
  }
  EXPECT_NE(eng::Camera::Main(), nullptr);
  demo.ExpectClean();
}
