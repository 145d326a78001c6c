// Pictures in tests: an ASCII sketch of the expected pixels, row 0 (the top
// row) first, one character per pixel, and a legend that gives each
// character's 32-bit value. Pictures are read through a function
// pixel(x, y), x the column and y the row from the top, so that one matcher
// serves canvases, the layer's surfaces and windows' client areas alike.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sketch {

using Sketch = std::vector<std::string>;
using Legend = std::map<char, uint32_t>;

inline std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(v));
  return text;
}

// A picture stored top-down, row after row of width pixels with no gap.
inline auto StoredRows(const uint32_t* pixels, int width) {
  return [pixels, width](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
}

// Compares two width x height pictures on the bits of mask, every bit of
// every pixel unless a test must ignore some (0x00FFFFFF leaves out the
// fourth byte, which is no colour), and names the first pixel that differs
// and how many do.
template <typename Actual, typename Expected>
::testing::AssertionResult SamePixels(int width, int height, Actual actual, Expected expected,
                                      uint32_t mask = 0xFFFFFFFFu) {
  long differing = 0;
  ::testing::Message first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t got = actual(x, y) & mask;
      const uint32_t want = expected(x, y) & mask;
      if (got != want && differing++ == 0) {
        first << "first difference at (" << x << ", " << y << "): expected " << Hex(want)
              << ", got " << Hex(got);
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << first << "; " << differing << " of the " << width << " x "
                                       << height << " pixels differ";
}

// Compares a width x height picture with a sketch of the same size.
template <typename Actual>
::testing::AssertionResult MatchesSketch(int width, int height, Actual actual, const Sketch& sketch,
                                         const Legend& legend) {
  if (int(sketch.size()) != height) {
    return ::testing::AssertionFailure() << "picture is " << width << " x " << height
                                         << ", sketch has " << sketch.size() << " rows";
  }
  for (int y = 0; y < height; ++y) {
    if (int(sketch[y].size()) != width) {
      return ::testing::AssertionFailure()
             << "picture is " << width << " x " << height << ", sketch row " << y << " has "
             << sketch[y].size() << " pixels";
    }
    for (int x = 0; x < width; ++x) {
      if (legend.find(sketch[y][x]) == legend.end()) {
        return ::testing::AssertionFailure() << "sketch character '" << sketch[y][x] << "' at ("
                                             << x << ", " << y << ") has no legend entry";
      }
    }
  }
  return SamePixels(width, height, actual, [&](int x, int y) { return legend.at(sketch[y][x]); });
}

}  // namespace sketch
