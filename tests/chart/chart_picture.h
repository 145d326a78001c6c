// Expected chart pictures for the chart tests, built from the drawing rules
// of the canvas rather than from the chart's own code: a line sets its start
// point and leaves out its end point, a box covers both of its rows and the
// columns from its first x up to but not including its second.
#pragma once

#include "canvas/canvas.h"
#include "chart/candle_chart.h"
#include "tests/support/sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace chart_picture {

constexpr int kWidth = kChartWidth;
constexpr int kHeight = kChartHeight;
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlue = 0x0000FF;

// A white picture of the chart's size addressed in drawing coordinates (y = 0 is the
// bottom row); whatever lies outside it is dropped.
class CPicture {
 public:
  CPicture() : m_pixels(kWidth * kHeight, kWhite) {}

  Color At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * kWidth + x]; }

  // Every pixel with x in [x1, x2] and y in [y1, y2], both inclusive, in
  // either order.
  void Box(int64_t x1, int64_t x2, int64_t y1, int64_t y2, Color c) {
    const int64_t left = std::max<int64_t>(std::min(x1, x2), 0);
    const int64_t right = std::min<int64_t>(std::max(x1, x2), kWidth - 1);
    const int64_t bottom = std::max<int64_t>(std::min(y1, y2), 0);
    const int64_t top = std::min<int64_t>(std::max(y1, y2), kHeight - 1);
    for (int64_t y = bottom; y <= top; ++y) {
      for (int64_t x = left; x <= right; ++x) m_pixels[static_cast<size_t>(y * kWidth + x)] = c;
    }
  }

  // A vertical line from y1 towards y2, y2 itself left out.
  void Column(int64_t x, int64_t y1, int64_t y2, Color c) {
    if (y1 < y2) Box(x, x, y1, y2 - 1, c);
    if (y1 > y2) Box(x, x, y2 + 1, y1, c);
  }

  // A horizontal line from x1 to the right, x2 itself left out.
  void Row(int64_t x1, int64_t x2, int64_t y, Color c) { Box(x1, x2 - 1, y, y, c); }

 private:
  std::vector<Color> m_pixels;
};

// The rows of one candle's prices.
struct CandleRows {
  int64_t high, low, open, close;
};

// The picture of a candle 5 columns wide at x: the wick in column x + 2 from
// the high down to the low; a falling or unchanged bar is a black block over
// columns x to x + 4 between the close and the open; a rising bar is a white
// body over columns x + 1 to x + 3 from one row past the open to one row short
// of the close, inside a black outline from (x, open) to (x + 5, close).
inline void AddCandle(CPicture& picture, int64_t x, CandleRows rows, bool rising) {
  picture.Column(x + 2, rows.high, rows.low, kBlack);
  if (!rising) {
    picture.Box(x, x + 4, rows.close, rows.open, kBlack);
    return;
  }
  picture.Box(x + 1, x + 3, rows.open + 1, rows.close - 1, kWhite);
  picture.Box(x, x + 5, rows.open, rows.open, kBlack);
  picture.Box(x, x + 5, rows.close, rows.close, kBlack);
  picture.Box(x, x, rows.open, rows.close, kBlack);
  picture.Box(x + 5, x + 5, rows.open, rows.close, kBlack);
}

// Compares a canvas's colours with the expected picture and names the first
// pixel that differs, by its column and memory row (drawing y is
// kHeight - 1 - row).
inline testing::AssertionResult SamePicture(const CCanvas& canvas, const CPicture& expected) {
  if (canvas.GetWidth() != kWidth || canvas.GetHeight() != kHeight) {
    return testing::AssertionFailure()
           << "canvas is " << canvas.GetWidth() << " x " << canvas.GetHeight();
  }
  return sketch::SamePixels(
      kWidth, kHeight, [&](int x, int row) { return canvas.GetColor(x, row); },
      [&](int x, int row) { return expected.At(x, kHeight - 1 - row); });
}

}  // namespace chart_picture
