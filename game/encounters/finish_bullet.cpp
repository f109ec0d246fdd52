/*
 * Turns a bullet's contact with a tagged block into one point of damage, then switches the bullet
 * off rather than destroying it, since ObjectPool will hand it out again.
 */
#include "game/encounters/finish_bullet.h"

#include "engine/scene/game_object.h"
#include "game/encounters/finish_object.h"
#include "game/ui/vibration.h"

void FinishBullet::OnTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().CompareTag(FinishObject::kTag)) return;
  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kHaptic);
  if (auto* block = other.gameObject().GetComponentInParent<FinishObject>()) block->Damage(1);
  gameObject().SetActive(false);
}
