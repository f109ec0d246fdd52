/*
 * Holds ready listeners back until the backend answers ready, and stamps level events with a time
 * before handing them over. Start-up, subscribing, swapping the backend and the Tweens phase all
 * end in CallIfReady, the one place that empties the shared waiting list.
 */
#include "engine/analytics/analytics.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/analytics/local_analytics.h"
#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/log/log.h"
#include "engine/scene/guard.h"

namespace eng {

Analytics::Analytics(Engine& engine) : engine_(engine), backend_(std::make_unique<LocalAnalytics>(engine.clock())) {}

void Analytics::Initialize() {
  initialized_ = true;
  backend_->Initialize();
  CallIfReady();
}

void Analytics::AddReadyListener(std::function<void()> listener) {
  if (!listener) return;
  listeners_.push_back({std::move(listener), nullptr, false});
  CallIfReady();
}

void Analytics::AddReadyListener(Component& owner, std::function<void()> listener) {
  if (!listener) return;
  listeners_.push_back({std::move(listener), Ref<Component>(owner), true});
  CallIfReady();
}

void Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<LocalAnalytics>(engine_.clock());
  // Before Initialize the new backend is only stored; Initialize starts it later.
  if (initialized_) backend_->Initialize();
  CallIfReady();
}

void Analytics::OnPhase(Phase phase) {
  if (phase != Phase::Tweens) return;
  // Stepping first lets a backend that becomes ready in this step be announced in the same frame.
  backend_->Step();
  CallIfReady();
}

void Analytics::Send(AnalyticsEventKind kind, std::int64_t level) {
  if (!backend_->IsReady()) return;
  // Rounds to three decimals: 12.34567 becomes 12.346.
  const double time = std::round(engine_.clock().unscaledTime() * 1000.0) / 1000.0;
  backend_->Send({kind, level, time});
}

void Analytics::CallIfReady() {
  if (listeners_.empty() || !backend_->IsReady()) return;
  // Taken out first: a listener may subscribe another, which then runs at once.
  auto due = std::move(listeners_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before any
  // listener can add to it.
  listeners_.clear();
  for (Listener& l : due) Call(l);
}

void Analytics::Call(Listener& l) {
  // The flag tells a listener that never had an owner from one whose owner is gone, as the
  // reference is null in both cases.
  if (!l.owned) {
    try {
      l.call();
    } catch (const std::exception& e) {
      LogError(std::string("exception in the analytics ready listener: ") + e.what());
    } catch (...) {
      LogError("exception in the analytics ready listener: unknown exception");
    }
  } else if (Component* owner = l.owner.get()) {
    Guarded(owner, "analytics ready listener", l.call);
  }
}

}  // namespace eng
