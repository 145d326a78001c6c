// Pictures of the screen for the GUI tests: reading screenshots and the
// expected pictures, and finding the program's pictures in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/candle_chart.h"

namespace gui {

constexpr uint32_t kGray = 0x808080;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows, 0xRRGGBB

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Binary PPM (P6 with 8 or 16 bits a sample, as ImageMagick's import writes
// it) or the 24-bit BMP that the canvas saves, which the canvas reads.
// False, with a message on stderr, for anything else.
bool ReadPicture(const char* path, Picture* picture);

// Whether the expected picture appears unchanged at (left, top) of the shot;
// it must fit there.
bool MatchesAt(const Picture& shot, const Picture& expected, int left, int top);

// The program's client area before any file is opened: a white area of the
// chart's size at the top-left corner of the client area and gray in the
// rest of it, which reaches the right and bottom edges of the shot (as in a
// picture of the program's window) and is larger than the chart both ways.
// True with the white area's corner.
bool FindStartPicture(const Picture& shot, int* left, int* top);

}  // namespace gui
