#pragma once
// World-space collision shapes and the exact tests between them and rays.
//
// Ray tests answer where a ray entering the shape from outside first touches it; a ray that
// starts inside a shape does not hit it (as in the source engine). Overlap tests count touching
// as overlapping. All are exact up to float rounding: capsule against box finds the closest
// point of the capsule's segment to the box by a golden-section search, which is exact for this
// convex distance to well below a millionth of the segment's length.
#include <optional>
#include <variant>

#include "engine/base/math.h"
#include "engine/render/camera.h"

namespace eng {

struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

struct Sphere {
  Vec3 center{0, 0, 0};
  float radius = 0;
};

// An oriented box: centre, rotation of its axes, half of its size along each of them.
struct Obb {
  Vec3 center{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0, 0, 0};
};

// A sphere swept along the segment a-b (a and b are the centres of the two caps).
struct Capsule {
  Vec3 a{0, 0, 0};
  Vec3 b{0, 0, 0};
  float radius = 0;
};

using Shape = std::variant<Obb, Sphere, Capsule>;

struct ShapeHit {
  float distance = 0;  // along the ray (the ray's direction must be unit length)
  Vec3 normal{0, 0, 0};  // outward, unit length
};

// First entry of the ray into the shape within [0, maxDistance], if any.
std::optional<ShapeHit> IntersectRay(const Ray& ray, const Shape& shape, float maxDistance);
bool Overlap(const Shape& a, const Shape& b);
Aabb BoundsOf(const Shape& shape);
bool IsFinite(const Aabb& box);  // a shape from a transform gone to NaN or infinity is not

// Pieces the tests are built from, public for the tests and the rigid bodies.
Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
Vec3 ClosestPointOnObb(Vec3 p, const Obb& box);
float SegmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
float SegmentObbDistanceSquared(Vec3 a, Vec3 b, const Obb& box);

}  // namespace eng
