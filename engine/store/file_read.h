#pragma once
// Reading a save file whole, for the checks made before SQLite opens it. Never throws and never
// blocks: a FIFO, a folder or a device where a file should be is answered as NotAFile at once,
// and a read the disk fails (EIO, ...) as Failed, so that neither is ever taken for damage.
#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
  enum class Result {
    Read,      // `bytes` holds the whole file
    Missing,   // no such file
    NotAFile,  // something other than a regular file is there
    Failed,    // it could not be opened or read; `error` says why
  };
  Result result = Result::Missing;
  std::string bytes;
  std::string error;
};

// At most `limit` bytes are read when given (a look at a file's head).
FileRead ReadSaveFile(const std::filesystem::path& file, std::size_t limit = std::string::npos);

}  // namespace eng
