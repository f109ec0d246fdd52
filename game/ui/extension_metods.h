#pragma once
// Static helpers other parts of the game call by name: the scale feedback of buttons, a float
// tween with callbacks, and setters that change only some axes of a node's placement.
#include <functional>
#include <optional>

#include "engine/base/math.h"
#include "engine/tween/tweens.h"

namespace eng {
class GameObject;
}

class ExtensionMetods {
 public:
  ExtensionMetods() = delete;

  // Stops the tweens of `obj`, then either punches its scale by `scale` (vibrato 10, elasticity
  // 1, from the scale it has now) or tweens its scale to `scale`, over `duration` seconds of
  // unscaled time, eased by `ease`.
  static void ScaleChange(eng::GameObject& obj, eng::Vec3 scale, float duration,
                          eng::Easing ease = eng::Easing::Linear, bool punch = false);

  // A float tween from startValue to endValue (default easing, scaled time). After every update
  // onUpdate gets the current value; onComplete runs at the end. Either may be empty.
  static eng::Tween FloatChange(float startValue, float endValue, float duration = 0.2f,
                                std::function<void(float)> onUpdate = {}, std::function<void()> onComplete = {});

  // The coin-spending check of the market. Reads the saved balance ("Coin", plain store, 0 when
  // absent); too few coins log "Yeterli para yok!" as an error and answer false. With `buy` the
  // cost is paid: the plain entry, LevelSystem.Coin and the coin label take the new balance, then
  // onSuccess runs. Without `buy` it only answers whether the cost is affordable.
  static bool Coin(int cost, bool buy = false, std::function<void()> onSuccess = {});

  // Replace the given axes of the world position (the local one when `local`) and keep the rest.
  static void SetPosition(eng::GameObject& t, std::optional<float> x = {}, std::optional<float> y = {},
                          std::optional<float> z = {}, bool local = false);
  // The world rotation read as Euler angles (degrees, each in [0, 360)); the given axes replaced.
  static void SetRotation(eng::GameObject& t, std::optional<float> x = {}, std::optional<float> y = {},
                          std::optional<float> z = {});
  // The local scale, the given axes replaced.
  static void SetScale(eng::GameObject& t, std::optional<float> x = {}, std::optional<float> y = {},
                       std::optional<float> z = {});
};
