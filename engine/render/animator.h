#pragma once
// A small state machine that plays code-defined animation states.
//
// The game defines states (a name, a duration in seconds at speed 1, looping or not, and tracks
// that drive values over the state's normalized time) and transitions (from a state, or from
// any state, to another, when a trigger is set, a bool parameter matches, or the state reaches
// its end). The first state added is the default state.
//
//   anim.AddState("Idle", 1, true);
//   anim.AddState("Opening", 0.5f);
//   anim.AddState("Opened", 1, true);
//   anim.AddTransition("Idle", "Opening").trigger = "Open";
//   anim.AddTransition("Opening", "Opened").atEnd = true;
//
// Each LateUpdate (so triggers set anywhere earlier in the frame count) the current state's
// normalized time advances by dt x speed / duration (held at 1 when not looping; a looping state
// counts on past 1, the fraction being the place in the loop), then the first matching
// transition in the order they were added is taken (one per step). A transition with neither a
// trigger nor a bool condition waits for the state's end. A trigger is used up by the transition
// it fires and otherwise stays set until ResetTrigger. A state entered during frame F
// starts counting time in frame F+1, like every timed thing in the engine. Tracks are applied
// whenever the time changes.
#include <map>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace eng {

// A value driven linearly from `from` to `to` across a state's normalized time 0-1.
struct AnimatorTrack {
  enum class Kind { BlendShape, LocalPosition, LocalEulerAngles, LocalScale };
  Kind kind = Kind::BlendShape;
  std::string path;       // child path from the animator's object ("a/b"); empty = the object
  int blendShape = 0;     // BlendShape: index on the SkinnedMeshRenderer of the target
  Vec3 from{0, 0, 0};     // BlendShape uses x
  Vec3 to{0, 0, 0};
};

struct AnimatorState {
  std::string name;
  float duration = 1;     // seconds at speed 1 (0: ends at once)
  bool loop = false;
  std::vector<AnimatorTrack> tracks;
};

struct AnimatorTransition {
  std::string from;       // a state name, or "" for any state
  std::string to;
  std::string trigger;    // "" = no trigger needed
  std::string boolName;   // "" = no bool condition
  bool boolValue = true;
  bool atEnd = false;     // only once the state's normalized time reached 1
};

class Animator : public Component {
 public:
  float speed = 1;        // playback speed; 0 freezes, negative counts as 0

  // --- defining (a returned reference is valid until the next Add...) ---
  AnimatorState& AddState(std::string name, float duration = 1, bool loop = false);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  void SetDefaultState(const std::string& name);  // unknown names are an Error
  bool HasState(const std::string& name) const;
  AnimatorState& state(const std::string& name);  // unknown names are an Error

  // --- parameters ---
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;    // false when unset
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;  // 0 when unset

  // --- playing ---
  // Jumps to a state at a normalized time (unknown names are an Error).
  void Play(const std::string& stateName, float normalizedTime = 0);
  // Back to the default state at time 0, every parameter cleared.
  void Rebind();
  const std::string& currentState() const;        // "" before any state exists
  bool IsInState(const std::string& name) const { return currentState() == name; }
  float normalizedTime() const { return time_; }
  // Steps by dt seconds (LateUpdate calls it with the scaled step).
  void Step(float dt);

  void Awake() override;
  void LateUpdate() override;

 private:
  int Find(const std::string& name) const;
  void Enter(int state, float normalizedTime);
  bool TryTransitions();
  void ApplyTracks();

  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, float> floats_;
  int default_ = -1;
  int current_ = -1;
  float time_ = 0;
  long long enteredFrame_ = -1;
};

}  // namespace eng
