#pragma once
// A node of the screen-space interface: a rectangle placed inside its parent node's rectangle
// by anchors, a pivot, an anchored position and a size delta (all in canvas units, y up).
//
// Placement, per axis: the anchors pick a span of the parent rectangle (anchorMin..anchorMax as
// fractions); the node's size is that span's length plus sizeDelta; the pivot point sits at
// anchoredPosition from the point of the span the pivot names; the rectangle is laid around the
// pivot by the pivot fractions. The object's localScale (x, y) scales the node and its children
// about the pivot; rotation is not taken into account.
//
// The parent rectangle is that of the nearest ancestor with a RectNode, or of the nearest
// ancestor Canvas (which covers the whole screen); with neither, the whole screen at 1:1.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas;

class RectNode : public Component {
 public:
  RectNode() = default;
  RectNode(Vec2 anchoredPosition, Vec2 sizeDelta) : anchoredPosition(anchoredPosition), sizeDelta(sizeDelta) {}

  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // The anchors pick their span of the screen's safe area instead of the parent's rectangle:
  // a stretched safe-area node holds what must stay clear of notches and home bars.
  bool safeArea = false;

  // Anchors both corners to the parent's corners: the node fills its parent (plus sizeDelta),
  // or the safe area when `safeArea` is set.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // The node's rectangle in its own units, relative to its pivot.
  Rect localRect() const;
  // The node's rectangle in screen pixels (origin bottom-left), for the renderer and hit tests.
  Rect screenRect() const;
  // The canvas this node belongs to (nearest ancestor Canvas), or null.
  Canvas* canvas() const;
  // Anchors the node at its parent's bottom-left corner and answers the anchored position that
  // puts its pivot on a screen point: how a world point projected to the screen places a node.
  Vec2 AnchorAtCornerFor(Vec2 screenPoint);
};

}  // namespace eng
