#pragma once
// A scene with the sequencer's hand, three points and a Tutorial, rebuilt by Start() the way a
// restart of the game rebuilds it (the store is kept).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/tutorial/tutorial.h"

namespace tutorial_test {

inline const eng::Vec3 kPointPositions[] = {{2, 1, 0}, {-3, 2, 5}, {0, -4, 0}};

inline TutorialStep StepTo(eng::GameObject* point, float posDuration = 1) {
  TutorialStep s;
  s.point = eng::Ref<eng::GameObject>(point);
  s.posDuration = posDuration;
  return s;
}

// An event list of one action that appends `what` to `log`.
inline TutorialEvent Record(std::vector<std::string>& log, std::string what) {
  return TutorialEvent{{what, [&log, what] { log.push_back(what); }}};
}

inline TweenEventTrigger Trigger(TutorialStep::TweenTriggerMod mod, TutorialStep::TweenTriggerType type,
                                 TutorialStep::Anim anim = TutorialStep::Anim::None) {
  TweenEventTrigger t;
  t.triggerMod = mod;
  t.triggerType = type;
  t.anim = anim;
  return t;
}

class TutorialTest : public ::testing::Test {
 protected:
  using Mod = TutorialStep::TweenTriggerMod;
  using Moment = TutorialStep::TweenTriggerType;
  using Anim = TutorialStep::Anim;

  TutorialTest() {
    engine.RegisterScene("TutorialTest", [this](eng::Scene& s) { Build(s); });
  }

  // Loads (or reloads) the scene; the sequencer wakes at the end of the build.
  void Start() { engine.LoadSceneNow("TutorialTest"); }

  int Saved() { return engine.store().GetInt(Tutorial::kSaveKey, 0); }
  Tutorial& T() { return *tutorial; }
  eng::Vec3 RootPosition() const { return root->position(); }
  float HandScale() const { return picture->localScale().x; }
  bool Errors() const { return !log.Find(eng::LogLevel::Error).empty(); }

  eng::LogCapture log;
  eng::Engine engine;
  float startScale = 1;  // the hand picture's scale as laid out (1 = scaleUpSize: steps show at once)
  // The steps of each load, made for that load's points. Default: one plain step to each point.
  std::function<std::vector<TutorialStep>(const std::vector<eng::GameObject*>&)> makeSteps =
      [](const std::vector<eng::GameObject*>& p) {
        return std::vector<TutorialStep>{StepTo(p[0]), StepTo(p[1]), StepTo(p[2])};
      };

  eng::GameObject* root = nullptr;
  eng::GameObject* picture = nullptr;
  std::vector<eng::GameObject*> points;
  Tutorial* tutorial = nullptr;

 private:
  void Build(eng::Scene& s) {
    points.clear();
    for (int i = 0; i < 3; ++i) {
      auto& p = s.CreateObject("Point" + std::to_string(i));
      p.SetPosition(kPointPositions[i]);
      points.push_back(&p);
    }
    points[1]->SetEulerAngles({0, 0, 90});
    root = &s.CreateObject("HandRoot");
    picture = &s.CreateObject("Hand", root);
    picture->SetLocalScale(eng::Vec3{startScale});
    auto& image = picture->AddComponent<eng::Image>();
    tutorial = &s.CreateObject("Tutorial").AddComponent<Tutorial>();
    tutorial->handImage = eng::Ref<eng::Image>(image);
    tutorial->tutorialSteps = makeSteps(points);
  }
};

// Vectors within a small tolerance (tweens land exactly; mid-way values are compared loosely).
inline ::testing::AssertionResult Near(eng::Vec3 a, eng::Vec3 b, float tol = 1e-3f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

}  // namespace tutorial_test
