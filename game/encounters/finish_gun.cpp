/*
 * Sorts what the gun runs into by tag: a block ends the run through the Finish above the gun,
 * money is paid out through MenuManager and removed, and other contacts do nothing.
 */
#include "game/encounters/finish_gun.h"

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/encounters/finish.h"
#include "game/encounters/finish_object.h"
#include "game/ui/menu_manager.h"

void FinishGun::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& touched = other.gameObject();
  if (touched.CompareTag(FinishObject::kTag)) {
    // Keeps the other blocks of the row from ending the run again, which would pull the gun back a
    // further 0.5.
    if (auto* own = gameObject().GetComponentInChildren<eng::Collider>()) own->SetEnabled(false);
    if (auto* effect = ParticleGunHitWall.get()) effect->Play();
    Finish* finish = gameObject().GetComponentInParent<Finish>();
    if (!finish) throw eng::MissingObjectError("FinishGun '" + name() + "' has no Finish above it");
    finish->GunHitTheWall();
  } else if (touched.CompareTag(kMoneyTag)) {
    const eng::Vec3 from = touched.childCount() > 0 ? touched.child(0).position() : touched.position();
    if (auto* menus = MenuManager::Ins().get())
      menus->InstantiateDiamond(from, 1);
    else
      eng::LogError("FinishGun: no MenuManager to fly the money's diamond to the coin counter");
    // Switched off before the destruction, so the pickup cannot pay twice should its object
    // outlive this call.
    other.SetEnabled(false);
    scene().Destroy(touched);
  }
}
