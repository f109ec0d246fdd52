/*
 * Switches the trash on and off, brightens its picture and shows amounts that float up over the
 * canvas. Awake records the picture's alpha, which UnShine later puts back. PopUp takes its copies
 * from a pool that Start fills ahead, and each copy goes back to the pool when its rise ends.
 */
#include "game/board/trash.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

void Trash::Awake() {
  if (auto* r = spriteRenderer.get()) defaultSpriteRendererAlpha = r->material()->color().a;
}

void Trash::Start() {
  if (const eng::GameObject* t = sellPopUpPrefab.get()) popUps_.Prewarm(*t, kPopUpsAhead);
}

void Trash::Active() {
  isActive = true;
  AllParent->SetActive(true);
}

void Trash::DeActive() {
  isActive = false;
  AllParent->SetActive(false);
}

// Ignored while switched off, as is UnShine, so a picture brightened just before DeActive keeps
// that alpha until an UnShine after the next Active.
void Trash::Shine() {
  if (isActive) SetPictureAlpha(1);
}

void Trash::UnShine() {
  if (isActive) SetPictureAlpha(defaultSpriteRendererAlpha);
}

void Trash::SetPictureAlpha(float alpha) {
  auto* r = spriteRenderer.get();
  if (!r) return;
  const eng::MaterialPtr m = r->material();
  eng::Color c = m->color();
  c.a = alpha;
  m->SetColor(c);
}

void Trash::PopUp(eng::Vec3 position, int value) {
  eng::GameObject& parent = *canvas;
  const eng::Camera& camera = eng::Camera::RequireMain();
  const eng::Vec3 screen = camera.WorldToScreenPoint(position);

  eng::GameObject& popUp = popUps_.Spawn(*sellPopUpPrefab, &parent);
  popUp.SetLocalRotation(eng::kIdentity);
  auto& rect = popUp.RequireComponent<eng::RectNode>();
  // Anchored at the canvas's bottom-left corner, so canvas units are screen pixels over the scale.
  rect.anchorMin = rect.anchorMax = {0, 0};
  // Example: a screen point at x 540 with a scale factor of 1.5 gives an anchored x of 360.
  // Without a canvas the scale is 1 and pixels are used as they are.
  const float scale = rect.canvas() ? rect.canvas()->scaleFactor() : 1.0f;
  rect.anchoredPosition = eng::Vec2{screen.x, screen.y} / scale;

  eng::TextLabel* label = popUp.GetComponentInChildren<eng::TextLabel>(true);
  if (label) label->SetText(std::to_string(value));

  // The tween can outlive both objects, so its callback holds references and looks them up at the
  // end: a copy already gone is left alone, and one whose trash is gone is destroyed, having no
  // pool to return to.
  eng::Ref<eng::GameObject> self(popUp);
  eng::Ref<Trash> trash(*this);
  eng::TweenAnchoredPositionY(rect, rect.anchoredPosition.y + 100, 0.5f)
      .SetEase(eng::Easing::Linear)
      .OnComplete([self, trash] {
        eng::GameObject* o = self.get();
        if (!o) return;
        if (Trash* t = trash.get())
          t->popUps_.Despawn(*o);
        else
          o->scene().Destroy(*o);
      });
  // Delay and fade add up to the 0.5 s of the rise, so the amount is fully faded just as the copy
  // is handed back.
  if (label) eng::TweenFade(*label, 0, 0.25f).SetDelay(0.25f);
  for (eng::Image* image : popUp.GetComponentsInChildren<eng::Image>(true)) eng::TweenFade(*image, 0, 0.25f).SetDelay(0.25f);
}
