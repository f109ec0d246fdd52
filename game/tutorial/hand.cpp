#include "game/tutorial/hand.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"

namespace {

constexpr float kPressedScale = 0.86f;
constexpr float kPressDuration = 0.15f;
constexpr float kReleaseDuration = 0.2f;

// Screen pixels per anchored unit of the node: the canvas's scale factor times the scales of the
// nodes in between, as the layout applies them.
eng::Vec2 ParentScale(const eng::GameObject& object) {
  eng::Vec2 scale{1, 1};
  for (const eng::GameObject* o = object.parent(); o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<eng::Canvas>()) return scale * canvas->scaleFactor();
    const eng::Vec3 s = o->localScale();
    if (o->GetComponent<eng::RectNode>()) scale *= eng::Vec2{s.x, s.y};
  }
  return scale;
}

}  // namespace

eng::Vec2 AnchoredPositionAt(const eng::RectNode& node, eng::Vec2 screen) {
  const eng::Vec2 scale = ParentScale(node.gameObject());
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return node.anchoredPosition;
  // The pivot's screen point is where the rectangle splits by the pivot fractions; it does not
  // depend on the node's own scale (a scale of zero collapses the rectangle onto it).
  const eng::Rect r = node.screenRect();
  const eng::Vec3 own = node.gameObject().localScale();
  eng::Vec2 pivot = r.min + (r.max - r.min) * node.pivot;
  // A mirrored node has its rectangle's corners swapped on that axis.
  if (own.x < 0) pivot.x = r.max.x - (r.max.x - r.min.x) * node.pivot.x;
  if (own.y < 0) pivot.y = r.max.y - (r.max.y - r.min.y) * node.pivot.y;
  return node.anchoredPosition + (screen - pivot) / scale;
}

void Hand::Awake() {
  eng::GameObject* parent = HandParent.get();
  if (!parent || parent->childCount() == 0) {
    eng::LogError("Hand on '" + name() + "': HandParent is missing or has no child to press with");
    return;
  }
  if (!parent->GetComponent<eng::RectNode>())
    eng::LogError("Hand on '" + name() + "': HandParent has no screen rectangle, so it cannot follow the pointer");
  eng::GameObject& pivot = parent->child(0);
  Pivot = eng::Ref<eng::GameObject>(pivot);
  defaultScale = pivot.localScale();
}

void Hand::Update() {
  const eng::Input& input = eng::Engine::Current().input();
  if (eng::GameObject* parent = HandParent.get())
    if (auto* rect = parent->GetComponent<eng::RectNode>())
      rect->anchoredPosition = AnchoredPositionAt(*rect, input.pointerPosition());
  eng::GameObject* pivot = Pivot.get();
  if (!pivot) return;
  if (input.pointerDown()) {
    eng::KillTweens(*pivot);
    eng::TweenScale(*pivot, defaultScale * kPressedScale, kPressDuration).SetEase(eng::Easing::InOutSine);
  }
  if (input.pointerUp()) {
    eng::KillTweens(*pivot);
    eng::TweenScale(*pivot, defaultScale, kReleaseDuration).SetEase(eng::Easing::InOutSine);
  }
}
