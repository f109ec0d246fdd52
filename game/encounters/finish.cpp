/*
 * Drives the finish run and builds its lane. StartAutoShoot sets isGoing and bulletCount and then
 * spends one bullet per shot, while Update moves goingObject each frame for as long as isGoing
 * holds. The two meet only in GunHitTheWall, which clears both fields, so the drive and the
 * shooting end together when the gun is stopped. Refresh generates the numbered rows in the
 * editor, and SetColorByIndex relies on the number of those rows to spread the colours.
 */
#include "game/encounters/finish.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/encounters/finish_object.h"
#include "game/encounters/object_pool.h"
#include "game/runner/runner.h"
#include "game/ui/vibration.h"

namespace {

constexpr float kRowX[] = {-3, 0, 3};

}  // namespace

void Finish::Awake() {
  if (inEditor) Refresh();
}

void Finish::Update() {
  if (inEditor) return;
  eng::Engine& engine = eng::Engine::Current();
  if (isGoing && goingObject) {
    eng::GameObject& going = *goingObject;
    going.Translate(going.forward() * (goingSpeed * engine.clock().deltaTime()));
  }
  if (engine.input().developmentKeyDown(eng::Key::B)) StartRoutine(StartAutoShoot(kDevBulletCount));
}

eng::Routine Finish::StartAutoShoot(int totalBulletCount) {
  eng::LogInfo("StartAutoShoot");
  isGoing = true;
  if (Runner* runner = Runner::Ins().get()) {
    runner->moveTransform = runnerMovingObject;
    runner->rotateWhileMoving = false;
    runner->firstButtonUpdate = true;
  } else {
    eng::LogWarning("Finish: no Runner in the scene; the gun is not steered");
  }
  // Setting this before the loop replaces whatever an earlier run left.
  bulletCount = totalBulletCount;

  // The count is tested again after each wait, so zeroing bulletCount from outside ends the
  // routine without another shot.
  while (bulletCount > 0) {
    Shoot();
    // Leaves straight after the last bullet instead of waiting once more: 3 bullets at 0.2 s fire
    // at about 0, 0.2 and 0.4 s, and the routine ends with the third.
    if (bulletCount <= 0) co_return;
    co_await eng::WaitSeconds{shootDuration};
  }
}

void Finish::Shoot() {
  if (bulletSpeed <= 0) throw eng::DataError("Finish: bulletSpeed must be above 0 for a bullet to fly");
  ObjectPool* pool = ObjectPool::Ins().get();
  if (!pool) throw eng::MissingObjectError("Finish: no ObjectPool in the scene to take bullets from");
  eng::GameObject* bullet = pool->GetPooledObject(kBulletPool);
  if (!bullet) throw eng::MissingObjectError(std::string("Finish: no pool named \"") + kBulletPool + "\"");

  bullet->SetParent(nullptr, true);
  bullet->SetPosition(shootPoint->position());
  // The pool may hand out a bullet that is still flying, so its old flight has to go before the
  // new one starts; otherwise two tweens would move it along z.
  eng::KillTweens(*bullet);
  eng::Ref<eng::GameObject> flying(*bullet);
  // Flight time is distance over speed: 5 units at 4 units per second take 1.25 s.
  eng::TweenPositionZ(*bullet, shootDistance, shootDistance / bulletSpeed)
      .SetRelative()
      .SetEase(eng::Easing::Linear)
      .OnComplete([flying] {
        if (auto* b = flying.get()) b->SetActive(false);
      });

  // Counted after the checks that can throw, so a failed shot uses up no bullet.
  --bulletCount;
  if (auto* label = tmpValue.get()) label->SetText(std::to_string(bulletCount));
}

void Finish::GunHitTheWall() {
  // The drive stops before the pull-back starts, so Update does not push forward against the
  // tween.
  isGoing = false;
  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kFailHaptic);
  if (auto* going = goingObject.get())
    eng::TweenPositionZ(*going, -kPullBack, kPullBackTime).SetRelative().SetEase(eng::Easing::OutSine);
  bulletCount = 0;
  if (Runner* runner = Runner::Ins().get()) runner->canMove = false;
}

void Finish::Refresh() {
  eng::LogInfo("Refresh");
  if (!objectsParent) throw eng::MissingObjectError("Finish: objectsParent is not set");
  if (!objePrefab) throw eng::MissingObjectError("Finish: objePrefab is not set");
  eng::GameObject& parent = *objectsParent;
  eng::Scene& s = scene();

  eng::GameObject& row = s.CreateObject("ROW", &parent);
  row.SetLocalPosition({0, 0, 0});
  row.SetLocalRotation(eng::kIdentity);
  for (float x : kRowX) {
    eng::GameObject& block = s.Instantiate(*objePrefab, &row);
    block.SetLocalPosition({x, 0, 0});
    block.SetActive(true);  // a template may be kept switched off in the scene; its blocks are live
  }
  // Starts at 1 because the row built above is already the one at z = 0; a rowCount of 1 or less
  // still leaves that row.
  for (int i = 1; i < rowCount; ++i) {
    eng::GameObject& copy = s.Instantiate(row, &parent);
    copy.SetLocalPosition({0, 0, rowsOffset * static_cast<float>(i)});
  }

  // Numbering follows child order under the parent: with an increase of 163, the first three
  // children hold 163, 326 and 489.
  for (int k = 1; k <= parent.childCount(); ++k)
    for (FinishObject* block : parent.child(k - 1).GetComponentsInChildren<FinishObject>(true))
      block->SetValue(k * valuesIncrease);

  if (auto* floor = floorPlatform.get()) {
    const eng::GameObject& lastRow = parent.child(parent.childCount() - 1);
    eng::Vec3 s3 = floor->localScale();
    // With the last row 4 units beyond the floor's z this gives 4 * 2 / 30 + 0.1, about 0.37.
    s3.x = (lastRow.position().z - floor->position().z) * 2 / 30 + 0.1f;
    floor->SetLocalScale(s3);
  }
}

void Finish::SetColorByIndex(int index, eng::Renderer& renderer) {
  if (colors.empty()) throw eng::DataError("Finish: no colours to colour the rows by");
  const int rows = objectsParent ? objectsParent->childCount() : 0;
  const int perBand = rows / static_cast<int>(colors.size());
  // Also keeps the division by perBand below from dividing by zero; an unset objectsParent counts
  // as 0 rows and ends here.
  if (perBand <= 0)
    throw eng::DataError("Finish: " + std::to_string(rows) + " rows cannot share " + std::to_string(colors.size()) +
                         " colour bands");
  const int last = static_cast<int>(colors.size()) - 1;
  // With 10 rows and 3 colours perBand is 3, so index 4 falls in band 1, and index 9 would be band
  // 3 but is held at 2.
  const int band = std::clamp(index / perBand, 0, last);
  const float t = eng::Clamp01(static_cast<float>(perBand) * 0.1f * static_cast<float>(index - band * perBand));
  const eng::Color a = colors[static_cast<std::size_t>(band)];
  // The last band has no next colour and blends with itself, so it stays flat.
  const eng::Color b = colors[static_cast<std::size_t>(std::min(band + 1, last))];
  const eng::Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  const eng::MaterialPtr material = renderer.material();
  material->SetColor(c);
  material->SetColor("_ColorDimExtra", eng::Color{c.r / 2, c.g / 2, c.b / 2, c.a});
}
