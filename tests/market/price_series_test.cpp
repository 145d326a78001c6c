/*
 * Checks a CPriceSeries as an ordered list of bars that it owns, together with the figures
 * computed over them: lowest low, highest high and moving average. MakeSeries and MakeCloses build
 * a series by appending, and ExpectPrices and ExpectThreeBars read it back by index. Several tests
 * change, clear or destroy the origin of a copy and then look at the copy, so shared bars would
 * show.
 */
#include "market/price_series.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Prices {
  double open, high, low, close;
};

// One bar object serves all the appends, which works because Append copies it. The third date part
// is the index plus one, and ExpectThreeBars relies on that to tell the bars apart.
CPriceSeries MakeSeries(const std::vector<Prices>& prices) {
  CPriceSeries series;
  CPriceBar bar;
  int32_t day = 1;
  for (const Prices& p : prices) {
    bar.Set(2024, 1, day++, p.open, p.high, p.low, p.close);
    EXPECT_TRUE(series.Append(&bar));
  }
  return series;
}

// Gives a bar the same value for all four prices, for tests in which only the close matters.
CPriceSeries MakeCloses(const std::vector<double>& closes) {
  std::vector<Prices> prices;
  for (double close : closes) prices.push_back({close, close, close, close});
  return MakeSeries(prices);
}

// The null check must be an ASSERT, which leaves this function before the pointer is used.
void ExpectPrices(const CPriceBar* bar, const Prices& expected) {
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetOpen(), expected.open);
  EXPECT_EQ(bar->GetHigh(), expected.high);
  EXPECT_EQ(bar->GetLow(), expected.low);
  EXPECT_EQ(bar->GetClose(), expected.close);
}

const std::vector<Prices> kThreeBars = {{10, 12, 9, 11}, {11, 14, 10, 13}, {13, 13.5, 8, 9}};

void ExpectThreeBars(const CPriceSeries& series) {
  ASSERT_EQ(series.LastIndex(), 2);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "bar " << i);
    ExpectPrices(series.GetBar(i), kThreeBars[static_cast<size_t>(i)]);
    EXPECT_EQ(series.GetBar(i)->GetDate()->GetPart3(), i + 1);
  }
}

TEST(CPriceSeriesTest, EmptySeriesAnswersNothing) {
  const CPriceSeries series;
  EXPECT_EQ(series.LastIndex(), -1);
  EXPECT_EQ(series.GetBar(0), nullptr);
  EXPECT_EQ(series.LowestLow(), 0);
  EXPECT_EQ(series.HighestHigh(), 0);
  for (int32_t end : {-1, 0, 1, 5, 25}) EXPECT_EQ(series.MovingAverage(end, 5), 0) << "end " << end;
}

TEST(CPriceSeriesTest, BarsKeepAppendOrderAndOutOfRangeIndicesGiveNull) {
  CPriceSeries series = MakeSeries(kThreeBars);
  ExpectThreeBars(series);
  EXPECT_EQ(series.GetBar(-1), nullptr);
  EXPECT_EQ(series.GetBar(3), nullptr);
  EXPECT_EQ(series.GetBar(INT32_MIN), nullptr);
  EXPECT_EQ(series.GetBar(INT32_MAX), nullptr);
}

TEST(CPriceSeriesTest, AppendStoresACopyOfTheCallersBar) {
  CPriceSeries series;
  CPriceBar bar;
  bar.Set(1, 2, 3, 10, 20, 5, 15);
  EXPECT_TRUE(series.Append(&bar));
  EXPECT_TRUE(series.Append(&bar));
  // Changing the caller's bar after both appends must leave the two stored bars as they were.
  bar.Set(4, 5, 6, 1, 1, 1, 1);

  ASSERT_EQ(series.LastIndex(), 1);
  EXPECT_NE(series.GetBar(0), &bar);
  EXPECT_NE(series.GetBar(0), series.GetBar(1));
  for (int32_t i = 0; i < 2; ++i) {
    ExpectPrices(series.GetBar(i), {10, 20, 5, 15});
    EXPECT_EQ(series.GetBar(i)->GetDate()->GetPart1(), 1);
  }
}

TEST(CPriceSeriesTest, AppendOfNullAddsADefaultBar) {
  CPriceSeries series = MakeSeries(kThreeBars);
  EXPECT_TRUE(series.Append(nullptr));
  ASSERT_EQ(series.LastIndex(), 3);
  ExpectPrices(series.GetBar(3), {0, 0, 0, 0});
  EXPECT_EQ(series.GetBar(3)->GetDate()->GetPart1(), 0);
}

TEST(CPriceSeriesTest, ClearEmptiesTheSeriesForReuse) {
  CPriceSeries series = MakeSeries(kThreeBars);
  EXPECT_TRUE(series.Clear());
  EXPECT_EQ(series.LastIndex(), -1);
  EXPECT_EQ(series.GetBar(0), nullptr);
  // Clearing a series that is already empty succeeds as well.
  EXPECT_TRUE(series.Clear());
  CPriceBar bar;
  EXPECT_TRUE(series.Append(&bar));
  EXPECT_EQ(series.LastIndex(), 0);
}

// With negative prices the highs -3 and -1 must give -1; a maximum that started from 0 instead of
// a bar's own high would give 0.
TEST(CPriceSeriesTest, LowestLowAndHighestHighScanEveryBar) {
  const struct {
    const char* name;
    std::vector<Prices> bars;
    double lowest, highest;
  } cases[] = {
      // The last bar counts.
      {"falling lows, rising highs", {{0, 1, 5, 0}, {0, 2, 4, 0}, {0, 3, 3, 0}}, 3, 3},
      // Nothing swaps a high below a low.
      {"high below low", {{0, 7, 9, 0}}, 9, 7},
      {"extremes on the first bar", {{0, 9, 1, 0}, {0, 5, 4, 0}, {0, 8, 2, 0}}, 1, 9},
      {"negative prices", {{0, -3, -2, 0}, {0, -1, -7, 0}}, -7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPriceSeries series = MakeSeries(c.bars);
    EXPECT_EQ(series.LowestLow(), c.lowest);
    EXPECT_EQ(series.HighestHigh(), c.highest);
  }
}

// The average needs an end index inside the series and at least as large as the length. For end 5
// and length 5 it is (20 + 30 + 40 + 50 + 60) / 5 = 40; for end 3 and length 2 it is (30 + 40) / 2
// = 35. The extreme arguments must give 0 as well, so the range check must not depend on a sum or
// difference that overflows.
TEST(CPriceSeriesTest, MovingAverageStartsAtIndexEqualToItsLength) {
  const CPriceSeries series = MakeCloses({10, 20, 30, 40, 50, 60});
  const struct {
    int32_t end, length;
    double average;
  } cases[] = {
      {5, 5, 40},  // bars 1 to 5: bar 0 never contributes
      {4, 5, 0},   // index 4 is too early for five bars
      {6, 5, 0},   // beyond the last bar
      {5, 6, 0},   // six bars would need bar 0
      {5, 1, 60},
      {1, 1, 20},
      {0, 1, 0},
      {3, 2, 35},
      {-1, 5, 0},
      {INT32_MIN, 5, 0},
      {INT32_MAX, 5, 0},
      {5, INT32_MAX, 0},
      // No bars to average over: 0, not a division by zero.
      {5, 0, 0},
      {0, 0, 0},
      {3, -1, 0},
      {5, INT32_MIN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "end " << c.end << ", length " << c.length);
    EXPECT_EQ(series.MovingAverage(c.end, c.length), c.average);
  }
}

TEST(CPriceSeriesTest, MovingAverageAddsTheNewestCloseFirst) {
  // 1e16 + 1 rounds back to 1e16, so the two orders of summing differ:
  // newest first gives 1 + 1 + 1e16 = 1e16 + 2.
  const CPriceSeries series = MakeCloses({0, 1e16, 1, 1});
  // Oldest first would lose both ones and give 1e16 / 3. The leading close of 0 is there only to
  // make index 3 high enough for a length of 3.
  EXPECT_EQ(series.MovingAverage(3, 3), (1e16 + 2) / 3);
}

TEST(CPriceSeriesTest, CopyConstructedSeriesOwnsItsBars) {
  // Held by a pointer so that the source can be destroyed while the copy lives on.
  auto source = std::make_unique<CPriceSeries>(MakeSeries(kThreeBars));
  CPriceSeries copy(*source);
  EXPECT_NE(copy.GetBar(0), source->GetBar(0));
  // The copy is checked after the source is cleared, and again after it has been refilled and
  // destroyed.
  source->Clear();
  ExpectThreeBars(copy);
  source->Append(nullptr);
  source.reset();
  ExpectThreeBars(copy);
}

TEST(CPriceSeriesTest, CopyFromReplacesTheBarsWithCopiesOfTheSource) {
  CPriceSeries target = MakeCloses({1, 2, 3, 4, 5});
  const CPriceSeries source = MakeSeries(kThreeBars);
  EXPECT_TRUE(target.CopyFrom(&source));
  ExpectThreeBars(target);
  EXPECT_NE(target.GetBar(0), source.GetBar(0));
  ExpectThreeBars(source);

  // A null source is refused and the bars stay, whereas an empty source is a valid one and empties
  // the target.
  EXPECT_FALSE(target.CopyFrom(nullptr));
  ExpectThreeBars(target);

  const CPriceSeries empty;
  EXPECT_TRUE(target.CopyFrom(&empty));
  EXPECT_EQ(target.LastIndex(), -1);
}

TEST(CPriceSeriesTest, CopyFromItselfKeepsTheBars) {
  CPriceSeries series = MakeSeries(kThreeBars);
  const CPriceBar* first = series.GetBar(0);
  EXPECT_TRUE(series.CopyFrom(&series));
  ExpectThreeBars(series);
  // The same pointer shows that the bars were left in place, not freed and copied anew, so
  // pointers taken earlier still hold.
  EXPECT_EQ(series.GetBar(0), first);
}

}  // namespace
