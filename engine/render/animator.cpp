/*
 * Advances a machine of named states and writes the current state's interpolated track values onto
 * game objects. LateUpdate only tests transitions in the frame a state was entered; otherwise it
 * passes the frame's step to Step, which moves time_, applies the tracks and then tests
 * transitions. Play, Rebind and a taken transition go through Enter, which sets the state, its
 * time and its entry frame and applies the tracks at once. Transitions name their states, so
 * states must be added first, while current_ and default_ are indices into states_, which only
 * grows.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {
// The engine's slack for float sums of frame steps, in seconds.
constexpr float kSlackSeconds = 1e-5f;

long long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().clock().frameCount() : -1; }
}  // namespace

AnimatorState& Animator::AddState(std::string name, float duration, bool loop) {
  if (Find(name) >= 0) throw Error("animator state '" + name + "' is defined twice");
  states_.push_back({std::move(name), std::max(0.0f, duration), loop, {}});
  // The first state becomes current without Enter: its tracks are still empty here, since the
  // caller fills them through the returned reference.
  if (default_ < 0) {
    default_ = 0;
    current_ = 0;
    time_ = 0;
  }
  return states_.back();
}

AnimatorTransition& Animator::AddTransition(std::string from, std::string to) {
  if (!from.empty() && Find(from) < 0) throw Error("animator transition from unknown state '" + from + "'");
  if (Find(to) < 0) throw Error("animator transition to unknown state '" + to + "'");
  // With no trigger and no bool name this waits for the state's end until the caller sets a
  // condition through the returned reference.
  transitions_.push_back({std::move(from), std::move(to), "", "", true, false});
  return transitions_.back();
}

int Animator::Find(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(const std::string& name) const { return Find(name) >= 0; }

AnimatorState& Animator::state(const std::string& name) {
  const int i = Find(name);
  if (i < 0) throw Error("animator has no state '" + name + "'");
  return states_[static_cast<std::size_t>(i)];
}

void Animator::SetDefaultState(const std::string& name) {
  const int i = Find(name);
  if (i < 0) throw Error("animator has no state '" + name + "'");
  // Only the default moves; the current state plays on until Rebind.
  default_ = i;
}

void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
// A trigger is set when its key exists: using it up or resetting it erases the entry.
bool Animator::GetTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return current_ < 0 ? kNone : states_[static_cast<std::size_t>(current_)].name;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const int i = Find(stateName);
  if (i < 0) throw Error("animator on '" + name() + "' has no state '" + stateName + "'");
  Enter(i, std::isnan(normalizedTime) ? 0.0f : std::max(0.0f, normalizedTime));
}

void Animator::Rebind() {
  triggers_.clear();
  bools_.clear();
  floats_.clear();
  if (default_ >= 0) Enter(default_, 0);
}

void Animator::Enter(int s, float normalizedTime) {
  current_ = s;
  const AnimatorState& st = states_[static_cast<std::size_t>(s)];
  // A start of 1.25 puts a looping state a quarter into its second pass, while a state that does
  // not loop is held at its end.
  time_ = st.loop ? normalizedTime : std::min(normalizedTime, 1.0f);
  enteredFrame_ = CurrentFrame();
  ApplyTracks();
}

void Animator::Step(float dt) {
  if (current_ < 0) return;
  const AnimatorState& st = states_[static_cast<std::size_t>(current_)];
  const float rate = std::max(0.0f, speed);
  // At speed 0 the time holds and the tracks are not written again, but TryTransitions still runs,
  // so a trigger can leave a frozen state.
  if (dt > 0 && rate > 0) {
    // Kept apart to avoid dividing by zero: each step counts as one whole pass, or as the end when
    // not looping.
    if (st.duration <= 0) {
      time_ = st.loop ? time_ + 1 : 1;
    } else {
      time_ += dt * rate / st.duration;
      // A state of d seconds ends in the frame its summed steps reach d.
      const float slack = kSlackSeconds / st.duration;
      const float whole = std::round(time_);
      // With a duration of 0.5 the slack is 2e-5, so a sum of 0.99999 becomes exactly 1 and end
      // transitions fire in this step, not one frame later.
      if (std::abs(time_ - whole) < slack) time_ = whole;
      if (!st.loop) time_ = std::min(time_, 1.0f);
    }
    ApplyTracks();
  }
  // Runs after the tracks, so this state's last values are written even when it is left in the
  // same step.
  TryTransitions();
}

bool Animator::TryTransitions() {
  if (current_ < 0) return false;
  const std::string& here = states_[static_cast<std::size_t>(current_)].name;
  for (const AnimatorTransition& t : transitions_) {
    if (!t.from.empty() && t.from != here) continue;
    // A looping state's time stays at 1 or more after its first pass, so from then on this wait is
    // over for good: at 2.3 an atEnd transition with a trigger fires as soon as the trigger is
    // set.
    const bool waitsForEnd = t.atEnd || (t.trigger.empty() && t.boolName.empty());
    if (waitsForEnd && time_ < 1) continue;
    if (!t.trigger.empty() && !GetTrigger(t.trigger)) continue;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
    // An end transition from any state would re-enter forever: it only applies to other states.
    if (t.from.empty() && waitsForEnd && t.to == here) continue;
    // Erased only after the other conditions passed, so a transition that is held back leaves the
    // trigger set for later ones.
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    const int to = Find(t.to);
    if (to < 0) continue;  // AddTransition checked it; states are never removed
    Enter(to, 0);
    return true;
  }
  return false;
}

void Animator::ApplyTracks() {
  if (current_ < 0) return;
  const AnimatorState& st = states_[static_cast<std::size_t>(current_)];
  if (st.tracks.empty()) return;
  float t = time_;
  // A time of 2.25 gives 0.25; a whole number gives 0, so a finished pass shows the `from` values.
  if (st.loop) t -= std::floor(t);  // the place in the loop
  t = std::clamp(t, 0.0f, 1.0f);
  for (const AnimatorTrack& track : st.tracks) {
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
    if (!target)
      throw MissingObjectError("animator state '" + st.name + "' on '" + name() + "' drives missing child '" +
                               track.path + "'");
    const Vec3 v = Lerp(track.from, track.to, t);
    switch (track.kind) {
      case AnimatorTrack::Kind::BlendShape:
        target->RequireComponent<SkinnedMeshRenderer>().SetBlendShapeWeight(track.blendShape, v.x);
        break;
      case AnimatorTrack::Kind::LocalPosition: target->SetLocalPosition(v); break;
      case AnimatorTrack::Kind::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
      case AnimatorTrack::Kind::LocalScale: target->SetLocalScale(v); break;
    }
  }
}

void Animator::Awake() {
  // Shows the pose of states defined before waking without waiting for the first step.
  if (current_ >= 0) ApplyTracks();
}

void Animator::LateUpdate() {
  // A state entered this frame starts counting time next frame; its transitions still apply.
  if (enteredFrame_ == CurrentFrame()) {
    // A transition taken here records the entry frame again, so the state it leads to also starts
    // counting next frame.
    TryTransitions();
    return;
  }
  Step(Engine::Current().clock().deltaTime());
}

}  // namespace eng
