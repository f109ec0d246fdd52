#pragma once
// For tests of a loader's messages: one data file in a scratch folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/temp_dir.h"

namespace eng::testing {

// The message of the eng::DataError that `fn` throws, or "(no DataError)" when it throws none.
std::string DataErrorOf(const std::function<void()>& fn);

// Derive, naming the file and how it is loaded; a test then Writes text to `file` and checks
// what ErrorOf says of it, or does both with ExpectRefused.
class DataFileTest : public ::testing::Test {
 protected:
  explicit DataFileTest(const std::string& name) : file(dir / name) {}
  virtual void Load() const = 0;  // reads `file` as the code under test does

  void Write(const std::string& text) const { WriteBytes(file, text); }
  std::string ErrorOf() const { return DataErrorOf([this] { Load(); }); }
  // Writes `text` and expects loading it to fail with a message that names the file first and
  // holds `message`.
  void ExpectRefused(const std::string& text, const std::string& message) const;

  TempDir dir{"shavings-data-file-test"};
  const std::filesystem::path file;
};

}  // namespace eng::testing
