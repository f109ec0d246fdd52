/*
 * Hands each log line to every attached LogCapture, and prints it to stderr when none is attached
 * or at least one wants echo. A capture registers its own address on construction and takes it out
 * on destruction.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
std::vector<LogCapture*>& Captures() {
  // Built on first use, so static initialisers elsewhere can already log.
  static std::vector<LogCapture*> captures;
  return captures;
}
}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log(LogLevel level, std::string_view text) {
  bool echo = Captures().empty();
  for (LogCapture* c : Captures()) {
    c->lines_.push_back({level, std::string(text)});
    echo = echo || c->echo_;
  }
  // A string_view need not end in a null, hence the explicit length.
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
void LogError(std::string_view text) { Log(LogLevel::Error, text); }

LogCapture::LogCapture(bool echo) : echo_(echo) { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::KeepLast(std::size_t n) {
  // With 5 lines and n = 2 the first 3 go.
  if (lines_.size() > n) lines_.erase(lines_.begin(), lines_.end() - std::ptrdiff_t(n));
}

std::vector<std::string> LogCapture::Find(LogLevel level, std::string_view part) const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == level && l.text.find(part) != std::string::npos) out.push_back(l.text);
  return out;
}

}  // namespace eng
