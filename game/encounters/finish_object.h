#pragma once
// One numbered block of the finish run. Its starting number is read from its label when it wakes
// (a label that is not a whole number is an eng::DataError, logged by the engine, and the block
// keeps 0). Every bullet knocks 1 off; at 0 the block breaks apart and switches off.
//
// Rig (children by index): 0 the piece that flies off when the block breaks, 1 the spot it flies
// to, 2 the part carrying the block's collider (its first collider, at or below it, is switched
// off on breaking).
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text_label.h"

class FinishObject : public eng::Component {
 public:
  static constexpr const char* kTag = "FinishObject";

  eng::Ref<eng::TextLabel> valueTMP;  // world label showing the number
  int _value = 0;                     // the number
  eng::Vec3 scale{1, 1, 1};           // the block's scale when it woke

  int Value() const { return _value; }
  // Stores the number and writes it to the label in decimal.
  void SetValue(int value);

  void Awake() override;  // remembers the scale, reads the number from the label

  // Value - damageValue (not below 0), a quick scale punch, and at 0 the break: the collider of
  // child 2 off, child 0 detached and flown to child 1 (0.55 s, in-back), the block switched off.
  void Damage(int damageValue);
  void Kapat();  // close: switches the block off

 private:
  void Break();
};
