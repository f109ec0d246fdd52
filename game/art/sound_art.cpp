#include "game/art/sound_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/base/errors.h"

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kRate = float(kSoundRate);

// A clip being written: notes and noises are added into it; looping clips wrap what runs past
// the end back to the start.
struct Track {
  std::vector<float> s;
  bool wrap = false;
  explicit Track(float seconds, bool loop = false) : s(std::size_t(seconds * kRate), 0.0f), wrap(loop) {}

  void Add(long long i, float v) {
    if (wrap) {
      const auto n = static_cast<long long>(s.size());
      s[std::size_t(((i % n) + n) % n)] += v;
    } else if (i >= 0 && std::size_t(i) < s.size()) {
      s[std::size_t(i)] += v;
    }
  }
};

// Deterministic white noise, the same on every compiler.
struct Noise {
  std::uint32_t state = 0x9e3779b9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Attack then exponential decay with `decay` seconds per e-fold.
float Envelope(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A tone starting at `start` seconds: frequency sweeps from f0 to f1 over its length, with a
// few harmonics (`bright` 0: pure sine, 1: brassy).
void Tone(Track& tr, float start, float length, float f0, float f1, float gain, float attack, float decay,
          float bright = 0.3f, float vibrato = 0) {
  float phase = 0;
  const auto first = static_cast<long long>(start * kRate);
  const auto count = static_cast<long long>(length * kRate);
  for (long long k = 0; k < count; ++k) {
    const float t = float(k) / kRate;
    const float u = t / length;
    const float f = f0 * std::pow(f1 / f0, u) * (1 + vibrato * std::sin(kTau * 6 * t));
    phase += kTau * f / kRate;
    float v = std::sin(phase) + bright * 0.5f * std::sin(2 * phase) + bright * 0.25f * std::sin(3 * phase);
    // Ends softly in its last 10 ms, so a cut-off tone does not click.
    const float tail = std::min(1.0f, (length - t) / 0.01f);
    tr.Add(first + k, gain * v * Envelope(t, attack, decay) * tail);
  }
}

// Noise through a one-pole low-pass (cutoff in Hz), shaped by an envelope function.
void Hiss(Track& tr, Noise& noise, float start, float length, float cutoff, float gain,
          const std::function<float(float)>& shape) {
  const float a = 1 - std::exp(-kTau * cutoff / kRate);
  float low = 0;
  const auto first = static_cast<long long>(start * kRate);
  const auto count = static_cast<long long>(length * kRate);
  for (long long k = 0; k < count; ++k) {
    low += a * (noise.Next() - low);
    tr.Add(first + k, gain * low * shape(float(k) / kRate));
  }
}

// Scales the clip so its loudest sample is `peak`.
eng::AudioClip Finish(Track& tr, const std::string& name, float peak = 0.95f) {
  float most = 0;
  for (float v : tr.s) most = std::max(most, std::fabs(v));
  if (most > 0)
    for (float& v : tr.s) v *= peak / most;
  eng::AudioClip clip;
  clip.name = name;
  clip.sampleRate = kSoundRate;
  clip.channels = 1;
  clip.samples = std::move(tr.s);
  return clip;
}

// A soft clip: normalised, then through tanh(drive x): the body rises, the peaks stay round.
void Soften(Track& tr, float drive) {
  float most = 0;
  for (float v : tr.s) most = std::max(most, std::fabs(v));
  if (!(most > 0)) return;
  for (float& v : tr.s) v = std::tanh(drive * v / most);
}

eng::AudioClip Click() {
  Track tr(0.07f);
  Noise n;
  Tone(tr, 0, 0.06f, 1900, 1500, 1.0f, 0.001f, 0.012f, 0.2f);
  Hiss(tr, n, 0, 0.02f, 6000, 0.5f, [](float t) { return Envelope(t, 0.0005f, 0.004f); });
  return Finish(tr, "click", 0.8f);
}

eng::AudioClip Buy() {
  Track tr(0.3f);
  Tone(tr, 0.00f, 0.12f, Midi(79), Midi(79), 0.8f, 0.003f, 0.05f, 0.6f);  // G5
  Tone(tr, 0.07f, 0.22f, Midi(86), Midi(86), 1.0f, 0.003f, 0.08f, 0.6f);  // D6
  return Finish(tr, "buy");
}

eng::AudioClip Merge() {
  Track tr(0.45f);
  Noise n;
  // A rising "whoop" into a bright chime.
  Tone(tr, 0.0f, 0.18f, 300, 900, 0.8f, 0.01f, 0.12f, 0.5f);
  Tone(tr, 0.14f, 0.3f, Midi(84), Midi(84), 0.7f, 0.002f, 0.1f, 0.2f);  // C6
  Tone(tr, 0.14f, 0.3f, Midi(91), Midi(91), 0.5f, 0.002f, 0.08f, 0.1f);  // G6
  Hiss(tr, n, 0.12f, 0.1f, 8000, 0.25f, [](float t) { return Envelope(t, 0.002f, 0.02f); });
  return Finish(tr, "merge");
}

eng::AudioClip Coin() {
  Track tr(0.22f);
  Tone(tr, 0.0f, 0.05f, Midi(83), Midi(83), 0.7f, 0.001f, 0.05f, 0.9f);   // B5
  Tone(tr, 0.045f, 0.17f, Midi(88), Midi(88), 0.8f, 0.001f, 0.06f, 0.9f);  // E6
  return Finish(tr, "coin", 0.9f);
}

eng::AudioClip Drop() {
  Track tr(0.5f);
  Noise n;
  Tone(tr, 0.0f, 0.35f, 1100, 180, 0.7f, 0.01f, 0.3f, 0.2f);  // a falling whistle
  Tone(tr, 0.33f, 0.17f, 90, 45, 1.0f, 0.002f, 0.06f, 0.3f);  // and the landing thump
  Hiss(tr, n, 0.33f, 0.12f, 1200, 0.5f, [](float t) { return Envelope(t, 0.002f, 0.03f); });
  return Finish(tr, "drop");
}

eng::AudioClip Scrape() {
  // One second of a blade on wood: rough filtered noise, grating 12 times a second (a whole
  // number of times, so the loop joins), with a faint squeal. Noise never ends where it began,
  // so 30 ms more are made and laid over the start, fading in as the start fades out.
  constexpr float kLength = 1.0f, kOverlap = 0.03f;
  Track tr(kLength + kOverlap);
  Noise n;
  Hiss(tr, n, 0, kLength + kOverlap, 2500, 1.0f, [](float t) {
    return 0.6f + 0.4f * std::sin(kTau * 12 * t) * std::sin(kTau * 12 * t) + 0.1f * std::sin(kTau * 3 * t);
  });
  for (std::size_t i = 0; i < tr.s.size(); ++i) {
    const float t = float(i) / kRate;
    tr.s[i] += 0.04f * std::sin(kTau * 1760 * t) * (0.5f + 0.5f * std::sin(kTau * 2 * t));
  }
  // Noise has a high crest: a soft clip brings its body up, so the blade is heard over the music
  // (before the seam is laid, which it would otherwise widen).
  Soften(tr, 2.5f);
  const std::size_t length = std::size_t(kLength * kRate), fade = tr.s.size() - length;
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = float(i) / float(fade);
    tr.s[i] = tr.s[i] * w + tr.s[length + i] * (1 - w);
  }
  tr.s.resize(length);
  return Finish(tr, "scrape");
}

eng::AudioClip Win() {
  Track tr(1.7f);
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) Tone(tr, 0.12f * float(i), 0.3f, Midi(notes[i]), Midi(notes[i]), 0.6f, 0.005f, 0.12f, 0.7f);
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f})  // and the chord, held
    Tone(tr, 0.5f, 1.2f, Midi(note), Midi(note), 0.35f, 0.02f, 0.45f, 0.6f, 0.004f);
  return Finish(tr, "win");
}

eng::AudioClip Fail() {
  Track tr(1.3f);
  const float notes[] = {67, 66, 65};  // G4 F#4 F4, then a long sinking E4
  for (int i = 0; i < 3; ++i)
    Tone(tr, 0.25f * float(i), 0.24f, Midi(notes[i]), Midi(notes[i]), 0.7f, 0.01f, 0.2f, 0.8f, 0.01f);
  Tone(tr, 0.75f, 0.55f, Midi(64), Midi(63), 0.8f, 0.01f, 0.35f, 0.8f, 0.02f);
  return Finish(tr, "fail");
}

eng::AudioClip Unlock() {
  // A new tier: a quick rising sparkle into a bright held chord, shorter than the win's.
  Track tr(1.2f);
  Noise n;
  const float notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
  for (int i = 0; i < 4; ++i) Tone(tr, 0.07f * float(i), 0.22f, Midi(notes[i]), Midi(notes[i]), 0.6f, 0.003f, 0.09f, 0.8f);
  for (float note : {79.0f, 83.0f, 86.0f, 91.0f})
    Tone(tr, 0.3f, 0.85f, Midi(note), Midi(note), 0.3f, 0.01f, 0.32f, 0.7f, 0.006f);
  Hiss(tr, n, 0.28f, 0.5f, 9000, 0.18f, [](float t) { return Envelope(t, 0.005f, 0.12f); });
  return Finish(tr, "unlock");
}

eng::AudioClip Music() {
  // Eight bars at 120 beats a minute: C - G - Am - F twice, a bass on the beats, a plucked
  // arpeggio on the eighths and a soft hi-hat. Tails wrap round, so the loop is seamless.
  constexpr float kBeat = 0.5f;
  constexpr int kBars = 8;
  Track tr(kBeat * 4 * kBars, true);
  Noise n;
  const int roots[] = {48, 43, 45, 41};  // C3 G2 A2 F2
  const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
  const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = bar % 4;
    const float at = float(bar) * 4 * kBeat;
    for (int beat = 0; beat < 4; ++beat)
      Tone(tr, at + float(beat) * kBeat, kBeat * 0.95f, Midi(float(roots[c])), Midi(float(roots[c])),
           beat == 0 ? 0.5f : 0.35f, 0.01f, 0.25f, 0.4f);
    for (int e = 0; e < 8; ++e) {
      const float note = float(chords[c][pattern[e]] + (bar >= 4 && e % 4 == 3 ? 12 : 0));
      Tone(tr, at + float(e) * kBeat / 2, kBeat * 0.9f, Midi(note), Midi(note), 0.22f, 0.003f, 0.12f, 0.25f);
      Hiss(tr, n, at + float(e) * kBeat / 2, 0.05f, 9000, e % 2 ? 0.05f : 0.08f,
           [](float t) { return Envelope(t, 0.001f, 0.012f); });
    }
  }
  // Squeezed a little, so it carries under the effects without its peaks standing out.
  Soften(tr, 1.6f);
  return Finish(tr, "music", 0.9f);
}

struct Recipe {
  const char* name;
  eng::AudioClip (*make)();
};
constexpr Recipe kRecipes[] = {{"click", Click}, {"buy", Buy},       {"merge", Merge}, {"coin", Coin},  {"drop", Drop},
                               {"scrape", Scrape}, {"win", Win}, {"fail", Fail},   {"unlock", Unlock}, {"music", Music}};

}  // namespace

std::vector<std::string> SoundArtNames() {
  std::vector<std::string> out;
  for (const Recipe& r : kRecipes) out.push_back(r.name);
  return out;
}

eng::AudioClip SynthesiseSound(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.make();
  throw eng::Error("no sound recipe named \"" + name + "\"");
}
