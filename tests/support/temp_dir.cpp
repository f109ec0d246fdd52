/*
 * Makes and removes scratch folders, and reads and writes whole files as raw bytes.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace eng::testing {

TempDir::TempDir(std::string_view prefix) {
  // Shared by all TempDir objects in the process, so two made at once get different numbers.
  static std::atomic<unsigned> made{0};
  std::random_device rd;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + "-" +
                    std::to_string(rd()));
    // Returns false if the folder already exists, and the loop tries another name.
    if (std::filesystem::create_directory(path_)) return;  // new, not one a crashed run left behind
  }
  throw std::runtime_error("cannot make a fresh folder under " + base.string());
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The temporary stream closes as the statement ends, so the bytes can be read back straight
  // away.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace eng::testing
