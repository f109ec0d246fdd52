#include "game/core/cam_follow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_controller.h"
#include "game/board/trash.h"
#include "game/core/game_manager.h"
#include "game/encounters/boss.h"
#include "game/level/level_generator.h"

namespace {

// The scrapers still listed by the columns: the lowest (the first found wins a tie) and their
// count and summed x, read in one walk.
struct FallingPile {
  const Scraper* lowest = nullptr;
  float lowestY = std::numeric_limits<float>::infinity();
  float sumX = 0;
  int count = 0;
};

FallingPile Falling() {
  FallingPile pile;
  if (const LevelGenerator* generator = LevelGenerator::Ins().get())
    for (const eng::Ref<StunScrapeController>& ref : generator->stunScrapeControllers)
      if (const StunScrapeController* column = ref.get())
        for (const eng::Ref<Scraper>& s : column->scrapers)
          if (const Scraper* scraper = s.get()) {
            const eng::Vec3 at = scraper->gameObject().position();
            if (at.y < pile.lowestY) {
              pile.lowestY = at.y;
              pile.lowest = scraper;
            }
            pile.sumX += at.x;
            ++pile.count;
          }
  return pile;
}

}  // namespace

void CamFollow::FrameBoard() {
  const eng::Screen& screen = eng::Engine::Current().input().screen;
  framedWidth_ = screen.width;
  framedHeight_ = screen.height;
  const eng::Camera* lens = gameObject().GetComponent<eng::Camera>();
  float aboveY = std::numeric_limits<float>::infinity();
  for (const eng::Ref<eng::RectNode>& r : frameAbove)
    if (const eng::RectNode* node = r.get()) aboveY = std::min(aboveY, node->screenRect().min.y);
  // A boss level's health bar hangs under the top panels.
  if (const Boss* boss = Boss::Ins().get())
    if (const eng::GameObject* bar = boss->canvas.get())
      if (const auto* node = bar->GetComponent<eng::RectNode>()) aboveY = std::min(aboveY, node->screenRect().min.y);
  const eng::RectNode* below = frameBelow.get();
  const GridController* board = GridController::Ins().get();
  const LevelGenerator* generator = LevelGenerator::Ins().get();
  if (!lens || !std::isfinite(aboveY) || !below || !board || !generator) return;
  // The board's far edge: the highest cell's top.
  float topY = -std::numeric_limits<float>::infinity();
  eng::Vec3 top{0, 0, 0};
  for (const eng::Ref<Grid>& g : board->grids)
    if (const Grid* cell = g.get(); cell && cell->gameObject().position().y > topY) {
      top = cell->gameObject().position();
      topY = top.y;
    }
  // The chests' foot: a row and a half below the lowest block of any column (the chests are no
  // blocks). The columns' children are their blocks, as spawned.
  float bottomY = std::numeric_limits<float>::infinity(), nextY = bottomY;
  eng::Vec3 bottom{0, 0, 0};
  for (const eng::Ref<StunScrapeController>& ref : generator->stunScrapeControllers)
    if (const StunScrapeController* column = ref.get())
      for (const eng::GameObject* child : column->gameObject().children())
        if (child->GetComponent<Block>()) {
          const eng::Vec3 p = child->position();
          if (p.y < bottomY) {
            nextY = bottomY;
            bottom = p;
            bottomY = p.y;
          } else if (p.y > bottomY && p.y < nextY) {
            nextY = p.y;
          }
        }
  const float pitch = std::isfinite(nextY) ? nextY - bottomY : board->gridWidth;
  if (!std::isfinite(topY) || !std::isfinite(bottomY)) return;
  top.y += board->gridWidth * 0.5f;
  if (const Trash* trash = Trash::Ins().get(); trash && trash->isActive) {
    const eng::GameObject& t = trash->AllParent ? *trash->AllParent : trash->gameObject();
    if (t.position().y + board->gridWidth * 0.5f > top.y) top = t.position() + eng::Vec3(0, board->gridWidth * 0.5f, 0);
  }
  bottom.y -= 1.6f * pitch;  // the chests stand a row below the last block

  const float margin = kFrameMargin * float(eng::Engine::Current().input().screen.height);
  const float bandTop = aboveY - margin, bandBottom = below->screenRect().max.y + margin;
  // A slide along the camera's up axis moves each point's screen height linearly (its depth
  // stays), at a rate of its own: one trial step gives both rates.
  eng::GameObject& cam = gameObject();
  const eng::Vec3 origin = cam.position(), up = cam.rotation() * eng::Vec3(0, 1, 0);
  const eng::Vec3 back = cam.rotation() * eng::Vec3(0, 0, -1);
  // From `pull` units further back: the slide that sets the chests on the controls, and where
  // the board's far edge then shows. (A slide along the camera's up axis moves each point's
  // screen height linearly, its depth staying, at a rate of its own: one trial step gives both.)
  struct Placing {
    bool ok = false;
    float slide = 0, topAfter = 0, top0 = 0, topRate = 0;
  };
  auto place = [&](float pull) {
    Placing p;
    const eng::Vec3 start = origin + back * pull;
    cam.SetPosition(start);
    p.top0 = lens->WorldToScreenPoint(top).y;
    const float bottom0 = lens->WorldToScreenPoint(bottom).y;
    cam.SetPosition(start + up);
    p.topRate = p.top0 - lens->WorldToScreenPoint(top).y;
    const float bottomRate = bottom0 - lens->WorldToScreenPoint(bottom).y;
    cam.SetPosition(origin);
    p.ok = p.topRate > 0 && bottomRate > 0;
    p.slide = p.ok ? (bottom0 - bandBottom) / bottomRate : 0;
    p.topAfter = p.top0 - p.slide * p.topRate;
    return p;
  };
  // A board a little too tall for the band between the panels is seen from a little further
  // back, so its far edge and the chests both stay in view. Only when at most kMostPullBack of
  // the distance does it: a board that needs more (the deepest columns, a boss's bar) keeps
  // its size and its far edge under the panels, as its chests would not show whole anyway and
  // its scrapers would shrink for nothing.
  float pull = 0;
  Placing at = place(0);
  if (!at.ok) return;
  if (at.topAfter > bandTop) {
    const float depth = glm::dot(bottom - origin, -back);
    float lo = 0, hi = std::max(depth, 0.0f) * kMostPullBack;
    if (const Placing far = place(hi); far.ok && far.topAfter <= bandTop) {
      for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        const Placing p = place(mid);
        (p.ok && p.topAfter <= bandTop ? hi : lo) = mid;
      }
      pull = hi;
      at = place(pull);
      if (!at.ok) return;
    }
  }
  float slide = at.slide;                                                    // the chests onto the controls
  if (at.topAfter > bandTop) slide = (at.top0 - bandTop) / at.topRate;       // or the board under the panels
  slide = std::min(slide, 0.0f);
  frameSlide = back * pull + up * slide;
  cam.SetPosition(origin + frameSlide);
}

void CamFollow::Awake() {
  restRotation_ = gameObject().rotation();
  FrameBoard();
}

void CamFollow::Shake(const ::Shake& shake) {
  if (!(shake.seconds > 0) || !(shake.degrees > 0)) return;
  if (shakeDegrees() >= shake.degrees) return;
  shake_ = shake;
  shakeTime_ = 0;
}

float CamFollow::shakeDegrees() const {
  if (!(shake_.seconds > 0) || shakeTime_ >= shake_.seconds) return 0;
  const float left = 1 - shakeTime_ / shake_.seconds;
  return shake_.degrees * left * left;
}

void CamFollow::ApplyShake() {
  const float amount = shakeDegrees();
  if (amount <= 0) {
    gameObject().SetRotation(restRotation_);
    return;
  }
  // Three unrelated wobbles, the same on every run (no draw from the game's random numbers).
  const float t = shakeTime_;
  const eng::Vec3 turn{amount * std::sin(t * 71.0f), amount * std::sin(t * 53.0f + 1.3f), amount * 0.5f * std::sin(t * 61.0f + 2.1f)};
  gameObject().SetRotation(restRotation_ * eng::Euler(turn.x, turn.y, turn.z));
  shakeTime_ += eng::Engine::Current().clock().deltaTime();
}

void CamFollow::Start() {
  eng::GameObject& cam = gameObject();
  restRotation_ = cam.rotation();
  if (const eng::Camera* lens = cam.GetComponent<eng::Camera>()) restFov_ = lens->fieldOfView;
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
  CamPosTakipEt = false;
  eng::KillTweens(gameObject());
  LensToRest(duration, delay);
  if (!gridPoint.get()) return;
  eng::TweenPosition(gameObject(), gridPoint->position(), duration).SetEase(eng::Easing::InOutSine).SetDelay(delay);
}

void CamFollow::CloseUpOn(eng::Vec3 point) {
  if (!(closeUp.seconds > 0)) return;
  eng::GameObject& cam = gameObject();
  const eng::Vec3 forward = restRotation_ * eng::Vec3(0, 0, 1);
  const float depth = glm::dot(point - cam.position(), forward);
  if (!(depth > 0)) return;
  CamPosTakipEt = false;
  eng::KillTweens(cam);
  LensToRest(closeUp.seconds, 0);
  eng::TweenPosition(cam, point - forward * (depth * closeUp.distance), closeUp.seconds).SetEase(eng::Easing::OutCubic);
}

void CamFollow::LensToRest(float duration, float delay) {
  dropZoom_ = 0;
  if (eng::Camera* lens = gameObject().GetComponent<eng::Camera>(); lens && lens->fieldOfView != restFov_) {
    eng::Ref<eng::Camera> ref(*lens);
    eng::TweenFloat([ref] { return ref.get() ? ref->fieldOfView : 0.0f; },
                    [ref](float v) {
                      if (eng::Camera* l = ref.get()) l->fieldOfView = v;
                    },
                    restFov_, duration)
        .SetEase(eng::Easing::InOutSine)
        .SetDelay(delay)
        .SetTarget(gameObject());
  }
}

void CamFollow::LateUpdate() {
  // The follow and the framing see the camera unturned.
  gameObject().SetRotation(restRotation_);
  Follow();
  ApplyShake();
}

void CamFollow::Follow() {
  const eng::Screen& screen = eng::Engine::Current().input().screen;
  if (!CamPosTakipEt && (screen.width != framedWidth_ || screen.height != framedHeight_) && !GameManager::BoardLocked() &&
      !eng::IsTweening(gameObject()) && gridPoint.get() && camTargetPoint.get()) {
    eng::GameObject& cam = gameObject();
    cam.SetPosition(cam.position() - frameSlide);
    frameSlide = {0, 0, 0};
    FrameBoard();
    gridPoint->SetPosition(cam.position());
    camTargetPoint->SetPosition(cam.position());
    const GridController* board = GridController::Ins().get();
    diff = cam.position() - (board ? board->gameObject().position() : eng::Vec3(0, 0, 0));
  }
  if (!CamPosTakipEt || !camTargetPoint.get()) return;
  // The target follows the lowest scraper down.
  const FallingPile pile = Falling();
  eng::GameObject& target = *camTargetPoint;
  if (pile.lowest) {
    eng::Vec3 p = target.position();
    p.y = std::max(pile.lowestY, minTargetYpos) + diff.y;
    target.SetPosition(p);
  }
  // Closer in while the scrapers peel their columns, the lens narrowed and the view drawn
  // towards them; back out as they near the chests, so the chests show whole.
  const float zoomGoal = pile.lowest ? std::clamp((pile.lowestY - minTargetYpos) / kZoomOutHeight, 0.0f, 1.0f) : 0.0f;
  dropZoom_ += (zoomGoal - dropZoom_) * kTrail;
  if (eng::Camera* lens = gameObject().GetComponent<eng::Camera>()) {
    const float half = std::atan(std::tan(glm::radians(restFov_) * 0.5f) / (1 + (kDropZoom - 1) * dropZoom_));
    lens->fieldOfView = glm::degrees(2 * half);
  }
  if (pile.count > 0 && gridPoint.get()) {
    const GridController* board = GridController::Ins().get();
    const float reach = (board ? board->gridWidth : 2.0f) * 2 * (1 - 1 / kDropZoom);
    eng::Vec3 p = target.position();
    p.x = gridPoint->position().x + dropZoom_ * std::clamp(pile.sumX / float(pile.count) - gridPoint->position().x, -reach, reach);
    target.SetPosition(p);
  }
  eng::KillTweens(gameObject());
  eng::TweenPosition(gameObject(), target.position(), kTrail).SetEase(eng::Easing::Linear);
}
