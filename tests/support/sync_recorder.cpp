/*
 * Puts a recording layer between SQLite and the system's own file layer, so that tests can see
 * when data is forced to disk. Constructing a recorder makes it SQLite's default; each file then
 * opened gets a wrapper placed in front of the real file's storage, and calls on the wrapper pass
 * through to the real methods. File syncs and directory syncs at a delete meet in one list on the
 * recorder, which must therefore outlive the files opened through it.
 */
#include "tests/support/sync_recorder.h"

#include <filesystem>
#include <new>

#include "engine/core/engine.h"

namespace eng::testing {

namespace {

// A file of the recording layer: its own part, then the real file's.
struct File {
  sqlite3_file base;
  SyncRecorder* recorder;
  std::string name;
  // The real file's bytes start right after this struct, in the same block that SQLite allocates
  // from szOsFile.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods* M(sqlite3_file* f) { return Of(f)->real()->pMethods; }

int Close(sqlite3_file* f) {
  const int rc = M(f)->xClose(Of(f)->real());
  // SQLite frees the block as raw memory, so the string built in Open has to be destroyed by hand.
  Of(f)->name.~basic_string();
  return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return M(f)->xRead(Of(f)->real(), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) { return M(f)->xWrite(Of(f)->real(), p, n, at); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(Of(f)->real(), size); }
int SyncFile(sqlite3_file* f, int flags) {
  // Noted before the real sync runs, so a sync that fails is recorded too.
  Of(f)->recorder->Note(Of(f)->name);
  return M(f)->xSync(Of(f)->real(), flags);
}
int Size(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Of(f)->real(), size); }
int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Of(f)->real(), level); }
int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Of(f)->real(), level); }
int CheckLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Of(f)->real(), out); }
int Control(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Of(f)->real(), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Of(f)->real()); }
int Characteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Of(f)->real()); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return M(f)->xShmMap(Of(f)->real(), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f)->xShmLock(Of(f)->real(), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Of(f)->real()); }
int ShmUnmap(sqlite3_file* f, int remove) { return M(f)->xShmUnmap(Of(f)->real(), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return M(f)->xFetch(Of(f)->real(), at, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return M(f)->xUnfetch(Of(f)->real(), at, p); }

// The entries are positional and must keep SQLite's order; version 3 is what lets SQLite use the
// shared memory and fetch methods at the end.
constexpr sqlite3_io_methods kMethods = {
    3,       &Close,     &Read,    &Write,      &Truncate,        &SyncFile, &Size,    &Lock,
    &Unlock, &CheckLock, &Control, &SectorSize, &Characteristics, &ShmMap,   &ShmLock, &ShmBarrier,
    &ShmUnmap, &Fetch,   &Unfetch};

}  // namespace

SyncRecorder::SyncRecorder() {
  base_ = sqlite3_vfs_find(nullptr);
  vfs_ = *base_;
  vfs_.zName = "sync-recorder";
  vfs_.pAppData = this;
  // Room for both parts: if File took 48 bytes and the real file 120, SQLite would allocate 168.
  vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
  vfs_.xOpen = &Open;
  vfs_.xDelete = &Delete;
  sqlite3_vfs_register(&vfs_, 1);
}

SyncRecorder::~SyncRecorder() { sqlite3_vfs_unregister(&vfs_); }

void SyncRecorder::Note(const std::string& file) {
  syncs.push_back({std::filesystem::path(file).filename().string(), engine ? engine->clock().frameCount() : -1,
                   engine && engine->inFrame()});
}

int SyncRecorder::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* self = static_cast<SyncRecorder*>(vfs->pAppData);
  File* f = Of(file);
  // SQLite calls xClose only when pMethods is set, so after a failed open it never reaches Close,
  // which would destroy a name not yet built.
  f->base.pMethods = nullptr;
  const int rc = self->base_->xOpen(self->base_, name, f->real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  // SQLite passes a null name for temporary files, which std::string cannot take.
  new (&f->name) std::string(name ? name : "");
  f->recorder = self;
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int SyncRecorder::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  auto* self = static_cast<SyncRecorder*>(vfs->pAppData);
  // Deleting "/tmp/a/x.db-journal" with syncDir set is listed as "x.db-journal (folder)".
  if (syncDir) self->Note(std::string(name) + " (folder)");
  return self->base_->xDelete(self->base_, name, syncDir);
}

}  // namespace eng::testing
