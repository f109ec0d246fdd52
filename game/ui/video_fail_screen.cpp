#include "game/ui/video_fail_screen.h"

#include "engine/tween/tweens.h"
#include "engine/ui/rect_node.h"

namespace {
constexpr float kSlide = 200;  // how far left of its place the message starts
}

void VideoFailScreen::Open(float delay) {
  if (isOpened) return;
  isOpened = true;
  StartRoutine(Opening(delay));
}

eng::Routine VideoFailScreen::Opening(float delay) {
  co_await eng::WaitSeconds{delay};

  gameObject().child(0).SetActive(true);
  // The message slides in from the left to where it was laid out. A screen node is placed by its
  // anchored position; any other node by its world position.
  eng::GameObject& text = *FailTextTrns;
  if (auto* rect = text.GetComponent<eng::RectNode>()) {
    const float x = rect->anchoredPosition.x;
    rect->anchoredPosition.x = x - kSlide;
    eng::TweenAnchoredPositionX(*rect, x, 1.0f).SetEase(eng::Easing::OutBack);
  } else {
    const float x = text.position().x;
    text.SetPosition({x - kSlide, text.position().y, text.position().z});
    eng::TweenPositionX(text, x, 1.0f).SetEase(eng::Easing::OutBack);
  }
  eng::GameObject& button = *ResButton;
  const eng::Vec3 buttonScale = button.localScale();
  button.SetLocalScale(eng::Vec3(0));
  eng::Image& backdrop = *BlackImage;
  const float backdropAlpha = backdrop.alpha();
  backdrop.SetAlpha(0);

  co_await eng::WaitSeconds{0.35f};

  if (auto* b = ResButton.get()) eng::TweenScale(*b, buttonScale, 0.5f).SetEase(eng::Easing::OutBack);
  if (auto* i = BlackImage.get()) eng::TweenFade(*i, backdropAlpha, 0.5f);
}
