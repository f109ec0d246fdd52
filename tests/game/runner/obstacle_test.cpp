/*
 * Checks how an Obstacle, once awake, takes one variant out of its first child by a number that
 * counts from 1. Each case builds a scene through MakeObstacle, adds the component, then compares
 * the parent and position of the variant and the number left in the holder. Besides the plain
 * choice, the cases cover a copy of an inactive template and numbers that match no variant, which
 * must be logged as errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/obstacle.h"

using eng::Vec3;

namespace {

// An obstacle node at (10, 0, 5) whose one child holds four variants side by side.
eng::GameObject& MakeObstacle(eng::Scene& scene, int variants = 4) {
  auto& obstacle = scene.CreateObject("Obstacle");
  obstacle.SetPosition({10, 0, 5});
  auto& holder = scene.CreateObject("Variants", &obstacle);
  // Local x is the index and y is 1, so under the obstacle at (10, 0, 5) Variant3 stands at (12,
  // 1, 5) in the world.
  for (int i = 0; i < variants; ++i)
    scene.CreateObject("Variant" + std::to_string(i + 1), &holder).SetLocalPosition({float(i), 1, 0});
  return obstacle;
}

}  // namespace

TEST(Obstacle, KeepsTheChosenVariantByDetachingItToTheTopOfTheScene) {
  for (int type = 1; type <= 4; ++type) {
    eng::Engine engine;
    eng::LogCapture log;
    eng::GameObject& obstacle = MakeObstacle(engine.scene());
    // Taken before the component is added, because afterwards the holder no longer has this
    // variant at index type - 1.
    eng::GameObject& chosen = obstacle.child(0).child(type - 1);
    obstacle.AddComponent<Obstacle>(type);

    EXPECT_EQ(chosen.parent(), nullptr) << type;
    EXPECT_EQ(chosen.name(), "Variant" + std::to_string(type));
    EXPECT_EQ(chosen.position(), Vec3(10.0f + float(type - 1), 1, 5)) << type;  // where it stood
    EXPECT_EQ(obstacle.child(0).childCount(), 3) << type;
    for (eng::GameObject* other : obstacle.child(0).children()) EXPECT_NE(other, &chosen);
    EXPECT_TRUE(log.Lines().empty());

    engine.Frames(3);  // it stays there
    EXPECT_EQ(chosen.parent(), nullptr);
  }
}

TEST(Obstacle, ACopyOfATemplateKeepsItsOwnVariant) {
  eng::Engine engine;
  eng::GameObject& prefab = MakeObstacle(engine.scene());
  // This has to come before AddComponent: on an active node the choice is made at once, and the
  // template itself would lose Variant3.
  prefab.SetActive(false);  // a template: it wakes only in its copies
  prefab.AddComponent<Obstacle>(3);

  eng::GameObject& copy = engine.scene().Instantiate(prefab, Vec3(0, 0, 20), eng::kIdentity);
  EXPECT_EQ(copy.child(0).childCount(), 4);  // still asleep, like its template
  copy.SetActive(true);
  EXPECT_EQ(copy.child(0).childCount(), 3);
  EXPECT_EQ(prefab.child(0).childCount(), 4);
  eng::GameObject* kept = engine.scene().FindByName("Variant3");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->parent(), nullptr);
  // Variant3 has local (2, 1, 0) and the copy stands at (0, 0, 20), which gives (2, 1, 20).
  EXPECT_EQ(kept->position(), Vec3(2, 1, 20));
}

TEST(Obstacle, AChoiceWithoutAVariantIsReportedAndDetachesNothing) {
  struct Case {
    int type;
    int variants;
  };
  // 0 and -1 lie below the first type, 5 is one past four variants, and 2 is one past a holder
  // with a single variant.
  for (Case c : {Case{0, 4}, Case{5, 4}, Case{-1, 4}, Case{2, 1}}) {
    eng::Engine engine;
    eng::LogCapture log;
    eng::GameObject& obstacle = MakeObstacle(engine.scene(), c.variants);
    obstacle.AddComponent<Obstacle>(c.type);
    EXPECT_EQ(obstacle.child(0).childCount(), c.variants) << c.type;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ObstacleType " + std::to_string(c.type))) << c.type;
  }
  eng::Engine engine;
  eng::LogCapture log;
  engine.scene().CreateObject("Bare").AddComponent<Obstacle>(1);  // no variant holder at all
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no variant"));
}
