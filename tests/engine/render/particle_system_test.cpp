/*
 * Drives a particle system through whole engine frames and checks particle counts, velocities and
 * playing state afterwards. The expected numbers rest on a frame of 1/60 s, so 30 frames are half
 * a second and 60 frames use up a lifetime of 1. Settings are assigned before Play, because Play
 * emits the burst itself, before any frame runs. Each test owns its Engine, and the system lives
 * in that engine's scene.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"

using namespace eng;

namespace {
// Rate 0 and lifetime 1 give a silent baseline, so a test counts just the particles it asks for.
// The reference points into the engine's scene and must not outlive the engine.
ParticleSystem& MakeSystem(Engine& engine, const char* name = "fx", GameObject* parent = nullptr) {
  auto& ps = engine.scene().CreateObject(name, parent).AddComponent<ParticleSystem>();
  ps.emissionRate = 0;
  ps.startLifetime = 1;
  return ps;
}
}  // namespace

TEST(ParticleSystem, BurstAndRateEmitExactCounts) {
  Engine engine;
  auto& ps = MakeSystem(engine);
  ps.burstCount = 5;
  ps.emissionRate = 30;
  ps.duration = 1;
  // Ten seconds outlast the 90 frames run here, so no particle expires and the count equals the
  // total emitted.
  ps.startLifetime = 10;
  ps.startColor = {0.2f, 0.4f, 0.6f, 1};
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 5);                 // the burst comes at once
  EXPECT_EQ(ps.particles()[0].color, ps.startColor);
  engine.Frames(30);                                // half the duration
  // 30 per second over 30 frames of 1/60 s gives 15, on top of the burst of 5.
  EXPECT_EQ(ps.particleCount(), 5 + 15);
  engine.Frames(30);
  EXPECT_EQ(ps.particleCount(), 5 + 30);
  EXPECT_FALSE(ps.isPlaying());                     // not looping: emission ends with the duration
  engine.Frames(30);
  EXPECT_EQ(ps.particleCount(), 35);
}

TEST(ParticleSystem, StopEndsEmissionAndParticlesLiveOutTheirLifetime) {
  Engine engine;
  auto& ps = MakeSystem(engine);
  // Looping rules out the duration as the reason emission ends; here Stop must be what ends it.
  ps.looping = true;
  ps.emissionRate = 60;
  ps.Play();
  engine.Frames(10);
  const int out = ps.particleCount();
  EXPECT_EQ(out, 10);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isAlive());
  engine.Frames(10);
  EXPECT_EQ(ps.particleCount(), out);  // no new ones, old ones still flying
  // The last particle was emitted before Stop, so 10 + 60 frames are more than its lifetime of 60
  // frames.
  engine.Frames(60);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());

  ps.Play();
  engine.Frames(5);
  // After 5 frames no particle is old enough to expire, so an empty system here is the work of the
  // clear flag.
  ps.Stop(true, /*clear=*/true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, ParticleDiesInTheFrameItsLifetimeEnds) {
  Engine engine;
  auto& ps = MakeSystem(engine);
  ps.burstCount = 1;
  ps.Play();
  // The burst particle has age 0 at Play: after 59 frames it is 59/60 s old, and the 60th frame
  // brings it to its full lifetime of 1.
  engine.Frames(59);
  EXPECT_EQ(ps.particleCount(), 1);
  engine.Frame();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, SameSeedSameParticles) {
  // A fresh engine per run leaves the seed as the one input that differs; positions are then
  // compared exactly, with no tolerance.
  auto run = [](std::uint64_t seed) {
    Engine engine;
    auto& ps = MakeSystem(engine);
    ps.seed = seed;
    ps.burstCount = 8;
    ps.startSpeed = 3;
    ps.coneAngle = 40;
    ps.Play();
    engine.Frames(12);
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ParticleSystem, ParticlesLeaveWithinTheConeAroundForwardAndFallWithGravity) {
  Engine engine;
  auto& ps = MakeSystem(engine);
  ps.gameObject().SetPosition({1, 2, 3});
  ps.gameObject().SetEulerAngles({-90, 0, 0});  // forward turned to +y
  ps.burstCount = 50;
  ps.coneAngle = 30;
  ps.startSpeed = 2;
  ps.Play();
  for (const Particle& p : ps.particles()) {
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
    // With the axis along +y and speed 2, y / 2 is the cosine of the angle to the axis, which must
    // be at least cos 30° (about 0.866).
    EXPECT_GE(p.velocity.y / 2, std::cos(glm::radians(30.0f)) - 1e-4f);
  }
  // Clear drops the 50 old particles so that index 0 is the new one, and Stop is needed because
  // Play on a playing system does nothing.
  ps.Clear();
  ps.Stop();
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.burstCount = 1;
  ps.Play();
  engine.Frames(30);
  // Starting at speed 0, gravity alone acts for 30 frames, or 0.5 s, which gives -kGravity * 0.5.
  EXPECT_NEAR(ps.particles()[0].velocity.y, -ParticleSystem::kGravity * 0.5f, 1e-3f);
  EXPECT_LT(ps.particles()[0].position.y, 2);
}

TEST(ParticleSystem, PlayAndStopReachChildrenUnlessAskedNot) {
  Engine engine;
  auto& parent = MakeSystem(engine, "parent");
  auto& child = MakeSystem(engine, "child", &parent.gameObject());
  parent.Play(/*withChildren=*/false);
  EXPECT_FALSE(child.isPlaying());
  parent.Stop();
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  parent.Stop();
  EXPECT_FALSE(child.isPlaying());
}

TEST(ParticleSystem, PlayingAgainWhilePlayingChangesNothing) {
  Engine engine;
  auto& ps = MakeSystem(engine);
  ps.looping = true;
  ps.burstCount = 3;
  ps.Play();
  engine.Frames(6);
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 3);
  // Six frames make 0.1 s; a restart by the second Play would have set the time back.
  EXPECT_NEAR(ps.time(), 0.1f, 1e-5f);
}
