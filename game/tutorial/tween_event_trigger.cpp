/*
 * Turns the enumeration values of a step into text through tables indexed by the value, and joins
 * three such names with the number of configured actions into a trigger's label.
 */
#include "game/tutorial/tween_event_trigger.h"

#include <array>

namespace {

template <std::size_t N, class E>
std::string NameIn(const std::array<const char*, N>& names, E value) {
  // The sign is tested before the cast to size_t; a value outside the table, such as 9 for an
  // Anim, comes back as "9".
  const auto i = static_cast<std::int32_t>(value);
  return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : std::to_string(i);
}

// An entry's position is its enumerator's number, so the tables must follow the enumerations'
// order.
constexpr std::array<const char*, 2> kModNames{"Pos", "Rot"};
constexpr std::array<const char*, 8> kTypeNames{"OnStart",    "OnPlay",  "OnStepComplete", "OnUpdate",
                                                "OnComplete", "OnPause", "OnRewind",       "OnKill"};
constexpr std::array<const char*, 4> kAnimNames{"None", "Hold", "Tap", "Swipe"};

}  // namespace

std::string TutorialStepEnums::Name(TweenTriggerMod mod) { return NameIn(kModNames, mod); }
std::string TutorialStepEnums::Name(TweenTriggerType type) { return NameIn(kTypeNames, type); }
std::string TutorialStepEnums::Name(Anim anim) { return NameIn(kAnimNames, anim); }

std::string TutorialStepEnums::ShortName(TweenTriggerType type) {
  std::string name = Name(type);
  return name.rfind("On", 0) == 0 ? name.substr(2) : name;
}

std::string TweenEventTrigger::GetLabelName() const {
  std::string label = Name(triggerMod) + " - " + Name(triggerType) + " - " + Name(anim) + " ";
  // The count ignores `events`; with no actions the label keeps its trailing space.
  if (const int n = ConfiguredEventCount(); n > 0) label += "- " + std::to_string(n) + " event";
  return label;
}
