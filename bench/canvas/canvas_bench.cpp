// The canvas's bulk operations against the plain memory and file work they
// stand for: std::fill of the same pixels, one fwrite or fread of the same
// bytes. Compare the figures of one run.
#include "canvas/canvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 400;
constexpr int kBigSide = 4000;

void StdFill500x400(benchmark::State& state) {
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  uint32_t fill = 0x00FFFFFF;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), fill);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    fill ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(StdFill500x400);

void Clear500x400(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  canvas.SetBackColor(0x00FFFFFF);
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.Clear());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(Clear500x400);

// The same size again: the surface stays and is refilled.
void CreateFill500x400(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  Color fill = 0x00FFFFFF;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.Create(kWidth, kHeight, fill));
    benchmark::ClobberMemory();
    fill ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(CreateFill500x400);

// Alternating heights: every call makes a new DIB section and memory DC.
void CreateFillNewSurface500x400(benchmark::State& state) {
  CCanvas canvas;
  int height = kHeight;
  for (auto _ : state) {
    height = height == kHeight ? kHeight + 1 : kHeight;
    benchmark::DoNotOptimize(canvas.Create(kWidth, height, 0x00FFFFFF));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(CreateFillNewSurface500x400);

void FillBox500x400(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  Color c = 0x000000FF;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.FillBox(0, 0, kWidth, kHeight, c));
    benchmark::ClobberMemory();
    c ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(FillBox500x400);

// Rows far off the surface are skipped: the same work as the box above.
void FillBoxFarRows500x400(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  Color c = 0x000000FF;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.FillBox(0, -1000000000, kWidth, INT32_MAX, c));
    benchmark::ClobberMemory();
    c ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(FillBoxFarRows500x400);

// A diagonal between end points two billion pixels away: 400 pixels set.
void DrawLineFarDiagonal(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        canvas.DrawLine(-2000000000, -2000000000, 2000000000, 2000000000, 0x00FF0000));
  }
}
BENCHMARK(DrawLineFarDiagonal);

// A line from so far below that its memory rows exceed the int range,
// crossing the whole surface.
void DrawLineBeyondIntRows(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        canvas.DrawLine(250 - (1 << 30), INT32_MIN, 250, kHeight - 1, 0x00FF0000));
  }
}
BENCHMARK(DrawLineBeyondIntRows);

// Lines that pass beside the surface with end points range(0) pixels away:
// the cost must not depend on that distance.
void DrawLineOutsideShallow(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  const int d = int(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.DrawLine(-d, -3, kWidth + d, -1, 0x00FF0000));
  }
}
BENCHMARK(DrawLineOutsideShallow)->Arg(10)->Arg(1000000000);

void DrawLineOutsideSteep(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  const int d = int(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.DrawLine(-3, -d, -1, kHeight + d, 0x00FF0000));
  }
}
BENCHMARK(DrawLineOutsideSteep)->Arg(10)->Arg(1000000000);

void DrawLineOutsideDiagonal(benchmark::State& state) {
  CCanvas canvas;
  canvas.Create(kWidth, kHeight, 0);
  const int d = int(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.DrawLine(-d - 1000, -d, d, d + 1000, 0x00FF0000));
  }
}
BENCHMARK(DrawLineOutsideDiagonal)->Arg(10)->Arg(1000000000);

std::string BenchPath(const char* name) {
  return std::string("/tmp/quorvane_canvas_bench_") + name;
}

uint64_t BmpBytes() {
  return 54 + uint64_t(kBigSide) * 3 * kBigSide;  // 12000 bytes a row, no padding
}

void FwriteBmpBytes(benchmark::State& state) {
  const std::string path = BenchPath("fwrite.bin");
  std::vector<char> bytes(BmpBytes(), 7);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(FwriteBmpBytes)->Unit(benchmark::kMillisecond);

void SaveFile4000x4000(benchmark::State& state) {
  const std::string path = BenchPath("save.bmp");
  CCanvas canvas;
  canvas.Create(kBigSide, kBigSide, 0x00336699);
  for (auto _ : state) {
    if (!canvas.SaveFile(path.c_str())) {
      state.SkipWithError("SaveFile failed");
      break;
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations() * BmpBytes()));
}
BENCHMARK(SaveFile4000x4000)->Unit(benchmark::kMillisecond);

void FreadBmpBytes(benchmark::State& state) {
  const std::string path = BenchPath("fread.bin");
  std::vector<char> bytes(BmpBytes(), 7);
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(FreadBmpBytes)->Unit(benchmark::kMillisecond);

// As above, but with the buffer obtained for each read, as a reader of a
// file of unknown size must.
void FreadBmpBytesFreshBuffer(benchmark::State& state) {
  const std::string path = BenchPath("fread_fresh.bin");
  const size_t size = size_t(BmpBytes());
  {
    std::vector<char> bytes(size, 7);
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    char* bytes = new char[size];
    benchmark::DoNotOptimize(std::fread(bytes, 1, size, file));
    std::fclose(file);
    delete[] bytes;
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations() * size));
}
BENCHMARK(FreadBmpBytesFreshBuffer)->Unit(benchmark::kMillisecond);

void LoadFile4000x4000(benchmark::State& state) {
  const std::string path = BenchPath("load.bmp");
  CCanvas source;
  source.Create(kBigSide, kBigSide, 0x00336699);
  source.SaveFile(path.c_str());
  CCanvas canvas;
  for (auto _ : state) {
    if (!canvas.LoadFile(path.c_str())) {
      state.SkipWithError("LoadFile failed");
      break;
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations() * BmpBytes()));
}
BENCHMARK(LoadFile4000x4000)->Unit(benchmark::kMillisecond);

}  // namespace
