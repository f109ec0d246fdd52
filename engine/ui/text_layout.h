#pragma once
// The per-engine text layout: the labels waiting for layout and the global text-changed
// notification. Reach it with Engine::Current().Get<TextLayout>().
//
// At the end of every frame each waiting label is laid out and every subscriber is called with
// it, in subscription order. A text changed from inside a notification (the same label or
// another) is laid out at the next end of frame, so a subscriber that rewrites text never makes
// the notification loop within a frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/service.h"
#include "engine/scene/object.h"

namespace eng {

class Component;
class TextLabel;

class TextLayout : public Service {
 public:
  using Handler = std::function<void(TextLabel&)>;
  using Subscription = std::uint64_t;  // 0 is never a valid subscription

  explicit TextLayout(Engine& engine);

  // A subscription that ends by itself once `owner` is destroyed (use it from components).
  Subscription Subscribe(const Component& owner, Handler handler);
  Subscription Subscribe(Handler handler);
  void Unsubscribe(Subscription subscription);  // unknown or ended ones are ignored
  int subscriberCount() const;

  int pendingCount() const;
  void OnPhase(Phase phase) override;  // Phase::EndOfFrame: lay out the waiting labels

  // Used by TextLabel.
  void Queue(TextLabel& label);
  void LayOutNow(TextLabel& label);

 private:
  struct Subscriber {
    Subscription id;
    Handler handler;
    Ref<Component> owner;
    bool owned;
  };
  void Notify(TextLabel& label);

  std::vector<Subscriber> subscribers_;
  std::vector<Ref<TextLabel>> pending_;
  Subscription next_ = 1;
};

}  // namespace eng
