#include "game/ui/save_notice.h"

#include "game/ui/game_texts.h"

namespace {

// How many of the store's notices this engine has shown: kept beyond a scene load, so a
// reload does not show them again.
struct ShownSaveNotices : eng::Service {
  explicit ShownSaveNotices(eng::Engine&) {}
  std::size_t count = 0;
};

}  // namespace

const std::string& SaveNotice::Text(eng::StoreNotice notice) {
  switch (notice) {
    case eng::StoreNotice::DamagedCopyKept: return Texts().Get(TextId::SaveDamagedCopyKept);
    case eng::StoreNotice::CannotSave: return Texts().Get(TextId::SaveCannotSave);
    case eng::StoreNotice::CannotSaveDiskFull: return Texts().Get(TextId::SaveCannotSaveDiskFull);
    case eng::StoreNotice::CannotSaveReadOnly: return Texts().Get(TextId::SaveCannotSaveReadOnly);
    case eng::StoreNotice::CannotSaveStorageFull: return Texts().Get(TextId::SaveCannotSaveStorageFull);
    case eng::StoreNotice::CannotSaveStorageBlocked: return Texts().Get(TextId::SaveCannotSaveStorageBlocked);
    case eng::StoreNotice::CannotRead: return Texts().Get(TextId::SaveCannotRead);
    case eng::StoreNotice::SavingAgain: return Texts().Get(TextId::SaveSavingAgain);
  }
  return Texts().Get(TextId::SaveCannotSave);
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
