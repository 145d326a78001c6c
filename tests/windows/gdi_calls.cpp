// The GDI calls of the program and its canvas, lines apart (line_calls.cpp),
// made alike on our layer and on Windows: each line is one call with what it
// returned, the state it left, or a hash of the pixels it drew. Refusals are
// here too: stale and wrong-kind handles, null pointers where the API takes
// them, bitmaps of no size.
#include "tests/support/probe.h"

#include <climits>
#include <initializer_list>

namespace {

using probe::Handle;
using probe::Line;
using probe::Same;

// A pen, brush and bitmap that existed once: their handles name nothing now.
struct Stale {
  // Each object is really created before it is deleted, so its handle has the form of a valid one.
  // The deletes take the handles by value, and the members go on holding the old values.
  Stale() {
    BITMAPINFO info = probe::Info32(1, 1);
    void* bits;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pen = CreatePen(PS_SOLID, 1, 0);
    brush = CreateSolidBrush(0);
    dc = CreateCompatibleDC(nullptr);
    DeleteObject(bitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(dc);
  }
  HBITMAP bitmap;
  HPEN pen;
  HBRUSH brush;
  HDC dc;
};

void StockObjects() {
  struct Stock {
    const char* name;
    int index;
  };
  const Stock brushes[] = {{"WHITE_BRUSH", WHITE_BRUSH}, {"LTGRAY_BRUSH", LTGRAY_BRUSH},
                           {"GRAY_BRUSH", GRAY_BRUSH},   {"DKGRAY_BRUSH", DKGRAY_BRUSH},
                           {"BLACK_BRUSH", BLACK_BRUSH}, {"NULL_BRUSH", NULL_BRUSH}};
  // The filling value has a non-zero fourth byte, so the printed pixel shows whether a brush or
  // pen changes that byte as well as the colour. A brush that paints nothing, such as NULL_BRUSH,
  // leaves 11223344.
  probe::Surface s(2, 1, 0x11223344);
  RECT all = {0, 0, 2, 1};
  for (const Stock& b : brushes) {
    // Refilled for each brush; otherwise a brush that draws nothing would show the colour of the
    // one before.
    s.Fill(0x11223344);
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(b.index));
    int filled = FillRect(s.dc, &all, brush);
    Line("GetStockObject(%s): %s, FillRect %d, pixel %08x", b.name, Handle(brush), filled,
         s.pixels[0]);
  }
  const Stock pens[] = {{"WHITE_PEN", WHITE_PEN}, {"BLACK_PEN", BLACK_PEN}, {"NULL_PEN", NULL_PEN}};
  for (const Stock& p : pens) {
    s.Fill(0x11223344);
    HGDIOBJ pen = GetStockObject(p.index);
    HGDIOBJ old = SelectObject(s.dc, pen);
    // LineTo starts at the current position and moves it to its end point. Without this reset the
    // second pen would start at (2, 0), where the first one stopped, and draw nothing.
    MoveToEx(s.dc, 0, 0, nullptr);
    // The end point is not drawn, so a line from 0 to 2 covers exactly the surface's two pixels.
    BOOL drawn = LineTo(s.dc, 2, 0);
    SelectObject(s.dc, old);
    Line("GetStockObject(%s): %s, LineTo %d, pixel %08x", p.name, Handle(pen), drawn, s.pixels[0]);
  }
  const Stock fonts[] = {{"SYSTEM_FONT", SYSTEM_FONT}, {"DEFAULT_GUI_FONT", DEFAULT_GUI_FONT}};
  for (const Stock& f : fonts) {
    Line("GetStockObject(%s): %s", f.name, Handle(GetStockObject(f.index)));
  }
  // One index below the range, one far above it, and 9, the gap in the numbering between NULL_PEN
  // (8) and OEM_FIXED_FONT (10).
  for (int index : {-1, 9, 1000}) {
    Line("GetStockObject(%d): %s", index, Handle(GetStockObject(index)));
  }

  // Stock objects outlive DeleteObject and still paint.
  HGDIOBJ gray = GetStockObject(GRAY_BRUSH);
  BOOL deleted = DeleteObject(gray);
  s.Fill(0);
  int filled = FillRect(s.dc, &all, static_cast<HBRUSH>(gray));
  Line("DeleteObject(GRAY_BRUSH): %d, GetStockObject again %s, FillRect %d, pixel %08x", deleted,
       Same(GetStockObject(GRAY_BRUSH), gray), filled, s.pixels[1]);
}

// The index of the first of count pixels that holds value, or -1.
int ElementOf(const uint32_t* pixels, int count, uint32_t value) {
  // The null test sits in the loop condition, so a DIB that could not be made gives -1 instead of
  // a read through null.
  for (int k = 0; pixels != nullptr && k < count; ++k) {
    if (pixels[k] == value) return k;
  }
  return -1;
}

// What CreateDIBSection left in the pointer for the bits, set to marker before.
const char* BitsLeft(const void* bits, const void* marker) {
  // The marker is a non-null address, so the three answers are distinct: the call cleared the
  // pointer, left it alone, or stored something else.
  if (bits == nullptr) return "null";
  return bits == marker ? "untouched" : "set";
}

// GetObjectA of a bitmap, with every field of the BITMAP it fills; bits is
// where the bitmap's pixels are, or null.
void Describe(const char* what, HBITMAP bitmap, const void* bits) {
  // Zeroed first, so that a failed GetObjectA prints zeros and not whatever was on the stack.
  BITMAP d = {};
  const int size = GetObjectA(bitmap, sizeof d, &d);
  // The size is printed by name because BITMAP ends in a pointer: on Windows it takes 24 bytes in
  // a 32-bit program and 32 in a 64-bit one, and the output should not depend on that.
  const char* sizeName = "another size";
  if (size == 0) sizeName = "0";
  if (size == static_cast<int>(sizeof d)) sizeName = "sizeof(BITMAP)";
  // Addresses change from run to run, so the pointer is described by its relation to bits and
  // never printed. When the caller passes null, a non-null bmBits reads "elsewhere".
  const char* where = "elsewhere";
  if (d.bmBits == nullptr) where = "null";
  if (d.bmBits != nullptr && d.bmBits == bits) where = "the DIB's pixels";
  Line(
      "GetObjectA(%s): %s, type %ld, %ld x %ld, width bytes %ld, planes %u, bits per pixel %u, "
      "bits %s",
      what, sizeName, static_cast<long>(d.bmType), static_cast<long>(d.bmWidth),
      static_cast<long>(d.bmHeight), static_cast<long>(d.bmWidthBytes), d.bmPlanes, d.bmBitsPixel,
      where);
}

// What a new memory DC holds, and the canvas's way of making and releasing
// its surface.
void DeviceContexts() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  Line("GetDC(NULL): %s; CreateCompatibleDC of it: %s", Handle(screen), Handle(dc));
  // The screen DC is given back while the memory DC made from it lives on and is used for the rest
  // of the function.
  Line("ReleaseDC(NULL, screen DC): %d", ReleaseDC(nullptr, screen));
  HDC fromNull = CreateCompatibleDC(nullptr);
  Line("CreateCompatibleDC(NULL): %s", Handle(fromNull));
  Line("ReleaseDC of a memory DC: %d", ReleaseDC(nullptr, fromNull));
  // Shows whether the ReleaseDC just before left the memory DC alive or took it away.
  Line("DeleteDC of that memory DC: %d", DeleteDC(fromNull));

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  // SelectObject returns the object it replaces, so the first selection of each kind reveals what
  // a new DC held by default.
  Line("SelectObject(new DC, pen): %s as the stock black pen",
       Same(SelectObject(dc, pen), GetStockObject(BLACK_PEN)));
  Line("SelectObject(new DC, brush): %s as the stock white brush",
       Same(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH)));
  Line("SelectObject(new DC, DEFAULT_GUI_FONT): %s as SYSTEM_FONT",
       Same(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT)));
  Line("SetTextColor(new DC): previous %08lx",
       static_cast<unsigned long>(SetTextColor(dc, RGB(7, 8, 9))));
  // The previous colour confirms that the first call took effect. COLORREF keeps red in the low
  // byte, so RGB(7, 8, 9) prints as 00090807.
  Line("SetTextColor again: previous %08lx", static_cast<unsigned long>(SetTextColor(dc, 0)));
  Line("SetBkMode(new DC, TRANSPARENT): previous %d", SetBkMode(dc, TRANSPARENT));
  Line("SetBkMode(OPAQUE): previous %d", SetBkMode(dc, OPAQUE));
  // 0 and 3 are the values just outside TRANSPARENT (1) and OPAQUE (2).
  Line("SetBkMode(0): %d", SetBkMode(dc, 0));
  Line("SetBkMode(3): %d", SetBkMode(dc, 3));
  // A position no new DC would report, so a call that fails to write the previous point shows as
  // (-7, -7).
  POINT at = {-7, -7};
  BOOL moved = MoveToEx(dc, 3, 4, &at);
  Line("MoveToEx(new DC): %d, previous (%ld, %ld)", moved, static_cast<long>(at.x),
       static_cast<long>(at.y));

  // The default bitmap of a memory DC: 1 x 1, monochrome.
  BITMAPINFO info = probe::Info32(2, -2);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The default bitmap must be kept: it is described next, and it is what later frees the DIB
  // section from the DC.
  HGDIOBJ defaultBitmap = SelectObject(dc, dib);
  Describe("the default bitmap", static_cast<HBITMAP>(defaultBitmap), nullptr);

  // A bitmap is selected into one DC at a time; pens and brushes into many.
  HDC other = CreateCompatibleDC(nullptr);
  Line("SelectObject(second DC, selected bitmap): %s", Handle(SelectObject(other, dib)));
  Line("SelectObject(same DC, selected bitmap): %s", Same(SelectObject(dc, dib), dib));
  Line("SelectObject(second DC, selected pen): %s as the stock black pen",
       Same(SelectObject(other, pen), GetStockObject(BLACK_PEN)));
  // These deletes are tried while the objects are still selected and tried again after the
  // originals are put back, so the output shows both results for each object.
  Line("DeleteObject(selected bitmap): %d", DeleteObject(dib));
  Line("DeleteObject(selected brush): %d", DeleteObject(brush));
  Line("DeleteObject(pen selected into two DCs): %d", DeleteObject(pen));

  // Put back what the DC held, then delete: as the canvas releases its surface.
  Line("SelectObject(default bitmap back): %s as the DIB section",
       Same(SelectObject(dc, defaultBitmap), dib));
  Line("SelectObject(stock pen back): %s as the pen",
       Same(SelectObject(dc, GetStockObject(BLACK_PEN)), pen));
  Line("SelectObject(stock brush back): %s as the brush",
       Same(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush));
  Line("DeleteObject(bitmap no longer selected): %d", DeleteObject(dib));
  Line("DeleteObject(brush no longer selected): %d", DeleteObject(brush));
  // The first DC has let go of the pen but the second still holds it. Only DeleteDC(other) ends
  // that last use, and the delete is then tried once more.
  Line("DeleteObject(pen still in the second DC): %d", DeleteObject(pen));
  Line("DeleteDC(second DC): %d", DeleteDC(other));
  Line("DeleteObject(pen in no DC): %d", DeleteObject(pen));
  Line("DeleteDC: %d", DeleteDC(dc));
}

void Fills() {
  struct Case {
    const char* name;
    RECT rect;
  };
  // Right and bottom are exclusive on the 7 x 5 surface: "inside" covers 4 x 3 = 12 pixels, "one
  // pixel" is the bottom right corner, and {-3, -2, 2, 2} clips to 2 x 2. For the huge rectangles
  // right minus left does not fit an int, so clipping has to come before any width is computed.
  const Case cases[] = {
      {"inside", {1, 1, 5, 4}},
      {"one pixel", {6, 4, 7, 5}},
      {"empty", {2, 2, 2, 4}},
      {"inverted", {5, 4, 1, 1}},
      {"inverted across", {5, 1, 1, 4}},
      {"inverted down", {1, 4, 5, 1}},
      {"over the left and top edges", {-3, -2, 2, 2}},
      {"over the right and bottom edges", {5, 3, 9, 8}},
      {"off every edge", {-3, -3, 20, 20}},
      {"beside", {8, 0, 12, 5}},
      {"above", {0, -5, 7, 0}},
      {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"huge, inverted", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
  };
  for (bool bottomUp : {false, true}) {
    for (const Case& c : cases) {
      // A new surface for each case, so that the hash reflects one FillRect and nothing from the
      // case before.
      probe::Surface s(7, 5, 0x11000000, bottomUp);
      HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
      int filled = FillRect(s.dc, &c.rect, brush);
      DeleteObject(brush);
      Line("FillRect %s%s: %d, pixels %016" PRIx64, c.name, bottomUp ? ", bottom-up" : "", filled,
           s.Hash());
    }
  }
}

void Pixels() {
  probe::Surface s(3, 2, 0x11000000);
  struct Point {
    int x, y;
  };
  const Point inside[] = {{0, 0}, {2, 1}};
  for (const Point& p : inside) {
    COLORREF set = SetPixel(s.dc, p.x, p.y, RGB(0x12, 0x34, 0x56));
    Line("SetPixel(%d, %d): %08lx; GetPixel: %08lx", p.x, p.y, static_cast<unsigned long>(set),
         static_cast<unsigned long>(GetPixel(s.dc, p.x, p.y)));
  }
  // The first four points lie one step past each edge of the 3 x 2 surface, where an off-by-one in
  // the bounds test would show. The last is as far out as an int allows.
  const Point outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}};
  for (const Point& p : outside) {
    COLORREF set = SetPixel(s.dc, p.x, p.y, RGB(0xAB, 0xCD, 0xEF));
    Line("SetPixel(%d, %d) outside: %08lx; GetPixel: %08lx", p.x, p.y,
         static_cast<unsigned long>(set), static_cast<unsigned long>(GetPixel(s.dc, p.x, p.y)));
  }
  // Written straight into memory, as SetPixel takes only a colour. Element 1 is pixel (1, 0) on
  // this top-down surface, and GetPixel shows whether the fourth byte leaks into the COLORREF.
  s.pixels[1] = 0xAA010203;
  Line("GetPixel of a pixel with fourth byte aa: %08lx",
       static_cast<unsigned long>(GetPixel(s.dc, 1, 0)));
  Line("pixels after: %016" PRIx64, s.Hash());

  probe::Surface b(3, 2, 0, true);
  SetPixel(b.dc, 2, 0, RGB(9, 8, 7));
  // Bottom-up storage puts the top row last, so (2, 0) belongs at element (2 - 1 - 0) x 3 + 2 = 5.
  // The other pixels are zero, so the search can match no other.
  Line("SetPixel(2, 0) on a bottom-up surface: stored at element %d",
       ElementOf(b.pixels, 6, 0x090807u));
}

void SetDibitsToDevice() {
  // A 5 x 4 image whose every pixel differs, fourth bytes set, once in each
  // row order; the same picture either way.
  uint32_t topDown[20];
  uint32_t bottomUp[20];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      // Row and column can be read back from a pixel: r = 2, c = 3 gives 0xEE000304. A shifted,
      // flipped or wrongly clipped copy therefore changes the hash.
      topDown[r * 5 + c] = 0xEE000000u | (r + 1) << 8 | (c + 1);
      // Row 0 of the picture goes to elements 15 to 19 and row 3 to elements 0 to 4.
      bottomUp[(3 - r) * 5 + c] = topDown[r * 5 + c];
    }
  }
  struct Case {
    const char* name;
    int xDest, yDest;
    DWORD w, h;
    int xSrc, ySrc;
    UINT start, lines;
  };
  // The image is 5 x 4 and the device 7 x 6. "Far destination" makes xDest + w pass INT_MAX, so
  // sums need care. "More lines than the image" claims 99 rows from a buffer of 4, so the count
  // must be cut to the image height before anything is read. With start 3 a single scan line is
  // left, and with start 4 none.
  const Case cases[] = {
      {"whole image", 1, 1, 5, 4, 0, 0, 0, 4},
      {"over the left edge", -2, 1, 5, 4, 0, 0, 0, 4},
      {"over the top edge", 1, -3, 5, 4, 0, 0, 0, 4},
      {"over the right edge", 4, 1, 5, 4, 0, 0, 0, 4},
      {"over the bottom edge", 1, 4, 5, 4, 0, 0, 0, 4},
      {"over every edge", -1, -1, 9, 9, 0, 0, 0, 4},
      {"beside the device", 7, 0, 5, 4, 0, 0, 0, 4},
      {"source corner inside", 0, 0, 3, 2, 1, 1, 0, 4},
      {"negative source offsets", 0, 0, 5, 4, -2, -1, 0, 4},
      {"source past the image", 0, 0, 5, 4, 3, 2, 0, 4},
      {"far destination", INT_MAX - 2, INT_MIN + 1, 5, 4, 0, 0, 0, 4},
      {"far source offsets", 0, 0, 5, 4, INT_MIN + 5, INT_MAX - 5, 0, 4},
      {"scan lines 1 and 2", 0, 0, 5, 4, 0, 0, 1, 2},
      {"scan lines from 3 on", 0, 0, 5, 4, 0, 0, 3, 9},
      {"more lines than the image", 0, 0, 5, 4, 0, 0, 0, 99},
      {"start beyond the image", 0, 0, 5, 4, 0, 0, 4, 1},
      {"no lines", 0, 0, 5, 4, 0, 0, 0, 0},
      {"no width", 0, 0, 0, 4, 0, 0, 0, 4},
  };
  for (bool isBottomUp : {false, true}) {
    // The sign of the height has to match the buffer chosen below: positive for bottomUp, negative
    // for topDown. A mismatch would turn the picture upside down.
    BITMAPINFO info = probe::Info32(5, isBottomUp ? 4 : -4);
    for (const Case& c : cases) {
      probe::Surface s(7, 6, 0);
      // For a band of scan lines the buffer holds the band alone: here its
      // first rows of the image, which shows where each call puts them.
      int lines =
          SetDIBitsToDevice(s.dc, c.xDest, c.yDest, c.w, c.h, c.xSrc, c.ySrc, c.start, c.lines,
                            isBottomUp ? bottomUp : topDown, &info, DIB_RGB_COLORS);
      Line("SetDIBitsToDevice %s, %s source: %d, pixels %016" PRIx64, c.name,
           isBottomUp ? "bottom-up" : "top-down", lines, s.Hash());
    }
  }
  // Onto a bottom-up device.
  BITMAPINFO info = probe::Info32(5, -4);
  // Here the source is top-down and the device is not, so the row order has to be turned on the
  // destination side.
  probe::Surface s(7, 6, 0, true);
  int lines = SetDIBitsToDevice(s.dc, 1, 1, 5, 4, 0, 0, 0, 4, topDown, &info, DIB_RGB_COLORS);
  Line("SetDIBitsToDevice onto a bottom-up surface: %d, pixels %016" PRIx64, lines, s.Hash());
}

void GetDibits() {
  // A bottom-up 2 x 3 bitmap whose pixels all differ.
  probe::Surface s(2, 3, 0, true);
  // Element 0 is the bottom left pixel, so the low bytes read 5 6, 3 4, 1 2 from the top row down.
  for (int k = 0; k < 6; ++k) s.pixels[k] = 0xEE000000u | (k + 1);
  HDC dc = CreateCompatibleDC(nullptr);

  BITMAPINFO query = {};
  // biSize must be set before the call, as it tells GetDIBits which header it was given. With
  // biBitCount 0 and no buffer the call fills in the header and copies no pixels.
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  int result = GetDIBits(dc, s.bitmap, 0, 3, nullptr, &query, DIB_RGB_COLORS);
  Line(
      "GetDIBits without a buffer: %s, width %ld, height %ld, planes %u, bits per pixel %u, "
      "compression %lu, image size %lu",
      result != 0 ? "non-zero" : "0", static_cast<long>(query.bmiHeader.biWidth),
      static_cast<long>(query.bmiHeader.biHeight), query.bmiHeader.biPlanes,
      query.bmiHeader.biBitCount, static_cast<unsigned long>(query.bmiHeader.biCompression),
      static_cast<unsigned long>(query.bmiHeader.biSizeImage));

  struct Case {
    const char* name;
    LONG height;
    UINT start, lines;
  };
  const Case cases[] = {
      {"top-down", -3, 0, 3},
      {"bottom-up", 3, 0, 3},
      {"bottom scan line", -3, 0, 1},
      {"scan lines 1 and 2", 3, 1, 2},
      {"more lines than the bitmap", 3, 1, 9},
      {"start past the bitmap", -3, 3, 1},
      {"no lines", -3, 0, 0},
  };
  for (const Case& c : cases) {
    BITMAPINFO info = probe::Info32(2, c.height);
    // Zeroed and hashed whole, so rows that were not copied count as zeros, and a row written at
    // the wrong place changes the hash.
    uint32_t out[6] = {};
    int lines = GetDIBits(dc, s.bitmap, c.start, c.lines, out, &info, DIB_RGB_COLORS);
    Line("GetDIBits %s: %d, rows %016" PRIx64, c.name, lines, probe::Hash(out, 6));
  }
  DeleteDC(dc);
}

void DibSections() {
  // Odd widths and both row orders: the rows of a 32-bit DIB are width x 4
  // bytes apart, which SetPixel on the second row shows.
  for (int width : {1, 3, 5}) {
    for (bool bottomUp : {false, true}) {
      BITMAPINFO info = probe::Info32(width, bottomUp ? 2 : -2);
      void* bits = nullptr;
      HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      char what[40];
      std::snprintf(what, sizeof what, "%d x 2 %s", width, bottomUp ? "bottom-up" : "top-down");
      Describe(what, bitmap, bits);
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, bitmap);
      SetPixel(dc, 0, 1, RGB(1, 2, 3));
      // Pixel (0, 1) is the start of the second row: element width in a top-down section and
      // element 0 in a bottom-up one. For width 3 that is 3 or 0. Any padding between rows would
      // move the top-down result.
      Line("CreateDIBSection %s: pixel (0, 1) at element %d", what,
           ElementOf(static_cast<const uint32_t*>(bits), width * 2, 0x010203u));
      // The bitmap leaves the DC before either is deleted, the same order the canvas uses to
      // release its surface.
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
  }

  probe::Surface s(5, 3, 0);
  // With a null buffer GetObjectA returns the number of bytes needed. Only a lower bound is
  // reported, so the exact number does not enter the output.
  const bool room = GetObjectA(s.bitmap, 0, nullptr) >= static_cast<int>(sizeof(BITMAP));
  Line("GetObjectA(DIB section, 0, NULL): %s", room ? "at least sizeof(BITMAP)" : "less");
  BITMAP d = {};
  // One byte short of a whole BITMAP, the largest buffer that is still too small.
  Line("GetObjectA(DIB section, sizeof(BITMAP) - 1): %d", GetObjectA(s.bitmap, sizeof d - 1, &d));

  struct Size {
    const char* name;
    LONG width, height;
  };
  // INT_MIN has no positive counterpart in an int, so turning that height into a row count by
  // negation would overflow. INT_MAX x INT_MAX pixels of four bytes come to just under 2^64 bytes,
  // beyond a signed 64-bit count too.
  const Size refused[] = {
      {"zero width", 0, 4},
      {"zero height", 4, 0},
      {"negative width", -4, 4},
      {"negative width, top-down", -4, -4},
      {"most negative height", 2, INT_MIN},
      {"width times height overflows", INT_MAX, INT_MAX},
  };
  for (const Size& z : refused) {
    BITMAPINFO info = probe::Info32(z.width, z.height);
    int marker = 0;
    // Starts at the address of a local and not at null, so BitsLeft can tell a pointer that was
    // cleared from one that was never written.
    void* bits = &marker;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Line("CreateDIBSection %s: %s, bits %s", z.name, Handle(bitmap), BitsLeft(bits, &marker));
    DeleteObject(bitmap);
  }
  int marker = 0;
  void* bits = &marker;
  HBITMAP none = CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0);
  Line("CreateDIBSection without a BITMAPINFO: %s, bits %s", Handle(none), BitsLeft(bits, &marker));
  BITMAPINFO info = probe::Info32(2, -2);
  // A null ppvBits is tried on its own here, with a size that is otherwise valid.
  HBITMAP unseen = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  Line("CreateDIBSection without a pointer for the bits: %s", Handle(unseen));
  DeleteObject(unseen);
}

void Text() {
  // The glyphs are not compared: the layer draws its own font, Windows its
  // own. What the canvas relies on is compared: the results, and that only
  // text-coloured pixels are written over the background left as it was.
  probe::Surface s(64, 20, 0x00777777);
  Line("SetTextColor: previous %08lx",
       static_cast<unsigned long>(SetTextColor(s.dc, RGB(0x12, 0x34, 0x56))));
  // Needed for the count of other colours below: in OPAQUE mode the character cells would be
  // filled with the background colour, and those pixels would be neither text nor the old
  // background.
  Line("SetBkMode(TRANSPARENT): previous %d", SetBkMode(s.dc, TRANSPARENT));
  const char* text = "Ab\x8a\x4a";  // "A", "b" and a double-byte character
  BOOL drawn = TextOutA(s.dc, 2, 1, text, lstrlenA(text));
  int glyph = 0;
  int other = 0;
  for (int k = 0; k < s.width * s.height; ++k) {
    // The text colour RGB(0x12, 0x34, 0x56) is the COLORREF 0x00563412, but a 32-bit DIB pixel
    // keeps red above green above blue, so it is stored as 0x00123456.
    if (s.pixels[k] == 0x00123456u) {
      ++glyph;
    } else if (s.pixels[k] != 0x00777777u) {
      ++other;
    }
  }
  Line("TextOutA: %d, glyph pixels %s, pixels of another colour %s", drawn,
       glyph > 0 ? "some" : "none", other > 0 ? "some" : "none");
  // The count of 3 stops inside the double-byte character: "A", "b" and the first of its two
  // bytes. The position is far enough out that nothing can reach the surface.
  Line("TextOutA past the surface: %d", TextOutA(s.dc, 1000000000, -1000000000, text, 3));
  Line("TextOutA of no bytes: %d", TextOutA(s.dc, 0, 0, text, 0));
  Line("TextOutA of no bytes from NULL: %d", TextOutA(s.dc, 0, 0, nullptr, 0));
}

// Handles that name nothing, or something of another kind, in every call
// the program makes: each gets the failure result and nothing is drawn.
void BadHandles() {
  Stale stale;
  probe::Surface s(2, 2, 0);
  // A live handle of the wrong kind, unlike the stale one: the lookup finds an object and has to
  // refuse it by its type.
  HDC wrongKindDc = reinterpret_cast<HDC>(s.bitmap);
  BITMAPINFO info = probe::Info32(1, -1);
  uint32_t pixel = 0x00ABCDEF;
  RECT r = {0, 0, 1, 1};
  struct Dc {
    const char* name;
    HDC dc;
  };
  const Dc dcs[] = {{"stale DC", stale.dc}, {"bitmap as DC", wrongKindDc}, {"NULL DC", nullptr}};
  for (const Dc& d : dcs) {
    // The marker is set anew for each DC, so "written" means that this very MoveToEx touched the
    // point despite its bad DC.
    POINT at = {-7, -7};
    Line("%s: FillRect %d", d.name,
         FillRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    BOOL moved = MoveToEx(d.dc, 0, 0, &at);
    Line("%s: MoveToEx %d, point %s", d.name, moved,
         at.x == -7 && at.y == -7 ? "untouched" : "written");
    Line("%s: LineTo %d", d.name, LineTo(d.dc, 1, 1));
    Line("%s: SetTextColor %08lx", d.name, static_cast<unsigned long>(SetTextColor(d.dc, 0)));
    Line("%s: SetBkMode %d", d.name, SetBkMode(d.dc, TRANSPARENT));
    Line("%s: TextOutA %d", d.name, TextOutA(d.dc, 0, 0, "A", 1));
    Line("%s: SetDIBitsToDevice %d", d.name,
         SetDIBitsToDevice(d.dc, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS));
    Line("%s: SetPixel %08lx", d.name, static_cast<unsigned long>(SetPixel(d.dc, 0, 0, 0)));
    Line("%s: GetPixel %08lx", d.name, static_cast<unsigned long>(GetPixel(d.dc, 0, 0)));
    // The bitmap argument is a good one, so the DC is the only thing wrong with the call.
    Line("%s: GetDIBits %d", d.name,
         GetDIBits(d.dc, s.bitmap, 0, 1, &pixel, &info, DIB_RGB_COLORS));
    Line("%s: SelectObject %s", d.name, Handle(SelectObject(d.dc, GetStockObject(BLACK_PEN))));
    // For "bitmap as DC" this passes the handle of the surface's own bitmap. The NULL DC round and
    // the final hash still use that bitmap, so it must survive the call.
    Line("%s: DeleteDC %d", d.name, DeleteDC(d.dc));
    Line("%s: ReleaseDC %d", d.name, ReleaseDC(nullptr, d.dc));
  }
  Line("CreateCompatibleDC(stale DC): %s", Handle(CreateCompatibleDC(stale.dc)));

  // A live DC, made to be passed where a pen, brush or bitmap is expected.
  HDC spare = CreateCompatibleDC(nullptr);
  struct Object {
    const char* name;
    HGDIOBJ object;
  };
  const Object objects[] = {{"stale bitmap", stale.bitmap},
                            {"stale pen", stale.pen},
                            {"stale brush", stale.brush},
                            {"DC as object", spare},
                            {"NULL object", nullptr}};
  for (const Object& o : objects) {
    BITMAP d;
    Line("%s: SelectObject %s", o.name, Handle(SelectObject(s.dc, o.object)));
    Line("%s: GetObjectA %d", o.name, GetObjectA(o.object, sizeof d, &d));
    Line("%s: GetDIBits %d", o.name,
         GetDIBits(s.dc, static_cast<HBITMAP>(o.object), 0, 1, &pixel, &info, DIB_RGB_COLORS));
    Line("%s: DeleteObject %d", o.name, DeleteObject(o.object));
  }
  // Tells whether DeleteObject in the loop above destroyed the DC or left it for DeleteDC to free.
  Line("DeleteDC of the DC given to DeleteObject: %d", DeleteDC(spare));
  Line("FillRect with a stale brush: %d", FillRect(s.dc, &r, stale.brush));
  Line("FillRect with a bitmap as brush: %d",
       FillRect(s.dc, &r, reinterpret_cast<HBRUSH>(s.bitmap)));
  // Covers the whole 2 x 2 surface, which started as zeros and was the target or the source of
  // many calls above. A refused call that drew anyway shows here.
  Line("pixels after: %016" PRIx64, s.Hash());
}

}  // namespace

// No handle passes from one function to the next; each makes the surfaces it draws on. Their order
// fixes the order of the printed lines, so moving a call changes the output even if each result
// stays the same.
int main() {
  StockObjects();
  DeviceContexts();
  Fills();
  Pixels();
  SetDibitsToDevice();
  GetDibits();
  DibSections();
  Text();
  BadHandles();
  return 0;
}
