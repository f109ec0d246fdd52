// The scene keeps lists of what has an Update or LateUpdate, and caches activity and world
// matrices: these cases change the scene in the ways that must refresh them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {
std::vector<std::string> ran;

struct Ticker : Component {
  void Update() override { ran.push_back(name()); }
};
struct LateTicker : Component {
  void LateUpdate() override { ran.push_back("late " + name()); }
};
struct Quiet : Component {};

std::vector<std::string> OneFrame(Engine& engine) {
  ran.clear();
  engine.Frame();
  return ran;
}
}  // namespace

TEST(StepLists, StepsRunInCreationOrderAsObjectsStartLateAreDestroyedAndComeAfterALoad) {
  Engine engine;
  Scene& s = engine.scene();
  auto& a = s.CreateObject("a");
  a.AddComponent<Quiet>();
  a.AddComponent<Ticker>();
  auto& hidden = s.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Ticker>();
  auto& c = s.CreateObject("c");
  c.AddComponent<LateTicker>();
  c.AddComponent<Ticker>();
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"a", "c", "late c"}));

  // Started after the others, it still runs in its creation place.
  hidden.SetActive(true);
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"a", "hidden", "c", "late c"}));

  // Disabled, deactivated and destroyed ones stop; the rest keep their order after compaction.
  c.GetComponent<Ticker>()->SetEnabled(false);
  s.Destroy(a);
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"hidden", "late c"}));
  auto& d = s.CreateObject("d");
  d.AddComponent<Ticker>();
  c.GetComponent<Ticker>()->SetEnabled(true);
  hidden.SetActive(false);
  engine.Frame();  // d starts
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"c", "d", "late c"}));

  // A component added later to a started object runs after the object's earlier ones.
  d.AddComponent<LateTicker>();
  engine.Frame();
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"c", "d", "late c", "late d"}));

  // A scene load replaces the lists: only what the new scene built, and survivors, run.
  d.dontDestroyOnLoad = true;
  engine.RegisterScene("next", [](Scene& next) { next.CreateObject("n").AddComponent<Ticker>(); });
  engine.LoadSceneNow("next");
  engine.Frame();
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"d", "n", "late d"}));
}

TEST(StepLists, ActivityAndWorldPlacementFollowChangesAnywhereUpTheChain) {
  Engine engine;
  Scene& s = engine.scene();
  auto& top = s.CreateObject("top");
  auto& mid = s.CreateObject("mid", &top);
  auto& leaf = s.CreateObject("leaf", &mid);
  leaf.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(leaf.position(), Vec3(1, 0, 0));
  EXPECT_TRUE(leaf.activeInHierarchy());

  top.SetLocalPosition({0, 5, 0});
  EXPECT_EQ(leaf.position(), Vec3(1, 5, 0));
  mid.SetLocalScale({2, 2, 2});
  EXPECT_EQ(leaf.position(), Vec3(2, 5, 0));
  top.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());

  // Re-parented out from under the inactive, moved ancestor (keeping its world placement).
  auto& other = s.CreateObject("other");
  other.SetPosition({10, 0, 0});
  mid.SetParent(&other);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_EQ(leaf.position(), Vec3(2, 5, 0));
  other.SetPosition({20, 0, 0});
  EXPECT_EQ(leaf.position(), Vec3(12, 5, 0));

  // A copy placed elsewhere starts from its own placement, not the original's.
  auto& copy = s.Instantiate(mid, Vec3{0, 0, 0}, Quat{1, 0, 0, 0});
  EXPECT_EQ(copy.child(0).position(), Vec3(2, 0, 0));
  EXPECT_EQ(leaf.position(), Vec3(12, 5, 0));
}

// Destroys leave holes that are closed up only once they are a quarter of the list; the steps
// keep their order throughout. The components stamp follows adds and destroys, the added stamp
// adds only.
TEST(StepLists, DestroysKeepTheOrderWhileHolesWaitAndTheStampsTellAddsFromDestroys) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(&scene.CreateObject(std::to_string(i)));
    objects.back()->AddComponent<Ticker>();
  }
  engine.Frame();
  const std::uint64_t added = scene.componentsAddedStamp();
  std::uint64_t stamp = scene.componentsStamp();
  scene.Destroy(*objects[2]);
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"0", "1", "3", "4", "5", "6", "7"}));
  EXPECT_NE(scene.componentsStamp(), stamp);
  EXPECT_EQ(scene.componentsAddedStamp(), added) << "a destroy adds nothing";
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"0", "1", "3", "4", "5", "6", "7"}));
  scene.Destroy(*objects[5]);
  engine.Frame();  // two holes in eight: closed up
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"0", "1", "3", "4", "6", "7"}));
  EXPECT_EQ(scene.ObjectCount(), 6);
  stamp = scene.componentsStamp();
  scene.CreateObject("8").AddComponent<Ticker>();
  EXPECT_NE(scene.componentsAddedStamp(), added);
  EXPECT_NE(scene.componentsStamp(), stamp);
  engine.Frame();
  EXPECT_EQ(OneFrame(engine), (std::vector<std::string>{"0", "1", "3", "4", "6", "7", "8"}));
}
