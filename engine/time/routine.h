#pragma once
// Waiting routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await WaitSeconds{1.0f};   // scaled time; a wait of 0 resumes on the next frame
//     co_await NextFrame{};
//     co_await Child();             // runs another routine to its end, then goes on
//   }
//   handle = StartRoutine(Blink());
//
// Timing: StartRoutine runs the body at once up to its first wait. A waiting routine is resumed
// in the routines step of a later frame (never the frame it suspended in), after the updates and
// the tweens and before LateUpdate. A wait of N seconds counts the scaled steps of the frames
// after it began. Stopping a routine from inside its own running step lets that step run to its
// end; the routine then simply does not resume. Disabling or destroying the owner's object stops
// its routines; an exception escaping a routine is logged naming the object and ends the routine.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/time/coroutine_compat.h"

namespace eng {

class Component;
class Clock;

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

struct DelayedCallHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

struct WaitSeconds { float seconds; };          // scaled game time
struct WaitSecondsRealtime { float seconds; };  // unscaled time
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };  // checked once per frame

namespace detail {
struct RoutineEntry;
}

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  template <class Wait>
  struct WaitAwaiter {
    Wait wait;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h);
    void await_resume() noexcept {}
  };

  struct ChildAwaiter {
    explicit ChildAwaiter(Handle c) : child(c) {}
    ChildAwaiter(const ChildAwaiter&) = delete;
    ChildAwaiter& operator=(const ChildAwaiter&) = delete;
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();
    ~ChildAwaiter();
  };

  struct promise_type {
    detail::RoutineEntry* entry = nullptr;
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    WaitAwaiter<WaitSeconds> await_transform(WaitSeconds w) { return {w}; }
    WaitAwaiter<WaitSecondsRealtime> await_transform(WaitSecondsRealtime w) { return {w}; }
    WaitAwaiter<NextFrame> await_transform(NextFrame w) { return {w}; }
    WaitAwaiter<WaitUntil> await_transform(WaitUntil w) { return {std::move(w)}; }
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(child.Release()); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.Release()) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return bool(h_); }
  Handle Release() { Handle h = h_; h_ = {}; return h; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_{};
};

namespace detail {

enum class WaitKind { None, Frame, Seconds, Realtime, Until };

struct RoutineEntry {
  std::uint64_t id = 0;
  Ref<Component> owner;
  const Anchor* ownerKey = nullptr;  // identity of the owner, valid to compare after it died
  Routine::Handle root{};
  coro::coroutine_handle<> leaf{};   // innermost suspended routine, resumed next
  WaitKind wait = WaitKind::None;
  double remaining = 0;
  std::function<bool()> until;
  const Clock* clock = nullptr;      // of the engine that runs it
  long long suspendFrame = 0;
  bool running = false;
  bool stopped = false;
};

// The frame of the routine's own engine, which its waits count from.
long long FrameOf(const RoutineEntry& e);

}  // namespace detail

// The scheduler of all routines of one engine.
class Routines {
 public:
  explicit Routines(const Clock& clock) : clock_(clock) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int Count() const;                    // routines still running
  void Step();                          // the routines step of a frame
  void Clear();                         // stops everything (engine shutdown)

 private:
  void Resume(detail::RoutineEntry& e);
  void Finish(detail::RoutineEntry& e);
  const Clock& clock_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
  std::uint64_t nextId_ = 1;
};

// ---- awaiter bodies ----

template <class Wait>
void Routine::WaitAwaiter<Wait>::await_suspend(Handle h) {
  detail::RoutineEntry* e = h.promise().entry;
  if (!e) return;
  e->leaf = h;
  e->suspendFrame = detail::FrameOf(*e);
  if constexpr (std::is_same_v<Wait, WaitSeconds>) {
    e->wait = detail::WaitKind::Seconds;
    e->remaining = wait.seconds;
  } else if constexpr (std::is_same_v<Wait, WaitSecondsRealtime>) {
    e->wait = detail::WaitKind::Realtime;
    e->remaining = wait.seconds;
  } else if constexpr (std::is_same_v<Wait, NextFrame>) {
    e->wait = detail::WaitKind::Frame;
  } else {
    e->wait = detail::WaitKind::Until;
    e->until = std::move(wait.condition);
  }
}

}  // namespace eng
