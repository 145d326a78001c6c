// Reference line rasterisers for the tests of the layer's lines: slow and
// plain, so that they can be believed. Both give a top-down picture of
// width x height pixels, `ink` where the line from (x0, y0) up to but not
// including (x1, y1) sets a pixel and `paper` elsewhere.
#pragma once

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
  int64_t x = x0;
  int64_t y = y0;
  // err / (2 * major) is the fraction of the exact minor offset plus one half.
  int64_t err = major;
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
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, paper);
  __int128 dx = x1 > x0 ? x1 - x0 : x0 - x1;
  __int128 dy = y1 > y0 ? y1 - y0 : y0 - y1;
  bool xMajor = dx >= dy;
  __int128 major = xMajor ? dx : dy;
  __int128 minor = xMajor ? dy : dx;
  int64_t a0 = xMajor ? x0 : y0;
  int64_t a1 = xMajor ? x1 : y1;
  int64_t b0 = xMajor ? y0 : x0;
  int64_t b1 = xMajor ? y1 : x1;
  int limitA = xMajor ? width : height;
  for (int64_t a = 0; a < limitA; ++a) {
    __int128 i = a1 >= a0 ? a - a0 : a0 - a;
    if (i < 0 || i >= major) continue;
    int64_t offset = static_cast<int64_t>((2 * i * minor + major) / (2 * major));
    int64_t b = b1 >= b0 ? b0 + offset : b0 - offset;
    int64_t x = xMajor ? a : b;
    int64_t y = xMajor ? b : a;
    if (x >= 0 && y >= 0 && x < width && y < height) out[static_cast<size_t>(y * width + x)] = ink;
  }
  return out;
}

}  // namespace line_reference
