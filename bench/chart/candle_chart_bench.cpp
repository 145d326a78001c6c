// SetSeries and Draw over series of 10^2 to 10^6 bars. Only the first 100
// bars fall on the 500-pixel view, so Draw over a longer series measures
// what the bars beyond the right edge cost. SetSeriesFloor is the memory
// work of SetSeries' steps alone, the limit its scaling is measured against.

#include "chart/candle_chart.h"
#include "market/price_series.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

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
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  for (auto _ : state) benchmark::DoNotOptimize(chart.SetSeries(&series));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The least memory work SetSeries' steps need, over the same source bars:
// each bar copied through the source's pointers into storage of its own,
// one store into each bar of the copy before (as freeing it puts a link
// there), and the two scans for the lowest low and the highest high. Its
// time per bar from 10^4 to 10^6 shows what memory alone adds once the
// bars no longer fit the cache, with no storage or bookkeeping of ours.
void BM_SetSeriesFloor(benchmark::State& state) {
  const CPriceSeries series = MakeRandomWalk(state.range(0));
  const size_t count = static_cast<size_t>(series.LastIndex() + 1);
  std::vector<const CPriceBar*> source(count);
  for (size_t i = 0; i < count; ++i) source[i] = series.GetBar(static_cast<int32_t>(i));
  std::vector<CPriceBar> stores[2] = {std::vector<CPriceBar>(count), std::vector<CPriceBar>(count)};
  std::vector<CPriceBar*> copies[2] = {std::vector<CPriceBar*>(count),
                                       std::vector<CPriceBar*>(count)};
  for (int s = 0; s < 2; ++s) {
    for (size_t i = 0; i < count; ++i) copies[s][i] = &stores[s][i];
  }
  int next = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) *copies[next][i] = *source[i];
    void* freed = nullptr;
    for (CPriceBar* bar : copies[1 - next]) {
      std::memcpy(static_cast<void*>(bar), &freed, sizeof freed);
      freed = bar;
    }
    double lowest = source[0]->GetLow();
    for (const CPriceBar* bar : source) lowest = std::min(lowest, bar->GetLow());
    double highest = source[0]->GetHigh();
    for (const CPriceBar* bar : source) highest = std::max(highest, bar->GetHigh());
    benchmark::DoNotOptimize(lowest);
    benchmark::DoNotOptimize(highest);
    benchmark::DoNotOptimize(freed);
    benchmark::ClobberMemory();
    next = 1 - next;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Draw(benchmark::State& state) {
  const CPriceSeries series = MakeRandomWalk(state.range(0));
  CCandleChart chart;
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  chart.SetSeries(&series);
  for (auto _ : state) benchmark::DoNotOptimize(chart.Draw());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SetSeries)->RangeMultiplier(100)->Range(100, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetSeriesFloor)
    ->RangeMultiplier(100)
    ->Range(100, 1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->RangeMultiplier(100)->Range(100, 1000000)->Unit(benchmark::kMicrosecond);
