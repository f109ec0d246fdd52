/*
 * Reads the tutorial's tuning file into plain data and later turns that data into live steps. The
 * loader takes the points before the steps, because steps refer to points by name and the name
 * index is filled while the points are read. The resulting asset holds point indexes and operation
 * names instead of scene objects, so MakeSteps has to be given one object for each point and the
 * Tutorial whose operations the events call. A value of the wrong kind, out of range or with an
 * unknown name ends in the reader's Fail, with the path of the field.
 */
#include "game/tutorial/tutorial_steps_asset.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/errors.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"
#include "game/tutorial/tutorial.h"

namespace {

using nlohmann::json;
using Step = TutorialStepsAsset::Step;

constexpr float kMaxSeconds = 3600;  // durations and delays: none of an hour makes sense
constexpr float kMaxScale = 100;
constexpr int kMaxRepeats = 1000000;  // -1 loops forever

// The raw value of a field the reader holds (the reader marks it taken when it reads it).
const json& Raw(const json& object, std::string_view key) { return object.at(std::string(key)); }

// An enumeration field by name or by number (0 .. count-1).
template <class E, class NameOf>
E EnumField(TuningReader& r, const json& object, std::string_view key, E def, int count, NameOf nameOf) {
  if (!r.Has(key)) return def;
  const json& v = Raw(object, key);
  // A name must match exactly, capitals included. A number must be written as an integer: 1 is
  // accepted, while 1.0 is a floating-point value and falls through to the failure below.
  if (v.is_string()) {
    const std::string s = r.String(key);
    for (int i = 0; i < count; ++i)
      if (nameOf(static_cast<E>(i)) == s) return static_cast<E>(i);
  } else if (v.is_number_integer()) {
    const int i = r.Int(key);
    if (i >= 0 && i < count) return static_cast<E>(i);
  }
  // For a loop type the message lists "Restart", "Yoyo", "Incremental" or 0..2.
  std::string expected;
  for (int i = 0; i < count; ++i) expected += (i ? ", \"" : "\"") + nameOf(static_cast<E>(i)) + "\"";
  r.Fail(key, "expected one of " + expected + " or 0.." + std::to_string(count - 1));
}

std::string LoopName(eng::LoopType t) {
  switch (t) {
    case eng::LoopType::Restart:
      return "Restart";
    case eng::LoopType::Yoyo:
      return "Yoyo";
    case eng::LoopType::Incremental:
      return "Incremental";
  }
  return std::to_string(static_cast<int>(t));
}

eng::LoopType LoopField(TuningReader& r, const json& o, std::string_view key, eng::LoopType def) {
  // The 3 is the number of loop types LoopName can name; a type added there needs a higher count
  // here, or its name and number would be refused.
  return EnumField(r, o, key, def, 3, LoopName);
}

eng::Easing EaseField(TuningReader& r, std::string_view key, eng::Easing def) {
  if (!r.Has(key)) return def;
  // Unlike the enumeration fields, a curve can be given by name only.
  const std::string name = r.String(key);
  const std::optional<eng::Easing> e = eng::ParseEasing(name);
  // The next line dereferences the result unchecked, so this relies on Fail not returning;
  // PointField does the same with its iterator.
  if (!e) r.Fail(key, "unknown easing curve \"" + name + "\"");
  return *e;
}

float FloatField(TuningReader& r, std::string_view key, float def, float lo, float hi) {
  // Only a value from the file is held to the range; the default passes as it is.
  return r.Has(key) ? r.FloatIn(key, lo, hi) : def;
}
float SecondsField(TuningReader& r, std::string_view key, float def) { return FloatField(r, key, def, 0, kMaxSeconds); }
bool BoolField(TuningReader& r, std::string_view key, bool def) { return r.Has(key) ? r.Bool(key) : def; }

int RepeatField(TuningReader& r, std::string_view key, int def) {
  if (!r.Has(key)) return def;
  const int n = r.Int(key);
  // 0 is accepted as well; of the negative numbers only -1 has a meaning.
  if (n < -1 || n > kMaxRepeats) r.Fail(key, "must be -1 (forever) or 0.." + std::to_string(kMaxRepeats));
  return n;
}

// Exactly `n` finite numbers, each within lo..hi.
std::vector<float> Numbers(TuningReader& r, std::string_view key, std::size_t n, float lo, float hi) {
  const json& a = r.Array(key);
  if (a.size() != n) r.Fail(key, "expected " + std::to_string(n) + " numbers");
  std::vector<float> out;
  for (std::size_t i = 0; i < n; ++i) {
    // Anything that is not a number becomes NAN, so the finite test covers wrong types too, and
    // the message tells the cases apart. For a range of 0..1, 1.5 is "out of range" and a text is
    // "expected a finite number".
    const double d = a[i].is_number() ? a[i].get<double>() : NAN;
    if (!std::isfinite(d) || d < lo || d > hi)
      r.Fail(std::string(key) + "[" + std::to_string(i) + "]",
             std::isfinite(d) ? "out of range" : "expected a finite number");
    out.push_back(static_cast<float>(d));
  }
  return out;
}

eng::Vec3 Vec3Field(TuningReader& r, std::string_view key) {
  if (!r.Has(key)) return {0, 0, 0};
  const std::vector<float> v = Numbers(r, key, 3, -1e6f, 1e6f);
  return {v[0], v[1], v[2]};
}

// Serves one load of one file. It owns the parsed document, because the read methods work on
// references into it, and the name index that the points fill and the steps use.
class Loader {
 public:
  explicit Loader(const std::filesystem::path& file) : where_(file.string()), doc_(ReadTuningFile(file)) {}

  TutorialStepsAsset Load() {
    TuningReader top(doc_, where_);
    TutorialStepsAsset asset;
    // The section is optional; without it the hand keeps the defaults of its own type.
    if (top.Has("tutorial")) asset.hand = ReadHand(top.Object("tutorial"));
    const json& points = top.Array("points", 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      TuningReader r(points[i], where_, Path(top, "points", i));
      // Points are stored in file order, so the index put into index_ is also the place in
      // asset.points, and the place MakeSteps expects in its list of objects.
      asset.points.push_back(ReadPoint(r, points[i]));
      // emplace refuses a name already present. Letting it pass would make every reference to that
      // name mean the first point and leave the second out of reach.
      if (!index_.emplace(asset.points.back().name, static_cast<int>(i)).second)
        r.Fail("name", "the point \"" + asset.points.back().name + "\" appears twice");
    }
    const json& steps = top.Array("steps", 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      TuningReader r(steps[i], where_, Path(top, "steps", i));
      asset.steps.push_back(ReadStep(r));
    }
    top.Done();
    return asset;
  }

 private:
  static std::string Path(const TuningReader& r, std::string_view key, std::size_t i) {
    return r.FieldPath(key) + "[" + std::to_string(i) + "]";
  }

  TutorialStepsAsset::Hand ReadHand(TuningReader r) {
    TutorialStepsAsset::Hand h;
    // Each field passes its current value as the default, so a key left out of the file changes
    // nothing.
    h.scaleUpSize = FloatField(r, "scaleUpSize", h.scaleUpSize, 0, kMaxScale);
    h.scaleUpDuration = SecondsField(r, "scaleUpDuration", h.scaleUpDuration);
    h.scaleUpDelay = SecondsField(r, "scaleUpDelay", h.scaleUpDelay);
    h.scaleUpEase = EaseField(r, "scaleUpEase", h.scaleUpEase);
    h.scaleDownSize = FloatField(r, "scaleDownSize", h.scaleDownSize, 0, kMaxScale);
    h.scaleDownDuration = SecondsField(r, "scaleDownDuration", h.scaleDownDuration);
    h.scaleDownDelay = SecondsField(r, "scaleDownDelay", h.scaleDownDelay);
    h.scaleDownEase = EaseField(r, "scaleDownEase", h.scaleDownEase);
    h.pointsPreview = BoolField(r, "pointsPreview", h.pointsPreview);
    h.pointsGamePreview = BoolField(r, "pointsGamePreview", h.pointsGamePreview);
    r.Done();
    return h;
  }

  TutorialStepsAsset::Point ReadPoint(TuningReader& r, const json& o) {
    TutorialStepsAsset::Point p;
    p.name = r.Name("name");
    p.position = Vec3Field(r, "position");
    p.rotation = Vec3Field(r, "rotation");
    // Tested here although EnumField has a default, because an absent kind must leave the optional
    // empty: that is what marks a plain point rather than a marker. The colour check below depends
    // on it, so the kind has to be read first.
    if (r.Has("tutorialEnum"))
      p.tutorialEnum = EnumField(r, o, "tutorialEnum", TutorialEnum::Tap, 3, TutorialPoints::Name);
    if (r.Has("pointColor")) {
      if (!p.tutorialEnum) r.Fail("pointColor", "only a marker (a point with a tutorialEnum) has a colour");
      const std::vector<float> c = Numbers(r, "pointColor", 4, 0, 1);
      p.pointColor = {c[0], c[1], c[2], c[3]};
    }
    r.Done();
    return p;
  }

  int PointField(TuningReader& r, std::string_view key) {
    const std::string name = r.Name(key);
    const auto it = index_.find(name);
    if (it == index_.end()) r.Fail(key, "names no point (\"" + name + "\")");
    return it->second;
  }

  Step ReadStep(TuningReader& r) {
    Step out;
    TutorialStep& s = out.step;
    if (r.Has("name")) s.name = r.String("name");
    // Read without a Has test, as a step has no default place to go.
    out.point = PointField(r, "point");
    s.posDuration = SecondsField(r, "posDuration", s.posDuration);
    s.posEase = EaseField(r, "posEase", s.posEase);
    s.posDelay = BoolField(r, "posDelay", s.posDelay);
    s.posDelayDuration = SecondsField(r, "posDelayDuration", s.posDelayDuration);
    s.rot = BoolField(r, "rot", s.rot);
    s.rotDelay = BoolField(r, "rotDelay", s.rotDelay);
    s.rotDuration = SecondsField(r, "rotDuration", s.rotDuration);
    s.rotEase = EaseField(r, "rotEase", s.rotEase);
    s.rotDelayDuration = SecondsField(r, "rotDelayDuration", s.rotDelayDuration);
    // Leaves an empty list rather than none when the file gives no triggers; MakeSteps
    // dereferences it without a test.
    s.eventTriggers.emplace();
    if (r.Has("eventTriggers")) {
      const json& triggers = r.Array("eventTriggers");
      for (std::size_t i = 0; i < triggers.size(); ++i) {
        TuningReader t(triggers[i], where_, Path(r, "eventTriggers", i));
        Step::Swipe swipe;
        s.eventTriggers->push_back(ReadTrigger(t, triggers[i], swipe));
        // One entry is added for each trigger, even one that does not swipe, so swipes[i] belongs
        // to eventTriggers[i]. MakeSteps relies on that pairing.
        out.swipes.push_back(swipe);
      }
    }
    r.Done();
    return out;
  }

  // Fills a trigger except for its swipe points, which go to `swipe` as indexes because the scene
  // objects are not known yet.
  TweenEventTrigger ReadTrigger(TuningReader& r, const json& o, Step::Swipe& swipe) {
    using E = TutorialStepEnums;
    TweenEventTrigger t;
    // The counts 2, 8 and 4 are the numbers of values accepted for each enumeration and have to
    // grow with them; the 8 moments are the ones AttachAt handles.
    t.triggerMod = EnumField(r, o, "triggerMod", t.triggerMod, 2, [](E::TweenTriggerMod m) { return E::Name(m); });
    t.triggerType = EnumField(r, o, "triggerType", t.triggerType, 8, [](E::TweenTriggerType m) { return E::Name(m); });
    t.anim = EnumField(r, o, "anim", t.anim, 4, [](E::Anim m) { return E::Name(m); });
    // The settings of all three gestures are read and checked whichever one `anim` selects, so a
    // bad tap value is reported even in a hold trigger.
    t.holdDuration = SecondsField(r, "holdDuration", t.holdDuration);
    t.holdScale = FloatField(r, "holdScale", t.holdScale, 0, kMaxScale);
    t.holdDelay = SecondsField(r, "holdDelay", t.holdDelay);
    t.holdEase = EaseField(r, "holdEase", t.holdEase);
    t.holdRepeatCount = RepeatField(r, "holdRepeatCount", t.holdRepeatCount);
    t.holdRepeat = LoopField(r, o, "holdRepeat", t.holdRepeat);
    t.tapDuration = SecondsField(r, "tapDuration", t.tapDuration);
    t.tapScale = FloatField(r, "tapScale", t.tapScale, 0, kMaxScale);
    t.tapDelay = SecondsField(r, "tapDelay", t.tapDelay);
    t.tapEase = EaseField(r, "tapEase", t.tapEase);
    t.tapRepeatCount = RepeatField(r, "tapRepeatCount", t.tapRepeatCount);
    t.tapRepeat = LoopField(r, o, "tapRepeat", t.tapRepeat);
    // The points may be given for any gesture but are demanded only for a swipe. A negative index
    // means that none was given, and MakeSteps turns it into a null reference.
    if (r.Has("pointA")) swipe.pointA = PointField(r, "pointA");
    if (r.Has("pointB")) swipe.pointB = PointField(r, "pointB");
    if (t.anim == E::Anim::Swipe) {
      if (swipe.pointA < 0) r.Fail("pointA", "missing (a swipe needs pointA and pointB)");
      if (swipe.pointB < 0) r.Fail("pointB", "missing (a swipe needs pointA and pointB)");
    }
    t.swipeDuration = SecondsField(r, "swipeDuration", t.swipeDuration);
    t.swipeDelay = SecondsField(r, "swipeDelay", t.swipeDelay);
    t.swipeBackDelay = SecondsField(r, "swipeBackDelay", t.swipeBackDelay);
    t.swipeEaseType = EaseField(r, "swipeEaseType", t.swipeEaseType);
    t.swipeRepeatCount = RepeatField(r, "swipeRepeatCount", t.swipeRepeatCount);
    t.swipeRepeat = LoopField(r, o, "swipeRepeat", t.swipeRepeat);
    t.delay = SecondsField(r, "delay", t.delay);
    t.events = BoolField(r, "events", t.events);
    if (r.Has("callbackEvent")) {
      const std::vector<std::string> names = r.StringList("callbackEvent");
      const std::vector<std::string>& known = Tutorial::OperationNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        // Checked while loading, so a misspelt operation is reported with its place in the list
        // instead of turning up later as an event bound to nothing.
        if (std::find(known.begin(), known.end(), names[i]) == known.end()) {
          std::string list;
          for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
          r.Fail("callbackEvent[" + std::to_string(i) + "]",
                 "\"" + names[i] + "\" is no operation (expected " + list + ")");
        }
        // Only the name is stored; the call stays empty until MakeSteps binds it to a Tutorial.
        t.callbackEvent->push_back({names[i], {}});
      }
    }
    r.Done();
    return t;
  }

  std::string where_;
  json doc_;
  std::unordered_map<std::string, int> index_;  // point name -> index
};

}  // namespace

// NextUp reads the scale settings when it creates a tween, so values applied later do not alter a
// grow or shrink already under way.
void TutorialStepsAsset::ApplyHand(Tutorial& t) const {
  t.scaleUpSize = hand.scaleUpSize;
  t.scaleUpDuration = hand.scaleUpDuration;
  t.scaleUpDelay = hand.scaleUpDelay;
  t.scaleUpEase = hand.scaleUpEase;
  t.scaleDownSize = hand.scaleDownSize;
  t.scaleDownDuration = hand.scaleDownDuration;
  t.scaleDownDelay = hand.scaleDownDelay;
  t.scaleDownEase = hand.scaleDownEase;
  t.pointsPreview = hand.pointsPreview;
  t.pointsGamePreview = hand.pointsGamePreview;
}

std::vector<TutorialStep> TutorialStepsAsset::MakeSteps(const std::vector<eng::GameObject*>& objects,
                                                        Tutorial& tutorial) const {
  // Objects are matched to points by position alone: objects[i] stands for points[i]. The count
  // can be checked here, but the order is up to the caller.
  if (objects.size() != points.size())
    throw eng::Error("TutorialStepsAsset::MakeSteps needs one object per point (" + std::to_string(points.size()) +
                     "), was given " + std::to_string(objects.size()));
  const auto object = [&](int i) { return eng::Ref<eng::GameObject>(i < 0 ? nullptr : eng::At(objects, i)); };
  std::vector<TutorialStep> out;
  for (const Step& authored : steps) {
    // Works on a copy, so the asset stays unbound and can make steps again for another set of
    // objects.
    TutorialStep s = authored.step;
    s.point = object(authored.point);
    for (std::size_t i = 0; i < s.eventTriggers->size(); ++i) {
      TweenEventTrigger& t = (*s.eventTriggers)[i];
      t.pointA = object(eng::At(authored.swipes, static_cast<long long>(i)).pointA);
      t.pointB = object(authored.swipes[i].pointB);
      // The loader accepted only names from the table Operation searches, so each action of a
      // loaded asset gets a call. That call holds a reference to this Tutorial and does nothing
      // once it is gone.
      for (TutorialAction& action : *t.callbackEvent) action.call = tutorial.Operation(action.name);
    }
    // listNumber is not set here: Tutorial::Awake numbers the steps, so they have to be in
    // tutorialSteps before it runs.
    out.push_back(std::move(s));
  }
  return out;
}

TutorialStepsAsset LoadTutorialSteps(const std::filesystem::path& file) { return Loader(file).Load(); }
