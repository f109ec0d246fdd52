/*
 * Appends each notice to the store's list in the order raised, repeats included, and maps a notice
 * to a fixed lowercase name.
 */
#include "engine/store/store.h"

namespace eng {

void Store::Notify(StoreNotice notice) { notices_.push_back(notice); }

const char* NoticeName(StoreNotice notice) {
  switch (notice) {
    case StoreNotice::DamagedCopyKept: return "damaged_copy_kept";
    case StoreNotice::CannotSave: return "cannot_save";
    case StoreNotice::CannotSaveDiskFull: return "cannot_save_disk_full";
    case StoreNotice::CannotSaveReadOnly: return "cannot_save_read_only";
    case StoreNotice::CannotSaveStorageFull: return "cannot_save_storage_full";
    case StoreNotice::CannotSaveStorageBlocked: return "cannot_save_storage_blocked";
    case StoreNotice::CannotRead: return "cannot_read";
    case StoreNotice::SavingAgain: return "saving_again";
  }
  // A value with no case above gets the general saving failure's name, so callers never receive
  // null.
  return "cannot_save";
}

}  // namespace eng
