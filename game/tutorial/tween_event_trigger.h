#pragma once
// One trigger of a tutorial step: at a chosen moment of the step's travel or turn tween it plays
// a gesture of the hand and, after a delay, runs an event list.
//
// Event lists. An event list is an ordered list of actions; each has a name (what the authored
// step list calls it, e.g. "NextTutorial") and the call bound to that name when the step list
// was placed in a scene. Code that builds steps itself may bind any call. An absent list
// (std::nullopt) and a present but empty one both run nothing; "configured entries" are the
// list's actions, bound or not.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

struct TutorialAction {
  std::string name;
  std::function<void()> call;  // empty: configured but bound to nothing (logged when run)
};
using TutorialEvent = std::vector<TutorialAction>;

// The step's three enumerations. TutorialStep derives from this, so they read as
// TutorialStep::TweenTriggerMod, TutorialStep::TweenTriggerType and TutorialStep::Anim.
struct TutorialStepEnums {
  enum class TweenTriggerMod : std::int32_t { Pos = 0, Rot = 1 };
  enum class TweenTriggerType : std::int32_t {
    OnStart = 0,
    OnPlay = 1,
    OnStepComplete = 2,
    OnUpdate = 3,
    OnComplete = 4,
    OnPause = 5,
    OnRewind = 6,
    OnKill = 7,
  };
  enum class Anim : std::int32_t { None = 0, Hold = 1, Tap = 2, Swipe = 3 };

  // Names as the labels and the step list write them ("Pos", "OnComplete", "Tap"); a value
  // outside the enumeration reads as its number.
  static std::string Name(TweenTriggerMod mod);
  static std::string Name(TweenTriggerType type);
  static std::string Name(Anim anim);
  // The moment without its "On": "Start", "Complete"...
  static std::string ShortName(TweenTriggerType type);
};

class TweenEventTrigger : public TutorialStepEnums {
 public:
  TweenTriggerMod triggerMod = TweenTriggerMod::Pos;  // listens to the travel or the turn
  TweenTriggerType triggerType = TweenTriggerType::OnStart;
  Anim anim = Anim::None;
  // Hold: press, a throb of 10 short loops, release; the whole gesture loops holdRepeatCount times.
  float holdDuration = 0.2f;
  float holdScale = 0.7f;
  float holdDelay = 0.25f;
  eng::Easing holdEase = eng::Easing::Linear;
  int holdRepeatCount = -1;                        // -1: forever
  eng::LoopType holdRepeat = eng::LoopType::Yoyo;  // of the throb
  // Tap: wait, press, release.
  float tapDuration = 0.2f;
  float tapScale = 0.7f;
  float tapDelay = 0;
  eng::Easing tapEase = eng::Easing::Linear;
  int tapRepeatCount = -1;
  eng::LoopType tapRepeat = eng::LoopType::Yoyo;
  // Swipe: the hand's root strokes to pointB and back to pointA.
  eng::Ref<eng::GameObject> pointA;
  eng::Ref<eng::GameObject> pointB;
  float swipeDuration = 0.75f;
  float swipeDelay = 0;
  float swipeBackDelay = 0.2f;
  eng::Easing swipeEaseType = eng::Easing::Linear;
  int swipeRepeatCount = -1;
  eng::LoopType swipeRepeat = eng::LoopType::Yoyo;
  // The event list, run `delay` seconds (scaled time) after each occurrence of the moment.
  float delay = 0;
  bool events = false;  // the list is run only when set
  std::optional<TutorialEvent> callbackEvent = TutorialEvent{};

  // "Pos - OnComplete - Tap " and, with configured entries, "- 2 event".
  std::string GetLabelName() const;
  bool IsHoldOrTap() const { return anim == Anim::Hold || anim == Anim::Tap; }
  void AddEvent() { events = !events; }  // inspector commands: both flip `events`
  void ClearEvent() { events = !events; }
  int ConfiguredEventCount() const { return callbackEvent ? static_cast<int>(callbackEvent->size()) : 0; }
};
