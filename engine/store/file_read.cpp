/*
 * Opens the path once, then checks and reads through that one descriptor, so the file found to be
 * regular is the file whose bytes are returned.
 */
#include "engine/store/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FileRead ReadSaveFile(const std::filesystem::path& file, std::size_t limit) {
  FileRead out;
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    out.result = errno == ENOENT ? FileRead::Result::Missing : FileRead::Result::Failed;
    out.error = std::strerror(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.result = FileRead::Result::NotAFile;
    out.error = "it is not a regular file";
    ::close(fd);
    return out;
  }
  out.result = FileRead::Result::Read;
  // The size is fixed here, so bytes appended later are not read: a limit of 16 on a 100-byte file
  // gives 16.
  const std::size_t want = std::min<std::size_t>(limit, std::size_t(st.st_size));
  out.bytes.resize(want);
  std::size_t done = 0;
  while (done < want) {
    const ssize_t n = ::pread(fd, out.bytes.data() + done, want - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.result = FileRead::Result::Failed;
      out.error = std::strerror(errno);
      break;
    }
    if (n == 0) break;  // shrank meanwhile: what is there is what was read
    done += std::size_t(n);
  }
  // Drops the zero-filled tail when reading stopped early; after a failed read, the bytes that did
  // arrive stay in place.
  out.bytes.resize(done);
  ::close(fd);
  return out;
}

}  // namespace eng
