// CCandleChart: a canvas that charts its own copy of a price series as
// candlesticks, overlaid with the 5-bar and the 25-bar moving averages of the
// close. Bar i takes the columns from 5 * i, bar 0 at the left edge; the
// price scale puts the series' range in the middle third of the height, with
// one range's worth of margin below (never below price 0) and above.
//
// Coordinates are the canvas's drawing coordinates: x counts columns from the
// left, y counts rows upwards from the bottom row.
#pragma once

#include "canvas/canvas.h"

#include <cstdint>

class CPriceBar;
class CPriceSeries;

// The chart as the program shows it: 500 x 400 pixels at the top-left
// corner of the main window's client area, white until a series is drawn.
// The program sizes its chart view by these, and the tools and tests that
// draw or look for that picture take them from here. White is also the
// view's background and the body of a rising bar.
constexpr int kChartWidth = 500;
constexpr int kChartHeight = 400;
constexpr Color kChartWhite = 0xFFFFFF;

class CCandleChart : public CCanvas {
 public:
  // No series yet, a 256 x 256 white surface and a white background.
  CCandleChart();
  ~CCandleChart() override;

  // Takes a deep copy of the series and fits the price scale to it; the
  // caller keeps the series it passed. False, with the view unchanged, for
  // null and when the copy cannot be made.
  bool SetSeries(const CPriceSeries* series);
  // Redraws the whole chart from scratch. False, with the surface untouched,
  // while no series is held.
  bool Draw();

  // The row of a price: (price - lowerBound) * scale, truncated toward zero
  // to 64 bits, of which the low 32 bits are the row. A product that is not
  // finite or does not fit 64 bits gives row 0.
  static int32_t PriceToY(double price, double lowerBound, double scale);

 private:
  void DrawCandle(int64_t x, const CPriceBar& bar, double scale);
  void DrawAverage(int32_t length, Color color, double scale);

  int32_t m_nFirstIndex = 0;
  double m_dLowerBound = 0;
  double m_dUpperBound = 0;
  int32_t m_nCandleWidth = 5;
  CPriceSeries* m_pSeries = nullptr;
};
