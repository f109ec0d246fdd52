#pragma once
// Shared by the tuning tests: the authored assets in the source tree, and a scratch folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// data/tuning of the source tree, found from this file's own place (tests/game/tuning/).
inline std::filesystem::path AuthoredTuningDir() {
  return std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / "../../../data/tuning");
}

// A fresh empty folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("shavings-tuning-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Copies every authored tuning asset in.
  void CopyAuthored() const {
    for (const auto& e : std::filesystem::directory_iterator(AuthoredTuningDir()))
      std::filesystem::copy_file(e.path(), path_ / e.path().filename());
  }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
