#include "engine/store/save_store.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"

namespace eng {

namespace {

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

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

std::unique_ptr<Store> Unsaved(const std::string& why) {
  LogError(why + "; progress will not be saved this session");
  return std::make_unique<MemoryStore>();
}

}  // namespace

std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path target = base;
  for (int n = 2; Exists(target) || Exists(target.string() + "-wal") || Exists(target.string() + "-shm"); ++n)
    target = base + "-" + std::to_string(n);

  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    LogError("Could not move damaged save store " + Quoted(file) + " aside: " + ec.message());
    return std::nullopt;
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

std::unique_ptr<Store> OpenSaveStore(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return Unsaved("Cannot create the data folder " + Quoted(dataDir) + ": " + ec.message());

  const std::filesystem::path file = dataDir / kSaveFileName;
  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  if (opened.store) return std::move(opened.store);
  if (opened.failure != SqliteStore::Failure::Damaged) return Unsaved(opened.error);

  std::optional<std::filesystem::path> aside = MoveDamagedFileAside(file);
  if (!aside) return Unsaved(opened.error + "; it could not be moved aside, so no fresh store is made over it");
  LogError(opened.error + "; kept it as " + Quoted(*aside) + " and started a fresh save store");

  opened = SqliteStore::Open(file);
  if (opened.store) return std::move(opened.store);
  return Unsaved(opened.error);
}

}  // namespace eng
