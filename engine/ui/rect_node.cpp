/*
 * Resolves a node's rectangle by walking up to the nearest RectNode or Canvas and composing
 * positions and scales on the way back down. FrameOf and ParentFrame call each other until a
 * Canvas or the top of the hierarchy ends the recursion. Each query repeats the whole walk, so
 * edits to any ancestor show at once and cost grows with depth.
 */
#include "engine/ui/rect_node.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {
// Where a node's own units land on the screen: screen = origin + local * scale.
struct Frame {
  Vec2 origin{0, 0};
  Vec2 scale{1, 1};
  Rect local;  // the node's rectangle in its own units
};

Frame FrameOf(const RectNode& node);

// Objects holding neither component are skipped, so their localScale has no effect. On an object
// with both, the Canvas wins.
Frame ParentFrame(const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      const float k = c->scaleFactor();
      return {{0, 0}, {k, k}, {{0, 0}, c->size()}};
    }
    if (const RectNode* r = o->GetComponent<RectNode>()) return FrameOf(*r);
  }
  Vec2 screen{720, 1280};
  if (Engine::HasCurrent()) {
    const Screen& s = Engine::Current().input().screen;
    screen = {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  return {{0, 0}, {1, 1}, {{0, 0}, screen}};
}

Frame FrameOf(const RectNode& node) {
  const GameObject& object = node.gameObject();
  const Frame parent = ParentFrame(object);
  Rect base = parent.local;
  // A parent scaled to 0 on either axis cannot be divided by, so the node then keeps the parent's
  // rectangle.
  if (node.safeArea && Engine::HasCurrent() && parent.scale.x != 0 && parent.scale.y != 0) {
    // The safe area in the parent's own units.
    const Rect safe = SafeRectOf(Engine::Current().input().screen);
    base = {(safe.min - parent.origin) / parent.scale, (safe.max - parent.origin) / parent.scale};
  }
  const Vec2 spanMin = base.min + node.anchorMin * base.size();
  const Vec2 spanMax = base.min + node.anchorMax * base.size();
  // Stretched over a parent 200 wide with sizeDelta -20 and pivot 0.5: size 180, pivot point 100,
  // local -90 to 90, which leaves a margin of 10 on each side.
  const Vec2 size = (spanMax - spanMin) + node.sizeDelta;
  const Vec2 pivotPoint = spanMin + (spanMax - spanMin) * node.pivot + node.anchoredPosition;
  const Vec3 s = object.localScale();
  Frame f;
  // Only the parent's scale moves the pivot; the node's own scale applies around it.
  f.origin = parent.origin + pivotPoint * parent.scale;
  f.scale = parent.scale * Vec2{s.x, s.y};
  f.local = {-node.pivot * size, (Vec2{1, 1} - node.pivot) * size};
  return f;
}
}  // namespace

Rect RectNode::localRect() const { return FrameOf(*this).local; }

Rect RectNode::screenRect() const {
  const Frame f = FrameOf(*this);
  const Vec2 a = f.origin + f.local.min * f.scale;
  const Vec2 b = f.origin + f.local.max * f.scale;
  // A negative scale swaps the corners, so they are sorted again.
  return {glm::min(a, b), glm::max(a, b)};
}

Canvas* RectNode::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Changes the anchors for good but restores anchoredPosition; the caller must assign the result.
Vec2 RectNode::AnchorAtCornerFor(Vec2 screenPoint) {
  const auto pivotOnScreen = [this] {
    const Rect r = screenRect();
    return r.min + pivot * r.size();
  };
  const Vec2 keep = anchoredPosition;
  anchorMin = anchorMax = {0, 0};
  anchoredPosition = {0, 0};
  const Vec2 origin = pivotOnScreen();
  // Moving the node by one unit and measuring the shift gives the parent's scale without walking
  // the ancestors here.
  anchoredPosition = {1, 1};
  Vec2 perUnit = pivotOnScreen() - origin;  // screen pixels per unit of the parent
  if (perUnit.x == 0) perUnit.x = 1;
  if (perUnit.y == 0) perUnit.y = 1;
  anchoredPosition = keep;
  return (screenPoint - origin) / perUnit;
}

}  // namespace eng
