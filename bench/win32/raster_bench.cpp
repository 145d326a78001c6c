// Line and fill rasterisation through the GDI calls, on the 500 x 400
// surface the chart uses. A line's cost should follow its visible pixels,
// not the distance of its end points.
#include "win32/win32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 400;

class Surface {
 public:
  Surface() {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kWidth;
    bmi.bmiHeader.biHeight = -kHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    m_hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits),
                                 nullptr, 0);
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
  }
  ~Surface() {
    SelectObject(m_hDC, m_hOld);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
  }
  HDC Dc() const { return m_hDC; }
  uint32_t* Bits() const { return m_pBits; }

 private:
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  HDC m_hDC = nullptr;
  uint32_t* m_pBits = nullptr;
};

void Line(benchmark::State& state, int x0, int y0, int x1, int y1) {
  Surface s;
  for (auto _ : state) {
    MoveToEx(s.Dc(), x0, y0, nullptr);
    LineTo(s.Dc(), x1, y1);
    benchmark::DoNotOptimize(s.Bits()[0]);
  }
}

// A sloped line above the surface, its end points d pixels away on each side.
void BM_LineOutside(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  Line(state, -d, -10, d, -10 - d / 3);
}
BENCHMARK(BM_LineOutside)->Arg(10)->Arg(1000)->Arg(1000000)->Arg(1000000000);

// A shallow line across the whole surface (500 visible pixels), its end
// points d pixels beyond the left and right edges.
void BM_LineAcross(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  Line(state, -d, 0, kWidth + d, kHeight - 1);
}
BENCHMARK(BM_LineAcross)->Arg(0)->Arg(1000)->Arg(1000000)->Arg(1000000000);

// 400 visible pixels either way.
void BM_LineDiagonalInside(benchmark::State& state) { Line(state, 0, 0, kHeight, kHeight); }
BENCHMARK(BM_LineDiagonalInside);
void BM_LineDiagonalFar(benchmark::State& state) {
  Line(state, -2000000000, -2000000000, 2000000000, 2000000000);
}
BENCHMARK(BM_LineDiagonalFar);

void BM_FillRectWholeSurface(benchmark::State& state) {
  Surface s;
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  RECT all = {0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(s.Dc(), &all, brush);
    benchmark::DoNotOptimize(s.Bits()[0]);
  }
  DeleteObject(brush);
}
BENCHMARK(BM_FillRectWholeSurface);

void BM_StdFillWholeSurface(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    std::fill(s.Bits(), s.Bits() + kWidth * kHeight, 0x00030201u);
    benchmark::DoNotOptimize(s.Bits()[0]);
  }
}
BENCHMARK(BM_StdFillWholeSurface);

// The chart's boxes: one horizontal line per row.
void BM_HorizontalLinesWholeSurface(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      MoveToEx(s.Dc(), 0, y, nullptr);
      LineTo(s.Dc(), kWidth, y);
    }
    benchmark::DoNotOptimize(s.Bits()[0]);
  }
}
BENCHMARK(BM_HorizontalLinesWholeSurface);

// The window paint: the whole surface copied to a device in one call.
void BM_SetDibitsToDeviceWholeSurface(benchmark::State& state) {
  Surface from;
  Surface to;
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kWidth;
  bmi.bmiHeader.biHeight = -kHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  for (auto _ : state) {
    SetDIBitsToDevice(to.Dc(), 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, from.Bits(), &bmi,
                      DIB_RGB_COLORS);
    benchmark::DoNotOptimize(to.Bits()[0]);
  }
}
BENCHMARK(BM_SetDibitsToDeviceWholeSurface);

void BM_MemcpyWholeSurface(benchmark::State& state) {
  Surface from;
  Surface to;
  for (auto _ : state) {
    std::memcpy(to.Bits(), from.Bits(), size_t(kWidth) * kHeight * 4);
    benchmark::DoNotOptimize(to.Bits()[0]);
  }
}
BENCHMARK(BM_MemcpyWholeSurface);

}  // namespace
