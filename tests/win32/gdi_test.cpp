/*
 * Checks GDI drawing and object handling against raw pixels in memory. Target pairs a memory DC
 * with a 32-bit DIB section and hides the row order, so one expected picture serves both storage
 * orders. The tests draw through a DC and then read the bits or compare them with a sketch.
 * Colours go in as RGB values, with red in the lowest byte, and appear in pixels with red in the
 * third byte. Several tests end by counting handles, which works only if earlier ones have given
 * theirs back.
 */
#include "win32/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/probe.h"
#include "tests/support/sketch.h"
#include "win32/gdi_internal.h"
#include "win32/handles.h"
#include "win32/text_raster.h"

namespace {

constexpr uint32_t kBlack = 0x000000;

using probe::Info32;

// A memory DC with a 32-bit DIB section selected, as the canvas keeps one.
// Rows are read back top-down whatever the DIB's storage order.
class Target {
 public:
  Target(int width, int height, bool bottomUp = false) : m_nWidth(width), m_nHeight(height) {
    // In a DIB header a positive height means that the bottom row is stored first, and a negative
    // one the top row.
    BITMAPINFO bmi = Info32(width, bottomUp ? height : -height);
    m_hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits),
                                 nullptr, 0);
    m_hDC = CreateCompatibleDC(nullptr);
    // Keeps the displaced default bitmap, which the destructor needs to free the DIB from the DC.
    m_hOld = SelectObject(m_hDC, m_hBitmap);
    m_bBottomUp = bottomUp;
  }
  ~Target() {
    // The old bitmap goes back first, because a bitmap that is still selected into a DC cannot be
    // deleted.
    SelectObject(m_hDC, m_hOld);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
  }
  // Two copies would hold the same handles, and both destructors would delete them.
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  HDC Dc() const { return m_hDC; }
  HBITMAP Bitmap() const { return m_hBitmap; }
  uint32_t* Bits() const { return m_pBits; }
  uint32_t& At(int x, int y) const {
    // With three rows stored bottom-up, y = 0 is stored row 2 and y = 2 is stored row 0.
    int row = m_bBottomUp ? m_nHeight - 1 - y : y;
    // Rows of 32-bit pixels need no padding, so the width alone is the distance between rows.
    return m_pBits[static_cast<size_t>(row) * m_nWidth + x];
  }
  void Fill(uint32_t value) const { std::fill(m_pBits, m_pBits + m_nWidth * m_nHeight, value); }

  // Compares with a sketch where '#' is ink and '.' is paper.
  ::testing::AssertionResult Matches(const sketch::Sketch& rows, uint32_t ink,
                                     uint32_t paper) const {
    return sketch::MatchesSketch(m_nWidth, m_nHeight, [this](int x, int y) { return At(x, y); },
                                 rows, {{'#', ink}, {'.', paper}});
  }

 private:
  int m_nWidth;
  int m_nHeight;
  bool m_bBottomUp;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  HDC m_hDC = nullptr;
  uint32_t* m_pBits = nullptr;
};

// A handle of the right kind that names nothing any more.
HBITMAP StaleBitmap() {
  // The bitmap is really made and then deleted, so the handle has the form of a good one and can
  // fail only because its object is gone.
  BITMAPINFO bmi = Info32(1, 1);
  void* bits;
  HBITMAP h = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  DeleteObject(h);
  return h;
}

HDC StaleDC() {
  HDC h = CreateCompatibleDC(nullptr);
  DeleteDC(h);
  return h;
}

TEST(GdiTest, NewMemoryDcHoldsTheDefaultObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBRUSH brush = CreateSolidBrush(0);
  // SelectObject returns what it displaces. That is how the objects a new DC starts with are found
  // out here.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SetTextColor(dc, 0x123456), kBlack);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // Preset to 7, so that the zeros found below must have been written by the call.
  POINT old = {7, 7};
  EXPECT_TRUE(MoveToEx(dc, 3, 4, &old));
  EXPECT_EQ(old.x, 0);
  EXPECT_EQ(old.y, 0);

  // The default bitmap: 1 x 1 monochrome, a surface of one pixel.
  BITMAPINFO bmi = Info32(2, -2);
  void* bits;
  HBITMAP dib = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ defaultBitmap = SelectObject(dc, dib);
  BITMAP info;
  ASSERT_EQ(GetObjectA(defaultBitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // Putting the default back frees the DIB; the following calls then draw on the default bitmap
  // itself.
  EXPECT_EQ(SelectObject(dc, defaultBitmap), dib);
  EXPECT_NE(SetPixel(dc, 0, 0, 0), CLR_INVALID);
  // One column past the single pixel.
  EXPECT_EQ(SetPixel(dc, 1, 0, 0), CLR_INVALID);

  EXPECT_TRUE(DeleteDC(dc));
  // Deleting the DC released what it held without deleting it.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(dib));
}

TEST(GdiTest, StockBrushesAndPensHaveTheirDocumentedColours) {
  struct Case {
    int index;
    // The pixel expected after drawing. For the null pen this is the fill value itself, since
    // nothing may be drawn.
    uint32_t pixel;
  };
  const Case brushes[] = {{WHITE_BRUSH, 0xFFFFFF},
                          {LTGRAY_BRUSH, 0xC0C0C0},
                          {GRAY_BRUSH, 0x808080},
                          {DKGRAY_BRUSH, 0x404040},
                          {BLACK_BRUSH, 0x000000}};
  Target t(2, 1);
  RECT all = {0, 0, 2, 1};
  for (const Case& c : brushes) {
    SCOPED_TRACE(c.index);
    t.Fill(0x12345678);
    EXPECT_NE(FillRect(t.Dc(), &all, static_cast<HBRUSH>(GetStockObject(c.index))), 0);
    EXPECT_EQ(t.At(0, 0), c.pixel);
  }
  t.Fill(0x12345678);
  // Success is reported although the brush paints nothing, so the result says only that the call
  // was valid.
  EXPECT_NE(FillRect(t.Dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(t.At(0, 0), 0x12345678u);

  const Case pens[] = {{WHITE_PEN, 0xFFFFFF}, {BLACK_PEN, 0x000000}, {NULL_PEN, 0x12345678}};
  for (const Case& c : pens) {
    SCOPED_TRACE(c.index);
    t.Fill(0x12345678);
    HGDIOBJ old = SelectObject(t.Dc(), GetStockObject(c.index));
    MoveToEx(t.Dc(), 0, 0, nullptr);
    EXPECT_TRUE(LineTo(t.Dc(), 2, 0));
    EXPECT_EQ(t.At(0, 0), c.pixel);
    SelectObject(t.Dc(), old);
  }

  // The stock numbers have a gap at 9; the other two lie outside their range on either side.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(1000), nullptr);
  // Stock objects survive DeleteObject.
  HGDIOBJ gray = GetStockObject(GRAY_BRUSH);
  EXPECT_TRUE(DeleteObject(gray));
  // The deletion reported success, yet the same handle must still be given out, and the fill below
  // shows that it still works.
  EXPECT_EQ(GetStockObject(GRAY_BRUSH), gray);
  t.Fill(0);
  EXPECT_NE(FillRect(t.Dc(), &all, static_cast<HBRUSH>(gray)), 0);
  EXPECT_EQ(t.At(1, 0), 0x808080u);
}

TEST(GdiTest, DibSectionsAreZeroedAndLaidOutInTheirRowOrder) {
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    BITMAPINFO bmi = Info32(3, bottomUp ? 2 : -2);
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS,
                                      reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bits[k], 0u);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // With a width of 3, pixel (2, 0) is element 0 * 3 + 2 = 2 when the top row is stored first.
    // Stored last, it is 1 * 3 + 2 = 5.
    EXPECT_EQ(SetPixel(dc, 2, 0, RGB(0x11, 0x22, 0x33)), RGB(0x11, 0x22, 0x33));
    // Device row 0 is the top row: the first stored row only when top-down.
    EXPECT_EQ(bits[bottomUp ? 5 : 2], 0x00112233u);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0x11, 0x22, 0x33));

    BITMAP info;
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmType, 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    // Three pixels of four bytes each.
    EXPECT_EQ(info.bmWidthBytes, 12);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmBits, bits);

    // Without this the bitmap would leave the DC only through DeleteDC; here it is deselected
    // explicitly before both are deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST(GdiTest, CreateDibSectionRefusesWhatItCannotMake) {
  struct Case {
    const char* name;
    LONG width;
    LONG height;
    WORD bitCount;
    DWORD compression;
    HANDLE section;
  };
  // Its address serves as a non-null value, both for the section handle and for presetting the
  // bits pointer.
  int mapping = 0;
  // Each row breaks one rule. 65536 x 16384 pixels of 4 bytes make 2 to the power of 32 bytes, one
  // more than a DWORD holds. INT32_MIN has no positive counterpart in 32 bits, so it cannot simply
  // be negated to get the row count.
  const Case cases[] = {
      {"24 bits", 4, 4, 24, BI_RGB, nullptr},
      {"bit fields", 4, 4, 32, 3, nullptr},
      {"zero width", 0, 4, 32, BI_RGB, nullptr},
      {"negative width", -4, 4, 32, BI_RGB, nullptr},
      {"zero height", 4, 0, 32, BI_RGB, nullptr},
      {"width times height overflows", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, nullptr},
      {"most negative height", 2, INT32_MIN, 32, BI_RGB, nullptr},
      {"larger than a DWORD can describe", 65536, -16384, 32, BI_RGB, nullptr},
      {"file mapping", 4, 4, 32, BI_RGB, &mapping},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO bmi = Info32(c.width, c.height);
    bmi.bmiHeader.biBitCount = c.bitCount;
    bmi.bmiHeader.biCompression = c.compression;
    // Starts out non-null, so a null afterwards proves that the failing call cleared it.
    void* bits = &mapping;
    EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, c.section, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  void* bits = &mapping;
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // No refused call may leave a handle behind.
  EXPECT_EQ(w32::CountHandles(w32::Kind::Bitmap), 0);
}

TEST(GdiTest, BitmapIsSelectedIntoOneMemoryDcAtATime) {
  BITMAPINFO bmi = Info32(2, -2);
  void* bits;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HDC screen = GetDC(nullptr);

  HGDIOBJ firstDefault = SelectObject(first, bitmap);
  ASSERT_NE(firstDefault, nullptr);
  // Selecting it again where it already sits succeeds and returns the bitmap itself as the
  // displaced one.
  EXPECT_EQ(SelectObject(first, bitmap), bitmap);  // already there
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(screen, bitmap), nullptr);  // not a memory DC
  // Refused while the first DC holds the bitmap; its pixels are still that DC's surface.
  EXPECT_FALSE(DeleteObject(bitmap));

  // The stock default bitmap may sit in many DCs.
  EXPECT_EQ(SelectObject(first, firstDefault), bitmap);
  HGDIOBJ secondDefault = SelectObject(second, bitmap);
  // Both DCs started with the very same stock bitmap, so the rule of one DC at a time does not
  // apply to it.
  EXPECT_EQ(secondDefault, firstDefault);
  EXPECT_FALSE(DeleteObject(bitmap));
  // The bitmap is still selected here. Deleting the DC ends that selection, which is why the
  // deletion below succeeds.
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));

  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_TRUE(DeleteDC(first));
}

TEST(GdiTest, ObjectsSelectedIntoADcAreNotDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // From here two DCs hold the pen, and it can be deleted only when neither does.
  SelectObject(other, pen);  // pens may be in several DCs

  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));  // gone now
  EXPECT_EQ(SelectObject(dc, oldPen), pen);
  EXPECT_FALSE(DeleteObject(pen));  // still in the other DC
  // Ends the pen's last selection without selecting another pen first.
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Pen), 0);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Brush), 0);
  EXPECT_EQ(w32::CountHandles(w32::Kind::DC), 0);
}

TEST(GdiTest, StaleAndWrongKindHandlesGetTheDocumentedFailures) {
  HDC staleDC = StaleDC();
  HBITMAP staleBitmap = StaleBitmap();
  Target t(2, 2);
  // A live handle, but of a bitmap. Finding that a handle exists is not enough; its kind has to
  // match as well.
  HDC notADc = reinterpret_cast<HDC>(t.Bitmap());
  BITMAPINFO bmi = Info32(1, -1);
  uint32_t pixel = 0;
  RECT r = {0, 0, 1, 1};
  for (HDC dc : {staleDC, notADc, static_cast<HDC>(nullptr)}) {
    SCOPED_TRACE(dc == nullptr ? "null" : dc == staleDC ? "stale" : "wrong kind");
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(MoveToEx(dc, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    // The failure value depends on the function: CLR_INVALID where a colour is returned, 0 or
    // FALSE elsewhere, and null from SelectObject.
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "A", 1));
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &bmi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDIBits(dc, t.Bitmap(), 0, 1, &pixel, &bmi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  }
  // Null is a valid argument here and is used throughout these tests, but a stale DC is not
  // treated like null.
  EXPECT_EQ(CreateCompatibleDC(staleDC), nullptr);

  // The second entry is a live handle, but a DC is no object that can be selected, described or
  // deleted as one.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(staleBitmap), static_cast<HGDIOBJ>(t.Dc()),
                         static_cast<HGDIOBJ>(nullptr), INVALID_HANDLE_VALUE}) {
    EXPECT_EQ(SelectObject(t.Dc(), object), nullptr);
    EXPECT_FALSE(DeleteObject(object));
    BITMAP info;
    EXPECT_EQ(GetObjectA(object, sizeof info, &info), 0);
    EXPECT_EQ(GetDIBits(t.Dc(), static_cast<HBITMAP>(object), 0, 1, &pixel, &bmi, DIB_RGB_COLORS),
              0);
  }
  EXPECT_EQ(FillRect(t.Dc(), &r, reinterpret_cast<HBRUSH>(staleBitmap)), 0);
  EXPECT_EQ(FillRect(t.Dc(), &r, nullptr), 0);
  // A null rectangle is refused too, with a good DC and brush, so the failure can come only from
  // the rectangle.
  EXPECT_EQ(FillRect(t.Dc(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  // A memory DC is deleted, not released.
  EXPECT_EQ(ReleaseDC(nullptr, t.Dc()), 0);
}

TEST(GdiTest, FillRectStoresTheBrushColourInPixelLayout) {
  Target t(4, 3);
  // A fill with the fourth byte set, which shows that painted pixels get 0 in that byte.
  t.Fill(0xFF000000);
  HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  // Spans columns -2 to 2 and rows 1 to 8; clipping to the 4 x 3 surface leaves columns 0 to 2 and
  // rows 1 and 2.
  RECT r = {-2, 1, 3, 9};
  EXPECT_NE(FillRect(t.Dc(), &r, brush), 0);
  EXPECT_TRUE(t.Matches({"....", "###.", "###."}, 0x00123456, 0xFF000000));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiTest, FillRectLeavesOutTheRightAndBottomSidesAlsoOfInvertedRectangles) {
  struct Case {
    const char* name;
    RECT rect;
    std::vector<std::string> sketch;
  };
  // Inverted rectangles still leave out their right and bottom sides. For {3, 2, 1, 0} left 3 and
  // top 2 are painted while right 1 and bottom 0 are not, so columns 2 and 3 and rows 1 and 2 are
  // filled. In the last case the width does not fit in 32 bits, so clipping has to come before any
  // subtraction.
  const Case cases[] = {
      {"normal", {1, 0, 3, 2}, {".##.", ".##.", "...."}},
      {"inverted", {3, 2, 1, 0}, {"....", "..##", "..##"}},
      {"inverted across", {3, 0, 1, 2}, {"..##", "..##", "...."}},
      {"inverted down", {1, 2, 3, 0}, {"....", ".##.", ".##."}},
      {"inverted over the edges", {9, 9, -9, -9}, {"####", "####", "####"}},
      {"whole 32-bit range, inverted",
       {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
       {"####", "####", "####"}},
  };
  HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(4, 3);
    EXPECT_NE(FillRect(t.Dc(), &c.rect, brush), 0);
    EXPECT_TRUE(t.Matches(c.sketch, 0x00123456, 0));
  }
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiTest, LineToDrawsFromTheCurrentPositionAndMovesIt) {
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    Target t(5, 4, bottomUp);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xAA, 0xBB, 0xCC));
    HGDIOBJ old = SelectObject(t.Dc(), pen);
    POINT previous;
    MoveToEx(t.Dc(), 0, 3, nullptr);
    // A line leaves out its end point. This one sets (0, 3), (1, 2) and (2, 1); the next starts at
    // (3, 0) and sets that, (3, 1) and (3, 2), leaving (3, 3) blank.
    EXPECT_TRUE(LineTo(t.Dc(), 3, 0));
    EXPECT_TRUE(LineTo(t.Dc(), 3, 3));  // continues from (3, 0)
    // MoveToEx hands back the old position, which is the end point of the last line although that
    // pixel was not drawn.
    MoveToEx(t.Dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 3);
    EXPECT_EQ(previous.y, 3);
    EXPECT_TRUE(t.Matches({"...#.", "..##.", ".#.#.", "#...."}, 0x00AABBCC, 0));
    SelectObject(t.Dc(), old);
    EXPECT_TRUE(DeleteObject(pen));
  }
}

TEST(GdiTest, LineToWithFarEndPointsSetsOnlyTheVisiblePixels) {
  Target t(500, 400);
  HGDIOBJ old = SelectObject(t.Dc(), GetStockObject(WHITE_PEN));
  // The ends are 4000000000 apart on each axis, more than a signed 32-bit value holds. Walking
  // there pixel by pixel would take two billion steps before reaching the surface, so the line has
  // to be clipped by calculation.
  MoveToEx(t.Dc(), -2000000000, -2000000000, nullptr);
  EXPECT_TRUE(LineTo(t.Dc(), 2000000000, 2000000000));
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 500; ++x) {
      // An assertion, so that a misplaced line stops at its first wrong pixel and does not report
      // thousands.
      ASSERT_EQ(t.At(x, y), x == y ? 0xFFFFFFu : 0u) << "(" << x << ", " << y << ")";
    }
  }
  SelectObject(t.Dc(), old);
}

TEST(GdiTest, CreatePenRefusesWhatItCannotDraw) {
  // Widths 0 and 1 are accepted in other tests, so 2 is the first width refused.
  EXPECT_EQ(CreatePen(PS_SOLID, 2, 0), nullptr);
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
  EXPECT_EQ(CreatePen(1, 1, 0), nullptr);  // dashed
  EXPECT_EQ(w32::CountHandles(w32::Kind::Pen), 0);
}

// The pixels DrawTextCp932 itself gives for the text on a blank surface.
std::vector<uint32_t> FontPixels(int width, int height, int x, int y, const char* text, int count,
                                 uint32_t pixel) {
  // The background is 0, so a pixel counts as ink exactly when it is not 0. Callers therefore have
  // to pass an ink value other than 0.
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0);
  w32::DrawTextCp932(out.data(), width, height, x, y, text, count, pixel);
  return out;
}

TEST(GdiTest, TextOutDrawsTheFontInTheTextColour) {
  const char* text = "A\x82\xa0";  // "A" and a double-byte character
  const int width = 40;
  const int height = 20;
  // Three bytes but two characters. The measured width gives the cell that opaque mode paints
  // behind the text.
  const int advance = w32::MeasureTextCp932(text, 3);
  std::vector<uint32_t> glyphs = FontPixels(width, height, 3, 2, text, 3, 0x00123456);
  int inked = 0;
  for (uint32_t p : glyphs) inked += p != 0;
  // If the font drew nothing, the loops below would compare background with background and prove
  // nothing about the text.
  ASSERT_GT(inked, 0);

  for (bool bottomUp : {false, true}) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      SCOPED_TRACE(std::string(bottomUp ? "bottom-up" : "top-down") +
                   (mode == OPAQUE ? ", opaque" : ", transparent"));
      Target t(width, height, bottomUp);
      t.Fill(0x00777777);
      SetTextColor(t.Dc(), RGB(0x12, 0x34, 0x56));
      SetBkMode(t.Dc(), mode);
      EXPECT_TRUE(TextOutA(t.Dc(), 3, 2, text, 3));
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          uint32_t glyph = glyphs[static_cast<size_t>(y) * width + x];
          // The cell begins at the text position (3, 2) and is as wide as the advance and as high
          // as the font.
          bool inCell = x >= 3 && x < 3 + advance && y >= 2 && y < 2 + w32::kFontHeight;
          // Ink comes first. Elsewhere opaque mode shows the default white background inside the
          // cell, and what remains keeps the fill from above.
          uint32_t want = glyph != 0 ? glyph : mode == OPAQUE && inCell ? 0xFFFFFF : 0x777777;
          ASSERT_EQ(t.At(x, y), want) << "(" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST(GdiTest, TextOutDrawsCountBytesAndClipsAtTheEdges) {
  struct Case {
    const char* name;
    int x, y;
    const char* text;
    int count;
  };
  // The negative start cuts off the left and upper parts of the glyphs, the start at (20, 10)
  // their right and lower parts. The far position must draw nothing and still succeed.
  const Case cases[] = {
      {"count stops before the zero", 1, 1, "AB", 1},
      {"no terminating zero needed", 1, 1, "ABCDEF", 2},
      {"over the left and top edges", -5, -9, "AB", 2},
      {"over the right and bottom edges", 20, 10, "AB", 2},
      {"far beyond", 1000000000, -1000000000, "AB", 2},
  };
  for (const Case& c : cases) {
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bottomUp ? ", bottom-up" : ""));
      Target t(24, 16, bottomUp);
      SetBkMode(t.Dc(), TRANSPARENT);
      SetTextColor(t.Dc(), RGB(0xFF, 0, 0));
      EXPECT_TRUE(TextOutA(t.Dc(), c.x, c.y, c.text, c.count));
      // The expected pixels come from drawing at the same position straight into a top-down
      // buffer, so both paths have to clip alike.
      std::vector<uint32_t> want = FontPixels(24, 16, c.x, c.y, c.text, c.count, 0xFF0000);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
          ASSERT_EQ(t.At(x, y), want[static_cast<size_t>(y) * 24 + x])
              << "(" << x << ", " << y << ")";
        }
      }
    }
  }
  Target t(4, 4);
  // Null text is accepted only together with a count of 0, when nothing is read.
  EXPECT_TRUE(TextOutA(t.Dc(), 0, 0, nullptr, 0));
  EXPECT_FALSE(TextOutA(t.Dc(), 0, 0, nullptr, 1));
  EXPECT_FALSE(TextOutA(t.Dc(), 0, 0, "A", -1));
}

TEST(GdiTest, SetDibitsToDeviceCopiesTheImageInItsRowOrder) {
  // A 3 x 2 image, top row 1 2 3, bottom row 4 5 6, fourth bytes set; they
  // are copied along.
  const uint32_t topDown[] = {0xFF000001, 0xFF000002, 0xFF000003,
                              0xFF000004, 0xFF000005, 0xFF000006};
  const uint32_t bottomUp[] = {0xFF000004, 0xFF000005, 0xFF000006,
                               0xFF000001, 0xFF000002, 0xFF000003};
  struct Case {
    const char* name;
    // At (-1, 2) on the 4 x 3 device the image loses its first column at the left edge and its
    // bottom row below the device. So 2 and 3 land in elements 8 and 9.
    int xDest, yDest;
    DWORD w, h;
    // The source corner is counted from the bottom of the image: corner (1, 0) with a size of 2 x
    // 1 takes 5 and 6 from the bottom row.
    int xSrc, ySrc;
    UINT start, lines;
    // The pixels drawn are the same for both row orders, but the returned counts can differ. For
    // one row out of a two-line band, the top-down call gives 2 and the bottom-up call 1.
    int topDownResult, bottomUpResult;
    std::vector<uint32_t> want;  // the 4 x 3 device, 0 untouched, 0xFF000000 left out
  };
  // A bottom-up DIB counts the band's lines up to the source rectangle's
  // top; a top-down one counts the whole band.
  const Case cases[] = {
      {"whole image", 1, 1, 3, 2, 0, 0, 0, 2, 2, 2, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
      {"clipped by the device",
       -1,
       2,
       3,
       2,
       0,
       0,
       0,
       2,
       2,
       2,
       {0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0}},
      {"lower-left source corner",
       0,
       0,
       2,
       1,
       1,
       0,
       0,
       2,
       2,
       1,
       {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"lines clamped to the image",
       0,
       0,
       3,
       2,
       0,
       0,
       0,
       99,
       2,
       2,
       {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
      {"start beyond the image",
       0,
       0,
       3,
       2,
       0,
       0,
       2,
       1,
       0,
       0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"no lines", 0, 0, 3, 2, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"source left of the image",
       0,
       0,
       2,
       2,
       -2,
       0,
       0,
       2,
       0,
       0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"source above the band", 0, 0, 3, 1, 0, 1, 0, 1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"no width", 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (bool isBottomUp : {false, true}) {
    BITMAPINFO bmi = Info32(3, isBottomUp ? 2 : -2);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (isBottomUp ? ", bottom-up" : ", top-down"));
      Target t(4, 3);
      EXPECT_EQ(SetDIBitsToDevice(t.Dc(), c.xDest, c.yDest, c.w, c.h, c.xSrc, c.ySrc, c.start,
                                  c.lines, isBottomUp ? bottomUp : topDown, &bmi, DIB_RGB_COLORS),
                isBottomUp ? c.bottomUpResult : c.topDownResult);
      std::vector<uint32_t> want = c.want;
      // The table writes pixels as 1 to 6. This adds the fourth byte that the sources carry, while
      // 0 keeps meaning an untouched pixel.
      for (uint32_t& p : want) p = p != 0 ? 0xFF000000u | p : 0;
      EXPECT_EQ(std::vector<uint32_t>(t.Bits(), t.Bits() + 12), want);
    }
  }
}

TEST(GdiTest, SetDibitsToDeviceDrawsABandOfScanLines) {
  // Scan lines count from the bottom: a band holding scan line 1 of a
  // two-line image is its top row.
  const uint32_t band[] = {7, 8, 9};
  // With a single line in the band the row order cannot matter, so both heights have to give the
  // same picture.
  for (LONG height : {2, -2}) {
    SCOPED_TRACE(height);
    BITMAPINFO bmi = Info32(3, height);
    Target t(3, 2);
    EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 0, 0, 3, 2, 0, 0, 1, 1, band, &bmi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(std::vector<uint32_t>(t.Bits(), t.Bits() + 6),
              (std::vector<uint32_t>{7, 8, 9, 0, 0, 0}));
  }
}

TEST(GdiTest, SetDibitsToDeviceRefusesOtherFormats) {
  Target t(2, 2);
  uint32_t pixels[4] = {};
  BITMAPINFO good = Info32(2, -2);
  BITMAPINFO bits24 = good;
  bits24.bmiHeader.biBitCount = 24;
  BITMAPINFO noWidth = good;
  noWidth.bmiHeader.biWidth = 0;
  BITMAPINFO shortHeader = good;
  // A header that declares itself smaller than a BITMAPINFOHEADER, so the fields read from it are
  // not all covered.
  shortHeader.bmiHeader.biSize = 12;
  // The good call comes first and shows that the arguments shared with the refused calls are not
  // what makes them fail.
  EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, pixels, &good, DIB_RGB_COLORS), 2);
  for (const BITMAPINFO* bad :
       {&bits24, &noWidth, &shortHeader, static_cast<BITMAPINFO*>(nullptr)}) {
    EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, pixels, bad, DIB_RGB_COLORS), 0);
  }
  EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, nullptr, &good, DIB_RGB_COLORS), 0);
  // The last argument is neither of the two DIB colour modes.
  EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, pixels, &good, 7), 0);
}

TEST(GdiTest, SetDibitsToDeviceFromADcsOwnPixels) {
  Target t(3, 1);
  for (int x = 0; x < 3; ++x) t.At(x, 0) = x + 1;
  BITMAPINFO bmi = Info32(3, -1);
  // Source and destination overlap, shifted by one column. From 1 2 3 the result must be 1 1 2,
  // with the 3 clipped off. Copying pixel by pixel from the left would read what it had just
  // written and give 1 1 1.
  EXPECT_EQ(SetDIBitsToDevice(t.Dc(), 1, 0, 3, 1, 0, 0, 0, 1, t.Bits(), &bmi, DIB_RGB_COLORS), 1);
  EXPECT_EQ(std::vector<uint32_t>(t.Bits(), t.Bits() + 3), (std::vector<uint32_t>{1, 1, 2}));
}

TEST(GdiTest, SetPixelAndGetPixelOutsideTheSurface) {
  Target t(3, 2);
  // The first positions outside each of the four sides, then the extremes, where computing an
  // index first would overflow.
  for (POINT p :
       {POINT{-1, 0}, POINT{3, 0}, POINT{0, -1}, POINT{0, 2}, POINT{INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(SetPixel(t.Dc(), p.x, p.y, 0xFFFFFF), CLR_INVALID);
    EXPECT_EQ(GetPixel(t.Dc(), p.x, p.y), CLR_INVALID);
  }
  // A write with a wrong offset could still land inside the bitmap, so all six pixels are checked.
  EXPECT_EQ(std::vector<uint32_t>(t.Bits(), t.Bits() + 6), std::vector<uint32_t>(6, 0));
  t.At(1, 1) = 0xAA010203;
  // The fourth byte, 0xAA, is not part of the colour returned.
  EXPECT_EQ(GetPixel(t.Dc(), 1, 1), RGB(1, 2, 3));
}

TEST(GdiTest, GetObjectDescribesBitmapsOnly) {
  Target t(5, 3);
  // Without a buffer the call returns the size that one needs.
  EXPECT_EQ(GetObjectA(t.Bitmap(), 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  BITMAP info;
  // One byte too small is refused outright, not filled in part.
  EXPECT_EQ(GetObjectA(t.Bitmap(), sizeof info - 1, &info), 0);
  EXPECT_EQ(GetObjectA(GetStockObject(BLACK_PEN), sizeof info, &info), 0);
}

TEST(GdiTest, GetDibitsCopiesRowsInTheRequestedOrder) {
  Target t(2, 3, true);  // a bottom-up bitmap
  for (int y = 0; y < 3; ++y) {
    // Numbers the pixels from the top: rows 1 2, 3 4 and 5 6. The 0xEE in the fourth byte lets the
    // copies show whether it came along.
    for (int x = 0; x < 2; ++x) t.At(x, y) = 0xEE000000u | (y * 2 + x + 1);
  }

  BITMAPINFO query = {};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of 0 the call copies nothing and fills in the header. The
  // height comes back positive, which means bottom-up.
  EXPECT_NE(GetDIBits(t.Dc(), t.Bitmap(), 0, 3, nullptr, &query, DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.bmiHeader.biWidth, 2);
  EXPECT_EQ(query.bmiHeader.biHeight, 3);
  EXPECT_EQ(query.bmiHeader.biBitCount, 32);
  EXPECT_EQ(query.bmiHeader.biCompression, static_cast<DWORD>(BI_BITFIELDS));

  // The rows arrive whole, fourth bytes included (0 marks what was not written).
  struct Case {
    const char* name;
    LONG height;
    UINT start, lines;
    int result;
    std::vector<uint32_t> want;
  };
  // The height's sign decides the order of the rows written, while the start always counts from
  // the bottom. Nine lines from start 1 leave two: the middle row 3 4, then the top row 1 2.
  const Case cases[] = {
      {"top-down", -3, 0, 3, 3, {1, 2, 3, 4, 5, 6}},
      {"bottom-up", 3, 0, 3, 3, {5, 6, 3, 4, 1, 2}},
      {"bottom scan line", -3, 0, 1, 1, {5, 6, 0, 0, 0, 0}},
      {"more lines than the bitmap", 3, 1, 9, 2, {3, 4, 1, 2, 0, 0}},
      {"start past the bitmap", -3, 3, 1, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO bmi = Info32(2, c.height);
    std::vector<uint32_t> out(6, 0);
    EXPECT_EQ(GetDIBits(t.Dc(), t.Bitmap(), c.start, c.lines, out.data(), &bmi, DIB_RGB_COLORS),
              c.result);
    std::vector<uint32_t> want = c.want;
    for (uint32_t& p : want) p = p != 0 ? 0xEE000000u | p : 0;
    EXPECT_EQ(out, want);
  }
  BITMAPINFO bits24 = Info32(2, -3);
  bits24.bmiHeader.biBitCount = 24;
  std::vector<uint32_t> out(6, 0);
  // Only 32-bit output is supported, so a request for 24 bits gives 0 lines.
  EXPECT_EQ(GetDIBits(t.Dc(), t.Bitmap(), 0, 3, out.data(), &bits24, DIB_RGB_COLORS), 0);
}

// Windows for the provider hook: each test names the framebuffer it serves.
uint32_t windowPixels[6];
bool windowAlive = false;
bool ServeWindow(HWND window, uint32_t** pixels, int* width, int* height) {
  // The address of the array serves as the window handle. It is only compared, so it need not
  // belong to a real window.
  if (window != reinterpret_cast<HWND>(&windowPixels) || !windowAlive) return false;
  *pixels = windowPixels;
  *width = 3;
  *height = 2;
  return true;
}

TEST(GdiTest, WindowAndSurfaceDcsDrawIntoTheirOwnersMemory) {
  HWND window = reinterpret_cast<HWND>(&windowPixels);
  w32::SetWindowSurfaceProvider(nullptr);
  // Without a provider no window has a surface, so there is nothing a DC could draw on.
  EXPECT_EQ(GetDC(window), nullptr);

  w32::SetWindowSurfaceProvider(&ServeWindow);
  windowAlive = true;
  std::fill(std::begin(windowPixels), std::end(windowPixels), 0);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(SetPixel(dc, 2, 1, RGB(9, 8, 7)), RGB(9, 8, 7));
  // Pixel (2, 1) with a width of 3 is element 1 * 3 + 2 = 5 of the window's own memory.
  EXPECT_EQ(windowPixels[5], 0x090807u);
  EXPECT_EQ(SelectObject(dc, StaleBitmap()), nullptr);
  // Once the window is gone, its DC draws nowhere.
  windowAlive = false;
  EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
  // The DC outlives its window and still has to be released, or the handle count at the end would
  // not be 0.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(GetDC(window), nullptr);
  // The provider does not know this handle, so no DC is made for it.
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&windowAlive)), nullptr);
  // The hook is global; left in place, it would go on serving tests that run later.
  w32::SetWindowSurfaceProvider(nullptr);

  std::vector<uint32_t> memory(6, 0);
  HDC surface = w32::CreateSurfaceDC(memory.data(), 3, 2);
  ASSERT_NE(surface, nullptr);
  // Reaches past the right and bottom edges, so columns 1 and 2 of both rows are painted and
  // column 0 stays 0.
  RECT r = {1, 0, 9, 9};
  EXPECT_NE(FillRect(surface, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))), 0);
  EXPECT_EQ(memory, (std::vector<uint32_t>{0, 0x808080, 0x808080, 0, 0x808080, 0x808080}));
  EXPECT_TRUE(DeleteDC(surface));
  EXPECT_EQ(w32::CreateSurfaceDC(nullptr, 3, 2), nullptr);
  EXPECT_EQ(w32::CreateSurfaceDC(memory.data(), -1, 2), nullptr);

  // The screen DC draws into nothing anyone sees, but it works.
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(TextOutA(screen, 0, 0, "A", 1));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(w32::CountHandles(w32::Kind::DC), 0);
}

}  // namespace
