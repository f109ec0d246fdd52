#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"

using namespace eng;

namespace {

// Records every contact it is told about, as "<own name> with <other's tag>".
struct Listener : Component {
  std::vector<std::string> heard;
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    heard.push_back(gameObject().name() + " with " + other.gameObject().tag());
    if (onEnter) onEnter(other);
  }
};

struct TriggerFixture : ::testing::Test {
  Engine engine;
  PhysicsWorld& world = engine.Get<PhysicsWorld>();

  template <class C>
  C& Make(const char* name, const char* tag, Vec3 position) {
    GameObject& o = engine.scene().CreateObject(name);
    o.SetTag(tag);
    o.SetPosition(position);
    o.AddComponent<Listener>();
    return o.AddComponent<C>();
  }
  static Listener& L(Collider& c) { return *c.gameObject().GetComponent<Listener>(); }
};

}  // namespace

TEST_F(TriggerFixture, TriggerContactsFireOncePerOverlapStartOnBothObjects) {
  auto& bullet = Make<SphereCollider>("bullet", "Bullet", {-5, 0, 0});
  bullet.isTrigger = true;
  auto& block = Make<BoxCollider>("block", "FinishObject", {0, 0, 0});
  engine.Frame();
  EXPECT_TRUE(L(bullet).heard.empty());

  bullet.gameObject().SetPosition({-0.9f, 0, 0});  // touching now
  engine.Frame();
  EXPECT_EQ(L(bullet).heard, std::vector<std::string>{"bullet with FinishObject"});
  EXPECT_EQ(L(block).heard, std::vector<std::string>{"block with Bullet"});

  engine.Frames(5);  // still overlapping: nothing more
  bullet.gameObject().SetPosition({0.3f, 0.1f, 0});
  engine.Frame();
  EXPECT_EQ(L(bullet).heard.size(), 1u);

  bullet.gameObject().SetPosition({5, 0, 0});  // apart for a step...
  engine.Frame();
  bullet.gameObject().SetPosition({0, 0, 0});  // ...and in again: a new overlap
  engine.Frame();
  EXPECT_EQ(L(bullet).heard.size(), 2u);
  EXPECT_EQ(L(block).heard.size(), 2u);

  // Switching a side off ends the overlap; switching it back on begins a new one.
  block.SetEnabled(false);
  engine.Frame();
  block.SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(L(bullet).heard.size(), 3u);
}

TEST_F(TriggerFixture, TriggerContactsNeedATriggerAndDifferentObjects) {
  auto& a = Make<SphereCollider>("a", "A", {0, 0, 0});
  auto& b = Make<SphereCollider>("b", "B", {0.5f, 0, 0});
  a.gameObject().AddComponent<BoxCollider>().isTrigger = true;  // a second collider of a's own
  engine.Frame();
  // Solid a against solid b: nothing; a's trigger box against b: one contact.
  EXPECT_EQ(L(a).heard, std::vector<std::string>{"a with B"});
  EXPECT_EQ(L(b).heard, std::vector<std::string>{"b with A"});
}

TEST_F(TriggerFixture, TriggerContactsBetweenEveryShapePair) {
  struct Case {
    const char* what;
    std::function<Collider&(GameObject&)> first, second;
    Vec3 apart, touching;  // positions of the second object
  };
  auto box = [](Vec3 size, Vec3 euler = {}) {
    return [=](GameObject& o) -> Collider& {
      o.SetRotation(Euler(euler));
      auto& b = o.AddComponent<BoxCollider>();
      b.size = size;
      return b;
    };
  };
  auto sphere = [](float r) {
    return [=](GameObject& o) -> Collider& {
      auto& s = o.AddComponent<SphereCollider>();
      s.radius = r;
      return s;
    };
  };
  auto capsule = [](float r, float h, int dir) {
    return [=](GameObject& o) -> Collider& {
      auto& c = o.AddComponent<CapsuleCollider>();
      c.radius = r;
      c.height = h;
      c.direction = dir;
      return c;
    };
  };
  const std::vector<Case> cases = {
      {"sphere/sphere", sphere(1), sphere(1), {2.05f, 0, 0}, {1.95f, 0, 0}},
      {"sphere/box face", sphere(1), box({2, 2, 2}), {2.05f, 0, 0}, {1.95f, 0, 0}},
      // Near a box corner a sphere is round: the corner region between the faces is empty.
      {"sphere/box corner", sphere(1), box({2, 2, 2}), {1.8f, 1.8f, 0}, {1.6f, 1.6f, 0}},
      {"box/box", box({2, 2, 2}), box({2, 2, 2}), {2.05f, 0, 0}, {1.95f, 0, 0}},
      // A box turned 45 about z reaches sqrt(2) along x with its edge.
      {"box/turned box", box({2, 2, 2}), box({2, 2, 2}, {0, 0, 45}), {2.45f, 0, 0}, {2.38f, 0, 0}},
      // Bounds that overlap while a turned face keeps the boxes apart.
      {"box/turned box at a corner", box({2, 2, 2}), box({2, 2, 2}, {0, 0, 45}), {2.3f, 2.3f, 0}, {1.6f, 1.6f, 0}},
      {"turned boxes side by side", box({2, 2, 2}, {0, 45, 0}), box({2, 2, 2}, {0, 45, 0}), {1.5f, 0, 1.5f}, {1.3f, 0, 1.3f}},
      {"capsule/sphere at the cap", capsule(0.5f, 4, 1), sphere(0.5f), {0, 2.55f, 0}, {0, 2.45f, 0}},
      {"capsule/sphere at the side", capsule(0.5f, 4, 1), sphere(0.5f), {1.05f, 1, 0}, {0.95f, 1, 0}},
      {"capsule/capsule crossed", capsule(0.5f, 4, 0), capsule(0.5f, 4, 2), {0, 1.05f, 0}, {0, 0.95f, 0}},
      {"capsule/capsule parallel", capsule(0.5f, 4, 1), capsule(0.5f, 4, 1), {1.05f, 0, 0}, {0.95f, 0, 0}},
      {"capsule/box side", capsule(0.5f, 4, 1), box({2, 2, 2}), {1.55f, 0, 0}, {1.45f, 0, 0}},
      {"capsule/box beyond the tip", capsule(0.5f, 4, 1), box({2, 2, 2}), {0, 3.05f, 0}, {0, 2.95f, 0}},
      // Capsule corner against a box corner: bounds meet long before the shapes do.
      {"capsule/box corner", capsule(0.5f, 4, 1), box({2, 2, 2}), {1.45f, 2.95f, 0}, {1.3f, 2.8f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject& one = local.scene().CreateObject("one");
    one.AddComponent<Listener>();
    Collider& first = c.first(one);
    first.isTrigger = true;
    GameObject& two = local.scene().CreateObject("two");
    two.SetPosition(c.apart);
    c.second(two);
    local.Frame();
    EXPECT_TRUE(one.GetComponent<Listener>()->heard.empty());
    two.SetPosition(c.touching);
    local.Frame();
    EXPECT_EQ(one.GetComponent<Listener>()->heard.size(), 1u);
  }
}

TEST_F(TriggerFixture, TriggerHandlersThatThrowAreLoggedAndTheRestRun) {
  LogCapture log;
  auto& gun = Make<BoxCollider>("gun", "Gun", {0, 0, 0});
  gun.isTrigger = true;
  auto& wall = Make<BoxCollider>("wall", "FinishObject", {0.5f, 0, 0});
  auto& money = Make<SphereCollider>("money", "Money", {-0.5f, 0, 0});
  L(gun).onEnter = [](Collider& other) {
    if (other.gameObject().CompareTag("FinishObject")) throw std::runtime_error("wall handler failed");
  };
  auto& second = gun.gameObject().AddComponent<Listener>();  // a second component on the gun
  engine.Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "wall handler failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter"));
  EXPECT_EQ(L(gun).heard.size(), 2u);
  EXPECT_EQ(second.heard.size(), 2u);
  EXPECT_EQ(L(wall).heard, std::vector<std::string>{"wall with Gun"});
  EXPECT_EQ(L(money).heard, std::vector<std::string>{"money with Gun"});
}

TEST_F(TriggerFixture, TriggerHandlersMayDestroyOrSwitchOffWhatTheyTouch) {
  // A bullet inside two blocks at once: its handler switches it off at the first, so the
  // second block is never told; a block that destroys itself at once is safe too.
  auto& bullet = Make<SphereCollider>("bullet", "Bullet", {0, 0, 0});
  bullet.isTrigger = true;
  auto& b1 = Make<BoxCollider>("b1", "FinishObject", {0.6f, 0, 0});
  auto& b2 = Make<BoxCollider>("b2", "FinishObject", {-0.6f, 0, 0});
  L(bullet).onEnter = [&](Collider&) { bullet.gameObject().SetActive(false); };
  engine.Frame();
  EXPECT_EQ(L(bullet).heard.size(), 1u);
  EXPECT_EQ(L(b1).heard.size() + L(b2).heard.size(), 1u);

  auto& mine = Make<SphereCollider>("mine", "Mine", {10, 0, 0});
  mine.isTrigger = true;
  auto& walker = Make<SphereCollider>("walker", "Walker", {10.5f, 0, 0});
  auto& later = walker.gameObject().AddComponent<Listener>();  // told after the one that destroys
  Ref<GameObject> mineRef(mine.gameObject());
  L(walker).onEnter = [&](Collider& other) { engine.scene().DestroyImmediate(other.gameObject()); };
  engine.Frame();
  EXPECT_FALSE(mineRef);
  EXPECT_EQ(L(walker).heard.size(), 1u);
  EXPECT_TRUE(later.heard.empty());  // the other side was gone before it was told
  engine.Frame();
  EXPECT_EQ(L(walker).heard.size(), 1u);
}

TEST_F(TriggerFixture, TriggerContactsReachTheBodysObjectAndCanRequireABody) {
  auto& car = engine.scene().CreateObject("car");
  car.AddComponent<Listener>();
  auto& body = car.AddComponent<RigidBody>();
  body.isKinematic = true;
  auto& bumper = engine.scene().CreateObject("bumper", &car);
  bumper.AddComponent<Listener>();
  auto& bumperBox = bumper.AddComponent<BoxCollider>();
  bumperBox.isTrigger = true;
  auto& wheel = engine.scene().CreateObject("wheel", &car);
  wheel.AddComponent<SphereCollider>();  // same body as the bumper: never a pair
  auto& post = Make<SphereCollider>("post", "Post", {0.5f, 0, 0});

  world.triggersNeedRigidBody = true;
  engine.Frame();
  EXPECT_EQ(bumper.GetComponent<Listener>()->heard, std::vector<std::string>{"bumper with Post"});
  EXPECT_EQ(car.GetComponent<Listener>()->heard, std::vector<std::string>{"car with Post"});
  EXPECT_EQ(L(post).heard, std::vector<std::string>{"post with Untagged"});

  // Without a body on either side, the stricter rule finds no contact.
  auto& lone = Make<BoxCollider>("lone", "Lone", {20, 0, 0});
  lone.isTrigger = true;
  auto& rock = Make<BoxCollider>("rock", "Rock", {20.5f, 0, 0});
  engine.Frame();
  EXPECT_TRUE(L(lone).heard.empty());
  world.triggersNeedRigidBody = false;
  engine.Frame();
  EXPECT_EQ(L(lone).heard, std::vector<std::string>{"lone with Rock"});
  EXPECT_EQ(L(rock).heard, std::vector<std::string>{"rock with Lone"});
}

TEST_F(TriggerFixture, TriggerContactsFollowBodiesMovedByTheWorld) {
  auto& ball = Make<SphereCollider>("ball", "Ball", {0, 0, 0});
  ball.gameObject().AddComponent<RigidBody>().velocity = {6, 0, 0};
  ball.gameObject().GetComponent<RigidBody>()->useGravity = false;
  auto& gate = Make<BoxCollider>("gate", "Gate", {3, 0, 0});
  gate.isTrigger = true;
  engine.RunFor(0.2f);  // 1.2 units: ball reaches 1.7 < 2.5
  EXPECT_TRUE(L(gate).heard.empty());
  engine.RunFor(0.2f);  // 2.4 units: inside
  EXPECT_EQ(L(gate).heard, std::vector<std::string>{"gate with Ball"});
}

TEST_F(TriggerFixture, TriggerContactsSkipAColliderWithABrokenTransform) {
  auto& lost = Make<SphereCollider>("lost", "Lost", {0, 0, 0});
  lost.isTrigger = true;
  lost.gameObject().SetLocalScale({std::nanf(""), 1, 1});
  auto& near = Make<SphereCollider>("near", "Near", {0.2f, 0, 0});
  auto& gate = Make<BoxCollider>("gate", "Gate", {0.4f, 0, 0});
  gate.isTrigger = true;
  engine.Frame();
  EXPECT_TRUE(L(lost).heard.empty());
  EXPECT_EQ(L(near).heard, std::vector<std::string>{"near with Gate"});
  EXPECT_FALSE(engine.Get<PhysicsWorld>().Raycast({{std::nanf(""), 0, -5}, {0, 0, 1}}));
  EXPECT_EQ(engine.Get<PhysicsWorld>().Raycast({{-5, 0, 0}, {1, 0, 0}})->collider, &near);
}
