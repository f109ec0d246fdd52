/*
 * The overloads share one linear search, which asks a getter for the spline at each index, so raw
 * pointers, Refs and a scene's splines follow the same rules.
 */
#include "engine/spline/nearest_spline.h"

#include "engine/scene/scene.h"

namespace eng {

namespace {

template <class Get>
NearestSpline Nearest(std::size_t count, Get get, Vec3 point, SplineMeasure measure) {
  NearestSpline best;
  for (std::size_t i = 0; i < count; ++i) {
    Spline* s = get(i);
    if (!s || s->pointCount() == 0) continue;
    const SplineProjection p = s->Project(point, measure);
    // The first usable candidate enters whatever its distance; after that only a strictly smaller
    // one replaces it, so distances 3, 2, 2 give index 1.
    if (!best.spline || p.distance < best.projection.distance) {
      best.spline = s;
      best.index = static_cast<int>(i);
      best.projection = p;
    }
  }
  return best;
}

}  // namespace

NearestSpline FindNearestSpline(std::span<Spline* const> splines, Vec3 point, SplineMeasure measure) {
  return Nearest(splines.size(), [&](std::size_t i) { return splines[i]; }, point, measure);
}

NearestSpline FindNearestSpline(std::span<const Ref<Spline>> splines, Vec3 point, SplineMeasure measure) {
  return Nearest(splines.size(), [&](std::size_t i) { return splines[i].get(); }, point, measure);
}

NearestSpline FindNearestSpline(const Scene& scene, Vec3 point, SplineMeasure measure) {
  // Kept in a local because the span only views it; the returned index counts within this list.
  const std::vector<Spline*> all = scene.FindAll<Spline>();
  return FindNearestSpline(std::span<Spline* const>(all), point, measure);
}

}  // namespace eng
