#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <variant>

#include "engine/physics/shapes.h"

using namespace eng;

namespace {

// How far outside the shape a point is (negative inside), the reference the exact tests are
// checked against.
float Outside(const Shape& shape, Vec3 p) {
  if (auto* s = std::get_if<Sphere>(&shape)) return glm::length(p - s->center) - s->radius;
  if (auto* c = std::get_if<Capsule>(&shape)) return glm::length(p - ClosestPointOnSegment(p, c->a, c->b)) - c->radius;
  const Obb& b = std::get<Obb>(shape);
  const Vec3 local = glm::abs(glm::conjugate(b.rotation) * (p - b.center)) - b.halfExtents;
  const float outside = glm::length(glm::max(local, Vec3(0)));
  return outside > 0 ? outside : std::max({local.x, local.y, local.z});
}

// Nearest point of the solid shape to p (p itself inside).
Vec3 Project(const Shape& shape, Vec3 p) {
  if (auto* s = std::get_if<Sphere>(&shape)) {
    const Vec3 d = p - s->center;
    const float len = glm::length(d);
    return len <= s->radius ? p : s->center + d * (s->radius / len);
  }
  if (auto* c = std::get_if<Capsule>(&shape)) {
    const Vec3 q = ClosestPointOnSegment(p, c->a, c->b);
    const float len = glm::length(p - q);
    return len <= c->radius ? p : q + (p - q) * (c->radius / len);
  }
  return ClosestPointOnObb(p, std::get<Obb>(shape));
}

// Distance between two convex solids by alternating projections (converges from above).
float Gap(const Shape& a, const Shape& b) {
  Vec3 q = std::visit([](const auto& s) -> Vec3 {
    using S = std::decay_t<decltype(s)>;
    if constexpr (std::is_same_v<S, Capsule>) return s.a;
    else return s.center;
  }, b);
  Vec3 p{0};
  for (int i = 0; i < 2000; ++i) {
    p = Project(a, q);
    q = Project(b, p);
  }
  return glm::length(p - q);
}

struct RandomShapes {
  std::mt19937 rng{1234};
  float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 V(float r) { return {U(-r, r), U(-r, r), U(-r, r)}; }
  Quat Q() { return glm::normalize(Quat(U(-1, 1), U(-1, 1), U(-1, 1), U(-1, 1))); }
  Shape Any() {
    switch (rng() % 3) {
      case 0: return Obb{V(2), Q(), {U(0.1f, 2), U(0.1f, 2), U(0.1f, 2)}};
      case 1: return Sphere{V(2), U(0.1f, 2)};
      default: return Capsule{V(2), V(2), U(0.1f, 1.5f)};
    }
  }
};

}  // namespace

// Every hit lies on the surface with nothing of the shape before it; every miss passes outside.
TEST(PhysicsShapes, RayEntryIsTheFirstPointOfTheShapeAlongTheRay) {
  RandomShapes r;
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Shape shape = r.Any();
    Vec3 origin = r.V(6);
    if (Outside(shape, origin) <= 0.01f) continue;
    const Vec3 target = r.V(2.5f);
    const Ray ray{origin, glm::normalize(target - origin)};
    const auto hit = IntersectRay(ray, shape, 100);
    const float limit = hit ? hit->distance : 20;
    // Nothing of the shape before the entry (a little slack for rounding at grazing angles).
    for (int k = 0; k < 400; ++k) {
      const float t = limit * k / 400.0f;
      ASSERT_GT(Outside(shape, ray.GetPoint(t)), -2e-3f) << "case " << i << " t " << t;
    }
    if (!hit) continue;
    ++hits;
    ASSERT_NEAR(Outside(shape, ray.GetPoint(hit->distance)), 0, 2e-3f) << "case " << i;
    // The normal points out: a step along it leaves the shape, a step against it enters.
    ASSERT_NEAR(glm::length(hit->normal), 1, 1e-4f);
    ASSERT_LT(glm::dot(hit->normal, ray.direction), 1e-4f);
  }
  EXPECT_GT(hits, 400);  // the sample reaches plenty of both outcomes
}

TEST(PhysicsShapes, OverlapAgreesWithTheDistanceBetweenTheShapes) {
  // Apart: no sampled point of one lies inside the other. Overlapping: the shapes' distance,
  // found independently, is nil.
  RandomShapes r;
  int overlaps = 0, apart = 0;
  for (int i = 0; i < 1500; ++i) {
    const Shape a = r.Any();
    Shape b = r.Any();
    const bool o = Overlap(a, b);
    ASSERT_EQ(o, Overlap(b, a)) << "case " << i;
    if (!o) {
      const Aabb bb = BoundsOf(b);
      for (int k = 0; k < 300; ++k) {
        const Vec3 p{r.U(bb.min.x, bb.max.x), r.U(bb.min.y, bb.max.y), r.U(bb.min.z, bb.max.z)};
        if (Outside(b, p) < 0) {
          ASSERT_GT(Outside(a, p), -1e-4f) << "case " << i;
        }
      }
      ASSERT_GT(Gap(a, b), 1e-4f) << "case " << i;
      ++apart;
    } else {
      ASSERT_LT(Gap(a, b), 2e-3f) << "case " << i;
      ++overlaps;
    }
  }
  EXPECT_GT(overlaps, 200);
  EXPECT_GT(apart, 200);
}

TEST(PhysicsShapes, BoxesApartOnlyAcrossTheirEdgesDoNotOverlap) {
  // Diamonds: a is turned 45 about z, b 45 about x and stacked above. Their top and bottom edges
  // cross at right angles; only the axis across both edges (y) can separate them.
  const float s2 = std::sqrt(2.0f);
  const Quat qa = glm::angleAxis(glm::radians(45.0f), Vec3{0, 0, 1});
  const Quat qb = glm::angleAxis(glm::radians(45.0f), Vec3{1, 0, 0});
  const Obb a{{0, 0, 0}, qa, {1, 1, 1}};
  EXPECT_FALSE(Overlap(a, Obb{{0, 2 * s2 + 0.02f, 0}, qb, {1, 1, 1}}));
  EXPECT_TRUE(Overlap(a, Obb{{0, 2 * s2 - 0.02f, 0}, qb, {1, 1, 1}}));
  // Moved along z past the end of a's edge, b clears a at the same height.
  EXPECT_FALSE(Overlap(a, Obb{{0, 2 * s2 - 0.02f, 1.1f}, qb, {1, 1, 1}}));
}

TEST(PhysicsShapes, BoundsHoldTheShape) {
  RandomShapes r;
  for (int i = 0; i < 300; ++i) {
    const Shape s = r.Any();
    const Aabb b = BoundsOf(s);
    for (int k = 0; k < 200; ++k) {
      const Vec3 p = r.V(5);
      if (Outside(s, p) < 0) {
        ASSERT_TRUE(p.x >= b.min.x && p.y >= b.min.y && p.z >= b.min.z);
        ASSERT_TRUE(p.x <= b.max.x && p.y <= b.max.y && p.z <= b.max.z);
      }
    }
  }
}
