#include "game/ui/save_notice.h"

namespace {

// How many of the store's notices this engine has shown: kept beyond a scene load, so a
// reload does not show them again.
struct ShownSaveNotices : eng::Service {
  explicit ShownSaveNotices(eng::Engine&) {}
  std::size_t count = 0;
};

}  // namespace

const char* SaveNotice::Text(eng::StoreNotice notice) {
  switch (notice) {
    case eng::StoreNotice::DamagedCopyKept: return "Your saved game could not be read; a copy was kept";
    case eng::StoreNotice::CannotSave: return "Your progress is safe but cannot be saved right now";
    case eng::StoreNotice::CannotSaveDiskFull: return "Your progress is safe but cannot be saved right now: the disk is full";
    case eng::StoreNotice::CannotSaveReadOnly:
      return "Your progress is safe but cannot be saved right now: the folder is read-only";
    case eng::StoreNotice::CannotRead: return "Your saved game cannot be read right now; it is kept for the next start";
    case eng::StoreNotice::SavingAgain: return "Your progress is being saved again";
  }
  return "";
}

void SaveNotice::Update() {
  eng::Engine& engine = eng::Engine::Current();
  const double now = engine.clock().unscaledTime();
  std::size_t& shown = engine.Get<ShownSaveNotices>().count;
  const auto& notices = engine.store().notices();
  if (shown < notices.size()) {
    // Several at once (damage found and the folder read-only): each line once.
    std::string text;
    for (; shown < notices.size(); ++shown) text += std::string(text.empty() ? "" : "\n") + Text(notices[shown]);
    if (auto* label = message.get()) label->SetText(text);
    if (auto* p = panel.get()) p->SetActive(true);
    hideAt_ = now + showSeconds;
  } else if (hideAt_ >= 0 && now >= hideAt_) {
    if (auto* p = panel.get()) p->SetActive(false);
    hideAt_ = -1;
  }
}
