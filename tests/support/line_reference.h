// Reference line rasterisers for the tests of the layer's lines: slow and
// plain, so that they can be believed. Both give a top-down picture of
// width x height pixels, `ink` where the line from (x0, y0) up to but not
// including (x1, y1) sets a pixel and `paper` elsewhere.
//
// Step i along the major axis sets the pixel whose minor offset is
// i * minor / major rounded to the nearest integer. Where the line passes
// exactly midway between two pixels, the one with the smaller minor
// coordinate is set, whichever way the line is drawn: the upper pixel of an
// x-major line, the left pixel of a y-major one. That is the pixel Windows
// picks at such a tie.
#pragma once

#include "linemath/line_math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace line_reference {

// The unclipped line, stepped pixel by pixel from its start with the error
// term of the incremental algorithm, keeping the pixels that fall inside.
inline std::vector<uint32_t> Stepped(int width, int height, int64_t x0, int64_t y0, int64_t x1,
                                     int64_t y1, uint32_t ink, uint32_t paper) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, paper);
  int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  int64_t sx = x1 >= x0 ? 1 : -1;
  int64_t sy = y1 >= y0 ? 1 : -1;
  bool xMajor = dx >= dy;
  int64_t major = xMajor ? dx : dy;
  int64_t minor = xMajor ? dy : dx;
  bool minorGrows = xMajor ? sy > 0 : sx > 0;
  int64_t x = x0;
  int64_t y = y0;
  // err / (2 * major) is the fraction of the exact minor offset plus one
  // half; one less where the minor coordinate grows, so that a tie stays on
  // the smaller coordinate.
  int64_t err = minorGrows ? major - 1 : major;
  for (int64_t i = 0; i < major; ++i) {
    if (x >= 0 && y >= 0 && x < width && y < height) out[static_cast<size_t>(y * width + x)] = ink;
    err += 2 * minor;
    bool minorStep = err >= 2 * major;
    if (minorStep) err -= 2 * major;
    if (xMajor) {
      x += sx;
      if (minorStep) y += sy;
    } else {
      y += sy;
      if (minorStep) x += sx;
    }
  }
  return out;
}

// The same pixels found column by column (or row by row for steep lines) from
// the rounding rule alone, which costs the surface's size, not the line's.
inline std::vector<uint32_t> Evaluated(int width, int height, int64_t x0, int64_t y0, int64_t x1,
                                       int64_t y1, uint32_t ink, uint32_t paper) {
  using linemath::Wide;
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, paper);
  Wide dx = x1 > x0 ? x1 - x0 : x0 - x1;
  Wide dy = y1 > y0 ? y1 - y0 : y0 - y1;
  bool xMajor = dx >= dy;
  Wide major = xMajor ? dx : dy;
  Wide minor = xMajor ? dy : dx;
  int64_t a0 = xMajor ? x0 : y0;
  int64_t a1 = xMajor ? x1 : y1;
  int64_t b0 = xMajor ? y0 : x0;
  int64_t b1 = xMajor ? y1 : x1;
  int limitA = xMajor ? width : height;
  for (int64_t a = 0; a < limitA; ++a) {
    Wide i = a1 >= a0 ? a - a0 : a0 - a;
    if (i < 0 || i >= major) continue;
    // The offset's nearest integer, a half rounded towards the smaller b.
    Wide twice = 2 * i * minor;  // twice the exact offset
    int64_t offset = static_cast<int64_t>(b1 >= b0 ? (twice + major - 1) / (2 * major)
                                                   : (twice + major) / (2 * major));
    int64_t b = b1 >= b0 ? b0 + offset : b0 - offset;
    int64_t x = xMajor ? a : b;
    int64_t y = xMajor ? b : a;
    if (x >= 0 && y >= 0 && x < width && y < height) out[static_cast<size_t>(y * width + x)] = ink;
  }
  return out;
}

}  // namespace line_reference
