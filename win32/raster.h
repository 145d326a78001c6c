// Rasterisation of the layer's GDI: plain functions over a view of 32-bit
// pixels, with no handles and no device context.
//
// Pixels are 0x00RRGGBB (in memory: blue, green, red, a fourth byte that is
// no colour channel). Row 0 of a view is the top row of the image; a view's
// stride may be negative, which is how bottom-up storage is seen top-down.
// Rectangles are half-open: left and top inclusive, right and bottom
// exclusive. Every operation clips to the view and writes nothing outside it;
// coordinates are 64-bit, so callers may pass values far outside the view.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w32 {
namespace raster {

struct Surface {
  uint32_t* top = nullptr;  // first pixel of row 0
  ptrdiff_t stride = 0;     // pixels from one row to the next
  int width = 0;
  int height = 0;

  uint32_t* Row(int64_t y) const { return top + y * stride; }
};

struct ConstSurface {
  const uint32_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;

  const uint32_t* Row(int64_t y) const { return top + y * stride; }
};

// A view of width x height pixels stored top-down (bottomUp false) or
// bottom-up, rows width pixels apart with no gap.
Surface MakeSurface(uint32_t* pixels, int width, int height, bool bottomUp);
ConstSurface MakeConstSurface(const uint32_t* pixels, int width, int height, bool bottomUp);
ConstSurface AsConst(const Surface& s);

// COLORREF 0x00BBGGRR to pixel 0x00RRGGBB and back; the top byte is dropped.
uint32_t PixelFromColorRef(uint32_t colorRef);
uint32_t ColorRefFromPixel(uint32_t pixel);

// Fills [left, right) x [top, bottom); an empty or inverted rectangle fills nothing.
void FillRect(const Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint32_t pixel);

// A one-pixel line from (x0, y0) up to but not including (x1, y1). Along the
// major axis (the one with the larger extent) step i = 0 .. n - 1 sets the
// pixel whose minor offset is i * minor / n rounded to the nearest integer.
// At an exact midpoint tie Windows picks the pixel with the smaller minor
// coordinate, whichever way the line runs: the upper one (smaller y) when x
// is the major axis, the left one (smaller x) when y is; so does this. That
// is the pixel set of the incremental (Bresenham) stepper; here the state at
// the first visible step is computed directly, so the work is bounded by the
// visible pixels however far away the end points are.
void DrawLine(const Surface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel);

// Copies the w x h block whose top-left pixel is (sx, sy) in src to (dx, dy)
// in dst, clipped to both views; the fourth byte of every copied pixel is
// stored as 0. The two views may share memory; then the source is staged in
// a copy, and false means that copy could not be allocated.
bool CopyRect(const Surface& dst, int64_t dx, int64_t dy, const ConstSurface& src, int64_t sx,
              int64_t sy, int64_t w, int64_t h);

}  // namespace raster
}  // namespace w32
