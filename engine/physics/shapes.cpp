/*
 * Answers ray hits and overlaps for boxes, spheres and capsules in world space. IntersectRay
 * rejects unusable input, then hands the ray to the routine for the shape's type, which returns
 * the entry distance and outward normal. Overlap treats spheres as zero-length capsules, so it
 * needs only three tests: segment to segment, segment to box and box to box. The round tests
 * compare squared distances between core segments or boxes with squared radii. Nothing here keeps
 * state between calls.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace eng {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The fallback covers vectors with no usable direction, such as a hit on a sphere of zero radius,
// where the hit point is the centre itself.
Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-12f && std::isfinite(len) ? v / len : fallback;
}

// Slab test in the box's own frame: the ray is inside the box where its intervals between the
// three pairs of faces overlap. Rotation keeps lengths, so distances found here hold in the world.
// From (-5,0,0) along +x, a box of half size 1 at the origin gives the interval 4 to 6, so the hit
// is at 4 with normal -x.
std::optional<ShapeHit> RayObb(const Ray& ray, const Obb& box, float maxDistance) {
  const Quat inv = glm::conjugate(box.rotation);
  const Vec3 o = inv * (ray.origin - box.center);
  const Vec3 d = inv * ray.direction;
  float tmin = -kInf, tmax = kInf;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = box.halfExtents[i];
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h || o[i] > h) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-h - o[i]) / d[i];
    float t2 = (h - o[i]) / d[i];
    // Moving towards +axis the ray enters through the -h face, whose normal is -axis.
    const float s = d[i] > 0 ? -1.0f : 1.0f;
    if (t1 > t2) std::swap(t1, t2);
    // The latest entry among the slabs is where the ray enters the box, so its axis supplies the
    // normal.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (axis < 0 || tmin < 0 || tmin > maxDistance) return std::nullopt;  // no direction, inside, behind or too far
  Vec3 n{0, 0, 0};
  n[axis] = sign;
  return ShapeHit{tmin, glm::normalize(box.rotation * n)};
}

// Entry distance of a ray into a sphere whose outside the origin is on; negative when missed.
double RaySphereEntry(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r) {
  // Solves t² + 2bt + cc = 0, which has no leading factor because the direction has unit length.
  // An origin 5 away from the centre of a sphere of radius 1, aimed at it, gives b = -5, cc = 24,
  // disc = 1 and t = 4.
  const glm::dvec3 oc = o - c;
  const double b = glm::dot(oc, d);
  const double cc = glm::dot(oc, oc) - r * r;
  if (cc < 0) return -1;  // inside
  if (b > 0) return -1;   // heading away
  const double disc = b * b - cc;
  if (disc < 0) return -1;
  return std::max(0.0, -b - std::sqrt(disc));
}

std::optional<ShapeHit> RaySphere(const Ray& ray, const Sphere& s, float maxDistance) {
  const glm::dvec3 o(ray.origin), d(ray.direction), c(s.center);
  const double t = RaySphereEntry(o, d, c, s.radius);
  if (t < 0 || t > maxDistance) return std::nullopt;
  const Vec3 p = ray.GetPoint(static_cast<float>(t));
  return ShapeHit{static_cast<float>(t), SafeNormalize(p - s.center, -ray.direction)};
}

// The capsule is the union of its two end spheres and the cylinder between them; from outside,
// the ray enters the union where it first enters any of the three.
std::optional<ShapeHit> RayCapsule(const Ray& ray, const Capsule& cap, float maxDistance) {
  const Vec3 q0 = ClosestPointOnSegment(ray.origin, cap.a, cap.b);
  // The whole capsule must be tested first: a ray starting inside one end sphere or the cylinder
  // could otherwise report entering the other end sphere.
  if (glm::dot(ray.origin - q0, ray.origin - q0) < cap.radius * cap.radius) return std::nullopt;
  const glm::dvec3 o(ray.origin), d(ray.direction), a(cap.a), b(cap.b);
  const double r = cap.radius;
  double best = -1;
  auto consider = [&](double t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  consider(RaySphereEntry(o, d, a, r));
  consider(RaySphereEntry(o, d, b, r));
  const glm::dvec3 ba = b - a, oa = o - a;
  const double baba = glm::dot(ba, ba);
  if (baba > 1e-18) {
    const double bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    // With a unit direction this is baba times the squared sine of the angle between ray and axis,
    // so it nears zero as they become parallel and could not be divided by.
    const double A = baba - bard * bard;
    if (A > 1e-12 * baba) {  // not parallel to the axis (then only the caps can be entered first)
      const double B = baba * glm::dot(d, oa) - baoa * bard;
      const double C = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      const double h = B * B - A * C;
      if (h >= 0) {
        const double t = (-B - std::sqrt(h)) / A;
        // Position along the axis, scaled so that 0 is at a and baba is at b. The quadratic
        // describes an endless cylinder, so hits outside that range are discarded; the end spheres
        // cover what lies beyond.
        const double y = baoa + t * bard;
        if (y >= 0 && y <= baba) consider(t);
      }
    }
  }
  if (best < 0 || best > maxDistance) return std::nullopt;
  const Vec3 p = ray.GetPoint(static_cast<float>(best));
  // The normal points from the nearest point of the core segment, which serves both the caps and
  // the side.
  const Vec3 q = ClosestPointOnSegment(p, cap.a, cap.b);
  return ShapeHit{static_cast<float>(best), SafeNormalize(p - q, -ray.direction)};
}

float DistanceSquared(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

// Separating axis test: two boxes are apart exactly when their projections leave a gap on one of
// 15 axes, namely three face normals of each box and nine edge cross products. The strict
// comparisons let touching boxes overlap.
bool ObbObb(const Obb& A, const Obb& B) {
  const glm::mat3 ma = glm::mat3_cast(A.rotation), mb = glm::mat3_cast(B.rotation);
  const Vec3 ea = A.halfExtents, eb = B.halfExtents;
  // Rotation of B in A's frame, and the centre offset in A's frame.
  float R[3][3], AbsR[3][3];
  constexpr float kEps = 1e-6f;  // keeps near-parallel edge axes from producing a false gap
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The matrix columns are the boxes' axes in world space, so R[i][j] is the cosine between
      // axis i of A and axis j of B.
      R[i][j] = glm::dot(ma[i], mb[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  const Vec3 tw = B.center - A.center;
  const float t[3] = {glm::dot(tw, ma[0]), glm::dot(tw, ma[1]), glm::dot(tw, ma[2])};
  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i];
    const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    const float rb = eb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The nine axes A_i x B_j.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      // The cross products are not normalized; both sides carry the same length factor, so the
      // comparison still holds.
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

Capsule AsCapsule(const Sphere& s) { return {s.center, s.center, s.radius}; }

}  // namespace

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A zero-length segment, as made from a sphere, would divide by zero below.
  if (len2 <= 0) return a;
  // For the segment (0,0,0) to (4,0,0) and p = (5,3,0), 20 / 16 = 1.25 is clamped to 1, which
  // gives the end b.
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Clamps in the box's frame. A point inside comes back as itself up to rounding, so its distance
// is about zero. Half extents must not be negative.
Vec3 ClosestPointOnObb(Vec3 p, const Obb& box) {
  const Vec3 local = glm::conjugate(box.rotation) * (p - box.center);
  const Vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
  return box.center + box.rotation * clamped;
}

// Finds s along the first segment and t along the second for the closest pair of points. Segments
// whose squared length is at most kEps are treated as points, which keeps a and e out of the
// divisions when they are near zero.
float SegmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kEps = 1e-12f;
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and the steps below
      // correct it if t leaves its range.
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped to an end, the earlier s is no longer the best one and is solved again
      // for that end point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return DistanceSquared(p1 + d1 * s, p2 + d2 * t);
}

float SegmentObbDistanceSquared(Vec3 a, Vec3 b, const Obb& box) {
  // The distance from a point to a convex box is convex, so along the segment it has a single
  // minimum (possibly a flat run of zeros inside the box): golden-section search finds it.
  if (a == b) return DistanceSquared(a, ClosestPointOnObb(a, box));
  auto f = [&](float t) {
    const Vec3 p = a + (b - a) * t;
    return DistanceSquared(p, ClosestPointOnObb(p, box));
  };
  constexpr float kPhi = 0.61803398875f;
  float lo = 0, hi = 1;
  float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  // Each turn keeps about 0.618 of the interval, so 40 turns leave roughly 4e-9 of it. A probe at
  // distance zero ends the search, since nothing can be smaller.
  for (int i = 0; i < 40 && (f1 > 0 && f2 > 0); ++i) {
    if (f1 <= f2) {
      hi = x2;
      // The golden ratio places one old probe where a new one is needed, so each turn evaluates f
      // once. From probes 0.382 and 0.618, dropping the right part leaves 0.382 as x2 and adds
      // 0.236 as x1.
      x2 = x1;
      f2 = f1;
      x1 = hi - kPhi * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kPhi * (hi - lo);
      f2 = f(x2);
    }
  }
  // The probes only approach the ends, so both ends are measured as well.
  return std::min({f1, f2, f(0), f(1)});
}

std::optional<ShapeHit> IntersectRay(const Ray& ray, const Shape& shape, float maxDistance) {
  // Written as a negation so that NaN is refused along with negative distances; infinity passes.
  if (!(maxDistance >= 0)) return std::nullopt;
  const Vec3 o = ray.origin, d = ray.direction;
  if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z) || !IsFinite(BoundsOf(shape))) return std::nullopt;
  // The last branch takes whatever is neither box nor sphere, so a new type in Shape needs its own
  // branch here, and its own handling in Overlap and BoundsOf.
  return std::visit(
      [&](const auto& s) -> std::optional<ShapeHit> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Obb>) return RayObb(ray, s, maxDistance);
        else if constexpr (std::is_same_v<S, Sphere>) return RaySphere(ray, s, maxDistance);
        else return RayCapsule(ray, s, maxDistance);
      },
      shape);
}

bool Overlap(const Shape& x, const Shape& y) {
  // Spheres are capsules of zero length; that folds six cases into three.
  auto asCapsule = [](const Shape& s, Capsule& out) {
    if (auto* sp = std::get_if<Sphere>(&s)) {
      out = AsCapsule(*sp);
      return true;
    }
    if (auto* c = std::get_if<Capsule>(&s)) {
      out = *c;
      return true;
    }
    return false;
  };
  Capsule cx, cy;
  const bool xr = asCapsule(x, cx), yr = asCapsule(y, cy);
  if (xr && yr) {
    const float r = cx.radius + cy.radius;
    // Radii 1 and 2 with centres 3 apart compare 9 with 9, which counts as touching.
    return SegmentSegmentDistanceSquared(cx.a, cx.b, cy.a, cy.b) <= r * r;
  }
  if (xr) return SegmentObbDistanceSquared(cx.a, cx.b, std::get<Obb>(y)) <= cx.radius * cx.radius;
  if (yr) return SegmentObbDistanceSquared(cy.a, cy.b, std::get<Obb>(x)) <= cy.radius * cy.radius;
  return ObbObb(std::get<Obb>(x), std::get<Obb>(y));
}

bool IsFinite(const Aabb& b) {
  // One infinite or NaN term makes the whole sum non-finite, since opposite infinities add up to
  // NaN.
  return std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z);
}

Aabb BoundsOf(const Shape& shape) {
  if (auto* s = std::get_if<Sphere>(&shape)) {
    const Vec3 r(s->radius);
    return {s->center - r, s->center + r};
  }
  if (auto* c = std::get_if<Capsule>(&shape)) {
    const Vec3 r(c->radius);
    return {glm::min(c->a, c->b) - r, glm::max(c->a, c->b) + r};
  }
  const Obb& box = std::get<Obb>(shape);
  const glm::mat3 m = glm::mat3_cast(box.rotation);
  // Adds up how far each rotated half axis reaches along every world axis. A box of half size 1
  // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y.
  const Vec3 e = glm::abs(m[0]) * box.halfExtents.x + glm::abs(m[1]) * box.halfExtents.y +
                 glm::abs(m[2]) * box.halfExtents.z;
  return {box.center - e, box.center + e};
}

}  // namespace eng
