// Pictures drawn by the canvas and the chart view, alike on our layer and on
// Windows, printed as hashes of the canvas's pixels: lines, frames and boxes
// whose corners lie far outside the surface, and the chart of each price
// file given on the command line on the program's 500 x 400 canvas.
#include "tests/support/probe.h"

#include "canvas/canvas.h"
#include "chart/candle_chart.h"
#include "market/price_series.h"

#include <climits>
#include <cstring>

namespace {

uint64_t Pixels(const CCanvas& canvas) {
  return probe::Hash(canvas.GetScanLine(0),
                     static_cast<size_t>(canvas.GetWidth()) * canvas.GetHeight());
}

void FarShapes() {
  struct Shape {
    const char* name;
    bool (CCanvas::*draw)(int, int, int, int, Color);
    int x1, y1, x2, y2;
  };
  const Shape shapes[] = {
      {"DrawLine far diagonal", &CCanvas::DrawLine, -2000000000, -2000000000, 2000000000,
       2000000000},
      {"DrawLine across, ends at the limits", &CCanvas::DrawLine, INT_MIN, 3, INT_MAX, 7},
      {"DrawLine steep, ends at the limits", &CCanvas::DrawLine, 10, INT_MIN, 20, INT_MAX},
      {"DrawLine with a tie a billion pixels from each end", &CCanvas::DrawLine, -999999993,
       -499999995, 1000000007, 500000006},
      {"DrawLine from far away to the surface", &CCanvas::DrawLine, 1500000000, -700000000, 12, 9},
      {"DrawLine from the surface to far away", &CCanvas::DrawLine, 12, 9, -300000000, 2100000000},
      {"DrawFrame far", &CCanvas::DrawFrame, -1000000000, -1000000000, 1000000000, 5},
      {"FillBox far", &CCanvas::FillBox, INT_MIN, 2, INT_MAX, 9},
  };
  CCanvas canvas;
  for (const Shape& s : shapes) {
    canvas.Create(40, 30, 0x00FFFFFF);
    bool drawn = (canvas.*s.draw)(s.x1, s.y1, s.x2, s.y2, 0x00123456);
    probe::Line("%s: %d, pixels %016" PRIx64, s.name, drawn, Pixels(canvas));
  }
}

}  // namespace

int main(int argc, char** argv) {
  FarShapes();
  CCandleChart chart;
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  for (int k = 1; k < argc; ++k) {
    const char* name = std::strrchr(argv[k], '/');
    name = name != nullptr ? name + 1 : argv[k];
    CPriceSeries series;
    const bool read = series.ReadFile(argv[k]);
    chart.SetSeries(&series);
    chart.Draw();
    probe::Line("chart of %s: read %d, last index %d, pixels %016" PRIx64, name, read,
                series.LastIndex(), Pixels(chart));
  }
  return 0;
}
