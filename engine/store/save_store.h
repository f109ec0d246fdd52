#pragma once
// Opening the game's save store, with the fallbacks in one place. Nothing damaged is ever
// written over, and the player is told (the store's notices) whenever something was found:
// - "save.db" in the data folder (created if missing) as a SqliteStore;
// - a damaged, empty or foreign file, or one of an unknown layout, is logged as an error naming
//   it, moved aside next to itself with its log, and a fresh store is made in its place:
//   DamagedCopyKept;
// - a damaged log (see wal_check.h), or a log without its store: the files are kept aside as
//   found (copied, or moved when the store is missing) and SQLite keeps what can be read:
//   DamagedCopyKept;
// - a store that cannot be written (full disk, read-only folder or file, no room for SQLite's
//   shared-memory file) is read as a copy in memory, writing nothing, and played unsaved; each
//   checkpoint tries the file again and saves once it can: CannotSaveDiskFull /
//   CannotSaveReadOnly / CannotSave, then SavingAgain. When no file store can be had at all, a
//   MemoryStore with the same notice;
// - a read the disk fails, or a FIFO, folder or device where the store or its log should be, is
//   not damage: nothing is moved, the session plays unsaved from memory and the next start
//   tries again: CannotRead.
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
// The same names, as copies of `file` and its "-wal" (the originals stay for SQLite to read).
std::optional<std::filesystem::path> CopyDamagedFilesAside(const std::filesystem::path& file);

}  // namespace eng
