#include "game/tuning/tuning_file.h"

#include "engine/base/atomic_file.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>

#include "engine/base/errors.h"
#include "engine/base/float_text.h"
#include "engine/log/log.h"
#include "game/tuning/tuning_reader.h"

namespace {

std::string Where(const std::filesystem::path& file) { return file.string(); }

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what matters.
std::string ParseMessage(const char* what) {
  std::string text(what);
  const auto cut = text.find("] ");
  return cut == std::string::npos ? text : text.substr(cut + 2);
}

void AppendFloat(std::string& out, double d) {
  const float f = static_cast<float>(d);
  // Both widths are tested because a finite double such as 1e300 has no finite float.
  if (!std::isfinite(d) || !std::isfinite(f)) throw eng::DataError("cannot write the non-finite number " + std::to_string(d));
  std::string text = eng::ShortestFloatText(f);
  // Keeps a whole float recognisable as a float: 3 is written 3.0, while 1e+20 already has its
  // exponent and stays as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  out += text;
}

bool IsPlain(const nlohmann::ordered_json& v) { return !v.is_object() && !v.is_array(); }

void Format(std::string& out, const nlohmann::ordered_json& v, int indent, const TuningLayout& layout) {
  const std::string pad = layout.oneLine ? "" : std::string(static_cast<std::size_t>(indent + layout.indent), ' ');
  const std::string close = layout.oneLine ? "" : std::string(static_cast<std::size_t>(indent), ' ');
  const char* open = layout.oneLine ? "" : "\n";
  const char* comma = layout.oneLine ? ", " : ",\n";
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += std::string("{") + open;
    bool first = true;
    for (const auto& [key, item] : v.items()) {
      if (!first) out += comma;
      first = false;
      out += pad + nlohmann::ordered_json(key).dump() + ": ";
      Format(out, item, indent + layout.indent, layout);
    }
    out += open + close + "}";
  } else if (v.is_array()) {
    bool plain = true;
    for (const auto& item : v) plain = plain && IsPlain(item);
    if (v.empty() || layout.oneLine || (plain && !layout.arraysExpanded)) {
      out += "[";
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        Format(out, v[i], indent, layout);
      }
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",\n";
      out += pad;
      Format(out, v[i], indent + layout.indent, layout);
    }
    out += "\n" + close + "]";
  } else if (v.is_number_float()) {
    AppendFloat(out, v.get<double>());
  } else {
    out += v.dump();
  }
}

}  // namespace

nlohmann::json ReadTuningFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw eng::DataError(Where(file) + ": file not found");
  if (!std::filesystem::is_regular_file(file, ec)) throw eng::DataError(Where(file) + ": not a regular file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw eng::DataError(Where(file) + ": cannot be read (" + ec.message() + ")");
  // Checked before the read so that an oversized file is never pulled into memory.
  if (size > maxBytes) throw eng::DataError(Where(file) + ": too large for a tuning asset (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::DataError(Where(file) + ": cannot be opened");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw eng::DataError(Where(file) + ": cannot be read");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw eng::DataError(Where(file) + ": not valid JSON: " + ParseMessage(e.what()));
  }
  if (!json.is_object()) throw eng::DataError(Where(file) + ": expected a JSON object at the top level");
  return json;
}

void ReadNamedTable(const std::filesystem::path& file, std::string_view key, std::uintmax_t maxBytes,
                    const std::function<std::string(TuningReader&)>& read) {
  const std::string where = Where(file);
  const nlohmann::json doc = ReadTuningFile(file, maxBytes);
  TuningReader top(doc, where);
  // records refers into doc, which therefore has to stay alive and unchanged through the loop.
  const nlohmann::json& records = top.Array(key, 1);
  top.Done();
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // For the third record this is the key followed by [2], so errors inside the record point at
    // its place in the table.
    const std::string path = top.FieldPath(key) + "[" + std::to_string(i) + "]";
    TuningReader record(records[i], where, path);
    const std::string name = read(record);
    // insert reports false for a name already seen; the table is still accepted.
    if (!seen.insert(name).second)
      eng::LogWarning(where + ": field '" + path + ".name': '" + name +
                      "' appears again; the first entry of that name is the one played");
  }
}

std::string FormatTuningJson(const nlohmann::ordered_json& value, const TuningLayout& layout) {
  std::string out;
  Format(out, value, 0, layout);
  return out;
}

TuningLayout DetectTuningLayout(std::string_view text) {
  TuningLayout layout;
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  layout.finalNewline = end == std::string_view::npos || end + 1 < text.size();
  const std::string_view body = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  if (body.find('\n') == std::string_view::npos) {
    layout.oneLine = !body.empty();
    return layout;
  }
  // The indent of the first indented line; arrays are expanded when a '[' ends a line and the
  // next line holds a plain value rather than an object or an array.
  const std::size_t second = body.find('\n') + 1;
  const std::size_t first = body.find_first_not_of(' ', second);
  if (first != std::string_view::npos && first > second && first - second <= 8) layout.indent = static_cast<int>(first - second);
  for (std::size_t at = body.find("[\n"); at != std::string_view::npos; at = body.find("[\n", at + 1)) {
    const std::size_t next = body.find_first_not_of(" \t\r\n", at + 1);
    if (next != std::string_view::npos && body[next] != '{' && body[next] != '[' && body[next] != ']') {
      layout.arraysExpanded = true;
      break;
    }
  }
  return layout;
}

namespace {

// `value` with its objects' keys in the order `original` has them. A key `original` lacks stays
// out when `before` (the table as read) has it with the same value; other new keys go last.
nlohmann::ordered_json InOrderOf(const nlohmann::ordered_json& value, const nlohmann::ordered_json& original,
                                 const nlohmann::ordered_json* before) {
  if (value.is_object() && original.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, item] : original.items()) {
      if (!value.contains(key)) continue;
      const nlohmann::ordered_json* was = before && before->is_object() && before->contains(key) ? &(*before)[key] : nullptr;
      out[key] = InOrderOf(value[key], item, was);
    }
    for (const auto& [key, item] : value.items()) {
      const bool unchanged = before && before->is_object() && before->contains(key) && (*before)[key] == item;
      if (!out.contains(key) && !unchanged) out[key] = item;
    }
    return out;
  }
  if (value.is_array() && original.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      const nlohmann::ordered_json* was = before && before->is_array() && i < before->size() ? &(*before)[i] : nullptr;
      out.push_back(i < original.size() ? InOrderOf(value[i], original[i], was) : value[i]);
    }
    return out;
  }
  // An unchanged number keeps its spelling (5 stays 5 in a list of floats).
  if (value.is_number() && original.is_number() && value == original) return original;
  return value;
}

// The text of an existing file a write replaces; empty when there is none (or it cannot be read).
std::string ExistingText(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxTuningFileSize || ec) return "";
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void WriteTuningFile(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                     const nlohmann::ordered_json* before) {
  TuningLayout layout;
  nlohmann::ordered_json ordered = value;
  if (const std::string old = ExistingText(file); !old.empty()) {
    try {
      ordered = InOrderOf(value, nlohmann::ordered_json::parse(old), before);
      layout = DetectTuningLayout(old);
    } catch (const nlohmann::json::exception&) {
      // Not JSON: nothing to keep; it is replaced in the default layout.
    }
  }
  std::string text;
  try {
    text = FormatTuningJson(ordered, layout) + (layout.finalNewline ? "\n" : "");
  } catch (const nlohmann::json::exception& e) {
    throw eng::DataError(Where(file) + ": cannot be written: " + ParseMessage(e.what()));
  } catch (const eng::DataError& e) {
    throw eng::DataError(Where(file) + ": cannot be written: " + e.what());
  }
  eng::RemoveStaleTemporaries(file);
  const std::string error = eng::WriteFileAtomically(file, text);
  if (!error.empty()) throw eng::DataError(Where(file) + ": cannot be written: " + error);
}
