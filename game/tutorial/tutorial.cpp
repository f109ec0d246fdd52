/*
 * Plays the authored steps one at a time on a single hand. NextUp stops whatever is running,
 * brings the picture to its shown scale and hands over to ShowStep, which starts the travel and
 * the turn and hooks the step's triggers onto them. A trigger that fires starts its gesture and a
 * delayed routine for its event list, and that list may call NextTutorial and so lead to the next
 * step. Callbacks that run after their call has returned hold eng::Ref handles and look the object
 * up again before using it.
 */
#include "game/tutorial/tutorial.h"

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/guard.h"
#include "engine/tween/tweens.h"

namespace {

using Moment = TutorialStep::TweenTriggerType;

// A tween keeps one action per moment, so a later trigger on the same moment replaces this one.
void AttachAt(eng::Tween& tween, Moment moment, std::function<void()> action) {
  switch (moment) {
    case Moment::OnStart:
      tween.OnStart(std::move(action));
      break;
    case Moment::OnPlay:
      tween.OnPlay(std::move(action));
      break;
    case Moment::OnStepComplete:
      tween.OnStepComplete(std::move(action));
      break;
    case Moment::OnUpdate:
      tween.OnUpdate(std::move(action));
      break;
    case Moment::OnComplete:
      tween.OnComplete(std::move(action));
      break;
    case Moment::OnPause:
      tween.OnPause(std::move(action));
      break;
    case Moment::OnRewind:
      tween.OnRewind(std::move(action));
      break;
    case Moment::OnKill:
      tween.OnKill(std::move(action));
      break;
  }
}

// The operations an authored event list may call by name.
struct NamedOperation {
  const char* name;
  void (Tutorial::*operation)();
};
// Operation and OperationNames both read this table, and the steps loader checks authored names
// against it, so a row added here is accepted in the data and callable at once.
const NamedOperation kOperations[] = {
    {"NextTutorial", &Tutorial::NextTutorial},       {"GameOnButton", &Tutorial::GameOnButton},
    {"GameOffButton", &Tutorial::GameOffButton},     {"EditorOnButton", &Tutorial::EditorOnButton},
    {"EditorOffButton", &Tutorial::EditorOffButton},
};

}  // namespace

Tutorial::Tutorial(const Tutorial& other) : eng::MonoSingleton<Tutorial>(other) {
  *this = other;
  // The assignment above brings over the other's sequence members too, so they are emptied after
  // it; the other order would leave the copy holding the other's gestures.
  _holdSequence = {};
  _tapSequence = {};
  _swipeSequence = {};
}

void Tutorial::Awake() {
  // Each step learns its own index, which TutorialStep::Move later writes into tutorialNumber.
  for (std::size_t i = 0; i < tutorialSteps.size(); ++i) tutorialSteps[i].listNumber = static_cast<int>(i);
  const int stored = eng::Engine::Current().store().GetInt(kSaveKey, 0);
  const int count = static_cast<int>(tutorialSteps.size());
  // With 3 steps, -1 to 4 pass. A stored 3 shows step 2 again, while 4 becomes 3 below, which
  // NextUp takes as the end and shrinks the hand away.
  if (stored < -1 || stored > count + 1) {
    eng::LogWarning("Tutorial: the saved step " + std::to_string(stored) + " is outside -1.." +
                    std::to_string(count + 1) + "; the tutorial stays idle");
    tutorialNumber = -1;
    return;
  }
  tutorialNumber = stored;
  if (tutorialNumber > 0) {
    // The stored number names the step after the one last shown. With 2 saved, this goes back to
    // 1, and ShowStep shows step 1 and saves 2 once more.
    --tutorialNumber;
    NextUp();
  }
}

void Tutorial::NextTutorial() {
  // The end branch of NextUp writes -1 to the store but leaves tutorialNumber at the step count,
  // so this test catches a tutorial that was already finished, or out of range, when Awake read
  // it.
  if (tutorialNumber == -1) return;
  NextUp();
}

eng::Image& Tutorial::Hand() const {
  if (!handImage) throw eng::MissingObjectError("Tutorial: handImage is absent");
  return *handImage;
}

eng::GameObject& Tutorial::HandRoot() const {
  eng::GameObject* root = Hand().gameObject().parent();
  if (!root) throw eng::MissingObjectError("Tutorial: handImage has no parent to serve as the hand's root");
  return *root;
}

void Tutorial::NextUp(eng::GameObject* point) {
  // Both objects are looked up before anything is stopped, so a missing hand throws while the
  // running tweens are still untouched.
  eng::GameObject& root = HandRoot();
  eng::GameObject& picture = Hand().gameObject();
  // The root first: killing the travel may play an OnKill gesture, which the lines below stop.
  eng::KillTweens(root);
  eng::KillTweens(picture);
  _holdSequence.Kill();
  _tapSequence.Kill();
  _swipeSequence.Kill();

  // A preview starts afresh from the root's local origin with the picture at scale 0, so with a
  // scaleUpSize of 1 the test further down fails and the grow plays first.
  if (point) {
    root.SetLocalPosition({0, 0, 0});
    picture.SetLocalScale({0, 0, 0});
  }

  // Steps 0 to 2 of three are shown by the first three calls; the fourth finds tutorialNumber at 3
  // and ends here, before eng::At could be asked for a step that does not exist.
  if (tutorialNumber == static_cast<int>(tutorialSteps.size())) {
    const eng::Ref<eng::GameObject> rootRef(root);
    eng::TweenScale(picture, scaleDownSize, scaleDownDuration)
        .SetEase(scaleDownEase)
        .SetDelay(scaleDownDelay)
        .OnComplete([rootRef] {
          // Saved when the shrink completes, not when it begins: if the game quits in between, the
          // old number is still stored and the next start shows the last step again.
          eng::Engine::Current().store().SetInt(kSaveKey, -1);
          if (eng::GameObject* r = rootRef.get()) r->SetActive(false);
        });
    return;
  }

  const eng::Ref<eng::GameObject> target(point);
  // A handle to an object that has since gone gives null, just like no point at all. This flag
  // keeps the two apart, so a preview whose point vanished during the grow throws in ShowStep
  // instead of falling back to the step's own marker and advancing.
  const bool given = point != nullptr;
  // A hand already at full size skips the grow and its delay. A gesture stopped halfway, say at
  // 0.9 of 1, fails this test, and the grow brings the picture back before the step starts.
  if (picture.localScale().x == scaleUpSize) {
    ShowStep(target, given);
    return;
  }
  const eng::Ref<Tutorial> self(this);
  eng::TweenScale(picture, scaleUpSize, scaleUpDuration)
      .SetEase(scaleUpEase)
      .SetDelay(scaleUpDelay)
      .OnComplete([self, target, given] {
        if (Tutorial* t = self.get()) t->ShowStep(target, given);
      });
}

void Tutorial::ShowStep(const eng::Ref<eng::GameObject>& point, bool pointGiven) {
  eng::Store& store = eng::Engine::Current().store();
  // handImage is tested again because the grow may have taken several frames since NextUp looked
  // at it.
  if (store.GetInt(kSaveKey, 0) == static_cast<int>(tutorialSteps.size()) + 1 || !handImage) return;
  const TutorialStep& s = eng::At(tutorialSteps, tutorialNumber);
  const eng::GameObject* target = pointGiven ? point.get() : s.point.get();
  if (!target)
    throw eng::MissingObjectError("Tutorial: step " + std::to_string(tutorialNumber) + " has no point to travel to");
  eng::GameObject& root = HandRoot();

  // The marker's position is read once, here; if the marker moves afterwards, the hand still goes
  // to the old place.
  eng::Tween travel =
      eng::TweenPosition(root, target->position(), s.posDuration).SetEase(s.posEase).SetDelay(s.posDelayDuration);
  eng::Tween turn;
  if (s.rot) {
    turn =
        eng::TweenRotation(root, target->eulerAngles(), s.rotDuration).SetEase(s.rotEase).SetDelay(s.rotDelayDuration);
  } else {
    // Without a turn of its own the step brings the root back to zero rotation, in time with the
    // travel, so a turn made by an earlier step does not linger. This tween is not kept in `turn`,
    // so Rot triggers have nothing to attach to.
    eng::TweenRotation(root, eng::Vec3{0, 0, 0}, s.posDuration).SetEase(s.posEase).SetDelay(s.posDelayDuration);
  }

  if (s.eventTriggers) {
    const eng::Ref<Tutorial> self(this);
    for (const TweenEventTrigger& trigger : *s.eventTriggers) {
      const bool onTurn = trigger.triggerMod == TutorialStep::TweenTriggerMod::Rot;
      if (onTurn && !s.rot) {
        eng::LogError("Rotasyon tweener boş ve event içerisinde çağırılıyor!");
        return;  // the step stays unfinished: later triggers unattached, the counter unchanged
      }
      // The trigger is captured by value, so what happens at the moment does not depend on the
      // step list staying as it is now.
      AttachAt(onTurn ? turn : travel, trigger.triggerType, [self, trigger] {
        Tutorial* t = self.get();
        if (!t) return;
        // The gesture starts at the moment itself; trigger.delay holds back only the event list.
        t->PlayGesture(trigger);
        t->StartRoutine(t->DelayedEventTrigger(trigger, trigger.callbackEvent, trigger.delay));
      });
    }
  }

  if (!pointGiven) {
    // The counter moves as soon as the tweens are started, not when the hand arrives, so
    // NextTutorial called during the travel already goes on to the following step.
    ++tutorialNumber;
    store.SetInt(kSaveKey, tutorialNumber);
  }
}

eng::Routine Tutorial::DelayedEventTrigger(TweenEventTrigger trigger, std::optional<TutorialEvent> triggerEvent,
                                           float delay) {
  // The routine resumes after its caller has returned, which is why its parameters are values: a
  // reference to the callback's trigger could be dangling by then.
  co_await eng::WaitSeconds{delay};
  if (trigger.events && triggerEvent) RunEvent(*triggerEvent);
}

void Tutorial::RunEvent(const TutorialEvent& event) {
  for (const TutorialAction& action : event) {
    if (!action.call) {
      eng::LogWarning("Tutorial: the event \"" + action.name + "\" is bound to nothing");
      continue;
    }
    // One failing action does not keep the rest of the list from running.
    eng::Guarded(this, "event " + action.name, action.call);
  }
}

void Tutorial::PlayGesture(const TweenEventTrigger& trigger) {
  switch (trigger.anim) {
    case TutorialStep::Anim::Hold:
      Hold(trigger);
      break;
    case TutorialStep::Anim::Tap:
      Tap(trigger);
      break;
    case TutorialStep::Anim::Swipe:
      Swipe(trigger);
      break;
    case TutorialStep::Anim::None:
      break;
  }
}

// Presses to holdScale, trembles there, then returns to the scale the picture had when the gesture
// began.
void Tutorial::Hold(const TweenEventTrigger& t) {
  eng::GameObject& picture = Hand().gameObject();
  const eng::Vec3 prev = picture.localScale();
  eng::Sequence seq = eng::Sequence::Create();
  seq.Append(eng::TweenScale(picture, t.holdScale, t.holdDuration).SetEase(t.holdEase).SetDelay(t.holdDelay));
  // Ten loops of 0.1 s make about one second of trembling; with a holdScale of 0.8 it aims for
  // 0.835. holdRepeat shapes only this part, as the sequence as a whole restarts.
  seq.Append(
      eng::TweenScale(picture, t.holdScale + 0.035f, 0.1f).SetEase(eng::Easing::Linear).SetLoops(10, t.holdRepeat));
  seq.Append(eng::TweenScale(picture, prev, t.holdDuration).SetEase(t.holdEase));
  seq.SetLoops(t.holdRepeatCount, eng::LoopType::Restart);
  _holdSequence = seq;
}

void Tutorial::Tap(const TweenEventTrigger& t) {
  eng::GameObject& picture = Hand().gameObject();
  const eng::Vec3 prev = picture.localScale();
  eng::Sequence seq = eng::Sequence::Create();
  // The wait is part of the sequence and so of each loop: a tapDelay of 0.5 and a tapDuration of
  // 0.2 give 0.5 + 0.2 + 0.1 = 0.8 s a loop.
  seq.AppendInterval(t.tapDelay);
  seq.Append(eng::TweenScale(picture, t.tapScale, t.tapDuration).SetEase(t.tapEase));
  seq.Append(eng::TweenScale(picture, prev, 0.1f).SetEase(t.tapEase));
  seq.SetLoops(t.tapRepeatCount, t.tapRepeat);
  _tapSequence = seq;
}

void Tutorial::Swipe(const TweenEventTrigger& t) {
  if (!t.pointA || !t.pointB) throw eng::MissingObjectError("Tutorial: a swipe needs both pointA and pointB");
  eng::GameObject& root = HandRoot();
  eng::GameObject& picture = Hand().gameObject();
  const eng::Vec3 prev = picture.localScale();
  const eng::Ref<eng::GameObject> pic(picture);
  eng::Sequence seq = eng::Sequence::Create();
  // The first slide starts wherever the root stands, not at pointA. On reaching pointB the picture
  // returns to its starting scale, and on reaching pointA it shrinks by 0.3 on each axis, 1 to
  // 0.7, ready for the next slide. Those scale tweens belong to the picture, not to the sequence,
  // so they overlap the start of the next leg.
  seq.Append(eng::TweenPosition(root, t.pointB->position(), t.swipeDuration)
                 .SetEase(t.swipeEaseType)
                 .SetDelay(t.swipeDelay)
                 .OnComplete([pic, prev] {
                   if (eng::GameObject* p = pic.get()) eng::TweenScale(*p, prev, 0.2f).SetEase(eng::Easing::Linear);
                 }));
  seq.Append(eng::TweenPosition(root, t.pointA->position(), t.swipeDuration)
                 .SetEase(t.swipeEaseType)
                 .SetDelay(t.swipeBackDelay)
                 .OnComplete([pic, prev] {
                   if (eng::GameObject* p = pic.get())
                     eng::TweenScale(*p, prev - eng::Vec3{0.3f, 0.3f, 0.3f}, 0.2f).SetEase(eng::Easing::Linear);
                 }));
  seq.SetLoops(t.swipeRepeatCount, t.swipeRepeat);
  _swipeSequence = seq;
}

const std::vector<std::string>& Tutorial::OperationNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const NamedOperation& o : kOperations) names.emplace_back(o.name);
    return names;
  }();
  return kNames;
}

std::function<void()> Tutorial::Operation(std::string_view name) {
  for (const NamedOperation& o : kOperations) {
    if (name != o.name) continue;
    const eng::Ref<Tutorial> self(this);
    return [self, op = o.operation] {
      if (Tutorial* t = self.get()) (t->*op)();
    };
  }
  return {};
}
