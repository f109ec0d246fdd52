#pragma once
// An analytics backend that starts up but never becomes ready, like a publisher's SDK that cannot
// reach its servers. For proving that a game copes: no ready call, every event dropped.
#include "engine/analytics/analytics_backend.h"

namespace eng {

class NeverReadyAnalytics : public AnalyticsBackend {
 public:
  void Initialize() override { ++initializeCalls_; }
  bool IsReady() const override { return false; }
  void Send(const AnalyticsEvent&) override { ++sent_; }

  int initializeCalls() const { return initializeCalls_; }
  int sent() const { return sent_; }  // events that reached it anyway (the service sends none)

 private:
  int initializeCalls_ = 0;
  int sent_ = 0;
};

}  // namespace eng
