// One Open request without the window: read a price file of n lines into a
// series, hand it to the chart view and draw it. The files come from the
// sample generator (about 45 bytes a line).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "chart/candle_chart.h"
#include "market/price_series.h"

namespace {

const std::string& PriceFile(long lines) {
  static std::map<long, std::string> files;
  auto it = files.find(lines);
  if (it != files.end()) return it->second;
  std::string path = "/tmp/quorvane_bench_" + std::to_string(lines) + ".tsv";
  std::string command =
      std::string(QUORVANE_GENERATOR) + " " + std::to_string(lines) + " > " + path;
  if (std::system(command.c_str()) != 0) std::abort();
  return files[lines] = path;
}

void BM_ReadFile(benchmark::State& state) {
  const std::string& path = PriceFile(state.range(0));
  for (auto _ : state) {
    CPriceSeries series;
    bool ok = series.ReadFile(path.c_str());
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_ReadAndChart(benchmark::State& state) {
  const std::string& path = PriceFile(state.range(0));
  CCandleChart chart;
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  for (auto _ : state) {
    CPriceSeries series;
    series.ReadFile(path.c_str());
    chart.SetSeries(&series);
    bool ok = chart.Draw();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadAndChart)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
