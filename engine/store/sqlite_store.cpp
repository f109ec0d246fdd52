#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/log/log.h"

namespace eng {

namespace {

// Marks a file as ours in the SQLite header ("SHVS"), so a foreign database is never taken for a
// save. user_version is the layout version of the table below.
constexpr int kApplicationId = 0x53485653;
constexpr int kLayoutVersion = 1;

std::string Quoted(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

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
    return SQLITE_CORRUPT;
  }
  if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
  return rc;
}

// SQLite takes a file shorter than one page for an empty database and would write over it, and
// it resets the log files next to a file that is not a database; so a file that cannot be a
// database is turned away before SQLite opens it. Empty is fine: that is a new store.
bool LooksLikeDatabase(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // missing, or unreadable: SQLite reports that itself
  constexpr std::size_t kMinPage = 512;
  char head[kMinPage];
  in.read(head, kMinPage);
  std::streamsize got = in.gcount();
  if (got == 0) return true;
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  return got == std::streamsize(kMinPage) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& file) {
  OpenResult result;
  sqlite3* db = nullptr;
  auto fail = [&](Failure failure, const std::string& why) {
    if (db) sqlite3_close_v2(db);
    result.failure = failure;
    result.error = (failure == Failure::Damaged ? "Save store " + Quoted(file) + " is damaged: "
                                                : "Save store " + Quoted(file) + " cannot be opened: ") +
                   why;
    return std::move(result);
  };

  // An absolute path, so that no name is ever read as ":memory:" or a URI.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) return fail(Failure::CannotOpen, ec.message());
  if (!LooksLikeDatabase(absolute)) return fail(Failure::Damaged, "it is not a SQLite database");

  int rc = sqlite3_open_v2(absolute.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(Failure::CannotOpen, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed its checks, closing must not fold the log into it: a damaged file
  // is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure::CannotOpen, "the file is read-only");
  // Another process (a tool) may hold the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);

  // Reading first: this also replays a write-ahead log left by a killed process.
  std::string problem;
  rc = QuickCheck(db, problem);
  if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen, problem);

  std::string mode;
  rc = QueryOne(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen, sqlite3_errmsg(db));
  if (mode != "wal")
    LogWarning("Save store " + Quoted(file) + ": write-ahead log not available, using journal mode " + mode);
  // With the write-ahead log, synchronous=NORMAL commits by appending to the log with write()
  // and syncs only at checkpoints. Once a set returns, its commit is in the OS, so killing the
  // process (SIGKILL, a crash) never loses it, and the log's checksums keep the file sound.
  // Only a power cut can drop the last few commits, and even then the file stays consistent.
  // FULL would add an fsync to every set, far too slow for a write per board change.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(Failure::CannotOpen, sqlite3_errmsg(db));

  std::string appId, version, tables;
  if ((rc = QueryOne(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryOne(db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryOne(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
    return fail(IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen, sqlite3_errmsg(db));

  if (tables == "0") {
    // A new (or empty) file: lay it out in one transaction.
    const std::string create =
        "BEGIN;"
        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
        "COMMIT;";
    char* msg = nullptr;
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
      std::string why = msg ? msg : sqlite3_errstr(rc);
      sqlite3_free(msg);
      return fail(IsDamage(rc) ? Failure::Damaged : Failure::CannotOpen, why);
    }
  } else if (appId != std::to_string(kApplicationId)) {
    return fail(Failure::Damaged, "it is a SQLite database of another program, not a save store");
  } else if (version != std::to_string(kLayoutVersion)) {
    // Probably written by a newer build: never treat as damage, so nothing is moved aside.
    return fail(Failure::CannotOpen, "unknown save layout version " + version);
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(db, file));
  db = nullptr;  // owned by the store from here on
  std::string why;
  if (!store->Prepare(why)) {
    result.failure = Failure::Damaged;
    result.error = "Save store " + Quoted(file) + " is damaged: " + why;
    return result;
  }
  sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.store = std::move(store);
  return result;
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(has_);
  sqlite3_close_v2(db_);
}

bool SqliteStore::Prepare(std::string& error) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT type, value FROM entries WHERE key = ?1"},
      {&set_,
       "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&has_, "SELECT 1 FROM entries WHERE key = ?1"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

std::optional<int> SqliteStore::Lookup(std::string_view key) const {
  BindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) return sqlite3_column_int(get_, 0);
  if (rc != SQLITE_DONE)
    LogError("Save store " + Quoted(file_) + ": could not read \"" + std::string(key) + "\": " +
             sqlite3_errmsg(db_));
  return std::nullopt;
}

bool SqliteStore::Find(std::string_view key, Type want) const { return Lookup(key) == int(want); }

int SqliteStore::GetInt(std::string_view key, int def) const {
  ResetOnExit reset{get_};
  if (!Find(key, Type::Int)) return def;
  sqlite3_int64 v = sqlite3_column_int64(get_, 1);
  // Only this store writes the file, but an edited file must not wrap around.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return def;
  return int(v);
}

float SqliteStore::GetFloat(std::string_view key, float def) const {
  ResetOnExit reset{get_};
  if (!Find(key, Type::Float)) return def;
  sqlite3_int64 bits = sqlite3_column_int64(get_, 1);
  if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return def;
  return std::bit_cast<float>(std::uint32_t(bits));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) const {
  ResetOnExit reset{get_};
  if (!Find(key, Type::String)) return std::string(def);
  const void* text = sqlite3_column_blob(get_, 1);
  int size = sqlite3_column_bytes(get_, 1);
  return text ? std::string(static_cast<const char*>(text), std::size_t(size)) : std::string();
}

bool SqliteStore::HasKey(std::string_view key) const {
  ResetOnExit reset{has_};
  BindText(has_, 1, key);
  int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    LogError("Save store " + Quoted(file_) + ": could not read \"" + std::string(key) + "\": " +
             sqlite3_errmsg(db_));
  return rc == SQLITE_ROW;
}

std::optional<StoreType> SqliteStore::TypeOf(std::string_view key) const {
  ResetOnExit reset{get_};
  switch (Lookup(key).value_or(-1)) {
    case int(Type::Int): return StoreType::Int;
    case int(Type::Float): return StoreType::Float;
    case int(Type::String): return StoreType::String;
    default: return std::nullopt;  // missing, or a type this build does not write
  }
}

std::vector<std::string> SqliteStore::Keys() const {
  std::vector<std::string> keys;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key FROM entries ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) {
    LogError("Save store " + Quoted(file_) + ": could not list keys: " + sqlite3_errmsg(db_));
    return keys;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    const int size = sqlite3_column_bytes(stmt, 0);
    keys.emplace_back(reinterpret_cast<const char*>(text), std::size_t(size));
  }
  sqlite3_finalize(stmt);
  return keys;
}

void SqliteStore::Finish(sqlite3_stmt* stmt, std::string_view key, const char* what) const {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE)
    LogError("Save store " + Quoted(file_) + ": could not write " + what + " \"" + std::string(key) +
             "\": " + sqlite3_errmsg(db_));
}

void SqliteStore::SetInt(std::string_view key, int value) {
  ResetOnExit reset{set_};
  BindText(set_, 1, key);
  sqlite3_bind_int(set_, 2, int(Type::Int));
  sqlite3_bind_int64(set_, 3, value);
  Finish(set_, key, "int");
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  ResetOnExit reset{set_};
  BindText(set_, 1, key);
  sqlite3_bind_int(set_, 2, int(Type::Float));
  sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(value));
  Finish(set_, key, "float");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  ResetOnExit reset{set_};
  BindText(set_, 1, key);
  sqlite3_bind_int(set_, 2, int(Type::String));
  BindText(set_, 3, value);
  Finish(set_, key, "string");
}

bool SqliteStore::CheckIntegrity() const {
  std::string problem;
  if (QuickCheck(db_, problem) == SQLITE_OK) return true;
  LogError("Save store " + Quoted(file_) + " fails its integrity check: " + problem);
  return false;
}

}  // namespace eng
