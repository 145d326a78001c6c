// The surface, background, transfer to a device and the drawing primitives.
#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/canvas_picture.h"
#include "tests/support/line_reference.h"
#include "tests/support/unifont_reference.h"

namespace {

constexpr uint32_t kInk = 0x00123456;
constexpr uint32_t kPaper = 0xEE000000;  // zero colour, fourth byte set

const Legend kInkOnPaper = {{'.', kPaper}, {'#', kInk}};

// Sees the fields that have no accessor of their own.
class CCanvasProbe : public CCanvas {
 public:
  COLORREF BackColor() const { return m_backColor; }
};

void MakePaper(CCanvas& canvas, int width, int height) {
  ASSERT_TRUE(canvas.Create(width, height, kPaper));
}

TEST(CCanvasTest, NewCanvasIs128SquareOfZerosWithBlackBackground) {
  CCanvas canvas;
  EXPECT_EQ(canvas.GetWidth(), 128);
  EXPECT_EQ(canvas.GetHeight(), 128);
  EXPECT_TRUE(canvas.IsCreated());
  EXPECT_EQ(canvas.GetKeyColor(), -1);
  EXPECT_NE(canvas.GetBitmap(), nullptr);
  EXPECT_NE(canvas.GetMemoryDC(), nullptr);
  EXPECT_EQ(canvas.GetDeviceContext(), canvas.GetMemoryDC());
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(128 * 128, 0u));

  const BITMAPINFOHEADER& header = canvas.GetBitmapInfo()->bmiHeader;
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 128);
  EXPECT_EQ(header.biHeight, -128);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 32);
  EXPECT_EQ(header.biCompression, DWORD(BI_RGB));

  canvas.SetRawPixel(3, 4, 0xFFFFFFFF);
  EXPECT_NE(canvas.Clear(), 0);
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(128 * 128, 0u));
}

TEST(CCanvasTest, CreateRefusesWhatCannotBeASurface) {
  struct Case {
    int width;
    int height;
  };
  const Case cases[] = {
      {0, 10},         {10, 0},
      {-4, 3},         {3, -4},
      {-4, -3},        {-1, INT32_MIN},  // the product is positive, but no negated height exists
      {INT32_MIN, -1}, {INT32_MAX, INT32_MAX},  // more bytes than any machine has
  };
  CCanvas canvas;
  MakePaper(canvas, 4, 3);
  canvas.SetRawPixel(1, 1, 0x01020304);
  const HBITMAP bitmap = canvas.GetBitmap();
  const HDC dc = canvas.GetMemoryDC();
  const std::vector<uint32_t> before = AllPixels(canvas);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_FALSE(canvas.Create(c.width, c.height, 0x00FFFFFF));
    EXPECT_EQ(canvas.GetWidth(), 4);
    EXPECT_EQ(canvas.GetHeight(), 3);
    EXPECT_EQ(canvas.GetBitmap(), bitmap);
    EXPECT_EQ(canvas.GetMemoryDC(), dc);
    EXPECT_EQ(canvas.GetBitmapInfo()->bmiHeader.biWidth, 4);
    EXPECT_EQ(AllPixels(canvas), before);
  }
}

TEST(CCanvasTest, CreateWithTheSameSizeRefillsTheSameSurface) {
  // An odd size of some thousand pixels, so no fill can stop a block short.
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(37, 53, 0));
  const HBITMAP bitmap = canvas.GetBitmap();
  const HDC dc = canvas.GetMemoryDC();
  uint32_t* const row = canvas.GetScanLine(2);
  ASSERT_TRUE(canvas.Create(37, 53, 0x00ABCDEF));
  EXPECT_EQ(canvas.GetBitmap(), bitmap);
  EXPECT_EQ(canvas.GetMemoryDC(), dc);
  EXPECT_EQ(canvas.GetScanLine(2), row);
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(37 * 53, 0x00ABCDEFu));
  ASSERT_TRUE(canvas.Create(37, 53, 0));
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(37 * 53, 0u));
}

TEST(CCanvasTest, CreateFillKeepsTheFourthByte) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(3, 2, 0xFF123456));
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(6, 0xFF123456u));
  EXPECT_EQ(canvas.GetColor(2, 1), 0x00123456u);
}

TEST(CCanvasTest, CreateWithAnotherSizeReplacesTheSurface) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4, 0x00FFFFFF));
  ASSERT_TRUE(canvas.Create(8, 6, 0x00000080));
  EXPECT_EQ(canvas.GetWidth(), 8);
  EXPECT_EQ(canvas.GetHeight(), 6);
  EXPECT_EQ(canvas.GetBitmapInfo()->bmiHeader.biWidth, 8);
  EXPECT_EQ(canvas.GetBitmapInfo()->bmiHeader.biHeight, -6);
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(48, 0x00000080u));
  // The drawing calls reach the new surface through the new DC.
  EXPECT_TRUE(canvas.FillBox(0, 0, 8, 6, 0x00FF0000));
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(48, 0x00FF0000u));
}

TEST(CCanvasTest, PlatformColorSwapsRedAndBlue) {
  EXPECT_EQ(CCanvas::ToPlatformColor(0xAA112233), COLORREF(0x00332211));
  EXPECT_EQ(CCanvas::ToPlatformColor(0x00FF0000), COLORREF(0x000000FF));
  EXPECT_EQ(CCanvas::ToPlatformColor(0x000000FF), COLORREF(0x00FF0000));
}

TEST(CCanvasTest, BackColorIsHeldInPlatformFormAndClearPaintsIt) {
  CCanvasProbe canvas;
  ASSERT_TRUE(canvas.Create(3, 2, 0xFFFFFFFF));
  canvas.SetBackColor(0x00123456);
  EXPECT_EQ(canvas.BackColor(), COLORREF(0x00563412));
  EXPECT_NE(canvas.Clear(), 0);
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(6, 0x00123456u));

  canvas.SetBackPlatformColor(0x00563412);
  EXPECT_EQ(canvas.BackColor(), COLORREF(0x00563412));
  canvas.SetBackPlatformColor(0x000000FF);
  EXPECT_NE(canvas.Clear(), 0);
  EXPECT_EQ(canvas.GetRawPixel(0, 0), 0x00FF0000u);
}

// Lines, frames and boxes on a 4 x 4 canvas. Drawing y grows upwards, so
// y = 0 is the last sketch row.
struct DrawCase {
  const char* name;
  bool (CCanvas::*draw)(int, int, int, int, Color);
  int x1, y1, x2, y2;
  bool result;
  Sketch picture;
};

TEST(CCanvasTest, PrimitivesSetExactlyTheirPixels) {
  const DrawCase cases[] = {
      {"line along the bottom row leaves out its end",
       &CCanvas::DrawLine,
       0,
       0,
       3,
       0,
       true,
       {"....", "....", "....", "###."}},
      {"line drawn right to left",
       &CCanvas::DrawLine,
       3,
       0,
       0,
       0,
       true,
       {"....", "....", "....", ".###"}},
      {"vertical line upwards",
       &CCanvas::DrawLine,
       1,
       0,
       1,
       3,
       true,
       {"....", ".#..", ".#..", ".#.."}},
      {"vertical line downwards",
       &CCanvas::DrawLine,
       1,
       3,
       1,
       0,
       true,
       {".#..", ".#..", ".#..", "...."}},
      {"diagonal", &CCanvas::DrawLine, 0, 0, 3, 3, true, {"....", "..#.", ".#..", "#..."}},
      {"line clipped at both sides",
       &CCanvas::DrawLine,
       -10,
       1,
       10,
       1,
       true,
       {"....", "....", "####", "...."}},
      {"line clipped at top and bottom",
       &CCanvas::DrawLine,
       2,
       -5,
       2,
       10,
       true,
       {"..#.", "..#.", "..#.", "..#."}},
      {"line wholly beside the surface",
       &CCanvas::DrawLine,
       5,
       5,
       9,
       9,
       true,
       {"....", "....", "....", "...."}},
      {"line of one point",
       &CCanvas::DrawLine,
       2,
       2,
       2,
       2,
       false,
       {"....", "....", "....", "...."}},
      {"frame sets all four corners",
       &CCanvas::DrawFrame,
       0,
       0,
       3,
       2,
       true,
       {"....", "####", "#..#", "####"}},
      {"frame with reversed corners",
       &CCanvas::DrawFrame,
       3,
       2,
       0,
       0,
       true,
       {"....", "####", "#..#", "####"}},
      {"frame of one column",
       &CCanvas::DrawFrame,
       2,
       0,
       2,
       3,
       true,
       {"..#.", "..#.", "..#.", "..#."}},
      {"frame of one point",
       &CCanvas::DrawFrame,
       2,
       2,
       2,
       2,
       false,
       {"....", "....", "....", "...."}},
      {"frame partly off the surface",
       &CCanvas::DrawFrame,
       1,
       1,
       6,
       6,
       true,
       {".#..", ".#..", ".###", "...."}},
      {"box leaves out its right column",
       &CCanvas::FillBox,
       0,
       0,
       3,
       2,
       true,
       {"....", "###.", "###.", "###."}},
      {"box from right to left leaves out its left column",
       &CCanvas::FillBox,
       3,
       2,
       0,
       0,
       true,
       {"....", ".###", ".###", ".###"}},
      {"box of one column is a line",
       &CCanvas::FillBox,
       1,
       1,
       1,
       3,
       true,
       {"....", ".#..", ".#..", "...."}},
      {"box of one row is a line",
       &CCanvas::FillBox,
       0,
       2,
       3,
       2,
       true,
       {"....", "###.", "....", "...."}},
      {"box of one point", &CCanvas::FillBox, 1, 1, 1, 1, false, {"....", "....", "....", "...."}},
      {"box clipped on every side",
       &CCanvas::FillBox,
       -5,
       -5,
       9,
       9,
       true,
       {"####", "####", "####", "####"}},
      {"box from far below to the int limit",
       &CCanvas::FillBox,
       0,
       -1000000000,
       3,
       INT32_MAX,
       true,
       {"###.", "###.", "###.", "###."}},
      {"box from the int limit down to its other limit",
       &CCanvas::FillBox,
       4,
       INT32_MAX,
       1,
       INT32_MIN,
       true,
       {"..##", "..##", "..##", "..##"}},
      {"box wholly above the surface",
       &CCanvas::FillBox,
       0,
       4,
       4,
       INT32_MAX,
       true,
       {"....", "....", "....", "...."}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    CCanvas canvas;
    MakePaper(canvas, 4, 4);
    EXPECT_EQ((canvas.*c.draw)(c.x1, c.y1, c.x2, c.y2, kInk | 0xFF000000), c.result);
    EXPECT_TRUE(ShowsPicture(canvas, c.picture, kInkOnPaper));
  }
}

TEST(CCanvasTest, LineBetweenFarPointsSetsOnlyItsVisiblePixels) {
  const Sketch diagonal = {
      "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#.......",
  };
  CCanvas canvas;
  MakePaper(canvas, 8, 7);
  EXPECT_TRUE(canvas.DrawLine(-2000000000, -2000000000, 2000000000, 2000000000, kInk));
  EXPECT_TRUE(ShowsPicture(canvas, diagonal, kInkOnPaper));
  MakePaper(canvas, 8, 7);
  EXPECT_TRUE(canvas.DrawLine(2000000000, 2000000000, -2000000000, -2000000000, kInk));
  EXPECT_TRUE(ShowsPicture(canvas, diagonal, kInkOnPaper));
}

TEST(CCanvasTest, FarLinesKeepTheirPixels) {
  // Lines with an end point outside the platform's device space (2^27 each
  // way), near the lowest y also beyond the int range of memory rows, are
  // worked out by the canvas; their pixels are those of the whole line.
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"shallow, from the far corner", INT32_MIN, INT32_MIN + 2, 7, 5},
      {"steep, from far below", 4 - (1 << 30), INT32_MIN, 7, 5},
      {"steep, towards far below", 7, 5, 4 - (1 << 30), INT32_MIN},
      {"steep, leaning left", 3 + (1 << 30), INT32_MIN, 0, 5},
      {"vertical, from far below", 2, INT32_MIN, 2, 3},
      {"vertical, towards far below", 2, 3, 2, INT32_MIN},
      {"both ends far below", 0, INT32_MIN, 7, INT32_MIN + 3},
      // One pixel centre on the line in a billion steps, and a tie at the
      // middle step, on the surface.
      {"shallow, tie in the middle", -999999993, -499999998, 1000000007, 500000003},
      {"shallow, tie in the middle, drawn back", 1000000007, 500000003, -999999993, -499999998},
      {"steep, tie in the middle", -499999997, -999999995, 500000004, 1000000005},
      {"steep, tie in the middle, leaning left", 500000003, -999999995, -499999998, 1000000005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCanvas canvas;
    MakePaper(canvas, 8, 6);
    EXPECT_TRUE(canvas.DrawLine(c.x1, c.y1, c.x2, c.y2, kInk));
    EXPECT_EQ(AllPixels(canvas), line_reference::Evaluated(8, 6, c.x1, 5 - int64_t(c.y1), c.x2,
                                                           5 - int64_t(c.y2), kInk, kPaper));
  }
}

TEST(CCanvasTest, FarLineDecidesMidpointsAsTheSameLineDrawnNearby) {
  // These lines of slope 2 pass through a pixel centre every two rows and
  // exactly between two pixels on the rows in between. Their far end point
  // lies on the same line as the near one, so both must give one picture.
  const int64_t k = (int64_t(1) << 30) + 1;
  struct Case {
    const char* name;
    int64_t farX, farY, nearX, nearY, endX, endY;
    bool fromFar;
  };
  const Case cases[] = {
      {"up and right", 5 - k, 4 - 2 * k, 0, -6, 5, 4, true},
      {"down and left", 5 - k, 4 - 2 * k, 0, -6, 5, 4, false},
      {"up and left", 5 + k, 4 - 2 * k, 10, -6, 5, 4, true},
      {"down and right", 5 + k, 4 - 2 * k, 10, -6, 5, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.farY, int64_t(INT32_MIN) + 6);  // its memory row needs more than an int
    CCanvas far;
    CCanvas near;
    MakePaper(far, 8, 6);
    MakePaper(near, 8, 6);
    if (c.fromFar) {
      far.DrawLine(int(c.farX), int(c.farY), int(c.endX), int(c.endY), kInk);
      near.DrawLine(int(c.nearX), int(c.nearY), int(c.endX), int(c.endY), kInk);
    } else {
      far.DrawLine(int(c.endX), int(c.endY), int(c.farX), int(c.farY), kInk);
      near.DrawLine(int(c.endX), int(c.endY), int(c.nearX), int(c.nearY), kInk);
    }
    EXPECT_NE(AllPixels(near), std::vector<uint32_t>(48, kPaper));
    EXPECT_EQ(AllPixels(far), AllPixels(near));
  }
}

TEST(CCanvasTest, TextIsGlyphPixelsInOneColourBelowItsPoint) {
  CCanvas canvas;
  MakePaper(canvas, 24, 20);
  EXPECT_FALSE(canvas.PutText(0, 19, nullptr, kInk));
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(24 * 20, kPaper));

  // Text at y = 19 hangs from the top row; at y = 15 the same glyphs sit
  // four memory rows lower.
  ASSERT_TRUE(canvas.PutText(0, 19, "Hi", 0x00FF0000));
  const std::vector<uint32_t> atTop = AllPixels(canvas);
  MakePaper(canvas, 24, 20);
  ASSERT_TRUE(canvas.PutText(0, 15, "Hi", 0x00FF0000));
  const std::vector<uint32_t> lower = AllPixels(canvas);

  int glyphPixels = 0;
  for (int r = 0; r < 20; ++r) {
    for (int x = 0; x < 24; ++x) {
      SCOPED_TRACE(testing::Message() << "column " << x << ", memory row " << r);
      const uint32_t top = atTop[r * 24 + x];
      EXPECT_TRUE(top == kPaper || top == 0x00FF0000u) << Hex(top);
      if (r >= 16) {
        EXPECT_EQ(top, kPaper);  // a cell is 16 rows high
      }
      EXPECT_EQ(lower[r * 24 + x], r < 4 ? kPaper : atTop[(r - 4) * 24 + x]);
      glyphPixels += top != kPaper;
    }
  }
  EXPECT_GT(glyphPixels, 10);

  // A text point whose memory row is beyond the int range draws nothing.
  MakePaper(canvas, 24, 20);
  EXPECT_TRUE(canvas.PutText(0, INT32_MIN, "Hi", kInk));
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(24 * 20, kPaper));
}

// The program's own texts through PutText, the memory DC's default font and
// TextOutA: each glyph is the Japanese one of the unifont files, in one
// colour, and every other pixel keeps the paper it had.
TEST(CCanvasTest, ProgramTextsRenderAsTheirJapaneseGlyphs) {
  const std::string texts[] = {
      "\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x69&F\x81\x6a",  // ファイル（&F）
      "\x8a\x4a\x82\xad\x81\x69&O\x81\x6a",                  // 開く（&O）
      "\x8f\x49\x97\xb9\x81\x69&X\x81\x6a",                  // 終了（&X）
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    CCanvas canvas;
    MakePaper(canvas, 120, 20);
    // y = 18 in drawing coordinates is memory row 1: the cell's top row.
    ASSERT_TRUE(canvas.PutText(3, 18, text.c_str(), 0x00FF0000));
    int64_t advance = 0;
    std::vector<unifont_reference::SPoint> glyphs =
        unifont_reference::ReferenceText(text, 3, 1, &advance);
    ASSERT_GT(glyphs.size(), 50u);
    std::vector<uint32_t> expected(120 * 20, kPaper);
    for (const auto& p : glyphs) {
      ASSERT_LT(p.x, 120);
      expected[size_t(p.y) * 120 + size_t(p.x)] = 0x00FF0000;
    }
    EXPECT_EQ(AllPixels(canvas), expected);
  }
}

TEST(CCanvasTest, PaintToDeliversEveryPixelOrLeavesKeyPixelsOut) {
  const Legend legend = {{'.', 0x00000000}, {'r', 0x00FF0000}, {'g', 0x0000FF00},
                         {'b', 0x000000FF}, {'w', 0x00FFFFFF}, {'R', 0xAAFF0000}};
  CCanvas source;
  ASSERT_TRUE(source.Create(2, 2, 0));
  // The fourth byte is no colour: a screen shows the same red either way. Into
  // a memory DC the block transfer copies it along, as Windows does; the
  // keyed transfer sets colours only.
  source.SetRawPixel(0, 0, 0xAAFF0000);
  source.SetRawPixel(1, 0, 0x0000FF00);
  source.SetRawPixel(0, 1, 0x000000FF);
  source.SetRawPixel(1, 1, 0x0000FF00);

  CCanvas device;
  ASSERT_TRUE(device.Create(4, 3, 0x00FFFFFF));
  EXPECT_TRUE(source.PaintTo(device.GetMemoryDC(), 1, 1));
  EXPECT_TRUE(ShowsPicture(device, {"wwww", "wRgw", "wbgw"}, legend));

  ASSERT_TRUE(device.Create(4, 3, 0x00FFFFFF));
  source.SetKeyColor(0x0000FF00);
  EXPECT_TRUE(source.PaintTo(device.GetMemoryDC(), 1, 1));
  EXPECT_TRUE(ShowsPicture(device, {"wwww", "wrww", "wbww"}, legend));

  // The device clips, also at offsets whose sums leave the int range.
  ASSERT_TRUE(device.Create(4, 3, 0x00FFFFFF));
  EXPECT_TRUE(source.PaintTo(device.GetMemoryDC(), -1, 2));
  EXPECT_TRUE(ShowsPicture(device, {"wwww", "wwww", "wwww"}, legend));
  source.SetRawPixel(1, 0, 0x00000000);
  EXPECT_TRUE(source.PaintTo(device.GetMemoryDC(), -1, 2));
  EXPECT_TRUE(ShowsPicture(device, {"wwww", "wwww", ".www"}, legend));
  EXPECT_TRUE(source.PaintTo(device.GetMemoryDC(), INT32_MAX, INT32_MAX));
  EXPECT_TRUE(ShowsPicture(device, {"wwww", "wwww", ".www"}, legend));
}

}  // namespace
