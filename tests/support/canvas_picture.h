// Small pictures for canvas tests: the canvas's raw pixels, fourth byte
// included, against a sketch (tests/support/sketch.h), memory row 0 first.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "canvas/canvas.h"
#include "tests/support/sketch.h"

using sketch::Hex;
using sketch::Legend;
using sketch::Sketch;

inline ::testing::AssertionResult ShowsPicture(const CCanvas& canvas, const Sketch& picture,
                                               const Legend& legend) {
  return sketch::MatchesSketch(
      canvas.GetWidth(), canvas.GetHeight(), [&](int x, int r) { return canvas.GetRawPixel(x, r); },
      picture, legend);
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
