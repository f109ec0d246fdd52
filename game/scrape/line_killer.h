#pragma once
// The charge of a line-killer block: its visible part is shown while the charge is armed and
// hidden once it has gone off.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

class LineKiller : public eng::Component {
 public:
  eng::Ref<eng::GameObject> setactiveParent;  // the visible part of the charge

  void Respawn();  // shows setactiveParent
  void BOOM();     // hides it: the charge went off
};
