// LevelScriptable::ConvertDatToJson: the old binary level tables (*.dat) of sourceFolder become
// level files beside them. The files are decoded by the strict reader of nrbf_reader.h, which
// builds no objects, so a .dat file can name nothing that runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "game/level/level_scriptable.h"
#include "game/level/nrbf_reader.h"

namespace {

namespace fs = std::filesystem;

// The table limit is a million cells, four bytes each; anything far past that is not a table.
constexpr off_t kMaxDatBytes = 16 << 20;

// Closes the descriptor on every path.
struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

std::vector<std::uint8_t> ReadDatFile(const fs::path& file) {
  FileHandle h;
  h.fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);  // the existing file, with read and write access
  if (h.fd < 0) throw eng::DataError(file.string() + ": cannot be opened for reading and writing (" + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(h.fd, &st) != 0) throw eng::DataError(file.string() + ": cannot be read (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) throw eng::DataError(file.string() + ": not a regular file");
  if (st.st_size > kMaxDatBytes) throw eng::DataError(file.string() + ": too large for a level table (" + std::to_string(st.st_size) + " bytes)");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(h.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw eng::DataError(file.string() + ": cannot be read (" + std::strerror(errno) + ")");
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

void LevelScriptable::ConvertDatToJson() {
  const fs::path folder = sourceFolder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    eng::LogError("Kaynak klasör bulunamadı!");
    return;
  }
  std::vector<fs::path> files;
  try {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      std::error_code typeEc;
      if (e.path().extension() == ".dat" && e.is_regular_file(typeEc)) files.push_back(e.path());
    }
  } catch (const std::exception& e) {
    eng::LogError(std::string("Hata: ") + e.what());
    return;
  }
  // Directory order is arbitrary; name order makes the log and the outcome repeatable.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    eng::LogInfo("Hiç .dat dosyası bulunamadı.");
    return;
  }
  for (const fs::path& file : files) {
    try {
      const std::vector<std::uint8_t> bytes = ReadDatFile(file);
      NrbfContent content;
      try {
        content = ReadNrbfTable(bytes);
      } catch (const NrbfError& e) {
        throw eng::DataError(file.string() + ": " + e.what());
      }
      if (!content.table || content.table->columns() < 1 || content.table->rows() < 1) {
        eng::LogError(file.string() + " dosyası deserialize edilemedi veya veri boş.");
        continue;
      }
      const std::string text = FormatLevelTable(*content.table);
      if (text.empty() || text == "{}") {
        eng::LogError(file.string() + " dosyası için JSON boş veya geçersiz.");
        continue;
      }
      // What the game would refuse to load is not written: the same parser and bounds decide.
      try {
        if (text.size() > kMaxLevelFileBytes) throw eng::DataError("too large for a level file");
        ParseLevelTable(text);
      } catch (const eng::DataError& e) {
        eng::LogError(file.string() + ": " + e.what() + " (the game loads at most " + std::to_string(kMaxLevelColumns) +
                      " columns of " + std::to_string(kMaxLevelRows) + " rows and " + std::to_string(kMaxLevelCells) +
                      " cells); not converted");
        continue;
      }
      const fs::path out = folder / (file.stem().string() + ".json");
      WriteFileAtomically(out, text);
      eng::LogInfo(out.string() + " başarıyla oluşturuldu.");
    } catch (const std::exception& e) {
      eng::LogError(std::string("Hata: ") + e.what());
    }
  }
}
