#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

namespace {
struct Marker : Component {
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};
}  // namespace

TEST(SceneLoad, RebuildsFromTheBuilderAtTheEndOfTheFrameAndKeepsSurvivors) {
  Engine engine;
  int builds = 0;
  engine.RegisterScene("MainScene", [&](Scene& s) {
    ++builds;
    s.CreateObject("level").AddComponent<Marker>();
  });
  Marker::awakes = 0;
  engine.LoadSceneNow("MainScene");
  EXPECT_EQ(engine.activeSceneName(), "MainScene");
  auto& keeper = engine.scene().CreateObject("keeper");
  keeper.dontDestroyOnLoad = true;
  Ref<GameObject> level(engine.scene().FindByName("level"));
  ASSERT_TRUE(level);

  engine.LoadScene("MainScene");
  EXPECT_TRUE(level);  // not yet
  engine.Frame();
  EXPECT_FALSE(level);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Marker::awakes, 2);
  EXPECT_NE(engine.scene().FindByName("keeper"), nullptr);
  EXPECT_NE(engine.scene().FindByName("level"), nullptr);
  EXPECT_THROW(engine.LoadScene("Nowhere"), Error);
}
