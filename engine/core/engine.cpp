#include "engine/core/engine.h"

#include "engine/log/log.h"
#include "engine/scene/guard.h"

namespace eng {

namespace {
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}
}  // namespace

Engine::Engine(std::unique_ptr<Store> store, std::optional<InstallSecret> secret)
    : store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      tamper_(std::make_unique<TamperStore>(*store_, secret ? *secret : RandomSecret())),
      scene_(std::make_unique<Scene>(this)),
      previous_(CurrentEngine()) {
  CurrentEngine() = this;
}

Engine::~Engine() {
  scene_->Clear(false);
  routines_.Clear();
  delayed_.Clear();
  while (!services_.empty()) services_.pop_back();  // newest first
  scene_.reset();
  if (CurrentEngine() == this) CurrentEngine() = previous_;
}

Engine& Engine::Current() {
  if (!CurrentEngine()) throw MissingObjectError("no engine is running");
  return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }
void Engine::MakeCurrent() { CurrentEngine() = this; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) throw Error("no scene named \"" + name + "\"");
  pendingScene_.clear();
  scene_->Clear(true);
  activeScene_ = name;
  Scene::BuildScope build(*scene_);
  it->second(*scene_);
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

void Engine::Frame(float unscaledStep) {
  input_.BeginFrame();
  clock_.Advance(unscaledStep);
  scene_->RunStarts();
  scene_->RunUpdates();
  RunPhase(Phase::Tweens);
  routines_.Step();
  delayed_.Step();
  scene_->RunLateUpdates();
  RunPhase(Phase::Physics);
  RunPhase(Phase::EndOfFrame);
  scene_->FlushDestroys();
  if (!pendingScene_.empty()) {
    const std::string name = pendingScene_;
    LoadSceneNow(name);
  }
}

bool Engine::Tick(float unscaledStep) {
  if (quitRequested_) return false;
  Frame(unscaledStep);
  if (renderer_) renderer_->Render(*this);
  return !quitRequested_;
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
  scene_->RunQuit();
  quitRequested_ = true;
}

}  // namespace eng
