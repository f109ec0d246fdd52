/*
 * Checks the secret that is kept in a file in the data folder: made on first use, read back
 * afterwards, and replaced if the file is damaged. When the file cannot be used, a secret for the
 * running session takes its place. The tests look at the file's bytes and permission bits as well
 * as the returned value, and capture the log to see what was reported.
 */
#include "engine/store/install_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/log/log.h"
#include "engine/store/hmac_sha256.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::ReadBytes;
using eng::testing::TempDir;
using eng::testing::WriteBytes;

// The mask keeps the permission bits and drops the file type. stat follows links, so for a link
// this gives the mode of its target. If stat fails, the check is recorded and the zeroed struct
// gives 0.
mode_t Mode(const std::filesystem::path& f) {
  struct stat st {};
  EXPECT_EQ(stat(f.c_str(), &st), 0);
  return st.st_mode & 0777;
}

std::string AsBytes(const InstallSecret& s) { return std::string(s.begin(), s.end()); }

// Restores the process umask when a test ends.
struct UmaskScope {
  // umask returns the mask it replaces, so a single call both sets the new one and saves the old.
  explicit UmaskScope(mode_t m) : old(umask(m)) {}
  ~UmaskScope() { umask(old); }
  mode_t old;
};

TEST(InstallSecret, IsCreatedOnceAsAnOwnerOnlyFileAndThenKept) {
  TempDir dir;
  UmaskScope open(0);  // even with nothing masked, the file must not be readable by others
  LogCapture log;
  const InstallSecret first = LoadOrCreateInstallSecret(dir / "data");
  const auto file = dir / "data" / "install.key";
  EXPECT_EQ(ReadBytes(file), AsBytes(first));
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(LoadOrCreateInstallSecret(dir / "data"), first);
  // Neither making the secret nor reading it back is worth a log line.
  EXPECT_TRUE(log.Lines().empty());

  // Another data folder is another install.
  EXPECT_NE(LoadOrCreateInstallSecret(dir / "other"), first);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "data"), {}), 1);  // no temp files left
}

TEST(InstallSecret, ReplacesADamagedFileWithAWarning) {
  // Each of these has the wrong length: nothing, 5, 33 and 64 bytes.
  const std::string contents[] = {"", "short", std::string(33, 'x'), std::string(64, 'y')};
  for (const auto& bytes : contents) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
    TempDir dir;
    WriteBytes(dir / "install.key", bytes);
    LogCapture log;
    const InstallSecret s = LoadOrCreateInstallSecret(dir.path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / "install.key").string()));
    EXPECT_EQ(ReadBytes(dir / "install.key"), AsBytes(s));
    // A second load must read the replacement back instead of making yet another secret.
    EXPECT_EQ(LoadOrCreateInstallSecret(dir.path()), s);
  }
}

TEST(InstallSecret, NarrowsAFileOthersCanReadAndNeverLogsTheSecret) {
  TempDir dir;
  const InstallSecret made = LoadOrCreateInstallSecret(dir.path());
  // The file is made readable by others by hand. The next load keeps the same secret, sets the
  // mode back to 0600 and warns once.
  ASSERT_EQ(chmod((dir / "install.key").c_str(), 0644), 0);
  LogCapture log;
  EXPECT_EQ(LoadOrCreateInstallSecret(dir.path()), made);
  EXPECT_EQ(Mode(dir / "install.key"), 0600u);
  EXPECT_EQ(log.Find(LogLevel::Warning).size(), 1u);
  for (const LogLine& line : log.Lines()) {
    // The secret could leak as hex or as raw bytes, so both forms are searched for in each line.
    EXPECT_EQ(line.text.find(ToHex(made)), std::string::npos);
    EXPECT_EQ(line.text.find(AsBytes(made)), std::string::npos);
  }
}

TEST(InstallSecret, FallsBackToASessionSecretWhenTheFolderCannotBeWritten) {
  TempDir dir;
  // A plain file stands where a parent folder is needed. Unlike missing permissions, this also
  // fails for a root user.
  WriteBytes(dir / "a-file", "x");
  LogCapture log;
  const InstallSecret a = LoadOrCreateInstallSecret(dir / "a-file" / "data");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "this session only"));
  EXPECT_NE(a, InstallSecret{});
  EXPECT_NE(RandomSecret(), RandomSecret());
}

TEST(InstallSecret, NeverFollowsALinkAndClearsTheCopyAKilledWriteLeft) {
  TempDir dir;
  WriteBytes(dir / "elsewhere", std::string(32, 's'));
  // The target is left readable by others, so that a mode change made through the link would show.
  ASSERT_EQ(chmod((dir / "elsewhere").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir / "elsewhere", dir / "install.key");
  WriteBytes(dir / "install.key.tmp-AbC123", std::string(32, 'k'));  // a kill before the rename
  LogCapture log;
  const InstallSecret s = LoadOrCreateInstallSecret(dir.path());
  EXPECT_NE(AsBytes(s), std::string(32, 's')) << "the link's target is not read";
  EXPECT_EQ(Mode(dir / "elsewhere"), 0644u) << "nor narrowed";
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "install.key")) << "nor replaced";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "this session only"));
  EXPECT_FALSE(std::filesystem::exists(dir / "install.key.tmp-AbC123"));
}

}  // namespace
}  // namespace eng
