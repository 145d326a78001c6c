// Shared by the end-to-end tests: running the real WinMain headless and
// checking what its window shows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "canvas/canvas.h"
#include "chart/candle_chart.h"
#include "market/price_series.h"
#include "tests/support/sketch.h"
#include "win32/testing.h"
#include "win32/win32.h"

namespace e2e {

constexpr uint32_t kGray = 0x808080;  // the class background, GRAY_BRUSH

inline int RunProgram() {
  return WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, const_cast<char*>(""),
                 SW_SHOWDEFAULT);
}

inline w32::testing::Framebuffer Client() {
  w32::testing::Framebuffer fb;
  EXPECT_TRUE(w32::testing::ReadFramebuffer(w32::testing::TargetWindow(), &fb));
  return fb;
}

// The client area shows the canvas at its top-left corner, pixel for pixel,
// and the gray background everywhere else. The framebuffer's fourth byte is
// no colour.
inline ::testing::AssertionResult ShowsCanvas(const w32::testing::Framebuffer& fb,
                                              const CCanvas& canvas) {
  if (fb.width == 0 || fb.height == 0) return ::testing::AssertionFailure() << "no client area";
  return sketch::SamePixels(
             fb.width, fb.height, [&](int x, int y) { return fb.At(x, y); },
             [&](int x, int y) {
               const bool inChart = x < canvas.GetWidth() && y < canvas.GetHeight();
               return inChart ? canvas.GetColor(x, y) : kGray;
             },
             0x00FFFFFFu)
         << " (the client area shows the " << canvas.GetWidth() << " x " << canvas.GetHeight()
         << " chart at its top-left corner, gray elsewhere)";
}

// The picture the chart view must show for a series or a file, drawn by a
// chart of its own.
class ExpectedChart : public CCandleChart {
 public:
  explicit ExpectedChart(const CPriceSeries& series) {
    Create(kChartWidth, kChartHeight, kChartWhite);
    SetSeries(&series);
    Draw();
  }
  explicit ExpectedChart(const std::string& path) : ExpectedChart(Read(path)) {}

 private:
  static CPriceSeries Read(const std::string& path) {
    CPriceSeries series;
    EXPECT_TRUE(series.ReadFile(path.c_str()));
    return series;
  }
};

// A price file of this many bars, rising and falling around the base price.
inline std::string Lines(int bars, double base) {
  std::string out;
  double close = base;
  for (int i = 0; i < bars; ++i) {
    double open = close;
    close = base + (i % 7) * 3.0 - (i % 3) * 4.0 + i * 0.5;
    double high = (open > close ? open : close) + 2.0;
    double low = (open < close ? open : close) - 2.5;
    out += "2024\t1\t" + std::to_string(i + 1) + "\t" + std::to_string(open) + "\t" +
           std::to_string(high) + "\t" + std::to_string(low) + "\t" + std::to_string(close) +
           "\r\n";
  }
  return out;
}

// A temporary file that is removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    static int counter = 0;
    // Test cases run in processes of their own, side by side.
    m_path = ::testing::TempDir() + "quorvane_e2e_" + std::to_string(getpid()) + "_" +
             std::to_string(counter++) + ".tsv";
    FILE* f = std::fopen(m_path.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
  }
  ~TempFile() { std::remove(m_path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace e2e
