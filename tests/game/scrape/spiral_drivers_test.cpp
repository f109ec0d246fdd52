/*
 * Tests the parts that drive a spiral from outside: a listener that turns pointer presses into
 * spirals, a follower that keeps an object at an offset from another, and a mover that sets a
 * body's velocity. Input is fed first and takes effect in the next engine frame. A press lowers
 * the scraper, clones the switched-off template and ties the clone's follower to the scraper; a
 * release raises the scraper and calls StopScraping on the clone.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/scrape/click_listener.h"
#include "game/scrape/follow_scraper.h"
#include "game/scrape/mesh_generator.h"
#include "game/scrape/scraper_movement.h"

using eng::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A scraper, a switched-off spiral template that follows it, and the listener.
struct ClickListenerTest : ::testing::Test {
  // Must stay the first member: the two references below are initialised from its scene, in order
  // of declaration.
  eng::Engine engine;
  eng::GameObject& scraper = engine.scene().CreateObject("Scraper");
  eng::GameObject& tmpl = engine.scene().CreateObject("SpiralGenerator");
  ClickListener* listener = nullptr;
  const Vec3 offset{-0.5f, -0.5f, 0.2f};

  void SetUp() override {
    scraper.SetPosition({1, 1.5f, 2});
    // Switched off before any component is added, so nothing on the template ever starts; its
    // clones are what wake up.
    tmpl.SetActive(false);
    tmpl.AddComponent<eng::MeshRenderer>();
    tmpl.AddComponent<eng::CapsuleCollider>().SetEnabled(false);
    // Without gravity and frozen, the body leaves the placing to the follower until the release
    // frees it.
    auto& body = tmpl.AddComponent<eng::RigidBody>();
    body.useGravity = false;
    body.constraints = eng::RigidBody::FreezeAll;
    auto& g = tmpl.AddComponent<MeshGenerator>();
    g.startingEulerAngles = {0, 0, 30};
    g.rotationEulerAngles = {6, 0, 0};
    // Only the offset is set here. The object to follow is left for the listener to fill in on
    // each clone.
    tmpl.AddComponent<FollowScraper>().offset = offset;
    listener = &engine.scene().CreateObject("ClickListener").AddComponent<ClickListener>();
    listener->scraper = eng::Ref<eng::GameObject>(scraper);
    listener->spiralGeneratorPrefab = eng::Ref<eng::GameObject>(tmpl);
  }
  // Feeding only hands over the event; the listener reacts when the next frame runs.
  void Press() { engine.input().FeedPointerDown({10, 10}); }
  void Release() { engine.input().FeedPointerUp({10, 10}); }
};

}  // namespace

TEST_F(ClickListenerTest, APressLowersTheScraperAndStartsASpiralThatFollowsItAndAReleaseLetsItGo) {
  Press();
  engine.Frame();
  EXPECT_TRUE(listener->scraperDown);
  // Lowered by exactly one unit, from y = 1.5 to 0.5; the release must add the same unit back.
  ExpectNear(scraper.position(), {1, 0.5f, 2});
  ASSERT_TRUE(listener->spiralGenerator);
  eng::GameObject& spiral = *listener->spiralGenerator;
  ASSERT_NE(&spiral, &tmpl);
  EXPECT_TRUE(spiral.activeInHierarchy());
  // No offset yet: the follower first places the clone in a later frame, as the check after the
  // held frames shows.
  ExpectNear(spiral.position(), scraper.position());  // spawned at the lowered scraper
  EXPECT_NEAR(spiral.eulerAngles().z, 30, 1e-3);       // its own start-up sets its rotation
  EXPECT_EQ(spiral.RequireComponent<FollowScraper>().scraper.get(), &scraper);
  auto& g = spiral.RequireComponent<MeshGenerator>();
  EXPECT_TRUE(g.scrape);
  EXPECT_EQ(tmpl.RequireComponent<MeshGenerator>().mesh, nullptr);  // the template never starts

  engine.Frames(10);  // held
  // 8 + 10 * 4 = 48, so the frame of the press built the starting box but added no row.
  EXPECT_EQ(g.mesh->vertexCount(), 48);
  ExpectNear(spiral.position(), scraper.position() + offset);
  EXPECT_TRUE(listener->scraperDown);

  eng::LogCapture log;
  Release();
  engine.Frame();
  EXPECT_FALSE(listener->scraperDown);
  ExpectNear(scraper.position(), {1, 1.5f, 2});
  EXPECT_FALSE(g.scrape);
  EXPECT_TRUE(spiral.RequireComponent<eng::CapsuleCollider>().enabled());
  // Exactly one line, so the release reached StopScraping once and not again in the same frame.
  EXPECT_EQ(log.Find(eng::LogLevel::Info, "stopscraping").size(), 1u);
  // Released, it is left to physics: the scraper moving on no longer drags it along.
  const Vec3 releasedAt = spiral.position();
  // A jump of several units: a spiral still following would break the limit of 1 below, while one
  // drifting at the release speed of 10 covers only about 0.8 in five frames.
  scraper.SetPosition({5, 5, 5});
  engine.Frames(5);
  EXPECT_LT(glm::distance(spiral.position(), releasedAt), 1.0f);

  // The next press starts a fresh spiral; the released one lives on by itself.
  Press();
  engine.Frame();
  EXPECT_NE(listener->spiralGenerator.get(), &spiral);
  // The released spiral and the new one; the switched-off template is not counted.
  EXPECT_EQ(engine.scene().FindAll<MeshGenerator>().size(), 2u);
}

TEST_F(ClickListenerTest, APressAndReleaseInOneFrameStartsAndReleasesASpiralAtOnce) {
  Press();
  Release();
  engine.Frame();
  // Both events are handled in order within the frame, so the scraper goes down and comes back up
  // and ends where it began.
  EXPECT_FALSE(listener->scraperDown);
  ExpectNear(scraper.position(), {1, 1.5f, 2});
  ASSERT_TRUE(listener->spiralGenerator);
  auto& g = listener->spiralGenerator->RequireComponent<MeshGenerator>();
  EXPECT_FALSE(g.scrape);
  // Just the starting box: the spiral was let go before any frame could add a row.
  EXPECT_EQ(g.vertices.size(), 8u);
}

TEST_F(ClickListenerTest, AMissingTemplateIsReportedBeforeTheScraperMoves) {
  listener->spiralGeneratorPrefab.Reset();
  eng::LogCapture log;
  Press();
  engine.Frame();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Update"));
  EXPECT_FALSE(listener->scraperDown);
  // The failure has to come before the scraper is lowered, or it would be left down with no spiral
  // to release.
  ExpectNear(scraper.position(), {1, 1.5f, 2});

  // Nor does a template without the follower spawn anything.
  eng::GameObject& bare = engine.scene().CreateObject("Bare");
  bare.SetActive(false);
  listener->spiralGeneratorPrefab = eng::Ref<eng::GameObject>(bare);
  log.Clear();
  // The pointer is still down from the first press, so it has to be lifted for the next one to
  // count as a new press.
  Release();
  engine.Frame();
  Press();
  engine.Frame();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Update"));
  EXPECT_FALSE(listener->scraperDown);
  EXPECT_FALSE(listener->spiralGenerator);
}

TEST(FollowScraper, KeepsItsObjectAtTheFollowedWorldPositionPlusTheOffset) {
  eng::Engine engine;
  auto& parent = engine.scene().CreateObject("Rig");
  // Move, turn and scale put the target at (5, 0, -2) in the world although its local position is
  // (1, 0, 0), so following the local position would fail.
  parent.SetPosition({5, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& target = engine.scene().CreateObject("Target", &parent);
  target.SetLocalPosition({1, 0, 0});
  auto& follower = engine.scene().CreateObject("Follower");
  auto& f = follower.AddComponent<FollowScraper>();
  f.scraper = eng::Ref<eng::GameObject>(target);
  f.offset = {0, 1, -1};
  engine.Frame();
  ExpectNear(follower.position(), target.position() + Vec3(0, 1, -1));
  // Here a world position is set, so the answer is a plain sum: (-3, 2, 7) + (0, 1, -1).
  target.SetPosition({-3, 2, 7});
  engine.Frame();
  ExpectNear(follower.position(), {-3, 3, 6});
}

TEST(ScraperMovement, SetsTheBodyVelocityEveryFrameSoTheScraperDrivesAtIt) {
  eng::Engine engine;
  auto& scraper = engine.scene().CreateObject("Scraper");
  auto& body = scraper.AddComponent<eng::RigidBody>();
  body.useGravity = false;
  auto& m = scraper.AddComponent<ScraperMovement>();
  m.scraper = eng::Ref<eng::RigidBody>(body);
  EXPECT_EQ(m.velocity, Vec3(0, 0, 2));
  engine.Frame();
  // Measured after one frame, so the distance covers only the 30 frames below: 2 units per second
  // for half a second is 1.
  const float z0 = scraper.position().z;
  body.velocity = {5, 5, 5};  // overridden at the next step
  engine.Frames(30);
  EXPECT_EQ(body.velocity, Vec3(0, 0, 2));
  EXPECT_NEAR(scraper.position().z - z0, 1.0f, 1e-4);
  // Had the (5, 5, 5) been used for even one step, x would have moved.
  EXPECT_NEAR(scraper.position().x, 0, 1e-6);
}
