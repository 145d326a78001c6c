// chart_file: reads a price file and charts it on the program's 500 x 400
// view, as File > Open does, then saves the picture as a 24-bit BMP.
//
//   chart_file INPUT.tsv OUTPUT.bmp
//
// Exit code 0 on success, 1 when the file cannot be read or the picture
// cannot be saved, 2 for wrong arguments.
#include <cstdio>

#include "chart/candle_chart.h"
#include "market/price_series.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: chart_file INPUT.tsv OUTPUT.bmp\n");
    return 2;
  }
  CPriceSeries series;
  if (!series.ReadFile(argv[1])) {
    std::fprintf(stderr, "chart_file: cannot read %s\n", argv[1]);
    return 1;
  }
  CCandleChart chart;
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  chart.SetSeries(&series);
  chart.Draw();
  if (!chart.SaveFile(argv[2])) {
    std::fprintf(stderr, "chart_file: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
