#pragma once
// Writing a file all or nothing, for every file the programs write (levels, tuning, the install
// secret, screenshots, reports). The bytes go to a new
// temporary file beside the target (".<name>.tmp-<pid>-<n>", created exclusively, never through
// a link, with the given mode), are synced, and the temporary is renamed over the target; a
// failure removes the temporary, and RemoveStaleTemporaries clears those a killed writer left.
// A target that exists and is not a regular file (a device, a folder, a symbolic link) is
// refused: it is never replaced and never written through.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Empty on success, otherwise the reason in a few words (the caller names the file).
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode = 0644);

// For a log that grows a line at a time (analytics.jsonl): opens `file` to append, creating it
// with `mode`, never through a link, never a FIFO or device (refused without waiting on it).
// A descriptor to write(2) to and close, or -1 with `error` set to the reason in a few words.
int OpenForAppend(const std::filesystem::path& file, std::string& error, mode_t mode = 0644);

// Makes a rename or link in `folder` survive a power cut (best effort).
void SyncFolder(const std::filesystem::path& folder);

// Removes the temporaries of earlier writes of `file` (the next start of a killed writer).
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace eng
