/*
 * Checks how a tick joins a frame's updates to its drawing, and how a quit ends both. A component
 * records the frames it updates in and a renderer those it draws, so comparing the lists shows
 * which frames ran and which were drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {
// Notes the frame it was asked to draw.
struct FrameNotes : FrameRenderer {
  std::vector<long long> drawn;
  void Render(Engine& engine) override { drawn.push_back(engine.clock().frameCount()); }
};

struct QuitOnFrame : Component {
  long long frame = 0;
  // Points at the test's own vector and must be set before the first frame, since Update writes
  // through it.
  std::vector<long long>* updates = nullptr;
  void Update() override {
    Engine& e = scene().engine();
    updates->push_back(e.clock().frameCount());
    if (e.clock().frameCount() == frame) e.Quit();
  }
};
}  // namespace

TEST(Tick, RunsTheFrameThenTheAttachedRendererAndNothingOnceTheGameQuits) {
  Engine engine;
  FrameNotes renderer;
  std::vector<long long> updates;
  auto& quitter = engine.scene().CreateObject("quitter").AddComponent<QuitOnFrame>();
  quitter.frame = 3;
  quitter.updates = &updates;

  EXPECT_TRUE(engine.Tick());  // no renderer yet: a headless frame
  engine.AttachRenderer(&renderer);
  EXPECT_TRUE(engine.Tick());
  EXPECT_FALSE(engine.Tick()) << "the third frame asked to quit; it still ran to its end and was drawn";
  EXPECT_FALSE(engine.Tick());
  engine.Frames(5);
  engine.RunFor(1.0f);
  EXPECT_EQ(updates, (std::vector<long long>{1, 2, 3}));
  // Frame 1 ran before the renderer was attached, so drawing starts at 2.
  EXPECT_EQ(renderer.drawn, (std::vector<long long>{2, 3}));
}

TEST(Tick, TheEngineLoopsTickSoAnAttachedRendererDrawsEveryFrame) {
  Engine engine;
  FrameNotes renderer;
  engine.AttachRenderer(&renderer);
  engine.Frames(3);
  // 2/60 s is two steps of 1/60 s, which gives frames 4 and 5.
  engine.RunFor(2 / 60.0f);
  EXPECT_EQ(renderer.drawn, (std::vector<long long>{1, 2, 3, 4, 5}));
  engine.AttachRenderer(nullptr);
  engine.Frames(1);
  EXPECT_EQ(renderer.drawn.size(), 5u);
}
