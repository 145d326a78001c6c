// render_chart: draws the chart of a price series on a view of the size the
// program shows it at, and saves it as a 24-bit BMP file.
//
//   render_chart OUTPUT.bmp [BARS [SEED]]
//   render_chart OUTPUT.bmp --file PRICES.tsv
//
// Without a file the series is a random walk of BARS daily bars (120 unless
// given) that starts at 100; the same SEED always gives the same picture.

#include "chart/candle_chart.h"
#include "market/price_series.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// 64 bits, so that a seed may take every 32-bit value whatever the size of
// long.
bool ParseCount(const char* text, int64_t maximum, int64_t* value) {
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || parsed < 0 || parsed > maximum) return false;
  *value = parsed;
  return true;
}

bool MakeRandomWalk(long bars, unsigned seed, CPriceSeries* series) {
  std::mt19937 random(seed);
  std::normal_distribution<double> move(0.0, 0.02);
  std::normal_distribution<double> reach(0.0, 0.01);
  double close = 100;
  CPriceBar bar;
  for (long i = 0; i < bars; ++i) {
    const double open = close;
    close = open * (1 + move(random));
    const double high = std::max(open, close) * (1 + std::fabs(reach(random)));
    const double low = std::min(open, close) * (1 - std::fabs(reach(random)));
    bar.Set(2024, static_cast<int32_t>(1 + i / 28 % 12), static_cast<int32_t>(1 + i % 28), open,
            high, low, close);
    if (!series->Append(&bar)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fromFile = argc == 4 && std::strcmp(argv[2], "--file") == 0;
  int64_t bars = 120;
  int64_t seed = 1;
  if (argc < 2 || argc > 4 ||
      (!fromFile && ((argc > 2 && !ParseCount(argv[2], 100000000, &bars)) ||
                     (argc > 3 && !ParseCount(argv[3], UINT32_MAX, &seed))))) {
    std::fprintf(stderr,
                 "usage: render_chart OUTPUT.bmp [BARS [SEED]]\n"
                 "       render_chart OUTPUT.bmp --file PRICES.tsv\n");
    return 2;
  }
  CPriceSeries series;
  if (fromFile) {
    if (!series.ReadFile(argv[3])) {
      std::fprintf(stderr, "render_chart: cannot read %s\n", argv[3]);
      return 1;
    }
  } else if (!MakeRandomWalk(static_cast<long>(bars), static_cast<uint32_t>(seed), &series)) {
    std::fprintf(stderr, "render_chart: out of memory for %lld bars\n",
                 static_cast<long long>(bars));
    return 1;
  }
  CCandleChart chart;
  if (!chart.Create(kChartWidth, kChartHeight, kChartWhite) || !chart.SetSeries(&series) ||
      !chart.Draw()) {
    std::fprintf(stderr, "render_chart: the chart could not be drawn\n");
    return 1;
  }
  if (!chart.SaveFile(argv[1])) {
    std::fprintf(stderr, "render_chart: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
