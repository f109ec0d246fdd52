#pragma once
// The default analytics backend: no network. It becomes ready `readyDelay` seconds of UNSCALED
// time after Initialize(), counted in engine frames from the frame after the call (the engine's
// timing rule, so a headless run is the same every time and a time scale of 0 does not hold it
// back): 0.5 s is 30 frames of 1/60 s.
//
// Every event sent while ready is kept in memory and, when a folder is given, appended to
// <folder>/analytics.jsonl as one JSON line: {"event":"level_started","level":3,"time":1.25}
// (time: unscaled seconds since the engine started). The folder is made if missing. When the
// file cannot be written a warning is logged once and events stay in memory only.
// Events sent before it is ready are not recorded.
#include <filesystem>
#include <vector>

#include "engine/analytics/analytics_backend.h"
#include "engine/time/clock.h"

namespace eng {

class LocalAnalytics : public AnalyticsBackend {
 public:
  static constexpr float kDefaultReadyDelay = 0.5f;
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty folder keeps events in memory only. A delay below 0 or not a number counts as 0
  // (ready at the first step after Initialize).
  explicit LocalAnalytics(const Clock& clock, std::filesystem::path folder = {},
                          float readyDelay = kDefaultReadyDelay);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void Initialize() override;
  bool IsReady() const override { return ready_; }
  void Send(const AnalyticsEvent& event) override;
  void Step() override;

  bool initialized() const { return initialized_; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  // The file events are appended to (empty when kept in memory only).
  std::filesystem::path file() const;

 private:
  void Append(const AnalyticsEvent& event);

  const Clock& clock_;
  std::filesystem::path folder_;
  double readyDelay_;
  double waited_ = 0;          // unscaled seconds counted since Initialize
  long long initFrame_ = 0;
  bool initialized_ = false;
  bool ready_ = false;
  bool warned_ = false;        // a write failure has been reported
  std::vector<AnalyticsEvent> events_;
  int out_ = -1;               // opened at the first write and kept, not opened per event
};

}  // namespace eng
