#pragma once
// Scratch folders for tests, and whole-file reads and writes to fill and check them.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::testing {

// A fresh empty folder under the system temp folder, removed with everything in it at the end.
// The name is made unique per process, object and run, and the folder is always a new one, so
// parallel tests never share (or delete) each other's files.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "shavings-test");  // `prefix` starts the folder's name
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);  // "" when the file cannot be read
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);  // replaces the file

}  // namespace eng::testing
