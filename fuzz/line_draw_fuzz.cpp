// libFuzzer target: lines with arbitrary end points, near the surface, far
// from it and next to the 32-bit limits, drawn by the layer's rasteriser and
// by CCanvas::DrawLine on a small surface. Both must set exactly the pixels
// of the shared reference and write nothing outside the surface. The line
// maths of the set-up must give the same with the portable wide type as
// with the compiler's, which the 32-bit targets lack.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "canvas/canvas.h"
#include "linemath/line_math.h"
#include "tests/support/line_reference.h"
#include "win32/raster.h"

namespace {

constexpr uint32_t kInk = 0x00C0FFEE;
constexpr uint32_t kPaper = 0x5A5A5A5A;
constexpr uint32_t kGuard = 0xDEADBEEF;

// Lines of a longer major extent are checked against the reference's rule
// rather than its pixel-by-pixel stepper, which would take that many steps.
constexpr int64_t kLongestStepped = 1 << 14;

// A coordinate for a surface of `size` pixels: near it, anywhere, or next to
// one of the 32-bit limits.
int32_t Coordinate(FuzzedDataProvider& in, int size) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange(-64, size + 64);
    case 1:
      return in.ConsumeIntegral<int32_t>();
    case 2:
      return INT32_MIN + in.ConsumeIntegralInRange(0, 64);
    default:
      return INT32_MAX - in.ConsumeIntegralInRange(0, 64);
  }
}

std::vector<uint32_t> Reference(int width, int height, int64_t x0, int64_t y0, int64_t x1,
                                int64_t y1) {
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  if ((dx > dy ? dx : dy) <= kLongestStepped) {
    return line_reference::Stepped(width, height, x0, y0, x1, y1, kInk, kPaper);
  }
  return line_reference::Evaluated(width, height, x0, y0, x1, y1, kInk, kPaper);
}

// The rasteriser on a view inside a larger buffer, whose frame of guard
// pixels must stay as it was; the view's rows top-down or bottom-up.
void CheckRaster(int width, int height, bool bottomUp, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1) {
  const int stride = width + 2;
  std::vector<uint32_t> buffer(size_t(stride) * (height + 2), kGuard);
  uint32_t* first = buffer.data() + stride + 1;
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) first[r * stride + x] = kPaper;
  }
  w32::raster::Surface view;
  view.width = width;
  view.height = height;
  view.stride = bottomUp ? -stride : stride;
  view.top = bottomUp ? first + (height - 1) * stride : first;
  w32::raster::DrawLine(view, x0, y0, x1, y1, kInk);

  const std::vector<uint32_t> expected = Reference(width, height, x0, y0, x1, y1);
  for (int r = -1; r <= height; ++r) {
    for (int x = -1; x <= width; ++x) {
      const bool inside = r >= 0 && r < height && x >= 0 && x < width;
      const uint32_t want = inside ? expected[size_t(r) * width + x] : kGuard;
      if (view.Row(r)[x] != want) std::abort();
    }
  }
}

// The canvas takes y upwards from the bottom row: memory row height - 1 - y.
void CheckCanvas(CCanvas& canvas, int width, int height, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1) {
  if (!canvas.Create(width, height, kPaper)) std::abort();
  const bool drawn = canvas.DrawLine(x0, y0, x1, y1, kInk);
  if (drawn != (x0 != x1 || y0 != y1)) std::abort();
  const int64_t r0 = int64_t(height) - 1 - y0;
  const int64_t r1 = int64_t(height) - 1 - y1;
  const std::vector<uint32_t> expected = Reference(width, height, x0, r0, x1, r1);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      if (canvas.GetRawPixel(x, r) != expected[size_t(r) * width + x]) std::abort();
    }
  }
}

// The set-up of the line's stepping at a step and an offset of the input's
// choice, anywhere along the line and beyond its ends.
void CheckLineMaths(FuzzedDataProvider& in, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  namespace generic = linemath::generic;
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int64_t major = dx > dy ? dx : dy;
  const int64_t minor = dx > dy ? dy : dx;
  if (major == 0) return;
  const int64_t i = in.ConsumeIntegralInRange<int64_t>(0, major - 1);
  const int64_t k = in.ConsumeIntegralInRange<int64_t>(-2, minor + 2);
  for (linemath::Tie tie : {linemath::Tie::kDown, linemath::Tie::kUp}) {
    const linemath::Step portable = generic::StepAt<linemath::CWideInt>(i, major, minor, tie);
    const linemath::Step native = generic::StepAt<__int128>(i, major, minor, tie);
    if (portable.offset != native.offset || portable.remainder != native.remainder) std::abort();
    if (minor == 0) continue;
    const int64_t reachedPortable =
        static_cast<int64_t>(generic::FirstStepReaching<linemath::CWideInt>(k, major, minor, tie));
    const int64_t reachedNative =
        static_cast<int64_t>(generic::FirstStepReaching<__int128>(k, major, minor, tie));
    if (reachedPortable != reachedNative) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CCanvas canvas;
  FuzzedDataProvider in(data, size);
  const int width = in.ConsumeIntegralInRange(1, 24);
  const int height = in.ConsumeIntegralInRange(1, 24);
  const bool bottomUp = in.ConsumeBool();
  const int32_t x0 = Coordinate(in, width);
  const int32_t y0 = Coordinate(in, height);
  const int32_t x1 = Coordinate(in, width);
  const int32_t y1 = Coordinate(in, height);
  CheckRaster(width, height, bottomUp, x0, y0, x1, y1);
  CheckCanvas(canvas, width, height, x0, y0, x1, y1);
  CheckLineMaths(in, x0, y0, x1, y1);
  return 0;
}
