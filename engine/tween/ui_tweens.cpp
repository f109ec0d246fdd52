// The screen-space interface shortcuts of tweens.h.
#include "engine/tween/tween_factory_internal.h"
#include "engine/tween/tweens.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

namespace eng {

using detail::MakeValueTween;
using detail::TweenTarget;

// The getters and setters are called only while their component is alive.

Tween TweenColor(Image& image, Color to, float duration) {
  // The lambdas outlive this call, so they capture a plain pointer to the image by value.
  Image* p = &image;
  // Writes all four channels, alpha included, so a TweenFade running on the same image competes
  // for color.a and the later write stands.
  return MakeValueTween<Color>(
      TweenTarget::Of(image), [p] { return p->color; }, [p](const Color& c) { p->color = c; }, to, duration);
}

Tween TweenFade(Image& image, float alpha, float duration) {
  Image* p = &image;
  return MakeValueTween<float>(
      TweenTarget::Of(image), [p] { return p->alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alpha, duration);
}

Tween TweenFillAmount(Image& image, float to, float duration) {
  Image* p = &image;
  // SetFillAmount clamps to 0-1, so a step that lands on 1.2 is stored as 1.
  return MakeValueTween<float>(
      TweenTarget::Of(image), [p] { return p->fillAmount(); }, [p](const float& f) { p->SetFillAmount(f); }, to,
      duration);
}

// Fades what lies under the group without touching the elements' own colours. Buttons whose
// effective alpha includes this fader still take clicks until it reaches 0.
Tween TweenFade(GroupFader& group, float alpha, float duration) {
  GroupFader* p = &group;
  return MakeValueTween<float>(
      TweenTarget::Of(group), [p] { return p->alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alpha, duration);
}

Tween TweenColor(TextLabel& label, Color to, float duration) {
  TextLabel* p = &label;
  // Writes the colour directly, not through SetText, so no re-layout or text-changed notification
  // follows.
  return MakeValueTween<Color>(
      TweenTarget::Of(label), [p] { return p->color; }, [p](const Color& c) { p->color = c; }, to, duration);
}

Tween TweenFade(TextLabel& label, float alpha, float duration) {
  TextLabel* p = &label;
  return MakeValueTween<float>(
      TweenTarget::Of(label), [p] { return p->alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alpha, duration);
}

Tween TweenAnchoredPosition(RectNode& node, Vec2 to, float duration) {
  RectNode* p = &node;
  // Each step writes both axes, so a single-axis tween on the same node would be overwritten or
  // overwrite this one.
  return MakeValueTween<Vec2>(
      TweenTarget::Of(node), [p] { return p->anchoredPosition; }, [p](const Vec2& v) { p->anchoredPosition = v; },
      to, duration);
}

namespace {
// axis indexes the vector: 0 is x, 1 is y. Only that component is read and written, so an X and a
// Y tween can run together with different durations.
Tween AnchoredAxis(RectNode& node, int axis, float to, float duration) {
  RectNode* p = &node;
  return MakeValueTween<float>(
      TweenTarget::Of(node), [p, axis] { return p->anchoredPosition[axis]; },
      [p, axis](const float& v) { p->anchoredPosition[axis] = v; }, to, duration);
}
}  // namespace

Tween TweenAnchoredPositionX(RectNode& node, float to, float duration) { return AnchoredAxis(node, 0, to, duration); }
Tween TweenAnchoredPositionY(RectNode& node, float to, float duration) { return AnchoredAxis(node, 1, to, duration); }

}  // namespace eng
