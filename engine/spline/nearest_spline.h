#pragma once
// Which of several splines passes nearest to a point (for placing things on the nearest path).
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/spline/spline.h"

namespace eng {

class Scene;

struct NearestSpline {
  Spline* spline = nullptr;   // null when no candidate had points
  int index = -1;             // its place in the candidate list
  SplineProjection projection;  // the nearest point on it
};

// Null, destroyed and empty candidates are skipped; on equal distances the earlier one wins.
NearestSpline FindNearestSpline(std::span<Spline* const> splines, Vec3 point,
                                SplineMeasure measure = SplineMeasure::Space);
NearestSpline FindNearestSpline(std::span<const Ref<Spline>> splines, Vec3 point,
                                SplineMeasure measure = SplineMeasure::Space);
// Among every spline on an active object of the scene, in creation order.
NearestSpline FindNearestSpline(const Scene& scene, Vec3 point, SplineMeasure measure = SplineMeasure::Space);

}  // namespace eng
