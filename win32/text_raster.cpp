#include "win32/text_raster.h"

#include <algorithm>
#include <climits>

#include "win32/cp932.h"
#include "win32/font_table.h"

namespace w32 {
namespace {

struct SGlyph {
  const uint8_t* bits;
  int width;  // 8 or 16; a row is width / 8 bytes
};

SGlyph GlyphAt(uint16_t index) {
  uint32_t begin = font::kGlyphOffset[index];
  uint32_t size = font::kGlyphOffset[index + 1] - begin;
  return {font::kGlyphBits + begin, static_cast<int>(size / 2)};
}

// The glyph of the character that starts at text[i], and how many bytes it
// takes (cp932::GlyphCharLength).
uint16_t NextGlyph(const unsigned char* text, int count, int i, int* length) {
  *length = static_cast<int>(cp932::GlyphCharLength(
      reinterpret_cast<const char*>(text), static_cast<size_t>(count), static_cast<size_t>(i)));
  if (*length == 1) return font::kSingleByteGlyph[text[i]];
  return font::kDoubleByteGlyph[font::LeadSlot(text[i]) * font::kTrailCount +
                                font::TrailSlot(text[i + 1])];
}

int64_t Measure(const unsigned char* text, int count, int from) {
  int64_t advance = 0;
  for (int i = from, length = 0; i < count; i += length) {
    advance += GlyphAt(NextGlyph(text, count, i, &length)).width;
  }
  return advance;
}

int Saturate(int64_t advance) { return advance > INT_MAX ? INT_MAX : static_cast<int>(advance); }

// Draws the glyph's cell at (x, y) clipped to the rows firstRow .. lastRow - 1
// of the cell (already clipped to the surface) and to the surface's columns.
void DrawGlyph(uint32_t* pixels, int width, int64_t x, int64_t y, int firstRow, int lastRow,
               SGlyph glyph, uint32_t pixel) {
  int firstColumn = x < 0 ? static_cast<int>(-x) : 0;
  int lastColumn = x + glyph.width > width ? static_cast<int>(width - x) : glyph.width;
  int rowBytes = glyph.width / 8;
  for (int row = firstRow; row < lastRow; ++row) {
    const uint8_t* bits = glyph.bits + row * rowBytes;
    int64_t cellStart = (y + row) * width + x;
    for (int column = firstColumn; column < lastColumn; ++column) {
      if (bits[column / 8] & (0x80 >> (column % 8))) pixels[cellStart + column] = pixel;
    }
  }
}

}  // namespace

int DrawTextCp932(uint32_t* pixels, int width, int height, int x, int y, const char* text,
                  int count, uint32_t pixel) {
  if (!text || count <= 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The glyph rows that fall on the surface are the same for every cell.
  int64_t top = y;
  int firstRow = static_cast<int>(std::clamp<int64_t>(-top, 0, kFontHeight));
  int lastRow = static_cast<int>(std::clamp<int64_t>(height - top, 0, kFontHeight));
  if (!pixels || width <= 0 || firstRow >= lastRow) return Saturate(Measure(bytes, count, 0));

  int64_t penX = x;
  for (int i = 0, length = 0; i < count; i += length) {
    if (penX >= width) return Saturate(penX - x + Measure(bytes, count, i));
    SGlyph glyph = GlyphAt(NextGlyph(bytes, count, i, &length));
    if (penX + glyph.width > 0) {
      DrawGlyph(pixels, width, penX, top, firstRow, lastRow, glyph, pixel);
    }
    penX += glyph.width;
  }
  return Saturate(penX - x);
}

int MeasureTextCp932(const char* text, int count) {
  if (!text || count <= 0) return 0;
  return Saturate(Measure(reinterpret_cast<const unsigned char*>(text), count, 0));
}

}  // namespace w32
