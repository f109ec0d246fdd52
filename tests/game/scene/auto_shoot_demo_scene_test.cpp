/*
 * Runs the auto-shoot demo scene for 240 frames and watches its projectile pool. The shooter is
 * found by type in the loaded scene, and its pool must end at the configured size.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "game/encounters/auto_shoot.h"
#include "game/scene/auto_shoot_demo_scene.h"

TEST(AutoShootDemoScene, BuildsAndFiresBothHandsWithoutErrors) {
  eng::LogCapture log;
  eng::Engine engine;
  engine.RegisterScene("AutoShootDemo", BuildAutoShootDemoScene);
  engine.LoadSceneNow("AutoShootDemo");
  ASSERT_NE(eng::Camera::Main(), nullptr);
  auto* shoot = engine.scene().FindFirst<AutoShoot>();
  ASSERT_NE(shoot, nullptr);

  int inFlightSeen = 0;
  // The peak is kept from frame to frame, since a single count at the end could fall between
  // shots.
  for (int f = 0; f < 240; ++f) {
    engine.Frame();
    inFlightSeen = std::max(inFlightSeen, shoot->shootPool->childCount());
  }
  EXPECT_EQ(shoot->_objectPool.size(), static_cast<std::size_t>(shoot->poolSize));
  EXPECT_GE(inFlightSeen, 2);  // both hands' projectiles on their way together
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << log.Find(eng::LogLevel::Error).front();
  EXPECT_TRUE(log.Find(eng::LogLevel::Warning).empty());
}
