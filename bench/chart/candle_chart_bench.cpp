// SetSeries and Draw over series of 10^2 to 10^6 bars. Only the first 100
// bars fall on the 500-pixel view, so Draw over a longer series measures
// what the bars beyond the right edge cost.

#include "chart/candle_chart.h"
#include "market/price_series.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// A random walk kept between 60 and 140, its first bar reaching from 50 to
// 150: every length has the same price scale, so the bars on the view are
// drawn alike whatever follows them.
CPriceSeries MakeRandomWalk(int64_t bars) {
  std::mt19937 random(7);
  std::normal_distribution<double> move(0.0, 0.02);
  CPriceSeries series;
  CPriceBar bar;
  double close = 100;
  for (int64_t i = 0; i < bars; ++i) {
    const double open = close;
    close = std::min(140.0, std::max(60.0, open * (1 + move(random))));
    const double high = i == 0 ? 150 : std::max(open, close) * 1.01;
    const double low = i == 0 ? 50 : std::min(open, close) * 0.99;
    bar.Set(2024, 1, 1, open, high, low, close);
    series.Append(&bar);
  }
  return series;
}

void BM_SetSeries(benchmark::State& state) {
  const CPriceSeries series = MakeRandomWalk(state.range(0));
  CCandleChart chart;
  chart.Create(500, 400, 0xFFFFFF);
  for (auto _ : state) benchmark::DoNotOptimize(chart.SetSeries(&series));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Draw(benchmark::State& state) {
  const CPriceSeries series = MakeRandomWalk(state.range(0));
  CCandleChart chart;
  chart.Create(500, 400, 0xFFFFFF);
  chart.SetSeries(&series);
  for (auto _ : state) benchmark::DoNotOptimize(chart.Draw());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SetSeries)->RangeMultiplier(100)->Range(100, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->RangeMultiplier(100)->Range(100, 1000000)->Unit(benchmark::kMicrosecond);
