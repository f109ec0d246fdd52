/*
 * Compares Ease with separately written copies of Penner's equations and checks exact ends,
 * overshoot, bounce heights and clamping. The reference equations take time, start, change and
 * duration, while Ease takes a fraction and returns one, so the main test converts between the
 * two. Name parsing is tested both ways, from a name to its easing and back, and with names that
 * do not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/base/errors.h"
#include "engine/tween/easing.h"

using namespace eng;

namespace {

// Penner's equations in their original form: time t of duration d, from b by change c.
constexpr double kPi = std::numbers::pi;
// Four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches 1 at 1/2.75;
// each later one is shifted to its own lowest point. At half time the second applies: 0.5 -
// 1.5/2.75 is about -0.04545, its square times 7.5625 is 0.015625, and with 0.75 added the result
// is 0.765625 of the change.
double PennerOutBounce(double t, double b, double c, double d) {
  t /= d;
  if (t < (1 / 2.75)) return c * (7.5625 * t * t) + b;
  if (t < (2 / 2.75)) {
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + .75) + b;
  }
  if (t < (2.5 / 2.75)) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + .9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + .984375) + b;
}

struct Case {
  Easing easing;
  std::function<double(double t, double b, double c, double d)> penner;
};

}  // namespace

TEST(Ease, MatchesPennersEquationsAtSampledPoints) {
  const double s = 1.70158;
  const Case cases[] = {
      {Easing::Linear, [](double t, double b, double c, double d) { return c * t / d + b; }},
      {Easing::InQuad, [](double t, double b, double c, double d) { t /= d; return c * t * t + b; }},
      {Easing::OutQuad, [](double t, double b, double c, double d) { t /= d; return -c * t * (t - 2) + b; }},
      {Easing::InOutSine, [](double t, double b, double c, double d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }},
      {Easing::OutSine, [](double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }},
      {Easing::InCubic, [](double t, double b, double c, double d) { t /= d; return c * t * t * t + b; }},
      {Easing::OutCubic, [](double t, double b, double c, double d) { t = t / d - 1; return c * (t * t * t + 1) + b; }},
      {Easing::InOutQuart, [](double t, double b, double c, double d) {
         // The condition also rescales t to run from 0 to 2, so a value below 1 means the first
         // half. Subtracting 2 then lets the second half run from -1 to 0, which mirrors the
         // curve.
         if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
         t -= 2;
         return -c / 2 * (t * t * t * t - 2) + b;
       }},
      {Easing::OutExpo, [](double t, double b, double c, double d) { return c * (-std::pow(2, -10 * t / d) + 1) + b; }},
      {Easing::InCirc, [](double t, double b, double c, double d) { t /= d; return -c * (std::sqrt(1 - t * t) - 1) + b; }},
      {Easing::InBack, [s](double t, double b, double c, double d) { t /= d; return c * t * t * ((s + 1) * t - s) + b; }},
      {Easing::OutBack, [s](double t, double b, double c, double d) {
         t = t / d - 1;
         return c * (t * t * ((s + 1) * t + s) + 1) + b;
       }},
      {Easing::InOutBack, [s](double t, double b, double c, double d) {
         double s2 = s * 1.525;
         if ((t /= d / 2) < 1) return c / 2 * (t * t * ((s2 + 1) * t - s2)) + b;
         t -= 2;
         return c / 2 * (t * t * ((s2 + 1) * t + s2) + 2) + b;
       }},
      {Easing::OutElastic, [](double t, double b, double c, double d) {
         t /= d;
         // s4 is a quarter period, so the sine starts at -1 and cancels the added c: the curve
         // leaves exactly from b.
         double p = d * .3, a = c, s4 = p / 4;
         return a * std::pow(2, -10 * t) * std::sin((t * d - s4) * (2 * kPi) / p) + c + b;
       }},
      {Easing::InBounce, [](double t, double b, double c, double d) { return c - PennerOutBounce(d - t, 0, c, d) + b; }},
      {Easing::OutBounce, PennerOutBounce},
  };
  // Sampled in every out-bounce segment (boundaries at 0.364, 0.727, 0.909).
  const double points[] = {0.1, 0.25, 0.36, 0.5, 0.7, 0.8, 0.9, 0.95, 0.99};
  for (const Case& c : cases) {
    for (double t : points) {
      // A duration of 2 and a change of 3 from 1, scaled back to a fraction.
      const double expected = (c.penner(t * 2, 1, 3, 2) - 1) / 3;
      EXPECT_NEAR(Ease(c.easing, float(t)), expected, 2e-5) << EasingName(c.easing) << " at " << t;
    }
    // The ends are exact, not near. The out-expo equation alone gives 1 - 1/1024 at the end, so
    // Ease has to land on 1 in some other way.
    EXPECT_EQ(Ease(c.easing, 0), 0.0f) << EasingName(c.easing);
    EXPECT_EQ(Ease(c.easing, 1), 1.0f) << EasingName(c.easing);
  }
}

TEST(Ease, OutBackOvershootsAndInBackDipsBelowZero) {
  // Out-back peaks at 1 + 0.1 (about 10 % past the end) for overshoot 1.70158.
  float peak = 0;
  for (int i = 1; i < 1000; ++i) peak = std::max(peak, Ease(Easing::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.1f, 0.002f);
  EXPECT_LT(Ease(Easing::InBack, 0.3f), 0.0f);
}

TEST(Ease, OutBounceTouchesOneAtTheEndOfEachSegment) {
  for (float t : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(Ease(Easing::OutBounce, t), 1.0f, 1e-5) << t;
  // The bottoms of the three bounces.
  EXPECT_NEAR(Ease(Easing::OutBounce, 1.5f / 2.75f), 0.75f, 1e-5);
  EXPECT_NEAR(Ease(Easing::OutBounce, 2.25f / 2.75f), 0.9375f, 1e-5);
  EXPECT_NEAR(Ease(Easing::OutBounce, 2.625f / 2.75f), 0.984375f, 1e-5);
}

TEST(Ease, ClampsOutsideZeroToOne) {
  for (Easing e : {Easing::OutBack, Easing::InElastic, Easing::InOutBounce}) {
    EXPECT_EQ(Ease(e, -0.5f), 0.0f);
    EXPECT_EQ(Ease(e, 1.5f), 1.0f);
    // NaN is neither below 0 nor above 1, so a plain range check would let it through; it has to
    // count as the start.
    EXPECT_EQ(Ease(e, std::nanf("")), 0.0f);
  }
}

// The round trip below relies on the enumerators counting up from 0 without gaps and on
// InOutBounce being the last; one added after it would not be visited.
TEST(Ease, ParsesNamesAsWrittenInData) {
  EXPECT_EQ(ParseEasing("OutBack"), Easing::OutBack);
  EXPECT_EQ(ParseEasing("out-back"), Easing::OutBack);
  EXPECT_EQ(ParseEasing("in_out_sine"), Easing::InOutSine);
  EXPECT_EQ(ParseEasing("LINEAR"), Easing::Linear);
  EXPECT_EQ(ParseEasing("OutBounce"), Easing::OutBounce);
  EXPECT_FALSE(ParseEasing("OutWobble").has_value());
  EXPECT_FALSE(ParseEasing("").has_value());
  // Every name reads back as itself.
  for (int i = 0; i <= int(Easing::InOutBounce); ++i) EXPECT_EQ(ParseEasing(EasingName(Easing(i))), Easing(i));
  try {
    EasingFromName("OutWobble");
    FAIL() << "an unknown name must be an error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("OutWobble"), std::string::npos);
  }
}
