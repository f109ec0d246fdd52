/*
 * Checks how a save folder is opened when its file is new, damaged, unwritable or left behind by a
 * killed process. The helpers build real SQLite files and break them at chosen bytes; each test
 * then runs OpenSaveStore on the folder and looks at the store it got, the log lines or notices,
 * and the files now on disk. A dynamic_cast tells a store that saves to a file from the in-memory
 * fallback. Files must be damaged while no store has them open, and their bytes read before
 * OpenSaveStore moves them.
 */
#include "engine/store/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <functional>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::ReadBytes;
using eng::testing::TempDir;
using eng::testing::WriteBytes;

// Lists the files moved aside in `dir`. With no suffix the "-wal" and "-shm" companions are left
// out, so a damaged save moved together with its log still counts as one; with "-wal" only the
// moved logs are listed. Directory order is unspecified, so callers take element 0 only after
// asserting that the size is 1.
std::vector<std::filesystem::path> Aside(const std::filesystem::path& dir, const std::string& suffix = "") {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("save.db.damaged-") && (suffix.empty() ? !companion : name.ends_with(suffix)))
      out.push_back(e.path());
  }
  return out;
}

// A real save of a few hundred kilobytes, closed cleanly, so it can be damaged in various ways.
std::string MakeSaveBytes(const std::filesystem::path& file) {
  {
    auto r = SqliteStore::Open(file);
    EXPECT_TRUE(r.store) << r.error;
    for (int i = 0; i < 3000; ++i) r.store->SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
  }
  // Read only after the block above has destroyed the store: by then the log is folded in and the
  // main file alone holds all 3000 entries.
  return ReadBytes(file);
}

TEST(SaveStore, CreatesTheFolderAndAFileStore) {
  TempDir dir;
  const auto dataDir = dir / "nested/data";
  LogCapture log;
  {
    auto store = OpenSaveStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    store->SetInt("LevelNo", 3);
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db"));
  // A second store reads the value back, so it must have come from the file and not from the first
  // store's memory.
  EXPECT_EQ(OpenSaveStore(dataDir)->GetInt("LevelNo"), 3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SaveStore, KeepsADamagedFileAsideAndStartsAFreshStore) {
  const struct {
    const char* name;
    std::function<std::string(const std::filesystem::path&)> damage;  // writes save.db, answers its bytes
  } cases[] = {
      {"text garbage",
       [](const std::filesystem::path& f) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "LevelNo=12 Coin=400 this is not a database\n";
         WriteBytes(f, text);
         return text;
       }},
      {"a lone byte", [](const std::filesystem::path& f) { WriteBytes(f, "x"); return std::string("x"); }},
      {"truncated to half",
       [](const std::filesystem::path& f) {
         std::string bytes = MakeSaveBytes(f);
         // The header survives the cut and still states the full page count, which the halved file
         // no longer has.
         bytes.resize(bytes.size() / 2);
         WriteBytes(f, bytes);
         return bytes;
       }},
      {"pages overwritten",
       [](const std::filesystem::path& f) {
         std::string bytes = MakeSaveBytes(f);
         // Overwrites the second to fourth pages of 4096 bytes. The first page, with the header,
         // stays intact, so the file still looks like a database from its start.
         for (std::size_t i = 4096; i < 4 * 4096; ++i) bytes[i] = char(i * 31 % 251);
         WriteBytes(f, bytes);
         return bytes;
       }},
      {"header overwritten",
       [](const std::filesystem::path& f) {
         std::string bytes = MakeSaveBytes(f);
         // The first 100 bytes are SQLite's database header; the pages after it are untouched.
         for (std::size_t i = 0; i < 100; ++i) bytes[i] = '\xee';
         WriteBytes(f, bytes);
         return bytes;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "save.db";
    const std::string original = c.damage(file);
    LogCapture log;
    {
      auto store = OpenSaveStore(dir.path());
      auto errors = log.Find(LogLevel::Error, file.string());
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];

      auto aside = Aside(dir.path());
      ASSERT_EQ(aside.size(), 1u);
      // The error has to name the new path as well, so that the kept copy can be found from the
      // log alone.
      EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
      EXPECT_EQ(ReadBytes(aside[0]), original);

      ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
      EXPECT_EQ(store->GetInt("LevelNo", 0), 0);
      // "key1" was in the saves built by MakeSaveBytes, so getting the default shows that the new
      // store starts empty and takes over no remains of the damaged file.
      EXPECT_EQ(store->GetString("key1", "none"), "none");
      store->SetInt("Coin", 77);
    }
    // Drops the damage error, so that the last check covers the second open only: a replaced save
    // must open without a word.
    log.Clear();
    EXPECT_EQ(OpenSaveStore(dir.path())->GetInt("Coin"), 77);
    EXPECT_TRUE(log.Lines().empty());
  }
}

// Leaves a save whose last commit is only in its write-ahead log, as after a killed process,
// with the main file's middle pages damaged.
void MakeDamagedSaveWithLog(const std::filesystem::path& file) {
  std::string bytes = MakeSaveBytes(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Closing the last connection normally folds the log into the main file and deletes it. This
  // switch keeps the "-wal" file, which the two checks after the close rely on.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO entries VALUES ('late', 0, 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
  ASSERT_EQ(ReadBytes(file), bytes);  // the log was not folded in
  // Zeroes 20 pages from byte 81920 up to 163840. The 3000 values of 100 characters take more than
  // 300000 bytes, so the range lies inside the file.
  for (std::size_t i = 20 * 4096; i < 40 * 4096; ++i) bytes[i] = '\0';
  WriteBytes(file, bytes);
}

TEST(SaveStore, MovesTheLogFilesAsideWithTheDamagedFile) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"not a database",
       [](const std::filesystem::path& f) {
         WriteBytes(f, std::string(5000, '#'));
         WriteBytes(f.string() + "-wal", "old log");
         WriteBytes(f.string() + "-shm", "old index");
       }},
      {"damaged database with a log", MakeDamagedSaveWithLog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "save.db";
    c.make(file);
    // Taken before the open, which moves these files and may create new ones under the same names.
    const std::string main = ReadBytes(file), wal = ReadBytes(file.string() + "-wal");
    LogCapture log;
    auto store = OpenSaveStore(dir.path());
    ASSERT_EQ(Aside(dir.path()).size(), 1u);
    const std::string aside = Aside(dir.path())[0].string();
    EXPECT_EQ(ReadBytes(aside), main);
    // SQLite finds a log by the database's name plus "-wal", so the moved pair must keep matching
    // names to remain readable together.
    EXPECT_EQ(ReadBytes(aside + "-wal"), wal);
    // The fresh store may have a log of its own under this name, so the file's existence alone
    // proves nothing; only the old content must be gone.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") &&
                 ReadBytes(file.string() + "-wal") == wal);  // the fresh store does not replay it
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetInt("late", -1), -1);
    store->SetInt("Coin", 1);
    EXPECT_EQ(store->GetInt("Coin"), 1);
  }
}

// Both moves start from the same name in quick succession, so the chosen target must differ even
// when nothing but the earlier copy sets them apart.
TEST(SaveStore, NeverOverwritesAnEarlierDamagedFile) {
  TempDir dir;
  const auto file = dir / "save.db";
  LogCapture log;
  WriteBytes(file, "first");
  auto a = MoveDamagedFileAside(file);
  WriteBytes(file, "second");
  auto b = MoveDamagedFileAside(file);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(ReadBytes(*a), "first");
  EXPECT_EQ(ReadBytes(*b), "second");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SaveStore, FallsBackToMemoryWhenNoFileCanBeWritten) {
  TempDir dir;
  WriteBytes(dir / "a-file", "x");
  std::filesystem::create_directories(dir / "folder-as-file" / "save.db");
  // The first folder cannot be created because its parent is a regular file; the second exists,
  // but a directory stands where save.db should be.
  const std::filesystem::path cases[] = {dir / "a-file" / "data", dir / "folder-as-file"};
  for (const auto& dataDir : cases) {
    SCOPED_TRACE(dataDir.string());
    LogCapture log;
    auto store = OpenSaveStore(dataDir);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "progress will not be saved"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, dataDir.string()));
    store->SetInt("Coin", 5);
    EXPECT_EQ(store->GetInt("Coin"), 5);
  }
  // Not damage: nothing was moved aside.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder-as-file" / "save.db"));
  EXPECT_TRUE(Aside(dir / "folder-as-file").empty());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A store whose last commits are only in its log, as a killed game leaves it: "LevelNo" 3 was
// checkpointed into the main file, 9 is in the log.
void MakeSaveWithLog(const std::filesystem::path& file) {
  // The writing is done in a child process because _exit runs no destructors: the store is never
  // closed and its log never folded in. The parent waits for the child, so nobody has the file
  // open when the caller goes on.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto r = SqliteStore::Open(file);
    if (!r.store) _exit(2);
    r.store->SetInt("LevelNo", 3);
    r.store->Checkpoint();
    // Each set outside a transaction is its own commit and adds at least one frame to the log.
    // "LevelNo" 9 is written last, behind all of them, so damage to an early frame also loses the
    // 9 and leaves the checkpointed 3.
    for (int i = 0; i < 40; ++i) r.store->SetString("pad" + std::to_string(i), std::string(2000, 'p'));
    r.store->SetInt("LevelNo", 9);
    _exit(0);  // no close: the log stays as it is
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // More than 40960 bytes, so the damage that other tests do at offsets up to 21632 falls well
  // inside the log.
  ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 4096u * 10);
}

void Resize(const std::filesystem::path& file, std::uintmax_t size) { std::filesystem::resize_file(file, size); }

bool Raised(const Store& store, StoreNotice n) {
  return std::find(store.notices().begin(), store.notices().end(), n) != store.notices().end();
}

// The copy a full disk or a read-only folder is read through holds what SQLite would read.
TEST(SaveStore, ACopyInMemoryReadsTheCommitsOfTheLog) {
  TempDir dir;
  const auto file = dir / "save.db";
  MakeSaveWithLog(file);
  const std::string main = ReadBytes(file), log = ReadBytes(file.string() + "-wal");
  auto copy = SqliteStore::Open(file, SqliteStore::Access::ReadOnly);
  ASSERT_TRUE(copy.store) << copy.error;
  EXPECT_EQ(copy.store->GetInt("LevelNo"), 9);
  EXPECT_EQ(copy.store->GetString("pad39").size(), 2000u);
  // Closed before the files are compared, so a write made on closing would show up too.
  copy.store.reset();
  EXPECT_EQ(ReadBytes(file), main);
  EXPECT_EQ(ReadBytes(file.string() + "-wal"), log);
}

TEST(SaveStore, KeepsEveryDamagedFileAsideAndRaisesTheNotice) {
  // `levelNo` is 3 where only the log is damaged and the main file still has its checkpoint, and 0
  // where the store has to start afresh.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    int levelNo;  // what the opened store reads afterwards
  } cases[] = {
      {"an empty save.db", [](const auto& f) { WriteBytes(f, ""); }, 0},
      {"an unknown layout version",
       [](const auto& f) {
         { SqliteStore::Open(f).store->SetInt("LevelNo", 4); }
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version=77", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       0},
      {"a log without its store",
       [](const auto& f) {
         MakeSaveWithLog(f);
         std::filesystem::remove(f);
       },
       0},
      {"a garbled log header: the checkpointed state is read",
       [](const auto& f) {
         MakeSaveWithLog(f);
         std::string log = ReadBytes(f.string() + "-wal");
         // Byte 17 lies in the log's 32-byte header, which carries a checksum over its fields, so
         // one changed byte invalidates the header.
         log[17] ^= 0x5a;
         WriteBytes(f.string() + "-wal", log);
       },
       3},
      {"a log cut inside a frame", [](const auto& f) {
         MakeSaveWithLog(f);
         // A log is a 32-byte header followed by frames of 24 + 4096 bytes. 32 + 5 * 4120 + 1000 =
         // 21632 keeps five whole frames and 1000 bytes of the sixth, an end that is no multiple
         // of 4096.
         Resize(f.string() + "-wal", 32 + 5 * (24 + 4096) + 1000);
       },
       3},
      {"a garbled frame in the middle of the log", [](const auto& f) {
         MakeSaveWithLog(f);
         std::string log = ReadBytes(f.string() + "-wal");
         // Flips one bit at 32 + 2 * 4120 + 500 = 8772, which is byte 476 of the page in the third
         // frame. Frame checksums build on one another, so SQLite accepts nothing from there on.
         log[32 + 2 * (24 + 4096) + 500] ^= 0x01;
         WriteBytes(f.string() + "-wal", log);
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "save.db";
    c.make(file);
    LogCapture log;
    auto store = OpenSaveStore(dir.path());
    EXPECT_TRUE(Raised(*store, StoreNotice::DamagedCopyKept));
    EXPECT_FALSE(Raised(*store, StoreNotice::CannotSave));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "save.db.damaged-"));
    const auto mains = Aside(dir.path()), logs = Aside(dir.path(), "-wal");
    // Either kind counts: a log without its store, for one, has no main file to move.
    EXPECT_EQ(mains.size() + logs.size() > 0, true);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetInt("LevelNo"), c.levelNo);
    store->SetInt("Coin", 12);
    store.reset();
    EXPECT_EQ(OpenSaveStore(dir.path())->GetInt("Coin"), 12) << "the store saves again";
  }
}

TEST(SaveStore, TheLogTailsAKillLeavesAreNotDamage) {
  // SQLite writes a frame's header and page apart: a kill between them leaves one more header;
  // a kill inside the page's write cuts it where a page of the page cache ends.
  const struct {
    const char* name;
    bool cutAtCachePage;
  } cases[] = {{"a frame header alone", false}, {"a header and part of its page", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "save.db";
    MakeSaveWithLog(file);
    std::string log = ReadBytes(file.string() + "-wal");
    const std::size_t frames = (log.size() - 32) / (24 + 4096);
    ASSERT_EQ(log.size(), 32 + frames * (24 + 4096));
    std::string tail = log.substr(32, 24 + 4096);  // a frame of this log, as the next one
    // Rounds the end of the added header up to the next multiple of 4096, so the header is always
    // whole and the page is cut at a cache page's end. With 41 frames the log has 168952 bytes;
    // the end becomes 172032 and `keep` 3080. The result lies between 24 and 4119, always short of
    // a full frame.
    const std::size_t keep = c.cutAtCachePage ? (log.size() + 24 + 4095) / 4096 * 4096 - log.size() : 24;
    ASSERT_LT(keep, tail.size());
    WriteBytes(file.string() + "-wal", log + tail.substr(0, keep));
    LogCapture log2;
    auto store = OpenSaveStore(dir.path());
    EXPECT_TRUE(store->notices().empty());
    // The whole frames before the tail still count, so the last commit is read and not the
    // checkpointed 3.
    EXPECT_EQ(store->GetInt("LevelNo"), 9);
    EXPECT_TRUE(Aside(dir.path()).empty());
    EXPECT_TRUE(Aside(dir.path(), "-wal").empty());
  }
}

}  // namespace
}  // namespace eng
