#pragma once
// The tutorial step sequencer: a pointing-hand picture led through authored steps. In each step
// the hand's root travels to the step's marker (and may turn to its rotation); the step's
// triggers play hold / tap / swipe gestures at moments of those tweens and run event lists after
// their delays. Driven by controls and event lists (NextTutorial) and by its own start-up; the
// game's own operations never call it.
//
// Saved state: "Tutorial" in the plain store, shared with the first-run guide. At start-up an
// absent value or 0 shows nothing until NextTutorial; n > 0 shows step n - 1 again at once; -1
// (finished) shows nothing and NextTutorial does nothing. Each step shown (not a preview) saves
// the number of the next one; the call after the last step shrinks the hand away, saves -1 and
// hides the hand's root. A saved value below -1 or above the number of steps + 1 cannot come from
// this sequencer: it is logged as a warning, left as it is, and the sequencer stays idle.
//
// Hand layout: handImage's object is the picture (scaled by the gestures); its parent is the
// hand's root (moved and turned). Using the sequencer without them is an eng::MissingObjectError.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/time/routine.h"
#include "engine/tween/easing.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "game/tutorial/tutorial_step.h"
#include "game/tutorial/tween_event_trigger.h"

class Tutorial : public eng::MonoSingleton<Tutorial> {
 public:
  static constexpr const char* kSaveKey = "Tutorial";

  Tutorial() = default;
  Tutorial(const Tutorial& other);  // a copy starts with no gesture of its own running
  Tutorial& operator=(const Tutorial& other) = default;

  eng::Ref<eng::Image> handImage;
  float scaleUpSize = 1;  // the hand's scale while a step is shown
  float scaleUpDuration = 0.2f;
  float scaleUpDelay = 0.2f;
  eng::Easing scaleUpEase = eng::Easing::Linear;
  float scaleDownSize = 0;  // the hand's scale once the tutorial has ended
  float scaleDownDuration = 0.2f;
  float scaleDownDelay = 0.2f;
  eng::Easing scaleDownEase = eng::Easing::Linear;
  bool pointsPreview = true;       // markers show their dot while the scene is authored
  bool pointsGamePreview = false;  // markers show their dot while played
  std::vector<TutorialStep> tutorialSteps;
  int tutorialNumber = 0;       // the next step to show; -1 once a finished tutorial was loaded
  eng::Sequence _holdSequence;  // the latest gesture of each kind (earlier ones run on unstopped)
  eng::Sequence _tapSequence;
  eng::Sequence _swipeSequence;
  // The scene is open for authoring rather than played: markers follow pointsPreview instead
  // of pointsGamePreview.
  bool editing = false;

  void Awake() override;  // numbers the steps and resumes a saved step

  void NextTutorial();  // shows the next step; nothing once finished (-1)
  // Plays the current step towards `point` (a preview, which does not advance), or towards the
  // step's own marker when null; at the end of the steps, shrinks the hand away instead.
  void NextUp(eng::GameObject* point = nullptr);
  // Waits `delay` seconds of scaled time, then runs the list when the trigger's `events` is set
  // and the list is present.
  eng::Routine DelayedEventTrigger(TweenEventTrigger trigger, std::optional<TutorialEvent> triggerEvent, float delay);

  // Editor switches of the markers' previews.
  void GameOnButton() { pointsGamePreview = false; }
  void GameOffButton() { pointsGamePreview = true; }
  void EditorOnButton() { pointsPreview = false; }
  void EditorOffButton() { pointsPreview = true; }

  // The argument-free operations an authored event list may name: "NextTutorial",
  // "GameOnButton", "GameOffButton", "EditorOnButton", "EditorOffButton".
  static const std::vector<std::string>& OperationNames();
  // That operation bound to this sequencer (it does nothing once the sequencer is gone), or an
  // empty function for a name that is not one of them.
  std::function<void()> Operation(std::string_view name);

 private:
  eng::Image& Hand() const;
  eng::GameObject& HandRoot() const;
  void ShowStep(const eng::Ref<eng::GameObject>& point, bool pointGiven);
  void PlayGesture(const TweenEventTrigger& trigger);
  void Hold(const TweenEventTrigger& trigger);
  void Tap(const TweenEventTrigger& trigger);
  void Swipe(const TweenEventTrigger& trigger);
  void RunEvent(const TutorialEvent& event);
};
