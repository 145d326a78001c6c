#include "chart/candle_chart.h"

#include "market/price_series.h"
#include "tests/chart/chart_picture.h"
#include "tests/market/failing_allocator.h"

#include <gtest/gtest.h>

namespace {

CPriceSeries MakeSeries(int count) {
  CPriceSeries series;
  CPriceBar bar;
  for (int i = 0; i < count; ++i) {
    bar.Set(2024, 1, 1, 12, 30, 10, 20 + i);
    series.Append(&bar);
  }
  return series;
}

TEST(CCandleChartAllocationTest, SeriesThatCannotBeCopiedIsNotDrawn) {
  CCandleChart chart;
  ASSERT_TRUE(chart.Create(chart_picture::kWidth, chart_picture::kHeight, 0xFFFFFF));
  const CPriceSeries first = MakeSeries(3);
  ASSERT_TRUE(chart.SetSeries(&first));
  ASSERT_TRUE(chart.Draw());

  // The copy needs the series, its array and then one bar after another;
  // whichever fails, no part of the new series may be charted.
  const CPriceSeries second = MakeSeries(6);
  for (long failing = 0; failing <= 7; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    ASSERT_TRUE(chart.SetSeries(&first));
    failing_allocator::FailAfter(failing);
    const bool set = chart.SetSeries(&second);
    failing_allocator::Disarm();
    EXPECT_TRUE(set);
    ASSERT_TRUE(chart.Create(chart_picture::kWidth, chart_picture::kHeight, 0x00FF00));
    EXPECT_FALSE(chart.Draw());
    EXPECT_EQ(chart.GetColor(0, 0), 0x00FF00u);
  }
  ASSERT_TRUE(chart.SetSeries(&second));
  EXPECT_TRUE(chart.Draw());
  EXPECT_EQ(chart.GetColor(0, 0), chart_picture::kWhite);
}

}  // namespace
