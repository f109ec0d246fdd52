// The named material property shortcuts of tweens.h. A material is held weakly: the tween ends
// once the last owner lets the material go.
#include "engine/tween/tween_factory_internal.h"
#include "engine/tween/tweens.h"

namespace eng {

using detail::MakeValueTween;
using detail::TweenTarget;

namespace {
// Throws before any tween is built, since the getters and setters below use the raw pointer
// without a test.
Material* Required(const MaterialPtr& m) {
  if (!m) throw MissingObjectError("a material tween needs a material (got none)");
  return m.get();
}
// The weak pointer to const void lets the target follow the life of the material without knowing
// its type.
TweenTarget TargetOf(const MaterialPtr& m) { return TweenTarget::OfAsset(std::weak_ptr<const void>(m)); }
}  // namespace

Tween TweenFloat(const MaterialPtr& material, std::string property, float to, float duration) {
  Material* p = Required(material);
  // Both lambdas hold the plain pointer, valid only while the material lives; capturing the
  // MaterialPtr instead would keep the material alive as long as the lambdas. Each has its own
  // copy of the property name, so the caller's string need not outlast this call.
  return MakeValueTween<float>(
      TargetOf(material), [p, property] { return p->GetFloat(property); },
      [p, property](const float& v) { p->SetFloat(property, v); }, to, duration);
}

Tween TweenVector(const MaterialPtr& material, std::string property, Vec4 to, float duration) {
  Material* p = Required(material);
  return MakeValueTween<Vec4>(
      TargetOf(material), [p, property] { return p->GetVector(property); },
      [p, property](const Vec4& v) { p->SetVector(property, v); }, to, duration);
}

Tween TweenColor(const MaterialPtr& material, std::string property, Color to, float duration) {
  Material* p = Required(material);
  return MakeValueTween<Color>(
      TargetOf(material), [p, property] { return p->GetColor(property); },
      [p, property](const Color& v) { p->SetColor(property, v); }, to, duration);
}

Tween TweenColor(const MaterialPtr& material, Color to, float duration) {
  // The overload taking a property name does the check for a missing material.
  return TweenColor(material, Material::kColor, to, duration);
}

}  // namespace eng
