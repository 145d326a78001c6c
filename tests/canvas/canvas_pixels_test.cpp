// Single pixels, channels, blending, the transparent key, row pointers and
// the transfer of one canvas onto another.
#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/support/canvas_picture.h"

namespace {

// Points just inside and just outside a 4 x 3 surface.
struct Point {
  int x;
  int y;
};
// Column 4 and row 3 are the first ones past the surface. The extreme values would overflow a
// 32-bit index such as y * 4 + x if it were formed before the range check.
const Point kOutside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 0}};

TEST(CCanvasPixelsTest, RawPixelsAreReadAndWrittenOnlyInside) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 3, 0));
  FillDistinct(canvas);
  // The snapshot catches writes that land on a wrong pixel. Without a check on x, (4, 0) would
  // become index 4, which is the first pixel of row 1.
  const std::vector<uint32_t> before = AllPixels(canvas);
  EXPECT_EQ(canvas.GetRawPixel(3, 2), canvas.GetScanLine(2)[3]);
  EXPECT_EQ(canvas.GetRawPixel(3, 2), 0xAB020305u);
  for (const Point& p : kOutside) {
    SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
    // An outside read gives 0, the same as a stored zero, so the value alone does not tell a
    // caller whether the point was on the surface.
    EXPECT_EQ(canvas.GetRawPixel(p.x, p.y), 0u);
    EXPECT_EQ(canvas.GetColor(p.x, p.y), 0u);
    EXPECT_EQ(canvas.GetPlatformColor(p.x, p.y), COLORREF(0));
    EXPECT_EQ(canvas.GetRed(p.x, p.y), 0);
    EXPECT_FALSE(canvas.SetRawPixel(p.x, p.y, 0x11111111));
    EXPECT_FALSE(canvas.SetColor(p.x, p.y, 0x111111));
    EXPECT_FALSE(canvas.SetRed(p.x, p.y, 1));
    EXPECT_FALSE(canvas.SetGreen(p.x, p.y, 1));
    EXPECT_FALSE(canvas.SetBlue(p.x, p.y, 1));
    EXPECT_FALSE(canvas.AddRed(p.x, p.y, 1));
    EXPECT_FALSE(canvas.AddGreen(p.x, p.y, 1));
    EXPECT_FALSE(canvas.AddBlue(p.x, p.y, 1));
    EXPECT_FALSE(canvas.ScaleRed(p.x, p.y, 0.5));
    EXPECT_FALSE(canvas.ScaleGreen(p.x, p.y, 0.5));
    EXPECT_FALSE(canvas.ScaleBlue(p.x, p.y, 0.5));
    EXPECT_FALSE(canvas.BlendColor(p.x, p.y, 0xFFFFFF, 0.5));
  }
  EXPECT_EQ(AllPixels(canvas), before);
}

TEST(CCanvasPixelsTest, ColourReadsDropTheFourthByteAndRawReadsKeepIt) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 2, 0));
  ASSERT_TRUE(canvas.SetRawPixel(1, 1, 0xFF123456));
  EXPECT_EQ(canvas.GetRawPixel(1, 1), 0xFF123456u);
  EXPECT_EQ(canvas.GetColor(1, 1), 0x00123456u);
  // A COLORREF keeps red in its low byte and blue in its third, so 0x123456 reads as 0x563412.
  EXPECT_EQ(canvas.GetPlatformColor(1, 1), COLORREF(0x00563412));
  EXPECT_EQ(canvas.GetRed(1, 1), 0x12);
  EXPECT_EQ(canvas.GetGreen(1, 1), 0x34);
  EXPECT_EQ(canvas.GetBlue(1, 1), 0x56);
  // SetColor writes the whole pixel with a fourth byte of 0. Both the 0xFF passed in here and the
  // 0xFF already stored are gone afterwards.
  ASSERT_TRUE(canvas.SetColor(1, 1, 0xFF654321));
  EXPECT_EQ(canvas.GetRawPixel(1, 1), 0x00654321u);
}

// One channel family member per colour, with the pixel bits it addresses.
struct ChannelOps {
  const char* name;
  int shift;
  // The getter returns a byte, while the setters take an int or a double, so that values outside 0
  // to 255 can reach the clamping.
  uint8_t (CCanvas::*get)(int, int) const;
  bool (CCanvas::*set)(int, int, int);
  bool (CCanvas::*add)(int, int, int);
  bool (CCanvas::*scale)(int, int, double);
};
const ChannelOps kChannels[] = {
    {"red", 16, &CCanvas::GetRed, &CCanvas::SetRed, &CCanvas::AddRed, &CCanvas::ScaleRed},
    {"green", 8, &CCanvas::GetGreen, &CCanvas::SetGreen, &CCanvas::AddGreen, &CCanvas::ScaleGreen},
    {"blue", 0, &CCanvas::GetBlue, &CCanvas::SetBlue, &CCanvas::AddBlue, &CCanvas::ScaleBlue},
};

// The pixel's other two channels and its fourth byte, which no channel
// operation may touch.
constexpr uint32_t kAround = 0xC3A5A5A5;

// Gives the whole pixel expected after a channel holds value. The value must be at most 255, or it
// would spill into the next channel. With shift 8 and value 155 (0x9B) the result is 0xC3A59BA5.
uint32_t WithChannel(int shift, uint32_t value) {
  return (kAround & ~(0xFFu << shift)) | value << shift;
}

TEST(CCanvasPixelsTest, ChannelOperationsClampAndLeaveTheRestOfThePixel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  enum Op { kSet, kAdd, kScale };
  struct Case {
    Op op;
    uint32_t start;
    // One double serves all three operations. It holds every 32-bit int exactly, so the casts back
    // to int for set and add lose nothing. NaN and the infinities appear only with kScale, because
    // converting them to int is undefined.
    double argument;
    uint32_t expected;
  };
  // Scaling drops the fraction: 255 * 0.5 = 127.5 gives 127, and 200 * 0.999 = 199.8 gives 199.
  // Zero times infinity is NaN, which ends as 0 like a NaN factor. Adding INT32_MAX to 200 must
  // give 255, although the plain int sum would overflow.
  const Case cases[] = {
      {kSet, 0x10, 300, 255},     {kSet, 0x10, -5, 0},         {kSet, 0x10, 0x80, 0x80},
      {kSet, 0x10, INT32_MIN, 0}, {kAdd, 100, -300, 0},        {kAdd, 100, 200, 255},
      {kAdd, 100, 55, 155},       {kAdd, 200, INT32_MAX, 255}, {kAdd, 100, INT32_MIN, 0},
      {kScale, 255, 0.5, 127},    {kScale, 255, -1, 0},        {kScale, 200, 2, 255},
      {kScale, 200, 0.999, 199},  {kScale, 200, nan, 0},       {kScale, 200, inf, 255},
      {kScale, 200, -inf, 0},     {kScale, 3, 1e300, 255},     {kScale, 0, inf, 0},
  };
  for (const ChannelOps& channel : kChannels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << channel.name << ", op " << c.op << " on " << c.start
                                      << " with " << c.argument);
      CCanvas canvas;
      ASSERT_TRUE(canvas.Create(2, 2, kAround));
      // The start value goes in through the channel's own setter. Every start in the table is
      // within 0 to 255, so this step does not depend on clamping.
      ASSERT_TRUE((canvas.*channel.set)(1, 0, int(c.start)));
      bool result = false;
      switch (c.op) {
        case kSet:
          result = (canvas.*channel.set)(1, 0, int(c.argument));
          break;
        case kAdd:
          result = (canvas.*channel.add)(1, 0, int(c.argument));
          break;
        case kScale:
          result = (canvas.*channel.scale)(1, 0, c.argument);
          break;
      }
      // A clamped result still counts as success; in the test above, false came from points off
      // the surface.
      EXPECT_TRUE(result);
      EXPECT_EQ((canvas.*channel.get)(1, 0), c.expected);
      EXPECT_EQ(canvas.GetRawPixel(1, 0), WithChannel(channel.shift, c.expected));
      // The neighbour still holds the fill value, so the operation wrote to its own pixel only.
      EXPECT_EQ(canvas.GetRawPixel(0, 0), kAround);
    }
  }
}

TEST(CCanvasPixelsTest, BlendMovesTowardTheTargetWithinItsAmount) {
  struct Case {
    uint32_t start;
    Color target;
    double amount;
    uint32_t expected;
  };
  // Each channel moves by amount times its distance to the target, and the fraction is dropped.
  // From 0 toward 0xFF by 0.5 is 127.5, stored as 0x7F; from 0xFF toward 0 by 0.25 is 191.25,
  // stored as 0xBF. The pixel's own fourth byte, 0xAA, survives.
  const Case cases[] = {
      {0xAA102030, 0x00FFFFFF, 0.0, 0xAA102030},
      {0xAA102030, 0xFF405060, 1.0, 0xAA405060},  // the target's fourth byte is no colour
      {0x00000000, 0x00FF0000, 0.5, 0x007F0000},
      {0x00FF80FF, 0x00000000, 0.25, 0x00BF60BF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << Hex(c.start) << " toward " << Hex(c.target) << " by " << c.amount);
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(1, 1, c.start));
    EXPECT_TRUE(canvas.BlendColor(0, 0, c.target, c.amount));
    EXPECT_EQ(canvas.GetRawPixel(0, 0), c.expected);
  }
  // Unlike the channel operations, a blend does not clamp its argument: an amount outside 0 to 1
  // is refused and the pixel stays as it was. NaN compares false with everything, so a check that
  // only looks for amount < 0 or amount > 1 would let it through.
  const double refused[] = {1.5, -0.1, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
  for (double amount : refused) {
    SCOPED_TRACE(amount);
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(1, 1, 0xAA102030));
    EXPECT_FALSE(canvas.BlendColor(0, 0, 0x00FFFFFF, amount));
    EXPECT_EQ(canvas.GetRawPixel(0, 0), 0xAA102030u);
  }
}

// Remembers every raw write, to show which operations are built on it.
class CRecordingCanvas : public CCanvas {
 public:
  bool SetRawPixel(int x, int y, uint32_t value) override {
    ++m_nWrites;
    // The qualified call reaches the base version directly; an unqualified one would call this
    // override again without end.
    return CCanvas::SetRawPixel(x, y, value);
  }
  uint32_t GetRawPixel(int x, int y) const override {
    // Reads see a red of 0x40 over whatever is stored.
    return (CCanvas::GetRawPixel(x, y) & 0xFF00FFFF) | 0x00400000;
  }
  int m_nWrites = 0;
};

TEST(CCanvasPixelsTest, ChannelOperationsGoThroughTheRawPixelInterface) {
  CRecordingCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 2, 0));
  EXPECT_EQ(canvas.GetRed(0, 0), 0x40);
  EXPECT_EQ(canvas.GetColor(0, 0), 0x00400000u);
  EXPECT_EQ(canvas.GetPlatformColor(0, 0), COLORREF(0x40));
  canvas.SetColor(0, 0, 1);
  canvas.SetGreen(0, 0, 2);
  canvas.AddBlue(0, 0, 3);
  canvas.ScaleRed(0, 0, 2.0);
  canvas.BlendColor(1, 1, 0xFFFFFF, 0.5);
  // Creating with a zero fill makes no raw writes, as the COrderCanvas test below checks, so all
  // seven come from the five calls above. That fits one write for each of the first four and one
  // per channel for the blend.
  EXPECT_EQ(canvas.m_nWrites, 7);
  // ScaleRed doubled the red that reads report.
  EXPECT_EQ(canvas.CCanvas::GetRawPixel(0, 0), 0x00800204u);
}

// Keeps the order of the raw writes it receives.
class COrderCanvas : public CCanvas {
 public:
  bool SetRawPixel(int x, int y, uint32_t value) override {
    m_writes.push_back({x, y});
    // The flipped bit marks each stored value as having passed through this override: a fill of
    // 0xAA123456 ends up in memory as 0xAB123456.
    return CCanvas::SetRawPixel(x, y, value ^ 0x01000000);
  }
  std::vector<Point> m_writes;
};

TEST(CCanvasPixelsTest, CreateOfADerivedCanvasFillsThroughItsRawPixelWrites) {
  // The surface made by the base constructor leaves no entries here, because virtual calls made
  // during that constructor do not reach the derived class.
  COrderCanvas canvas;
  ASSERT_TRUE(canvas.Create(3, 2, 0xAA123456));
  const std::vector<Point> rowByRow = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  // Fatal on purpose: the loop below indexes m_writes by the length of rowByRow, so a shorter list
  // would be read past its end.
  ASSERT_EQ(canvas.m_writes.size(), rowByRow.size());
  for (size_t i = 0; i < rowByRow.size(); ++i) {
    EXPECT_EQ(canvas.m_writes[i].x, rowByRow[i].x) << i;
    EXPECT_EQ(canvas.m_writes[i].y, rowByRow[i].y) << i;
    EXPECT_EQ(canvas.GetRawPixel(rowByRow[i].x, rowByRow[i].y), 0xAB123456u) << i;
  }
  // A zero fill clears the memory in one block, as for any canvas.
  canvas.m_writes.clear();
  ASSERT_TRUE(canvas.Create(3, 2, 0));
  // A subclass that changes values in SetRawPixel therefore does not see a zero fill: memory holds
  // 0 here, not 0x01000000.
  EXPECT_TRUE(canvas.m_writes.empty());
  EXPECT_EQ(canvas.GetRawPixel(2, 1), 0u);
}

TEST(CCanvasPixelsTest, KeyMatchesColoursRegardlessOfTheFourthByte) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 1, 0));
  canvas.SetRawPixel(0, 0, 0xFFFFFFFF);
  canvas.SetRawPixel(1, 0, 0x7F00FF00);
  EXPECT_EQ(canvas.GetKeyColor(), -1);
  // As 32 bits, -1 equals the pixel's 0xFFFFFFFF, and its low three bytes are white. The "no key"
  // value must be tested before any comparison of colours.
  EXPECT_FALSE(canvas.IsTransparent(0, 0));  // -1 is no key, not white

  EXPECT_TRUE(canvas.SetKeyColor(0x0000FF00));
  EXPECT_EQ(canvas.GetKeyColor(), 0x0000FF00);
  EXPECT_TRUE(canvas.IsTransparent(1, 0));
  EXPECT_FALSE(canvas.IsTransparent(0, 0));
  EXPECT_FALSE(canvas.IsTransparent(2, 0));

  EXPECT_TRUE(canvas.SetKeyColor(0x00FFFFFF));
  EXPECT_TRUE(canvas.IsTransparent(0, 0));
  // The pixel at (1, 0) holds exactly these bits, yet it does not match, since its colour is
  // compared with the fourth byte cleared, as 0x0000FF00. SetKeyColor accepts such a key all the
  // same and returns true.
  EXPECT_TRUE(canvas.SetKeyColor(int32_t(0x7F00FF00)));  // never equals a colour
  EXPECT_FALSE(canvas.IsTransparent(1, 0));
  EXPECT_TRUE(canvas.SetKeyColor(-1));
  EXPECT_FALSE(canvas.IsTransparent(0, 0));
}

TEST(CCanvasPixelsTest, RowPointersAddressTheSurfaceRows) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 3, 0));
  EXPECT_EQ(canvas.GetScanLine(-1), nullptr);
  EXPECT_EQ(canvas.GetScanLine(3), nullptr);
  EXPECT_EQ(canvas.GetRowPixels(-1), nullptr);
  EXPECT_EQ(canvas.GetRowPixels(3), nullptr);
  uint32_t* first = canvas.GetScanLine(0);
  ASSERT_NE(first, nullptr);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // Rows follow each other without padding, four pixels apart, with memory row 0 at the top of
    // the picture.
    EXPECT_EQ(canvas.GetScanLine(row), first + 4 * row);
    EXPECT_EQ(canvas.GetRowPixels(row), canvas.GetScanLine(row));
  }
  // A write through a row pointer goes straight to memory, so it bypasses SetRawPixel and any
  // override of it.
  canvas.GetRowPixels(2)[1] = 0x01020304;
  EXPECT_EQ(canvas.GetRawPixel(1, 2), 0x01020304u);
  // Drawing through the DC lands in the same memory.
  canvas.DrawLine(0, 2, 4, 2, 0x00FFFFFF);
  // Drawing y grows upwards, so y = 2 on a height of 3 is memory row 3 - 1 - 2 = 0. The line
  // leaves out its end at x = 4, which makes column 3 the last one set.
  EXPECT_EQ(first[3], 0x00FFFFFFu);
}

// A capital letter is the colour of its small letter with a fourth byte that is not zero, so a
// picture also shows whether that byte was copied, cleared or left alone.
const Legend kTransferLegend = {
    {'.', 0x00000000}, {'a', 0x00AA0000}, {'b', 0x0000BB00}, {'c', 0x000000CC}, {'k', 0x00010101},
    {'w', 0x00FFFFFF}, {'W', 0x77FFFFFF}, {'A', 0x11AA0000}, {'C', 0x330000CC}, {'K', 0x22010101}};

// A 3 x 2 source: "abk" over "kcb", some with fourth bytes ("AbK" over
// "kCb"). A keyed transfer sets colours, fourth byte 0; without a key it is
// the platform's block copy, which carries the fourth byte as Windows does.
void MakeSource(CCanvas& source) {
  // A fatal assertion only leaves this helper, not the test that called it.
  ASSERT_TRUE(source.Create(3, 2, 0));
  source.SetRawPixel(0, 0, 0x11AA0000);
  source.SetRawPixel(1, 0, 0x0000BB00);
  source.SetRawPixel(2, 0, 0x22010101);
  source.SetRawPixel(0, 1, 0x00010101);
  source.SetRawPixel(1, 1, 0x330000CC);
  source.SetRawPixel(2, 1, 0x0000BB00);
}

TEST(CCanvasPixelsTest, PaintToCanvasCopiesClippedOrLeavesKeyPixelsOut) {
  CCanvas source;
  MakeSource(source);
  EXPECT_FALSE(source.PaintToCanvas(nullptr, 0, 0));

  struct Case {
    const char* name;
    int32_t key;
    int x, y;
    Sketch picture;
  };
  // In the last clipped keyed case b is the key and the source starts at column 2, row 1. Its top
  // row puts down a and skips b, giving "WWaW"; its second row puts down k and c, giving "WWkc".
  // The third source column falls off the right edge.
  const Case cases[] = {
      {"whole, no key", -1, 1, 1, {"WWWW", "WAbK", "WkCb"}},
      {"clipped left and top, no key", -1, -1, -1, {"CbWW", "WWWW", "WWWW"}},
      {"clipped right and bottom, no key", -1, 2, 2, {"WWWW", "WWWW", "WWAb"}},
      {"wholly beside, no key", -1, 4, 0, {"WWWW", "WWWW", "WWWW"}},
      {"whole, keyed", 0x00010101, 1, 1, {"WWWW", "WabW", "WWcb"}},
      {"clipped left and top, keyed", 0x00010101, -1, -1, {"cbWW", "WWWW", "WWWW"}},
      {"clipped right and bottom, keyed", 0x0000BB00, 2, 1, {"WWWW", "WWaW", "WWkc"}},
      {"wholly beside, keyed", 0x00010101, INT32_MIN, INT32_MAX, {"WWWW", "WWWW", "WWWW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source is shared by all cases and keeps its key between them, so each case sets its own,
    // including -1 to return to the block copy.
    source.SetKeyColor(c.key);
    CCanvas target;
    ASSERT_TRUE(target.Create(4, 3, 0x77FFFFFF));
    // A transfer that misses the target entirely still succeeds; of the calls here, only the null
    // target is refused.
    EXPECT_TRUE(source.PaintToCanvas(&target, c.x, c.y));
    EXPECT_TRUE(ShowsPicture(target, c.picture, kTransferLegend));
  }
}

TEST(CCanvasPixelsTest, KeyedPaintOntoItselfReadsBeforeItWrites) {
  struct Case {
    const char* name;
    int x, y;
    Sketch picture;
  };
  // k is the key. Three rows and three columns, so that a walk in the wrong
  // order along either would read a pixel it has already written.
  const Sketch source = {"abk", "kcb", "bka"};
  // In "right along the rows", the top row "abk" becomes "aab": a moves to column 1, b to column
  // 2, and column 0 keeps its a. Walking from left to right would overwrite b before reading it
  // and give "aaa". Moving left needs the opposite walk, and the same holds for rows when moving
  // down or up.
  const Case cases[] = {
      {"down", 0, 1, {"abk", "abb", "bcb"}},
      {"up", 0, -1, {"acb", "bca", "bka"}},
      {"down and right", 1, 1, {"abk", "kab", "bkc"}},
      {"up and left", -1, -1, {"cbk", "kab", "bka"}},
      {"right along the rows", 1, 0, {"aab", "kcc", "bba"}},
      {"left along the rows", -1, 0, {"bbk", "cbb", "baa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(3, 3, 0));
    for (int r = 0; r < 3; ++r) {
      for (int x = 0; x < 3; ++x) {
        canvas.SetColor(x, r, kTransferLegend.at(source[r][x]));
      }
    }
    canvas.SetKeyColor(0x00010101);
    EXPECT_TRUE(canvas.PaintToCanvas(&canvas, c.x, c.y));
    EXPECT_TRUE(ShowsPicture(canvas, c.picture, kTransferLegend));
  }
}

}  // namespace
