#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/ui/text_label.h"

namespace eng {

TextLayout::TextLayout(Engine&) {}

TextLayout::Subscription TextLayout::Subscribe(const Component& owner, Handler handler) {
  subscribers_.push_back({next_, std::move(handler), Ref<Component>(const_cast<Component&>(owner)), true});
  return next_++;
}

TextLayout::Subscription TextLayout::Subscribe(Handler handler) {
  subscribers_.push_back({next_, std::move(handler), {}, false});
  return next_++;
}

void TextLayout::Unsubscribe(Subscription s) {
  std::erase_if(subscribers_, [s](const Subscriber& x) { return x.id == s; });
}

int TextLayout::subscriberCount() const {
  return static_cast<int>(std::count_if(subscribers_.begin(), subscribers_.end(),
                                        [](const Subscriber& x) { return !x.owned || x.owner.Alive(); }));
}

int TextLayout::pendingCount() const {
  return static_cast<int>(std::count_if(pending_.begin(), pending_.end(),
                                        [](const Ref<TextLabel>& r) { return r && r->pending_; }));
}

void TextLayout::Queue(TextLabel& label) {
  label.pending_ = true;
  if (label.queued_) return;  // already waiting: one layout per frame however many changes
  label.queued_ = true;
  pending_.push_back(Ref<TextLabel>(label));
}

void TextLayout::LayOutNow(TextLabel& label) {
  label.laidOut_ = label.text_;
  label.pending_ = false;
  if (label.notifying_) {
    // Asked from inside its own notification: notifying again now could recurse forever.
    Queue(label);
    return;
  }
  Notify(label);
}

void TextLayout::Notify(TextLabel& label) {
  label.notifying_ = true;
  const std::vector<Subscriber> snapshot = subscribers_;  // (un)subscribing inside applies next time
  for (const Subscriber& s : snapshot) {
    if (!s.handler) continue;
    if (s.owned && !s.owner.Alive()) continue;
    const Component* who = s.owned ? s.owner.get() : &label;
    Guarded(who, "text changed", [&] { s.handler(label); });
  }
  label.notifying_ = false;
  std::erase_if(subscribers_, [](const Subscriber& x) { return x.owned && !x.owner.Alive(); });
}

void TextLayout::OnPhase(Phase phase) {
  if (phase != Phase::EndOfFrame) return;
  // Changes made while this batch is notified land in the fresh list: next end of frame.
  std::vector<Ref<TextLabel>> batch;
  batch.swap(pending_);
  for (const Ref<TextLabel>& ref : batch) {
    TextLabel* label = ref.get();
    if (!label) continue;  // destroyed
    label->queued_ = false;
    if (!label->pending_) continue;  // forced in the meantime
    if (!label->isActiveAndEnabled()) {
      Queue(*label);  // laid out once it is shown again
      continue;
    }
    label->laidOut_ = label->text_;
    label->pending_ = false;
    Notify(*label);
  }
}

}  // namespace eng
