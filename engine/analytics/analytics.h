#pragma once
// The publisher's analytics as the game sees it: start-up, a ready notification, "is ready", and
// the level events, through the backend the platform installed (by default a LocalAnalytics that
// keeps events in memory). Reach it with Engine::Current().Get<Analytics>(); it lasts for the
// engine, across scene loads, so a reloaded scene finds it ready.
//
// Ready listeners are called once, on the main thread: in the first frame step (Phase::Tweens)
// in which the backend answers ready, or at once inside AddReadyListener / Initialize when it
// already does. Each runs guarded: an exception escaping it is logged and the rest still run.
// A level event sent while the backend is not ready is dropped, not queued.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/analytics/analytics_backend.h"
#include "engine/core/service.h"
#include "engine/scene/object.h"

namespace eng {

class Component;

class Analytics : public Service {
 public:
  explicit Analytics(Engine& engine);

  void Initialize();
  bool IsReady() const { return backend_->IsReady(); }
  void AddReadyListener(std::function<void()> listener);
  // The same, dropped unheard if `owner` is destroyed before the backend is ready.
  void AddReadyListener(Component& owner, std::function<void()> listener);

  void LevelStarted(std::int64_t level) { Send(AnalyticsEventKind::LevelStarted, level); }
  void LevelCompleted(std::int64_t level) { Send(AnalyticsEventKind::LevelCompleted, level); }
  void LevelFailed(std::int64_t level) { Send(AnalyticsEventKind::LevelFailed, level); }

  AnalyticsBackend& backend() { return *backend_; }
  // The backend as a given type, or null when another kind is installed.
  template <class B>
  B* backendAs() { return dynamic_cast<B*>(backend_.get()); }
  // Installs a platform's backend, best before Initialize; when Initialize was already called
  // the new backend is started at once. Listeners already called are not called again. Null puts
  // back a fresh in-memory LocalAnalytics.
  void SetBackend(std::unique_ptr<AnalyticsBackend> backend);

  void OnPhase(Phase phase) override;

 private:
  struct Listener {
    std::function<void()> call;
    Ref<Component> owner;
    bool owned;
  };
  void Send(AnalyticsEventKind kind, std::int64_t level);
  void CallIfReady();
  static void Call(Listener& listener);

  Engine& engine_;
  std::unique_ptr<AnalyticsBackend> backend_;
  std::vector<Listener> listeners_;  // waiting for ready, in subscription order
  bool initialized_ = false;
};

}  // namespace eng
