// The saved game on a disk that fails: full, read-only, unreadable, limited in file size, or with
// a FIFO or a folder where a save file should be. Each case plays the real game on a real store
// on a real file system and looks at what the player sees: the level, the coins, the notice.
// Cases that need root (mounts, another user) or strace skip where the facility is missing.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDiskFull = "Your progress is safe but cannot be saved right now: the disk is full";
constexpr const char* kReadOnly = "Your progress is safe but cannot be saved right now: the folder is read-only";
constexpr const char* kCannotRead = "Your saved game cannot be read right now; it is kept for the next start";

// What the player sees after the first frame.
struct Seen {
  int level = 0;
  long long coins = 0;
  json notices;
  std::string message;
};

Seen FromState(const json& s) {
  return {s.value("level", 0), s.value("coins", 0LL), s["save_notices"],
          s["labels"].value("SaveNotice.message", std::string())};
}

Seen Look(sim::Runner& r) {
  r.HandleLine(R"({"cmd":"frames","n":1})");
  return FromState(json::parse(r.HandleLine(R"({"cmd":"state"})"))["state"]);
}

sim::Options At(const fs::path& dir) { return {.dataDir = dir, .seed = 1, .data = nullptr, .scene = "MainScene"}; }

// A level-7 save with 433 coins. `killed`: the game was killed after it, so those commits are
// only in the log (the main file says level 3), as a crash leaves it.
void MakeSave(const fs::path& dir, bool killed) {
  fs::create_directories(dir);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto r = eng::SqliteStore::Open(dir / "save.db");
    if (!r.store) _exit(2);
    r.store->SetInt("LevelNo", 3);
    r.store->SetInt("Coin", 100);
    r.store->Checkpoint();
    r.store->SetInt("LevelNo", 7);
    r.store->SetInt("Coin", 433);
    if (!killed) r.store.reset();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(fs::exists(dir / "save.db-wal"), killed);
}

// The save's files with their sizes and a hash of their bytes: nothing moved aside, nothing
// written.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.path().filename().string().starts_with("save.db")) continue;
    const std::string bytes = e.is_regular_file() ? eng::testing::ReadBytes(e.path()) : "";
    out[e.path().filename().string()] = e.is_regular_file() ? std::to_string(bytes.size()) + " bytes, hash " +
                                                                  std::to_string(std::hash<std::string>{}(bytes))
                                                            : "(not a file)";
  }
  return out;
}

// A file system of its own at `at`, unmounted at the end; skips the test where mounting is not
// allowed (not root, or a sandbox without the right).
class Mount {
 public:
  bool Make(const fs::path& at, const char* type, const char* source, unsigned long flags, const char* options) {
    fs::create_directories(at);
    if (::mount(source, at.c_str(), type, flags, options) != 0) {
      why_ = std::string("cannot mount here (") + std::strerror(errno) + ")";
      return false;
    }
    at_ = at;
    return true;
  }
  bool ReadOnlyBind(const fs::path& from, const fs::path& at) {
    if (!Make(at, nullptr, from.c_str(), MS_BIND, nullptr)) return false;
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why_ = std::string("cannot remount read-only (") + std::strerror(errno) + ")";
      return false;
    }
    return true;
  }
  ~Mount() {
    if (!at_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
  }
  const std::string& why() const { return why_; }

 private:
  fs::path at_;
  std::string why_;
};

// Writes until the disk has no room left.
void Fill(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {}
  const std::string one(1, 'f');
  while (::write(fd, one.data(), 1) > 0) {}
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The runner as its own process, behind `prefix` (strace, setpriv, prlimit): its state after the
// first frame, or its exit status when it did not end cleanly.
struct SimRun {
  int status = -1;
  json state;
};
SimRun RunSim(const std::vector<std::string>& prefix, const fs::path& dir) {
  std::vector<std::string> args = prefix;
  for (const char* a : {SHAVINGS_SIM, "--seed", "1", "--data-dir"}) args.emplace_back(a);
  args.push_back(dir.string());
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  const std::string input = R"({"cmd":"frames","n":1})" "\n" R"({"cmd":"state"})" "\n";
  command = "printf '%s' '" + input + "' | " + command + " 2>/dev/null";
  SimRun run;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return run;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  run.status = ::pclose(out);
  std::size_t line = 0;
  for (std::size_t next; (next = text.find('\n', line)) != std::string::npos; line = next + 1) {
    const json reply = json::parse(text.substr(line, next - line), nullptr, false);
    if (reply.is_object() && reply.contains("state")) run.state = reply["state"];
  }
  return run;
}

// A full disk: the game shows the saved level and coins and says why it cannot save, plays on
// from memory, and saves this session's progress at its next checkpoint once there is room.
TEST(DiskFaults, AFullDiskShowsTheSavedGameAndSavesItOnceThereIsRoomAgain) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the last commits only in the log" : "a store closed cleanly");
    eng::testing::TempDir tmp{"shavings-full"};
    const fs::path disk = tmp / "disk";
    Mount mount;
    if (!mount.Make(disk, "tmpfs", "tmpfs", 0, "size=256k")) GTEST_SKIP() << "a small tmpfs: " << mount.why();
    MakeSave(disk, killed);
    // SQLite must make a shared-memory file to open the store for writing, and finds no room.
    fs::remove(disk / "save.db-shm");
    Fill(disk / "filler");
    const auto before = Files(disk);
    long long spent = 0;
    {
      eng::LogCapture log;
      sim::Runner runner(At(disk));
      const Seen seen = Look(runner);
      EXPECT_EQ(seen.level, 7);
      EXPECT_EQ(seen.coins, 433);
      EXPECT_EQ(seen.notices, json::array({"cannot_save_disk_full"})) << "said once";
      EXPECT_EQ(seen.message, kDiskFull);
      ASSERT_TRUE(json::parse(runner.HandleLine(R"({"cmd":"ui","name":"Buy"})"))["ok"].get<bool>());
      spent = json::parse(runner.HandleLine(R"({"cmd":"state"})"))["state"]["coins"].get<long long>();
      EXPECT_LT(spent, 433) << "a purchase, held in memory";
      runner.Quit();  // the quit's checkpoint: still no room
      for (const auto& [name, what] : before) EXPECT_EQ(Files(disk)[name], what) << name << ": nothing written";
      for (const auto& [name, what] : Files(disk)) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
      fs::remove(disk / "filler");
      runner.HandleLine(R"({"cmd":"restart"})");  // the session's end is a checkpoint too: room now
      EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "saving again"));
    }
    sim::Runner next(At(disk));
    const Seen seen = Look(next);
    EXPECT_EQ(seen.level, 7);
    EXPECT_EQ(seen.coins, spent) << "the purchase made while the disk was full";
    EXPECT_EQ(seen.notices, json::array());
  }
}

// A read-only folder, by a read-only mount and by a folder another user cannot write: the saved
// game is shown and nothing is written.
TEST(DiskFaults, AReadOnlyFolderShowsTheSavedGameAndWritesNothing) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the last commits only in the log" : "a store closed cleanly");
    eng::testing::TempDir tmp{"shavings-ro"};
    MakeSave(tmp / "data", killed);
    const auto before = Files(tmp / "data");
    {
      Mount mount;
      if (!mount.ReadOnlyBind(tmp / "data", tmp / "ro")) GTEST_SKIP() << "a read-only bind mount: " << mount.why();
      sim::Runner runner(At(tmp / "ro"));
      const Seen seen = Look(runner);
      EXPECT_EQ(seen.level, 7);
      EXPECT_EQ(seen.coins, 433);
      EXPECT_EQ(seen.notices, json::array({"cannot_save_read_only"}));
      EXPECT_EQ(seen.message, kReadOnly);
      runner.HandleLine(R"({"cmd":"ui","name":"Buy"})");
    }
    EXPECT_EQ(Files(tmp / "data"), before);

    // A killed game's log and shared-memory file are the player's own and writable, so SQLite
    // saves through them even in a folder they may not write: only the clean store is read-only.
    if (killed) continue;
    if (geteuid() != 0 || !Have("setpriv")) GTEST_SKIP() << "another user needs root and setpriv";
    // The player's own files in a folder they may not write.
    fs::permissions(tmp.path(), fs::perms(0755));
    for (const auto& e : fs::directory_iterator(tmp / "data")) ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((tmp / "data").c_str(), 65534, 65534), 0);
    fs::permissions(tmp / "data", fs::perms(0555));
    const SimRun run = RunSim({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"}, tmp / "data");
    ASSERT_EQ(run.status, 0);
    const Seen seen = FromState(run.state);
    EXPECT_EQ(seen.level, 7);
    EXPECT_EQ(seen.coins, 433);
    EXPECT_EQ(seen.notices, json::array({"cannot_save_read_only"}));
    EXPECT_EQ(seen.message, kReadOnly);
    EXPECT_EQ(Files(tmp / "data"), before);
  }
}

// A FIFO or a folder where a save file should be is no damage: nothing is moved aside, the game
// starts at once (a FIFO is never waited on) and says it cannot read the save.
TEST(DiskFaults, AFifoOrAFolderInASaveFilesPlaceIsToldAndLeftAsItIs) {
  const struct {
    const char* name;
    bool fifo;
  } cases[] = {{"save.db", true}, {"save.db-wal", true}, {"save.db-wal", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " is a FIFO" : " is a folder"));
    eng::testing::TempDir tmp{"shavings-fifo"};
    const fs::path dir = tmp / "data";
    if (std::string(c.name) == "save.db") fs::create_directories(dir);
    else MakeSave(dir, false);
    if (c.fifo) ASSERT_EQ(::mkfifo((dir / c.name).c_str(), 0644), 0);
    else fs::create_directory(dir / c.name);
    const auto before = Files(dir);
    {
      sim::Runner runner(At(dir));
      const Seen seen = Look(runner);
      EXPECT_EQ(seen.notices, json::array({"cannot_read"}));
      EXPECT_EQ(seen.message, kCannotRead);
      EXPECT_EQ(seen.level, 1) << "plays unsaved";
      runner.HandleLine(R"({"cmd":"ui","name":"Buy"})");
    }
    EXPECT_EQ(Files(dir), before);
  }
}

// The disk failing a read (EIO, injected by strace on one file) neither stops the game nor has
// the save taken for damage; the next start reads it.
// strace, and the right to trace (a container may forbid ptrace).
bool CanTrace() {
  return Have("strace") && std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// strace on the runner, failing the given reads of one file with EIO. (A sanitizer build's leak
// check traces the process itself, which strace already does: it is off for these runs.)
std::vector<std::string> FailReads(const fs::path& file, const std::string& when) {
  return {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-o", "/dev/null", "-P", file.string(),
          "-e", "trace=read,pread64,readv,preadv", "-e", "inject=read,pread64,readv,preadv:error=EIO" + when, "--"};
}

TEST(DiskFaults, ADiskReadErrorIsNotDamageAndTheNextStartReadsTheSave) {
  if (!CanTrace()) GTEST_SKIP() << "strace is not installed or may not trace here";
  for (const char* name : {"save.db", "save.db-wal"}) {
    SCOPED_TRACE(std::string("EIO on every read of ") + name);
    eng::testing::TempDir tmp{"shavings-eio"};
    const fs::path dir = tmp / "data";
    MakeSave(dir, true);
    const auto before = Files(dir);
    const SimRun run = RunSim(FailReads(dir / name, ""), dir);
    ASSERT_EQ(run.status, 0) << "the game went on";
    const Seen seen = FromState(run.state);
    EXPECT_EQ(seen.notices, json::array({"cannot_read"}));
    EXPECT_EQ(seen.message, kCannotRead);
    EXPECT_EQ(Files(dir), before) << "nothing moved aside or written";
    sim::Runner next(At(dir));
    const Seen later = Look(next);
    EXPECT_EQ(later.level, 7);
    EXPECT_EQ(later.coins, 433);
    EXPECT_EQ(later.notices, json::array());
  }
}

// One failed read anywhere in the opening of the store (SQLite's own reads included, whose
// integrity check reports an unreadable page much as it reports a damaged one): never damage.
TEST(DiskFaults, NoSingleFailedReadOfTheStoreMovesItAside) {
  if (!CanTrace()) GTEST_SKIP() << "strace is not installed or may not trace here";
  eng::testing::TempDir tmp{"shavings-eio1"};
  const fs::path dir = tmp / "data";
  MakeSave(dir, false);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("EIO on read " + std::to_string(n) + " of save.db");
    const SimRun run = RunSim(FailReads(dir / "save.db", ":when=" + std::to_string(n)), dir);
    ASSERT_EQ(run.status, 0);
    for (const auto& [name, what] : Files(dir)) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    // Read on (the file itself, or a copy), or said to be unreadable for now: never a fresh game
    // in silence.
    const Seen seen = FromState(run.state);
    EXPECT_TRUE(seen.level == 7 || seen.notices == json::array({"cannot_read"})) << seen.level << " " << seen.notices;
  }
  sim::Runner next(At(dir));
  EXPECT_EQ(Look(next).level, 7);
}

// A file size limit below what SQLite's shared-memory file needs: the game starts (no SIGXFSZ)
// and shows the saved game, told as a full disk.
TEST(DiskFaults, AFileSizeLimitNeverStopsTheGame) {
  if (!Have("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  eng::testing::TempDir tmp{"shavings-fsize"};
  const fs::path dir = tmp / "data";
  MakeSave(dir, false);
  const SimRun run = RunSim({"prlimit", "--fsize=20000:20000", "--"}, dir);
  ASSERT_EQ(run.status, 0) << "not killed by SIGXFSZ";
  const Seen seen = FromState(run.state);
  EXPECT_EQ(seen.level, 7);
  EXPECT_EQ(seen.coins, 433);
  EXPECT_EQ(seen.notices, json::array({"cannot_save_disk_full"}));
}

}  // namespace

namespace {

// The bot's report through a link: refused with the reason, the file behind it untouched.
TEST(SafeWrites, TheReportIsNeverWrittenThroughALink) {
  eng::testing::TempDir tmp{"shavings-report"};
  eng::testing::WriteBytes(tmp / "victim", "keep");
  std::filesystem::create_symlink(tmp / "victim", tmp / "report.json");
  const std::string command = std::string("'") + SHAVINGS_SIM + "' --seed 1 --data-dir '" + (tmp / "data").string() +
                              "' --bot careful --levels 1 --report '" + (tmp / "report.json").string() + "' 2>&1";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_TRUE(out);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  const int status = ::pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
  EXPECT_NE(text.find("cannot write the report"), std::string::npos) << text;
  EXPECT_NE(text.find("not a regular file"), std::string::npos) << text;
  EXPECT_EQ(eng::testing::ReadBytes(tmp / "victim"), "keep");
}

}  // namespace
