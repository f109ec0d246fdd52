/*
 * Moves a play head over a list of items and passes each move on to nested tweens and timeline
 * callbacks. Items are added before the sequence starts; Goto then turns a total time into a loop
 * and a position, walks whole loops through MoveLocal and the BeginLoop steps, and finishes with a
 * partial move. local_ keeps the play head within the loop, and includeStart_ says whether a
 * callback exactly at the starting point still has to run. A callback can stop the sequence, so a
 * false result means that the caller must return at once.
 */
#include <algorithm>
#include <climits>

#include "engine/log/log.h"
#include "engine/scene/guard.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_internal.h"

namespace eng::detail {

void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween) {
  if (startedUp || parent) throw Error("a sequence cannot change once it has started or joined another sequence");
  if (!tween || tween->killed) throw Error("an ended or empty tween cannot join a sequence");
  for (TweenCore* p = this; p; p = p->parent)
    if (p == tween.get()) throw Error("a sequence cannot contain itself");
  if (tween->parent) throw Error("a tween can join one sequence only");
  if (tween->startedUp) throw Error("a tween that has started cannot join a sequence");
  if (tween->loops < 0) {
    LogWarning("a tween with endless loops inside a sequence runs its loops once");
    tween->loops = 1;
  }
  tween->speedBased = false;  // its length must be known now
  Item item;
  item.at = std::max(0.0, at) + tween->delay;
  // The delay is now part of the item's position, so it is cleared or it would count twice. Added
  // at 1.0 with delay 0.5 and length 2, the item starts at 1.5 and the sequence lasts at least
  // 3.5.
  tween->delay = 0;
  tween->delayDone = true;
  item.length = tween->TotalDuration();
  item.tween = tween;
  tween->parent = this;
  items.push_back(std::move(item));
  // Keeps the requested time without the delay, so a joined tween does not inherit the delay of
  // the one before.
  lastInsert = std::max(0.0, at);
  duration = std::max(duration, items.back().at + items.back().length);
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
  if (startedUp || parent) throw Error("a sequence cannot change once it has started or joined another sequence");
  Item item;
  item.at = std::max(0.0, at);
  item.callback = std::move(callback);
  items.push_back(std::move(item));
  // lastInsert is left alone: a Join after a callback still starts with the latest tween.
  duration = std::max(duration, items.back().at);
}

void SequenceCore::Prepend(double seconds) {
  if (startedUp || parent) throw Error("a sequence cannot change once it has started or joined another sequence");
  if (!(seconds > 0)) return;
  for (Item& item : items) item.at += seconds;
  duration += seconds;
  lastInsert += seconds;
}

bool SequenceCore::MoveChild(Item& item, double local, bool silent) {
  TweenCore& child = *item.tween;
  // A play head beyond the item becomes its exact end, so a large step still finishes a short
  // tween.
  local = std::clamp(local, 0.0, item.length);
  // An unentered child goes on even at time 0, because Goto is what starts it.
  if (child.entered && local == child.elapsed) return true;  // nothing moves
  child.Goto(local, silent);
  return !Stopped();
}

bool SequenceCore::MoveLocal(double to, bool silent) {
  const double from = local_;
  const bool includeStart = includeStart_;
  includeStart_ = false;
  local_ = to;
  if (to >= from) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      if (!item.tween) {
        // The range is open at from and closed at to: moving 0.4 to 0.5 runs a callback at 0.5,
        // and the next move from 0.5 does not repeat it. includeStart closes the lower end too,
        // which lets one at 0 run.
        const bool crossed = item.at <= to && (item.at > from || (includeStart && item.at >= from));
        if (!silent && crossed && item.callback) {
          const std::function<void()> action = item.callback;
          RunGuarded("sequence callback", action);
          if (Stopped()) return false;
        }
        continue;
      }
      // Items that only touch the range are visited as well; MoveChild drops the move if the child
      // already stands there.
      if (item.at + item.length < from || item.at > to) continue;
      if (!MoveChild(item, to - item.at, silent)) return false;
    }
  } else {
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& item = items[i];
      if (!item.tween) {
        // Here from is left out: a callback at the turning point already ran on the way forwards.
        if (!silent && item.callback && item.at >= to && item.at < from) {
          const std::function<void()> action = item.callback;
          RunGuarded("sequence callback", action);
          if (Stopped()) return false;
        }
        continue;
      }
      if (item.at + item.length < to || item.at > from) continue;
      if (!MoveChild(item, to - item.at, silent)) return false;
    }
  }
  return !Stopped();
}

void SequenceCore::BeginLoopForward() {
  switch (loopType) {
    case LoopType::Restart:
      // Latest first matters when two tweens drive one property: with 0 to 1 followed by 1 to 3,
      // the resets write 1 and then 0, leaving the true start.
      for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].tween && items[i].tween->startedUp) items[i].tween->ResetToStart();
      local_ = 0;
      includeStart_ = true;
      break;
    case LoopType::Incremental:
      // Each nested tween goes on from where it ended: its start moves to its end.
      for (Item& item : items) {
        if (!item.tween || !item.tween->startedUp) continue;
        item.tween->Shift(1);
        item.tween->Goto(0, true);
        // Goto has just marked the child as entered; clearing that lets its OnPlay run again in
        // the new loop.
        item.tween->entered = false;
      }
      local_ = 0;
      includeStart_ = true;
      break;
    case LoopType::Yoyo:
      includeStart_ = false;  // turns round where it stands
      break;
  }
}

bool SequenceCore::BeginLoopBackward() {
  switch (loopType) {
    case LoopType::Restart:
      local_ = 0;
      includeStart_ = false;
      // Replayed silently, so children reach their end values without callbacks before the
      // backward walk goes on.
      return MoveLocal(duration, true);  // the nested tweens as they stood at the loop's end
    case LoopType::Incremental:
      for (Item& item : items) {
        if (!item.tween || !item.tween->startedUp) continue;
        item.tween->Shift(-1);
        item.tween->Goto(item.length, true);
        if (Stopped()) return false;
      }
      local_ = duration;
      return true;
    case LoopType::Yoyo:
      return true;
  }
  return true;
}

void SequenceCore::Goto(double to, bool silent) {
  if (!Enter(silent)) return;
  if (!TargetsAlive()) {
    TargetLost();
    return;
  }
  const int loopsTotal = EffectiveLoops();
  const double total = TotalDuration();
  to = std::clamp(to, 0.0, total);
  const bool done = loopsTotal > 0 && to >= total - kTimeSlack;
  if (done) to = total;
  const bool wasComplete = complete;

  int targetLoop = 0;
  double targetPos = 0;
  if (duration > 0) {
    if (done) {
      targetLoop = loopsTotal - 1;
      targetPos = duration;
    } else {
      // The slack counts a time just short of a loop's end as the next loop. With duration 2 and 3
      // loops, 5 gives loop 2 at position 1.
      const double n = std::floor((to + kTimeSlack) / duration);
      targetLoop = n >= double(INT_MAX - 1) ? INT_MAX - 1 : int(n);
      targetPos = std::clamp(to - n * duration, 0.0, duration);
    }
  }
  if (complete) {  // the play head stands at the end of the last loop
    complete = false;
    // After completion the count equals the number of loops, one past the last loop index, so it
    // steps back before any walking.
    completedLoops = loopsTotal - 1;
  }

  int walked = 0;
  while (completedLoops < targetLoop) {
    if (!MoveLocal(BackLoop(completedLoops) ? 0 : duration, silent)) return;
    ++completedLoops;
    // Runs before BeginLoopForward, so the callback still sees the values at the loop's end.
    if (!silent && !Fire(kOnStepComplete)) return;
    BeginLoopForward();
    if (++walked >= kMaxLoopsPerUpdate) {  // skip the rest of a pathological run of loops
      completedLoops = targetLoop;
      local_ = BackLoop(targetLoop) ? duration : 0;
    }
  }
  while (completedLoops > targetLoop) {
    if (!MoveLocal(BackLoop(completedLoops) ? duration : 0, silent)) return;
    --completedLoops;
    if (!BeginLoopBackward()) return;
    if (++walked >= kMaxLoopsPerUpdate) {
      completedLoops = targetLoop;
      local_ = BackLoop(targetLoop) ? 0 : duration;
    }
  }
  // A backward loop measures from the far end: duration 2 at position 0.5 puts the play head at
  // 1.5.
  if (!MoveLocal(BackLoop(targetLoop) ? duration - targetPos : targetPos, silent)) return;

  elapsed = to;
  if (done) {
    completedLoops = loopsTotal;
    complete = true;
  }
  if (silent) return;
  if (!Fire(kOnUpdate)) return;
  if (complete && !wasComplete) {
    // The walk above stops inside the last loop, so that loop's step callback runs here.
    if (!Fire(kOnStepComplete)) return;
    Fire(kOnComplete);
  }
}

void SequenceCore::ResetToStart() {
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i].tween && items[i].tween->startedUp) items[i].tween->ResetToStart();
  local_ = 0;
  includeStart_ = true;
  ResetState();
}

void SequenceCore::Shift(int runs) {
  // An even number of yoyo loops ends where it began, which makes k 0 and leaves the children
  // unshifted.
  const int k = runs * NetLoops();
  if (k == 0) return;
  for (Item& item : items)
    if (item.tween) item.tween->Shift(k);
}

void SequenceCore::KillChildren() {
  for (Item& item : items) {
    if (!item.tween || item.tween->killed) continue;
    // Marked before any callback runs, so a repeated kill skips this child.
    item.tween->killed = true;
    item.tween->KillChildren();
    item.tween->Fire(kOnKill);
  }
}

}  // namespace eng::detail
