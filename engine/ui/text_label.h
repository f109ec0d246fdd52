#pragma once
// A text label, in the world or on the screen (under a Canvas). Changing its text marks it for
// re-layout; the TextLayout service lays out every marked label at the end of the frame
// (Phase::EndOfFrame) and raises the global text-changed notification for each, once per frame
// however many times the text changed. ForceRelayout() lays out and notifies at once.
// A label becomes marked when it is created, too (its first layout). A label on an inactive
// object waits until it is active again; ForceRelayout works on it regardless.
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace eng {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel : public Component {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text) : text_(std::move(text)) {}
  TextLabel(const TextLabel& other);

  Color color{1, 1, 1, 1};
  float fontSize = 36;
  TextAlign alignment = TextAlign::Center;
  std::string font;            // font asset name; empty = the renderer's default
  bool raycastTarget = false;  // screen labels only; off so labels never swallow presses
  // Screen labels only: text wider than the label's rectangle is drawn smaller, to just fit it
  // (a caption that must never run over its control's edges, whatever its words).
  bool shrinkToFit = false;

  const std::string& text() const { return text_; }
  void SetText(std::string text);  // the same text again is not a change
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Lays out now and raises the notification at once (a label asked to re-lay out from inside
  // its own notification is laid out and notified at the next end of frame instead).
  void ForceRelayout();
  bool layoutPending() const { return pending_; }
  // The text as of the last layout, and its line count ('\n' separated).
  const std::string& laidOutText() const { return laidOut_; }
  int lineCount() const;
  bool onScreen() const;       // under a Canvas (otherwise a world label)

  void Awake() override;

 private:
  friend class TextLayout;
  void MarkPending();

  std::string text_;
  std::string laidOut_;
  bool pending_ = false;    // text not laid out yet
  bool queued_ = false;     // in the layout's waiting list
  bool notifying_ = false;  // its notification is running (guards a subscriber's own force)
};

}  // namespace eng
