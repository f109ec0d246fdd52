#pragma once
// The debug log: info, warning and error lines. Lines go to every attached sink; with no sink
// attached they go to stderr. Tests attach a LogCapture to read what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void Log(LogLevel level, std::string_view text);

const char* LevelName(LogLevel level);  // "info", "warning", "error"

// Attaches a sink for its lifetime; lines are still printed unless `echo` is false.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Lines of the level that contain `part`.
  std::vector<std::string> Find(LogLevel level, std::string_view part = {}) const;
  bool Contains(LogLevel level, std::string_view part) const { return !Find(level, part).empty(); }
  void Clear() { lines_.clear(); }
  void KeepLast(std::size_t n);  // drops older lines beyond the latest n

 private:
  std::vector<LogLine> lines_;
  bool echo_;
  friend void Log(LogLevel, std::string_view);
};

}  // namespace eng
