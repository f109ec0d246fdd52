#pragma once
// Easing curves: Robert Penner's set, by name. Ease(e, t) maps the elapsed fraction t (0..1) to
// the eased fraction; it answers exactly 0 at t <= 0 and exactly 1 at t >= 1, and may leave
// 0..1 in between (the back and elastic curves overshoot). The default of every tween is OutQuad.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class Easing {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,            // overshoot 1.70158 (InOutBack: 1.70158 * 1.525)
  InElastic, OutElastic, InOutElastic,   // amplitude 1, period 0.3 (InOutElastic: 0.45)
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Easing kDefaultEasing = Easing::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

float Ease(Easing easing, float t);

// The name of a curve as written in data files: "Linear", "OutBack", "InOutSine"...
const char* EasingName(Easing easing);
// Reads a curve name. Case, '-', '_' and spaces are ignored, so "OutBack", "outback" and
// "out-back" all read as OutBack. Unknown names answer nothing.
std::optional<Easing> ParseEasing(std::string_view name);
// As ParseEasing, but an unknown name is a DataError naming it.
Easing EasingFromName(std::string_view name);

}  // namespace eng
