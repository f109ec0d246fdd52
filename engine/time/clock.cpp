/*
 * Clamps one frame's step, then scales it and adds both to the running totals.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Clock::Advance(float unscaledStep) {
  // A NaN added once would stay in the totals for good.
  if (!std::isfinite(unscaledStep) || unscaledStep < 0) unscaledStep = 0;
  unscaledDelta_ = std::min(unscaledStep, maxDeltaTime);
  delta_ = unscaledDelta_ * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;
  ++frame_;
}

}  // namespace eng
