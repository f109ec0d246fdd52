/*
 * Steers the camera by two points made in Start(): a fixed resting view and a moving target.
 * Dropped() sets the floor and turns following on, LateUpdate() then moves the target's height and
 * tweens the camera after it, and FallingEnd() turns following off and glides back.
 */
#include "game/core/cam_follow.h"

#include <algorithm>
#include <limits>

#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_controller.h"
#include "game/level/level_generator.h"

void CamFollow::Start() {
  eng::GameObject& cam = gameObject();
  auto& target = scene().CreateObject("CameraTargetPoint");
  target.SetPosition(cam.position());
  target.SetRotation(cam.rotation());
  camTargetPoint = eng::Ref<eng::GameObject>(target);
  auto& grid = scene().CreateObject("CameraGridPoint");
  grid.SetPosition(cam.position());
  grid.SetRotation(cam.rotation());
  gridPoint = eng::Ref<eng::GameObject>(grid);
  const GridController* board = GridController::Ins().get();
  diff = grid.position() - (board ? board->gameObject().position() : eng::Vec3(0, 0, 0));
}

void CamFollow::Dropped() {
  CamPosTakipEt = true;
  const LevelGenerator* generator = LevelGenerator::Ins().get();
  const StunScrapeController* first =
      generator && !generator->stunScrapeControllers.empty() ? generator->stunScrapeControllers.front().get() : nullptr;
  // A last block at y -40 gives a floor of -35. With no block, floor + diff.y equals the target's
  // present height, so the camera can follow up but not below it.
  if (first && !first->blocks.empty() && first->blocks.back().get())
    minTargetYpos = first->blocks.back()->gameObject().position().y + kFloorMargin;
  else
    minTargetYpos = (camTargetPoint.get() ? camTargetPoint->position().y - diff.y : 0.0f);
}

void CamFollow::FallingEnd(float duration, float delay) {
  // Must be off for the glide to survive: while following, LateUpdate() kills this object's tweens
  // every frame.
  CamPosTakipEt = false;
  eng::KillTweens(gameObject());
  if (!gridPoint.get()) return;
  eng::TweenPosition(gameObject(), gridPoint->position(), duration).SetEase(eng::Easing::InOutSine).SetDelay(delay);
}

void CamFollow::LateUpdate() {
  if (!CamPosTakipEt || !camTargetPoint.get()) return;
  // The lowest scraper still listed by a column; the first found wins a tie.
  const Scraper* lowest = nullptr;
  float lowestY = std::numeric_limits<float>::infinity();
  if (const LevelGenerator* generator = LevelGenerator::Ins().get())
    for (const eng::Ref<StunScrapeController>& ref : generator->stunScrapeControllers)
      if (const StunScrapeController* column = ref.get())
        for (const eng::Ref<Scraper>& s : column->scrapers)
          if (const Scraper* scraper = s.get()) {
            const float y = scraper->gameObject().position().y;
            if (y < lowestY) {
              lowestY = y;
              lowest = scraper;
            }
          }
  eng::GameObject& target = *camTargetPoint;
  if (lowest) {
    eng::Vec3 p = target.position();
    // With diff.y 12 and a floor of -35, a scraper at -30 puts the target at -18; one at -50
    // counts as -35 and gives -23.
    p.y = std::max(lowestY, minTargetYpos) + diff.y;
    target.SetPosition(p);
  }
  // Replaces the previous frame's tween, so two never pull at once; each restart covers only part
  // of the gap, which makes the camera trail.
  eng::KillTweens(gameObject());
  eng::TweenPosition(gameObject(), target.position(), kTrail).SetEase(eng::Easing::Linear);
}
