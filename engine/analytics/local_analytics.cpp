/*
 * Holds back until a start-up delay has passed, then records events in memory and, given a folder,
 * as lines in a file. Initialize notes the current frame, later Step calls add up unscaled time
 * until ready_ is set, and Send drops whatever comes before that. Append opens the file on first
 * use and keeps the descriptor in out_, which the destructor closes.
 */
#include "engine/analytics/local_analytics.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/atomic_file.h"
#include "engine/log/log.h"

namespace eng {

namespace {
constexpr double kSlack = 1e-5;  // absorbs float sums of frame steps
}

// An infinite delay also becomes 0, as isfinite rejects it.
LocalAnalytics::LocalAnalytics(const Clock& clock, std::filesystem::path folder, float readyDelay)
    : clock_(clock),
      folder_(std::move(folder)),
      readyDelay_(std::isfinite(readyDelay) && readyDelay > 0 ? readyDelay : 0.0) {}

void LocalAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  initFrame_ = clock_.frameCount();
}

void LocalAnalytics::Step() {
  // A step in the same frame as Initialize adds nothing, so time that passed before the call is
  // not counted.
  if (!initialized_ || ready_ || clock_.frameCount() <= initFrame_) return;
  waited_ += clock_.unscaledDeltaTime();
  // Thirty float steps of 1/60 s may sum to just under 0.5; without the slack, ready would then
  // slip to step 31.
  if (waited_ >= readyDelay_ - kSlack) ready_ = true;
}

std::filesystem::path LocalAnalytics::file() const {
  return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

void LocalAnalytics::Send(const AnalyticsEvent& event) {
  if (!ready_) return;
  events_.push_back(event);
  if (!folder_.empty()) Append(event);
}

void LocalAnalytics::Append(const AnalyticsEvent& event) {
  const nlohmann::json line = {{"event", event.name()}, {"level", event.level}, {"time", event.time}};
  std::string problem;
  // A failed open leaves out_ at -1, so the next event tries the folder and file again, though
  // only the first failure is logged.
  if (out_ < 0) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
      problem = ec.message();
    else
      out_ = OpenForAppend(file(), problem);  // never through a link, never into a FIFO or device
  }
  if (out_ >= 0) {
    // One write per line, so each line reaches the file whole as it is sent.
    const std::string text = line.dump() + "\n";
    const ssize_t n = ::write(out_, text.data(), text.size());
    if (n != ssize_t(text.size())) {
      problem = n < 0 ? std::strerror(errno) : "the disk took only part of the line";
      ::close(out_);  // the next event tries afresh
      out_ = -1;
    }
  }
  if (problem.empty() || warned_) return;
  warned_ = true;
  LogWarning("Analytics: cannot write " + file().string() + " (" + problem + "); events that cannot be written are kept in memory only");
}

LocalAnalytics::~LocalAnalytics() {
  if (out_ >= 0) ::close(out_);
}

}  // namespace eng
