#include "game/encounters/finish_object.h"

#include <charconv>
#include <string>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float kPunchScale = 1.1f;
constexpr float kPunchHalf = 0.025f;  // seconds out, and again back after the same delay
constexpr float kPieceFlight = 0.55f;

}  // namespace

void FinishObject::SetValue(int value) {
  _value = value;
  if (!valueTMP) throw eng::MissingObjectError("FinishObject '" + name() + "' has no value label");
  valueTMP->SetText(std::to_string(value));
}

void FinishObject::Awake() {
  scale = gameObject().localScale();
  if (!valueTMP) throw eng::MissingObjectError("FinishObject '" + name() + "' has no value label");
  const std::string& text = valueTMP->text();
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw eng::DataError("FinishObject '" + name() + "': its label \"" + text + "\" is not a whole number");
  _value = value;
}

void FinishObject::Damage(int damageValue) {
  int value = Value() - damageValue;
  if (value < 0) value = 0;
  SetValue(value);

  eng::GameObject& self = gameObject();
  eng::KillTweens(self);
  eng::TweenScale(self, scale * kPunchScale, kPunchHalf);
  eng::TweenScale(self, scale, kPunchHalf).SetDelay(kPunchHalf);

  if (Value() == 0) Break();
}

void FinishObject::Break() {
  eng::GameObject& self = gameObject();
  if (self.childCount() < 3) {
    // A block authored without its pieces still goes away; only the break looks are lost.
    eng::LogError("FinishObject '" + name() + "' needs three children (piece, piece target, collider part) to break");
    Kapat();
    return;
  }
  if (auto* collider = self.child(2).GetComponentInChildren<eng::Collider>()) collider->SetEnabled(false);

  // The target is read before the piece leaves, so "child 1" is the block's own second child.
  eng::GameObject& piece = self.child(0);
  const eng::Vec3 to = self.child(1).position();
  piece.SetParent(nullptr, true);
  eng::TweenPosition(piece, to, kPieceFlight).SetEase(eng::Easing::InBack);
  Kapat();
}

void FinishObject::Kapat() { gameObject().SetActive(false); }
