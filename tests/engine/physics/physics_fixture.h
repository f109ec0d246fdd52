#pragma once
// Shared by the physics tests: an engine of the test's own with objects made in its scene, and
// a check of two vectors.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

inline void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct PhysicsFixture : ::testing::Test {
  eng::Engine engine;

  // A new object named `name` at `position` on `layer`, carrying a new C.
  template <class C>
  C& Make(const char* name, eng::Vec3 position = {}, int layer = 0) {
    eng::GameObject& o = engine.scene().CreateObject(name);
    o.SetPosition(position);
    o.SetLayer(layer);
    return o.AddComponent<C>();
  }
};
