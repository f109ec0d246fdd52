#pragma once
// One step of the tutorial sequencer: the hand travels to a marker (and may turn to its
// rotation), and the step's triggers act at chosen moments of those tweens. Also the inspector
// commands and the texts that describe the step in words.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/tween/easing.h"
#include "game/tutorial/tween_event_trigger.h"

class TutorialStep : public TutorialStepEnums {
 public:
  using TweenEventTrigger = ::TweenEventTrigger;

  std::string name = "Animation settings..";  // editor caption
  int listNumber = 0;                         // index in Tutorial::tutorialSteps, set at start
  eng::Ref<eng::GameObject> point;            // the marker the hand travels to
  float posDuration = 1;
  eng::Easing posEase = eng::Easing::Linear;
  bool posDelay = false;  // label only; posDelayDuration applies regardless
  float posDelayDuration = 0;
  bool rot = false;       // also turn to the marker's rotation
  bool rotDelay = false;  // label only
  float rotDuration = 1;
  eng::Easing rotEase = eng::Easing::Linear;
  float rotDelayDuration = 0;
  std::optional<std::vector<TweenEventTrigger>> eventTriggers = std::vector<TweenEventTrigger>{};

  // Previews this step: shows the hand's root, makes this the tutorial's current step and plays
  // it towards `point` (which does not advance the tutorial). Needs a Tutorial in the scene.
  void Move();

  // Inspector toggles.
  void PosDelayOn() {
    posDelayDuration = 0;
    posDelay = !posDelay;
  }
  void PosDelayOff() { posDelay = !posDelay; }
  void RotOn() {
    rotDelay = false;
    rot = !rot;
  }
  void RotOff() { rot = !rot; }
  void RotDelayOn() {
    rotDelayDuration = 0;
    rotDelay = !rotDelay;
  }
  void RotDelayOff() {
    if (rot) rotDelay = !rotDelay;
  }

  // Opaque red without a point (or a point that is no marker), else the marker's pointColor.
  eng::Color GetButtonColor() const;
  // The step in words, e.g. "'TapPoint' objesinin \n pozisyonuna 1 sn de git. \nPos(Complete) içinde Tap anim
  // çalıştır."
  std::string ButtonName() const;
};
