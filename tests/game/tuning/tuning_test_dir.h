#pragma once
// Shared by the tuning tests: the authored assets in the source tree, and a scratch folder.
#include <filesystem>

#include "tests/support/temp_dir.h"

// data/tuning of the source tree, found from this file's own place (tests/game/tuning/).
inline std::filesystem::path AuthoredTuningDir() {
  return std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / "../../../data/tuning");
}

// A fresh empty folder, removed with the object.
class ScratchDir : public eng::testing::TempDir {
 public:
  ScratchDir() : TempDir("shavings-tuning-test") {}

  // Copies every authored tuning asset in.
  void CopyAuthored() const {
    for (const auto& e : std::filesystem::directory_iterator(AuthoredTuningDir()))
      std::filesystem::copy_file(e.path(), path() / e.path().filename());
  }
};
