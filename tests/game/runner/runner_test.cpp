#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/tween/easing.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/runner/runner.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// The runner's rig, built the way a level would carry it: a traveller on a straight path with the
// camera 10 units behind, a drag surface facing it (on the runner's ray layer, its face at the
// traveller's z = 0), the steering target and the steered node. The pointer is driven through the
// engine's input, one frame per event.
struct Rig {
  eng::Engine engine;
  eng::LogCapture log;
  LevelSystem* levels = nullptr;
  GameManager* game = nullptr;
  Runner* runner = nullptr;
  eng::GameObject* level = nullptr;
  eng::GameObject* traveller = nullptr;
  eng::GameObject* surface = nullptr;
  eng::GameObject* target = nullptr;
  eng::GameObject* player = nullptr;
  eng::GameObject* pointer = nullptr;
  eng::Camera* camera = nullptr;
  eng::Spline* path = nullptr;
  eng::SplineFollower* follower = nullptr;

  explicit Rig(bool withPath = true) {
    eng::Scene& s = engine.scene();
    eng::Scene::BuildScope build(s);
    levels = &s.CreateObject("LevelSystem").AddComponent<LevelSystem>();
    levels->Skyboxes.assign(5, std::make_shared<eng::Material>());
    level = &s.CreateObject("Level");
    levels->LevelParent = eng::Ref<eng::GameObject>(level);
    game = &s.CreateObject("GameManager").AddComponent<GameManager>();
    if (withPath)
      path = &s.CreateObject("Path", level).AddComponent<eng::Spline>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 100}});

    traveller = &s.CreateObject("PathFollower");
    follower = &traveller->AddComponent<eng::SplineFollower>();
    follower->speed = 0;
    auto& cam = s.CreateObject("Main Camera", traveller);
    cam.SetTag(eng::Camera::kMainTag);
    cam.SetLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<eng::Camera>();
    surface = &s.CreateObject("DragSurface", traveller);
    surface->SetLocalPosition({0, 0, 0.01f});
    surface->SetLayer(Runner::kRayLayer);
    surface->AddComponent<eng::BoxCollider>().size = {100, 100, 0.02f};
    target = &s.CreateObject("InputReference", traveller);
    player = &s.CreateObject("Player", traveller);
    pointer = &s.CreateObject("RayPosition");

    runner = &s.CreateObject("Runner").AddComponent<Runner>();
    runner->moveTransform = eng::Ref<eng::GameObject>(player);
    runner->pathFollower = eng::Ref<eng::GameObject>(traveller);
    runner->rayPosition = eng::Ref<eng::GameObject>(pointer);
    runner->inputReference = eng::Ref<eng::GameObject>(target);
  }

  // The screen pixel over a point of the drag surface, in the traveller's space.
  Vec2 ScreenOf(float x, float y = 0) {
    return Vec2(camera->WorldToScreenPoint(traveller->TransformPoint({x, y, 0})));
  }
  void Press(float x, float y = 0) {
    engine.input().FeedPointerDown(ScreenOf(x, y));
    engine.Frame();
  }
  void DragTo(float x, float y = 0) {
    engine.input().FeedPointerMove(ScreenOf(x, y));
    engine.Frame();
  }
  void Release() {
    engine.input().FeedPointerUp(engine.input().pointerPosition());
    engine.Frame();
  }
  // The steered node's turn about y, in (-180, 180].
  float Yaw() const {
    float y = player->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  float TurnAngleDegrees() const {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(player->localRotation().w))));
  }
};

}  // namespace

TEST(Runner, StartsTheFollowerFiveUnitsAlongTheFirstSplineUnderTheLevelParent) {
  Rig rig(/*withPath=*/false);
  {
    eng::Scene::BuildScope build(rig.engine.scene());
    // A spline outside the level comes first in the scene and must not be taken.
    rig.engine.scene().CreateObject("Elsewhere").AddComponent<eng::Spline>(std::vector<Vec3>{{50, 0, 0}, {50, 0, 9}});
    auto& holder = rig.engine.scene().CreateObject("Section", rig.level);
    rig.path = &rig.engine.scene().CreateObject("Path", &holder).AddComponent<eng::Spline>(
        std::vector<Vec3>{{0, 0, 0}, {0, 0, 40}});
  }
  rig.player->SetLocalPosition({0.5f, 0.25f, 2});
  rig.target->SetLocalPosition({9, 9, 7});
  rig.surface->SetLayer(0);  // no hit this frame, so nothing but the start places the target
  rig.engine.Frame();

  EXPECT_EQ(rig.follower->spline(), rig.path);
  EXPECT_NEAR(rig.follower->percent(), 5.0f / 40.0f, 1e-6);
  EXPECT_NEAR(rig.follower->distance(), 5, 1e-4);
  EXPECT_NEAR(glm::distance(rig.traveller->position(), Vec3(0, 0, 5)), 0, 1e-4);
  EXPECT_EQ(rig.runner->pathFollow.get(), rig.follower);
  EXPECT_EQ(rig.runner->layerMask, eng::LayerMask::Of(Runner::kRayLayer));
  // The target starts at (steered x, steered z, its own z).
  EXPECT_EQ(rig.target->localPosition(), Vec3(0.5f, 2, 7));
  EXPECT_TRUE(rig.log.Find(eng::LogLevel::Error).empty());
}

TEST(Runner, WithoutASplineUnderTheLevelParentItSaysSoAndStillSteers) {
  Rig rig(/*withPath=*/false);
  rig.engine.Frame();
  EXPECT_TRUE(rig.log.Contains(eng::LogLevel::Error, "no spline under the level parent"));
  EXPECT_EQ(rig.follower->spline(), nullptr);

  rig.Press(0);
  rig.DragTo(1.5f);
  rig.Release();
  rig.engine.Frames(3);
  EXPECT_NEAR(rig.player->localPosition().x, 1.5f, 1e-3);
}

TEST(Runner, ADragPastTheBoundHoldsAtTheBoundAndReanchorsOnReversal) {
  Rig rig;
  rig.engine.Frame();
  rig.Press(0);
  for (float x : {1.0f, 2.0f, 4.0f, 5.0f}) rig.DragTo(x);
  rig.engine.Frames(20);  // still held, the finger 2 units past the bound
  EXPECT_FLOAT_EQ(rig.target->localPosition().x, 3);
  EXPECT_NEAR(rig.player->localPosition().x, 3, 1e-4);
  EXPECT_EQ(rig.runner->localDirectionX, 1);

  // Reversing: the target still sits on the bound, but the anchor is retaken there...
  rig.DragTo(4.5f);
  EXPECT_FLOAT_EQ(rig.target->localPosition().x, 3);
  EXPECT_EQ(rig.runner->localDirectionX, 2);
  EXPECT_NEAR(rig.runner->localDifferenceX, 1.5f, 1e-3);
  // ...so the next half unit back moves it at once, not after the finger recrosses x = 3.
  rig.DragTo(4.0f);
  EXPECT_NEAR(rig.target->localPosition().x, 2.5f, 1e-3);
  rig.engine.Frames(20);
  EXPECT_NEAR(rig.player->localPosition().x, 2.5f, 1e-3);

  // The same on the other side (the finger now leads the target by the 1.5 retaken above).
  for (float x : {2.0f, 0.0f, -2.0f, -3.5f, -5.0f}) rig.DragTo(x);
  rig.engine.Frames(20);
  EXPECT_FLOAT_EQ(rig.target->localPosition().x, -3);
  EXPECT_NEAR(rig.player->localPosition().x, -3, 1e-4);
  rig.DragTo(-4.5f);
  EXPECT_FLOAT_EQ(rig.target->localPosition().x, -3);
  EXPECT_NEAR(rig.runner->localDifferenceX, -1.5f, 1e-3);
  rig.DragTo(-4.0f);
  EXPECT_NEAR(rig.target->localPosition().x, -2.5f, 1e-3);
}

TEST(Runner, KeepsTheTargetWithinItsSidewaysAndUpperBoundsAndAboveOne) {
  struct Case {
    Vec2 drag;
    Vec2 expected;
  };
  for (Case c : {Case{{5, 0}, {2, 1}}, Case{{-5, 9}, {-2, 4}}, Case{{1, 2.5f}, {1, 2.5f}}, Case{{0.5f, -3}, {0.5f, 1}}}) {
    Rig rig;
    rig.runner->horizontalClamp = 2;
    rig.runner->verticalClamp = 4;
    rig.engine.Frame();
    rig.Press(0, 1);  // the press leaves the target here, on the lower bound, anchored under the finger
    rig.DragTo(c.drag.x, c.drag.y);
    const Vec3 t = rig.target->localPosition();
    EXPECT_NEAR(t.x, c.expected.x, 1e-3) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(t.y, c.expected.y, 1e-3) << c.drag.x << "," << c.drag.y;
    EXPECT_EQ(t.z, 0);  // every hit puts the target's local z back to 0
    rig.Release();
    rig.engine.Frames(3);  // the last slide ends exactly on the target
    // Only the sideways part steers: the node keeps its own height and depth.
    EXPECT_NEAR(rig.player->localPosition().x, c.expected.x, 1e-4);
    EXPECT_EQ(rig.player->localPosition().y, 0);
    EXPECT_EQ(rig.player->localPosition().z, 0);
  }
}

TEST(Runner, MovesThePointerNodeByTheSensitivityTimesThePointersMotion) {
  Rig rig;
  rig.runner->mouseSensitivity = 2;
  rig.engine.Frame();
  rig.engine.input().FeedPointerDown({300, 500});
  rig.engine.Frame();
  EXPECT_EQ(rig.pointer->position(), Vec3(300, 500, 0));
  EXPECT_EQ(rig.runner->oldMousePosition, Vec2(300, 500));
  rig.engine.input().FeedPointerMove({310, 495});
  rig.engine.Frame();
  EXPECT_EQ(rig.pointer->position(), Vec3(320, 490, 0));
  EXPECT_EQ(rig.runner->oldMousePosition, Vec2(310, 495));
}

TEST(Runner, WithoutRotateWhileMovingTheNodeSlidesWithoutTurning) {
  Rig rig;
  rig.runner->rotateWhileMoving = false;
  rig.runner->yAxisFactor = 100;
  rig.runner->yAxisMin = -30;
  rig.runner->yAxisMax = 30;
  rig.engine.Frame();
  rig.Press(0);
  for (int i = 1; i <= 20; ++i) {
    rig.DragTo(0.1f * i);
    EXPECT_LT(rig.TurnAngleDegrees(), 1e-3);
  }
  rig.Release();
  rig.engine.Frames(20);
  EXPECT_LT(rig.TurnAngleDegrees(), 1e-3);
  EXPECT_NEAR(rig.player->localPosition().x, 2, 1e-3);
}

TEST(Runner, TurnsIntoTheDragWithinItsBoundsAndEasesBackOverAThirdOfASecondOnRelease) {
  Rig rig;
  rig.runner->rotateWhileMoving = true;
  rig.runner->yAxisFactor = 1000;  // any lag turns it to the bound
  rig.runner->yAxisMin = -15;
  rig.runner->yAxisMax = 15;
  rig.player->SetLocalEulerAngles({10, 0, 0});  // a tilt the turn keeps
  rig.engine.Frame();

  rig.Press(0);
  float highest = -1000;
  for (int i = 1; i <= 30; ++i) {
    rig.DragTo(0.05f * i);
    highest = std::max(highest, rig.Yaw());
    EXPECT_NEAR(rig.player->localEulerAngles().x, 10, 1e-2);
  }
  EXPECT_LE(highest, 15 + 1e-3);
  EXPECT_GT(rig.Yaw(), 12);  // turned right, into the drag

  rig.Release();
  const float released = rig.player->localPosition().x;
  std::vector<float> yaw;
  for (int i = 0; i < 18; ++i) {
    rig.engine.Frame();
    yaw.push_back(rig.Yaw());
  }
  // 18 frames of in-out-sine from the turn it had when the ease began; the last one is straight.
  const float from = yaw[0] / (1 - eng::Ease(eng::Easing::InOutSine, 1.0f / 18));
  EXPECT_GT(from, 10);
  for (int k = 0; k < 18; ++k)
    EXPECT_NEAR(yaw[std::size_t(k)], from * (1 - eng::Ease(eng::Easing::InOutSine, (k + 1) / 18.0f)), 2e-3) << k;
  EXPECT_GT(yaw[15], 0.01f);  // still easing just before 0.3 s
  EXPECT_NEAR(yaw[17], 0, 1e-3);
  EXPECT_NEAR(rig.player->localEulerAngles().x, 10, 1e-2);
  EXPECT_NEAR(rig.player->localPosition().x, 1.5f, 1e-3);  // the position stays where the drag left it
  EXPECT_NEAR(released, 1.5f, 0.1f);

  // Dragging left turns the other way, down to the lower bound.
  rig.Press(1.5f);
  float lowest = 1000;
  for (int i = 1; i <= 30; ++i) {
    rig.DragTo(1.5f - 0.05f * i);
    lowest = std::min(lowest, rig.Yaw());
  }
  EXPECT_GE(lowest, -15 - 1e-3);
  EXPECT_LT(rig.Yaw(), -12);
}

TEST(Runner, StandsStillWhileTheGameIsNotPlayingOrSteeringIsOff) {
  for (bool stopGame : {true, false}) {
    Rig rig;
    rig.engine.Frame();
    if (stopGame)
      rig.game->isGamePlaying = false;
    else
      rig.runner->canMove = false;
    rig.Press(0);
    rig.DragTo(2);
    rig.engine.Frames(5);
    EXPECT_EQ(rig.target->localPosition().x, 0) << stopGame;
    EXPECT_EQ(rig.player->localPosition().x, 0) << stopGame;
    EXPECT_EQ(rig.pointer->position(), Vec3(0, 0, 0)) << stopGame;
    EXPECT_TRUE(rig.runner->firstButtonUpdate) << stopGame;
  }
}

TEST(Runner, AFingerAlreadyDownWhenSteeringIsHandedOverCountsAsAFreshPress) {
  Rig rig;
  rig.runner->canMove = false;
  rig.engine.Frame();
  rig.Press(0);
  rig.DragTo(2);  // frozen: nothing follows

  // Handed over mid-hold: the next held frame takes the anchor where the finger is, so the node
  // does not jump to the finger...
  rig.runner->canMove = true;
  rig.engine.Frame();
  EXPECT_FALSE(rig.runner->firstButtonUpdate);
  EXPECT_NEAR(rig.runner->localDifferenceX, 2, 1e-3);
  EXPECT_NEAR(rig.target->localPosition().x, 0, 1e-3);
  // ...and then follows the drag from there.
  rig.DragTo(3);
  EXPECT_NEAR(rig.target->localPosition().x, 1, 1e-3);

  // Another hand-over later re-anchors again.
  rig.runner->firstButtonUpdate = true;
  rig.player->SetLocalPosition({-1, 0, 0});
  rig.engine.Frame();
  EXPECT_NEAR(rig.target->localPosition().x, -1, 1e-3);
  rig.DragTo(3.5f);
  EXPECT_NEAR(rig.target->localPosition().x, -0.5f, 1e-3);
}

TEST(Runner, RaysHitOnlyTheDragLayerAndAMissLeavesTargetAndAnchorsAlone) {
  Rig rig;
  rig.surface->SetLayer(0);  // the surface is no longer on "RayForSagSol"
  rig.engine.Frame();
  rig.Press(0);
  rig.DragTo(2);
  rig.engine.Frames(3);
  EXPECT_EQ(rig.target->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(rig.player->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(rig.runner->localDifferenceX, 0);
  EXPECT_EQ(rig.runner->localDirectionX, 3);
  EXPECT_EQ(rig.runner->oldHitPosition, Vec3(0, 0, 0));
  EXPECT_TRUE(rig.log.Find(eng::LogLevel::Error).empty());
}

TEST(Runner, AnIncompleteRigIsReportedOnceAndNeverSteers) {
  Rig rig;
  rig.runner->rayPosition = nullptr;
  rig.engine.Frame();
  rig.Press(0);
  rig.DragTo(2);
  rig.engine.Frames(3);
  EXPECT_EQ(rig.player->localPosition().x, 0);
  EXPECT_EQ(rig.log.Find(eng::LogLevel::Error, "rayPosition").size(), 1u);
}
