#pragma once
// A pointing hand that follows the player's finger and presses with it (for screen captures;
// independent of the first-run guide). HandParent is the screen-space node that follows the
// pointer; its first child, the pivot, is the part that shrinks while the finger is down.
//
// Layout: HandParent carries an eng::RectNode (it is placed by its pivot point) and has at least
// one child. Without them the hand logs an error once and stays where it is.
#include <utility>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_node.h"

class Hand : public eng::Component {
 public:
  Hand() = default;
  explicit Hand(eng::Ref<eng::GameObject> handParent) : HandParent(std::move(handParent)) {}

  eng::Ref<eng::GameObject> HandParent;  // follows the pointer
  eng::Ref<eng::GameObject> Pivot;       // the first child of HandParent, the part that is scaled
  eng::Vec3 defaultScale{1, 1, 1};       // the pivot's scale when the hand was created

  void Awake() override;   // finds the pivot and records its scale
  void Update() override;  // follows the pointer; shrinks to 0.86 on a press, back on release
};

// The anchored position that puts `node`'s pivot on the screen point `screen` (pixels, origin
// bottom-left), whatever the node's anchors and its parents' scales. A parent scaled to nothing
// leaves the position as it is.
eng::Vec2 AnchoredPositionAt(const eng::RectNode& node, eng::Vec2 screen);
