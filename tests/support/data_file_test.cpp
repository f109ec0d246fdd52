/*
 * Turns a loader's DataError into text and checks it; other exceptions pass through to the test.
 */
#include "tests/support/data_file_test.h"

#include "engine/base/errors.h"

namespace eng::testing {

std::string DataErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const eng::DataError& e) {
    return e.what();
  }
  return "(no DataError)";
}

void DataFileTest::ExpectRefused(const std::string& text, const std::string& message) const {
  Write(text);
  const std::string error = ErrorOf();
  // rfind limited to position 0 matches a prefix only.
  EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(message), std::string::npos) << error;
}

}  // namespace eng::testing
