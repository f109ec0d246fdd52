/*
 * Checks how Manager::Ins() finds a component in the current engine's scene, remembers it, and
 * knows when to search again. It takes no scene argument, so what it remembers must not outlast
 * the object or the engine it came from. Each test builds its own Engine and tells the managers
 * apart by id.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/mono_singleton.h"

using namespace eng;

namespace {
struct Manager : MonoSingleton<Manager> {
  int id = 0;
};
struct Other : Component {};
}  // namespace

TEST(MonoSingleton, FindsTheFirstActiveRemembersItAndSearchesAgainAfterDestroy) {
  Engine engine;
  Scene& s = engine.scene();
  // An absent result tests false, and reaching through it throws instead of creating a manager, so
  // the object count stays 0.
  EXPECT_FALSE(Manager::Ins());  // none: absent, never created
  EXPECT_THROW((void)Manager::Ins()->id, MissingObjectError);
  EXPECT_EQ(s.ObjectCount(), 0);

  auto& hidden = s.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Manager>().id = 1;
  auto& first = s.CreateObject("first");
  first.AddComponent<Manager>().id = 2;
  auto& second = s.CreateObject("second");
  second.AddComponent<Manager>().id = 3;

  // The hidden object was created earlier but is inactive, so the search passes over id 1.
  EXPECT_EQ(Manager::Ins()->id, 2);
  hidden.SetActive(true);
  EXPECT_EQ(Manager::Ins()->id, 2);  // remembered, not searched again

  s.Destroy(first);
  engine.Frame();
  EXPECT_EQ(Manager::Ins()->id, 1);  // the first active one in creation order now
}

TEST(MonoSingleton, ANewEngineSearchesItsOwnScene) {
  {
    Engine engine;
    engine.scene().CreateObject("m").AddComponent<Manager>().id = 5;
    EXPECT_EQ(Manager::Ins()->id, 5);
  }
  // The first engine is gone by now; an answer of 5 below would mean its manager was still
  // remembered.
  Engine engine;
  engine.scene().CreateObject("m").AddComponent<Manager>().id = 6;
  EXPECT_EQ(Manager::Ins()->id, 6);
}

TEST(MonoSingleton, ANoneFoundIsAskedAgainOnceOneCouldBeFound) {
  Engine engine;
  Scene& s = engine.scene();
  auto& parent = s.CreateObject("parent");
  parent.SetActive(false);
  auto& child = s.CreateObject("child", &parent);
  child.AddComponent<Manager>().id = 7;
  EXPECT_FALSE(Manager::Ins());  // under a switched-off parent

  // Adding an unrelated component must not turn the remembered "none" into a false find.
  s.CreateObject("other").AddComponent<Other>();
  EXPECT_FALSE(Manager::Ins());
  parent.SetActive(true);  // the child becomes active with it
  ASSERT_TRUE(Manager::Ins());
  EXPECT_EQ(Manager::Ins()->id, 7);

  s.Destroy(parent);
  engine.Frame();
  EXPECT_FALSE(Manager::Ins());
  auto& later = s.CreateObject("later");
  EXPECT_FALSE(Manager::Ins());
  later.AddComponent<Manager>().id = 8;  // added after a search found none
  EXPECT_EQ(Manager::Ins()->id, 8);

  s.Destroy(later);
  engine.Frame();
  auto& off = s.CreateObject("off");
  off.SetActive(false);
  auto& moved = s.CreateObject("moved", &off);
  moved.AddComponent<Manager>().id = 9;
  EXPECT_FALSE(Manager::Ins());
  // Nothing is added or switched on here, so changing the parent alone must cause a new search.
  moved.SetParent(nullptr);  // out from under the switched-off object
  EXPECT_EQ(Manager::Ins()->id, 9);
}
