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

// Reads "install.key" in `dataDir` (32 raw bytes). A missing file is created (mode 0600,
// written to a temporary file and renamed, so a crash never leaves half a key); a file of the
// wrong size is replaced with a warning; a file others may read is narrowed to 0600. If the
// folder cannot be written, answers a random secret for this session with a warning.
// The browser build keeps it in the page's storage instead (platform/web/browser_save_store.cpp).
InstallSecret LoadOrCreateInstallSecret(const std::filesystem::path& dataDir);

}  // namespace eng
