// Two engines alive at once (a test beside the game, a bot playing two sessions, the browser's
// reload): each runs with its own objects, managers, routines and copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/mono_singleton.h"

using namespace eng;

namespace {
struct Manager : MonoSingleton<Manager> {
  int id = 0;
};

// Notes which manager it sees at each step.
struct Watcher : Component {
  std::vector<int> seen;
  std::shared_ptr<std::vector<int>> seenAtDestroy = std::make_shared<std::vector<int>>();  // shared with copies
  Ref<GameObject> inside;  // a reference into its own subtree, re-pointed by copies
  int Seen() const { return Manager::Ins() ? Manager::Ins()->id : -1; }
  void Awake() override { seen.push_back(Seen()); }
  void Update() override { seen.push_back(Seen()); }
  void OnDestroy() override { seenAtDestroy->push_back(Seen()); }
};

struct Stepper : Component {
  Engine* other = nullptr;
  bool resumed = false;
  // Runs a frame of another engine between its own waits.
  Routine StepOtherThenWait() {
    other->Frame();
    co_await NextFrame{};
    resumed = true;
  }
  struct Waiter : Component {
    Routine Loop() {
      for (;;) co_await NextFrame{};
    }
  };
};

Watcher& AddWatcher(Engine& e, const char* name) {
  auto& o = e.scene().CreateObject(name);
  auto& w = o.AddComponent<Watcher>();
  w.inside = Ref<GameObject>(e.scene().CreateObject("part", &o));
  return w;
}
}  // namespace

TEST(Engines, FreedOutOfOrderTheCurrentEngineIsAlwaysALiveOne) {
  auto a = std::make_unique<Engine>();
  auto b = std::make_unique<Engine>();
  EXPECT_EQ(&Engine::Current(), b.get());
  a.reset();  // made first, freed first
  EXPECT_EQ(&Engine::Current(), b.get());
  b.reset();
  EXPECT_FALSE(Engine::HasCurrent());
  EXPECT_THROW(Engine::Current(), MissingObjectError);
  EXPECT_FALSE(Manager::Ins());

  auto c = std::make_unique<Engine>();
  auto d = std::make_unique<Engine>();
  c->MakeCurrent();
  c.reset();  // the current one goes: the newest alive takes its place
  EXPECT_EQ(&Engine::Current(), d.get());
}

TEST(Engines, EachSeesOnlyItsOwnObjectsAndManagersWhicheverIsCurrent) {
  Engine a;
  a.scene().CreateObject("manager").AddComponent<Manager>().id = 1;
  Engine b;  // current from here on
  b.scene().CreateObject("manager").AddComponent<Manager>().id = 2;
  EXPECT_EQ(Manager::Ins()->id, 2);

  Watcher& inA = AddWatcher(a, "watcher");  // created while b is current
  Watcher& inB = AddWatcher(b, "watcher");
  a.Frame();
  b.Frame();
  a.Tick();
  EXPECT_EQ(inA.seen, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(inB.seen, (std::vector<int>{2, 2}));
  EXPECT_EQ(&Engine::Current(), &b) << "a's frames leave b current";
  EXPECT_EQ(Manager::Ins()->id, 2);
  a.MakeCurrent();
  EXPECT_EQ(Manager::Ins()->id, 1);
  EXPECT_EQ(a.scene().FindByName("watcher"), &inA.gameObject());

  // A copy made in a while b is current re-points its references into the copy.
  b.MakeCurrent();
  GameObject& copy = a.scene().Instantiate(inA.gameObject());
  Watcher& copied = copy.RequireComponent<Watcher>();
  EXPECT_EQ(copied.inside.get(), &copy.child(0));
  EXPECT_EQ(copied.seen, (std::vector<int>{1, 1, 1, 1})) << "its Awake ran in a";
  EXPECT_EQ(a.scene().ObjectCount(), 5);
  EXPECT_EQ(b.scene().ObjectCount(), 3);

  // Each remembers its own manager: destroying b's leaves a's remembered one in place.
  b.scene().DestroyImmediate(*b.scene().FindByName("manager"));
  EXPECT_FALSE(Manager::Ins());
  a.MakeCurrent();
  EXPECT_EQ(Manager::Ins()->id, 1);
  b.MakeCurrent();
  const auto seenAtDestroy = copied.seenAtDestroy;
  a.scene().DestroyImmediate(copy);
  EXPECT_EQ(*seenAtDestroy, (std::vector<int>{1})) << "its OnDestroy ran in a";
}

TEST(Engines, ARoutineWaitsByTheFramesOfItsOwnEngine) {
  Engine busy;
  auto& waiter = busy.scene().CreateObject("waiter").AddComponent<Stepper::Waiter>();
  waiter.StartRoutine(waiter.Loop());
  busy.Frames(100);
  Engine fresh;
  auto& stepper = fresh.scene().CreateObject("stepper").AddComponent<Stepper>();
  stepper.other = &busy;
  stepper.StartRoutine(stepper.StepOtherThenWait());
  fresh.Frame();
  EXPECT_TRUE(stepper.resumed) << "a wait of one frame in the fresh engine ends on its next frame";
}
