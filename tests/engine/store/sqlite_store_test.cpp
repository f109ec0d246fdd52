#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/store/web_storage_store.h"
#include "tests/engine/store/map_storage.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::TempDir;

enum class Backend { Memory, Sqlite, WebStorage };

// The typed-store rules, checked on every store. For the stores that keep their values every
// check also runs after closing and reopening them, as after a restart (or a page reload).
class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { Reopen(); }
  bool OnDisk() const { return GetParam() != Backend::Memory; }
  // Looks the store up on every call. Reopen destroys the old object, so a reference held across
  // it would dangle; the check lambdas call S() again instead.
  Store& S() { return *store_; }
  // Gives the test its first store and later stands in for a restart. The memory store is built
  // once and kept, since a new one would start empty; the others are rebuilt from dir_ or items_
  // alone.
  void Reopen() {
    if (!OnDisk()) {
      if (!store_) store_ = std::make_unique<MemoryStore>();
      return;
    }
    // The old store must be gone before the next one opens, so that whatever its destructor
    // finishes has happened and two stores do not share the file.
    store_.reset();
    if (GetParam() == Backend::WebStorage) {
      store_ = std::make_unique<WebStorageStore>(std::make_unique<testing::MapStorage>(items_), "shavings/save/");
      return;
    }
    SqliteStore::OpenResult r = SqliteStore::Open(dir_ / "save.db");
    ASSERT_TRUE(r.store) << r.error;
    store_ = std::move(r.store);
  }
  // Runs `check` now and, on disk, again after a reopen.
  void NowAndAfterRestart(const std::function<void()>& check) {
    check();
    if (!OnDisk()) return;
    Reopen();
    SCOPED_TRACE("after reopening the file");
    check();
  }

  TempDir dir_;
  testing::Items items_;  // the web storage store's "localStorage"
  std::unique_ptr<Store> store_;
};

INSTANTIATE_TEST_SUITE_P(EveryBackend, StoreContract,
                         ::testing::Values(Backend::Memory, Backend::Sqlite, Backend::WebStorage),
                         [](const auto& info) -> std::string {
                           switch (info.param) {
                             case Backend::Memory: return "MemoryStore";
                             case Backend::Sqlite: return "SqliteStore";
                             default: return "WebStorageStore";
                           }
                         });

TEST_P(StoreContract, AnswersTheDefaultForAMissingKey) {
  EXPECT_EQ(S().GetInt("LevelNo", 42), 42);
  EXPECT_EQ(S().GetFloat("BossHealth", 2.5f), 2.5f);
  EXPECT_EQ(S().GetString("ScrapersData", "dflt"), "dflt");
  EXPECT_EQ(S().GetInt("LevelNo"), 0);
  EXPECT_FALSE(S().HasKey("LevelNo"));
}

TEST_P(StoreContract, RoundTripsEvery32BitIntAndFloatExactly) {
  const int ints[] = {0, 1, -1, 50, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // Floats are listed and compared as bits because == would fail a correct NaN and would accept
  // 0.0f where -0.0f was stored.
  const std::uint32_t floatBits[] = {
      std::bit_cast<std::uint32_t>(0.0f),   std::bit_cast<std::uint32_t>(-0.0f),
      std::bit_cast<std::uint32_t>(0.1f),   std::bit_cast<std::uint32_t>(-1234.5f),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
      std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
      0x7fc12345u,  // a NaN with a payload
      0xffffffffu,  // the all-ones NaN: the top bit must not turn into a negative value
  };
  for (std::size_t i = 0; i < std::size(ints); ++i) S().SetInt("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(floatBits); ++i)
    S().SetFloat("f" + std::to_string(i), std::bit_cast<float>(floatBits[i]));
  // The fallbacks 7 and 7.0f are in neither list, so a lost entry cannot pass for a stored one.
  NowAndAfterRestart([&] {
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(S().GetInt("i" + std::to_string(i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(floatBits); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(S().GetFloat("f" + std::to_string(i), 7.0f)), floatBits[i])
          << "float " << i;
  });
}

TEST_P(StoreContract, RoundTripsAnyStringAndAnyKey) {
  // The explicit length 3 keeps the NUL and the byte after it; a plain literal would end at the
  // first letter. The empty text must come back as "" and not as the fallback "?", which tells a
  // stored empty value from a missing one.
  const std::string texts[] = {"", "0|0|0|0|1|", std::string("a\0b", 3), "Größe ✓", std::string(20000, 'x'),
                               "\xff\xfe not UTF-8"};
  // Keys are data, never SQL.
  const std::string keys[] = {"", "Coin", "coin", "it's", "x'); DROP TABLE entries; --", std::string("k\0z", 3)};
  for (std::size_t i = 0; i < std::size(texts); ++i) S().SetString("t" + std::to_string(i), texts[i]);
  for (std::size_t i = 0; i < std::size(keys); ++i) S().SetInt(keys[i], int(i) + 100);
  NowAndAfterRestart([&] {
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(S().GetString("t" + std::to_string(i), "?"), texts[i]);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      EXPECT_TRUE(S().HasKey(keys[i])) << i;
      EXPECT_EQ(S().GetInt(keys[i], -1), int(i) + 100) << i;
    }
    EXPECT_FALSE(S().HasKey("k"));  // a key up to an embedded NUL is another key
  });
}

// A get of the wrong type behaves as if the key were missing, yet HasKey and TypeOf still see the
// entry. Even 5.0f is not converted to the int 5.
TEST_P(StoreContract, AnswersTheDefaultForAKeyOfAnotherType) {
  S().SetInt("int", 5);
  S().SetFloat("float", 5.0f);
  S().SetString("string", "5");
  NowAndAfterRestart([&] {
    EXPECT_EQ(S().GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(S().GetString("int", "d"), "d");
    EXPECT_EQ(S().GetInt("float", -1), -1);
    EXPECT_EQ(S().GetString("float", "d"), "d");
    EXPECT_EQ(S().GetInt("string", -1), -1);  // text is never parsed as a number
    EXPECT_EQ(S().GetFloat("string", -1.0f), -1.0f);
    for (const char* k : {"int", "float", "string"}) EXPECT_TRUE(S().HasKey(k)) << k;
    EXPECT_EQ(S().Keys(), (std::vector<std::string>{"float", "int", "string"}));
    EXPECT_EQ(S().TypeOf("int"), eng::StoreType::Int);
    EXPECT_EQ(S().TypeOf("float"), eng::StoreType::Float);
    EXPECT_EQ(S().TypeOf("string"), eng::StoreType::String);
    EXPECT_EQ(S().TypeOf("missing"), std::nullopt);
  });
}

TEST_P(StoreContract, ASetReplacesTheValueAndItsType) {
  S().SetInt("Tutorial", 3);
  S().SetInt("Tutorial", -1);
  S().SetInt("Mute", 1);
  S().SetString("Mute", "on");
  NowAndAfterRestart([&] {
    EXPECT_EQ(S().GetInt("Tutorial", 0), -1);
    EXPECT_EQ(S().GetInt("Mute", 9), 9);
    EXPECT_EQ(S().GetString("Mute"), "on");
  });
}

// Opens the file read-only through SQLite itself, as a second process would.
struct RawReader {
  explicit RawReader(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~RawReader() { sqlite3_close(db); }
  std::string One(const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Finalizing ends the read. A statement left open would hold this connection to its old WAL
    // snapshot, and a later query would miss newer commits. The text is copied into out first,
    // since SQLite frees its buffer here; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* db = nullptr;
};

TEST(SqliteStore, CommitsEverySetAtOnceInAWriteAheadLog) {
  TempDir dir;
  auto r = SqliteStore::Open(dir / "save.db");
  ASSERT_TRUE(r.store) << r.error;
  RawReader other(dir / "save.db");
  EXPECT_EQ(other.One("PRAGMA journal_mode"), "wal");
  r.store->SetInt("Coin", 123);
  // Seen by another connection straight away: nothing waits in an open transaction.
  EXPECT_EQ(other.One("SELECT value FROM entries WHERE key = 'Coin'"), "123");
  r.store->SetInt("Coin", 124);
  EXPECT_EQ(other.One("SELECT value FROM entries WHERE key = 'Coin'"), "124");
  EXPECT_TRUE(r.store->CheckIntegrity());
}

// Kills a child process while it writes, over and over, and checks that every write the child
// saw complete is in the file and that the file stays sound.
TEST(SqliteStore, KeepsEveryCompletedWriteWhenKilled) {
  TempDir dir;
  const std::filesystem::path file = dir / "save.db";
  std::mt19937 rng(std::random_device{}());
  std::vector<int> confirmed;
  int next = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // The child opens its own store after the fork, since an SQLite connection must not be
      // carried across one. When it ends by itself it uses _exit, which skips the exit handlers
      // and buffers inherited from the test program.
      auto r = SqliteStore::Open(file);
      if (!r.store) _exit(2);
      for (int i = next; i < next + 2000000; ++i) {
        // Both sets return before the number is sent, so a 17 in the pipe means that k17 was
        // written and that last had reached 17.
        r.store->SetInt("k" + std::to_string(i), i);
        r.store->SetInt("last", i);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      _exit(4);  // never reached in time: the parent kills it long before
    }
    // With its own copy of the write end open the parent would never see end of file, and the loop
    // that drains the pipe would hang after the child's death.
    close(fds[1]);
    // Never leaves a writer running if an assertion below gives up early.
    struct KillOnExit {
      pid_t pid;
      bool armed = true;
      ~KillOnExit() {
        if (!armed) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    } guard{pid};

    const std::size_t killAfter = 20 + rng() % 600;
    std::vector<int> reported;
    int v;
    while (reported.size() < killAfter && read(fds[0], &v, sizeof v) == sizeof v) reported.push_back(v);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // A child that quit early closes the pipe and ends the read loop; kill still succeeds on it
    // until it is reaped, and its exit code 2, 3 or 4 then shows in the status.
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Once reaped, the pid may be given to another process, so the guard must not signal it any
    // more.
    guard.armed = false;
    // What the child reported before it died is still in the pipe.
    while (read(fds[0], &v, sizeof v) == sizeof v) reported.push_back(v);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    ASSERT_GE(reported.size(), killAfter);
    confirmed.insert(confirmed.end(), reported.begin(), reported.end());

    LogCapture log;
    auto r = SqliteStore::Open(file);
    ASSERT_TRUE(r.store) << r.error;
    EXPECT_TRUE(r.store->CheckIntegrity());
    // Not an equality: the child may have stored a further number and died before reporting it,
    // for instance last at 18 when 17 was the final report.
    EXPECT_GE(r.store->GetInt("last", -1), reported.back());
    int missing = 0;
    // Goes through the writes of earlier rounds too, so a loss caused by a later crash or recovery
    // counts. Mismatches are summed to give one failure instead of one per key.
    for (int i : confirmed) missing += r.store->GetInt("k" + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0) << "of " << confirmed.size() << " confirmed writes";
    EXPECT_TRUE(log.Lines().empty());
    next = reported.back() + 1;
  }
}

// The rows are read once at open; a row edited into something this store never writes reads as
// missing, named in a warning, and the other rows are still there.
TEST(SqliteStore, AnEditedRowReadsAsMissingAndIsNamed) {
  TempDir dir;
  const auto file = dir / "save.db";
  { SqliteStore::Open(file).store->SetInt("LevelNo", 7); }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 4294967296 is 2 to the 32nd, which cut to 32 bits would read as 0. A float is kept as its
    // bits in a non-negative integer, so -1 under type 1 matches none. The board row is well
    // formed and must survive its bad neighbours.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries VALUES ('wide', 0, 4294967296), ('word', 0, 'abc'),"
                           "('bits', 1, -1), ('kind', 7, 1), ('board', 2, '1|0|')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  auto store = SqliteStore::Open(file).store;
  ASSERT_TRUE(store);
  for (const char* key : {"wide", "word", "bits", "kind"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, -5), -5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + std::string(key) + "\""));
  }
  EXPECT_EQ(store->GetInt("LevelNo"), 7);
  EXPECT_EQ(store->GetString("board"), "1|0|");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"LevelNo", "board"}));
}

TEST(SqliteStore, ReportsAFileItCannotOpenWithoutCallingItDamaged) {
  TempDir dir;
  std::filesystem::create_directory(dir / "save.db");  // a folder where the file should be
  const struct {
    std::filesystem::path file;
    SqliteStore::Failure failure;
  } cases[] = {{dir / "no" / "such" / "folder" / "save.db", SqliteStore::Failure::CannotOpen},
               {dir / "save.db", SqliteStore::Failure::CannotRead}};
  for (const auto& [file, failure] : cases) {
    auto r = SqliteStore::Open(file);
    EXPECT_FALSE(r.store);
    EXPECT_EQ(r.failure, failure) << r.error;
    EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
  }
}

// A kill between the link into place and the removal of the temporary name at first launch.
TEST(SqliteStore, RemovesTheNameAKilledFirstLaunchLeftBesideTheStore) {
  TempDir dir;
  const auto file = dir / "save.db";
  { SqliteStore::Open(file).store->SetInt("LevelNo", 2); }
  std::filesystem::create_hard_link(file, dir / "save.db.new-Ab12Cd");
  auto store = SqliteStore::Open(file).store;
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("LevelNo"), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "save.db.new-Ab12Cd"));
  EXPECT_EQ(std::filesystem::hard_link_count(file), 1u);
}

TEST(SqliteStore, TakesAnotherProgramsDatabaseForDamageNotForASave) {
  TempDir dir;
  const auto file = dir / "save.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A valid database whose table even has the name entries and columns called key, type and
    // value. Matching names alone do not make it a save.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE entries (key TEXT, type INTEGER, value)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto r = SqliteStore::Open(file);
  EXPECT_FALSE(r.store);
  EXPECT_EQ(r.failure, SqliteStore::Failure::Damaged);
  EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Reads through a second, read-only store, so the answer comes from the file and not from the
// writer's memory. -1 means the key is not there, -2 that the file did not open, so an expected -1
// also proves a successful open.
int OnDisk(const std::filesystem::path& file, const char* key) {
  auto r = SqliteStore::Open(file, SqliteStore::Access::ReadOnly);
  return r.store ? r.store->GetInt(key, -1) : -2;
}

TEST(SqliteStore, TheSetsOfATransactionLandTogetherAtItsCommitAndLoneSetsAtOnce) {
  TempDir dir;
  const auto file = dir / "save.db";
  auto store = SqliteStore::Open(file).store;
  store->SetInt("Coin", 50);  // no transaction: on disk at once
  EXPECT_EQ(OnDisk(file, "Coin"), 50);

  store->BeginTransaction();
  store->SetInt("Coin", 40);
  store->BeginTransaction();  // nested: joins the outer one
  store->SetInt("buyCounter", 1);
  EXPECT_TRUE(store->CommitTransaction());
  EXPECT_EQ(store->GetInt("Coin"), 40) << "gets see what is not yet committed";
  // The inner commit returned true but wrote nothing: the file still has 50 and no buyCounter.
  // Only the commit that matches the first begin puts 40 and 1 on disk, together.
  EXPECT_EQ(OnDisk(file, "Coin"), 50);
  EXPECT_EQ(OnDisk(file, "buyCounter"), -1);
  EXPECT_TRUE(store->CommitTransaction());
  EXPECT_EQ(OnDisk(file, "Coin"), 40);
  EXPECT_EQ(OnDisk(file, "buyCounter"), 1);
}

TEST(SqliteStore, AReadOnlyStoreReadsTheSaveAndKeepsItsSetsInMemory) {
  TempDir dir;
  const auto file = dir / "save.db";
  { SqliteStore::Open(file).store->SetInt("LevelNo", 6); }
  LogCapture log;
  auto store = SqliteStore::Open(file, SqliteStore::Access::ReadOnly).store;
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("LevelNo"), 6);
  store->SetInt("LevelNo", 7);
  store->SetInt("Coin", 1);
  EXPECT_EQ(store->GetInt("LevelNo"), 7);
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Coin", "LevelNo"}));
  EXPECT_EQ(store->notices(), std::vector<StoreNotice>{StoreNotice::CannotSaveReadOnly}) << "raised once";
  store.reset();
  EXPECT_EQ(OnDisk(file, "LevelNo"), 6);
}

// A disk that fills up mid-session (the file size limit stands in for it): the won level stays
// in memory, the player is told, and it is saved once there is room again.
TEST(SqliteStore, AFullDiskNeverRevertsAWonLevelAndSavesItOnceThereIsRoom) {
  TempDir dir;
  const auto file = dir / "save.db";
  auto store = SqliteStore::Open(file).store;
  store->SetInt("LevelNo", 4);
  store->Checkpoint();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  tight.rlim_cur = std::filesystem::file_size(file.string() + "-wal") + 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  LogCapture log;
  store->BeginTransaction();
  store->SetInt("LevelNo", 5);
  store->SetString("big", std::string(20000, 'x'));
  EXPECT_FALSE(store->CommitTransaction());
  EXPECT_TRUE(store->failing());
  EXPECT_EQ(store->GetInt("LevelNo"), 5);
  EXPECT_EQ(store->notices(), std::vector<StoreNotice>{StoreNotice::CannotSave}) << "SQLite names no cause";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));

  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  signal(SIGXFSZ, SIG_DFL);
  store->Checkpoint();  // a scene load tries again
  EXPECT_FALSE(store->failing());
  EXPECT_EQ(store->notices(), (std::vector<StoreNotice>{StoreNotice::CannotSave, StoreNotice::SavingAgain}));
  store.reset();
  EXPECT_EQ(OnDisk(file, "LevelNo"), 5);
}

}  // namespace
}  // namespace eng
