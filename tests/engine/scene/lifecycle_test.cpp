// The frame order, written once with an event log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"

using namespace eng;

namespace {

// One log for the whole file; a test clears it before the part it wants to compare.
std::vector<std::string> events;

// Writes each lifecycle step as tag:step, so the order across several objects can be compared as a
// single list.
struct Logger : Component {
  std::string tag;
  explicit Logger(std::string t = "") : tag(std::move(t)) {}
  void Note(const std::string& what) { events.push_back(tag + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  // Both the routine and the zero-delay call are set up here, and both first show in the frame
  // after Start. As Start runs once, they are not set up again after a disable and enable.
  void Start() override {
    Note("Start");
    StartRoutine(Loop());
    Invoke([this] { Note("delayed"); }, 0.0f);
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
  Routine Loop() {
    for (;;) {
      // Waiting before the first note keeps the starting frame free of routine entries. The loop
      // has no end of its own and stops when its component is disabled or destroyed.
      co_await NextFrame{};
      Note("routine");
    }
  }
};

// Creates a new object during its first Update.
struct Spawner : Component {
  // Limits the spawning to the first Update; without it each frame would add another object.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    events.push_back("spawn");
    scene().CreateObject("late").AddComponent<Logger>("late");
  }
};

// Logs engine phases that components have no callback for, placing tweens, physics and the end of
// the frame among the component steps.
struct Service1 : Service {
  explicit Service1(Engine&) {}
  void OnPhase(Phase p) override {
    if (p == Phase::Tweens) events.push_back("tweens");
    if (p == Phase::Physics) events.push_back("physics");
    if (p == Phase::EndOfFrame) events.push_back("end");
  }
};

}  // namespace

TEST(Lifecycle, StepsRunInTheDocumentedOrderAlsoForObjectsMadeMidFrame) {
  events.clear();
  Engine engine;
  engine.Get<Service1>();
  auto& a = engine.scene().CreateObject("a");
  a.AddComponent<Logger>("a");
  a.AddComponent<Spawner>();
  // In an active scene outside a BuildScope, Awake and OnEnable run inside AddComponent, before
  // any frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

  events.clear();
  engine.Frame();
  // The object made during Update wakes at once, but its Start, Update and LateUpdate wait for the
  // next frame. The routine and delayed call of a, set up in its Start, are not due yet either.
  EXPECT_EQ(events, (std::vector<std::string>{"a:Start", "a:Update", "spawn", "late:Awake", "late:OnEnable",
                                              "tweens", "a:LateUpdate", "physics", "end"}));
  events.clear();
  engine.Frame();
  // late:Start comes before any Update of the frame. The routine and then the delayed call of a
  // run between tweens and LateUpdate; those of late would follow one frame later.
  EXPECT_EQ(events, (std::vector<std::string>{"late:Start", "a:Update", "late:Update", "tweens", "a:routine",
                                              "a:delayed", "a:LateUpdate", "late:LateUpdate", "physics", "end"}));
  events.clear();
  engine.Quit();
  engine.Quit();  // once only
  EXPECT_EQ(events, (std::vector<std::string>{"a:Quit", "late:Quit"}));
}

TEST(Lifecycle, BuildScopeWakesInCreationOrderAfterTheBuild) {
  events.clear();
  Engine engine;
  {
    // Holds back waking until it goes out of scope, so the closing brace below is what triggers
    // the steps.
    Scene::BuildScope build(engine.scene());
    engine.scene().CreateObject("first").AddComponent<Logger>("first");
    engine.scene().CreateObject("second").AddComponent<Logger>("second");
    EXPECT_TRUE(events.empty());
  }
  // Each object gets both Awake and OnEnable before the next one wakes; it is not all Awakes
  // followed by all OnEnables.
  EXPECT_EQ(events, (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisableStopsRoutines) {
  events.clear();
  Engine engine;
  auto& parent = engine.scene().CreateObject("parent");
  parent.SetActive(false);
  auto& child = engine.scene().CreateObject("child", &parent);
  child.AddComponent<Logger>("c");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  // The first frame runs Start, which begins the routine; its first note comes in the second.
  engine.Frames(2);
  EXPECT_NE(std::find(events.begin(), events.end(), "c:routine"), events.end());

  events.clear();
  parent.SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable"}));
  engine.Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable"}));  // no update, no routine, no delayed call

  parent.SetActive(true);  // awakes once only, starts once only
  engine.Frame();
  // No Start and no routine entry: the routine was ended by the disable, and only Start would
  // begin it again.
  EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, DestroyedObjectsRoutinesAndDelayedCallsNeverRunAgain) {
  events.clear();
  Engine engine;
  auto& o = engine.scene().CreateObject("o");
  auto& logger = o.AddComponent<Logger>("o");
  Ref<Logger> ref(logger);
  Ref<GameObject> obj(o);
  engine.Frame();
  // Due in half a second, well after the object is gone, so it would show up in the run below if
  // destroying did not cancel it.
  logger.Invoke([] { events.push_back("late call"); }, 0.5f);
  engine.scene().Destroy(o);
  EXPECT_TRUE(ref);  // carried out at the end of the frame
  events.clear();
  engine.Frame();
  // No Update or LateUpdate appears: an object marked for destruction takes no further part in the
  // frame that removes it.
  EXPECT_EQ(events, (std::vector<std::string>{"o:OnDisable", "o:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(obj);
  // Using an absent reference throws instead of reaching into a destroyed component.
  EXPECT_THROW(ref->Note("x"), MissingObjectError);
  events.clear();
  engine.RunFor(1.0f);
  EXPECT_TRUE(events.empty());
  // Zero counts show that the routine and the call were removed, not merely skipped when due.
  EXPECT_EQ(engine.routines().Count(), 0);
  EXPECT_EQ(engine.delayedCalls().Count(), 0);
}

TEST(Lifecycle, DestroyCanDetachAtOnce) {
  Engine engine;
  auto& parent = engine.scene().CreateObject("parent");
  engine.scene().CreateObject("a", &parent);
  auto& b = engine.scene().CreateObject("b", &parent);
  b.SetLocalPosition({1, 2, 3});
  parent.SetPosition({10, 0, 0});
  engine.scene().Destroy(b, /*detachNow=*/true);
  EXPECT_EQ(parent.childCount(), 1);
  // Detaching keeps the world placement, (10, 0, 0) + (1, 2, 3), and the object stays usable until
  // the frame ends.
  EXPECT_EQ(b.position(), Vec3(11, 2, 3));
  engine.Frame();
  EXPECT_EQ(engine.scene().ObjectCount(), 2);
}

namespace {
struct Thrower : Component {
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the number shows that the component is still called in each
    // following frame.
    ++updates;
    throw IndexError("index 7 out of range (size 5)");
  }
};
struct Counter : Component {
  int updates = 0, lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};
}  // namespace

TEST(Lifecycle, AThrowingComponentLeavesTheRestOfTheSceneRunning) {
  LogCapture log;
  Engine engine;
  auto& bad = engine.scene().CreateObject("Bad").AddComponent<Thrower>();
  // On the same object as the thrower, to show that the error stops neither its neighbours nor
  // other objects.
  auto& same = bad.gameObject().AddComponent<Counter>();
  auto& other = engine.scene().CreateObject("Good").AddComponent<Counter>();
  engine.Frames(3);
  EXPECT_EQ(bad.updates, 3);
  EXPECT_EQ(same.updates, 3);
  EXPECT_EQ(other.updates, 3);
  EXPECT_EQ(other.lates, 3);
  auto errors = log.Find(LogLevel::Error, "Update");
  // One entry per failing frame. This is an ASSERT because the lines below index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("'Bad'"), std::string::npos);
  EXPECT_NE(errors[0].find("index 7 out of range"), std::string::npos);
}
