/*
 * Searches the scene tree afresh on each query to find what is under the pointer, and turns a
 * press and release into a button click. ButtonAt starts from the object HitTest picks and climbs
 * its parents, while OnPhase compares the button found at the press with the one found at the
 * release. The pressed button is the only state carried from one frame to the next.
 */
#include "engine/ui/ui_pointer.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

namespace eng {

namespace {
bool IsRaycastTarget(const GameObject& o) {
  // HitTest dereferences the RectNode unchecked, relying on this early return.
  if (!o.GetComponent<RectNode>()) return false;
  for (const Image* i : o.GetComponents<Image>())
    if (i->enabled() && i->raycastTarget) return true;
  for (const TextLabel* t : o.GetComponents<TextLabel>())
    if (t->enabled() && t->raycastTarget && t->onScreen()) return true;
  for (const Button* b : o.GetComponents<Button>())
    if (b->enabled()) return true;
  return false;
}

int SortingOrder(const GameObject& o) {
  const Canvas* c = o.GetComponentInParent<Canvas>();
  return c ? c->sortingOrder : 0;
}
}  // namespace

UiPointer::UiPointer(Engine& engine) : engine_(engine) {}

GameObject* UiPointer::HitTest(Vec2 point) const {
  GameObject* best = nullptr;
  int bestOrder = 0;
  // Depth first in hierarchy order: a later hit at the same sorting order lies above.
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    // Returning here drops the children too, not just this object.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    if (IsRaycastTarget(o) && GroupFader::BlocksRaycasts(o) && o.GetComponent<RectNode>()->screenRect().Contains(point)) {
      const int order = SortingOrder(o);
      // Visiting orders 0, 5, 5, 2 keeps the second 5.
      if (!best || order >= bestOrder) {
        best = &o;
        bestOrder = order;
      }
    }
    for (GameObject* c : o.children()) visit(*c);
  };
  for (GameObject* root : engine_.scene().Roots()) visit(*root);
  return best;
}

Button* UiPointer::ButtonAt(Vec2 point) const {
  for (GameObject* o = HitTest(point); o; o = o->parent())
    for (Button* b : o->GetComponents<Button>())
      if (b->enabled()) return b;
  return nullptr;
}

bool UiPointer::pointerOverUi() { return HitTest(engine_.input().pointerPosition()) != nullptr; }

void UiPointer::OnPhase(Phase phase) {
  if (phase != Phase::Tweens) return;
  const Input& in = engine_.input();
  // The press comes before the release, so a tap that starts and ends within one frame still
  // clicks.
  if (in.pointerDown()) pressed_ = Ref<Button>(ButtonAt(in.pointerPosition()));
  if (in.pointerUp()) {
    Button* pressed = pressed_.get();
    // Cleared before Click, so the press is spent whatever the listeners do.
    pressed_.Reset();
    if (pressed && ButtonAt(in.pointerPosition()) == pressed) pressed->Click();
  }
}

}  // namespace eng
