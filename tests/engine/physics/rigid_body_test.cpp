#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;

namespace {

struct BodyFixture : PhysicsFixture {
  RigidBody& body = Make<RigidBody>("body");
  GameObject& o = body.gameObject();
  static constexpr float dt = 1.0f / 60.0f;
};

// Makes a body during its first Update, to see when it starts moving.
struct Spawner : Component {
  RigidBody* made = nullptr;
  void Update() override {
    if (made) return;
    auto& b = scene().CreateObject("spawned").AddComponent<RigidBody>();
    b.useGravity = false;
    b.velocity = {60, 0, 0};  // one unit per frame
    made = &b;
  }
};

}  // namespace

TEST_F(BodyFixture, RigidBodyFallsUnderGravityForOneSecond) {
  o.SetPosition({0, 10, 0});
  engine.RunFor(1.0f);
  // Semi-implicit Euler over 60 steps: v_n = n g dt, y drops by g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(o.position().y, 10 - 9.81f * dt * dt * 60 * 61 / 2, 1e-3f);
  EXPECT_NEAR(o.position().y, 10 - 0.5f * 9.81f, 0.1f);  // close to the exact fall
  EXPECT_FLOAT_EQ(o.position().x, 0);
}

TEST_F(BodyFixture, RigidBodyStaysWithoutGravityWhenKinematicAndFollowsTheWorldsGravity) {
  body.useGravity = false;
  engine.Frames(10);
  ExpectNear(o.position(), {0, 0, 0}, 0);

  body.useGravity = true;
  body.isKinematic = true;
  body.velocity = {5, 0, 0};
  body.AddForce({100, 0, 0});
  engine.Frames(10);
  ExpectNear(o.position(), {0, 0, 0}, 0);  // code moves kinematic bodies, not the world

  body.isKinematic = false;
  body.velocity = {0, 0, 0};
  engine.Get<PhysicsWorld>().gravity = {0, 0, 6};
  engine.Frame();
  ExpectNear(body.velocity, {0, 0, 6 * dt}, 1e-6f);  // the force dropped while kinematic is gone
}

TEST_F(BodyFixture, RigidBodyForceModes) {
  body.useGravity = false;
  body.mass = 2;
  body.AddForce({6, 0, 0}, ForceMode::Impulse);
  ExpectNear(body.velocity, {3, 0, 0}, 1e-6f);  // at once, by mass
  body.AddForce({0, 1, 0}, ForceMode::VelocityChange);
  ExpectNear(body.velocity, {3, 1, 0}, 1e-6f);
  body.AddForce({0, 0, 120}, ForceMode::Force);
  body.AddForce({0, 0, 60}, ForceMode::Acceleration);
  ExpectNear(body.velocity, {3, 1, 0}, 1e-6f);  // over the next step
  engine.Frame();
  ExpectNear(body.velocity, {3, 1, (60 + 60) * dt}, 1e-5f);
  ExpectNear(o.position(), body.velocity * dt, 1e-6f);
  engine.Frame();  // a force lasts one step
  ExpectNear(body.velocity, {3, 1, 2}, 1e-5f);
  // AddRelativeForce follows the body's own axes.
  o.SetRotation(Euler(0, 90, 0));
  body.velocity = {0, 0, 0};
  body.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
  ExpectNear(body.velocity, {4, 0, 0}, 1e-5f);
}

TEST_F(BodyFixture, RigidBodyDragSlowsItAndTimeScaleScalesTheStep) {
  body.useGravity = false;
  body.drag = 3;
  body.velocity = {10, 0, 0};
  engine.Frame();
  EXPECT_NEAR(body.velocity.x, 10 / (1 + 3 * dt), 1e-4f);
  body.drag = 0;
  body.velocity = {10, 0, 0};
  const float x = o.position().x;
  engine.clock().SetTimeScale(0);
  engine.Frames(5);
  EXPECT_FLOAT_EQ(o.position().x, x);
  engine.clock().SetTimeScale(2);
  engine.Frame();
  EXPECT_NEAR(o.position().x, x + 10 * 2 * dt, 1e-4f);
}

TEST_F(BodyFixture, RigidBodyConstraintsFreezeAxes) {
  body.constraints = RigidBody::FreezePositionY | RigidBody::FreezeRotationX | RigidBody::FreezeRotationZ;
  body.velocity = {1, 2, 3};
  body.angularVelocity = {1, 1, 1};
  engine.RunFor(0.5f);
  EXPECT_FLOAT_EQ(o.position().y, 0);  // neither gravity nor velocity moves it on y
  EXPECT_NEAR(o.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(o.position().z, 1.5f, 1e-4f);
  EXPECT_EQ(body.angularVelocity.x, 0);
  EXPECT_EQ(body.angularVelocity.z, 0);
  EXPECT_GT(body.angularVelocity.y, 0.9f);
  // Only a turn about y remains: the up axis has not moved.
  ExpectNear(o.up(), {0, 1, 0}, 1e-5f);
  EXPECT_GT(std::fabs(o.forward().x), 0.3f);

  body.constraints = RigidBody::FreezeAll;
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  body.velocity = {5, 5, 5};
  body.angularVelocity = {2, 2, 2};
  engine.Frames(5);
  ExpectNear(o.position(), p, 0);
  EXPECT_NEAR(std::fabs(glm::dot(o.rotation(), q)), 1, 1e-6f);
}

TEST_F(BodyFixture, RigidBodyRelativeTorqueSpinsAboutTheBodysOwnAxis) {
  body.useGravity = false;
  body.angularDrag = 0;
  body.inertia = 10;
  o.SetRotation(Euler(0, 90, 30));  // its own z axis now points along world x, turned
  const Vec3 axis = o.forward();
  const Vec3 up = o.up();
  body.AddRelativeTorque({0, 0, -1.2f});  // a Force: over one step
  engine.Frame();
  ExpectNear(body.angularVelocity, -axis * (1.2f / 10 * dt), 1e-6f);
  body.AddRelativeTorque({0, 0, -30}, ForceMode::Impulse);  // at once: 3 rad/s more
  EXPECT_NEAR(glm::length(body.angularVelocity), 3 + 1.2f / 10 * dt, 1e-5f);
  engine.RunFor(0.5f);
  ExpectNear(o.forward(), axis, 1e-4f);  // spinning about that axis leaves it in place
  // The up axis turned the other way round the spin axis by about 1.5 radians.
  const float turned = std::acos(std::clamp(glm::dot(o.up(), up), -1.0f, 1.0f));
  EXPECT_NEAR(turned, 3 * 0.5f, 0.02f);
  EXPECT_LT(glm::dot(glm::cross(up, o.up()), axis), 0);

  // World torque is about world axes, and the spin is capped.
  body.angularVelocity = {0, 0, 0};
  body.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  ExpectNear(body.angularVelocity, {0, 100, 0}, 1e-4f);
  engine.Frame();
  ExpectNear(body.angularVelocity, {0, 7, 0}, 1e-4f);
}

TEST_F(BodyFixture, RigidBodyInertiaDefaultsToASphereAroundItsColliders) {
  body.mass = 2;
  EXPECT_NEAR(body.effectiveInertia(), 0.4f * 2 * 0.25f, 1e-6f);  // no collider: half a unit
  auto& child = engine.scene().CreateObject("shell", &o);
  child.SetLocalPosition({1, 0, 0});
  child.AddComponent<SphereCollider>().radius = 1;  // reaches 2 from the body
  EXPECT_NEAR(body.effectiveInertia(), 0.4f * 2 * 4, 1e-5f);
  body.inertia = 0.5f;
  EXPECT_FLOAT_EQ(body.effectiveInertia(), 0.5f);
  body.mass = -1;  // nonsense stays finite
  body.inertia = 0;
  body.AddForce({1, 0, 0}, ForceMode::Impulse);
  body.AddTorque({1, 0, 0}, ForceMode::Impulse);
  EXPECT_TRUE(std::isfinite(body.velocity.x) && std::isfinite(body.angularVelocity.x));
}

TEST(RigidBody, RigidBodyMadeDuringAFrameStartsMovingTheNextFrame) {
  Engine engine;
  auto& spawner = engine.scene().CreateObject("spawner").AddComponent<Spawner>();
  engine.Frame();
  ASSERT_NE(spawner.made, nullptr);
  EXPECT_FLOAT_EQ(spawner.made->gameObject().position().x, 0);
  engine.Frame();
  EXPECT_NEAR(spawner.made->gameObject().position().x, 1, 1e-4f);
}

TEST(RigidBody, RigidBodyMovesItsObjectInWorldSpaceUnderAParent) {
  Engine engine;
  auto& parent = engine.scene().CreateObject("parent");
  parent.SetPosition({5, 0, 0});
  parent.SetRotation(Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  auto& child = engine.scene().CreateObject("child", &parent);
  auto& b = child.AddComponent<RigidBody>();
  b.useGravity = false;
  b.velocity = {0, 0, 6};
  engine.RunFor(0.5f);
  ExpectNear(child.position(), {5, 0, 3}, 1e-4f);
}
