/*
 * Hands text changes to the current engine's TextLayout, queued or at once, and keeps the label's
 * own state when there is no engine; lineCount() reads the last layout, not the newest text.
 */
#include "engine/ui/text_label.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_layout.h"

namespace eng {

// queued_ stays false here, since the waiting list would hold the original, not this copy.
TextLabel::TextLabel(const TextLabel& other)
    : Component(other),
      color(other.color),
      fontSize(other.fontSize),
      alignment(other.alignment),
      font(other.font),
      raycastTarget(other.raycastTarget),
      shrinkToFit(other.shrinkToFit),
      text_(other.text_) {}  // a copy is laid out afresh: its own first layout

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  MarkPending();
}

void TextLabel::MarkPending() {
  if (Engine::HasCurrent())
    Engine::Current().Get<TextLayout>().Queue(*this);
  else
    pending_ = true;
}

void TextLabel::ForceRelayout() {
  if (Engine::HasCurrent()) {
    Engine::Current().Get<TextLayout>().LayOutNow(*this);
  } else {
    // With no engine the text counts as laid out, and nobody is notified.
    laidOut_ = text_;
    pending_ = false;
  }
}

int TextLabel::lineCount() const {
  // "a\nb" gives 2; empty text gives 1.
  return static_cast<int>(std::count(laidOut_.begin(), laidOut_.end(), '\n')) + 1;
}

bool TextLabel::onScreen() const { return gameObject().GetComponentInParent<Canvas>() != nullptr; }

void TextLabel::Awake() { MarkPending(); }

}  // namespace eng
