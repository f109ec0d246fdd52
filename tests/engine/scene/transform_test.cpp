/*
 * Checks placement through parents, sibling order, path lookup and the conversion between Euler
 * angles and quaternions.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

// Rotations bring rounding errors, so components are compared within 1e-4 instead of exactly.
static void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPlacementFollowsParentsAndReparentKeepsIt) {
  Engine engine;
  Scene& s = engine.scene();
  auto& p = s.CreateObject("p");
  p.SetPosition({10, 0, 0});
  p.SetRotation(Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  auto& c = s.CreateObject("c", &p);
  c.SetLocalPosition({1, 0, 0});
  ExpectNear(c.position(), {10, 0, -2});  // +90 about y turns +x into -z, scaled by 2
  ExpectNear(c.lossyScale(), {2, 2, 2});

  const Vec3 before = c.position();
  c.SetParent(nullptr);
  ExpectNear(c.position(), before);
  // The parent's scale of 2 moves into the local scale, which keeps the object's size in the
  // world.
  ExpectNear(c.localScale(), {2, 2, 2});
  ExpectNear(c.eulerAngles(), {0, 90, 0});

  c.SetParent(&p, /*keepWorld=*/false);
  ExpectNear(c.localPosition(), before);  // local values kept instead
  // c is a child of p at this point, so the call would close a loop in the hierarchy.
  EXPECT_THROW(p.SetParent(&c), Error);
}

TEST(Transform, SiblingOrderAndLookups) {
  Engine engine;
  Scene& s = engine.scene();
  auto& p = s.CreateObject("p");
  auto& a = s.CreateObject("a", &p);
  auto& b = s.CreateObject("b", &p);
  auto& c = s.CreateObject("c", &b);
  EXPECT_EQ(b.siblingIndex(), 1);
  b.SetAsFirstSibling();
  EXPECT_EQ(&p.child(0), &b);
  EXPECT_EQ(a.siblingIndex(), 1);
  // With two children the highest index is 1, so 99 ends there.
  b.SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b.siblingIndex(), 1);
  EXPECT_EQ(p.Find("b/c"), &c);
  EXPECT_EQ(p.Find("b/x"), nullptr);
  EXPECT_THROW(p.child(5), IndexError);
  EXPECT_THROW(p.SetLayer(32), IndexError);
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{10, 200, 350}, Vec3{80, 0, 10}}) {
    const Quat q = Euler(e);
    const Quat back = Euler(EulerAngles(q));
    // q and -q describe the same rotation, so the absolute dot product is compared with 1; the
    // angles themselves may come back different.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
}
