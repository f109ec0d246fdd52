#pragma once
// The trash: sells a scraper dropped on it, and shows floating amounts (sales here, and the
// coins the columns earn). Ray casts find it on the trash layer; switched off, its whole object
// is hidden and cannot be hit.
#include "engine/base/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/instance_pool.h"
#include "engine/scene/mono_singleton.h"

class Trash : public eng::MonoSingleton<Trash> {
 public:
  eng::Ref<eng::GameObject> AllParent;         // the whole trash object, shown or hidden
  eng::Ref<eng::GameObject> sellPopUpPrefab;   // the floating amount: one text label, one image
  eng::Ref<eng::GameObject> canvas;            // screen-space parent of the amounts
  eng::Ref<eng::MeshRenderer> spriteRenderer;  // the trash picture, brightened while a scraper is held
  float defaultSpriteRendererAlpha = 1;        // the picture's alpha as authored
  bool isActive = true;

  void Active();
  void DeActive();
  void Shine();    // fully opaque, when switched on
  void UnShine();  // back to the authored alpha, when switched on
  // A copy of the amount template under the canvas at the screen point of `position`, showing
  // `value`; it rises 100 units over 0.5 s, fades out in its second half and is then gone (its
  // copy is kept for the next amount).
  void PopUp(eng::Vec3 position, int value);

  void Awake() override;  // records the picture's alpha
  void Start() override;  // makes the pop-ups of a drop ahead, one per column paying at once

  static constexpr int kPopUpsAhead = 5;

 private:
  void SetPictureAlpha(float alpha);

  eng::InstancePool popUps_;  // every payment of a drop shows one
};
