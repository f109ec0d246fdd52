#include "engine/store/save_store.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <system_error>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/store/file_read.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/wal_check.h"

namespace eng {

namespace {

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::unique_ptr<Store> Unsaved(const std::string& why, StoreNotice notice = StoreNotice::CannotSave) {
  LogError(why + "; progress will not be saved this session");
  auto store = std::make_unique<MemoryStore>();
  store->Notify(notice);
  return store;
}

// The saved game could not be read (a disk error, a FIFO or folder in its place): it is left
// exactly as it is for the next start, and this session plays unsaved.
std::unique_ptr<Store> Unreadable(const std::string& why) {
  LogError(why + "; it is left as it is for the next start, and progress will not be saved this session");
  auto store = std::make_unique<MemoryStore>();
  store->Notify(StoreNotice::CannotRead);
  return store;
}

StoreNotice NoticeForErrno(int error) {
  if (error == ENOSPC || error == EDQUOT) return StoreNotice::CannotSaveDiskFull;
  if (error == EROFS || error == EACCES || error == EPERM) return StoreNotice::CannotSaveReadOnly;
  return StoreNotice::CannotSave;
}

}  // namespace

namespace {

// "<file>.damaged-<UTC time>", with "-2", "-3", ... when taken (companions included).
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path target = base;
  for (int n = 2; Exists(target) || Exists(target.string() + "-wal") || Exists(target.string() + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  return target;
}

}  // namespace

std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file) {
  const std::filesystem::path target = AsideName(file);
  std::error_code ec;
  if (Exists(file)) {
    std::filesystem::rename(file, target, ec);
    if (ec) {
      LogError("Could not move damaged save store " + Quoted(file) + " aside: " + ec.message());
      return std::nullopt;
    }
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = file.string() + companion;
    if (!Exists(from)) continue;
    std::filesystem::rename(from, target.string() + companion, ec);
    // The main file is already out of the way, so a stale companion must not stay behind
    // either: the fresh store would try to replay it.
    if (ec) {
      LogError("Could not move " + Quoted(from) + " aside: " + ec.message());
      return std::nullopt;
    }
  }
  return target;
}

std::optional<std::filesystem::path> CopyDamagedFilesAside(const std::filesystem::path& file) {
  const std::filesystem::path target = AsideName(file);
  std::error_code ec;
  for (const char* companion : {"", "-wal"}) {
    const std::filesystem::path from = file.string() + companion;
    if (!Exists(from)) continue;
    std::filesystem::copy_file(from, target.string() + companion, ec);
    if (ec) {
      LogError("Could not keep a copy of " + Quoted(from) + ": " + ec.message());
      return std::nullopt;
    }
  }
  return target;
}

std::unique_ptr<Store> OpenSaveStore(const std::filesystem::path& dataDir) {
  // A file size limit below the store's needs must fail a write (EFBIG, told as a full disk),
  // not kill the game.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec)
    return Unsaved("Cannot create the data folder " + Quoted(dataDir) + ": " + ec.message(), NoticeForErrno(ec.value()));

  const std::filesystem::path file = dataDir / kSaveFileName;
  const std::filesystem::path log = file.string() + "-wal";
  bool damaged = false;

  // A log with no store beside it would be replayed into the fresh store made in its place.
  if (!Exists(file) && std::filesystem::file_size(log, ec) > 0 && !ec) {
    std::optional<std::filesystem::path> aside = MoveDamagedFileAside(file);
    if (!aside) return Unsaved("Save store " + Quoted(file) + " is missing but its log is there, and the log could not be moved aside");
    LogError("Save store " + Quoted(file) + " is missing but its log is there; kept the log as " +
             Quoted(aside->string() + "-wal") + " and started a fresh save store");
    damaged = true;
  }
  // Looked at before SQLite reads the log; the copy is made once the store itself proved sound
  // (a damaged store is moved aside whole, log and all), before anything is written.
  const FileRead logBytes = ReadSaveFile(log);
  if (logBytes.result == FileRead::Result::NotAFile || logBytes.result == FileRead::Result::Failed)
    return Unreadable("Save store " + Quoted(file) + ": its log " + Quoted(log) + " cannot be read: " + logBytes.error);
  const std::optional<std::string> logDamage = FindLogDamage(logBytes.bytes);

  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  if (opened.failure == SqliteStore::Failure::Damaged) {
    std::optional<std::filesystem::path> aside = MoveDamagedFileAside(file);
    if (!aside) return Unsaved(opened.error + "; it could not be moved aside, so no fresh store is made over it");
    LogError(opened.error + "; kept it as " + Quoted(*aside) + " and started a fresh save store");
    damaged = true;
    opened = SqliteStore::Open(file);
  } else if (opened.store && logDamage) {
    // SQLite keeps what the log holds up to the damage; the set is kept as it was found.
    std::optional<std::filesystem::path> copy = CopyDamagedFilesAside(file);
    if (!copy) return Unsaved("Save store " + Quoted(file) + ": " + *logDamage + ", and no copy of it could be kept");
    LogError("Save store " + Quoted(file) + ": " + *logDamage + "; kept a copy as " + Quoted(*copy) +
             " and read what could be read");
    damaged = true;
  }
  if (opened.failure == SqliteStore::Failure::CannotRead) return Unreadable(opened.error);
  std::unique_ptr<Store> store;
  if (opened.store) {
    store = std::move(opened.store);
  } else {
    // Not writable (a full disk, a read-only folder or file, ...): the saved game still plays,
    // from a copy read without writing anything, and is saved once the disk lets it.
    SqliteStore::OpenResult copy = SqliteStore::Open(file, SqliteStore::Access::CopyUntilWritable);
    if (copy.failure == SqliteStore::Failure::CannotRead) return Unreadable(copy.error);
    if (copy.store) {
      copy.store->ReportCannotSave(opened.error + "; playing the saved game without saving, trying again at each checkpoint",
                                   opened.notice);
      store = std::move(copy.store);
    } else if (copy.failure == SqliteStore::Failure::Damaged) {
      // Damage that only a copy could see, where nothing can be moved aside: left as it is.
      return Unsaved(opened.error + "; " + copy.error, opened.notice);
    } else {
      return Unsaved(opened.error, opened.notice);
    }
  }
  if (damaged) store->Notify(StoreNotice::DamagedCopyKept);
  return store;
}

}  // namespace eng
