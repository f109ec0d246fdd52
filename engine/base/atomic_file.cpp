/*
 * Replaces whole files, or opens them for appending, through POSIX calls, and hands failures back
 * as short texts. A replacement is built under a temporary name, synced and renamed over the
 * target, and then the folder is synced, so a reader of the target finds either the old bytes or
 * the new ones. Writer and clean-up share one name prefix, which is how leftovers are recognised
 * later. Appending skips the temporary and works on the file itself.
 */
#include "engine/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

namespace {

std::string TempPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + ".tmp-"; }

std::string Errno() { return std::strerror(errno); }

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
  // A bare name such as "a.txt" has an empty parent path, which here means the working directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "it exists and is not a regular file";
  if (file.filename().empty()) return "it names no file";

  // The pid separates processes and the counter separates calls within one: process 812 writing
  // a.txt twice uses .a.txt.tmp-812-0, then .a.txt.tmp-812-1.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = file.parent_path();
  const std::filesystem::path temp =
      folder / (TempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return "cannot create " + temp.string() + " (" + Errno() + ")";
  std::string error;
  // The mode asked for, whatever the umask left (an install secret must be 0600 exactly).
  if (::fchmod(fd, mode) != 0) error = "cannot set its mode (" + Errno() + ")";
  // A write may take only part: if 4 of 10 bytes go out, the next pass sends 6 from offset 4.
  for (std::size_t done = 0; error.empty() && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = "writing failed (" + (n < 0 ? Errno() : std::string("no space")) + ")";
    else done += std::size_t(n);
  }
  // Must precede the rename, or a power cut could leave the target's name on unwritten data.
  if (error.empty() && ::fsync(fd) != 0) error = "syncing failed (" + Errno() + ")";
  if (::close(fd) != 0 && error.empty()) error = "closing failed (" + Errno() + ")";
  // Checked again just before the rename: the target may have changed meanwhile.
  if (error.empty() && ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) error = "it exists and is not a regular file";
  if (error.empty() && ::rename(temp.c_str(), file.c_str()) != 0) error = Errno();
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  SyncFolder(folder);
  return {};
}

int OpenForAppend(const std::filesystem::path& file, std::string& error, mode_t mode) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) {
    error = errno == ELOOP ? "it is a symbolic link" : Errno();
    return -1;
  }
  // Judges the opened descriptor, not the path, which could change in between.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "it exists and is not a regular file";
    return -1;
  }
  return fd;
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string prefix = TempPrefix(file);
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    // Matches any pid, so call this only while no write of the file is under way.
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace eng
