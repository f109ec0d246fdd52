/*
 * Drives each routine through a RoutineEntry, where root is the outermost coroutine and leaf the
 * innermost suspended one. Start resumes the body at once; a wait writes its kind, its length and
 * the current frame into the entry, and Step later tests these and continues leaf through Resume.
 * A finished child passes control straight to its parent, while a finished root ends in Finish,
 * which destroys the coroutine. Stopped entries stay in the list until Step or Clear removes them.
 */
#include "engine/time/routine.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
// A wait that is due within this much of now counts as due: steps of 1/60 s summed in
// floating point must end a 1.0 s wait on the 60th frame, not the 61st.
constexpr double kTimeSlack = 1e-5;

bool OwnerCanRun(const Ref<Component>& owner) {
  Component* c = owner.get();
  return c && !c->gameObject().destroyPending() && c->gameObject().activeInHierarchy();
}
}  // namespace

long long detail::FrameOf(const RoutineEntry& e) { return e.clock ? e.clock->frameCount() : 0; }

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A child jumps straight into the parent that awaits it; a root has no continuation, so control
  // returns to the resume() call in Resume.
  if (auto c = h.promise().continuation) return c;
  return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
  // The whole chain shares one entry, so a wait at any depth is recorded where Step looks for it.
  child.promise().entry = parent.promise().entry;
  child.promise().continuation = parent;
  if (auto* e = parent.promise().entry) e->leaf = child;
  return child;
}

void Routine::ChildAwaiter::await_resume() {
  if (!child) return;
  if (child.promise().error) {
    // Rethrown inside the parent, so an error climbs one level at a time: the parent may catch it,
    // or it lands in the parent's own promise.
    auto err = child.promise().error;
    child.promise().error = nullptr;
    std::rethrow_exception(err);
  }
}

Routine::ChildAwaiter::~ChildAwaiter() {
  // The awaiter lives in the parent's coroutine frame, so destroying a root also destroys the
  // chain of children it is waiting for.
  if (child) child.destroy();
}

// ---- Routines ----

Routines::~Routines() { Clear(); }

RoutineHandle Routines::Start(Component& owner, Routine routine) {
  if (!routine) return {};
  auto e = std::make_unique<detail::RoutineEntry>();
  e->id = nextId_++;
  e->owner = Ref<Component>(owner);
  e->clock = &clock_;
  e->ownerKey = owner.anchor().get();
  e->root = routine.Release();
  // Must be set before the first resume: a wait that finds no entry records nothing.
  e->root.promise().entry = e.get();
  e->leaf = e->root;
  detail::RoutineEntry& ref = *e;
  // The vector holds pointers, so ref stays valid when the body starts more routines and the
  // vector reallocates.
  entries_.push_back(std::move(e));
  // The body runs at once up to its first wait.
  Resume(ref);
  return RoutineHandle{ref.id};
}

void Routines::Resume(detail::RoutineEntry& e) {
  // Cleared before resuming, because the body writes its next wait while it runs.
  e.wait = detail::WaitKind::None;
  e.running = true;
  auto leaf = e.leaf;
  leaf.resume();
  e.running = false;
  if (e.root.done()) {
    if (auto err = e.root.promise().error) {
      e.root.promise().error = nullptr;
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        ReportStepError(e.owner.get(), "routine", ex.what());
      } catch (...) {
        ReportStepError(e.owner.get(), "routine", "unknown exception");
      }
    }
    e.stopped = true;
  }
  // Also reached when the body stopped itself: Finish could only mark the entry then, and destroys
  // the coroutine now.
  if (e.stopped) Finish(e);
}

void Routines::Finish(detail::RoutineEntry& e) {
  e.stopped = true;
  if (e.running) return;  // destroyed once the running step returns
  if (e.root) {
    // The entry's handles are emptied first, so destructors run by destroy() find no handle to a
    // dying coroutine.
    auto root = e.root;
    e.root = {};
    e.leaf = {};
    root.destroy();
  }
}

void Routines::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id && !e->stopped) Finish(*e);
}

void Routines::StopAll(const Component& owner) {
  const Anchor* key = owner.anchor().get();
  for (auto& e : entries_)
    if (e->ownerKey == key && !e->stopped) Finish(*e);
}

bool Routines::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->stopped;
  return false;
}

int Routines::Count() const {
  int n = 0;
  for (auto& e : entries_) n += e->stopped ? 0 : 1;
  return n;
}

void Routines::Step() {
  const long long frame = clock_.frameCount();
  const std::size_t n = entries_.size();  // routines started during this step wait for the next
  for (std::size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *entries_[i];
    if (e.stopped) continue;
    if (!OwnerCanRun(e.owner)) {
      Finish(e);
      continue;
    }
    // With steps of 0.1 s, a 0.2 s wait begun in frame 5 has 0.1 left after frame 6 and resumes in
    // frame 7.
    if (e.suspendFrame >= frame) continue;
    bool due = false;
    switch (e.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame: due = true; break;
      case detail::WaitKind::Seconds:
        e.remaining -= clock_.deltaTime();
        due = e.remaining <= kTimeSlack;
        break;
      case detail::WaitKind::Realtime:
        e.remaining -= clock_.unscaledDeltaTime();
        due = e.remaining <= kTimeSlack;
        break;
      case detail::WaitKind::Until: {
        bool ok = false;
        Guarded(e.owner.get(), "routine wait condition", [&] { ok = e.until(); });
        due = ok;
        break;
      }
    }
    if (due) Resume(e);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return e->stopped && !e->running && !e->root; }),
                 entries_.end());
}

void Routines::Clear() {
  for (auto& e : entries_) {
    e->running = false;
    Finish(*e);
  }
  entries_.clear();
}

}  // namespace eng
