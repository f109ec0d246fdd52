/*
 * Checks how canvases scale and how rect nodes turn anchors, pivot, size and parent scale into
 * screen rectangles. Each test sets the screen size on the engine's input, builds nodes and
 * compares computed corners, with no frames run. Expected corners are written in canvas units and
 * multiplied by the scale factor.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

using namespace eng;

namespace {
// Compares corner by corner within a small tolerance, because the rectangles come out of float
// arithmetic.
void ExpectRect(Rect r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}
}  // namespace

TEST(Canvas, ScalesFromTheReferenceResolution) {
  struct Case {
    int w, h;
    float match, scale;
  };
  // Match 0 follows the width (1440/720 = 2) and match 1 the height (1280/1280 = 1). In the last
  // case the ratios are 2 and 0.5, and a match of 0.5 must balance them to 1, where a plain
  // average would give 1.25.
  for (Case c : {Case{720, 1280, 0.5f, 1}, Case{1440, 2560, 0.5f, 2}, Case{1440, 1280, 0, 2},
                 Case{1440, 1280, 1, 1}, Case{1440, 640, 0.5f, 1}}) {
    Engine engine;
    engine.input().screen = {c.w, c.h};
    auto& canvas = engine.scene().CreateObject("canvas").AddComponent<Canvas>();
    canvas.match = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST(RectNode, AnchorsPivotAndPositionPlaceTheNodeOnScreen) {
  Engine engine;
  engine.input().screen = {1440, 2560};  // twice the 720x1280 reference
  auto& canvas = engine.scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>();

  // Centre-anchored 200x100 button 50 units right of the centre.
  auto& button = engine.scene().CreateObject("button", &canvas).AddComponent<RectNode>(Vec2{50, 0}, Vec2{200, 100});
  ExpectRect(button.screenRect(), {2 * (360 + 50 - 100), 2 * (640 - 50)}, {2 * (360 + 50 + 100), 2 * (640 + 50)});

  // A top bar stretched across, 120 tall, pivot at its top edge.
  auto& bar = engine.scene().CreateObject("bar", &canvas).AddComponent<RectNode>();
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  // The x anchors already span the full 720 units, so 0 adds no width; the y anchors coincide, so
  // 120 is the whole height. With the pivot at the top the bar covers y 1160 to 1280.
  bar.sizeDelta = {0, 120};
  ExpectRect(bar.screenRect(), {0, 2 * (1280 - 120)}, {1440, 2560});

  // A child in the bar's bottom-left corner, and the bar's scale applied about its pivot.
  auto& icon = engine.scene().CreateObject("icon", &bar.gameObject()).AddComponent<RectNode>(Vec2{10, 10}, Vec2{40, 40});
  icon.anchorMin = icon.anchorMax = {0, 0};
  icon.pivot = {0, 0};
  ExpectRect(icon.screenRect(), {2 * 10, 2 * (1160 + 10)}, {2 * 50, 2 * (1160 + 50)});
  // The pivot at (360, 1280) stays put: the bar shrinks to x 180-540 and y 1220-1280, doubled on
  // screen. The icon's total scale becomes 2 * 0.5 = 1.
  bar.gameObject().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(bar.screenRect(), {360, 2 * (1280 - 60)}, {1080, 2560});
  ExpectRect(icon.screenRect(), {360 + 10, 2 * (1280 - 60) + 10}, {360 + 50, 2 * (1280 - 60) + 50});
  // The local rectangle ignores every scale and is measured from the node's own pivot.
  ExpectRect(icon.localRect(), {0, 0}, {40, 40});
  EXPECT_EQ(icon.canvas(), canvas.GetComponent<Canvas>());
}

TEST(RectNode, NodeWithoutCanvasUsesTheScreenOneToOne) {
  Engine engine;
  engine.input().screen = {400, 300};
  auto& n = engine.scene().CreateObject("n").AddComponent<RectNode>();
  n.Stretch();
  ExpectRect(n.screenRect(), {0, 0}, {400, 300});
  EXPECT_EQ(n.canvas(), nullptr);
}
