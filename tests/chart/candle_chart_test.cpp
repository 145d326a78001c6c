#include "chart/candle_chart.h"

#include "market/price_series.h"
#include "tests/chart/chart_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using chart_picture::AddCandle;
using chart_picture::CandleRows;
using chart_picture::CPicture;
using chart_picture::kBlack;
using chart_picture::kBlue;
using chart_picture::kHeight;
using chart_picture::kWhite;
using chart_picture::kWidth;
using chart_picture::SamePicture;

struct Prices {
  double open, high, low, close;
};

CPriceSeries MakeSeries(const std::vector<Prices>& bars) {
  CPriceSeries series;
  CPriceBar bar;
  for (const Prices& p : bars) {
    bar.Set(2024, 1, 1, p.open, p.high, p.low, p.close);
    series.Append(&bar);
  }
  return series;
}

// Most series below have every low at 10 and every high at 30: the lower
// bound 10 - 20 is raised to 0, the upper bound is 50, and a price p lies on
// row 8 * p of the 400-row surface.
constexpr double kOpen = 12;  // row 96
constexpr CandleRows kRows = {240, 80, 96, 0};

std::vector<Prices> RisingBars(const std::vector<double>& closes) {
  std::vector<Prices> bars;
  for (double close : closes) bars.push_back({kOpen, 30, 10, close});
  return bars;
}

CPicture RisingCandles(const std::vector<double>& closes) {
  CPicture picture;
  for (size_t i = 0; i < closes.size(); ++i) {
    CandleRows rows = kRows;
    rows.close = static_cast<int64_t>(8 * closes[i]);
    AddCandle(picture, static_cast<int64_t>(5 * i), rows, true);
  }
  return picture;
}

// Closes 20, 22, 24, 26, 28 over and over: every 5-bar and every 25-bar mean
// is 24, row 192.
std::vector<double> RepeatingCloses(size_t count) {
  std::vector<double> closes;
  for (size_t i = 0; i < count; ++i) closes.push_back(20 + 2 * static_cast<double>(i % 5));
  return closes;
}

class CCandleChartTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(chart.Create(kWidth, kHeight, 0xFFFFFF)); }

  void Chart(const std::vector<Prices>& bars) {
    const CPriceSeries series = MakeSeries(bars);
    ASSERT_TRUE(chart.SetSeries(&series));
    ASSERT_TRUE(chart.Draw());
  }

  CCandleChart chart;
};

TEST(CCandleChartNewTest, NewViewIsWhiteAndDrawsNothingWithoutASeries) {
  CCandleChart chart;
  ASSERT_EQ(chart.GetWidth(), 256);
  ASSERT_EQ(chart.GetHeight(), 256);
  for (int row = 0; row < 256; ++row) {
    for (int x = 0; x < 256; ++x) ASSERT_EQ(chart.GetColor(x, row), kWhite) << x << ", " << row;
  }

  // Without a series the surface is not even cleared.
  ASSERT_TRUE(chart.Create(kWidth, kHeight, 0x123456));
  EXPECT_FALSE(chart.Draw());
  EXPECT_EQ(chart.GetColor(0, 0), 0x123456u);
  EXPECT_EQ(chart.GetColor(kWidth - 1, kHeight - 1), 0x123456u);
}

TEST_F(CCandleChartTest, EmptySeriesClearsTheSurfaceToWhite) {
  ASSERT_TRUE(chart.Create(kWidth, kHeight, 0x00FF00));
  Chart({});
  EXPECT_TRUE(SamePicture(chart, CPicture()));
}

TEST_F(CCandleChartTest, OneBarIsOneCandleAtTheLeftEdge) {
  const struct {
    const char* name;
    Prices bar;
    CandleRows rows;
    bool rising;
  } cases[] = {
      // Bounds 70 and 160, scale 400 / 90.
      {"low 100, high 130", {120, 130, 100, 110}, {266, 133, 222, 177}, false},
      {"low 10, high 30: lower bound raised to 0", {15, 30, 10, 25}, {240, 80, 120, 200}, true},
      // The body's white runs over rows 159 to 161 and covers the wick there.
      {"rising, open and close on one row", {20, 30, 10, 20.1}, {240, 80, 160, 160}, true},
      // open * 8 = 2^31 - 1; close * 8 = 2^32 + 100, whose low 32 bits are 100.
      // The body reaches up from row 99 beyond the top of the surface.
      {"open far above the surface",
       {268435455.875, 30, 10, 536870924.5},
       {240, 80, INT32_MAX, 100},
       true},
      // close * 8 = -8e9, whose low 32 bits are 589934592.
      {"close far below the surface", {20, 30, 10, -1e9}, {240, 80, 160, 589934592}, false},
      {"close not a number", {20, 30, 10, NAN}, {240, 80, 160, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart({c.bar});
    CPicture expected;
    AddCandle(expected, 0, c.rows, c.rising);
    EXPECT_TRUE(SamePicture(chart, expected));
  }
}

TEST_F(CCandleChartTest, FlatSeriesCollapsesOntoTheBottomRow) {
  // Every high and low at 20: both bounds are 20, every price is on row 0,
  // the wicks vanish and no moving-average segment is drawn.
  std::vector<Prices> bars;
  for (int i = 0; i < 27; ++i) {
    bars.push_back(i % 2 == 0 ? Prices{19, 20, 20, 21} : Prices{21, 20, 20, 19});
  }
  Chart(bars);
  // The last bar rises, its collapsed frame reaching column 26 * 5 + 5.
  CPicture expected;
  expected.Box(0, 135, 0, 0, kBlack);
  EXPECT_TRUE(SamePicture(chart, expected));
}

TEST_F(CCandleChartTest, MovingAverageLinesStartAtTheIndexOfTheirLength) {
  struct Segment {
    int64_t x1, x2, y;
    Color color;
  };
  const struct {
    const char* name;
    std::vector<double> closes;
    std::vector<Segment> lines;
  } cases[] = {
      // The 5-bar means at indices 5 and 6 are both 24 (row 192).
      {"six bars: a single 5-bar point", {20, 24, 20, 28, 20, 28}, {}},
      {"seven bars: one 5-bar segment", {20, 24, 20, 28, 20, 28, 24}, {{25, 30, 192, kBlack}}},
      {"26 bars: a single 25-bar point", RepeatingCloses(26), {{25, 125, 192, kBlack}}},
      {"27 bars: one 25-bar segment over the 5-bar line",
       RepeatingCloses(27),
       {{25, 130, 192, kBlack}, {125, 130, 192, kBlue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart(RisingBars(c.closes));
    CPicture expected = RisingCandles(c.closes);
    for (const Segment& s : c.lines) expected.Row(s.x1, s.x2, s.y, s.color);
    EXPECT_TRUE(SamePicture(chart, expected));
  }
}

TEST_F(CCandleChartTest, FirstPointOfALineIsJoinedToNothingBefore) {
  // Bounds 70 and 160: "no average" (0) would lie on row -311, so a line
  // started an index too early would rise into the picture. Every bar is
  // unchanged at 115 (row 200), as is every mean.
  std::vector<Prices> bars(26, Prices{115, 130, 100, 115});
  Chart(bars);
  CPicture expected;
  for (int64_t i = 0; i < 26; ++i) AddCandle(expected, 5 * i, {266, 133, 200, 200}, false);
  expected.Row(25, 125, 200, kBlack);
  EXPECT_TRUE(SamePicture(chart, expected));
}

TEST_F(CCandleChartTest, PointOnTheBottomRowIsNotJoinedToTheNext) {
  // The 5-bar means at indices 5, 6 and 7 are 0 (row 0), 20 and 20 (row
  // 160): only the segment from index 6 to index 7 is drawn.
  const std::vector<Prices> bars = {
      {kOpen, 30, 10, 0}, {kOpen, 30, 10, 0}, {kOpen, 30, 10, 0},   {kOpen, 30, 10, 0},
      {kOpen, 30, 10, 0}, {kOpen, 30, 10, 0}, {kOpen, 30, 10, 100}, {kOpen, 30, 10, 0},
  };
  Chart(bars);
  CPicture expected;
  for (int64_t i = 0; i < 8; ++i) {
    CandleRows rows = kRows;
    rows.close = i == 6 ? 800 : 0;
    AddCandle(expected, 5 * i, rows, i == 6);
  }
  expected.Row(30, 35, 160, kBlack);
  EXPECT_TRUE(SamePicture(chart, expected));
}

TEST_F(CCandleChartTest, BarsBeyondTheRightEdgeLeaveNoTrace) {
  // Bars 0 to 99 fill the surface; the segments into index 100 end at the
  // right edge. The bodies of bars 101 on span far more than the surface's
  // height: drawn anywhere on it, they would show.
  const std::vector<double> closes = RepeatingCloses(101);
  std::vector<Prices> bars = RisingBars(closes);
  for (int i = 101; i < 150; ++i) bars.push_back({1e9, 30, 10, -1e9});
  Chart(bars);

  CPicture expected = RisingCandles(std::vector<double>(closes.begin(), closes.begin() + 100));
  expected.Row(25, 500, 192, kBlack);
  expected.Row(125, 500, 192, kBlue);
  EXPECT_TRUE(SamePicture(chart, expected));
  EXPECT_EQ(chart.GetColor(kWidth - 1, kHeight - 1 - 192), kBlue);
}

TEST_F(CCandleChartTest, ViewKeepsItsOwnCopyUntilTheNextSeries) {
  const std::vector<double> first = {20, 24, 20, 28, 20, 28, 24};
  auto series = std::make_unique<CPriceSeries>(MakeSeries(RisingBars(first)));
  ASSERT_TRUE(chart.SetSeries(series.get()));
  series.reset();
  ASSERT_TRUE(chart.Draw());
  CPicture expected = RisingCandles(first);
  expected.Row(25, 30, 192, kBlack);
  EXPECT_TRUE(SamePicture(chart, expected));

  // Null is refused and changes nothing; drawing again gives the same picture.
  EXPECT_FALSE(chart.SetSeries(nullptr));
  ASSERT_TRUE(chart.Draw());
  EXPECT_TRUE(SamePicture(chart, expected));

  // A new series shows only once it is drawn.
  const std::vector<double> second = {25, 21};
  const CPriceSeries next = MakeSeries(RisingBars(second));
  ASSERT_TRUE(chart.SetSeries(&next));
  EXPECT_TRUE(SamePicture(chart, expected));
  ASSERT_TRUE(chart.Draw());
  EXPECT_TRUE(SamePicture(chart, RisingCandles(second)));
}

TEST(CCandleChartPriceTest, PriceToYTruncatesTo64BitsAndKeepsTheLow32) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  const struct {
    double price, lowerBound, scale;
    int32_t y;
  } cases[] = {
      {100, 70, 400.0 / 90, 133},
      {130, 70, 400.0 / 90, 266},
      {10, 0, 8, 80},
      {30, 0, 8, 240},
      {-0.1, 0, 8, 0},  // toward zero, not down
      {-1, 0, 8, -8},
      {268435456, 0, 8, INT32_MIN},  // 2^31
      {4294967396, 0, 1, 100},       // 2^32 + 100
      {kTwoTo63 - 1024, 0, 1, -1024},
      {-kTwoTo63 + 1024, 0, 1, 1024},
      {-kTwoTo63, 0, 1, 0},
      // Beyond the 64-bit range, not finite, or not a number: row 0.
      {kTwoTo63, 0, 1, 0},
      {1e19, 0, 1, 0},
      {-kTwoTo63 - 2048, 0, 1, 0},
      {1e300, 0, 1e300, 0},
      {INFINITY, 0, 1, 0},
      {-INFINITY, 0, 1, 0},
      {NAN, 0, 1, 0},
      {20, 20, INFINITY, 0},  // equal bounds: 0 * infinity
      {25, 20, INFINITY, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "price " << c.price << ", lower bound " << c.lowerBound
                                    << ", scale " << c.scale);
    EXPECT_EQ(CCandleChart::PriceToY(c.price, c.lowerBound, c.scale), c.y);
  }
}

}  // namespace
