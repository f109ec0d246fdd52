/*
 * Holds and releases the pointer in the spiral demo, following one spiral from its growing mesh to
 * its removal while the scraper keeps driving. The frame counts are tied together, since the mesh
 * size and the distance driven both follow from them.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "game/scene/spiral_demo_scene.h"
#include "game/scrape/click_listener.h"
#include "game/scrape/mesh_generator.h"

TEST(SpiralDemoScene, BuildsAndRunsAPressAndReleaseWithoutErrors) {
  eng::LogCapture log;
  eng::Engine engine;
  engine.RegisterScene("SpiralDemo", BuildSpiralDemoScene);
  engine.LoadSceneNow("SpiralDemo");
  ASSERT_NE(eng::Camera::Main(), nullptr);
  eng::GameObject* scraper = engine.scene().FindByName("Scraper");
  ASSERT_NE(scraper, nullptr);

  engine.Frames(10);
  const float z0 = scraper->position().z;
  engine.input().FeedPointerDown({360, 640});
  engine.Frames(40);
  auto* listener = engine.scene().FindFirst<ClickListener>();
  ASSERT_NE(listener, nullptr);
  ASSERT_TRUE(listener->spiralGenerator);
  auto& generator = listener->spiralGenerator->RequireComponent<MeshGenerator>();
  // For 40 held frames: 8 vertices to begin with and 4 for each of the 39 frames after the first,
  // 164 in all.
  EXPECT_EQ(generator.mesh->vertexCount(), 8 + 4 * 39);
  EXPECT_NO_THROW(generator.mesh->Validate());

  engine.input().FeedPointerUp({360, 640});
  engine.Frames(30);
  EXPECT_FALSE(generator.scrape);
  engine.Frames(180);  // past the spiral's life
  // The spiral is gone by now, so generator must not be used from here on; the checks go through
  // the listener and the scene.
  EXPECT_FALSE(listener->spiralGenerator);
  EXPECT_TRUE(engine.scene().FindAll<MeshGenerator>().empty());
  // 40 + 30 + 180 = 250 frames since z0 was read, about 4.17 s at 60 frames a second, or 8.3
  // units.
  EXPECT_GT(scraper->position().z - z0, 8.0f);  // driving forward at 2 a second throughout

  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << log.Find(eng::LogLevel::Error).front();
  EXPECT_TRUE(log.Find(eng::LogLevel::Warning).empty());
}
