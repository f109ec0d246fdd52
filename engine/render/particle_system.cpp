/*
 * Starts, stops and steps a CPU particle effect. Play and Stop reach child systems too and do the
 * work in PlaySelf and StopSelf. Simulate moves and retires the live particles before it emits, so
 * a new particle is neither aged nor moved in the step that creates it. Update runs Simulate once
 * a frame, except in the frame where play began.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Without an engine this gives -1, the value playFrame_ starts with, so Update returns before it
// reaches Engine::Current().
long long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().clock().frameCount() : -1; }

template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
  f(self);
  if (!withChildren) return;
  for (ParticleSystem* p : self.gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (p != &self) f(*p);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(*this, withChildren, [clear](ParticleSystem& p) { p.StopSelf(clear); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
  if (playing_) return;
  // Seeded before the burst below, which already draws from this source.
  random_.Seed(seed);
  playing_ = true;
  time_ = 0;
  carry_ = 0;
  playFrame_ = CurrentFrame();
  Emit(burstCount);
}

void ParticleSystem::StopSelf(bool clear) {
  playing_ = false;
  carry_ = 0;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const int room = std::max(0, maxParticles - particleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const Vec3 origin = gameObject().position();
  // Uniform over the spherical cap around +z: cos(theta) uniform in [cos(cone), 1].
  const float cosCone = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kPi / 180.0f);
  for (int i = 0; i < count; ++i) {
    // Equal steps in the cosine cover equal areas of the sphere, while equal steps in the angle
    // would crowd the axis. With a 90 degree cone, a draw of 0.5 gives cosine 0.5, 60 degrees off
    // forward.
    const float cosTheta = Lerp(1.0f, cosCone, random_.Value());
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.Range(0, 2 * kPi);
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = origin;
    p.velocity = gameObject().TransformDirection(local) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  const Vec3 gravity{0, -kGravity * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes first, so the move below already includes this step's gravity.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // The same slack as timed waits, so a 1 s particle dies in the 60th step of 1/60 s.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-5f; });

  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  // Only the part of the step inside the duration emits: going from 0.9 s to 1.2 s with a duration
  // of 1 counts 0.1 s.
  const float emitting = looping ? dt : std::max(0.0f, std::min(time_, duration) - std::min(before, duration));
  carry_ += std::max(0.0f, emissionRate) * emitting;
  const float whole = std::floor(carry_ + 1e-4f);  // absorbs float sums (10/s over 0.1 s is 1)
  // The slack above can take a hair more than was carried, hence the floor at 0. Particles that
  // Emit drops for lack of room are not owed later.
  carry_ = std::max(0.0f, carry_ - whole);
  Emit(static_cast<int>(whole));
  if (!looping && time_ >= duration - 1e-5f) playing_ = false;
}

void ParticleSystem::Awake() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
  if (playFrame_ == CurrentFrame()) return;
  if (!isAlive()) return;
  Simulate(Engine::Current().clock().deltaTime());
}

}  // namespace eng
