// render_icon: draws the program's icon, three candlesticks over a moving
// average on a white tile, and writes it at the sizes desktops ask for.
//
//   render_icon ICON_DIR NAME ICO_FILE
//
// writes ICON_DIR/<N>x<N>/apps/NAME.png for N = 16, 32, 48, 64, 128 and 256
// (the layout of an icon theme) and ICO_FILE, a Windows icon holding the
// same PNG images. The same build always writes the same bytes.

#include "canvas/canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// Every icon pixel is drawn as kSamples x kSamples canvas pixels and
// averaged, so that the tile's corners and the line of the average come out
// smooth. The candles' edges fall on whole icon pixels and stay sharp.
constexpr int kSamples = 4;

// Canvas pixels of this colour are outside the picture: transparent.
constexpr Color kOutside = 0xFF00FF;
constexpr Color kTile = 0xFFFFFF;
constexpr Color kBorder = 0x8C96A0;
constexpr Color kInk = 0x000000;
constexpr Color kAverage = 0x0000FF;

// The picture is laid out on a grid of 16 x 16 units, y growing upwards as
// in the canvas's drawing operations; every size is a multiple of 16, so
// whole units are whole pixels at every size.
constexpr double kGrid = 16;
constexpr double kTileLow = 1;
constexpr double kTileHigh = 15;
constexpr double kTileRadius = 2.5;
constexpr double kCandleWidth = 3;

struct Candle {
  double left, low, open, close, high;  // a rising candle is hollow, a falling one filled
};
constexpr Candle kCandles[] = {
    {2.5, 3.5, 5, 8.5, 10},
    {6.5, 5.5, 10, 7, 11.5},
    {10.5, 7, 8, 12, 13.5},
};

struct Point {
  double x, y;
};
constexpr Point kAverageLine[] = {{2.5, 5}, {6, 6.5}, {10, 8.5}, {13.5, 11}};

// Draws one size of the icon on a canvas kSamples times as large.
class CIconPainter {
 public:
  CIconPainter(CCanvas* canvas, int size) : m_pCanvas(canvas), m_nSize(size) {}

  void Paint() {
    const int border = std::max(1, m_nSize / 64) * kSamples;
    const double low = Exact(kTileLow);
    const double high = Exact(kTileHigh);
    const double radius = Exact(kTileRadius);
    FillRoundedBox(low, high, radius, kBorder);
    FillRoundedBox(low + border, high - border, radius - border, kTile);

    const int lineWidth = std::max(1, m_nSize / 24) * kSamples;
    for (size_t i = 1; i < std::size(kAverageLine); ++i) {
      DrawThickLine(kAverageLine[i - 1], kAverageLine[i], lineWidth, kAverage);
    }

    const int stroke = std::max(1, m_nSize / 48) * kSamples;
    const int wick = std::max(1, m_nSize / 32) * kSamples;
    for (const Candle& candle : kCandles) {
      const int left = Snap(candle.left);
      const int right = Snap(candle.left + kCandleWidth);
      const int middle = (left + right) / 2 / kSamples * kSamples;
      const int wickLeft = middle - (wick / kSamples) / 2 * kSamples;
      Box(wickLeft, Snap(candle.low), wickLeft + wick, Snap(candle.high), kInk);
      const int bottom = Snap(std::min(candle.open, candle.close));
      const int top = Snap(std::max(candle.open, candle.close));
      Box(left, bottom, right, top, kInk);
      if (candle.close > candle.open) {
        Box(left + stroke, bottom + stroke, right - stroke, top - stroke, kTile);
      }
    }
  }

 private:
  double Exact(double units) const { return units * m_nSize / kGrid * kSamples; }
  int Snap(double units) const {
    return static_cast<int>(std::lround(units * m_nSize / kGrid)) * kSamples;
  }

  // Columns left to right and rows bottom to top, both half-open.
  void Box(int left, int bottom, int right, int top, Color c) {
    if (left < right && bottom < top) m_pCanvas->FillBox(left, bottom, right, top - 1, c);
  }

  // A square from low to high on both axes with corners rounded by radius,
  // filled row by row: a pixel belongs to it when its centre does.
  void FillRoundedBox(double low, double high, double radius, Color c) {
    for (int y = static_cast<int>(std::ceil(low - 0.5)); y + 0.5 < high; ++y) {
      const double centre = y + 0.5;
      const double fromCorner = std::max({0.0, low + radius - centre, centre - (high - radius)});
      const double inset =
          radius - std::sqrt(std::max(0.0, radius * radius - fromCorner * fromCorner));
      const int left = static_cast<int>(std::ceil(low + inset - 0.5));
      const int right = static_cast<int>(std::ceil(high - inset - 0.5));
      if (left < right) m_pCanvas->FillBox(left, y, right, y, c);
    }
  }

  // A line of the given thickness, made of lines stacked upwards: the
  // average's segments are shallow, so this is close to their true width.
  void DrawThickLine(Point from, Point to, int width, Color c) {
    const int x1 = static_cast<int>(std::lround(Exact(from.x)));
    const int x2 = static_cast<int>(std::lround(Exact(to.x)));
    const int y1 = static_cast<int>(std::lround(Exact(from.y))) - width / 2;
    const int y2 = static_cast<int>(std::lround(Exact(to.y))) - width / 2;
    for (int i = 0; i < width; ++i) m_pCanvas->DrawLine(x1, y1 + i, x2, y2 + i, c);
  }

  CCanvas* m_pCanvas;
  int m_nSize;
};

// The icon as straight (not premultiplied) RGBA bytes, top row first.
std::vector<uint8_t> RenderRgba(int size) {
  CCanvas canvas;
  std::vector<uint8_t> rgba;
  if (!canvas.Create(size * kSamples, size * kSamples, kOutside) || !canvas.SetKeyColor(kOutside)) {
    return rgba;
  }
  CIconPainter(&canvas, size).Paint();
  rgba.reserve(size_t(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      unsigned red = 0;
      unsigned green = 0;
      unsigned blue = 0;
      unsigned covered = 0;
      for (int y = row * kSamples; y < (row + 1) * kSamples; ++y) {
        for (int x = column * kSamples; x < (column + 1) * kSamples; ++x) {
          if (canvas.IsTransparent(x, y)) continue;
          red += canvas.GetRed(x, y);
          green += canvas.GetGreen(x, y);
          blue += canvas.GetBlue(x, y);
          ++covered;
        }
      }
      // A pixel's colour is that of the samples it covers; how many it
      // covers is its opacity.
      const unsigned divisor = std::max(covered, 1u);
      for (unsigned sum : {red, green, blue}) {
        rgba.push_back(uint8_t((sum + divisor / 2) / divisor));
      }
      constexpr unsigned kAll = kSamples * kSamples;
      rgba.push_back(uint8_t((covered * 255 + kAll / 2) / kAll));
    }
  }
  return rgba;
}

void PutBigEndian32(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(char(value >> shift & 0xFF));
}

void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(char(value >> (8 * i) & 0xFF));
}

// A chunk: its data's length, its type, the data, and the CRC of type and data.
void PutChunk(std::string* png, const char* type, const std::string& data) {
  PutBigEndian32(png, uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png->append(body);
  PutBigEndian32(
      png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An 8-bit RGBA PNG; empty when the rows cannot be compressed.
std::string EncodePng(int size, const std::vector<uint8_t>& rgba) {
  std::string rows;
  for (int row = 0; row < size; ++row) {
    rows.push_back('\0');  // filter type 0: the bytes as they are
    rows.append(reinterpret_cast<const char*>(&rgba[size_t(row) * size * 4]), size_t(size) * 4);
  }
  uLongf packedSize = compressBound(uLong(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::string();
  }
  packed.resize(packedSize);

  std::string header;
  PutBigEndian32(&header, uint32_t(size));  // width
  PutBigEndian32(&header, uint32_t(size));  // height
  header.push_back(8);                      // bits per channel
  header.push_back(6);                      // colour type: RGB with alpha
  header.append(3, '\0');                   // deflate, adaptive filters, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", std::string());
  return png;
}

// A Windows icon file whose images are PNG files, as the platform reads
// them since Windows Vista.
std::string EncodeIco(const std::vector<std::string>& pngs) {
  constexpr uint32_t kHeaderSize = 6;
  constexpr uint32_t kEntrySize = 16;
  std::string ico;
  PutLittleEndian(&ico, 0, 2);  // reserved
  PutLittleEndian(&ico, 1, 2);  // type: icon
  PutLittleEndian(&ico, uint32_t(pngs.size()), 2);
  uint32_t offset = kHeaderSize + kEntrySize * uint32_t(pngs.size());
  for (size_t i = 0; i < pngs.size(); ++i) {
    const int size = kSizes[i];
    PutLittleEndian(&ico, size >= 256 ? 0 : uint32_t(size), 1);  // width, 0 for 256
    PutLittleEndian(&ico, size >= 256 ? 0 : uint32_t(size), 1);  // height
    PutLittleEndian(&ico, 0, 1);                                 // no palette
    PutLittleEndian(&ico, 0, 1);                                 // reserved
    PutLittleEndian(&ico, 1, 2);                                 // colour planes
    PutLittleEndian(&ico, 32, 2);                                // bits per pixel
    PutLittleEndian(&ico, uint32_t(pngs[i].size()), 4);
    PutLittleEndian(&ico, offset, 4);
    offset += uint32_t(pngs[i].size());
  }
  for (const std::string& png : pngs) ico.append(png);
  return ico;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  file.close();
  if (!file) std::fprintf(stderr, "render_icon: cannot write %s\n", path.string().c_str());
  return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_icon ICON_DIR NAME ICO_FILE\n");
    return 2;
  }
  const std::filesystem::path iconDir = argv[1];
  const std::string name = argv[2];
  std::vector<std::string> pngs;
  for (int size : kSizes) {
    const std::vector<uint8_t> rgba = RenderRgba(size);
    std::string png = rgba.empty() ? std::string() : EncodePng(size, rgba);
    if (png.empty()) {
      std::fprintf(stderr, "render_icon: cannot draw the %d x %d icon\n", size, size);
      return 1;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!WriteFile(iconDir / folder / "apps" / (name + ".png"), png)) return 1;
    pngs.push_back(std::move(png));
  }
  return WriteFile(argv[3], EncodeIco(pngs)) ? 0 : 1;
}
