#include "tools/screen_picture.h"

#include "canvas/canvas.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace gui {

namespace {

bool ReadPpm(const std::string& bytes, Picture* picture) {
  // "P6", width, height and the largest sample value, each after white
  // space or comments, then one white space byte and the rows.
  size_t at = 2;
  long fields[3] = {0, 0, 0};
  for (long& field : fields) {
    // White space and comments can alternate, so this repeats until the next byte is neither.
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at >= bytes.size() || bytes[at] != '#') break;
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return false;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
      field = field * 10 + (bytes[at++] - '0');
      // Checked after every digit, so a long run of digits cannot overflow the field; 65535, the
      // largest sample value accepted, still passes.
      if (field > 100000) return false;
    }
  }
  // Skips exactly one byte: the first sample may itself have the value of a white space character,
  // such as 0x20.
  ++at;
  const long width = fields[0];
  const long height = fields[1];
  // Samples of one byte, or of two, most significant first.
  const int sampleBytes = fields[2] == 255 ? 1 : fields[2] == 65535 ? 2 : 0;
  if (sampleBytes == 0 || width <= 0 || height <= 0) return false;
  if (bytes.size() < at + static_cast<size_t>(width * height * 3 * sampleBytes)) return false;
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->pixels.resize(static_cast<size_t>(width * height));
  for (uint32_t& pixel : picture->pixels) {
    pixel = 0;
    // A two-byte sample is cut to its high byte, 0xABCD to 0xAB: one byte is read, but the step is
    // sampleBytes.
    for (int channel = 0; channel < 3; ++channel, at += sampleBytes) {
      pixel = pixel << 8 | static_cast<uint8_t>(bytes[at]);
    }
  }
  return true;
}

// A picture as the canvas saves it, read by the canvas.
bool ReadBmp(const char* path, Picture* picture) {
  CCanvas canvas;
  if (!canvas.LoadFile(path)) return false;
  picture->width = canvas.GetWidth();
  picture->height = canvas.GetHeight();
  picture->pixels.resize(static_cast<size_t>(picture->width) * picture->height);
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      picture->pixels[static_cast<size_t>(y) * picture->width + x] = canvas.GetColor(x, y);
    }
  }
  return true;
}

// Every pixel right of or below the chart-sized area at (left, top), from
// the area's top and left edges to the shot's edges, is gray.
bool GrayAround(const Picture& shot, int left, int top) {
  for (int y = top; y < shot.height; ++y) {
    for (int x = left; x < shot.width; ++x) {
      // Pixels above or left of the area are not looked at, so a window's caption, menu bar and
      // left border do not matter.
      if (x < left + kChartWidth && y < top + kChartHeight) continue;
      if (shot.At(x, y) != kGray) return false;
    }
  }
  return true;
}

}  // namespace

bool ReadPicture(const char* path, Picture* picture) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const bool read = bytes.compare(0, 2, "P6") == 0   ? ReadPpm(bytes, picture)
                    : bytes.compare(0, 2, "BM") == 0 ? ReadBmp(path, picture)
                                                     : false;
  if (!read) std::fprintf(stderr, "%s is no picture we read\n", path);
  return read;
}

bool MatchesAt(const Picture& shot, const Picture& expected, int left, int top) {
  for (int y = 0; y < expected.height; ++y) {
    const uint32_t* shotRow = &shot.pixels[static_cast<size_t>(top + y) * shot.width + left];
    const uint32_t* expectedRow = &expected.pixels[static_cast<size_t>(y) * expected.width];
    if (std::memcmp(shotRow, expectedRow, sizeof(uint32_t) * expected.width) != 0) return false;
  }
  return true;
}

bool FindStartPicture(const Picture& shot, int* left, int* top) {
  Picture white;
  white.width = kChartWidth;
  white.height = kChartHeight;
  white.pixels.assign(static_cast<size_t>(kChartWidth) * kChartHeight, kChartWhite);
  // A white menu bar could extend the white area upwards; the gray below
  // then rules out the places that start too high.
  for (int y = 0; y + kChartHeight < shot.height; ++y) {
    for (int x = 0; x + kChartWidth < shot.width; ++x) {
      if (MatchesAt(shot, white, x, y) && GrayAround(shot, x, y)) {
        *left = x;
        *top = y;
        return true;
      }
    }
  }
  return false;
}

}  // namespace gui
