#pragma once
// The native save store: one SQLite file, one row per key, every set committed at once.
//
// Table `entries(key TEXT PRIMARY KEY, type INTEGER, value)`: type 0 = int (value INTEGER),
// 1 = float (value INTEGER holding the float's 32 bit pattern, so every float, NaN and -0
// included, comes back bit for bit), 2 = string (value TEXT, any bytes).
//
// Errors never throw into the game: Open reports failure in its result, and a set that SQLite
// refuses (disk full, say) is logged as an error naming the file and the key.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public Store {
 public:
  enum class Failure {
    None,
    Damaged,     // not a SQLite database, fails the integrity check, or not a save store
    CannotOpen,  // the file cannot be opened or written (missing folder, permissions, ...)
  };

  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // set exactly when failure is None
    Failure failure = Failure::None;
    std::string error;  // one line naming the file and the reason
  };

  // Opens or creates the store file. Never throws.
  static OpenResult Open(const std::filesystem::path& file);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  std::optional<StoreType> TypeOf(std::string_view key) const override;

  const std::filesystem::path& File() const { return file_; }
  // SQLite's quick integrity check; false (with a logged error) when the file is damaged.
  bool CheckIntegrity() const;

 private:
  enum class Type { Int = 0, Float = 1, String = 2 };

  SqliteStore(sqlite3* db, std::filesystem::path file);
  bool Prepare(std::string& error);
  // Runs the lookup; true when the key holds a value of the wanted type (left on the row).
  bool Find(std::string_view key, Type want) const;
  // Runs the lookup; the stored type number when the key is there (the row is left on the statement).
  std::optional<int> Lookup(std::string_view key) const;
  void Finish(sqlite3_stmt* stmt, std::string_view key, const char* what) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  // Kept for the store's life: a set is then one bind + step, no SQL parsing.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
};

}  // namespace eng
