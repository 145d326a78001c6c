/*
 * Checks a CDate through its public calls: each test builds a date, makes a few calls and compares
 * the parts read back. MakeDate fills a date through Set, so it suits non-negative parts only, and
 * ExpectParts goes through the getters. A refused part keeps its old value, while parts accepted
 * in the same call may already have changed.
 */
#include "market/date.h"

#include <gtest/gtest.h>

namespace {

struct Parts {
  int32_t part1, part2, part3;
};

void ExpectParts(const CDate& date, Parts expected) {
  EXPECT_EQ(date.GetPart1(), expected.part1);
  EXPECT_EQ(date.GetPart2(), expected.part2);
  EXPECT_EQ(date.GetPart3(), expected.part3);
}

CDate MakeDate(Parts parts) {
  CDate date;
  EXPECT_TRUE(date.Set(parts.part1, parts.part2, parts.part3));
  return date;
}

TEST(CDateTest, NewDateIsZeroAndClearResetsIt) {
  CDate date;
  ExpectParts(date, {0, 0, 0});
  date = MakeDate({4, 5, 6});
  date.Clear();
  ExpectParts(date, {0, 0, 0});
}

TEST(CDateTest, EachSetterRefusesANegativeValueAndKeepsTheOldOne) {
  using Setter = bool (CDate::*)(int32_t);
  using Getter = int32_t (CDate::*)() const;
  const struct {
    Setter set;
    Getter get;
  } parts[] = {
      {&CDate::SetPart1, &CDate::GetPart1},
      {&CDate::SetPart2, &CDate::GetPart2},
      {&CDate::SetPart3, &CDate::GetPart3},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "part " << i + 1);
    CDate date;
    EXPECT_TRUE((date.*parts[i].set)(0));
    EXPECT_TRUE((date.*parts[i].set)(INT32_MAX));
    EXPECT_FALSE((date.*parts[i].set)(-1));
    EXPECT_FALSE((date.*parts[i].set)(INT32_MIN));
    // The last accepted value outlives both refusals; a setter that stored zero or clamped a
    // negative number would show here.
    EXPECT_EQ((date.*parts[i].get)(), INT32_MAX);
  }
}

// Set is not all or nothing: on 1, 2, 3 the call Set(5, -1, 7) returns false yet leaves 5, 2, 7,
// while Set(-1, 5, 7) leaves 1, 2, 3.
TEST(CDateTest, SetStopsAtARefusedFirstPartButTriesBothOthers) {
  const struct {
    Parts given;
    bool result;
    Parts after;
  } cases[] = {
      {{-1, 5, 7}, false, {1, 2, 3}}, {{5, -1, 7}, false, {5, 2, 7}},
      {{5, 6, -1}, false, {5, 6, 3}}, {{5, -1, -1}, false, {5, 2, 3}},
      {{5, 6, 7}, true, {5, 6, 7}},   {{0, 0, 0}, true, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Set(" << c.given.part1 << ", " << c.given.part2 << ", "
                                    << c.given.part3 << ")");
    CDate date = MakeDate({1, 2, 3});
    EXPECT_EQ(date.Set(c.given.part1, c.given.part2, c.given.part3), c.result);
    ExpectParts(date, c.after);
  }
}

TEST(CDateTest, CopyFromTakesAllThreePartsAndRefusesNull) {
  CDate date = MakeDate({1, 2, 3});
  EXPECT_FALSE(date.CopyFrom(nullptr));
  ExpectParts(date, {1, 2, 3});

  const CDate source = MakeDate({7, 8, 9});
  EXPECT_TRUE(date.CopyFrom(&source));
  ExpectParts(date, {7, 8, 9});
  // Copying a date onto itself counts as a success and must not clear it first.
  EXPECT_TRUE(date.CopyFrom(&date));
  ExpectParts(date, {7, 8, 9});
}

}  // namespace
