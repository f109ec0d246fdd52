/*
 * Writes small JSON texts to a file and checks what LoadDropFeel makes of them. One test reads a
 * complete text field by field and also loads the authored file; the other feeds texts with a
 * single kind of fault and expects an error naming the field. Both build their texts around the
 * same shakes fragment.
 */
#include <gtest/gtest.h>

#include "game/tuning/drop_feel.h"
#include "tests/game/tuning/tuning_test_dir.h"
#include "tests/support/data_file_test.h"

namespace {

struct DropFeelFile : eng::testing::DataFileTest {
  DropFeelFile() : DataFileTest(kDropFeelFile) {}
  void Load() const override { LoadDropFeel(file); }
};

// A bare member without outer braces or a trailing comma; the callers add those. The zeros in
// chestReached show that a shake may be switched off.
const char* const kShakes = R"("shakes": {"lineClear": {"degrees": 1, "seconds": 0.5}, "chestReached": {"degrees": 0, "seconds": 0},
  "bossHit": {"degrees": 0.5, "seconds": 0.2}, "bigHit": {"degrees": 0.25, "seconds": 0.1}})";

TEST_F(DropFeelFile, ReadsEveryFieldAndTheAuthoredOneLoads) {
  Write(std::string(R"({"stackFall": 0.4, )") + kShakes + R"(, "bigHitShare": 0.6, "chestPunch": 0.2, "chestPunchSeconds": 0.3,
        "winCloseUp": {"seconds": 0.6, "distance": 0.5}})");
  const DropFeel f = LoadDropFeel(file);
  EXPECT_FLOAT_EQ(f.stackFall, 0.4f);
  EXPECT_FLOAT_EQ(f.lineClear.degrees, 1);
  EXPECT_FLOAT_EQ(f.lineClear.seconds, 0.5f);
  EXPECT_FLOAT_EQ(f.chestReached.seconds, 0);
  EXPECT_FLOAT_EQ(f.bigHit.degrees, 0.25f);
  EXPECT_FLOAT_EQ(f.bigHitShare, 0.6f);
  EXPECT_FLOAT_EQ(f.chestPunchSeconds, 0.3f);
  EXPECT_FLOAT_EQ(f.winCloseUp.distance, 0.5f);
  EXPECT_NO_THROW(LoadDropFeel(AuthoredTuningDir() / kDropFeelFile));
}

TEST_F(DropFeelFile, RefusesWhatWouldBreakTheDropNamingTheField) {
  // Starts with a comma and closes the outer object, so it can directly follow kShakes.
  const std::string tail =
      R"(, "bigHitShare": 0.5, "chestPunch": 0.2, "chestPunchSeconds": 0.3, "winCloseUp": {"seconds": 0.5, "distance": 0.4}})";
  ExpectRefused(std::string(R"({"stackFall": 0, )") + kShakes + tail, "field 'stackFall'");
  // Other shakes and fields are absent too, yet the out-of-range angle must be reported.
  ExpectRefused(std::string(R"({"stackFall": 0.3, "shakes": {"lineClear": {"degrees": 90, "seconds": 1}}})") + "", "field 'shakes.lineClear.degrees'");
  ExpectRefused(std::string(R"({"stackFall": 0.3, )") + kShakes + R"(, "bigHitShare": 0.5, "chestPunch": 0.2})",
                "field 'chestPunchSeconds': missing");
  ExpectRefused(std::string(R"({"stackFall": 0.3, )") + kShakes +
                    R"(, "bigHitShare": 0.5, "chestPunch": 0.2, "chestPunchSeconds": 0.3, "winCloseUp": {"seconds": 0.5, "distance": 0}})",
                "field 'winCloseUp.distance'");
  // Dropping the tail's closing brace makes room for one more member.
  ExpectRefused(std::string(R"({"stackFall": 0.3, )") + kShakes + tail.substr(0, tail.size() - 1) + R"(, "shake": 1})",
                "field 'shake': unknown field");
  ExpectRefused("{\"stackFall\": ", "not valid JSON");
}

}  // namespace
