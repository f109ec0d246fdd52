#pragma once
// What carries the publisher's analytics on a platform: the publisher's SDK where there is one,
// LocalAnalytics by default. The Analytics service owns one and calls it on the main thread.
// A backend may become ready from another thread; IsReady() must then be safe to call from the
// main thread at any time, and the service tells the game on the main thread.
#include "engine/analytics/analytics_event.h"

namespace eng {

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;

  // Start-up. Called again (a reloaded scene starting it once more) it changes nothing.
  virtual void Initialize() = 0;
  virtual bool IsReady() const = 0;
  // Only sent while ready.
  virtual void Send(const AnalyticsEvent& event) = 0;
  // Called once a frame (Phase::Tweens).
  virtual void Step() {}
};

}  // namespace eng
