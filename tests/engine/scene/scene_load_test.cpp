/*
 * Loads registered scenes by name and checks what is rebuilt, what survives and what a failing
 * builder leaves behind. LoadScene records a request that is carried out at the end of the next
 * Frame, while LoadSceneNow builds before it returns. References taken before a load show
 * afterwards whether the old objects are gone. Objects flagged dontDestroyOnLoad carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/mono_singleton.h"

using namespace eng;

namespace {
struct Marker : Component {
  // Static, so it counts over all instances and outlives an engine; each test that reads it sets
  // it to 0 first.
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
  // One build from LoadSceneNow and one from the deferred load; registering a builder does not run
  // it.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Marker::awakes, 2);
  EXPECT_NE(engine.scene().FindByName("keeper"), nullptr);
  EXPECT_NE(engine.scene().FindByName("level"), nullptr);
  // An unknown name is reported at the request, not at the end of the frame.
  EXPECT_THROW(engine.LoadScene("Nowhere"), Error);
}

namespace {
struct Counter : Component {
  int updates = 0;
  int destroys = 0;
  void Update() override { ++updates; }
  void OnDestroy() override { ++destroys; }
};
struct LoadedManager : MonoSingleton<LoadedManager> {};
}  // namespace

TEST(SceneLoad, ABuilderThatThrowsIsLoggedByNameAndThePreviousSceneStays) {
  LogCapture log;
  Engine engine;
  engine.RegisterScene("MainScene", [](Scene& s) {
    s.CreateObject("level").AddComponent<Counter>();
    s.CreateObject("manager").AddComponent<LoadedManager>();
  });
  engine.RegisterScene("Broken", [](Scene& s) {
    auto& half = s.CreateObject("half");
    half.AddComponent<Marker>();
    // A second manager in the failing scene, to check that it does not displace the one already
    // found through Ins.
    s.CreateObject("child", &half).AddComponent<LoadedManager>();
    // Hangs an object under a survivor, which the cleanup has to detach again although the
    // survivor itself stays.
    s.CreateObject("under keeper", s.FindByName("keeper"));
    throw Error("template lacks child");
  });
  engine.LoadSceneNow("MainScene");
  engine.scene().CreateObject("keeper").dontDestroyOnLoad = true;
  engine.Frame();
  Ref<GameObject> level(engine.scene().FindByName("level"));
  Counter& counter = level->RequireComponent<Counter>();
  const Ref<LoadedManager> manager = LoadedManager::Ins();
  ASSERT_TRUE(manager);
  // Level, manager and keeper make 3; the same total is expected after the failed load and after
  // the final successful one.
  const int objects = engine.scene().ObjectCount();
  Marker::awakes = 0;

  engine.LoadScene("Broken");
  engine.Frame();  // the load at the end of this frame fails
  EXPECT_EQ(log.Find(LogLevel::Error, "scene load of \"Broken\": template lacks child").size(), 1u);
  EXPECT_EQ(engine.activeSceneName(), "MainScene");
  EXPECT_EQ(engine.scene().ObjectCount(), objects) << "the half-built objects are gone";
  EXPECT_EQ(engine.scene().FindByName("half"), nullptr);
  EXPECT_EQ(engine.scene().FindByName("keeper")->childCount(), 0);
  EXPECT_EQ(Marker::awakes, 0) << "nothing half-built woke";
  EXPECT_EQ(LoadedManager::Ins(), manager) << "the managers are the previous scene's";
  ASSERT_TRUE(level);
  EXPECT_EQ(counter.destroys, 0);
  const int updates = counter.updates;
  engine.Frame();
  EXPECT_EQ(counter.updates, updates + 1) << "the previous scene goes on";

  // The deferred load logged this error because no caller was waiting; the direct one throws it
  // on.
  EXPECT_THROW(engine.LoadSceneNow("Broken"), Error);  // asked for directly: the caller hears of it
  EXPECT_TRUE(level);
  engine.LoadScene("MainScene");
  engine.Frame();
  EXPECT_FALSE(level);
  EXPECT_EQ(engine.scene().ObjectCount(), objects);
  // The reloaded scene has built its own manager, so the lookup must have dropped the old one.
  EXPECT_NE(LoadedManager::Ins(), manager);
  EXPECT_TRUE(LoadedManager::Ins());
}
