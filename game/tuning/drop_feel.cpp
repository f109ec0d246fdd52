#include "game/tuning/drop_feel.h"

#include <nlohmann/json.hpp>

#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

constexpr std::uintmax_t kMaxFileSize = 1u << 16;  // a few hundred bytes; refuse anything huge

// Turns past a few degrees read as a broken camera, not a hit.
Shake ReadShake(TuningReader r) {
  Shake s;
  s.degrees = r.FloatIn("degrees", 0, 5);
  s.seconds = r.FloatIn("seconds", 0, 2);
  r.Done();
  return s;
}

}  // namespace

DropFeel LoadDropFeel(const std::filesystem::path& file) {
  const nlohmann::json j = ReadTuningFile(file, kMaxFileSize);
  TuningReader r(j, file.string());
  DropFeel f;
  f.stackFall = r.FloatIn("stackFall", 0.05f, 2);
  TuningReader shakes = r.Object("shakes");
  f.lineClear = ReadShake(shakes.Object("lineClear"));
  f.chestReached = ReadShake(shakes.Object("chestReached"));
  f.bossHit = ReadShake(shakes.Object("bossHit"));
  f.bigHit = ReadShake(shakes.Object("bigHit"));
  shakes.Done();
  f.bigHitShare = r.FloatIn("bigHitShare", 0.01f, 1);
  f.chestPunch = r.FloatIn("chestPunch", 0, 1);
  f.chestPunchSeconds = r.FloatIn("chestPunchSeconds", 0, 2);
  TuningReader closeUp = r.Object("winCloseUp");
  // Nearer than a tenth of the way would put the lens inside the chest.
  f.winCloseUp.seconds = closeUp.FloatIn("seconds", 0, 2);
  f.winCloseUp.distance = closeUp.FloatIn("distance", 0.1f, 1);
  closeUp.Done();
  r.Done();
  return f;
}
