/*
 * Pins down InfList, a list that can be read past its end: indices beyond the stored entries are
 * answered by continuing from the last two, either by their difference or by their ratio. The
 * tests cover such reads for int and float, their limits at the edge of the number range, the
 * calls that edit or search the stored entries, and adding from several threads. Every test builds
 * its own lists, so none depends on another.
 */
#include "game/tuning/inf_list.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"

namespace {

using IntList = InfList<int>;
using FloatList = InfList<float>;
// The difference mode adds last minus second-to-last at every step; the ratio mode multiplies by
// last over second-to-last.
constexpr auto kDiff = IntList::Mode::FarkaGore;
constexpr auto kRatio = IntList::Mode::OranaGore;
constexpr auto kFloatDiff = FloatList::Mode::FarkaGore;
constexpr auto kFloatRatio = FloatList::Mode::OranaGore;

// Turns the expected exception into its message so that it can be compared as text. When nothing
// is thrown the fixed string comes back and the comparison fails readably; an exception of another
// type passes through and fails the test.
template <class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const InvalidOperationError& e) {
    return e.what();
  }
  return "(no InvalidOperationError)";
}

struct IntRead {
  IntList::Mode mode;
  std::vector<int> entries;
  int index;
  int expected;
};

// Index 5 of 100, 200 lies four steps past the last entry: 200 + 4 * 100 = 600. A falling list
// goes on below zero, so 300, 200 gives -100 at index 4. Negative indices read entry 0, however
// far below zero they are.
TEST(InfList, AnswersEveryWorkedValueOfAnIntegerList) {
  const IntRead cases[] = {
      {kDiff, {100, 200}, 2, 300},   {kDiff, {100, 200}, 5, 600},
      {kRatio, {100, 200}, 2, 400},  {kRatio, {100, 200}, 3, 800},
      {kRatio, {10, 15}, 2, 22},     {kRatio, {10, 15}, 3, 33},
      {kRatio, {10, 15}, 4, 49},  // stepwise truncation: 22.5 -> 22, 33.0, 49.5 -> 49, not 50
      {kDiff, {7}, 1, 14},           {kDiff, {7}, 2, 21},  // one entry: P = 0, D = 7
      {kDiff, {5, 10, 15}, -1, 5},   {kDiff, {5, 10, 15}, -1000, 5},
      {kDiff, {5, 10, 15}, 1, 10},   {kRatio, {5, 10, 15}, 2, 15},
      {kDiff, {300, 200}, 4, -100},  {kRatio, {5, 0}, 3, 0},
  };
  for (const auto& c : cases) {
    const IntList list(c.mode, c.entries);
    EXPECT_EQ(list[c.index], c.expected) << "index " << c.index << " of list starting " << c.entries[0];
    EXPECT_EQ(list.Item(c.index), c.expected);
    // Reads work on a const list, and Entries must still show just what was put in.
    EXPECT_EQ(list.Entries(), c.entries) << "a read never writes the continuation back";
  }
}

// Every step is rounded to float before the next one, so results are compared exactly, not within
// a tolerance. 1.5 and its small powers are exact in binary, while 0.1 and 2.35 are not and show
// the rounding.
TEST(InfList, FloatListsRoundEveryStepInSinglePrecision) {
  const FloatList ratio(kFloatRatio, {1.0f, 1.5f});
  EXPECT_EQ(ratio[2], 2.25f);
  EXPECT_EQ(ratio[3], 3.375f);

  // 99 single-precision additions of 0.1f drift away from 0.1f + 99 * 0.1f computed at once.
  const FloatList diff(kFloatDiff, {0.0f, 0.1f});
  EXPECT_EQ(diff[100], 10.000001907348633f);
  EXPECT_NE(diff[100], 10.000000953674316f);
  const FloatList speeds(kFloatDiff, {2.2f, 2.35f});
  EXPECT_EQ(speeds[2], 2.499999761581421f);
}

// Steps already taken are kept: a read answers the same whatever was read before it, and a
// change of the entries or of the mode starts the continuation afresh.
TEST(InfList, KeptStepsAnswerTheSameInAnyOrderAndFollowEveryChange) {
  InfList<float> a(InfList<float>::Mode::OranaGore, {1.0f, 1.1f});
  const InfList<float> fresh = a;
  const float far = fresh[5000];
  // The order jumps back and forth on purpose: 12 and 4999 are asked for after 5000, when the list
  // has already gone past them.
  for (int i : {3, 70, 5000, 12, 4999}) EXPECT_EQ(a[i], InfList<float>(fresh)[i]) << i;
  EXPECT_EQ(a[5000], far);
  a.SetItem(1, 1.2f);
  EXPECT_FLOAT_EQ(a[2], 1.2f * 1.2f) << "the new entry's ratio";
  // The mode is a plain field, so no call tells the list about the change; the next read has to
  // notice it. From 1.0, 1.2 the difference is 0.2, and index 3 is two steps on: 1.6.
  a.additionMode = InfList<float>::Mode::FarkaGore;
  EXPECT_FLOAT_EQ(a[3], 1.2f + 2 * 0.2f) << "the new mode's steps";
  // The entries are now 1.0, 1.2, 2, so the difference is 0.8 and index 3 is the first step, 2.8.
  a.AddElement(2);
  EXPECT_FLOAT_EQ(a[3], 2.8f);
  // The ratio is 2^29 / 2^20 = 512, so the first step already passes the int range and later ones
  // stay at the limit.
  InfList<int> saturated(InfList<int>::Mode::OranaGore, {1 << 20, 1 << 29});
  EXPECT_EQ(saturated[2000000000], INT_MAX) << "a read far past the kept steps still answers";
}

TEST(InfList, AnEmptyListRaisesForAnyIndexFromZeroOn) {
  const IntList empty;
  for (int index : {0, 1, 100})
    EXPECT_EQ(ErrorOf([&] { (void)empty[index]; }), "The list is empty") << index;
  // A negative index reads entry 0, which an empty list does not have.
  EXPECT_THROW((void)empty[-1], eng::IndexError);
  const FloatList emptyFloat;
  EXPECT_EQ(ErrorOf([&] { (void)emptyFloat[3]; }), "The list is empty");
}

// One entry has 0 as its second-to-last value, so 7 / 0 is as undefined as 9 / 0. Negative zero
// equals zero and must be caught as well, or the division would give an infinity.
TEST(InfList, RatioWithoutASecondToLastValueHoldsTheLastEntry) {
  // The ratio is undefined: the list answers its last entry for every index past the end.
  EXPECT_EQ(IntList(kRatio, {7})[1], 7);
  EXPECT_EQ(IntList(kRatio, {7})[50], 7);
  EXPECT_EQ(IntList(kRatio, {0, 9})[4], 9);
  EXPECT_EQ(IntList(kRatio, {0, 0})[4], 0);
  EXPECT_EQ(FloatList(kFloatRatio, {0.0f, 2.5f})[9], 2.5f);
  EXPECT_EQ(FloatList(kFloatRatio, {-0.0f, 2.5f})[9], 2.5f);
}

// From INT_MAX - 10 in steps of 5, index 2 lands exactly on INT_MAX and index 3 is the first one
// cut off. With 1, -1000000 the sign flips at every step, so even indices end at INT_MAX and odd
// ones at INT_MIN, even two billion steps on.
TEST(InfList, IntegerContinuationsSaturateInsteadOfWrapping) {
  const IntRead cases[] = {
      {kDiff, {INT_MAX - 10, INT_MAX - 5}, 3, INT_MAX},
      {kDiff, {INT_MAX - 10, INT_MAX - 5}, 1000000, INT_MAX},
      {kDiff, {INT_MIN + 10, INT_MIN + 5}, 5, INT_MIN},
      {kDiff, {-5, INT_MAX}, 2, INT_MAX},  // the difference itself is past the int range
      {kDiff, {INT_MAX, INT_MIN}, 2, INT_MIN},
      {kDiff, {0, 1000}, INT_MAX, INT_MAX},
      {kRatio, {1000000, 2000000000}, 2, INT_MAX},
      {kRatio, {-1000000, 2000000000}, 2, INT_MIN},
      {kRatio, {10, 15}, INT_MAX, INT_MAX},
      // A negative ratio past the range swings between the two limits.
      {kRatio, {1, -1000000}, 2, INT_MAX},
      {kRatio, {1, -1000000}, 3, INT_MIN},
      {kRatio, {1, -1000000}, 2000000000, INT_MAX},
      {kRatio, {1, -1000000}, 2000000001, INT_MIN},
      {kRatio, {2, -1}, 1, -1},
      {kRatio, {2, -1}, 2, 0},  // ratio -0.5 truncates to 0 and stays there
      {kRatio, {2, -1}, 2000000001, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntList(c.mode, c.entries)[c.index], c.expected) << c.entries[0] << ", " << c.entries[1] << " at " << c.index;
}

// 3e38 + 3e38 is past FLT_MAX (about 3.4e38), so the answer is held there. Neither infinity nor
// NaN may come out, even where the difference or the ratio itself overflows before the first step.
TEST(InfList, FloatContinuationsSaturateAtTheLargestFiniteFloat) {
  struct Case {
    FloatList::Mode mode;
    std::vector<float> entries;
    int index;
    float expected;
  };
  const Case cases[] = {
      {kFloatDiff, {0.0f, 3e38f}, 2, FLT_MAX},
      {kFloatDiff, {0.0f, 3e38f}, 100000, FLT_MAX},
      {kFloatDiff, {0.0f, -3e38f}, 2, -FLT_MAX},
      {kFloatDiff, {-FLT_MAX, FLT_MAX}, 2, FLT_MAX},  // the difference overflows
      {kFloatRatio, {1.0f, 1e30f}, 2, FLT_MAX},
      {kFloatRatio, {1e-38f, 1e30f}, 2, FLT_MAX},  // the ratio overflows
      {kFloatRatio, {1.0f, -1e30f}, 3, -FLT_MAX},
      {kFloatRatio, {1.0f, -1e30f}, 1000001, -FLT_MAX},
      {kFloatRatio, {1.0f, -1e30f}, 1000002, FLT_MAX},
  };
  for (const auto& c : cases) {
    const float v = FloatList(c.mode, c.entries)[c.index];
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(v, c.expected) << c.entries[0] << ", " << c.entries[1] << " at " << c.index;
  }
}

// A mode that is neither of the two has no step to take, and strings have no arithmetic. Both
// cases repeat the last entry, and AddValues leaves the list with the odd mode as it was.
TEST(InfList, OtherModeValuesAndOtherElementTypesHoldTheLastEntry) {
  IntList odd(kDiff, {1, 2, 3});
  odd.additionMode = static_cast<IntList::Mode>(7);
  EXPECT_EQ(odd[10], 3);
  odd.AddValues();
  EXPECT_EQ(odd.Count(), 3);

  const InfList<std::string> names(InfList<std::string>::Mode::FarkaGore, {"a", "b"});
  EXPECT_EQ(names[5], "b");
  EXPECT_EQ(names[-1], "a");
}

// 20 would be index 3 of 5, 10, 15 by continuation, but continued values aren't searched. -1 also
// comes back for a stored value when the list has fewer than two entries or isn't increasing, so
// it doesn't prove absence. Equal neighbours are allowed, and the first of them is returned.
TEST(InfList, IndexOfSearchesOnlyTheStoredEntriesOfAnIncreasingList) {
  struct Case {
    std::vector<int> entries;
    int value;
    int expected;
  };
  const Case cases[] = {
      {{5, 10, 15}, 10, 1}, {{5, 10, 15}, 12, -1}, {{5, 10, 15}, 20, -1}, {{5, 10, 15}, 5, 0},
      {{5, 10, 15}, 15, 2}, {{5, 10, 15}, 1, -1},
      {{5}, 5, -1},          {{}, 0, -1},
      {{10, 5, 20}, 20, -1}, {{10, 5, 20}, 10, -1}, {{10, 5, 20}, 5, -1},
      {{3, 8, 8, 12}, 8, 1}, {{3, 8, 8, 12}, 12, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntList(kDiff, c.entries).IndexOf(c.value), c.expected) << "value " << c.value;

  const FloatList floats(kFloatDiff, {1.0f, 2.5f, 4.0f});
  EXPECT_EQ(floats.IndexOf(2.5f), 1);
  EXPECT_EQ(floats.IndexOf(std::nanf("")), -1);
}

TEST(InfList, IndexOfOnANonNumericListIsUnsupported) {
  const InfList<std::string> two(InfList<std::string>::Mode::FarkaGore, {"a", "b"});
  EXPECT_EQ(ErrorOf([&] { (void)two.IndexOf("a"); }), "Unsupported type");
  const InfList<std::string> one(InfList<std::string>::Mode::FarkaGore, {"a"});
  EXPECT_EQ(one.IndexOf("a"), -1);  // fewer than two entries answer before any comparison
}

// Index 3 is one past the end and is ignored like the others: SetItem can't grow the list,
// AddElement does that.
TEST(InfList, WritingOutsideTheStoredEntriesChangesNothing) {
  IntList list(kDiff, {1, 2, 3});
  list.SetItem(-1, 99);
  list.SetItem(3, 99);
  list.SetItem(100, 99);
  EXPECT_EQ(list.Entries(), (std::vector<int>{1, 2, 3}));
  list.SetItem(1, 42);
  EXPECT_EQ(list.Entries(), (std::vector<int>{1, 42, 3}));
}

// AddValues doesn't store what a read would have answered. For int lists it divides as integers:
// 100, 150 gives 150 / 100 = 1 and repeats 150, whereas a read steps by 1.5. A single entry gets
// nothing appended, though by difference it can be read past its end.
TEST(InfList, AddValuesAppendsFiveContinuationEntries) {
  struct Case {
    IntList::Mode mode;
    std::vector<int> entries;
    std::vector<int> after;
  };
  const Case cases[] = {
      {kDiff, {100, 200}, {100, 200, 300, 400, 500, 600, 700}},
      {kDiff, {300, 200}, {300, 200, 100, 0, -100, -200, -300}},
      {kRatio, {100, 150}, {100, 150, 150, 150, 150, 150, 150}},  // integer quotient 1
      {kRatio, {100, 250}, {100, 250, 500, 1000, 2000, 4000, 8000}},
      {kDiff, {7}, {7}},
      {kRatio, {}, {}},
      {kDiff, {INT_MAX - 1, INT_MAX}, {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {kRatio, {1, 100000}, {1, 100000, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {kRatio, {-1, INT_MIN}, {-1, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}},  // 2^31 * INT_MIN
  };
  for (const auto& c : cases) {
    IntList list(c.mode, c.entries);
    list.AddValues();
    EXPECT_EQ(list.Entries(), c.after) << "from " << c.entries.size() << " entries";
  }

  FloatList floats(kFloatRatio, {1.0f, 1.5f});
  floats.AddValues();
  EXPECT_EQ(floats.Entries(), (std::vector<float>{1.0f, 1.5f, 2.25f, 3.375f, 5.0625f, 7.59375f, 11.390625f}));
  FloatList floatDiff(kFloatDiff, {1.0f, 3e38f});
  floatDiff.AddValues();
  EXPECT_EQ(floatDiff.Entries().back(), FLT_MAX);
}

// The call is all or nothing: a caller that catches the error finds the entries unchanged, even
// when the division by zero turns up only after a first value was worked out.
TEST(InfList, AddValuesByRatioOverAZeroRefusesAndAppendsNothing) {
  // 5, 0 appends 0 first, then the next quotient is 0 / 0: nothing at all is appended.
  for (const std::vector<int>& entries : {std::vector<int>{0, 10}, std::vector<int>{5, 0}}) {
    IntList list(kRatio, entries);
    EXPECT_THROW(list.AddValues(), InvalidOperationError);
    EXPECT_EQ(list.Entries(), entries);
  }
  FloatList floats(kFloatRatio, {0.0f, 2.0f});
  EXPECT_THROW(floats.AddValues(), InvalidOperationError);
  EXPECT_EQ(floats.Count(), 2);
}

// Two entries are enough to continue the list, so 1, 2 still reads 3 at index 2 after clearing.
// Shorter lists are left alone.
TEST(InfList, ClearListKeepsTheFirstTwoEntries) {
  IntList long_(kDiff, {1, 2, 3, 4, 5, 6, 7});
  long_.ClearList();
  EXPECT_EQ(long_.Entries(), (std::vector<int>{1, 2}));
  for (const std::vector<int>& shortList : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{4, 9}}) {
    IntList list(kDiff, shortList);
    list.ClearList();
    EXPECT_EQ(list.Entries(), shortList);
  }
}

// Empty int and float lists have fixed defaults, but a string list answers its last entry and so
// raises when it has none. The caption tests only for the difference mode: an odd mode gets the
// ratio caption, although reads in such a mode hold the last entry.
TEST(InfList, AuthoringDefaultsAndCaptions) {
  EXPECT_EQ(IntList().DefaultValue(), 20);
  EXPECT_EQ(FloatList().DefaultValue(), 30.0f);
  EXPECT_EQ(InfList<std::string>(InfList<std::string>::Mode::FarkaGore, {"x", "y"}).DefaultValue(), "y");
  EXPECT_THROW((void)InfList<std::string>().DefaultValue(), eng::IndexError);

  IntList list;
  EXPECT_EQ(list.ListLabel(), "Farka Göre Sonsuz Liste");
  list.additionMode = kRatio;
  EXPECT_EQ(list.ListLabel(), "Orana Göre Sonsuz Liste");
  list.additionMode = static_cast<IntList::Mode>(5);
  EXPECT_EQ(list.ListLabel(), "Orana Göre Sonsuz Liste");
  list.UpdateListLabel();
  EXPECT_EQ(list.Count(), 0);

  EXPECT_TRUE(IntList::IsNumericType());
  EXPECT_TRUE(FloatList::IsNumericType());
  EXPECT_FALSE(InfList<double>::IsNumericType());
  EXPECT_FALSE(InfList<std::string>::IsNumericType());
}

TEST(InfList, StartsEmptyByDifferenceAndCopiesItsEntries) {
  IntList list;
  EXPECT_EQ(list.additionMode, kDiff);
  EXPECT_EQ(list.Count(), 0);
  list.AddElement(3);
  list.AddElement(4);
  IntList copy = list;
  copy.AddElement(5);
  EXPECT_EQ(list.Entries(), (std::vector<int>{3, 4}));
  EXPECT_EQ(copy.Entries(), (std::vector<int>{3, 4, 5}));
  copy = list;
  EXPECT_EQ(copy.Entries(), list.Entries());
}

// Each thread adds its own number, so besides the total the count per number shows whether one
// thread's entry was lost or overwritten by another's. The order in which threads interleave is
// left open.
TEST(InfList, AddElementFromManyThreadsKeepsEveryEntry) {
  IntList list;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&list, t] {
      for (int i = 0; i < 2000; ++i) list.AddElement(t);
    });
  // Joined before anything is read, so the checks see the finished list.
  for (auto& th : threads) th.join();
  ASSERT_EQ(list.Count(), 16000);
  std::vector<int> perThread(8, 0);
  for (int v : list.Entries()) ++perThread.at(static_cast<std::size_t>(v));
  for (int n : perThread) EXPECT_EQ(n, 2000);
}

}  // namespace
