#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_projector.h"
#include "game/runner/editor_projector.h"

using eng::Vec3;

namespace {

// A placed object at the origin with a projector waiting for a spline and a follower standing
// still, and the tool as its child.
struct ProjectorTest : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log;
  eng::GameObject& placed = engine.scene().CreateObject("Placed");
  eng::SplineProjector& projector = placed.AddComponent<eng::SplineProjector>();
  eng::SplineFollower& follower = placed.AddComponent<eng::SplineFollower>();
  eng::GameObject& toolObject = engine.scene().CreateObject("EditorProjector", &placed);

  void SetUp() override { follower.follow = false; }
  // A straight spline along z through (x, y, -10) .. (x, y, 10).
  eng::Spline& Lane(const char* name, float x, float y = 0) {
    return engine.scene().CreateObject(name).AddComponent<eng::Spline>(
        std::vector<Vec3>{{x, y, -10}, {x, y, 10}}, false, eng::SplineSpace::World);
  }
  EditorProjector& Tool() {
    engine.scene().CreateObject("ProjectorParent", &toolObject);
    return toolObject.AddComponent<EditorProjector>(/*inEditor=*/true);
  }
};

}  // namespace

TEST_F(ProjectorTest, InPlayTheToolRemovesItsObjectWhenItWakes) {
  Lane("A", 1);
  eng::Ref<eng::GameObject> tool(toolObject);
  toolObject.AddComponent<EditorProjector>();
  engine.Frame();
  EXPECT_FALSE(tool);
  EXPECT_EQ(placed.childCount(), 0);
  EXPECT_EQ(projector.spline(), nullptr);  // and it attached nothing
}

TEST_F(ProjectorTest, AttachesTheParentsProjectorAndFollowerToTheSplineNearestInTheGroundPlane) {
  Lane("Near3D", 3, 0);
  eng::Spline& aboveButNearer = Lane("NearOnTheMap", -1, 10);  // 10 units up, 1 aside
  placed.SetPosition({0, 0, 2});
  EditorProjector& tool = Tool();
  engine.Frame();

  EXPECT_EQ(tool.enYakinSpline.get(), &aboveButNearer);
  EXPECT_EQ(projector.spline(), &aboveButNearer);
  EXPECT_EQ(follower.spline(), &aboveButNearer);
  EXPECT_NEAR(projector.percent(), 0.6f, 1e-3);  // z = 2 on a lane from -10 to 10
  EXPECT_NEAR(follower.percent(), projector.percent(), 1e-6);
  EXPECT_NEAR(glm::distance(placed.position(), Vec3(-1, 10, 2)), 0, 1e-3);  // the follower placed it
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProjectorTest, AnAttachedProjectorIsLeftAloneUnlessDoItIsOn) {
  eng::Spline& far = Lane("Far", 5);
  eng::Spline& near = Lane("Near", 1);
  projector.SetSpline(&far);
  EditorProjector& tool = Tool();
  engine.Frames(3);
  EXPECT_EQ(projector.spline(), &far);
  EXPECT_EQ(tool.enYakinSpline.get(), nullptr);

  tool.doIt = true;
  engine.Frame();
  EXPECT_EQ(projector.spline(), &near);
  EXPECT_EQ(follower.spline(), &near);
}

TEST_F(ProjectorTest, ATieKeepsTheEarlierSpline) {
  eng::Spline& first = Lane("First", 2);
  Lane("Second", -2);
  Tool();
  engine.Frame();
  EXPECT_EQ(projector.spline(), &first);
}

TEST_F(ProjectorTest, EachPassReplacesItsWorkingObjectsAndDropsALostSpline) {
  Lane("A", 4);
  eng::Spline& b = Lane("B", 1);
  EditorProjector& tool = Tool();
  tool.doIt = true;
  engine.Frame();
  EXPECT_EQ(projector.spline(), &b);
  eng::GameObject& parentOfWork = tool.ProjectorParent.Get();
  EXPECT_EQ(parentOfWork.childCount(), 2);  // one candidate per spline, each with its point
  for (eng::GameObject* c : parentOfWork.children()) EXPECT_EQ(c->childCount(), 1);
  EXPECT_EQ(tool.sProjs.size(), 2u);
  EXPECT_EQ(tool.splines.size(), 2u);
  const int objects = engine.scene().ObjectCount();
  engine.Frames(5);
  EXPECT_EQ(engine.scene().ObjectCount(), objects);  // last pass's candidates went

  // The placed object now stands on B; with B gone, A is the nearest left.
  engine.scene().Destroy(b.gameObject());
  engine.Frame();  // B goes at the end of this frame; the pass already skips it
  EXPECT_EQ(tool.enYakinSpline.get()->name(), "A");
  EXPECT_EQ(tool.sProjs.size(), 1u);
  EXPECT_EQ(projector.spline()->name(), "A");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProjectorTest, WithNoCandidatesTheNearestSplineAlreadyFoundIsKept) {
  eng::Spline& only = Lane("Only", 1);
  EditorProjector& tool = Tool();
  tool.doIt = true;
  engine.Frame();
  ASSERT_EQ(tool.enYakinSpline.get(), &only);
  tool.sProjs.clear();
  tool.EnYakiniBul();
  EXPECT_EQ(tool.enYakinSpline.get(), &only);
}

TEST_F(ProjectorTest, WithoutAParentTheToolDoesNothing) {
  Lane("A", 1);
  auto& loose = engine.scene().CreateObject("LooseTool");
  auto& tool = loose.AddComponent<EditorProjector>(/*inEditor=*/true);
  engine.Frames(3);
  EXPECT_EQ(loose.childCount(), 0);
  EXPECT_FALSE(tool.enYakinSpline);
  EXPECT_EQ(projector.spline(), nullptr);
}
