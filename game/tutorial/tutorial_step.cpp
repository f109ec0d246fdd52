/*
 * Previews a single step through the Tutorial singleton and describes a step to the inspector as a
 * colour and a sentence. Move only sets the current step and passes on the marker; the movement
 * itself is NextUp's work. The sentence is put together from the step's fields in the order the
 * hand acts: travel, turn, then triggers.
 */
#include "game/tutorial/tutorial_step.h"

#include <cstdio>

#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_points.h"

namespace {

// A float as the inspector writes it: up to 7 significant digits, no trailing zeros
// (1, 0.5, 0.75, 1E-05).
std::string Number(float f) {
  char buf[32];
  // Seven digits hide the remainder of a float widened to double: 0.1f is about 0.100000001 and is
  // written as 0.1.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
  std::string s = buf;
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace

void TutorialStep::Move() {
  Tutorial& tutorial = *Tutorial::Ins();
  if (!tutorial.handImage) throw eng::MissingObjectError("Tutorial: handImage is absent");
  // The end of the tutorial hides the root, so a preview has to show it again.
  if (eng::GameObject* root = tutorial.handImage->gameObject().parent()) root->SetActive(true);
  // NextUp takes the durations, easings and triggers from tutorialSteps at this index, so it must
  // be set first. It stays set after the preview, and NextTutorial then shows this same step.
  tutorial.tutorialNumber = listNumber;
  tutorial.NextUp(point.get());
}

eng::Color TutorialStep::GetButtonColor() const {
  const eng::Color red{1, 0, 0, 1};
  if (!point) return red;
  const auto* marker = point->GetComponent<TutorialPoints>();
  return marker ? marker->pointColor : red;
}

std::string TutorialStep::ButtonName() const {
  if (!point) return "Error: point object boş!";
  if (!eventTriggers) return "Error: eventTriggers object boş!";
  std::string text = "'" + point->name() + "' objesinin \n pozisyonuna ";
  if (posDelay) text += Number(posDelayDuration) + " sn delay ile ";
  text += Number(posDuration) + " sn de ";
  if (rot) text += "\n ve rotasyonuna ";
  if (rotDelay) text += Number(rotDelayDuration) + " sn delay ile ";
  if (rot) text += Number(rotDuration) + " sn de ";
  text += "git.";

  const std::vector<TweenEventTrigger>& triggers = *eventTriggers;
  // Several triggers are only counted; a single one is spelled out below.
  if (triggers.size() >= 2) return text + "\n" + std::to_string(triggers.size()) + " event sekans çalıştır.";
  if (triggers.size() == 1) {
    const TweenEventTrigger& t = triggers.front();
    const bool gesture = t.anim != Anim::None;
    if (!t.events && !gesture) return text;
    text += " \n" + Name(t.triggerMod) + "(" + ShortName(t.triggerType) + ") içinde ";
    if (gesture) text += Name(t.anim) + " anim";
    if (gesture && t.events) text += " ve ";
    text += t.events ? std::to_string(t.ConfiguredEventCount()) + " event çalıştır." : " çalıştır.";
  }
  return text;
}
