/*
 * Turns chained building calls into items on a sequence core, which TweenSystem receives at
 * creation. Each call locks the weak handle and works only if the core is alive, not killed and a
 * sequence; otherwise it changes nothing and still returns the handle. Append and Join take their
 * position from the core's duration and lastInsert, so the order of the calls shapes the timeline.
 */
#include "engine/tween/sequence.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_internal.h"
#include "engine/tween/tween_system.h"

namespace eng {

namespace {

std::shared_ptr<detail::SequenceCore> AsSequence(const std::shared_ptr<detail::TweenCore>& c) {
  if (!c || c->killed || !c->IsSequence()) return nullptr;
  return std::static_pointer_cast<detail::SequenceCore>(c);
}

std::shared_ptr<detail::TweenCore> Required(const std::shared_ptr<detail::TweenCore>& c) {
  if (!c) throw Error("an ended or empty tween cannot join a sequence");
  return c;
}

}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  Engine::Current().Get<TweenSystem>().Add(core);
  return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
  // The tween is checked only once the sequence is found alive, so appending an ended tween to an
  // ended sequence does nothing instead of throwing.
  if (auto s = AsSequence(Lock())) s->Add(s->duration, Required(tween.Lock()));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = AsSequence(Lock())) s->Add(s->lastInsert, Required(tween.Lock()));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto s = AsSequence(Lock())) s->Add(atSeconds, Required(tween.Lock()));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = AsSequence(Lock())) {
    if (s->startedUp || s->parent) throw Error("a sequence cannot change once it has started or joined another sequence");
    // Zero, negative and NaN waits add nothing. lastInsert stays, so a later Join still lines up
    // with the tween before the wait.
    if (seconds > 0) s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = AsSequence(Lock())) s->Prepend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
  if (auto s = AsSequence(Lock())) s->AddCallback(s->duration, std::move(action));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> action) {
  if (auto s = AsSequence(Lock())) s->AddCallback(atSeconds, std::move(action));
  return *this;
}

}  // namespace eng
