// A canvas that fits its reference layout inside the screen's safe area, and nodes that span the
// safe area, on screens of several shapes.
#include <gtest/gtest.h>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace eng {
namespace {

struct SafeAreaLayout : ::testing::Test {
  Engine engine;
  Canvas& canvas = engine.scene().CreateObject("Canvas").AddComponent<Canvas>();
  RectNode& safe = engine.scene().CreateObject("SafeArea", &canvas.gameObject()).AddComponent<RectNode>();
  RectNode& top = engine.scene().CreateObject("Top", &safe.gameObject()).AddComponent<RectNode>(Vec2{0, -50}, Vec2{100, 100});
  SafeAreaLayout() {
    canvas.scaleMode = Canvas::ScaleMode::Fit;
    safe.Stretch();
    safe.safeArea = true;
    top.anchorMin = top.anchorMax = {0.5f, 1};
  }
  void ScreenOf(int w, int h, Screen::Insets insets = {}) {
    engine.input().screen.width = w;
    engine.input().screen.height = h;
    engine.input().screen.safeInsets = insets;
  }
};

TEST_F(SafeAreaLayout, TheReferenceLayoutFitsTheSafeAreaOfEveryShape) {
  const struct {
    int w, h;
    Screen::Insets insets;
    float scale;
    Rect safeRect;
  } cases[] = {
      {720, 1280, {}, 1.0f, {{0, 0}, {720, 1280}}},
      {1080, 2520, {}, 1.5f, {{0, 0}, {1080, 2520}}},                  // 9:21: spare room up and down
      {1536, 2048, {}, 1.6f, {{0, 0}, {1536, 2048}}},                  // 3:4: spare room at the sides
      {1080, 2400, {0, 100, 0, 60}, 1.5f, {{0, 60}, {1080, 2300}}},    // a notch and a home bar
      {1280, 720, {40, 0, 40, 0}, 720.0f / 1280, {{40, 0}, {1240, 720}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScreenOf(c.w, c.h, c.insets);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
    const Rect s = safe.screenRect();
    for (float d : {s.min.x - c.safeRect.min.x, s.min.y - c.safeRect.min.y, s.max.x - c.safeRect.max.x,
                    s.max.y - c.safeRect.max.y})
      EXPECT_NEAR(d, 0, 1e-3f);
    // A node hung from the safe area's top edge follows it, at the canvas's scale.
    const Rect r = top.screenRect();
    EXPECT_NEAR(r.max.y, c.safeRect.max.y, 1e-3f);
    EXPECT_NEAR(r.height(), 100 * c.scale, 1e-3f);
    EXPECT_NEAR(r.center().x, c.safeRect.center().x, 1e-3f);
  }
}

TEST_F(SafeAreaLayout, InsetsPastTheScreenOrNotNumbersNeverTurnTheRectInsideOut) {
  ScreenOf(720, 1280, {500, 900, 500, 900});
  const Rect r = SafeRectOf(engine.input().screen);
  EXPECT_GE(r.width(), 0);
  EXPECT_GE(r.height(), 0);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);  // nothing left to fit into: no scaling
  ScreenOf(720, 1280, {std::nanf(""), -5, 0, 0});
  EXPECT_EQ(SafeRectOf(engine.input().screen), (Rect{{0, 0}, {720, 1280}}));
}

}  // namespace
}  // namespace eng
