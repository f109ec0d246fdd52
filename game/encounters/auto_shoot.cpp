/*
 * Fires pooled projectiles on a coroutine's beat and carries each through its flight by a chain of
 * tweens. Start fills the pool and launches one cycle; every beat then calls ShootObject, which
 * tops up the pool, takes its front entry and starts the chain. Projectiles stay in _objectPool
 * while they fly, so its order is the order of reuse.
 */
#include "game/encounters/auto_shoot.h"

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

void AutoShoot::Start() {
  if (!autoshoot) return;
  for (int i = 0; i < poolSize; ++i) _objectPool.push_back(eng::Ref<eng::GameObject>(MakeProjectile()));
  if (dualHand)
    StartRoutine(DualHandCycle());
  else
    StartRoutine(SingleCycle());
}

void AutoShoot::AutoShootOn() {
  dualHand = false;
  autoshoot = !autoshoot;
}

void AutoShoot::AutoShootOff() { autoshoot = !autoshoot; }

void AutoShoot::DualAutoShootOn() { dualHand = !dualHand; }

void AutoShoot::DualAutoShootOff() {
  if (!autoshoot) {
    eng::LogWarning(kAutoShootMustBeOn);
  } else if (shootPoint.size() < 2) {
    eng::LogWarning(kNeedTwoShootPoints);
  } else {
    dualHand = !dualHand;
  }
}

eng::Routine AutoShoot::SingleCycle() {
  while (autoshoot) {
    ShootObject(eng::At(shootPoint, 0).Get());
    co_await eng::WaitSeconds{1 / shootSpeed};
  }
}

// With shootSpeed 2 and dualHandDelay 4 the second hand fires at 0.25 s and the next round starts
// at 0.5 s. The condition is read between rounds, so a round under way still fires its second
// shot.
eng::Routine AutoShoot::DualHandCycle() {
  while (autoshoot && dualHand) {
    ShootObject(eng::At(shootPoint, 0).Get());
    co_await eng::WaitSeconds{1 / dualHandDelay};
    ShootObject(eng::At(shootPoint, 1).Get());
    // A wait of zero or less ends at the next frame.
    co_await eng::WaitSeconds{1 / shootSpeed - 1 / dualHandDelay};
  }
}

eng::GameObject& AutoShoot::MakeProjectile() {
  eng::GameObject& copy = scene().Instantiate(bullet.Get(), &bulletReload.Get());
  copy.SetActive(false);
  return copy;
}

void AutoShoot::CheckAndRefillPool() {
  // A projectile destroyed by its own contact behaviour is no longer held.
  std::erase_if(_objectPool, [](const eng::Ref<eng::GameObject>& p) { return !p; });
  // At most one copy is added per shot, so a pool of 5 that lost 3 needs three shots to fill up.
  if (static_cast<int>(_objectPool.size()) < poolSize) _objectPool.push_back(eng::Ref<eng::GameObject>(MakeProjectile()));
}

eng::GameObject& AutoShoot::SpawnFromPool() {
  if (_objectPool.empty()) throw eng::Error("AutoShoot '" + name() + "': the projectile pool is empty");
  eng::Ref<eng::GameObject> projectile = _objectPool.front();
  _objectPool.pop_front();
  projectile->SetActive(true);
  _objectPool.push_back(projectile);
  return projectile.Get();
}

void AutoShoot::ShootObject(eng::GameObject& point) {
  CheckAndRefillPool();
  eng::GameObject& projectile = SpawnFromPool();
  projectile.SetParent(&point);
  projectile.SetLocalPosition({0, 0, 0});
  // A reused projectile may still be flying, and its old tweens would fight the new ones over
  // scale and position.
  eng::KillTweens(projectile);

  // The gun or the projectile may be gone when a stage ends, so each callback tests both.
  const eng::Ref<AutoShoot> self(this);
  const eng::Ref<eng::GameObject> p(projectile);
  eng::TweenScale(projectile, 1.0f, spawnTime).SetEase(eng::Easing::Linear).OnComplete([self, p] {
    if (!self || !p) return;
    p->SetParent(self->shootPool.get());
    eng::TweenLocalPositionZ(p.Get(), self->shootRange, 1 / self->shootSpeed)
        .SetRelative()
        .SetDelay(self->shootDelay)
        .SetEase(eng::Easing::Linear)
        .OnComplete([self, p] {
          if (!self || !p) return;
          eng::TweenScale(p.Get(), 0.0f, 1 / self->destroySpeed).SetEase(eng::Easing::Linear).OnComplete([self, p] {
            if (!self || !p) return;
            p->SetParent(self->bulletReload.get());
            p->SetPosition({0, 0, 0});
            p->SetActive(false);
          });
        });
  });
}
