/*
 * Edits only store the new value and mark the curve stale; path() is the one place that rebuilds
 * it, so several edits in a row cost a single rebuild. Point edits check their input before
 * changing anything.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {

void CheckPoint(Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    throw DataError("spline point: coordinates must be finite numbers");
}

}  // namespace

Spline::Spline(std::vector<Vec3> points, bool closed, SplineSpace space) : closed_(closed), space_(space) {
  SetPoints(std::move(points));
}

void Spline::SetPoints(std::vector<Vec3> points) {
  for (const Vec3& p : points) CheckPoint(p);
  points_ = std::move(points);
  dirty_ = true;
}

void Spline::AddPoint(Vec3 point) {
  CheckPoint(point);
  points_.push_back(point);
  dirty_ = true;
}

void Spline::SetPoint(int index, Vec3 point) {
  CheckPoint(point);
  At(points_, index) = point;
  dirty_ = true;
}

void Spline::RemovePoint(int index) {
  // Called only for its index check, which must come before the erase, as erase does not check.
  At(points_, index);
  points_.erase(points_.begin() + index);
  dirty_ = true;
}

Vec3 Spline::WorldPoint(int index) const {
  const Vec3 p = At(points_, index);
  return space_ == SplineSpace::Local ? gameObject().TransformPoint(p) : p;
}

void Spline::SetClosed(bool closed) {
  if (closed != closed_) dirty_ = true;
  closed_ = closed;
}

void Spline::SetSpace(SplineSpace space) {
  if (space != space_) dirty_ = true;
  space_ = space;
}

void Spline::SetSamplesPerSegment(int samples) {
  samples = std::clamp(samples, 1, 4096);
  if (samples != samples_) dirty_ = true;
  samples_ = samples;
}

const SplinePath& Spline::path() const {
  const bool local = space_ == SplineSpace::Local;
  // World points use the identity, so moving the object never triggers a rebuild for them.
  const Mat4 placement = local ? gameObject().localToWorld() : Mat4(1.0f);
  if (dirty_ || placement != placement_) {
    std::vector<Vec3> world = points_;
    if (local)
      for (Vec3& p : world) p = Vec3(placement * Vec4(p, 1.0f));
    path_ = SplinePath(world, closed_, samples_);
    // Recorded only after the build, so if that throws, the next query tries again. The rebuild
    // reuses path_, so references returned earlier see the new curve.
    placement_ = placement;
    dirty_ = false;
  }
  return path_;
}

}  // namespace eng
