#pragma once
// The sequencer's authored step list, data/tuning/TutorialSteps.json: the hand's settings, the
// points the steps use (markers and plain nodes) and the steps, which name their points.
//
//   {"tutorial": {"scaleUpSize": 1, "scaleUpEase": "OutBack", "pointsGamePreview": true, ...},
//    "points": [{"name": "TapPoint", "position": [-2, 1, 0], "rotation": [0, 0, 30],
//                "tutorialEnum": "Tap", "pointColor": [0, 1, 0, 1]},
//               {"name": "SwipeEnd", "position": [2, -2, 0]}, ...],
//    "steps": [{"name": "Tap here", "point": "TapPoint", "posDuration": 1, "posEase": "OutCubic",
//               "eventTriggers": [{"triggerMod": "Pos", "triggerType": "OnComplete", "anim": "Tap",
//                                  "delay": 2, "events": true, "callbackEvent": ["NextTutorial"]}]}]}
//
// Every field of "tutorial", of a step and of a trigger is optional and defaults as in Tutorial,
// TutorialStep and TweenEventTrigger, except a step's "point". A point with "tutorialEnum" is a
// marker (it gets the preview dot and icons); one without is a plain node, such as a swipe's end.
// Enumerations are written by name ("Pos", "OnComplete", "Tap", "Yoyo") or by number; easings by
// curve name ("Linear", "OutBack"). A swipe trigger names its "pointA" and "pointB". An event
// list ("callbackEvent") names the sequencer's operations (Tutorial::OperationNames()); "events"
// must still be true for it to run.
//
// Any fault is an eng::DataError "<file>: field '<path>': <what>": a missing or malformed file,
// a missing, mistyped, out-of-range or unknown field, a repeated point name, a name that names
// no point or no operation.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/tween/easing.h"
#include "game/tutorial/tutorial_points.h"
#include "game/tutorial/tutorial_step.h"

class Tutorial;

inline constexpr const char* kTutorialStepsFile = "TutorialSteps.json";

struct TutorialStepsAsset {
  struct Hand {
    float scaleUpSize = 1;
    float scaleUpDuration = 0.2f;
    float scaleUpDelay = 0.2f;
    eng::Easing scaleUpEase = eng::Easing::Linear;
    float scaleDownSize = 0;
    float scaleDownDuration = 0.2f;
    float scaleDownDelay = 0.2f;
    eng::Easing scaleDownEase = eng::Easing::Linear;
    bool pointsPreview = true;
    bool pointsGamePreview = false;
  };
  struct Point {
    std::string name;
    eng::Vec3 position{0, 0, 0};
    eng::Vec3 rotation{0, 0, 0};               // Euler angles, degrees
    std::optional<TutorialEnum> tutorialEnum;  // set: a marker
    eng::Color pointColor{0, 1, 0, 1};
  };
  struct Step {
    TutorialStep step;  // object handles unset; event actions named but unbound
    int point = 0;      // index in `points`
    struct Swipe {
      int pointA = -1;  // indices in `points`, -1 when not given
      int pointB = -1;
    };
    std::vector<Swipe> swipes;  // one per trigger of step.eventTriggers
  };

  Hand hand;
  std::vector<Point> points;
  std::vector<Step> steps;

  // Copies the hand's settings onto the sequencer.
  void ApplyHand(Tutorial& tutorial) const;
  // The steps, with their points taken from `objects` (the objects made for `points`, in the same
  // order) and every event action bound to `tutorial`'s operation of its name.
  std::vector<TutorialStep> MakeSteps(const std::vector<eng::GameObject*>& objects, Tutorial& tutorial) const;
};

TutorialStepsAsset LoadTutorialSteps(const std::filesystem::path& file);
