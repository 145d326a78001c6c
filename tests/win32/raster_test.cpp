/*
 * Checks pixel drawing on 32-bit surfaces by comparing whole buffers with expected pictures, so a
 * stray pixel outside a shape fails a test just as a missing one does. Small cases draw through a
 * view of a buffer the test owns and compare it with a picture typed as rows of characters. Lines
 * are also held against two reference implementations: random lines near the surface must match
 * both, and lines with far end points are then compared with the evaluated one alone. Filled spans
 * and lines include their start and leave out their end, and whatever reaches past the surface is
 * expected to be clipped.
 */
#include "win32/raster.h"
#include "tests/support/line_reference.h"
#include "tests/support/sketch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using w32::raster::Surface;

// The top byte is 0 here and 0x11 in kPaper. Pixels are compared as whole 32-bit values, so an
// inked pixel must hold exactly this value, while an untouched one still carries its 0x11.
constexpr uint32_t kInk = 0x00ABCDEF;
constexpr uint32_t kPaper = 0x11000000;  // a fourth byte that drawing must not disturb

// Owns the pixels that a test draws on. View() wraps the vector's own storage without copying it,
// so drawing shows up in pixels at once, and a view must not outlive its Picture. The last
// argument, false, makes row 0 the first stored row.
struct Picture {
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kPaper) {}
  Surface View() { return w32::raster::MakeSurface(pixels.data(), width, height, false); }

  int width;
  int height;
  std::vector<uint32_t> pixels;
};

const sketch::Legend kInkOnPaper = {{'#', kInk}, {'.', kPaper}};

::testing::AssertionResult Shows(const Picture& p, const sketch::Sketch& rows) {
  return sketch::MatchesSketch(p.width, p.height, sketch::StoredRows(p.pixels.data(), p.width),
                               rows, kInkOnPaper);
}

// A COLORREF holds red in its lowest byte, a pixel holds blue there. 0xAA332211 has red 0x11,
// green 0x22 and blue 0x33, which gives the pixel 0x00112233; the 0xAA is dropped in both
// directions.
TEST(RasterTest, ColorRefSwapsRedAndBlueAndDropsTheTopByte) {
  EXPECT_EQ(w32::raster::PixelFromColorRef(0xAA332211u), 0x00112233u);
  EXPECT_EQ(w32::raster::ColorRefFromPixel(0xAA112233u), 0x00332211u);
}

// With the bottom-up flag set, view row y is stored row height - 1 - y. Of the stored rows {1, 2},
// {3, 4}, {5, 6}, Row(0) is therefore {5, 6} and Row(2) is {1, 2}.
TEST(RasterTest, BottomUpViewSeesTheLastStoredRowFirst) {
  uint32_t stored[6] = {1, 2, 3, 4, 5, 6};  // three rows of two
  Surface s = w32::raster::MakeSurface(stored, 2, 3, true);
  EXPECT_EQ(s.Row(0)[0], 5u);
  EXPECT_EQ(s.Row(1)[1], 4u);
  EXPECT_EQ(s.Row(2)[0], 1u);
}

TEST(RasterTest, FillRectIsHalfOpenAndClipped) {
  struct Case {
    const char* name;
    int64_t left, top, right, bottom;
    std::vector<std::string> sketch;
  };
  // The far case spans from -2^62 to 2^62 - 1, a width of 2^63 - 1, which is the largest value an
  // int64_t can hold. The inverted case must draw nothing rather than have its edges swapped, and
  // the one beside the surface starts at x 4, the first column past a width of 4.
  const Case cases[] = {
      {"inside", 1, 1, 3, 2, {"....", ".##.", "....", "...."}},
      {"over every edge", -5, -5, 2, 9, {"##..", "##..", "##..", "##.."}},
      {"far coordinates",
       INT64_MIN / 2,
       3,
       INT64_MAX / 2,
       1000000000000,
       {"....", "....", "....", "####"}},
      {"inverted", 3, 1, 1, 3, {"....", "....", "....", "...."}},
      {"empty", 2, 2, 2, 4, {"....", "....", "....", "...."}},
      {"beside", 4, 0, 8, 4, {"....", "....", "....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p(4, 4);
    w32::raster::FillRect(p.View(), c.left, c.top, c.right, c.bottom, kInk);
    EXPECT_TRUE(Shows(p, c.sketch));
  }
}

TEST(RasterTest, RowsOfEveryLengthAreFilledAndCopiedExactly) {
  // Long rows are written in blocks; every length and offset must still end
  // exactly at the right edge of the span.
  constexpr int kWidth = 40;
  std::vector<uint32_t> source(kWidth);
  // Each source pixel is different, so a copy shifted by a single pixel fails. The 0xFF top byte
  // must arrive in the destination too, because the comparison below covers all 32 bits.
  for (int k = 0; k < kWidth; ++k) source[k] = 0xFF000000u | (k + 1);
  auto src = w32::raster::MakeConstSurface(source.data(), kWidth, 1, false);
  for (int from = 0; from < 3; ++from) {
    // Length 0 is part of the loop: an empty rectangle, a line whose ends coincide and a copy of
    // no width must all leave the row as paper. At from + length == kWidth the span ends on the
    // last pixel of the buffer.
    for (int length = 0; from + length <= kWidth; ++length) {
      SCOPED_TRACE(::testing::Message() << "from " << from << ", length " << length);
      Picture filled(kWidth, 1);
      w32::raster::FillRect(filled.View(), from, 0, from + length, 1, kInk);
      Picture line(kWidth, 1);
      w32::raster::DrawLine(line.View(), from, 0, from + length, 0, kInk);
      Picture copied(kWidth, 1);
      w32::raster::CopyRect(copied.View(), from, 0, src, 0, 0, length, 1);
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x >= from && x < from + length;
        ASSERT_EQ(filled.pixels[x], inside ? kInk : kPaper) << "fill, x " << x;
        ASSERT_EQ(line.pixels[x], inside ? kInk : kPaper) << "line, x " << x;
        ASSERT_EQ(copied.pixels[x], inside ? source[x - from] : kPaper) << "copy, x " << x;
      }
    }
  }
}

TEST(RasterTest, LinesSetTheStartAndLeaveOutTheEnd) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<std::string> sketch;
  };
  // The end point is left out in every direction: from x 3 to x 0 the pixels are 3, 2 and 1. It
  // follows that a line whose two ends are the same point sets nothing.
  const Case cases[] = {
      {"rightwards", 0, 1, 3, 1, {"......", "###...", "......", "......"}},
      {"leftwards", 3, 1, 0, 1, {"......", ".###..", "......", "......"}},
      {"downwards", 2, 0, 2, 3, {"..#...", "..#...", "..#...", "......"}},
      {"upwards", 2, 3, 2, 0, {"......", "..#...", "..#...", "..#..."}},
      {"diagonal", 0, 0, 4, 4, {"#.....", ".#....", "..#...", "...#.."}},
      {"anti-diagonal", 5, 0, 1, 4, {".....#", "....#.", "...#..", "..#..."}},
      // Offsets i * 2 / 5 = 0, 0.4, 0.8, 1.2, 1.6 round to 0, 0, 1, 1, 2.
      {"shallow", 0, 0, 5, 2, {"##....", "..##..", "....#.", "......"}},
      // Offsets i * 2 / 4 = 0, 0.5, 1, 1.5: the halves go to the left.
      {"steep", 1, 0, 3, 4, {".#....", ".#....", "..#...", "..#..."}},
      {"single point", 2, 2, 2, 2, {"......", "......", "......", "......"}},
      {"clipped at both ends", -3, 2, 9, 2, {"......", "......", "######", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p(6, 4);
    w32::raster::DrawLine(p.View(), c.x0, c.y0, c.x1, c.y1, kInk);
    EXPECT_TRUE(Shows(p, c.sketch));
  }
}

// Drawing a line backwards must not move its midpoint. "left, up" runs from (4, 1) to (0, 0): at x
// 3 the exact y is 0.75 and rounds to 1, at x 2 it is 0.5 and the tie goes up to 0, at x 1 it is
// 0.25 and rounds to 0. "right, down" covers the same slope from the other end and also takes (2,
// 0).
TEST(RasterTest, TiesGoToTheSmallerMinorCoordinateInEveryOctant) {
  // Each line passes exactly midway between two pixels at its middle step
  // (offset 1/2 of 4 steps): x-major lines take the upper pixel, y-major
  // lines the left one, whichever way they are drawn.
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<std::string> sketch;
  };
  const Case cases[] = {
      {"right, down", 0, 0, 4, 1, {"###..", "...#.", ".....", ".....", "....."}},
      {"left, up", 4, 1, 0, 0, {".##..", "...##", ".....", ".....", "....."}},
      {"right, up", 0, 1, 4, 0, {"..##.", "##...", ".....", ".....", "....."}},
      {"left, down", 4, 0, 0, 1, {"..###", ".#...", ".....", ".....", "....."}},
      {"down, right", 0, 0, 1, 4, {"#....", "#....", "#....", ".#...", "....."}},
      {"up, left", 1, 4, 0, 0, {".....", "#....", "#....", ".#...", ".#..."}},
      {"down, left", 1, 0, 0, 4, {".#...", ".#...", "#....", "#....", "....."}},
      {"up, right", 0, 4, 1, 0, {".....", ".#...", "#....", "#....", "#...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p(5, 5);
    w32::raster::DrawLine(p.View(), c.x0, c.y0, c.x1, c.y1, kInk);
    EXPECT_TRUE(Shows(p, c.sketch));
  }
}

// This wrapper and the next one fix the ink and paper to those of Picture, so their results
// compare directly with its pixels. The coordinates are 64-bit, so int end points are widened
// before any difference is taken.
std::vector<uint32_t> SteppedLine(int width, int height, int64_t x0, int64_t y0, int64_t x1,
                                  int64_t y1) {
  return line_reference::Stepped(width, height, x0, y0, x1, y1, kInk, kPaper);
}

std::vector<uint32_t> EvaluatedLine(int width, int height, int64_t x0, int64_t y0, int64_t x1,
                                    int64_t y1) {
  return line_reference::Evaluated(width, height, x0, y0, x1, y1, kInk, kPaper);
}

::testing::AssertionResult SamePixels(const std::vector<uint32_t>& got,
                                      const std::vector<uint32_t>& want, int width) {
  // The height comes from the size of the expected buffer, for example 391 / 23 = 17. The drawn
  // buffer is handed over as a bare pointer, so it must hold at least as many pixels.
  return sketch::SamePixels(width, static_cast<int>(want.size()) / width,
                            sketch::StoredRows(got.data(), width),
                            sketch::StoredRows(want.data(), width));
}

TEST(RasterTest, ClippedLinesMatchTheUnclippedStepper) {
  constexpr int kWidth = 23;
  constexpr int kHeight = 17;
  // The fixed seed gives the same lines on each run with a given standard library, and a failure
  // message prints the end points, so a failing line can be tried on its own.
  std::mt19937 random(2024);
  // End points well outside the surface on every side, so that lines start,
  // end, cross or miss it in all octants.
  std::uniform_int_distribution<int> coordinate(-60, 80);
  for (int n = 0; n < 20000; ++n) {
    int x0 = coordinate(random), y0 = coordinate(random);
    int x1 = coordinate(random), y1 = coordinate(random);
    Picture p(kWidth, kHeight);
    w32::raster::DrawLine(p.View(), x0, y0, x1, y1, kInk);
    std::vector<uint32_t> stepped = SteppedLine(kWidth, kHeight, x0, y0, x1, y1);
    ASSERT_TRUE(SamePixels(p.pixels, stepped, kWidth))
        << "line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    // The second comparison checks one reference against the other. The test with far end points
    // relies on EvaluatedLine alone, so this agreement is what ties its expected pixels to the
    // stepped rule.
    ASSERT_TRUE(SamePixels(EvaluatedLine(kWidth, kHeight, x0, y0, x1, y1), stepped, kWidth))
        << "reference rule, line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
  }
}

TEST(RasterTest, LinesWithFarEndPointsKeepTheirPixels) {
  constexpr int kWidth = 50;
  constexpr int kHeight = 40;
  struct Case {
    int x0, y0, x1, y1;
  };
  // The differences here leave 32 bits: INT32_MAX - INT32_MIN is 4294967295, and the product of
  // two such numbers leaves a signed 64-bit range as well. In the tie case dx is 4000000000 and dy
  // is 3, so x 10 is step 2000000000 with an offset of exactly 1.5. The exact y is 6.5, and the
  // upper pixel, y 6, is the right one.
  std::vector<Case> cases = {
      {-2000000000, -2000000000, 2000000000, 2000000000},
      {2000000000, 2000000000, -2000000000, -2000000000},
      {INT32_MIN, 3, INT32_MAX, 7},
      {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
      {10, INT32_MIN, 20, INT32_MAX},
      {-1999999990, 5, 2000000010, 8},  // a tie lands on the surface
      {-7, 10, INT32_MAX, 11},
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> far(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int> near(-30, 80);
  for (int n = 0; n < 3000; ++n) {
    // One end far away, the other near or far, on random sides.
    bool bothFar = n % 3 == 0;
    // Every third line, starting with the first, has both ends far away. Values in a braced list
    // are evaluated from left to right, so the random numbers reach x0, y0, x1 and y1 in a fixed
    // order.
    cases.push_back({far(random), far(random), bothFar ? far(random) : near(random),
                     bothFar ? far(random) : near(random)});
  }
  for (const Case& c : cases) {
    Picture p(kWidth, kHeight);
    w32::raster::DrawLine(p.View(), c.x0, c.y0, c.x1, c.y1, kInk);
    ASSERT_TRUE(
        SamePixels(p.pixels, EvaluatedLine(kWidth, kHeight, c.x0, c.y0, c.x1, c.y1), kWidth))
        << "line (" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";
  }
}

TEST(RasterTest, FarDiagonalCrossesTheSurfaceCornerToCorner) {
  Picture p(500, 400);
  w32::raster::DrawLine(p.View(), -2000000000, -2000000000, 2000000000, 2000000000, kInk);
  int set = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 500; ++x) {
      if (p.pixels[static_cast<size_t>(y) * 500 + x] == kInk) {
        EXPECT_EQ(x, y);
        ++set;
      }
    }
  }
  // Each inked pixel was checked to have x == y, and the surface has only 400 such pixels, one per
  // row. A count of 400 therefore means the diagonal has no gap.
  EXPECT_EQ(set, 400);
}

TEST(RasterTest, CopyRectClipsToBothViewsAndKeepsTheFourthByte) {
  // Source 3 x 2, values 0xFF0000vv with vv = 1 .. 6.
  uint32_t source[6];
  for (int k = 0; k < 6; ++k) source[k] = 0xFF000001u + k;
  auto src = w32::raster::MakeConstSurface(source, 3, 2, false);
  struct Case {
    const char* name;
    int64_t dx, dy, sx, sy, w, h;
    std::vector<uint32_t> want;  // the 4 x 3 destination, 0 untouched, 0xFF000000 left out
  };
  // With the destination at (-1, -1), source pixel (1, 1), value 5, lands at (0, 0). With the
  // source at x -1, destination column 0 has no source pixel and stays untouched. In the far case
  // the destination runs from -2^61 to 2^61 - 1 and so covers the surface, but column 0 would read
  // source column 2^61, so nothing is copied.
  const Case cases[] = {
      {"whole", 1, 1, 0, 0, 3, 2, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
      {"past the destination's corner", -1, -1, 0, 0, 3, 2, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"past the source's edges", 0, 0, -1, 1, 9, 9, {0, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"far offsets",
       INT64_MIN / 4,
       0,
       0,
       0,
       INT64_MAX / 2,
       2,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty", 0, 0, 0, 0, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> dest(12, 0);
    w32::raster::CopyRect(w32::raster::MakeSurface(dest.data(), 4, 3, false), c.dx, c.dy, src, c.sx,
                          c.sy, c.w, c.h);
    std::vector<uint32_t> want = c.want;
    // Zero can stand for an untouched pixel because no source value is 0. The other entries get
    // the source's top byte back before the comparison.
    for (uint32_t& p : want) p = p != 0 ? 0xFF000000u | p : 0;
    EXPECT_EQ(dest, want);
  }
}

TEST(RasterTest, CopyRectWithinOneBufferCopiesTheOriginalPixels) {
  // Shift a 3 x 3 block down and right by one inside the same 4 x 4 buffer,
  // seen top-down as source and bottom-up as destination, and the other way.
  for (bool flipDest : {false, true}) {
    SCOPED_TRACE(flipDest ? "destination bottom-up" : "both top-down");
    std::vector<uint32_t> buffer(16);
    for (int k = 0; k < 16; ++k) buffer[k] = k;
    // The copy overwrites part of its own source, so the expected values have to come from a
    // snapshot taken beforehand.
    std::vector<uint32_t> before = buffer;
    // Flipped, destination rows 1, 2 and 3 are stored rows 2, 1 and 0, and they receive stored
    // rows 0, 1 and 2. Rows 0 and 2 thus overwrite each other's source, and no order of copying
    // row by row in place would do. Unflipped, copying from the top down would destroy row 1
    // before it is read.
    Surface dst = w32::raster::MakeSurface(buffer.data(), 4, 4, flipDest);
    auto src = w32::raster::MakeConstSurface(buffer.data(), 4, 4, false);
    EXPECT_TRUE(w32::raster::CopyRect(dst, 1, 1, src, 0, 0, 3, 3));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(dst.Row(1 + i)[1 + j], before[static_cast<size_t>(i) * 4 + j])
            << "block pixel (" << j << ", " << i << ")";
      }
    }
  }
}

}  // namespace
