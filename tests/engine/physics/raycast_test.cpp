/*
 * Casts rays into a physics world and checks which collider answers and at what distance, point
 * and normal. The first tests place colliders along the z axis of the fixture's scene and vary the
 * layer mask, the maximum distance, the trigger setting and the state of objects and components. A
 * table then checks boxes, spheres and capsules against distances worked out by hand, each in an
 * engine of its own. The last test joins the camera to the world: a point projected to the screen
 * must be hit by the ray cast back through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;

namespace {

struct RaycastFixture : PhysicsFixture {
  PhysicsWorld& world = engine.Get<PhysicsWorld>();

  // Starts at z = -10 by default, so a surface met at z lies at distance z + 10.
  Ray Forward(Vec3 from = {0, 0, -10}) const { return {from, {0, 0, 1}}; }
};

}  // namespace

TEST_F(RaycastFixture, RaycastAnswersTheNearestColliderOnTheMaskAndNothingBeyondTheMaximum) {
  auto& far = Make<BoxCollider>("far", {0, 0, 5}, 3);
  auto& near = Make<BoxCollider>("near", {0, 0, 0}, 3);
  // In front of both boxes, so only the layer mask keeps it from being the first hit.
  auto& nearer = Make<SphereCollider>("other layer", {0, 0, -4}, 4);

  auto hit = world.Raycast(Forward(), 100, LayerMask::Of(3));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  EXPECT_EQ(hit->gameObject, &near.gameObject());
  // The default box is one unit wide: its near face is at z = -0.5, and -0.5 + 10 = 9.5.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  ExpectNear(hit->point, {0, 0, -0.5f}, 1e-4f);
  ExpectNear(hit->normal, {0, 0, -1}, 1e-5f);

  EXPECT_EQ(world.Raycast(Forward())->collider, &nearer);  // every layer by default
  // A mask is a set of bits, one for each layer number; this one lets layers 3 and 4 through.
  EXPECT_EQ(world.Raycast(Forward(), 100, (1 << 3) | (1 << 4))->collider, &nearer);
  EXPECT_EQ(world.Raycast(Forward(), 100, 1 << 7), std::nullopt);
  EXPECT_EQ(world.Raycast(Forward(), 100, LayerMask::Nothing), std::nullopt);

  // The maximum is inclusive: 9.5 reaches the near box's face, 9.49 does not.
  EXPECT_TRUE(world.Raycast(Forward(), 9.5f, 1 << 3));
  EXPECT_FALSE(world.Raycast(Forward(), 9.49f, 1 << 3));
  // A negative maximum reaches nothing; it does not mean unlimited.
  EXPECT_FALSE(world.Raycast(Forward(), -1, 1 << 3));

  // Removing the near box leaves the far one.
  near.gameObject().SetActive(false);
  EXPECT_EQ(world.Raycast(Forward(), 100, 1 << 3)->collider, &far);
}

TEST_F(RaycastFixture, RaycastIgnoresInactiveObjectsDisabledDestroyedAndUnwokenColliders) {
  auto& parent = engine.scene().CreateObject("parent");
  auto& child = engine.scene().CreateObject("child", &parent);
  auto& inChild = child.AddComponent<BoxCollider>();
  // Further along the same ray, so it answers whenever the collider in front is left out.
  auto& back = Make<BoxCollider>("back", {0, 0, 20});
  EXPECT_EQ(world.Raycast(Forward())->collider, &inChild);

  parent.SetActive(false);  // an inactive ancestor
  EXPECT_EQ(world.Raycast(Forward())->collider, &back);
  parent.SetActive(true);
  inChild.SetEnabled(false);
  EXPECT_EQ(world.Raycast(Forward())->collider, &back);
  inChild.SetEnabled(true);
  engine.scene().Destroy(child);  // pending until the end of the frame: already out of reach
  EXPECT_EQ(world.Raycast(Forward())->collider, &back);
  engine.Frame();
  EXPECT_EQ(world.Raycast(Forward())->collider, &back);

  // A collider on an object created inactive is out until the object is switched on.
  auto& sleeper = engine.scene().CreateObject("sleeper");
  // Switched off before the collider is added, so the collider has never been active when the next
  // ray is cast.
  sleeper.SetActive(false);
  auto& late = sleeper.AddComponent<SphereCollider>();
  EXPECT_EQ(world.Raycast(Forward())->collider, &back);
  sleeper.SetActive(true);
  EXPECT_EQ(world.Raycast(Forward())->collider, &late);
}

TEST_F(RaycastFixture, RaycastHitsTriggersUnlessTheWorldSaysNot) {
  auto& trigger = Make<SphereCollider>("trigger", {0, 0, 0});
  trigger.isTrigger = true;
  auto& solid = Make<SphereCollider>("solid", {0, 0, 5});
  EXPECT_EQ(world.Raycast(Forward())->collider, &trigger);
  // Read by the next cast, with no frame in between. The ray then passes through the trigger and
  // reaches the solid sphere behind it.
  world.queriesHitTriggers = false;
  EXPECT_EQ(world.Raycast(Forward())->collider, &solid);
}

TEST_F(RaycastFixture, RaycastMissesFromInsideAndWithAZeroDirection) {
  Make<BoxCollider>("box", {0, 0, 0}).size = {4, 4, 4};
  // The ray starts inside the box, and the face it would leave through does not count as a hit.
  EXPECT_FALSE(world.Raycast(Forward({0, 0, 0})));
  EXPECT_FALSE(world.Raycast(Ray{{0, 0, -10}, {0, 0, 0}}));
  // A direction that is not unit length is normalised: distances stay in world units.
  auto hit = world.Raycast(Ray{{0, 0, -10}, {0, 0, 7}});
  ASSERT_TRUE(hit);
  // The front face of the box of size 4 is at z = -2, so 8 units away; left unnormalised, the
  // direction of length 7 would give 8 / 7.
  EXPECT_NEAR(hit->distance, 8, 1e-4f);
}

TEST_F(RaycastFixture, RaycastAllAnswersEveryHitNearestFirst) {
  // Created out of order along the ray, so the order of the answers can't come from the order of
  // creation.
  auto& c = Make<SphereCollider>("c", {0, 0, 6});
  auto& a = Make<SphereCollider>("a", {0, 0, -2});
  auto& b = Make<BoxCollider>("b", {0, 0, 2});
  Make<SphereCollider>("aside", {5, 0, 0});
  // The front surfaces are at 7.5 (a), 11.5 (b) and 15.5 (c), so 15.9 takes in all three and 11.9
  // below drops c. The sphere at x = 5 is off the ray.
  auto hits = world.RaycastAll(Forward(), 15.9f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, &a);
  EXPECT_EQ(hits[1].collider, &b);
  EXPECT_EQ(hits[2].collider, &c);
  EXPECT_EQ(world.RaycastAll(Forward(), 11.9f).size(), 2u);
}

// Each shape against known geometry: rays from several sides, scaled and turned objects.
TEST_F(RaycastFixture, RaycastDistancesMatchEachShapesGeometry) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
    Ray ray;
    float distance;  // < 0: a miss
    // Left at zero where the direction is not checked, as on a box's edge, where two faces meet.
    Vec3 normal;
  };
  // Half the diagonal of a 2 by 2 square: how far the edge of a box of size 2 is from its centre
  // once turned 45 degrees.
  const float s2 = std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"box front face", [](GameObject& o) { o.AddComponent<BoxCollider>().size = {2, 4, 6}; },
       {{0, 0, -10}, {0, 0, 1}}, 7, {0, 0, -1}},
      {"box side face from +x", [](GameObject& o) { o.AddComponent<BoxCollider>().size = {2, 4, 6}; },
       {{10, 1, 2}, {-1, 0, 0}}, 9, {1, 0, 0}},
      {"box off centre", [](GameObject& o) {
         // The centre offset moves the box to y 2.5 to 3.5, clear of a ray at y = 0. The next case
         // sends the ray at y = 3 instead.
         auto& b = o.AddComponent<BoxCollider>();
         b.center = {0, 3, 0};
       }, {{0, 0, -10}, {0, 0, 1}}, -1, {}},
      {"box centre offset hit", [](GameObject& o) {
         auto& b = o.AddComponent<BoxCollider>();
         b.center = {0, 3, 0};
       }, {{0, 3, -10}, {0, 0, 1}}, 9.5f, {0, 0, -1}},
      {"box scaled per axis", [](GameObject& o) {
         // Scale 4 on z makes the half depth 2, so the face is at z = -2 and 8 away.
         o.SetLocalScale({1, 1, 4});
         o.AddComponent<BoxCollider>();
       }, {{0, 0, -10}, {0, 0, 1}}, 8, {0, 0, -1}},
      {"box turned 45 about y meets its edge", [](GameObject& o) {
         o.SetRotation(Euler(0, 45, 0));
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
       }, {{0, 0, -10}, {0, 0, 1}}, 10 - s2, {}},
      {"box turned 45 about y, ray at a face", [](GameObject& o) {
         // The ray starts 10 * sqrt(2) from the centre and meets a face squarely, 1 unit before
         // the centre.
         o.SetRotation(Euler(0, 45, 0));
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
       }, {{-10, 0, -10}, {1 / s2, 0, 1 / s2}}, 10 * s2 - 1, {-1 / s2, 0, -1 / s2}},
      {"box flat as a plane", [](GameObject& o) { o.AddComponent<BoxCollider>().size = {10, 10, 0}; },
       {{1, 2, -5}, {0, 0, 1}}, 5, {0, 0, -1}},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 2; },
       {{0, 0, -10}, {0, 0, 1}}, 8, {0, 0, -1}},
      {"sphere off-axis chord", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 2; },
       {{1, 0, -10}, {0, 0, 1}}, 10 - std::sqrt(3.0f), {0.5f, 0, -std::sqrt(3.0f) / 2}},
      {"sphere grazed past", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 2; },
       {{2.01f, 0, -10}, {0, 0, 1}}, -1, {}},
      {"sphere behind the ray", [](GameObject& o) { o.AddComponent<SphereCollider>(); },
       {{0, 0, 5}, {0, 0, 1}}, -1, {}},
      {"sphere radius by the largest scale axis", [](GameObject& o) {
         // The sign is dropped: the largest magnitude is 3, so the world radius is 3 and the
         // distance 10 - 3 = 7.
         o.SetLocalScale({1, -3, 2});
         o.AddComponent<SphereCollider>().radius = 1;
       }, {{0, 0, -10}, {0, 0, 1}}, 7, {0, 0, -1}},
      {"capsule along y, side", [](GameObject& o) {
         // The height includes both caps: 6 less two radii leaves a straight part from y = -2 to
         // 2, and the ray meets the side at its upper end.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 1;
         c.height = 6;
       }, {{0, 2, -10}, {0, 0, 1}}, 9, {0, 0, -1}},
      {"capsule along y, from above hits the cap", [](GameObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 1;
         c.height = 6;
       }, {{0, 10, 0}, {0, -1, 0}}, 7, {0, 1, 0}},
      {"capsule cap, off-axis", [](GameObject& o) {
         // The cap's centre is at y = 2. At x = 0.6 its surface is sqrt(1 - 0.36) = 0.8 higher, at
         // y = 2.8, and the normal is that same offset from the centre.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 1;
         c.height = 6;
       }, {{0.6f, 10, 0}, {0, -1, 0}}, 10 - (2 + 0.8f), {0.6f, 0.8f, 0}},
      {"capsule along x (direction 0), end on", [](GameObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 0;
         c.radius = 0.5f;
         c.height = 4;
       }, {{-10, 0, 0}, {1, 0, 0}}, 8, {-1, 0, 0}},
      {"capsule along z (direction 2), a side miss beyond the tip", [](GameObject& o) {
         // The tip is at z = 2, half the height, so a ray at z = 2.2 passes it by.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 2;
         c.radius = 0.5f;
         c.height = 4;
       }, {{0, 10, 2.2f}, {0, -1, 0}}, -1, {}},
      {"capsule scaled: height by its axis, radius by the larger other", [](GameObject& o) {
         // The height takes the scale of its own axis, 2 * 3 = 6, and the radius the larger of the
         // other two, 0.5 * 2 = 1. The tip is then at y = 3.
         o.SetLocalScale({2, 3, 1});
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 2;  // world: radius 1, height 6
       }, {{0, 10, 0}, {0, -1, 0}}, 7, {0, 1, 0}},
      {"capsule shorter than its width is a sphere", [](GameObject& o) {
         // The height is below two radii, so no straight part is left and the top is at y = 1, one
         // radius up.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 1;
         c.height = 0.5f;
       }, {{0, 10, 0}, {0, -1, 0}}, 9, {0, 1, 0}},
      {"capsule turned on its side by its object", [](GameObject& o) {
         o.SetRotation(Euler(0, 0, 90));  // local y now lies along world -x
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 1;
         c.height = 6;
       }, {{10, 0, 0}, {-1, 0, 0}}, 7, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case, so no collider from an earlier row can stand in the way.
    Engine local;
    GameObject& o = local.scene().CreateObject(c.what);
    c.build(o);
    const auto hit = local.Get<PhysicsWorld>().Raycast(c.ray, 100);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Holds because the directions in the table have unit length; a longer one would need
    // normalising here first.
    ExpectNear(hit->point, c.ray.origin + c.ray.direction * c.distance, 1e-3f);
    if (glm::length(c.normal) > 0) ExpectNear(hit->normal, c.normal, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal), 1, 1e-4f);
  }
}

// A tap on the screen where an object appears strikes that object.
TEST_F(RaycastFixture, RaycastThroughAScreenPointHitsTheObjectShownThere) {
  engine.input().screen = {720, 1280};
  GameObject& rig = engine.scene().CreateObject("camera");
  // Camera::Main() below finds the camera by this tag.
  rig.SetTag("MainCamera");
  Camera& cam = rig.AddComponent<Camera>();
  struct Pose {
    Vec3 position;
    Vec3 euler;
  };
  for (const Pose& pose : {Pose{{0, 0, 0}, {0, 0, 0}}, Pose{{0, 10, -8}, {45, 0, 0}}, Pose{{3, 2, -6}, {15, -25, 5}}}) {
    SCOPED_TRACE(pose.euler.x + pose.euler.y);
    rig.SetPosition(pose.position);
    rig.SetEulerAngles(pose.euler);
    for (Vec3 offset : {Vec3{0, 0, 12}, Vec3{-3, 2, 12}, Vec3{4, -5, 20}}) {
      // The offset is in the camera's own space, so the target is in front of the camera in every
      // pose. Layer 6 matches the mask of the casts below.
      auto& target = Make<SphereCollider>("target", rig.TransformPoint(offset), 6);
      target.radius = 0.25f;
      const Vec3 s = cam.WorldToScreenPoint(target.gameObject().position());
      // The depth in s.z is dropped: a tap gives only x and y, and the ray has to find the depth.
      auto hit = world.RaycastFromCamera(*Camera::Main(), {s.x, s.y}, 500, 1 << 6);
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->collider, &target);
      // Nearly the length of the offset, less the radius and the near plane.
      EXPECT_NEAR(hit->distance, glm::length(offset) - 0.25f - cam.nearClip, 0.05f);
      // A tap far from it misses.
      EXPECT_FALSE(world.RaycastFromCamera(cam, {s.x + 100, s.y}, 500, 1 << 6));
      // The same pixel with a maximum of 1 falls short, since each target is at least 12 units
      // deep.
      EXPECT_FALSE(world.RaycastFromCamera(cam, {s.x, s.y}, 1, 1 << 6));
      // Removed at once, so that it is out of the world before the next target is placed.
      engine.scene().DestroyImmediate(target.gameObject());
    }
  }
}
