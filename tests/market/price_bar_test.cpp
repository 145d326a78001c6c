/*
 * Checks that a CPriceBar keeps a date and four prices, through both forms of Set, the single
 * setters and the copies. MakeBar fills a bar from seven numbers and ExpectBar compares them one
 * by one. The form of Set that takes numbers succeeds even when a date number is refused, while
 * the form that takes a date pointer fails on null.
 */
#include "market/price_bar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Values {
  int32_t part1, part2, part3;
  double open, high, low, close;
};

// Prices are compared with ==, so a NaN would fail even against itself; the test of copies
// therefore checks its fields by hand.
void ExpectBar(const CPriceBar& bar, const Values& expected) {
  EXPECT_EQ(bar.GetDate()->GetPart1(), expected.part1);
  EXPECT_EQ(bar.GetDate()->GetPart2(), expected.part2);
  EXPECT_EQ(bar.GetDate()->GetPart3(), expected.part3);
  EXPECT_EQ(bar.GetOpen(), expected.open);
  EXPECT_EQ(bar.GetHigh(), expected.high);
  EXPECT_EQ(bar.GetLow(), expected.low);
  EXPECT_EQ(bar.GetClose(), expected.close);
}

CPriceBar MakeBar(const Values& v) {
  CPriceBar bar;
  bar.Set(v.part1, v.part2, v.part3, v.open, v.high, v.low, v.close);
  return bar;
}

TEST(CPriceBarTest, NewBarAndBarFromNullAreAllZero) {
  ExpectBar(CPriceBar(), {0, 0, 0, 0, 0, 0, 0});
  ExpectBar(CPriceBar(nullptr), {0, 0, 0, 0, 0, 0, 0});
}

TEST(CPriceBarTest, PricesAreStoredUnchecked) {
  // A high below the low and negative prices are kept as they are.
  CPriceBar bar;
  EXPECT_TRUE(bar.SetOpen(-1.5));
  EXPECT_TRUE(bar.SetHigh(7));
  EXPECT_TRUE(bar.SetLow(9));
  EXPECT_TRUE(bar.SetClose(-0.25));
  ExpectBar(bar, {0, 0, 0, -1.5, 7, 9, -0.25});
}

// The prices are stored whatever becomes of the date: 5, -1, 7 over the old 9, 9, 9 gives the date
// 5, 0, 7 with prices 1 to 4.
TEST(CPriceBarTest, NumbersFormTurnsNegativeDateNumbersIntoZeroAndAlwaysSucceeds) {
  const struct {
    int32_t part1, part2, part3;
    int32_t date1, date2, date3;
  } cases[] = {
      {-1, 5, 7, 0, 0, 0},  // a refused part 1 leaves the fresh date
      {5, -1, 7, 5, 0, 7},
      {5, 6, -1, 5, 6, 0},
      {2024, 1, 31, 2024, 1, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "date " << c.part1 << ", " << c.part2 << ", " << c.part3);
    // The old date must not shine through a refused part.
    CPriceBar bar = MakeBar({9, 9, 9, 8, 8, 8, 8});
    EXPECT_TRUE(bar.Set(c.part1, c.part2, c.part3, 1, 2, 3, 4));
    ExpectBar(bar, {c.date1, c.date2, c.date3, 1, 2, 3, 4});
  }
}

TEST(CPriceBarTest, DateFormFailsOnlyForNullAndThenChangesNothing) {
  CPriceBar bar = MakeBar({1, 2, 3, 10, 20, 5, 15});
  EXPECT_FALSE(bar.Set(nullptr, 1, 2, 3, 4));
  EXPECT_FALSE(bar.SetDate(nullptr));
  ExpectBar(bar, {1, 2, 3, 10, 20, 5, 15});

  CDate date;
  date.Set(4, 5, 6);
  EXPECT_TRUE(bar.Set(&date, 1, 2, 3, 4));
  ExpectBar(bar, {4, 5, 6, 1, 2, 3, 4});
  // The bar answers with a date object of its own, not with the caller's pointer.
  EXPECT_NE(bar.GetDate(), &date);
}

TEST(CPriceBarTest, CopiesTakeEveryValue) {
  // The four prices differ from each other, so a copy that swapped two of them would fail.
  const CPriceBar source = MakeBar({3, 1, 4, 1.5, 9.25, -2, NAN});
  CPriceBar copied;
  EXPECT_TRUE(copied.CopyFrom(&source));
  CPriceBar constructed(&source);
  for (const CPriceBar* bar : {&copied, &constructed}) {
    EXPECT_EQ(bar->GetDate()->GetPart1(), 3);
    EXPECT_EQ(bar->GetDate()->GetPart2(), 1);
    EXPECT_EQ(bar->GetDate()->GetPart3(), 4);
    EXPECT_EQ(bar->GetOpen(), 1.5);
    EXPECT_EQ(bar->GetHigh(), 9.25);
    EXPECT_EQ(bar->GetLow(), -2);
    EXPECT_TRUE(std::isnan(bar->GetClose()));
  }

  EXPECT_FALSE(copied.CopyFrom(nullptr));
  EXPECT_EQ(copied.GetHigh(), 9.25);
}

}  // namespace
