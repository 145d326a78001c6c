// Small pictures for canvas tests: an ASCII sketch of the expected pixels,
// memory row 0 (the top row) first, one character per pixel, and a legend
// that gives each character's 32-bit pixel value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "canvas/canvas.h"

typedef std::vector<std::string> Sketch;
typedef std::map<char, uint32_t> Legend;

inline std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(v));
  return text;
}

// Compares every raw pixel, fourth byte included, and names the first one
// that differs.
inline ::testing::AssertionResult ShowsPicture(const CCanvas& canvas, const Sketch& sketch,
                                               const Legend& legend) {
  const int height = int(sketch.size());
  const int width = height > 0 ? int(sketch[0].size()) : 0;
  if (canvas.GetWidth() != width || canvas.GetHeight() != height) {
    return ::testing::AssertionFailure()
           << "canvas is " << canvas.GetWidth() << " x " << canvas.GetHeight()
           << ", sketch is " << width << " x " << height;
  }
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const auto entry = legend.find(sketch[r][x]);
      if (entry == legend.end()) {
        return ::testing::AssertionFailure()
               << "sketch character '" << sketch[r][x] << "' at (" << x << ", " << r
               << ") has no legend entry";
      }
      const uint32_t actual = canvas.GetRawPixel(x, r);
      if (actual != entry->second) {
        return ::testing::AssertionFailure()
               << "first difference at column " << x << ", memory row " << r << ": expected "
               << Hex(entry->second) << " ('" << sketch[r][x] << "'), got " << Hex(actual);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel of the canvas, row by row, for before/after comparisons.
inline std::vector<uint32_t> AllPixels(const CCanvas& canvas) {
  std::vector<uint32_t> pixels;
  for (int r = 0; r < canvas.GetHeight(); ++r) {
    for (int x = 0; x < canvas.GetWidth(); ++x) {
      pixels.push_back(canvas.GetRawPixel(x, r));
    }
  }
  return pixels;
}

// Gives every pixel its own value, with a fourth byte, so that a moved or
// lost pixel shows.
inline void FillDistinct(CCanvas& canvas, uint32_t base = 0xAB000000u) {
  for (int r = 0; r < canvas.GetHeight(); ++r) {
    for (int x = 0; x < canvas.GetWidth(); ++x) {
      canvas.SetRawPixel(x, r, base | uint32_t(r) << 16 | uint32_t(x) << 8 | uint32_t(r + x));
    }
  }
}
