/*
 * Checks the camera's mapping between world, viewport and screen, and how the main camera is
 * chosen. The fixture puts one tagged camera in a scene with an 800 by 600 screen; tests move the
 * rig or change camera fields and compare the results with known geometry or with the inverse
 * mapping. Screen x and y are in pixels with y growing upwards, and z is the depth along the view
 * axis. Camera fields and the screen size take effect on the next call, with no Frame needed.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;

namespace {

struct CameraFixture : PhysicsFixture {
  // Must stay declared before rig, which is initialised from it.
  Camera& cam = Make<Camera>("camera");
  GameObject& rig = cam.gameObject();
  CameraFixture() {
    engine.input().screen = {800, 600};
    rig.SetTag(Camera::kMainTag);
  }
};

}  // namespace

TEST_F(CameraFixture, CameraPutsAPointStraightAheadAtTheScreenCentreAndRightIsRightUpIsUp) {
  rig.SetPosition({1, 2, 3});
  const Vec3 ahead = cam.WorldToScreenPoint({1, 2, 13});
  ExpectNear(ahead, {400, 300, 10}, 1e-3f);
  const Vec3 right = cam.WorldToScreenPoint({2, 2, 13});
  EXPECT_GT(right.x, 400);
  EXPECT_NEAR(right.y, 300, 1e-3f);
  const Vec3 up = cam.WorldToScreenPoint({1, 3, 13});
  EXPECT_GT(up.y, 300);
  EXPECT_NEAR(up.x, 400, 1e-3f);
}

TEST_F(CameraFixture, CameraMapsTheFieldOfViewEdgeToTheScreenEdge) {
  cam.fieldOfView = 90;  // half angle 45: at depth d the top edge is d above the axis
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 5}).y, 600, 1e-2f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, -5, 5}).y, 0, 1e-2f);
  // Horizontally the extent follows the aspect 800 / 600.
  EXPECT_NEAR(cam.WorldToScreenPoint({5 * 800.0f / 600.0f, 0, 5}).x, 800, 1e-2f);
  EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
}

TEST_F(CameraFixture, CameraScreenToWorldInvertsWorldToScreenForATurnedCamera) {
  rig.SetPosition({-3, 4, 1});
  rig.SetRotation(Euler(20, 35, 10));
  for (Vec3 p : {Vec3{0, 0, 10}, Vec3{4, -2, 7}, Vec3{-6, 5, 20}}) {
    const Vec3 s = cam.WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0);
    ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f);
  }
}

TEST_F(CameraFixture, CameraMatricesAgreeWithWorldToScreenPoint) {
  rig.SetPosition({2, 1, -5});
  rig.SetRotation(Euler(-15, 40, 0));
  const Vec3 p{3, 2, 6};
  const Vec4 clip = cam.viewProjectionMatrix() * Vec4(p, 1);
  const Vec3 s = cam.WorldToScreenPoint(p);
  // Dividing by w gives -1 to 1 across the screen; adding 1 and halving gives 0 to 1, then the
  // width in pixels scales it.
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 800, s.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 600, s.y, 1e-2f);
  EXPECT_NEAR(clip.w, s.z, 1e-3f);
  // The near plane lands at depth -1, the far plane at +1.
  const Vec4 atNear = cam.projectionMatrix() * Vec4(0, 0, cam.nearClip, 1);
  const Vec4 atFar = cam.projectionMatrix() * Vec4(0, 0, cam.farClip, 1);
  EXPECT_NEAR(atNear.z / atNear.w, -1, 1e-4f);
  EXPECT_NEAR(atFar.z / atFar.w, 1, 1e-4f);
  // The view matrix takes the camera's forward to +z.
  const Vec4 fwd = cam.viewMatrix() * Vec4(rig.position() + rig.forward() * 3.0f, 1);
  ExpectNear(Vec3(fwd), {0, 0, 3}, 1e-4f);
}

TEST_F(CameraFixture, CameraRayStartsOnTheNearPlaneThroughThePixel) {
  rig.SetPosition({1, 1, 1});
  rig.SetRotation(Euler(10, -30, 0));
  const Ray ray = cam.ScreenPointToRay({100, 500});
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  const Vec3 o = cam.WorldToScreenPoint(ray.origin);
  // The origin lies at depth nearClip, not at the camera's position, so distances along this ray
  // start at the near plane.
  ExpectNear(o, {100, 500, cam.nearClip}, 1e-2f);
  const Vec3 far = cam.WorldToScreenPoint(ray.GetPoint(50));
  EXPECT_NEAR(far.x, 100, 1e-2f);
  EXPECT_NEAR(far.y, 500, 1e-2f);
  // The point is 50 along a slanted ray, so its depth along the view axis is less; only a lower
  // bound is checked.
  EXPECT_GT(far.z, 40);
}

TEST_F(CameraFixture, CameraFollowsTheScreenSizeAndSurvivesABadOne) {
  engine.input().screen = {1280, 720};
  EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 4}).x, 640, 1e-3f);
  engine.input().screen = {0, -5};
  const Vec3 s = cam.WorldToScreenPoint({0, 0, 4});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  // The bad screen size is still set, so the projection has to stay finite with every input out of
  // range at once.
  cam.fieldOfView = -20;
  cam.nearClip = 0;
  cam.farClip = -1;
  const Mat4 m = cam.projectionMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j]));
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
  Engine engine;
  Scene& s = engine.scene();
  auto& untagged = s.CreateObject("untagged").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_THROW(Camera::RequireMain(), MissingObjectError);

  auto& first = s.CreateObject("first").AddComponent<Camera>();
  first.gameObject().SetTag("MainCamera");
  auto& second = s.CreateObject("second").AddComponent<Camera>();
  second.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  first.SetEnabled(true);
  // Enabled again first, so that only the inactive object rules this camera out.
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  s.DestroyImmediate(second.gameObject());
  // The second camera is gone and the first is still inactive, which leaves no candidate.
  EXPECT_EQ(Camera::Main(), nullptr);
  first.gameObject().SetActive(true);
  EXPECT_EQ(&Camera::RequireMain(), &first);
  (void)untagged;
}

TEST_F(CameraFixture, AMinimumAspectKeepsTheWidthInViewOnNarrowerScreens) {
  cam.fieldOfView = 50;
  cam.minAspect = 9.0f / 16;
  rig.SetPosition({0, 0, 0});
  const Vec3 edge{3, 0, 10};
  engine.input().screen = {720, 1280};
  const float across = cam.WorldToViewportPoint(edge).x;
  // 1080 / 2520 is about 0.429, below the minimum 0.5625, so the tangent of the half angle grows
  // by 0.5625 / 0.429, about 1.31, and the point keeps its place across the view.
  engine.input().screen = {1080, 2520};  // 9:21: the vertical angle widens
  EXPECT_NEAR(cam.WorldToViewportPoint(edge).x, across, 1e-4f);
  engine.input().screen = {1536, 2048};  // wider than the minimum: the vertical angle holds
  cam.minAspect = 0;
  // No aspect is below 0, so this is the height without any widening; at 1536 / 2048 = 0.75 the
  // minimum of 0.5625 must give the same.
  const float wide = cam.WorldToViewportPoint({0, 3, 10}).y;
  cam.minAspect = 9.0f / 16;
  EXPECT_NEAR(cam.WorldToViewportPoint({0, 3, 10}).y, wide, 1e-6f);
}
