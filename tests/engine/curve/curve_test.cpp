/*
 * Checks a keyframed curve: how keys are kept sorted by time, how values between them are
 * computed, and how the curve is read from and written to JSON. Evaluation blends two neighbouring
 * keys using the left key's out tangent and the right key's in tangent, so most cases place a few
 * keys and compare against values worked out by hand. Bad numbers and malformed text raise
 * DataError, while a bad index raises IndexError.
 */
#include "engine/curve/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"

using namespace eng;
using nlohmann::json;

TEST(Curve, PassesThroughEveryKeyAndHoldsItsEndValuesOutsideThem) {
  Curve c;
  // AddKey returns the index where the key landed after sorting, so adding time 0 next also gives
  // 0 and pushes this key up.
  EXPECT_EQ(c.AddKey(2, 5), 0);
  EXPECT_EQ(c.AddKey(0, 1), 0);  // goes before the first
  EXPECT_EQ(c.AddKey(1, 3), 1);
  ASSERT_EQ(c.keyCount(), 3);
  EXPECT_FLOAT_EQ(c.key(0).time, 0);
  EXPECT_FLOAT_EQ(c.key(2).time, 2);

  EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(-10), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 5);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 2);
  EXPECT_FLOAT_EQ(c.FirstKeyTime(), 0);
  // Flat tangents: a smoothstep between keys, monotone and strictly inside.
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);
  // A quarter of the way along, 3s² - 2s³ is 0.1875 - 0.03125 = 0.15625, so the value is 1 + 2 *
  // 0.15625 = 1.3125.
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1 + 2 * (3 * 0.0625f - 2 * 0.015625f));
}

TEST(Curve, EmptyIsZeroAndASingleKeyIsItsValueEverywhere) {
  Curve empty;
  EXPECT_EQ(empty.Evaluate(3), 0);
  EXPECT_EQ(empty.LastKeyTime(), 0);
  Curve one;
  // The steep tangents are there to show that they have no effect without a second key.
  one.AddKey(4, 7, 10, -10);
  EXPECT_EQ(one.Evaluate(-1), 7);
  EXPECT_EQ(one.Evaluate(4), 7);
  EXPECT_EQ(one.Evaluate(100), 7);
  EXPECT_EQ(one.LastKeyTime(), 4);
}

TEST(Curve, HermiteSegmentUsesTangentsScaledByTheKeyGap) {
  // Keys 2 s apart: m0 = 1 * 2, m1 = -1 * 2; at s = 0.5: 0.5 v0 + 0.125 m0 + 0.5 v1 - 0.125 m1.
  Curve c;
  c.AddKey(1, 0, 0, 1);
  c.AddKey(3, 4, -1, 0);
  // This comes to 0 + 0.25 + 2 + 0.25 = 2.5. Leaving out the gap of 2 would halve both tangent
  // terms and give 2.25.
  EXPECT_FLOAT_EQ(c.Evaluate(2), 0.5f * 0 + 0.125f * 2 + 0.5f * 4 - 0.125f * -2);
  // Slope at the keys matches the tangents.
  const float h = 1e-3f;
  EXPECT_NEAR((c.Evaluate(1 + h) - c.Evaluate(1)) / h, 1, 1e-2);
  EXPECT_NEAR((c.Evaluate(3) - c.Evaluate(3 - h)) / h, -1, 1e-2);
}

TEST(Curve, LinearCurveIsAStraightLineBetweenItsKeys) {
  Curve c = Curve::Linear(0, 10, 4, 2);
  for (float t : {0.0f, 0.7f, 2.0f, 3.3f, 4.0f}) EXPECT_NEAR(c.Evaluate(t), 10 - 2 * t, 1e-5) << t;
}

TEST(Curve, InfiniteTangentMakesTheSegmentStepped) {
  Curve c;
  // The infinite out tangent holds the left key's value for the whole segment; the jump to 5 comes
  // exactly at the next key's time.
  c.AddKey(0, 1, 0, std::numeric_limits<float>::infinity());
  c.AddKey(1, 5);
  EXPECT_EQ(c.Evaluate(0.99f), 1);
  EXPECT_EQ(c.Evaluate(1), 5);
}

TEST(Curve, ADuplicateTimeIsRefusedAndBadKeysAreErrors) {
  Curve c;
  c.AddKey(0.5f, 1);
  // A taken time is reported as -1 rather than thrown, and the first key keeps its value of 1.
  EXPECT_EQ(c.AddKey(0.5f, 9), -1);
  EXPECT_EQ(c.keyCount(), 1);
  EXPECT_EQ(c.Evaluate(0.5f), 1);
  EXPECT_THROW(c.AddKey(std::nanf(""), 1), DataError);
  EXPECT_THROW(c.AddKey(1, std::numeric_limits<float>::infinity()), DataError);
  EXPECT_EQ(c.keyCount(), 1);
  // Unlike AddKey, building a curve from a list treats a repeated time as an error.
  EXPECT_THROW(Curve({{0, 1}, {0, 2}}), DataError);
  EXPECT_THROW(c.key(1), IndexError);
  EXPECT_THROW(c.RemoveKey(-1), IndexError);
}

TEST(Curve, MoveKeyResortsAndKeepsTheOldTimeWhenTheNewOneIsTaken) {
  Curve c({{0, 0}, {1, 1}, {2, 2}});
  // The result is the key's index after sorting: moved from time 0 to 3, it passes the keys at 1
  // and 2 and ends up last.
  EXPECT_EQ(c.MoveKey(0, {3, 30}), 2);
  EXPECT_EQ(c.key(2), (Keyframe{3, 30}));
  EXPECT_EQ(c.key(0).time, 1);
  EXPECT_EQ(c.MoveKey(0, {2, 99}), 0);  // 2 is taken: stays at time 1 with the new value
  EXPECT_EQ(c.key(0), (Keyframe{1, 99}));
  // A bad replacement leaves the curve as it was.
  const Curve before = c;
  // The whole key is rejected, so its valid value of 0 must not be stored either.
  EXPECT_THROW(c.MoveKey(1, {std::nanf(""), 0}), DataError);
  EXPECT_EQ(c, before);
  c.RemoveKey(1);
  EXPECT_EQ(c.keyCount(), 2);
  EXPECT_EQ(c.key(1).time, 3);
}

TEST(Curve, SmoothTangentsTakeTheSlopeBetweenNeighbours) {
  Curve c({{0, 0}, {1, 2}, {3, 2}});
  c.SmoothTangents(1);
  // A middle key takes the slope from the key before to the key after: (2 - 0) / (3 - 0) = 2/3.
  EXPECT_FLOAT_EQ(c.key(1).inTangent, 2.0f / 3);
  EXPECT_FLOAT_EQ(c.key(1).outTangent, 2.0f / 3);
  c.SmoothTangents(0);
  // An end key has one neighbour, so it takes the slope of its only segment: (2 - 0) / (1 - 0) =
  // 2.
  EXPECT_FLOAT_EQ(c.key(0).outTangent, 2);
  c.SmoothTangents(2);
  EXPECT_FLOAT_EQ(c.key(2).inTangent, 0);
}

TEST(CurveJson, RoundTripsThroughTheLongForm) {
  Curve c;
  c.AddKey(0, 1, 0, 0.25f);
  c.AddKey(0.1f, 3.3f, -2, 7);
  c.AddKey(1, -4, std::numeric_limits<float>::infinity(), 0);
  const json j = c.ToJson();
  // 0.1f widened straight to double would print as 0.10000000149011612, so the writer has to
  // shorten it.
  EXPECT_EQ(j["keys"][1]["time"].dump(), "0.1");  // written as the short decimal
  // JSON has no infinity literal, so a stepped tangent is written as a string.
  EXPECT_EQ(j["keys"][2]["inTangent"], "inf");
  const Curve back = Curve::Parse(j.dump());
  EXPECT_EQ(back, c);
}

TEST(CurveJson, AcceptsTheShortFormAndUnsortedKeys) {
  // A short key is [time, value], or [time, value, in, out] with both tangents; object keys may be
  // mixed in, and left-out tangents are 0.
  const Curve c = Curve::FromJson(json::parse(R"([[2, 5], [0, 1, 0, 4], {"time": 1, "value": 3}])"));
  ASSERT_EQ(c.keyCount(), 3);
  EXPECT_EQ(c.key(0), (Keyframe{0, 1, 0, 4}));
  EXPECT_EQ(c.key(1), (Keyframe{1, 3}));
  EXPECT_EQ(c.key(2), (Keyframe{2, 5}));
  const Curve same = Curve::FromJson(json::parse(R"({"keys": [[0, 1, 0, 4], [1, 3], [2, 5]]})"));
  EXPECT_EQ(same, c);
  EXPECT_EQ(Curve::FromJson(json::parse(R"({"keys": []})")).keyCount(), 0);
}

TEST(CurveJson, MalformedInputNamesTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"keys": [[0, 1], [1, 2], {"time": "x", "value": 1}]})", "rows.keys[2].time: expected a number"},
      {R"({"keys": [{"time": 0}]})", "rows.keys[0].value: missing"},
      {R"({"keys": [{"time": 0, "value": 1, "intangent": 3}]})", "rows.keys[0].intangent: unknown field"},
      {R"({"keys": [[0, 1, 2]]})", "rows.keys[0]: expected [time, value]"},
      {R"({"keys": [[0, 1], [0, 2]]})", "rows.keys[1].time: time 0 repeats rows.keys[0]"},
      {R"({"keys": [[0, true]]})", "rows.keys[0][1]: expected a number"},
      {R"({"keys": [[0, 1, "up", 0]]})", "rows.keys[0][2]: expected a number (or \"inf\""},
      {R"({"keys": [[0, 1e300]]})", "rows.keys[0][1]: number out of range"},
      {R"({"keys": [3]})", "rows.keys[0]: expected a key object"},
      {R"({"keys": {}})", "rows.keys: expected an array of keys"},
      {R"({})", "rows.keys: missing"},
      {R"({"keys": [], "loop": true})", "rows.loop: unknown field"},
      {R"(5)", "rows: expected an object with \"keys\""},
      {R"({"keys": [)", "rows: not valid JSON"},
  };
  // Each message is searched for as a substring, so an error may say more than the table lists,
  // but the path and reason must appear. ADD_FAILURE catches a case that parses without throwing.
  for (const Case& c : cases) {
    try {
      Curve::Parse(c.text, "rows");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " gave: " << e.what();
    }
  }
  // Without a prefix the path starts at the field.
  try {
    Curve::Parse(R"({"keys": [[0, 1], [1, 2], {"time": null, "value": 1}]})");
    ADD_FAILURE();
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "keys[2].time: expected a number");
  }
}
