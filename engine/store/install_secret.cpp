#include "engine/store/install_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "engine/log/log.h"

namespace eng {

// The browser build keeps the secret in the page's storage (platform/web/browser_save_store.cpp);
// only the entropy source below is shared.
#ifndef __EMSCRIPTEN__
namespace {

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

std::string LastError() { return std::strerror(errno); }

// Reads the whole file (at most one byte past a key, to see that it is too long).
// Answers the number of bytes read, or -1 when the file cannot be opened.
long ReadKeyFile(const std::filesystem::path& file, InstallSecret& out, mode_t& mode) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const std::string why = LastError();
    if (errno != ENOENT)
      LogWarning("Install secret " + Quoted(file) + " cannot be read (" + why + "); making a new one");
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0) mode = st.st_mode;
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

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// Writes a new key file next to the old one and renames it into place.
bool WriteKeyFile(const std::filesystem::path& file, const InstallSecret& secret, std::string& error) {
  std::string temp = file.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());  // mode 0600
  if (fd < 0) {
    error = LastError();
    return false;
  }
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, secret.data(), secret.size()) && ::fsync(fd) == 0;
  if (!ok) error = LastError();
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    error = LastError();
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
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
  InstallSecret secret{};
  mode_t mode = 0;
  long got = ReadKeyFile(file, secret, mode);
  if (got == long(secret.size())) {
    if ((mode & 077) != 0) {
      if (::chmod(file.c_str(), 0600) == 0)
        LogWarning("Install secret " + Quoted(file) + " was readable by others; narrowed it to owner only");
      else
        LogWarning("Install secret " + Quoted(file) + " is readable by others and could not be narrowed: " +
                   LastError());
    }
    return secret;
  }
  if (got >= 0)
    LogWarning("Install secret " + Quoted(file) + " is damaged (" + std::to_string(got) +
               " bytes, wanted " + std::to_string(secret.size()) +
               "); making a new one, so older verification entries no longer verify");

  secret = RandomSecret();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string error = ec ? ec.message() : "";
  if (!ec && WriteKeyFile(file, secret, error)) return secret;
  LogWarning("Cannot write install secret " + Quoted(file) + ": " + error +
             "; using a secret for this session only");
  return secret;
}

#endif

}  // namespace eng
