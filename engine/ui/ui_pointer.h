#pragma once
// Routes the engine's pointer to the screen-space interface. Reach it with
// Engine::Current().Get<UiPointer>() (canvases and buttons create it when they wake).
//
// Hit testing: the raycast targets are enabled Images with raycastTarget, screen TextLabels with
// raycastTarget and Buttons with a RectNode, on active objects, not under a group fader that
// lets presses through. The topmost one is taken: the highest canvas sortingOrder, then the last
// in hierarchy order (later siblings draw above earlier ones). The button that answers is the
// nearest Button on that object or above it; a hit with no button there swallows the press.
//
// Clicks: a press and a release over the same clickable button click it. The release is handled
// in Phase::Tweens (after every Update of the frame), so the board can ask pointerOverUi() in its
// Update for the same frame's press.
#include "engine/base/math.h"
#include "engine/core/service.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace eng {

class Component;
class GameObject;

class UiPointer : public Service {
 public:
  explicit UiPointer(Engine& engine);

  // Whether the pointer (this frame's position) is over a raycast target.
  bool pointerOverUi();
  // The topmost raycast target at a screen point, or null.
  GameObject* HitTest(Vec2 screenPoint) const;
  // The button that would answer a press at the point (clickable or not), or null.
  Button* ButtonAt(Vec2 screenPoint) const;
  Button* pressedButton() const { return pressed_.get(); }

  void OnPhase(Phase phase) override;

 private:
  Engine& engine_;
  Ref<Button> pressed_;  // the button the current press began on
};

}  // namespace eng
