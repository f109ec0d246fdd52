#pragma once
// Reading and writing one tuning asset file. Every failure is an eng::DataError whose message
// starts with the file's path, so a tool or the game can print it as one line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

class TuningReader;

inline constexpr std::uintmax_t kMaxTuningFileSize = 16u << 20;

// The file's JSON; it must hold an object at the top. Missing, unreadable, oversized (over
// `maxBytes`) and malformed files are DataErrors naming the file.
nlohmann::json ReadTuningFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxTuningFileSize);

// A table of named records played by name, such as the sound and haptic tables:
//   {"<key>": [{"name": "...", ...}, ...]}  with at least one record.
// `read` reads record i from a reader at "<key>[i]" (calling its Done) and returns the record's
// name. Names may repeat, since a lookup finds the first; a repeat is logged as a warning.
void ReadNamedTable(const std::filesystem::path& file, std::string_view key, std::uintmax_t maxBytes,
                    const std::function<std::string(TuningReader&)>& read);

// How a file is laid out, so that a tool writes the layout it read and a one-value edit is a
// one-line diff. The default is the layout the tools make new files in.
struct TuningLayout {
  int indent = 2;               // spaces per level of objects
  bool arraysExpanded = false;  // arrays of plain values one entry a line (else on one line)
  bool oneLine = false;         // the whole file on one line
  bool finalNewline = true;
};

// The layout of a file's text (a guess from its first indent and its arrays).
TuningLayout DetectTuningLayout(std::string_view text);

// Writes `value` as FormatTuningJson text to a temporary file beside `file`, flushes it to disk
// and renames it over `file`, so a failure at any point leaves the old file whole. A file that is
// there is rewritten in its own layout and key order (keys it lacks after its own), so an edit of
// one value is a one-line diff; a new one is written in the default layout. `before`, when given,
// is the table as read from that file: a key the file leaves out (an optional field at its
// default) stays out unless the edit changed it.
void WriteTuningFile(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                     const nlohmann::ordered_json* before = nullptr);

// Objects indented by two spaces, arrays of plain values on one line (as `layout` says), floats
// in their shortest single-precision form with a point (0.1 rather than 0.10000000149011612, 1.0
// rather than 1). A non-finite number is a DataError.
std::string FormatTuningJson(const nlohmann::ordered_json& value, const TuningLayout& layout = {});
