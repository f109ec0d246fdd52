#pragma once
// Opening the game's save store, with the fallbacks in one place:
// - "save.db" in the data folder (created if missing) as a SqliteStore;
// - a damaged file, or one that is not a save store, is logged as an error naming it, moved
//   aside next to itself (never overwritten) and a fresh store is made in its place, so the
//   game starts from defaults;
// - when no file store can be had at all (unwritable folder, ...), a MemoryStore, with an
//   error saying progress will not be saved.
// Never throws and never answers null.
// The browser build defines it over the page's storage instead (platform/web/browser_save_store.cpp).
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/store/store.h"

namespace eng {

inline constexpr const char* kSaveFileName = "save.db";

std::unique_ptr<Store> OpenSaveStore(const std::filesystem::path& dataDir);

// Renames `file` to "<name>.damaged-<UTC time>" (plus "-2", "-3", ... if taken), and its
// "-wal" / "-shm" companions to the same new name + "-wal" / "-shm", so the set stays openable
// for a look later. Answers the new path, or nothing (with an error logged) if it failed.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file);

}  // namespace eng
