#pragma once
// How the drop feels: how fast the stack above a cleared row falls into its gap, the camera's
// shakes on the drop's big moments, the chest's punch when a column reaches it, and the chest's
// close-up on a win. Authored in data/tuning/DropFeel.json; every field is required.
#include <filesystem>

// A camera shake: a small turn of the view that dies away.
struct Shake {
  float degrees = 0;  // the largest turn, at the start
  float seconds = 0;  // how long it takes to die away; 0: none
};

// The win's close-up: the view moves in on a reached chest as it opens.
struct CloseUp {
  float seconds = 0.5f;   // how long the move takes; 0: no close-up
  float distance = 0.45f; // the share of its distance to the chest the view keeps
};

struct DropFeel {
  float stackFall = 0.3f;      // seconds the stack above a cleared row takes to land in its gap
  Shake lineClear{0.6f, 0.35f};
  Shake chestReached{0.4f, 0.3f};
  Shake bossHit{0.5f, 0.3f};
  Shake bigHit{0.3f, 0.25f};
  float bigHitShare = 0.5f;    // a block taking at least this share of a scraper's health is a big hit
  float chestPunch = 0.25f;    // the chest's scale punch when reached, as a share of its size
  float chestPunchSeconds = 0.35f;
  CloseUp winCloseUp;
};

inline constexpr const char* kDropFeelFile = "DropFeel.json";

// A missing, unreadable or malformed file, or a field missing, mistyped, out of range or unknown,
// is an eng::DataError naming the file and the field.
DropFeel LoadDropFeel(const std::filesystem::path& file);
