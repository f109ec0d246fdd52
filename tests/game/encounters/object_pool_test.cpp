/*
 * Checks how ObjectPool fills its pools with inactive copies of a template, hands them out in
 * rotation, and responds to unknown names, empty pools, a missing template and destroyed objects.
 * In the fixture tests Make describes a pool, Build creates the manager with those descriptions,
 * and the test then requests objects by pool name. An unknown name yields null, while a known pool
 * with nothing left to give throws eng::Error.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/encounters/object_pool.h"

namespace {

// A pool manager built the way a scene builds it: fields set before it wakes.
struct ObjectPoolTest : ::testing::Test {
  // Must stay the first member: the template references below are initialised from its scene, in
  // declaration order.
  eng::Engine engine;
  eng::GameObject& bulletTemplate = engine.scene().CreateObject("FinishBullet");
  eng::GameObject& coinTemplate = engine.scene().CreateObject("Coin");
  // Null until Build has run, so a test calls Build before touching it.
  ObjectPool* pool = nullptr;

  void Build(std::vector<Pool> pools) {
    bulletTemplate.SetActive(false);
    coinTemplate.SetActive(false);
    // The scope stays open until Build returns, so the pools assigned after AddComponent are in
    // place when the manager fills them.
    eng::Scene::BuildScope build(engine.scene());
    pool = &engine.scene().CreateObject("ObjectPool").AddComponent<ObjectPool>();
    pool->pools = std::move(pools);
  }
  Pool Make(std::string name, eng::GameObject& prefab, int size) {
    Pool p;
    p.name = std::move(name);
    p.objectPrefab = eng::Ref<eng::GameObject>(prefab);
    p.poolSize = size;
    return p;
  }
};

}  // namespace

TEST_F(ObjectPoolTest, FillsEachPoolWithSwitchedOffCopiesUnderTheManagerWhenCreated) {
  Build({Make("FinishBullet", bulletTemplate, 3), Make("Coin", coinTemplate, 2)});
  ASSERT_EQ(pool->pools[0].pooledObjects.size(), 3u);
  ASSERT_EQ(pool->pools[1].pooledObjects.size(), 2u);
  EXPECT_EQ(pool->gameObject().childCount(), 5);
  for (const Pool& p : pool->pools)
    for (const auto& o : p.pooledObjects) {
      EXPECT_FALSE(o->activeSelf());
      EXPECT_EQ(o->parent(), &pool->gameObject());
      // The template itself must stay out of the rotation; only copies are queued.
      EXPECT_NE(o.get(), p.objectPrefab.get());
    }
  EXPECT_EQ(ObjectPool::Ins().get(), pool);
}

TEST_F(ObjectPoolTest, APoolOfThreeHandsTheFirstObjectBackOnTheFourthRequest) {
  Build({Make("FinishBullet", bulletTemplate, 3)});
  std::vector<eng::GameObject*> handed;
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* o = pool->GetPooledObject("FinishBullet");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parent(), nullptr);  // detached for its user
    handed.push_back(o);
  }
  EXPECT_NE(handed[0], handed[1]);
  EXPECT_NE(handed[1], handed[2]);
  EXPECT_NE(handed[0], handed[2]);
  EXPECT_EQ(handed[3], handed[0]);  // whether or not its earlier user is done
  // A request moves the front object to the back. From A, B, C, three requests restore that order
  // and the fourth leaves B, C, A.
  EXPECT_EQ(pool->pools[0].pooledObjects.back().get(), handed[0]);
}

TEST_F(ObjectPoolTest, NamesMatchExactlyAndTheFirstPoolOfANameWins) {
  // The two "Coin" pools use different templates, so the name of the returned object shows which
  // pool served it.
  Build({Make("Coin", coinTemplate, 1), Make("FinishBullet", bulletTemplate, 1), Make("Coin", bulletTemplate, 1)});
  EXPECT_EQ(pool->GetIndexWithName("Coin"), 0);
  EXPECT_EQ(pool->GetIndexWithName("FinishBullet"), 1);
  EXPECT_EQ(pool->GetIndexWithName("finishbullet"), -1);
  EXPECT_EQ(pool->GetIndexWithName(""), -1);
  EXPECT_EQ(pool->GetPooledObject("FinishBullet "), nullptr);
  eng::GameObject* coin = pool->GetPooledObject("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin, pool->pools[0].pooledObjects.front().get());
  EXPECT_EQ(coin->name(), coinTemplate.name());
}

TEST_F(ObjectPoolTest, APoolOfSizeZeroCannotHandOutAnObjectAndSaysWhich) {
  Build({Make("Empty", coinTemplate, 0), Make("FinishBullet", bulletTemplate, 1)});
  try {
    pool->GetPooledObject("Empty");
    FAIL() << "an empty pool handed out an object";
  } catch (const eng::Error& e) {
    EXPECT_NE(std::string(e.what()).find("'Empty'"), std::string::npos);
  }
  EXPECT_NE(pool->GetPooledObject("FinishBullet"), nullptr);  // the others are untouched
}

TEST(ObjectPool, APoolWithoutATemplateIsReportedAndLeftEmptyWhileTheOthersFill) {
  eng::Engine engine;
  eng::LogCapture log;
  auto& prefab = engine.scene().CreateObject("FinishBullet");
  prefab.SetActive(false);
  auto& o = engine.scene().CreateObject("ObjectPool");
  // The manager is inactive while its fields are set, doing by hand what the fixture's build scope
  // does; SetActive(true) then triggers the filling.
  o.SetActive(false);
  auto& pool = o.AddComponent<ObjectPool>();
  pool.pools.resize(2);
  pool.pools[0].name = "Broken";
  // A nonzero size shows that the pool stays empty for lack of a template, not because no copies
  // were requested.
  pool.pools[0].poolSize = 2;
  pool.pools[1].name = "FinishBullet";
  pool.pools[1].objectPrefab = eng::Ref<eng::GameObject>(prefab);
  pool.pools[1].poolSize = 2;
  o.SetActive(true);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "pool 'Broken' has no template"));
  EXPECT_TRUE(pool.pools[0].pooledObjects.empty());
  EXPECT_EQ(pool.pools[1].pooledObjects.size(), 2u);
  EXPECT_THROW(pool.GetPooledObject("Broken"), eng::Error);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedByTheirUsersLeaveTheCycle) {
  Build({Make("FinishBullet", bulletTemplate, 2)});
  eng::GameObject* a = pool->GetPooledObject("FinishBullet");
  eng::GameObject* b = pool->GetPooledObject("FinishBullet");
  engine.scene().DestroyImmediate(*a);
  // The queue was a, b. The destroyed a is dropped from the front, so b is handed out, then handed
  // out again as the sole survivor.
  EXPECT_EQ(pool->GetPooledObject("FinishBullet"), b);
  EXPECT_EQ(pool->GetPooledObject("FinishBullet"), b);
  engine.scene().DestroyImmediate(*b);
  EXPECT_THROW(pool->GetPooledObject("FinishBullet"), eng::Error);
}
