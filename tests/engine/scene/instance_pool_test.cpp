// Reused copies: a copy handed back reads as destroyed, and the next spawn makes it anew in place,
// exactly as Instantiate would have made a new one.
#include "engine/scene/instance_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {
// Shared by every test in the fixture, so SetUp empties it first.
std::vector<std::string> steps;

// Logs with the object's name as it is at the time of the call, so a rename shows up in later
// steps. The two references let a test tell redirected from kept ones.
struct Logged : Component {
  Ref<GameObject> inside;   // an object of the same copy
  Ref<GameObject> outside;  // an object elsewhere
  int value = 1;
  void Awake() override { steps.push_back("Awake " + name()); }
  void OnEnable() override { steps.push_back("OnEnable " + name()); }
  void Start() override { steps.push_back("Start " + name()); }
  void OnDisable() override { steps.push_back("OnDisable " + name()); }
  void OnDestroy() override { steps.push_back("OnDestroy " + name()); }
};

// Members are initialised in declaration order, so engine must stay ahead of scene, and scene
// ahead of outside. Each test starts with a template of two objects, fx and its child part, under
// an inactive holder.
struct Pool : ::testing::Test {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& outside = scene.CreateObject("outside");
  GameObject* original = nullptr;

  void SetUp() override {
    steps.clear();
    auto& holder = scene.CreateObject("templates");
    // Deactivated before the template is built, so adding Logged to it logs no steps.
    holder.SetActive(false);
    original = &scene.CreateObject("fx", &holder);
    original->SetLocalPosition({1, 2, 3});
    auto& part = scene.CreateObject("part", original);
    part.SetLocalPosition({0, 1, 0});
    auto& logged = original->AddComponent<Logged>();
    logged.inside = Ref<GameObject>(part);
    logged.outside = Ref<GameObject>(outside);
    logged.value = 7;
  }
};
}  // namespace

TEST_F(Pool, AReusedCopyIsMadeAnewInPlaceWithTheStepsOfANewCopy) {
  InstancePool pool;
  GameObject& first = pool.Spawn(*original, {5, 0, 0}, kIdentity);
  engine.Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"Awake fx", "OnEnable fx", "Start fx"}));
  Logged& used = first.RequireComponent<Logged>();
  // Alters a field, a child's placement and the object's name, so that reuse has to restore each
  // of them from the original.
  used.value = 99;
  first.child(0).SetLocalPosition({4, 4, 4});
  first.SetName("renamed");
  Ref<GameObject> oldObject(first), oldPart(first.child(0));
  Ref<Logged> oldComponent(used);

  steps.clear();
  pool.Despawn(first);
  // Counted while the copy is parked. A parked copy still belongs to the scene, which is why the
  // next spawn leaves the number unchanged.
  const int objects = scene.ObjectCount();
  const std::uint64_t stamp = scene.componentsStamp();
  // Despawn runs the closing steps at once, without waiting for the end of the frame as Destroy
  // does.
  EXPECT_EQ(steps, (std::vector<std::string>{"OnDisable renamed", "OnDestroy renamed"}));
  EXPECT_FALSE(oldObject.Alive());
  EXPECT_FALSE(oldPart.Alive());
  EXPECT_FALSE(oldComponent.Alive());
  EXPECT_EQ(pool.parkedCount(), 1);

  steps.clear();
  GameObject& second = pool.Spawn(*original, {0, 6, 0}, kIdentity);
  EXPECT_EQ(&second, &first) << "the same object, reused";
  EXPECT_EQ(scene.ObjectCount(), objects);
  EXPECT_EQ(scene.componentsStamp(), stamp) << "no component added or removed";
  EXPECT_EQ(second.name(), "fx");
  EXPECT_EQ(second.position(), (Vec3{0, 6, 0}));
  EXPECT_EQ(second.child(0).localPosition(), (Vec3{0, 1, 0}));
  // Looked up again because handles from the first use stay absent, even though the object at this
  // address is the same.
  Logged& fresh = second.RequireComponent<Logged>();
  EXPECT_EQ(fresh.value, 7);
  EXPECT_EQ(fresh.inside.get(), &second.child(0)) << "inside references point into the reused copy";
  EXPECT_EQ(fresh.outside.get(), &outside);
  EXPECT_FALSE(oldComponent.Alive()) << "old handles stay absent";
  engine.Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"Awake fx", "OnEnable fx", "Start fx"}));

  // Without a parked copy the pool makes a new one.
  GameObject& third = pool.Spawn(*original, &outside);
  EXPECT_NE(&third, &second);
  EXPECT_EQ(third.parent(), &outside);
  EXPECT_EQ(third.localPosition(), (Vec3{1, 2, 3}));
  // The third copy adds two objects, fx and part.
  EXPECT_EQ(scene.ObjectCount(), objects + 2);
}

TEST_F(Pool, ACopyThatChangedShapeOrWasDestroyedIsNotReused) {
  InstancePool pool;
  GameObject& changed = pool.Spawn(*original);
  // An additional child makes the copy differ from the original's shape, so it cannot be restored
  // in place.
  scene.CreateObject("extra", &changed);
  pool.Despawn(changed);
  // Taken after Despawn on purpose: a reference from before would already read as absent and could
  // not show when the object is really destroyed.
  Ref<GameObject> parked(changed);
  GameObject& made = pool.Spawn(*original);
  EXPECT_NE(&made, &changed);
  EXPECT_EQ(made.childCount(), 1);
  // The rejected copy is destroyed at the end of the frame, so this frame must run before the
  // object count below is taken.
  engine.Frame();
  EXPECT_FALSE(parked.Alive()) << "destroyed instead";
  const int objects = scene.ObjectCount();

  // Made ahead: parked, never woken until spawned.
  steps.clear();
  pool.Prewarm(*original, 2);
  EXPECT_EQ(pool.parkedCount(), 2);
  EXPECT_TRUE(steps.empty());
  // Two copies of two objects each.
  EXPECT_EQ(scene.ObjectCount(), objects + 4);

  // A load takes the parked copies with the scene; the pool starts again.
  engine.RegisterScene("other", [](Scene& s) { s.CreateObject("x"); });
  engine.LoadSceneNow("other");
  EXPECT_EQ(pool.parkedCount(), 0);
}
