#include "engine/core/engine.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/scene/guard.h"
#include "engine/scene/singleton_registry.h"

namespace eng {

namespace {
// The engines alive on this thread, oldest first, and the current one.
struct ThreadEngines {
  std::vector<Engine*> alive;
  Engine* current = nullptr;

  bool IsAlive(const Engine* e) const { return std::find(alive.begin(), alive.end(), e) != alive.end(); }
  Engine* Newest() const { return alive.empty() ? nullptr : alive.back(); }
};

ThreadEngines& Engines() {
  thread_local ThreadEngines engines;
  return engines;
}
}  // namespace

Engine::CurrentScope::CurrentScope(Engine* engine) : previous_(Engines().current), changed_(engine && engine != previous_) {
  if (changed_) Engines().current = engine;
}

Engine::CurrentScope::~CurrentScope() {
  if (!changed_) return;
  ThreadEngines& t = Engines();
  t.current = previous_ && t.IsAlive(previous_) ? previous_ : t.Newest();
}

Engine::Engine(std::unique_ptr<Store> store, std::optional<InstallSecret> secret)
    : store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      tamper_(std::make_unique<TamperStore>(*store_, secret ? *secret : RandomSecret())),
      singletons_(std::make_unique<SingletonRegistry>()),
      scene_(std::make_unique<Scene>(this)) {
  // Before any frame: the log a last session left is folded in and a new one started.
  store_->Checkpoint();
  Engines().alive.push_back(this);
  Engines().current = this;
}

Engine::~Engine() {
  {
    CurrentScope current(this);
    scene_->Clear(false);
    routines_.Clear();
    delayed_.Clear();
    while (!services_.empty()) services_.pop_back();  // newest first
    scene_.reset();
  }
  ThreadEngines& t = Engines();
  t.alive.erase(std::remove(t.alive.begin(), t.alive.end(), this), t.alive.end());
  if (t.current == this) t.current = t.Newest();
}

Engine& Engine::Current() {
  Engine* e = Engines().current;
  if (!e) throw MissingObjectError("no engine is running");
  return *e;
}

Engine* Engine::CurrentOrNull() { return Engines().current; }
void Engine::MakeCurrent() { Engines().current = this; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(name, std::move(builder));
}

const Engine::SceneBuilder* Engine::FindBuilder(const std::string& name) const {
  for (const auto& [n, b] : builders_)
    if (n == name) return &b;
  return nullptr;
}

void Engine::LoadSceneNow(const std::string& name) {
  const SceneBuilder* builder = FindBuilder(name);
  if (!builder) throw Error("no scene named \"" + name + "\"");
  CurrentScope current(this);
  pendingScene_.clear();
  // Outside a frame the build is a change of its own (the board restore, a first launch's keys),
  // then a checkpoint; inside one it joins the frame's transaction and the checkpoint runs after
  // the frame. (Destroyed in reverse: the commit lands before the checkpoint.)
  struct CheckpointAfter {
    Engine& e;
    ~CheckpointAfter() {
      if (e.inFrame_)
        e.checkpointDue_ = true;
      else
        e.store_->Checkpoint();
    }
  } checkpoint{*this};
  StoreTransaction change(*store_);
  // The old objects wait aside, untouched, while the builder runs; its Ins() look-ups see only
  // what it builds and the survivors.
  const std::string previousName = activeScene_;
  std::unique_ptr<SingletonRegistry> previousSingletons = std::exchange(singletons_, std::make_unique<SingletonRegistry>());
  Scene::Load load = scene_->BeginLoad();
  activeScene_ = name;
  try {
    // A copy: the builder may register scenes.
    const SceneBuilder build = *builder;
    build(*scene_);
  } catch (...) {
    scene_->CancelLoad(load);
    singletons_ = std::move(previousSingletons);
    activeScene_ = previousName;
    throw;
  }
  // The old objects go with their own look-ups, as if the load had cleared them first; then what
  // the builder found is remembered and the new objects wake.
  std::unique_ptr<SingletonRegistry> built = std::exchange(singletons_, std::move(previousSingletons));
  activeScene_ = previousName;
  scene_->CommitLoad(load);
  activeScene_ = name;
  singletons_->Prefer(std::move(*built));
  scene_->EndBuild();
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) throw Error("no scene named \"" + name + "\"");
  pendingScene_ = name;
}

void Engine::RunPhase(Phase p) {
  // Services made during the phase join from the next one.
  const std::size_t n = services_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Service* s = services_[i].second.get();
    Guarded(static_cast<const GameObject*>(nullptr), "engine service", [&] { s->OnPhase(p); });
  }
}

bool Engine::Tick(float unscaledStep) {
  if (quitRequested_) return false;
  CurrentScope current(this);
  Frame(unscaledStep);
  AfterFrame();
  if (renderer_) renderer_->Render(*this);
  return !quitRequested_;
}

void Engine::Frame(float unscaledStep) {
  CurrentScope current(this);
  // Every set of the frame lands in one commit at its end, however the frame ends.
  struct FrameTransaction {
    Engine& e;
    explicit FrameTransaction(Engine& engine) : e(engine) {
      e.store_->BeginTransaction();
      e.inFrame_ = true;
    }
    ~FrameTransaction() {
      e.store_->CommitTransaction();
      e.inFrame_ = false;
    }
  } transaction(*this);
  input_.BeginFrame();
  clock_.Advance(unscaledStep);
  scene_->RunStarts();
  scene_->RunUpdates();
  RunPhase(Phase::Tweens);
  routines_.Step();
  delayed_.Step();
  scene_->RunLateUpdates();
  RunPhase(Phase::Physics);
  EndOfFrame();
}

void Engine::AfterFrame() {
  if (inFrame_) return;
  if (checkpointDue_)
    store_->Checkpoint();
  else
    store_->AfterFrame();
  checkpointDue_ = false;
}

void Engine::EndOfFrame() {
  RunPhase(Phase::EndOfFrame);
  scene_->FlushDestroys();
  if (!pendingScene_.empty()) {
    const std::string name = pendingScene_;
    try {
      LoadSceneNow(name);
    } catch (const std::exception& e) {
      LogError("exception in scene load of \"" + name + "\": " + e.what() + " (the previous scene is kept)");
    } catch (...) {
      LogError("exception in scene load of \"" + name + "\": unknown exception (the previous scene is kept)");
    }
  }
  // The frame's last step: whatever must see the whole frame done goes after this point.
}

void Engine::Frames(int count, float unscaledStep) {
  for (int i = 0; i < count && Tick(unscaledStep); ++i) {
  }
}

void Engine::RunFor(float seconds, float unscaledStep) {
  const double end = clock_.unscaledTime() + seconds - 1e-6;
  while (clock_.unscaledTime() < end && Tick(unscaledStep)) {
  }
}

void Engine::Quit() {
  if (quitRequested_) return;
  CurrentScope current(this);
  {
    StoreTransaction change(*store_);
    scene_->RunQuit();
  }
  quitRequested_ = true;
  if (inFrame_)
    checkpointDue_ = true;  // after the frame
  else
    store_->Checkpoint();
}

void Engine::Pause() {
  if (inFrame_) {
    checkpointDue_ = true;
    return;
  }
  store_->Checkpoint();
  checkpointDue_ = false;
}

}  // namespace eng
