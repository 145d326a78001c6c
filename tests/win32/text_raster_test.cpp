/*
 * Checks the drawing and measuring of code page 932 text against glyph points from a separate
 * Unifont reference. Each drawing case first works out the expected buffer from an untouched
 * surface, then draws and compares every pixel, so both missing ink and stray writes show. The
 * returned advance is the width of the whole text, even where part or all of it falls outside the
 * surface.
 */
#include "win32/text_raster.h"

#include <gtest/gtest.h>

#include "tests/support/sketch.h"
#include "tests/support/unifont_reference.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kInk = 0x00123456;

using unifont_reference::ReferenceText;
using unifont_reference::SPoint;

// A surface whose every pixel differs from the others and from the ink, so a
// stray write anywhere shows.
struct SSurface {
  SSurface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
    // The top byte stays 0xA5 for surfaces of fewer than 2^24 pixels, so no background value can
    // equal the ink, whose top byte is 0.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xA5000000u + static_cast<uint32_t>(i);
  }

  // The same surface with ink where the points fall on it.
  std::vector<uint32_t> With(const std::vector<SPoint>& points) const {
    // Starts from the current pixels, so it has to be called before Draw; afterwards the drawn ink
    // would be part of the expectation and stray writes would go unnoticed.
    std::vector<uint32_t> result = pixels;
    for (const SPoint& p : points) {
      // The reference points are not clipped, so this test decides which of them count. Without it
      // a point left of the surface would land at the end of the row above.
      if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) result[p.y * width + p.x] = kInk;
    }
    return result;
  }

  int Draw(int x, int y, const std::string& text) {
    return w32::DrawTextCp932(pixels.data(), width, height, x, y, text.data(),
                              static_cast<int>(text.size()), kInk);
  }

  int width;
  int height;
  std::vector<uint32_t> pixels;
};

void ExpectPixels(const std::vector<uint32_t>& expected, const SSurface& surface) {
  EXPECT_TRUE(sketch::SamePixels(surface.width, surface.height,
                                 sketch::StoredRows(surface.pixels.data(), surface.width),
                                 sketch::StoredRows(expected.data(), surface.width)));
}

TEST(TextRasterTest, ProgramTextsDrawTheirUnifontGlyphs) {
  const struct {
    const char* name;
    std::string bytes;
    int advance;
  } cases[] = {
      {"file menu", "\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x69&F\x81\x6a", 6 * 16 + 2 * 8},
      {"open item", "\x8a\x4a\x82\xad\x81\x69&O\x81\x6a", 4 * 16 + 2 * 8},
      {"exit item", "\x8f\x49\x97\xb9\x81\x69&X\x81\x6a", 4 * 16 + 2 * 8},
      {"ascii and half-width katakana", "A\\~\xb1\xdf", 5 * 8},
  };
  // The advances follow from the bytes: the first text has six two-byte characters of 16 pixels
  // plus '&' and 'F' of 8 pixels each, 112 in all. The '&' is drawn like any other character and
  // takes up its own cell.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t advance = 0;
    std::vector<SPoint> points = ReferenceText(c.bytes, 3, 2, &advance);
    ASSERT_EQ(advance, c.advance);
    // Without any points the expected buffer would equal the blank one, and a function that draws
    // nothing would pass.
    ASSERT_GT(points.size(), 0u);
    // Starting at (3, 2), the text has 3 free columns on either side and 2 free rows above and
    // below its 16 rows, where a stray write would show.
    SSurface surface(c.advance + 6, 20);
    std::vector<uint32_t> expected = surface.With(points);
    EXPECT_EQ(surface.Draw(3, 2, c.bytes), c.advance);
    ExpectPixels(expected, surface);
    EXPECT_EQ(w32::MeasureTextCp932(c.bytes.data(), static_cast<int>(c.bytes.size())), c.advance);
  }
}

TEST(TextRasterTest, ClipsGlyphsAtEachEdge) {
  const std::string text =
      "\x8a\x4a"
      "A";  // a 16-pixel and an 8-pixel cell
  const struct {
    const char* name;
    int x;
    int y;
  } cases[] = {
      {"left", -5, 2},      {"right", 10, 1},        {"top", 2, -7},       {"bottom", 1, 3},
      {"top left", -9, -9}, {"bottom right", 12, 4}, {"off left", -24, 0}, {"off right", 20, 0},
      {"off top", 0, -16},  {"off bottom", 0, 10},
  };
  // The text is 24 wide and 16 high on a 20 x 10 surface. At x -5 the first cell keeps 11 of its
  // 16 columns; at x -24 or y -16 the text ends just before the surface, and at x 20 or y 10 it
  // starts just past it. The advance is 24 each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t advance = 0;
    std::vector<SPoint> points = ReferenceText(text, c.x, c.y, &advance);
    SSurface surface(20, 10);
    std::vector<uint32_t> expected = surface.With(points);
    EXPECT_EQ(surface.Draw(c.x, c.y, text), 24);
    ExpectPixels(expected, surface);
  }
}

TEST(TextRasterTest, BytesWithoutACharacterDrawReplacementCells) {
  // Each cell is a glyph from the font at an offset from the text's start. A
  // byte that forms no character is an 8-pixel cell holding U+FFFD; a pair of
  // lead and trail bytes without a glyph is a 16-pixel cell with U+FFFD in
  // its middle.
  struct SCell {
    int offset;
    uint32_t code;
  };
  const struct {
    const char* name;
    std::string bytes;
    // Kept apart from the size of bytes, because in one case the string holds a full pair and the
    // count admits only its first byte. The result must then be a lone lead byte, without a look
    // at the byte after it.
    int count;
    int advance;
    std::vector<SCell> cells;
  } cases[] = {
      {"lone lead byte at the end", "A\x88", 2, 16, {{0, 'A'}, {8, 0xFFFD}}},
      {"lead byte cut off by the count", "\x8a\x4a", 1, 8, {{0, 0xFFFD}}},
      {"lead byte before a space", "\x81 A", 3, 24, {{0, 0xFFFD}, {16, 'A'}}},
      {"lead byte before a control byte",
       "\x81\x0a"
       "A",
       3,
       24,
       {{0, 0xFFFD}, {8, 0xFFFD}, {16, 'A'}}},
      {"unassigned pair",
       "\x85\x40"
       "A",
       3,
       24,
       {{4, 0xFFFD}, {16, 'A'}}},
      {"user-defined pair", "\xf0\x40", 2, 16, {{4, 0xFFFD}}},
      {"zero byte inside the count", std::string("\0A", 2), 2, 16, {{0, 0xFFFD}, {8, 'A'}}},
      {"bytes that are neither character nor lead",
       "\x7f\x80\xa0\xfd\xfe\xff",
       6,
       48,
       {{0, 0xFFFD}, {8, 0xFFFD}, {16, 0xFFFD}, {24, 0xFFFD}, {32, 0xFFFD}, {40, 0xFFFD}}},
  };
  // A lead byte without a valid trail byte uses up only itself. In "\x81 A" it takes 8 pixels, the
  // space is then read as its own cell and leaves no ink, and 'A' follows at 16. An unassigned
  // pair uses up both bytes, and its 8-pixel glyph sits at (16 - 8) / 2 = 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SPoint> points;
    for (const SCell& cell : c.cells)
      unifont_reference::AddGlyph(cell.code, 2 + cell.offset, 1, points);
    SSurface surface(c.advance + 4, 18);
    std::vector<uint32_t> expected = surface.With(points);
    EXPECT_EQ(w32::DrawTextCp932(surface.pixels.data(), surface.width, surface.height, 2, 1,
                                 c.bytes.data(), c.count, kInk),
              c.advance);
    ExpectPixels(expected, surface);
    EXPECT_EQ(w32::MeasureTextCp932(c.bytes.data(), c.count), c.advance);
  }
}

TEST(TextRasterTest, NothingToDrawChangesNoPixel) {
  SSurface surface(16, 16);
  const std::vector<uint32_t> before = surface.pixels;
  EXPECT_EQ(w32::DrawTextCp932(surface.pixels.data(), 16, 16, 0, 0, "AB", 0, kInk), 0);
  EXPECT_EQ(w32::DrawTextCp932(surface.pixels.data(), 16, 16, 0, 0, "AB", -1, kInk), 0);
  EXPECT_EQ(w32::DrawTextCp932(surface.pixels.data(), 16, 16, 0, 0, nullptr, 2, kInk), 0);
  EXPECT_EQ(w32::MeasureTextCp932(nullptr, 2), 0);
  EXPECT_EQ(w32::MeasureTextCp932("AB", -1), 0);
  // Without a surface the text is only measured.
  EXPECT_EQ(w32::DrawTextCp932(nullptr, 16, 16, 0, 0, "AB", 2, kInk), 16);
  // A width of 0 is treated like a missing surface: no pixel is written, but the advance of 2 * 8
  // = 16 is still returned.
  EXPECT_EQ(w32::DrawTextCp932(surface.pixels.data(), 0, 16, 0, 0, "AB", 2, kInk), 16);
  ExpectPixels(before, surface);
}

TEST(TextRasterTest, FarCoordinatesDrawOnlyWhatReachesTheSurface) {
  const std::string shortText =
      "A\x8a\x4a"
      "B";
  // 1000 cells from far left: the last 'A' straddles the left edge and the
  // 'B' after it lands wholly on the surface.
  const std::string longText = std::string(1000, 'A') + "B";
  // At INT_MAX - 8 the second cell starts at INT_MAX itself and the third would start 16 further
  // on, beyond the range of int. The long text from -7996 has its thousandth 'A' at -7996 + 7992 =
  // -4, half on the surface, and 'B' at 4.
  const struct {
    const char* name;
    const std::string& text;
    int x;
    int y;
  } cases[] = {
      {"lowest x and y", shortText, INT_MIN, INT_MIN},
      {"highest x and y", shortText, INT_MAX, INT_MAX},
      {"highest x", shortText, INT_MAX, 0},
      {"just below the highest x", shortText, INT_MAX - 8, 2},
      {"lowest x", shortText, INT_MIN, 0},
      {"highest y", shortText, 0, INT_MAX},
      {"lowest y", shortText, 0, INT_MIN},
      {"lowest y with a long text", longText, 0, INT_MIN},
      {"long text reaching in from the left", longText, -8 * 1000 + 4, 1},
      {"long text from the highest x", longText, INT_MAX, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t advance = 0;
    std::vector<SPoint> points = ReferenceText(c.text, c.x, c.y, &advance);
    SSurface surface(24, 18);
    std::vector<uint32_t> expected = surface.With(points);
    // The advance must not depend on the position: 32 for the short text and 1001 * 8 = 8008 for
    // the long one, even when no cell reaches the surface.
    EXPECT_EQ(surface.Draw(c.x, c.y, c.text), advance);
    ExpectPixels(expected, surface);
  }
}

}  // namespace
