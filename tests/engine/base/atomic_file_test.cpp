/*
 * Checks whole-file writing against real files in temporary folders, then the numeric helpers that
 * clamp at their limits. A write reports failure as text and success as an empty string, so its
 * tests compare that text and then look at the disk for contents, mode and leftovers. Clearing a
 * stale temporary is a separate call that takes the target's path.
 */
#include "engine/base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/base/saturating.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::ReadBytes;
using eng::testing::TempDir;
using eng::testing::WriteBytes;

std::size_t Temporaries(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

TEST(AtomicFile, ReplacesARegularFileWholeWithTheModeAskedFor) {
  TempDir dir;
  const auto file = dir / "install.key";
  WriteBytes(file, "old");
  EXPECT_EQ(WriteFileAtomically(file, "new bytes", 0600), "");
  EXPECT_EQ(ReadBytes(file), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // st_mode also carries the file type, so the mask keeps just the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Temporaries(dir.path()), 0u);
}

TEST(AtomicFile, RefusesATargetThatIsNotARegularFileAndLeavesNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "secret", "keep");
  std::filesystem::create_symlink(dir / "secret", dir / "link");
  std::filesystem::create_directory(dir / "folder");
  for (const std::filesystem::path& target : {dir / "link", dir / "folder", std::filesystem::path("/dev/null")}) {
    SCOPED_TRACE(target.string());
    EXPECT_EQ(WriteFileAtomically(target, "x"), "it exists and is not a regular file");
  }
  // Renaming over the link would have replaced it with a plain file, and writing through it would
  // have changed "secret".
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadBytes(dir / "secret"), "keep");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(Temporaries(dir.path()), 0u);
  EXPECT_NE(WriteFileAtomically(dir / "no" / "folder" / "f", "x"), "");
}

TEST(AtomicFile, TheNextStartRemovesTheTemporaryOfAKilledWrite) {
  TempDir dir;
  const auto file = dir / "Seviye_1.json";
  // The name is a dot, the target's file name, then ".tmp-" and a suffix. The two planted names
  // differ in one digit, so cleanup has to match the target's name.
  WriteBytes(dir / ".Seviye_1.json.tmp-123-0", "half");
  WriteBytes(dir / ".Seviye_2.json.tmp-123-0", "another file's");
  RemoveStaleTemporaries(file);
  EXPECT_FALSE(std::filesystem::exists(dir / ".Seviye_1.json.tmp-123-0"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".Seviye_2.json.tmp-123-0"));
}

TEST(Saturating, StopsAtTheLimitsInsteadOfWrapping) {
  EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(SaturatingSub(INT_MIN, 1), INT_MIN);
  // 5 + 2147483647 passes INT_MAX, so subtracting a large negative clamps upwards.
  EXPECT_EQ(SaturatingSub(5, -INT_MAX), INT_MAX);
  EXPECT_EQ(SaturateToInt(1LL << 40), INT_MAX);
  EXPECT_EQ(TruncateToInt(3e9f), INT_MAX);
  EXPECT_EQ(TruncateToInt(-3e9f), INT_MIN);
  EXPECT_EQ(TruncateToInt(-2.9f), -2);
  // NaN lies beyond neither limit, and casting it to int is undefined in C++, so it maps to 0.
  EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(SaturateFloat(std::numeric_limits<float>::infinity()), FLT_MAX);
}

}  // namespace
}  // namespace eng
