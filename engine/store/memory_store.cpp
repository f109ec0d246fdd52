/*
 * Queues store notices, repeats included; NoticeName answers "cannot_save" for all but
 * DamagedCopyKept.
 */
#include "engine/store/store.h"

namespace eng {

void Store::Notify(StoreNotice notice) { notices_.push_back(notice); }

const char* NoticeName(StoreNotice notice) {
  return notice == StoreNotice::DamagedCopyKept ? "damaged_copy_kept" : "cannot_save";
}

}  // namespace eng
