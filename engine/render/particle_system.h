#pragma once
// A CPU particle effect, simulated in world space each Update with the scaled frame step.
//
// Play() emits `burstCount` particles at once and then `emissionRate` per second (a fractional
// carry keeps the count exact over time) for `duration` seconds, or for as long as it plays when
// `looping`. Each particle starts at the object's world position, moving at `startSpeed` in a
// random direction within `coneAngle` degrees of the object's forward (+z), with the start
// colour, size and lifetime; gravity pulls it down at 9.81 x gravityModifier. Stop() ends the
// emission; the particles already out live on (clear = true removes them too).
// The random draws come from the system's own source, seeded with `seed` on each Play(), so the
// same settings and steps give the same particles. Timing follows the engine's rule: a system
// started during frame F is first stepped in frame F+1.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/random/random.h"
#include "engine/render/particle.h"
#include "engine/scene/component.h"

namespace eng {

class ParticleSystem : public Component {
 public:
  static constexpr float kGravity = 9.81f;

  Color startColor{1, 1, 1, 1};
  float startSize = 0.1f;
  float startSpeed = 1;
  float startLifetime = 1;     // seconds
  float emissionRate = 10;     // particles per second while emitting
  int burstCount = 0;          // particles emitted at once by Play()
  float duration = 1;          // seconds of emission when not looping
  bool looping = false;
  float coneAngle = 25;        // degrees of spread around forward
  float gravityModifier = 0;
  int maxParticles = 1000;     // emission beyond this many live particles is dropped
  bool playOnAwake = false;
  std::uint64_t seed = 1;

  // Plays this system (and, with children, every ParticleSystem below it). A system already
  // playing carries on unchanged.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);  // removes the live particles
  bool isPlaying() const { return playing_; }   // emitting
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }          // seconds since the last Play()

  // Advances by dt seconds (Update calls it with the scaled step). Negative dt is ignored.
  void Simulate(float dt);

  void Awake() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void Emit(int count);

  Random random_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float carry_ = 0;             // fractional particles owed by the emission rate
  long long playFrame_ = -1;    // frame of the last Play(), not stepped in that frame
};

}  // namespace eng
