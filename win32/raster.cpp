#include "win32/raster.h"

#include "linemath/line_math.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace w32 {
namespace raster {
namespace {

// Stores pixel in n consecutive pixels. Whole blocks go through fixed-size
// copies, which the compiler turns into wide stores even where it would not
// vectorise a plain loop of unknown length.
void FillPixels(uint32_t* out, int64_t n, uint32_t pixel) {
  const uint32_t block[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(out + i, block, sizeof block);
  for (; i < n; ++i) out[i] = pixel;
}

bool Overlaps(const void* a, size_t aBytes, const void* b, size_t bBytes) {
  auto pa = reinterpret_cast<uintptr_t>(a);
  auto pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + bBytes && pb < pa + aBytes;
}

}  // namespace

Surface MakeSurface(uint32_t* pixels, int width, int height, bool bottomUp) {
  Surface s;
  s.width = width;
  s.height = height;
  s.stride = bottomUp ? -static_cast<ptrdiff_t>(width) : width;
  s.top = bottomUp && height > 0 ? pixels + static_cast<ptrdiff_t>(height - 1) * width : pixels;
  return s;
}

ConstSurface MakeConstSurface(const uint32_t* pixels, int width, int height, bool bottomUp) {
  return AsConst(MakeSurface(const_cast<uint32_t*>(pixels), width, height, bottomUp));
}

ConstSurface AsConst(const Surface& s) { return ConstSurface{s.top, s.stride, s.width, s.height}; }

uint32_t PixelFromColorRef(uint32_t colorRef) {
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

uint32_t ColorRefFromPixel(uint32_t pixel) { return PixelFromColorRef(pixel); }

void FillRect(const Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint32_t pixel) {
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, s.width);
  bottom = std::min<int64_t>(bottom, s.height);
  if (left >= right || top >= bottom) return;
  for (int64_t y = top; y < bottom; ++y) FillPixels(s.Row(y) + left, right - left, pixel);
}

void DrawLine(const Surface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel) {
  if (s.width <= 0 || s.height <= 0) return;
  // Only the visible steps are visited, so that the work is bounded by the
  // visible pixels however far away the end points are.
  const linemath::Line line = linemath::LineBetween(x0, y0, x1, y1);
  const linemath::Tie tie = linemath::PlatformTie(line.minorSign);
  if (!line.xMajor) {
    linemath::StepThrough(line, linemath::VisibleSteps(line, s.height, s.width, tie), tie,
                          [&](int64_t y, int64_t x, bool) { s.Row(y)[x] = pixel; });
    return;
  }
  if (line.minor > 0) {
    linemath::StepThrough(line, linemath::VisibleSteps(line, s.width, s.height, tie), tie,
                          [&](int64_t x, int64_t y, bool) { s.Row(y)[x] = pixel; });
    return;
  }
  // Horizontal: the pixels from x0 towards x1, x1 itself left out; none
  // where the two are the same point.
  if (y0 < 0 || y0 >= s.height) return;
  int64_t from = line.majorSign > 0 ? x0 : int64_t(x1) + 1;
  int64_t to = line.majorSign > 0 ? int64_t(x1) : int64_t(x0) + 1;
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, s.width);
  if (from < to) FillPixels(s.Row(y0) + from, to - from, pixel);
}

bool CopyRect(const Surface& dst, int64_t dx, int64_t dy, const ConstSurface& src, int64_t sx,
              int64_t sy, int64_t w, int64_t h) {
  // Offsets (j, i) inside the block that land inside both views.
  int64_t j0 = std::max<int64_t>({0, -sx, -dx});
  int64_t j1 = std::min<int64_t>({w, int64_t(src.width) - sx, int64_t(dst.width) - dx});
  int64_t i0 = std::max<int64_t>({0, -sy, -dy});
  int64_t i1 = std::min<int64_t>({h, int64_t(src.height) - sy, int64_t(dst.height) - dy});
  if (j0 >= j1 || i0 >= i1) return true;
  const int64_t cols = j1 - j0;
  const int64_t rows = i1 - i0;

  ConstSurface from = src;
  int64_t fromX = sx + j0;
  int64_t fromY = sy + i0;
  std::unique_ptr<uint32_t[]> staging;
  // Rows of either view may run in either direction, so when the two blocks
  // share memory the source is staged first instead of ordering the copy.
  const uint32_t* srcFirst = std::min(src.Row(fromY), src.Row(fromY + rows - 1));
  const uint32_t* dstFirst = std::min(dst.Row(dy + i0), dst.Row(dy + i0 + rows - 1));
  size_t srcBytes = (std::abs(src.stride) * (rows - 1) + src.width) * sizeof(uint32_t);
  size_t dstBytes = (std::abs(dst.stride) * (rows - 1) + dst.width) * sizeof(uint32_t);
  if (Overlaps(srcFirst, srcBytes, dstFirst, dstBytes)) {
    staging.reset(new (std::nothrow) uint32_t[static_cast<size_t>(cols * rows)]);
    if (!staging) return false;
    for (int64_t i = 0; i < rows; ++i) {
      std::memcpy(&staging[static_cast<size_t>(i * cols)], src.Row(fromY + i) + fromX,
                  static_cast<size_t>(cols) * sizeof(uint32_t));
    }
    from = ConstSurface{staging.get(), static_cast<ptrdiff_t>(cols), static_cast<int>(cols),
                        static_cast<int>(rows)};
    fromX = 0;
    fromY = 0;
  }

  for (int64_t i = 0; i < rows; ++i) {
    std::memcpy(dst.Row(dy + i0 + i) + dx + j0, from.Row(fromY + i) + fromX,
                static_cast<size_t>(cols) * sizeof(uint32_t));
  }
  return true;
}

}  // namespace raster
}  // namespace w32
