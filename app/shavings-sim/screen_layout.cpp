/*
 * Gathers the images and texts showing on the live canvases and answers them as JSON with their
 * screen rectangles. A first pass walks the canvases and puts both kinds into one list in drawing
 * order. A second pass sorts that list into pictures and labels and tests each label against the
 * pictures that come after it. The test relies on the shared order, where a later entry is one
 * drawn on top, so both kinds must go into the same list.
 */
#include "screen_layout.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

using nlohmann::json;

namespace sim {
namespace {

json RectJson(const eng::Rect& r) { return json::array({r.min.x, r.min.y, r.width(), r.height()}); }

}  // namespace

json ScreenLayout(eng::Engine& engine, eng::Vec2 screen) {
  // Canvases by sorting order, each tree depth first: the renderer's order.
  struct Drawn {
    const eng::GameObject* object;
    const eng::Image* image;      // or
    const eng::TextLabel* label;
    eng::Rect rect;
  };
  std::vector<Drawn> drawn;
  std::vector<const eng::Canvas*> canvases;
  for (const eng::Canvas* c : engine.scene().FindAll<eng::Canvas>()) {
    const eng::GameObject* parent = c->gameObject().parent();
    // A canvas nested inside another is reached by the walk of the outer one; listing it here too
    // would report its contents twice.
    if (c->enabled() && !(parent && parent->GetComponentInParent<eng::Canvas>())) canvases.push_back(c);
  }
  // The sort is stable so that canvases with equal sorting orders keep the order they were found
  // in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const eng::Canvas* a, const eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    if (const eng::RectNode* node = o.GetComponent<eng::RectNode>()) {
      const eng::Rect r = node->screenRect();
      for (const eng::Image* image : o.GetComponents<eng::Image>())
        if (image->enabled() && image->displayColor().a > 0.01f && r.width() > 0 && r.height() > 0)
          drawn.push_back({&o, image, nullptr, r});
      for (const eng::TextLabel* label : o.GetComponents<eng::TextLabel>())
        if (label->enabled() && !label->text().empty() &&
            label->color.a * eng::GroupFader::EffectiveAlpha(o) > 0.01f)
          drawn.push_back({&o, nullptr, label, r});
    }
    for (const eng::GameObject* child : o.children()) walk(*child);
  };
  for (const eng::Canvas* c : canvases) walk(c->gameObject());

  json images = json::array(), labels = json::array();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    if (d.image) {
      images.push_back({{"name", d.object->name()}, {"sprite", d.image->sprite.name()}, {"rect", RectJson(d.rect)}});
      continue;
    }
    // What of the label is on screen is what a later picture has to cover.
    const eng::Vec2 lo = glm::clamp(d.rect.min, eng::Vec2(0), screen), hi = glm::clamp(d.rect.max, eng::Vec2(0), screen);
    bool covered = false;
    for (std::size_t k = i + 1; k < drawn.size() && !covered; ++k) {
      const Drawn& over = drawn[k];
      // One picture must cover the label alone; several that cover it together do not count. A
      // label from x = -20 to 100 is clamped to 0 to 100, so a backdrop that starts at 0 still
      // covers it.
      covered = over.image && over.image->displayColor().a >= 0.6f && over.rect.min.x <= lo.x &&
                over.rect.min.y <= lo.y && over.rect.max.x >= hi.x && over.rect.max.y >= hi.y;
    }
    labels.push_back({{"name", d.object->name()},
                      {"text", d.label->text()},
                      {"rect", RectJson(d.rect)},
                      {"covered", covered}});
  }
  return json{{"images", images}, {"labels", labels}};
}

}  // namespace sim
