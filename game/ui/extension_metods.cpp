#include "game/ui/extension_metods.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/saturating.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/core/level_system.h"

namespace {

eng::Vec3 Replaced(eng::Vec3 v, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
  if (x) v.x = *x;
  if (y) v.y = *y;
  if (z) v.z = *z;
  return v;
}

// Maps an angle to 0 up to but not including 360: -90 gives 270 and 720 gives 0. A tiny negative
// remainder can round to exactly 360 when 360 is added, which the last test turns into 0.
float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

}  // namespace

void ExtensionMetods::ScaleChange(eng::GameObject& obj, eng::Vec3 scale, float duration, eng::Easing ease,
                                  bool punch) {
  if (punch) {
    // A punch still running is finished first, which puts the object back at the scale it rests
    // at: a punch that started from an interrupted one would leave it smaller for good.
    eng::KillTweens(obj, /*complete=*/true);
    eng::PunchScale(obj, scale, duration, 10, 1).SetEase(ease).SetUnscaledTime();
  } else {
    // No completion is needed here: the new tween heads for an absolute scale, so an interrupted
    // one leaves no lasting offset.
    eng::KillTweens(obj);
    eng::TweenScale(obj, scale, duration).SetEase(ease).SetUnscaledTime();
  }
}

eng::Tween ExtensionMetods::FloatChange(float startValue, float endValue, float duration,
                                        std::function<void(float)> onUpdate, std::function<void()> onComplete) {
  // Shared on the heap because the tween's callbacks outlive this call; the setter writes the
  // value and the update callback hands it to onUpdate.
  auto value = std::make_shared<float>(startValue);
  eng::Tween t = eng::TweenValue(startValue, endValue, duration, [value](float v) { *value = v; });
  if (onUpdate) t.OnUpdate([value, onUpdate = std::move(onUpdate)] { onUpdate(*value); });
  if (onComplete) t.OnComplete(std::move(onComplete));
  return t;
}

void ExtensionMetods::SetPosition(eng::GameObject& t, std::optional<float> x, std::optional<float> y,
                                  std::optional<float> z, bool local) {
  if (local) t.SetLocalPosition(Replaced(t.localPosition(), x, y, z));
  else t.SetPosition(Replaced(t.position(), x, y, z));
}

void ExtensionMetods::SetRotation(eng::GameObject& t, std::optional<float> x, std::optional<float> y,
                                  std::optional<float> z) {
  eng::Vec3 e = t.eulerAngles();
  // Only the angles read back are wrapped; those the caller gives are used as they are.
  e = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
  t.SetRotation(eng::Euler(Replaced(e, x, y, z)));
}

void ExtensionMetods::SetScale(eng::GameObject& t, std::optional<float> x, std::optional<float> y,
                               std::optional<float> z) {
  t.SetLocalScale(Replaced(t.localScale(), x, y, z));
}

// Kept on purpose: the market reads and writes the balance through the plain store (a balance
// never saved reads 0 here), then SetCoinShown saves the same value again with its seal; both
// writes fall in the frame's one commit.
bool ExtensionMetods::Coin(int cost, bool buy, std::function<void()> onSuccess) {
  eng::Store& store = eng::Engine::Current().store();
  const int balance = store.GetInt(LevelSystem::kCoinKey, 0);
  if (balance < cost) {
    eng::LogError("Yeterli para yok!");
    return false;
  }
  if (!buy) return true;
  // A negative cost (a refund) never wraps the balance past the 32-bit range.
  const int newBalance = eng::SaturatingSub(balance, cost);
  store.SetInt(LevelSystem::kCoinKey, newBalance);
  LevelSystem::Ins()->SetCoinShown(newBalance);
  if (onSuccess) onSuccess();
  return true;
}
