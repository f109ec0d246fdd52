/*
 * Drives an ObjectSpawner frame by frame through a real scene. At start it copies its template
 * into a pool; each timed spawn then places the current entry at the spawn point, switches it on
 * and slides it one unit along x. The end of the slide switches the entry off and advances
 * currentIndex, which wraps at the pool size. The tests change settings before the first frame
 * where they affect the pool, then read entries, index and log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/object_spawner.h"

using eng::Vec3;

namespace {

// The engine is declared first because the members below are built from its scene, in declaration
// order.
struct SpawnerTest : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log;
  eng::GameObject& crate = engine.scene().CreateObject("Crate");
  eng::GameObject& point = engine.scene().CreateObject("SpawnPoint");
  ObjectSpawner& spawner = engine.scene().CreateObject("Spawner").AddComponent<ObjectSpawner>();

  // This runs before the first frame, so the references are in place when the spawner starts and
  // builds its pool.
  void SetUp() override {
    crate.SetActive(false);
    point.SetPosition({2, 0, 3});
    spawner.poolObject = eng::Ref<eng::GameObject>(crate);
    spawner.spawnTransform = eng::Ref<eng::GameObject>(point);
  }
  // The pool is filled during the first frame; asking for an entry before that throws from at().
  eng::GameObject& Entry(int i) { return spawner.objectPool.at(static_cast<std::size_t>(i)).Get(); }
  int ActiveEntries() {
    int n = 0;
    for (auto& e : spawner.objectPool) n += e->activeSelf() ? 1 : 0;
    return n;
  }
  std::vector<std::string> Warnings() { return log.Find(eng::LogLevel::Warning); }
};

}  // namespace

TEST_F(SpawnerTest, MakesItsPoolOfSwitchedOffCopiesUnderItselfAtStart) {
  engine.Frame();
  ASSERT_EQ(spawner.objectPool.size(), 10u);
  EXPECT_EQ(spawner.gameObject().childCount(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Entry(i).parent(), &spawner.gameObject());
    EXPECT_FALSE(Entry(i).activeSelf());
    EXPECT_NE(&Entry(i), &crate);
  }
  EXPECT_EQ(crate.parent(), nullptr);  // the template itself stays where it was
}

TEST_F(SpawnerTest, WithTheDefaultsTheFirstObjectLeavesAfterOneSecondSlidesOneUnitInOneSecondAndSwitchesOff) {
  engine.Frame();   // Start: the one-second wait begins
  engine.Frames(59);
  EXPECT_EQ(ActiveEntries(), 0);
  engine.Frame();   // 1 s after start
  EXPECT_TRUE(Entry(0).activeSelf());
  EXPECT_EQ(Entry(0).position(), Vec3(2, 0, 3));
  EXPECT_EQ(ActiveEntries(), 1);

  engine.Frames(30);  // half way, eased out (the default curve)
  // Half the time covers three quarters of the way on the easing-out curve: 2 + 0.75 x 1 = 2.75.
  EXPECT_NEAR(Entry(0).position().x, 2.75f, 1e-3);
  EXPECT_EQ(spawner.currentIndex, 0);

  // The slide's end and the next spawn fall on the same frame. The index must advance first, or
  // the spawn would take entry 0 again.
  engine.Frames(30);  // the slide ends; the next spawn takes the next entry
  EXPECT_FALSE(Entry(0).activeSelf());
  EXPECT_EQ(Entry(0).position(), Vec3(3, 0, 3));
  EXPECT_EQ(spawner.currentIndex, 1);
  EXPECT_TRUE(Entry(1).activeSelf());
  EXPECT_EQ(Entry(1).position(), Vec3(2, 0, 3));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SpawnerTest, APoolOfSizeZeroWarnsOnEverySpawn) {
  spawner.poolSize = 0;
  engine.Frame();
  EXPECT_TRUE(spawner.objectPool.empty());
  engine.RunFor(3.5f);  // spawns at 1, 2 and 3 s
  spawner.SpawnObject();
  // Three timed spawns and the direct call make four warnings; an empty pool does not stop the
  // timer.
  EXPECT_EQ(Warnings(), std::vector<std::string>(4, "Havuzda daha fazla obje kalmadı."));
  EXPECT_EQ(spawner.gameObject().childCount(), 0);
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty());
}

TEST_F(SpawnerTest, CyclesThroughThePoolAndWrapsAtItsSize) {
  spawner.poolSize = 2;
  // A slide of half a second ends well before the next spawn, one second after the last, so a
  // single entry is active at each check and the index has already moved on.
  spawner.moveDuration = 0.5f;
  engine.Frame();
  std::vector<int> taken;
  for (int spawn = 0; spawn < 5; ++spawn) {
    engine.Frames(60);  // the next spawn
    ASSERT_EQ(ActiveEntries(), 1) << spawn;
    taken.push_back(Entry(0).activeSelf() ? 0 : 1);
  }
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 0, 1, 0}));
  engine.Frames(30);
  EXPECT_EQ(ActiveEntries(), 0);
  EXPECT_EQ(spawner.currentIndex, 1);
}

TEST_F(SpawnerTest, ASpawnBeforeTheSlideEndsRestartsTheSameEntryFromTheSpawnPoint) {
  spawner.poolSize = 3;
  spawner.spawnInterval = 0.5f;
  engine.Frame();
  engine.Frames(60);  // first spawn
  engine.Frames(29);
  // After 29 of 60 frames the eased share is about 0.73, so the entry stands near x = 2.73 and the
  // jump back to 2 is clearly visible.
  EXPECT_GT(Entry(0).position().x, 2.5f);
  engine.Frame();     // second spawn, half a second later: the slide has not ended
  // The index advances at the end of a slide, so spawns that come faster than the slide keep
  // taking entry 0 and leave the others idle.
  EXPECT_EQ(spawner.currentIndex, 0);
  EXPECT_TRUE(Entry(0).activeSelf());
  EXPECT_EQ(Entry(0).position(), Vec3(2, 0, 3));
  EXPECT_FALSE(Entry(1).activeSelf());
  EXPECT_FALSE(Entry(2).activeSelf());
}

TEST_F(SpawnerTest, RandomSpawnsFallOnTheDiscAroundTheSpawnPoint) {
  spawner.randomSpawn = true;
  spawner.spawnRadius = 5;
  // This frame builds the pool; without it the direct spawns below would find no entry to place.
  engine.Frame();
  float farthest = 0;
  Vec3 first = Vec3(0);
  bool varied = false;
  for (int i = 0; i < 300; ++i) {
    spawner.SpawnObject();  // the index holds until a slide ends, so entry 0 is placed each time
    const Vec3 p = Entry(0).position();
    EXPECT_EQ(p.y, 0);
    const float r = glm::length(eng::Vec2(p.x - 2, p.z - 3));
    EXPECT_LE(r, 5 + 1e-4);
    farthest = std::max(farthest, r);
    if (i == 0) first = p;
    varied = varied || p != first;
  }
  EXPECT_TRUE(varied);
  // The disc within radius 4 is 16/25 of the whole area, so 300 points spread over it practically
  // cannot all fall inside; offsets bunched around the centre would fail here.
  EXPECT_GT(farthest, 4);
}

TEST_F(SpawnerTest, TheGizmoShowsOnlyWhileBothItsFlagsAreOnAndTheTogglesInvertThem) {
  struct Case {
    bool show, random, drawn;
  };
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
    spawner.showGizmo = c.show;
    spawner.randomSpawn = c.random;
    EXPECT_EQ(spawner.Gizmo().has_value(), c.drawn) << c.show << c.random;
  }
  // The last case leaves both flags off, which is the state the toggles below start from.
  EXPECT_TRUE(spawner.showGizmo == false && spawner.randomSpawn == false);
  spawner.ToggleRandomSpawn();
  spawner.ToggleGizmoVisibility();
  EXPECT_TRUE(spawner.randomSpawn);
  EXPECT_TRUE(spawner.showGizmo);
  spawner.spawnRadius = 2.5f;
  auto gizmo = spawner.Gizmo();
  ASSERT_TRUE(gizmo);
  EXPECT_EQ(gizmo->center, Vec3(2, 0, 3));
  EXPECT_EQ(gizmo->radius, 2.5f);
  EXPECT_EQ(gizmo->color, (eng::Color{0, 1, 0, 1}));
  spawner.ToggleRandomSpawn();
  // showGizmo is still on here, so this shows that turning random spawning off is enough to hide
  // the gizmo.
  EXPECT_FALSE(spawner.Gizmo());
}

TEST_F(SpawnerTest, WithoutATemplateItSaysSoAndEverySpawnFindsThePoolEmpty) {
  // Clearing the template before the first frame leaves the pool empty. The error comes at start,
  // and the single spawn within 1.1 seconds adds one warning.
  spawner.poolObject = nullptr;
  engine.Frame();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "poolObject"));
  engine.RunFor(1.1f);
  EXPECT_EQ(Warnings(), std::vector<std::string>(1, ObjectSpawner::kPoolEmptyWarning));
}
