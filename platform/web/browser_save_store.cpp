// The browser's save store and install secret, in place of the native SQLite file and key file
// (engine/store/save_store.h, install_secret.h): the data folder's name becomes the prefix of
// the page's storage items, so "shavings" keeps its values under "shavings/save/" and its
// secret under "shavings/install.key".
#include <string>

#include "engine/log/log.h"
#include "engine/store/install_secret.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_store.h"
#include "engine/store/web_storage_store.h"
#include "platform/web/local_storage.h"

namespace eng {

namespace {
std::string Prefix(const std::filesystem::path& dataDir) {
  std::string name = dataDir.generic_string();
  while (!name.empty() && name.front() == '/') name.erase(name.begin());
  while (!name.empty() && name.back() == '/') name.pop_back();
  return name.empty() ? std::string("shavings/") : name + "/";
}
}  // namespace

// A storage that is full (another page of the site took the room) or blocked never hides the
// saved game: what can be read is played, the player is told that nothing is being saved, and
// the writes are tried again as the game goes on.
std::unique_ptr<Store> OpenSaveStore(const std::filesystem::path& dataDir) {
  using Access = platform::LocalStorage::Access;
  const Access access = platform::LocalStorage::Probe();
  if (access == Access::None) {
    LogError("The browser's storage is switched off for this site; progress will not be saved this session");
    auto store = std::make_unique<MemoryStore>();
    store->Notify(StoreNotice::CannotSaveStorageBlocked);
    return store;
  }
  auto store = std::make_unique<WebStorageStore>(std::make_unique<platform::LocalStorage>(), Prefix(dataDir) + "save/");
  if (access == Access::ReadOnly)
    store->ReportCannotSave("The browser's storage for this site is full; the saved game plays, and progress is saved "
                            "once there is room",
                            StoreNotice::CannotSaveStorageFull);
  return store;
}

InstallSecret LoadOrCreateInstallSecret(const std::filesystem::path& dataDir) {
  platform::LocalStorage storage;
  return LoadOrCreateStoredSecret(storage, Prefix(dataDir) + kInstallSecretFileName);
}

}  // namespace eng
