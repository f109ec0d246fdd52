#pragma once
// A SQLite file layer over the system's own that forwards every call and records each sync (a
// directory sync at a delete included) with the frame of `engine` and whether it fell inside
// one. Registered as SQLite's default while it lives, so every store opened meanwhile is seen.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::testing {

struct Sync {
  std::string file;  // the file's name, without its folder
  long long frame = 0;  // -1 when no engine was watched
  bool inFrame = false;
};

class SyncRecorder {
 public:
  SyncRecorder();
  ~SyncRecorder();
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  Engine* engine = nullptr;  // whose frame a sync is noted with
  std::vector<Sync> syncs;

 // Records one sync of `file` now (the file layer calls it).
  void Note(const std::string& file);

 private:
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace eng::testing
