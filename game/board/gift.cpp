/*
 * Shows or hides the gift's renderer, keeping isOpenNow in step.
 */
#include "game/board/gift.h"

void Gift::Open() {
  isOpenNow = true;
  if (auto* r = renderer.get()) r->SetEnabled(true);
}

void Gift::Close() {
  isOpenNow = false;
  if (auto* r = renderer.get()) r->SetEnabled(false);
}
