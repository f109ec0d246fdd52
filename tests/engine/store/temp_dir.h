/*
 * Gives store tests a scratch folder that lives as long as its TempDir object, and reads and
 * writes whole files as raw bytes with no newline translation.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace eng::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    std::mt19937_64 gen((std::uint64_t(rd()) << 32) | rd());
    path_ = std::filesystem::temp_directory_path() / ("shavings-store-test-" + std::to_string(gen()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, and an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read at once.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace eng::testing
