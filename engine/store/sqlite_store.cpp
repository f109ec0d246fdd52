#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/atomic_file.h"
#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/store/file_read.h"
#include "engine/store/wal_check.h"

namespace eng {

namespace {

// Marks a file as ours in the SQLite header ("SHVS"), so a foreign database is never taken for a
// save. user_version is the layout version of the table below.
constexpr int kApplicationId = 0x53485653;
constexpr int kLayoutVersion = 1;
// A store being laid out is "<file>.new-XXXXXX" until it is complete.
constexpr const char* kNewStoreInfix = ".new-";

// Resets a statement when a lookup or write is over, whatever the path out.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

// Binds text by length (bytes kept as they are); an empty view may have no data pointer, which
// SQLite would store as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that answers at most one row of one column; `out` gets its text.
int QueryOne(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// SQLite's quick_check: "ok" in its first row when the file is sound, else the first problem.
int QuickCheck(sqlite3* db, std::string& problem) {
  std::string first;
  int rc = QueryOne(db, "PRAGMA quick_check(1)", first);
  if (rc == SQLITE_OK && first != "ok") {
    problem = first.empty() ? "integrity check found a problem" : first;
    // A page it could not read names SQLite's error ("unable to get the page. error code=N"):
    // a disk that failed a read is not a damaged file.
    const std::size_t at = first.find("error code=");
    if (at != std::string::npos) {
      const int code = std::atoi(first.c_str() + at + 11);
      if (code != 0 && (code & 0xff) != SQLITE_CORRUPT && (code & 0xff) != SQLITE_NOTADB) return code;
    }
    return SQLITE_CORRUPT;
  }
  if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
  return rc;
}

// SQLite takes a file shorter than one page for an empty database and would write over it, and
// it resets the log files next to a file that is not a database; so a file that cannot be a
// database is turned away before SQLite opens it. Stores are created whole under another name
// (CreateFile), so an empty "save.db" is damage too: a truncated file, never a new store.
bool LooksLikeDatabase(std::string_view head) {
  constexpr std::size_t kMinPage = 512;
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  return head.size() >= kMinPage && std::memcmp(head.data(), kMagic, sizeof kMagic) == 0;
}

// What the player is told when the disk refuses a write, from the system's own error.
StoreNotice NoticeFor(int rc, int systemErrno) {
  if ((rc & 0xff) == SQLITE_FULL) return StoreNotice::CannotSaveDiskFull;
  if ((rc & 0xff) == SQLITE_READONLY) return StoreNotice::CannotSaveReadOnly;
  switch (systemErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return StoreNotice::CannotSaveDiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return StoreNotice::CannotSaveReadOnly;
    default: return StoreNotice::CannotSave;
  }
}

std::string LayoutSql() {
  return "BEGIN;"
         "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
         "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
         "COMMIT;"
         "PRAGMA journal_mode=WAL;";
}

// Lays out a new store under a temporary name next to `file` and links it into place, never
// over a file that appeared meanwhile. A kill leaves only the temporary, removed at the next
// start (RemoveHalfMadeStores).
bool CreateFile(const std::filesystem::path& file, std::string& error, StoreNotice& notice) {
  std::string temp = file.string() + kNewStoreInfix + "XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    notice = NoticeFor(SQLITE_CANTOPEN, errno);
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* msg = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, LayoutSql().c_str(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg ? msg : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    notice = NoticeFor(rc, db ? sqlite3_system_errno(db) : 0);
  }
  sqlite3_free(msg);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    error = "could not close the new file";
  }
  bool ok = rc == SQLITE_OK;
  if (ok && ::link(temp.c_str(), file.c_str()) != 0) {
    notice = NoticeFor(SQLITE_CANTOPEN, errno);
    error = std::strerror(errno);
    ok = false;
  }
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((temp + suffix).c_str());
  if (ok) SyncFolder(file.parent_path());
  return ok;
}

// Removes what a creation killed half-way left behind (a kill after the link leaves the
// temporary's name beside a sound "save.db", so this runs at every read-write open).
void RemoveHalfMadeStores(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + kNewStoreInfix;
  // Stepped with an error code: a folder that fails a read must not throw into the game.
  std::filesystem::directory_iterator it(file.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kindEc;
    if (name.rfind(prefix, 0) == 0 && it->is_regular_file(kindEc)) std::filesystem::remove(it->path(), kindEc);
  }
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& file, Access access) {
  OpenResult result;
  sqlite3* db = nullptr;
  auto fail = [&](Failure failure, const std::string& why) {
    if (db) sqlite3_close_v2(db);
    result.failure = failure;
    const char* what = failure == Failure::Damaged    ? " is damaged: "
                       : failure == Failure::CannotRead ? " cannot be read: "
                                                        : " cannot be opened: ";
    result.error = "Save store " + Quoted(file) + what + why;
    return std::move(result);
  };
  // A refusal to write: what the player is told comes from the system's error.
  auto refused = [&](int rc, const std::string& why) {
    result.notice = NoticeFor(rc, db ? sqlite3_system_errno(db) : 0);
    return fail(Failure::CannotOpen, why);
  };

  // An absolute path, so that no name is ever read as ":memory:" or a URI.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) return fail(Failure::CannotOpen, ec.message());
  if (access != Access::ReadWrite) return OpenCopy(file, absolute, access);

  RemoveHalfMadeStores(absolute);
  if (std::filesystem::symlink_status(absolute, ec).type() == std::filesystem::file_type::not_found) {
    std::string why;
    if (!CreateFile(absolute, why, result.notice)) return fail(Failure::CannotOpen, "cannot create it: " + why);
  }
  // Its head is read first: a read error or a FIFO is not damage, and must not reach SQLite
  // (which would take an unreadable file for no database, or wait on a FIFO for ever).
  const FileRead head = ReadSaveFile(absolute, 512);
  if (head.result != FileRead::Result::Read) return fail(Failure::CannotRead, head.error);
  if (!LooksLikeDatabase(head.bytes)) return fail(Failure::Damaged, "it is not a SQLite database");

  int rc = sqlite3_open_v2(absolute.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) return refused(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed its checks, closing must not fold the log into it: a damaged file
  // is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.notice = StoreNotice::CannotSaveReadOnly;
    return fail(Failure::CannotOpen, "the file is read-only");
  }
  // Another process (a tool) may hold the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);

  // Reading first: this also replays a write-ahead log left by a killed process. Anything but
  // damage here is the disk refusing (no room for the shared-memory file, a read-only folder,
  // an I/O error): the caller reads a copy instead, which tells a read error from a write one.
  std::string problem;
  rc = QuickCheck(db, problem);
  if (IsDamage(rc)) return fail(Failure::Damaged, problem);
  if (rc != SQLITE_OK) return refused(rc, problem);

  std::string mode;
  rc = QueryOne(db, "PRAGMA journal_mode=WAL", mode);
  if (IsDamage(rc)) return fail(Failure::Damaged, sqlite3_errmsg(db));
  if (rc != SQLITE_OK) return refused(rc, sqlite3_errmsg(db));
  if (mode != "wal")
    LogWarning("Save store " + Quoted(file) + ": write-ahead log not available, using journal mode " + mode);
  // See the header for what NORMAL keeps through a crash and a power cut: a commit never
  // waits for the disk, a checkpoint does, and checkpoints are the engine's to place.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return refused(rc, sqlite3_errmsg(db));

  std::unique_ptr<SqliteStore> store = Adopt(db, file, false, result);
  db = nullptr;
  if (!store) return result;
  sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // In place of SQLite's automatic checkpoint (it would run inside a commit): the log's length
  // is noted after each commit and a long log asks the engine for a checkpoint.
  sqlite3_wal_hook(store->db_, &SqliteStore::OnLogWritten, store.get());
  result.store = std::move(store);
  return result;
}

SqliteStore::OpenResult SqliteStore::OpenCopy(const std::filesystem::path& file, const std::filesystem::path& absolute,
                                              Access access) {
  OpenResult result;
  auto fail = [&](Failure failure, const std::string& why) {
    result.failure = failure;
    result.error = "Save store " + Quoted(file) + (failure == Failure::Damaged ? " is damaged: " : " cannot be read: ") + why;
    return std::move(result);
  };
  FileRead main = ReadSaveFile(absolute);
  if (main.result == FileRead::Result::Missing) return fail(Failure::CannotOpen, "there is no such file");
  if (main.result != FileRead::Result::Read) return fail(Failure::CannotRead, main.error);
  if (!LooksLikeDatabase(main.bytes)) return fail(Failure::Damaged, "it is not a SQLite database");
  const FileRead log = ReadSaveFile(absolute.string() + "-wal");
  if (log.result == FileRead::Result::NotAFile || log.result == FileRead::Result::Failed)
    return fail(Failure::CannotRead, "its log cannot be read: " + log.error);
  // What SQLite would read: the log's commits replayed over the file. A log it would not use
  // (a header of another page size, say) is left out the same way.
  ApplyLog(main.bytes, log.bytes);
  // The copy has no log of its own: its header says so (a rollback journal's file format).
  main.bytes[18] = main.bytes[19] = 1;

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
  auto* image = static_cast<unsigned char*>(rc == SQLITE_OK ? sqlite3_malloc64(main.bytes.size()) : nullptr);
  if (!image) {
    sqlite3_close_v2(db);
    return fail(Failure::CannotOpen, "no memory for a copy");
  }
  std::memcpy(image, main.bytes.data(), main.bytes.size());
  rc = sqlite3_deserialize(db, "main", image, sqlite3_int64(main.bytes.size()), sqlite3_int64(main.bytes.size()),
                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return fail(Failure::CannotOpen, sqlite3_errstr(rc));
  }
  sqlite3_extended_result_codes(db, 1);
  std::string problem;
  rc = QuickCheck(db, problem);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return fail(IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen, problem);
  }
  std::unique_ptr<SqliteStore> store = Adopt(db, file, true, result);
  if (!store) return result;
  store->retryFile_ = access == Access::CopyUntilWritable;
  result.store = std::move(store);
  return result;
}

std::unique_ptr<SqliteStore> SqliteStore::Adopt(sqlite3* db, const std::filesystem::path& file, bool readOnly,
                                                OpenResult& result) {
  auto fail = [&](int rc, const std::string& why) {
    sqlite3_close_v2(db);
    result.failure = IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen;
    result.error = "Save store " + Quoted(file) + (IsDamage(rc) ? " is damaged: " : " cannot be read: ") + why;
    return nullptr;
  };
  std::string appId, version, tables;
  int rc = SQLITE_OK;
  if ((rc = QueryOne(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryOne(db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryOne(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
    return fail(rc, sqlite3_errmsg(db));

  // Every store is laid out before it gets its name, so one without the table lost it.
  if (tables == "0") return fail(SQLITE_CORRUPT, "it holds no save table");
  if (appId != std::to_string(kApplicationId))
    return fail(SQLITE_CORRUPT, "it is a SQLite database of another program, not a save store");
  // A flipped bit or a build from elsewhere: either way this build cannot read it, so it is
  // kept aside like damage rather than leaving every later session without saves.
  if (version != std::to_string(kLayoutVersion)) return fail(SQLITE_CORRUPT, "unknown save layout version " + version);

  std::unique_ptr<SqliteStore> store(new SqliteStore(db, file, readOnly));
  std::string why;
  if (!store->Prepare(why)) {
    result.failure = Failure::Damaged;
    result.error = "Save store " + Quoted(file) + " is damaged: " + why;
    return nullptr;
  }
  rc = store->Load(why);
  if (rc != SQLITE_OK) {
    result.failure = IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen;
    result.error = "Save store " + Quoted(file) + (IsDamage(rc) ? " is damaged: " : " cannot be read: ") + why;
    return nullptr;
  }
  return store;
}

namespace {

// Equal, floats bit for bit (a saved NaN is the same NaN).
bool SameValues(const BufferedStore::Values& a, const BufferedStore::Values& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first || x.second.index() != y.second.index()) return false;
    if (const float* f = std::get_if<float>(&x.second))
      return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(y.second));
    return x.second == y.second;
  });
}

}  // namespace

bool SqliteStore::Reconnect() {
  if (!retryFile_) return false;
  OpenResult opened = Open(file_, Access::ReadWrite);
  if (!opened.store) return false;  // not yet: the next checkpoint tries again
  SqliteStore& other = *opened.store;
  if (!SameValues(other.held(), held())) {
    // Someone else wrote it meanwhile: this session's changes are not put over theirs.
    LogWarning(Where() + " changed on disk while it could not be saved; this session stays unsaved");
    retryFile_ = false;
    return false;
  }
  std::swap(db_, other.db_);
  std::swap(begin_, other.begin_);
  std::swap(set_, other.set_);
  std::swap(commit_, other.commit_);
  std::swap(readOnly_, other.readOnly_);  // the copy closes as read-only, writing nothing
  sqlite3_wal_hook(db_, &SqliteStore::OnLogWritten, this);
  retryFile_ = false;
  return true;
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path file, bool readOnly)
    : db_(db), file_(std::move(file)), readOnly_(readOnly) {}

SqliteStore::~SqliteStore() {
  // Last chance for sets that could not land earlier (the disk may have room again).
  if (retryFile_) Reconnect();
  if (!readOnly_) WriteBeforeClosing();
  sqlite3_finalize(begin_);
  sqlite3_finalize(set_);
  sqlite3_finalize(commit_);
  sqlite3_close_v2(db_);
}

bool SqliteStore::Prepare(std::string& error) {
  // Kept for the store's life: a commit is then binds and steps, no SQL parsing.
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&set_,
       "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&commit_, "COMMIT"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

int SqliteStore::Load(std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const auto* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    std::string key(keyText ? keyText : "", std::size_t(sqlite3_column_bytes(stmt, 0)));
    const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
    const bool isNumber = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
    // Only this store writes the file, but an edited row must neither wrap around nor stop the
    // game: it reads as missing.
    switch (sqlite3_column_int(stmt, 1)) {
      case int(Type::Int):
        if (isNumber && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
          Hold(std::move(key), std::int32_t(number));
          continue;
        }
        break;
      case int(Type::Float):
        if (isNumber && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) {
          Hold(std::move(key), std::bit_cast<float>(std::uint32_t(number)));
          continue;
        }
        break;
      case int(Type::String): {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
        Hold(std::move(key), std::string(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, 2))));
        continue;
      }
      default: break;
    }
    LogWarning("Saved value \"" + key + "\" in " + Quoted(file_) + " is damaged; it reads as its default");
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  sqlite3_finalize(stmt);
  return rc;
}

bool SqliteStore::LogLong() const { return logPages_ >= kLogPagesBeforeCheckpoint; }

void SqliteStore::SyncLog() {
  if (readOnly_) return;
  // What synchronous=FULL does after a commit, here between frames: the log file itself synced.
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods ||
      log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK)
    LogWarning("Save store " + Quoted(file_) + ": could not sync the log");
}

int SqliteStore::OnLogWritten(void* self, sqlite3*, const char*, int pages) {
  static_cast<SqliteStore*>(self)->logPages_ = pages;
  return SQLITE_OK;
}

std::string SqliteStore::Where() const { return "Save store " + Quoted(file_); }

void SqliteStore::FoldLog() {
  if (readOnly_) return;
  int logPages = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  if (rc != SQLITE_OK) {
    LogWarning("Save store " + Quoted(file_) + ": checkpoint failed: " + sqlite3_errmsg(db_));
    return;
  }
  if (copied == logPages) StartLog();
}

void SqliteStore::StartLog() {
  // The first commit into a new or folded log starts it over and syncs its header (so that a
  // power cut cannot mix old and new pages). That commit is made here, at a checkpoint and so
  // outside any frame: it rewrites the layout version with the same number, changing nothing.
  const std::string sql = "PRAGMA user_version=" + std::to_string(kLayoutVersion);
  sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);  // a failure shows at the next commit
}

void SqliteStore::NoteRefusal() {
  // Read before the statement's reset or a rollback replaces the system's error.
  refusalNotice_ = NoticeFor(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
}

bool SqliteStore::Step(sqlite3_stmt* stmt, std::string& error) {
  ResetOnExit reset{stmt};
  if (sqlite3_step(stmt) == SQLITE_DONE) return true;
  if (error.empty()) error = sqlite3_errmsg(db_);
  NoteRefusal();
  return false;
}

bool SqliteStore::Write(const Values& changes, std::string& refusal) {
  std::string error;
  bool ok = !readOnly_;
  if (!ok) error = "the file is open read-only";
  if (ok) ok = Step(begin_, error);
  if (ok) {
    for (const auto& [key, value] : changes) {
      ResetOnExit reset{set_};
      BindText(set_, 1, key);
      switch (value.index()) {
        case 0:
          sqlite3_bind_int(set_, 2, int(Type::Int));
          sqlite3_bind_int64(set_, 3, std::get<std::int32_t>(value));
          break;
        case 1:
          sqlite3_bind_int(set_, 2, int(Type::Float));
          sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(std::get<float>(value)));
          break;
        default:
          sqlite3_bind_int(set_, 2, int(Type::String));
          BindText(set_, 3, std::get<std::string>(value));
          break;
      }
      if (sqlite3_step(set_) != SQLITE_DONE) {
        error = "\"" + key + "\": " + sqlite3_errmsg(db_);
        NoteRefusal();
        ok = false;
        break;
      }
    }
    if (ok) ok = Step(commit_, error);
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  } else {
    refusalNotice_ = StoreNotice::CannotSaveReadOnly;
  }
  if (!ok) refusal = Where() + ": could not save (" + error + ")";
  return ok;
}

bool SqliteStore::CheckIntegrity() const {
  std::string problem;
  if (QuickCheck(db_, problem) == SQLITE_OK) return true;
  LogError("Save store " + Quoted(file_) + " fails its integrity check: " + problem);
  return false;
}

}  // namespace eng
