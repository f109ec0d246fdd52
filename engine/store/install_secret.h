#pragma once
// The per-install secret that keys the tamper-evident layer's HMACs. It is random, made once
// per data folder and kept in a file only its owner can read; it is never logged.
#include <array>
#include <cstdint>
#include <filesystem>

namespace eng {

using InstallSecret = std::array<std::uint8_t, 32>;

inline constexpr const char* kInstallSecretFileName = "install.key";

// Fresh random bytes from the system's entropy source.
InstallSecret RandomSecret();

// Reads "install.key" in `dataDir` (32 raw bytes) through one descriptor, never through a link.
// A missing file is created (mode 0600, written atomically: engine/base/atomic_file.h, so a
// crash never leaves half a key, and a temporary copy a kill left is removed at the next start);
// a file of the wrong size is replaced with a warning; a file others may read is narrowed to
// 0600 on its descriptor. A link or another kind of file in its place is never followed or
// replaced: the session gets a random secret, with a warning, as when the folder cannot be written.
// The browser build keeps it in the page's storage instead (platform/web/browser_save_store.cpp).
InstallSecret LoadOrCreateInstallSecret(const std::filesystem::path& dataDir);

}  // namespace eng
