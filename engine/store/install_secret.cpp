#include "engine/store/install_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "engine/base/atomic_file.h"
#include "engine/base/quoted.h"
#include "engine/log/log.h"

namespace eng {

// The browser build keeps the secret in the page's storage (platform/web/browser_save_store.cpp);
// only the entropy source below is shared.
#ifndef __EMSCRIPTEN__
namespace {

std::string LastError() { return std::strerror(errno); }

// Reads the whole file through one descriptor, never through a link (at most one byte past a
// key, to see that it is too long), and narrows a key others may read to 0600 on that same
// descriptor. Answers the number of bytes read, or -1 when the file cannot be opened.
long ReadKeyFile(const std::filesystem::path& file, InstallSecret& out) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    const std::string why = LastError();
    if (errno != ENOENT)
      LogWarning("Install secret " + Quoted(file) + " cannot be read (" + why + "); making a new one");
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    LogWarning("Install secret " + Quoted(file) + " is not a regular file; making a new one");
    return -1;
  }
  if ((st.st_mode & 077) != 0) {
    if (::fchmod(fd, 0600) == 0)
      LogWarning("Install secret " + Quoted(file) + " was readable by others; narrowed it to owner only");
    else
      LogWarning("Install secret " + Quoted(file) + " is readable by others and could not be narrowed: " + LastError());
  }
  std::uint8_t buf[sizeof(InstallSecret) + 1];
  long total = 0;
  while (total < long(sizeof buf)) {
    ssize_t n = ::read(fd, buf + total, sizeof buf - std::size_t(total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  ::close(fd);
  if (total == long(sizeof(InstallSecret))) std::memcpy(out.data(), buf, sizeof(InstallSecret));
  return total;
}

}  // namespace
#endif

InstallSecret RandomSecret() {
  InstallSecret secret;
  if (::getentropy(secret.data(), secret.size()) == 0) return secret;
  std::random_device device;  // the OS source on every platform we build for
  for (std::size_t i = 0; i < secret.size(); i += 4) {
    std::uint32_t word = device();
    std::memcpy(secret.data() + i, &word, 4);
  }
  return secret;
}

#ifndef __EMSCRIPTEN__
InstallSecret LoadOrCreateInstallSecret(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kInstallSecretFileName;
  // A copy of a secret left by a write that was killed before its rename (earlier builds named
  // theirs "install.key.tmp-*").
  RemoveStaleTemporaries(file);
  std::error_code listError;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, listError))
    if (entry.path().filename().string().rfind(std::string(kInstallSecretFileName) + ".tmp-", 0) == 0 &&
        entry.is_regular_file(listError) && !entry.is_symlink(listError))
      std::filesystem::remove(entry.path(), listError);
  InstallSecret secret{};
  long got = ReadKeyFile(file, secret);
  if (got == long(secret.size())) return secret;
  if (got >= 0)
    LogWarning("Install secret " + Quoted(file) + " is damaged (" + std::to_string(got) +
               " bytes, wanted " + std::to_string(secret.size()) +
               "); making a new one, so older verification entries no longer verify");

  secret = RandomSecret();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string error = ec ? ec.message() : "";
  if (!ec) {
    error = WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()), 0600);
    if (error.empty()) return secret;
  }
  LogWarning("Cannot write install secret " + Quoted(file) + ": " + error + "; using a secret for this session only");
  return secret;
}

#endif

}  // namespace eng
