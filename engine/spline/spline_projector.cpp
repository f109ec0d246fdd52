/*
 * Keeps the spline point nearest to the object in result_; SetSpline clears the old answer before
 * measuring, so detaching leaves default values and hasResult() false.
 */
#include "engine/spline/spline_projector.h"

#include "engine/scene/game_object.h"

namespace eng {

void SplineProjector::SetSpline(Spline* spline) {
  spline_ = Ref<Spline>(spline);
  hasResult_ = false;
  result_ = {};
  Refresh();
}

SplineProjection SplineProjector::Project(Vec3 worldPoint) const { return spline_->Project(worldPoint, measure); }

void SplineProjector::Refresh() {
  Spline* s = spline_.get();
  if (!s) return;
  result_ = s->Project(gameObject().position(), measure);
  hasResult_ = true;
}

}  // namespace eng
