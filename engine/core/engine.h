#pragma once
// The engine: one scene, the clock, input, the store, the random source, the routine and
// delayed-call schedulers, and the services other engine modules attach (tweens, physics, UI).
//
// One frame, in this order:
//   1. input: the events fed since the last frame become this frame's pointer and keys
//   2. clock: the scaled and unscaled steps
//   3. Start of every component that has not started yet (Awake and OnEnable ran at creation)
//   4. Update
//   5. tweens                              (service phase Phase::Tweens)
//   6. waiting routines, then delayed calls
//   7. LateUpdate
//   8. physics and trigger contacts        (Phase::Physics)
//   9. end of frame: text labels re-laid out (Phase::EndOfFrame), pending destroys carried
//      out, then a requested scene load
//  10. the store commits the frame's transaction: every set of steps 1-9 lands together or not
//      at all (a purchase's coins, counter and board). A commit writes and never waits for the
//      disk: an app crash keeps it, a power cut may not (see the store's backend).
// After the frame (AfterFrame) the store checkpoints, syncing to disk, when the frame loaded a
// scene or quit (and once when the engine is made, before any frame); otherwise it syncs a
// durable commit of the frame (a won level) and checkpoints a log grown long (Store::AfterFrame).
// Nothing inside a frame ever waits for the disk.
// Quit() runs OnApplicationQuit on every awake component once. A scene loaded with LoadSceneNow
// outside a frame is one transaction of its own.
//
// Tick() is the one frame function of every driver: the headless loop, the window, the automation
// runner and the browser's animation callback each call it once per frame and keep no frame loop
// body of their own:
//   input   the driver feeds pointer and key events to input() whenever they arrive (between two
//           Ticks); the frame's first step turns them into this frame's state
//   frame   Frame(): the steps above
//   after   AfterFrame(): the store's syncs and checkpoints, when due
//   render  the attached FrameRenderer, if any, draws and presents the frame (headless: none);
//           the window's and the browser's skip a frame whose picture is on screen already
//           (engine/redraw/redraw_rule.h)
// Tick answers whether the game goes on; once Quit() was called it runs nothing and answers false.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/store/tamper_store.h"
#include "engine/time/clock.h"
#include "engine/time/delayed_calls.h"
#include "engine/time/routine.h"

namespace eng {

class SingletonRegistry;  // engine/scene/singleton_registry.h (MonoSingleton includes it)

// Draws the frame Tick has just run: the window's and the browser's GL renderer. Not owned by the
// engine. An exception escaping Render goes to the driver that called Tick.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Render(Engine& engine) = 0;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  // Becomes the current engine. With no store the engine keeps a memory store; with no secret
  // the tamper-evident layer gets a random one.
  explicit Engine(std::unique_ptr<Store> store = nullptr, std::optional<InstallSecret> secret = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine: while an engine runs something of its own (a Tick or Frame, a scene load,
  // the quit step, an object's creation, enable, disable, copy or destroy), that engine; otherwise
  // the one made or made current last, and once that one is freed the newest one still alive.
  // Engines live on one thread each; the current engine is per thread.
  static Engine& Current();       // MissingObjectError when no engine is alive
  static Engine* CurrentOrNull();
  static bool HasCurrent() { return CurrentOrNull() != nullptr; }
  void MakeCurrent();

  // Makes `engine` (when not null) current for the scope's life, then gives the place back to the
  // engine current before it (or, if that one was freed meanwhile, to the newest alive).
  class CurrentScope {
   public:
    explicit CurrentScope(Engine* engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* previous_;
    bool changed_;
  };

  Scene& scene() { return *scene_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Store& store() { return *store_; }                // the plain store
  TamperStore& tamperStore() { return *tamper_; }   // the tamper-evident layer over it
  Routines& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayed_; }
  SingletonRegistry& singletons() { return *singletons_; }  // MonoSingleton's remembered instances

  // The per-engine instance of a service type, made on first use.
  template <class S>
  S& Get();

  // --- scenes ---
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Builds the named scene now, in place of the objects there (objects marked dontDestroyOnLoad
  // are kept). Unknown names are an Error. A builder that throws leaves the scene as it was: what
  // it made is destroyed (never woken) and the exception goes on to the caller.
  void LoadSceneNow(const std::string& name);
  // Loads at the end of the current frame (the way the game reloads "MainScene"). A builder that
  // throws there is logged as an error naming the scene, and the previous scene stays.
  void LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  bool HasScene(const std::string& name) const { return FindBuilder(name) != nullptr; }

  // --- running ---
  // One frame for a driver: the frame, the after-frame step, then the attached renderer.
  // `unscaledStep` is the frame's real duration in seconds (headless: exactly 1/60; the window
  // and the browser: measured, capped by the clock). Answers false, running nothing, once quit
  // was requested; false after the frame when the frame itself asked to quit.
  bool Tick(float unscaledStep = Clock::kHeadlessStep);
  // The renderer Tick calls after each frame (null: none). It must outlive its attachment.
  void AttachRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  FrameRenderer* renderer() const { return renderer_; }

  // The frame's steps alone (tests and benchmarks step the engine with it; drivers call Tick).
  void Frame(float unscaledStep = Clock::kHeadlessStep);
  // The store's work between frames: a checkpoint when the last frame loaded a scene or quit,
  // else Store::AfterFrame. Tick runs it between the frame and its drawing; nothing inside a frame.
  void AfterFrame();
  bool inFrame() const { return inFrame_; }  // from the frame's first step to its commit's end
  // Ticks `count` frames, or until `seconds` of unscaled time have passed; both stop at a quit.
  void Frames(int count, float unscaledStep = Clock::kHeadlessStep);
  void RunFor(float seconds, float unscaledStep = Clock::kHeadlessStep);
  void Quit();                    // runs the quit step once; Tick answers false from then on
  void Pause();                   // the app is paused or hidden: the store checkpoints
  bool quitRequested() const { return quitRequested_; }

 private:
  void RunPhase(Phase p);
  void EndOfFrame();  // step 9
  const SceneBuilder* FindBuilder(const std::string& name) const;

  Clock clock_;
  Input input_;
  Random random_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<TamperStore> tamper_;
  Routines routines_{clock_};
  DelayedCalls delayed_{clock_};
  std::unique_ptr<SingletonRegistry> singletons_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;  // in creation order
  std::vector<std::pair<std::string, SceneBuilder>> builders_;  // a few names: a list is enough
  std::string activeScene_;
  std::string pendingScene_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool checkpointDue_ = false;  // a scene load or quit inside the frame: checkpoint after it
  FrameRenderer* renderer_ = nullptr;
};

template <class S>
S& Engine::Get() {
  const std::type_index key(typeid(S));
  for (auto& [k, s] : services_)
    if (k == key) return static_cast<S&>(*s);
  services_.emplace_back(key, std::make_unique<S>(*this));
  return static_cast<S&>(*services_.back().second);
}

}  // namespace eng
