#pragma once
// A name or path as messages show it: in double quotes, so an empty one or one with spaces reads
// plainly ("Save store \"/home/a b/save.db\" is damaged").
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

inline std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
// Texts convert to a view and to a path alike: these say which.
inline std::string Quoted(const std::string& s) { return Quoted(std::string_view(s)); }
inline std::string Quoted(const char* s) { return Quoted(std::string_view(s)); }
inline std::string Quoted(const std::filesystem::path& p) { return Quoted(std::string_view(p.string())); }

}  // namespace eng
