// The finger-following hand, and the screen placement the guide shares with it.
#include "game/tutorial/hand.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace {

// Maps the normalized pivot into the node's screen rectangle: with min (100, 200), size (120, 140)
// and pivot (0.5, 0.5) the result is (160, 270). A rectangle of zero size gives its min corner,
// whatever the pivot.
eng::Vec2 PivotPoint(const eng::RectNode& node) {
  const eng::Rect r = node.screenRect();
  return r.min + r.size() * node.pivot;
}

eng::GameObject& MakeCanvas(eng::Engine& engine) {
  auto& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  canvas.AddComponent<eng::RectNode>();
  return canvas;
}

// Both anchors get the same value, so the anchor is a single point of the parent. The offset (40,
// -25) keeps a fresh node away from the targets used below, so a placement that did nothing would
// show.
eng::RectNode& MakeNode(eng::Engine& engine, eng::GameObject& parent, const char* name, eng::Vec2 anchor,
                        eng::Vec2 pivot) {
  auto& rect = engine.scene().CreateObject(name, &parent).AddComponent<eng::RectNode>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = {40, -25};
  rect.sizeDelta = {120, 140};
  return rect;
}

// The engine is declared first because the constructor builds its objects in that engine, and the
// raw pointers refer to objects the engine's scene owns.
struct HandScene {
  eng::Engine engine;
  eng::GameObject* parent = nullptr;
  eng::GameObject* pivot = nullptr;
  Hand* hand = nullptr;
  HandScene() {
    engine.input().screen = {1080, 1920};  // a canvas scale of 1.5
    eng::GameObject& canvas = MakeCanvas(engine);
    // An off-centre pivot, so that placing the node by its centre or a corner would miss the
    // expected point.
    parent = &MakeNode(engine, canvas, "HandParent", {0.5f, 0.5f}, {0.3f, 0.9f}).gameObject();
    pivot = &engine.scene().CreateObject("Pivot", parent);
    // A resting scale other than 1 tells a press relative to that scale (2 * 0.86 = 1.72) from an
    // absolute 0.86. It is set before the Hand is added, because the Hand has already stored it as
    // defaultScale before the first frame.
    pivot->SetLocalScale({2, 2, 2});
    hand = &engine.scene().CreateObject("Hand").AddComponent<Hand>(eng::Ref<eng::GameObject>(*parent));
  }
  float Scale() const { return pivot->localScale().x; }
  // Position is read from the parent while Scale() reads the child: the hand moves one object and
  // shrinks the other.
  eng::Vec2 At() const { return PivotPoint(parent->RequireComponent<eng::RectNode>()); }
};

}  // namespace

TEST(Hand, FollowsThePointerAndPressesWithIt) {
  HandScene s;
  EXPECT_EQ(s.hand->Pivot.get(), s.pivot);
  EXPECT_EQ(s.hand->defaultScale, (eng::Vec3{2, 2, 2}));

  s.engine.input().FeedPointerDown({300, 500});
  // This frame places the hand and starts the press; the nine frames after it, at 60 a second,
  // make up the 0.15 s.
  s.engine.Frame();
  EXPECT_NEAR(s.At().x, 300, 1e-3f);
  EXPECT_NEAR(s.At().y, 500, 1e-3f);
  s.engine.Frames(8);
  EXPECT_GT(s.Scale(), 2 * 0.86f);
  s.engine.Frame();  // 0.15 s
  EXPECT_FLOAT_EQ(s.Scale(), 2 * 0.86f);

  s.engine.input().FeedPointerMove({420, 610});
  s.engine.Frame();
  EXPECT_NEAR(s.At().x, 420, 1e-3f);
  EXPECT_NEAR(s.At().y, 610, 1e-3f);
  EXPECT_FLOAT_EQ(s.Scale(), 2 * 0.86f);

  s.engine.input().FeedPointerUp({420, 610});
  s.engine.Frame();    // the release starts counting from the next frame
  s.engine.Frames(6);  // half of 0.2 s: in-out-sine is half way
  // Half way between 0.86 and 1 is 0.93, so the expected scale is 1.86.
  EXPECT_NEAR(s.Scale(), 2 * 0.93f, 1e-4f);
  s.engine.Frames(5);
  EXPECT_LT(s.Scale(), 2.0f);
  s.engine.Frame();
  EXPECT_FLOAT_EQ(s.Scale(), 2.0f);
}

TEST(Hand, APressDuringTheReleaseShrinksAgainFromWhereItStands) {
  HandScene s;
  s.engine.input().FeedPointerDown({100, 100});
  s.engine.Frames(10);
  s.engine.input().FeedPointerUp({100, 100});
  // One frame starts the release and three of its twelve count. In-out-sine at a quarter is about
  // 0.146, so the scale is near 1.72 + 0.28 * 0.146 = 1.76, strictly between pressed and resting.
  s.engine.Frames(4);
  const float mid = s.Scale();
  ASSERT_GT(mid, 2 * 0.86f);
  ASSERT_LT(mid, 2.0f);
  s.engine.input().FeedPointerDown({100, 100});
  s.engine.Frame();
  EXPECT_FLOAT_EQ(s.Scale(), mid);  // the release tween stopped; the press counts from the next frame
  // The new press takes its full nine frames even though it starts closer to the pressed scale.
  s.engine.Frames(9);
  EXPECT_FLOAT_EQ(s.Scale(), 2 * 0.86f);
}

// The error is logged while the component is being added, before any frame runs. The count of one
// at the end shows that neither the press nor the frames log it again.
TEST(Hand, WithoutAParentToFollowItLogsAndDoesNothing) {
  eng::LogCapture log;
  eng::Engine engine;
  Hand& hand = engine.scene().CreateObject("Hand").AddComponent<Hand>();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "HandParent is missing"));
  engine.input().FeedPointerDown({10, 10});
  engine.Frames(3);
  EXPECT_FALSE(hand.Pivot.Alive());
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).size() == 1u);
}

TEST(Hand, AnchoredPositionAtPutsThePivotOnTheScreenPointWhateverTheLayout) {
  struct Case {
    const char* what;
    eng::Vec2 screen;
    float parentScale;  // 0: the node sits on the canvas itself
    eng::Vec2 anchor, pivot;
    float ownScale;
  };
  // The cases vary canvas scale, anchor, pivot and the scales of parent and node. In the last one
  // the node's own scale is 0, so its rectangle shrinks to a point that can still be placed, since
  // the parent's scale is not zero.
  for (const Case c : {Case{"on the canvas, reference screen", {720, 1280}, 0, {0, 0}, {0.35f, 0.92f}, 1},
                       Case{"on the canvas, scaled 1.5", {1080, 1920}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.85f},
                       Case{"wide screen, blended scale", {1440, 1280}, 0, {1, 1}, {0, 1}, 1},
                       Case{"under a half-size panel", {1080, 1920}, 0.5f, {0.2f, 0.7f}, {1, 0}, 1},
                       Case{"collapsed to nothing", {720, 1280}, 2, {0.5f, 0.5f}, {0.3f, 0.9f}, 0}}) {
    eng::Engine engine;
    engine.input().screen = {int(c.screen.x), int(c.screen.y)};
    eng::GameObject* parent = &MakeCanvas(engine);
    if (c.parentScale != 0) {
      eng::RectNode& panel = MakeNode(engine, *parent, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f});
      panel.gameObject().SetLocalScale({c.parentScale, c.parentScale, 1});
      parent = &panel.gameObject();
    }
    eng::RectNode& node = MakeNode(engine, *parent, "Node", c.anchor, c.pivot);
    node.gameObject().SetLocalScale({c.ownScale, c.ownScale, 1});
    // The same node is moved to the origin, a fractional point and the far corner in turn, so each
    // result must hold whatever offset the previous target left behind.
    for (const eng::Vec2 target : {eng::Vec2{0, 0}, eng::Vec2{333.5f, 901.25f}, c.screen}) {
      node.anchoredPosition = AnchoredPositionAt(node, target);
      EXPECT_NEAR(PivotPoint(node).x, target.x, 1e-2f) << c.what;
      EXPECT_NEAR(PivotPoint(node).y, target.y, 1e-2f) << c.what;
    }
  }
}

// Under a zero-scaled parent every offset lands on the same screen point, so no offset can reach
// the target. The function must then return the current one, here (40, -25), instead of dividing
// by zero.
TEST(Hand, AnchoredPositionAtLeavesANodeUnderAParentScaledToNothingWhereItIs) {
  eng::Engine engine;
  eng::RectNode& panel = MakeNode(engine, MakeCanvas(engine), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f});
  panel.gameObject().SetLocalScale({0, 0, 1});
  eng::RectNode& node = MakeNode(engine, panel.gameObject(), "Node", {0, 0}, {0.5f, 0.5f});
  EXPECT_EQ(AnchoredPositionAt(node, {100, 200}), node.anchoredPosition);
}
