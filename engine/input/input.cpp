/*
 * Turns fed input events into per-frame state and maps keys to names and back. The feed calls only
 * queue; BeginFrame replays the pointer queue in order and swaps the fed keys in, so whatever is
 * fed after it shows up at the next frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

namespace {
struct KeyNameEntry {
  Key key;
  const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"}, {Key::Space, "Space"}, {Key::Escape, "Escape"},
    {Key::Enter, "Enter"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"},
    {Key::Down, "Down"},
};

// Ignores case. The size test keeps equal from reading past b, and the casts are needed because
// tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

Key KeyFromName(std::string_view name) {
  for (const auto& k : kKeyNames)
    if (SameName(name, k.name)) return k.key;
  return Key::None;
}

const char* KeyName(Key key) {
  for (const auto& k : kKeyNames)
    if (k.key == key) return k.name;
  return "None";
}

bool Input::keyDown(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::FeedPointerDown(Vec2 p, int finger) { events_.push_back({Kind::Down, p, finger}); }
void Input::FeedPointerMove(Vec2 p, int finger) { events_.push_back({Kind::Move, p, finger}); }
void Input::FeedPointerUp(Vec2 p, int finger) { events_.push_back({Kind::Up, p, finger}); }
void Input::FeedKey(Key key) {
  if (key != Key::None) fedKeys_.push_back(key);
}

void Input::BeginFrame() {
  // These two last one frame; held_ and position_ carry over.
  down_ = up_ = false;
  for (const Event& e : events_) {
    if (e.finger != 0) continue;  // the pointer is the first finger; the others only count with multiTouch (unused)
    position_ = e.position;
    switch (e.kind) {
      case Kind::Down:
        // A repeated Down while held is not a new press. Down and Up fed within one frame set both
        // flags and leave held_ false.
        if (!held_) down_ = true;
        held_ = true;
        break;
      case Kind::Move: break;
      case Kind::Up:
        if (held_) up_ = true;
        held_ = false;
        break;
    }
  }
  events_.clear();
  // Replaces last frame's keys, so a key counts as down for one frame per feed.
  keys_.swap(fedKeys_);
  fedKeys_.clear();
}

}  // namespace eng
