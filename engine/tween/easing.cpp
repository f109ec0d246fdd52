/*
 * Computes the curves from closed formulas and maps their names to and from the enum through one
 * table. Ease settles both ends first, so the formulas only see t strictly between 0 and 1, then
 * picks the curve in a switch, with helpers for bounce and elastic. ParseEasing compares folded
 * names; EasingFromName builds on it and throws where it answers nothing.
 */
#include "engine/tween/easing.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/base/errors.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas, one per stretch of t. 7.5625 is 2.75 squared, so the first reaches 1 at t =
// 1/2.75; the later ones are centred on their stretch and dip to 0.75, 0.9375 and 0.984375. For t
// = 0.5 the second applies: 0.5 - 0.54545 = -0.04545, whose square times 7.5625 is 0.015625,
// giving 0.765625.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The out curve run backwards and upside down: at 0.5 it gives 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Penner's elastic with amplitude 1: the phase shift s is a quarter period.
float InElastic(float t, float period) {
  const float s = period / 4;
  // On -1..0 the power grows from about 0.001 to 1. At the end the sine is at -1, a quarter period
  // back, and the leading minus turns that into 1.
  t -= 1;
  return -(std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

float OutElastic(float t, float period) {
  const float s = period / 4;
  // The sine starts at -1, so the + 1 puts the start at 0; the swings around 1 then halve with
  // every 0.1 of t.
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

struct NamedEasing {
  Easing easing;
  const char* name;
};

// A new curve needs a row here, or EasingName calls it "Linear" and ParseEasing does not know it.
constexpr NamedEasing kNames[] = {
    {Easing::Linear, "Linear"},
    {Easing::InSine, "InSine"},         {Easing::OutSine, "OutSine"},         {Easing::InOutSine, "InOutSine"},
    {Easing::InQuad, "InQuad"},         {Easing::OutQuad, "OutQuad"},         {Easing::InOutQuad, "InOutQuad"},
    {Easing::InCubic, "InCubic"},       {Easing::OutCubic, "OutCubic"},       {Easing::InOutCubic, "InOutCubic"},
    {Easing::InQuart, "InQuart"},       {Easing::OutQuart, "OutQuart"},       {Easing::InOutQuart, "InOutQuart"},
    {Easing::InQuint, "InQuint"},       {Easing::OutQuint, "OutQuint"},       {Easing::InOutQuint, "InOutQuint"},
    {Easing::InExpo, "InExpo"},         {Easing::OutExpo, "OutExpo"},         {Easing::InOutExpo, "InOutExpo"},
    {Easing::InCirc, "InCirc"},         {Easing::OutCirc, "OutCirc"},         {Easing::InOutCirc, "InOutCirc"},
    {Easing::InBack, "InBack"},         {Easing::OutBack, "OutBack"},         {Easing::InOutBack, "InOutBack"},
    {Easing::InElastic, "InElastic"},   {Easing::OutElastic, "OutElastic"},   {Easing::InOutElastic, "InOutElastic"},
    {Easing::InBounce, "InBounce"},     {Easing::OutBounce, "OutBounce"},     {Easing::InOutBounce, "InOutBounce"},
};

// Lower case with '-', '_' and spaces dropped.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the unsigned char.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

float Ease(Easing easing, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  constexpr float s = kBackOvershoot;
  switch (easing) {
    case Easing::Linear: return t;

    case Easing::InSine: return 1 - std::cos(t * kPi / 2);
    case Easing::OutSine: return std::sin(t * kPi / 2);
    case Easing::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);

    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return -t * (t - 2);
    case Easing::InOutQuad:
      t *= 2;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      // For an original t of 0.75: doubled 1.5, shifted 0.5, then -0.5 * (0.5 * -1.5 - 1) = 0.875.
      return -0.5f * (t * (t - 2) - 1);

    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: t -= 1; return t * t * t + 1;
    case Easing::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      // Moves the second half to -1..0, where the cube is negative: t = 0.75 becomes -0.5, and 0.5
      // * (-0.125 + 2) = 0.9375.
      t -= 2;
      return 0.5f * (t * t * t + 2);

    case Easing::InQuart: return t * t * t * t;
    case Easing::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Easing::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      // An even power loses the sign of t, so this subtracts 2 and negates where the cubic and
      // quintic add 2.
      return -0.5f * (t * t * t * t - 2);

    case Easing::InQuint: return t * t * t * t * t;
    case Easing::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Easing::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);

    // Near t = 0 this is about 0.001, not 0; the early return above makes the start exact, as it
    // does the end of OutExpo.
    case Easing::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Easing::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Easing::InOutExpo:
      t *= 2;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));

    case Easing::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Easing::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Easing::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);

    // Negative until t = s / (s + 1), about 0.63, which is the pull back before the move.
    case Easing::InBack: return t * t * ((s + 1) * t - s);
    case Easing::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
    case Easing::InOutBack: {
      const float s2 = s * 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s2 + 1) * t - s2));
      t -= 2;
      return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
    }

    case Easing::InElastic: return InElastic(t, 0.3f);
    case Easing::OutElastic: return OutElastic(t, 0.3f);
    case Easing::InOutElastic:
      t *= 2;
      if (t < 1) return 0.5f * InElastic(t, 0.45f);
      // OutElastic - 1 is the distance from the end; halved and added to 1 it runs from 0.5 to 1,
      // meeting the first half.
      return 0.5f * (OutElastic(t - 1, 0.45f) - 1) + 1;

    case Easing::InBounce: return InBounce(t);
    case Easing::OutBounce: return OutBounce(t);
    case Easing::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2) * 0.5f;
      return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which eases linearly.
  return t;
}

const char* EasingName(Easing easing) {
  for (const NamedEasing& n : kNames)
    if (n.easing == easing) return n.name;
  return "Linear";
}

std::optional<Easing> ParseEasing(std::string_view name) {
  const std::string folded = Folded(name);
  if (folded.empty()) return std::nullopt;
  // Folds every table name again on each call, so parse a name once and keep the enum.
  for (const NamedEasing& n : kNames)
    if (Folded(n.name) == folded) return n.easing;
  return std::nullopt;
}

Easing EasingFromName(std::string_view name) {
  if (auto e = ParseEasing(name)) return *e;
  throw DataError("unknown easing curve \"" + std::string(name) + "\"");
}

}  // namespace eng
