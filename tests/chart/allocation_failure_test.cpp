#include "chart/candle_chart.h"

#include "market/price_series.h"
#include "tests/chart/chart_picture.h"
#include "tests/support/canvas_picture.h"
#include "tests/support/failing_allocator.h"

#include <gtest/gtest.h>

#include <vector>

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

// The copy needs the series, its array and then one bar after another;
// whichever fails, the view keeps the series it charts, so that a redraw
// gives the same picture and no part of the new series is shown.
TEST(CCandleChartAllocationTest, SeriesThatCannotBeCopiedIsRefusedAndTheChartKept) {
  CCandleChart chart;
  ASSERT_TRUE(chart.Create(chart_picture::kWidth, chart_picture::kHeight, 0xFFFFFF));
  const CPriceSeries first = MakeSeries(3);
  ASSERT_TRUE(chart.SetSeries(&first));
  ASSERT_TRUE(chart.Draw());
  const std::vector<uint32_t> firstPicture = AllPixels(chart);

  const CPriceSeries second = MakeSeries(6);
  for (long failing = 0; failing <= 7; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    failing_allocator::FailAfter(failing);
    const bool set = chart.SetSeries(&second);
    failing_allocator::Disarm();
    EXPECT_FALSE(set);
    ASSERT_TRUE(chart.Create(chart_picture::kWidth, chart_picture::kHeight, 0x00FF00));
    EXPECT_TRUE(chart.Draw());
    EXPECT_EQ(AllPixels(chart), firstPicture);
  }
  ASSERT_TRUE(chart.SetSeries(&second));
  EXPECT_TRUE(chart.Draw());
  EXPECT_NE(AllPixels(chart), firstPicture);
}

}  // namespace
