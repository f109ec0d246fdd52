/*
 * Checks the Analytics service together with its backends: LocalAnalytics, which becomes ready
 * after a delay and records events in memory and, given a folder, in a file, and
 * NeverReadyAnalytics, which stays unready. The usual order is to install a backend, add
 * listeners, call Initialize, run frames until the backend is ready and then send events; an event
 * sent earlier is dropped. The delay runs on unscaled steps of 1/60 s, and the default of 30
 * frames is what most frame counts here rest on.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/analytics/local_analytics.h"
#include "engine/analytics/never_ready_analytics.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed at the end.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folders.
    path = fs::temp_directory_path() / ("shavings-analytics-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code does not throw, which matters because an exception leaving a
    // destructor ends the program. Tests declare the folder before the engine, so the engine and
    // its backend are gone by the time this runs.
    fs::remove_all(path, ec);
  }
};

// A missing file gives an empty list, and a last line without a line break still counts. Tests
// call this while the backend is alive, so an event must have reached the file by the time its
// call returns.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Installs a LocalAnalytics writing to `folder`, starts it and runs until it is ready.
LocalAnalytics& ReadyLocal(Engine& engine, const fs::path& folder) {
  // The service owns the backend, so the returned reference holds only until another backend is
  // installed or the engine ends. Being ready at frame 30 also means that the first event a caller
  // sends carries the time 0.5.
  Analytics& analytics = engine.Get<Analytics>();
  analytics.SetBackend(std::make_unique<LocalAnalytics>(engine.clock(), folder));
  analytics.Initialize();
  engine.Frames(30);
  EXPECT_TRUE(analytics.IsReady());
  return *analytics.backendAs<LocalAnalytics>();
}

// Does nothing itself; it only gives a listener an owner that can be destroyed.
struct Host : Component {};

TEST(Analytics, BecomesReadyAfterItsDelayInUnscaledFramesWhateverTheTimeScale) {
  const struct {
    float delay, timeScale;
    long long readyFrame;  // started in frame 0; frame n has run n steps of 1/60 s
  } cases[] = {
      {0.5f, 1, 30}, {0.5f, 0, 30}, {0.5f, 0.25f, 30}, {1.0f, 0, 60}, {0, 0, 1}, {-3, 1, 1},
  };
  for (auto c : cases) {
    Engine engine;
    engine.clock().SetTimeScale(c.timeScale);
    Analytics& analytics = engine.Get<Analytics>();
    // An empty path keeps the events in memory only, so this test leaves no file behind.
    analytics.SetBackend(std::make_unique<LocalAnalytics>(engine.clock(), fs::path(), c.delay));
    std::vector<long long> calls;
    analytics.AddReadyListener([&] { calls.push_back(engine.clock().frameCount()); });
    analytics.Initialize();
    // Even a delay of 0 or less is not ready inside Initialize; it takes the first frame.
    EXPECT_FALSE(analytics.IsReady());
    // Stops one frame short: a delay of 0.5 s runs 29 frames here and is ready in the 30th. At
    // scale 0.25 scaled time would need 120 frames, and at scale 0 it would never get there.
    engine.Frames(static_cast<int>(c.readyFrame) - 1);
    EXPECT_FALSE(analytics.IsReady()) << c.delay;
    EXPECT_TRUE(calls.empty()) << c.delay;
    engine.Frame();
    EXPECT_TRUE(analytics.IsReady()) << c.delay << " at scale " << c.timeScale;
    engine.Frames(120);
    // Exactly one entry, so the 120 further frames did not call the listener again.
    EXPECT_EQ(calls, std::vector<long long>{c.readyFrame}) << c.delay << " at scale " << c.timeScale;
  }
}

TEST(Analytics, TheDefaultIsInMemoryAndWaitsForItsStartUp) {
  Engine engine;
  Analytics& analytics = engine.Get<Analytics>();
  auto* local = analytics.backendAs<LocalAnalytics>();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->file().empty());
  // Four times the default delay, so only the absent Initialize can be keeping it unready.
  engine.Frames(120);
  EXPECT_FALSE(analytics.IsReady());  // never started
  analytics.Initialize();
  engine.Frames(30);
  EXPECT_TRUE(analytics.IsReady());
  analytics.LevelStarted(1);
  ASSERT_EQ(local->events().size(), 1u);
  EXPECT_EQ(local->events()[0].name(), "level_started");
}

TEST(Analytics, ListenersAfterReadyAreCalledAtOnceAndAFailingOneSpoilsNoOther) {
  Engine engine;
  LogCapture log;
  Analytics& analytics = engine.Get<Analytics>();
  std::vector<std::string> calls;
  // The exception must be caught and logged by the service; otherwise it would leave the frame and
  // the second listener would not run.
  analytics.AddReadyListener([&] { calls.push_back("first"); throw Error("listener broke"); });
  analytics.AddReadyListener([&] {
    calls.push_back("second");
    // Adds to the list while the service is going through it. The new listener must run too, after
    // those already there, without upsetting the round in progress.
    analytics.AddReadyListener([&] { calls.push_back("added while calling"); });
  });
  analytics.Initialize();
  engine.Frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added while calling"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "listener broke"));

  calls.clear();
  analytics.AddReadyListener([&] { calls.push_back("late"); });
  EXPECT_EQ(calls, std::vector<std::string>{"late"});  // at once, inside the call
  analytics.Initialize();  // a reloaded scene starting it again: still ready, nobody called twice
  engine.Frames(60);
  EXPECT_TRUE(analytics.IsReady());
  EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST(Analytics, AListenerWhoseOwnerIsDestroyedFirstIsNeverCalled) {
  Engine engine;
  Analytics& analytics = engine.Get<Analytics>();
  auto& gone = engine.scene().CreateObject("gone").AddComponent<Host>();
  auto& stays = engine.scene().CreateObject("stays").AddComponent<Host>();
  std::vector<std::string> calls;
  analytics.AddReadyListener(gone, [&] { calls.push_back("gone"); });
  analytics.AddReadyListener(stays, [&] { calls.push_back("stays"); });
  analytics.Initialize();
  // Destroyed after the start but before frame 30, so the listener has to be dropped while it is
  // still waiting. A call after that would use a component that no longer exists.
  engine.scene().Destroy(gone.gameObject());
  engine.Frames(30);
  EXPECT_EQ(calls, std::vector<std::string>{"stays"});
}

TEST(Analytics, WritesEachEventAsAJsonLineAndKeepsItInMemory) {
  TempFolder dir;
  // Several levels that do not exist, so the backend has to create the whole path.
  const fs::path folder = dir.path / "not/made/yet";
  Engine engine;
  LogCapture log;
  LocalAnalytics& local = ReadyLocal(engine, folder);
  Analytics& analytics = engine.Get<Analytics>();
  analytics.LevelStarted(7);
  engine.Frames(60);
  analytics.LevelCompleted(7);
  // Cut to 32 bits, this level would read back as 705032704.
  analytics.LevelFailed(5'000'000'000LL);  // beyond 32 bits

  const auto lines = Lines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  const std::string names[] = {"level_started", "level_completed", "level_failed"};
  const std::int64_t levels[] = {7, 7, 5'000'000'000LL};
  // Ready after 30 frames gives 0.5 s, and 60 more give 1.5 s for the other two, which are sent in
  // the same frame.
  const double times[] = {0.5, 1.5, 1.5};
  for (int i = 0; i < 3; ++i) {
    const auto j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j.size(), 3u) << lines[i];
    EXPECT_EQ(j.at("event"), names[i]);
    EXPECT_EQ(j.at("level").get<std::int64_t>(), levels[i]);
    EXPECT_NEAR(j.at("time").get<double>(), times[i], 1e-9) << lines[i];
  }
  // Compared as text, which also fixes the order of the fields and the absence of spaces for
  // whoever reads the file.
  EXPECT_EQ(lines[0], R"({"event":"level_started","level":7,"time":0.5})");

  ASSERT_EQ(local.events().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(local.events()[i].name(), names[i]);
    EXPECT_EQ(local.events()[i].level, levels[i]);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Analytics, AppendsToTheFileOfAnEarlierRun) {
  TempFolder dir;
  {
    // The inner scope ends the first engine, and its backend with it, before the second one opens
    // the same file.
    Engine engine;
    ReadyLocal(engine, dir.path);
    engine.Get<Analytics>().LevelStarted(1);
  }
  Engine engine;
  LocalAnalytics& local = ReadyLocal(engine, dir.path);
  engine.Get<Analytics>().LevelStarted(2);
  EXPECT_EQ(Lines(local.file()).size(), 2u);
  EXPECT_EQ(local.events().size(), 1u);  // memory holds this run only
}

TEST(Analytics, RecordsNothingSentBeforeItIsReady) {
  TempFolder dir;
  Engine engine;
  Analytics& analytics = engine.Get<Analytics>();
  analytics.SetBackend(std::make_unique<LocalAnalytics>(engine.clock(), dir.path));
  auto& local = *analytics.backendAs<LocalAnalytics>();
  analytics.LevelStarted(1);  // not started
  analytics.Initialize();
  engine.Frames(29);
  analytics.LevelStarted(1);  // one frame short
  // Passes by the service, so the backend has to refuse the event on its own.
  local.Send({AnalyticsEventKind::LevelFailed, 1, 0});  // straight to the backend, still not ready
  EXPECT_TRUE(local.events().empty());
  // Starting up alone does not create the file.
  EXPECT_FALSE(fs::exists(local.file()));
  engine.Frame();
  analytics.LevelStarted(1);
  EXPECT_EQ(local.events().size(), 1u);
}

TEST(Analytics, AFolderThatCannotBeWrittenWarnsOnceAndKeepsWorking) {
  TempFolder dir;
  std::ofstream(dir.path / "plain-file") << "x";
  const fs::path folder = dir.path / "plain-file" / "data";  // a folder under a file cannot exist
  Engine engine;
  LogCapture log;
  LocalAnalytics& local = ReadyLocal(engine, folder);
  Analytics& analytics = engine.Get<Analytics>();
  // Three events meet the same failure: one warning in the log, but all three kept in memory.
  analytics.LevelStarted(3);
  analytics.LevelFailed(3);
  analytics.LevelStarted(3);
  const auto warnings = log.Find(LogLevel::Warning, "Analytics: cannot write");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos) << warnings[0];
  EXPECT_EQ(local.events().size(), 3u);
  EXPECT_TRUE(analytics.IsReady());
}

// analytics.jsonl replaced by a link to another file, a FIFO or a device: never written through,
// never waited on.
TEST(Analytics, NeverWritesThroughALinkOrIntoAFifoOrADevice) {
  for (const char* kind : {"link", "fifo", "device link"}) {
    SCOPED_TRACE(kind);
    TempFolder dir;
    std::ofstream(dir.path / "victim") << "keep";
    const fs::path file = dir.path / LocalAnalytics::kFileName;
    if (std::string(kind) == "link") fs::create_symlink(dir.path / "victim", file);
    if (std::string(kind) == "fifo") {
      // Opening a FIFO to write normally blocks until something reads it, so a backend that opened
      // it plainly would hang this test.
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    // Writing to this device would succeed and lose the data, so the warning is the only sign that
    // the link was refused.
    if (std::string(kind) == "device link") fs::create_symlink("/dev/null", file);
    Engine engine;
    LogCapture log;
    ReadyLocal(engine, dir.path);
    engine.Get<Analytics>().LevelStarted(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics: cannot write"));
    EXPECT_EQ(Lines(dir.path / "victim"), std::vector<std::string>{"keep"});
  }
}

// A caller that waits for readiness but does not hang on it: the way a game opens its scene at
// time scale 0 and lets the analytics ready call (or, failing that, a timeout) start it.
struct WaitsForAnalytics : Component {
  std::vector<std::string> log;
  void Awake() override {
    Engine& engine = scene().engine();
    engine.clock().SetTimeScale(0);
    Analytics& analytics = engine.Get<Analytics>();
    // Added before Initialize, so the call cannot be missed, and tied to this component, so it is
    // dropped if the component is destroyed.
    analytics.AddReadyListener(*this, [this, &engine] { Go(engine, "ready"); });
    analytics.Initialize();
    // The timer must be unscaled: at time scale 0 a scaled one would never run out, and the game
    // would stay frozen.
    Invoke([this, &engine] { Go(engine, "timeout"); }, 3.0f, /*unscaled=*/true);
  }
  void Go(Engine& engine, const std::string& why) {
    // Whichever of the two calls comes first sets the scale to 1, and the later one then does
    // nothing, so the log gets one entry.
    if (engine.clock().timeScale() == 1) return;
    engine.clock().SetTimeScale(1);
    log.push_back(why);
  }
};

TEST(Analytics, ABackendThatIsNeverReadyFreezesNothing) {
  Engine engine;
  auto owned = std::make_unique<NeverReadyAnalytics>();
  // Taken before the move; it stays valid because the service keeps the same object alive.
  NeverReadyAnalytics& never = *owned;
  engine.Get<Analytics>().SetBackend(std::move(owned));
  auto& caller = engine.scene().CreateObject("menus").AddComponent<WaitsForAnalytics>();
  EXPECT_EQ(never.initializeCalls(), 1);

  // One frame short of the 180 that make 3 s.
  engine.Frames(179);
  EXPECT_EQ(engine.clock().timeScale(), 0);
  engine.Frame();  // 3 s of unscaled time
  EXPECT_EQ(caller.log, std::vector<std::string>{"timeout"});
  EXPECT_EQ(engine.clock().timeScale(), 1);

  Analytics& analytics = engine.Get<Analytics>();
  analytics.LevelStarted(1);
  analytics.LevelCompleted(1);
  engine.Frames(600);
  EXPECT_FALSE(analytics.IsReady());
  // The service held both events back, so the backend was not even asked to send them.
  EXPECT_EQ(never.sent(), 0);
  EXPECT_EQ(caller.log, std::vector<std::string>{"timeout"});
}

TEST(Analytics, ABackendInstalledAfterStartUpIsStarted) {
  Engine engine;
  Analytics& analytics = engine.Get<Analytics>();
  int calls = 0;
  analytics.AddReadyListener([&] { ++calls; });
  analytics.Initialize();
  engine.Frames(10);
  // Initialize was called before this backend existed, so the service must start it as it is
  // installed.
  analytics.SetBackend(std::make_unique<NeverReadyAnalytics>());
  EXPECT_EQ(analytics.backendAs<NeverReadyAnalytics>()->initializeCalls(), 1);
  analytics.SetBackend(nullptr);  // a fresh default, started now: ready 30 frames on
  // Had the first default's 10 frames counted, this would be frame 39 and past its delay. No call
  // yet shows that the new default began at 0, and the call one frame later shows that the
  // listener outlived both changes of backend.
  engine.Frames(29);
  EXPECT_EQ(calls, 0);
  engine.Frame();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
