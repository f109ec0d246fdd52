/*
 * Looks up buttons by name in a scene and works out whether a press at a button's centre would
 * reach it. PressRefusal and PressPoint both go through FindControl, so they mean the same button
 * as long as the scene does not change between the two calls. PressPoint checks nothing itself, so
 * a caller that needs the press to land asks PressRefusal first.
 */
#include "controls.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_node.h"

namespace sim {

eng::Button* FindControl(eng::Scene& scene, const std::string& name) {
  eng::Button* shown = nullptr;
  for (eng::Button* b : scene.FindAll<eng::Button>()) {
    if (b->name() != name || !b->isActiveAndEnabled()) continue;
    if (b->IsClickable()) return b;
    // Kept so that PressRefusal can tell a control that takes no presses from one that is not
    // shown.
    if (!shown) shown = b;
  }
  return shown;
}

namespace {

eng::Rect ScreenRectOf(const eng::Button& button) {
  const auto* rect = button.gameObject().GetComponent<eng::RectNode>();
  return rect ? rect->screenRect() : eng::Rect{};
}

}  // namespace

std::string PressRefusal(eng::Scene& scene, const eng::UiPointer& pointer, const std::string& name) {
  eng::Button* button = FindControl(scene, name);
  if (!button) return "no control named \"" + name + "\" is on screen";
  if (!button->gameObject().GetComponent<eng::RectNode>()) return "control \"" + name + "\" has no screen rectangle";
  const eng::Rect r = ScreenRectOf(*button);
  // Written as a negated test so that a NaN size is refused too.
  if (!(r.width() > 0 && r.height() > 0)) return "control \"" + name + "\" has no size on screen";
  if (!button->IsClickable()) return "control \"" + name + "\" takes no presses now";
  // Compared by pointer, not name, because another button of the same name may lie on top.
  eng::Button* hit = pointer.ButtonAt(r.center());
  if (hit != button)
    return "control \"" + name + "\" is covered at its centre" + (hit ? " by \"" + hit->name() + "\"" : std::string());
  return {};
}

eng::Vec2 PressPoint(eng::Scene& scene, const std::string& name) {
  const eng::Button* button = FindControl(scene, name);
  return button ? ScreenRectOf(*button).center() : eng::Vec2{0, 0};
}

std::vector<std::string> ShownControls(eng::Scene& scene) {
  std::vector<std::string> names;
  for (eng::Button* b : scene.FindAll<eng::Button>())
    if (b->isActiveAndEnabled() && std::find(names.begin(), names.end(), b->name()) == names.end())
      names.push_back(b->name());
  return names;
}

}  // namespace sim
