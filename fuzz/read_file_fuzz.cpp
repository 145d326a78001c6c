// libFuzzer target: every byte sequence is a valid price file. The reader
// must neither crash, read out of bounds, leak nor hang on any of them, and
// must never write to the file it reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "market/price_series.h"

namespace {

std::string TempPath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/quorvane_fuzz_" + std::to_string(getpid()) +
         ".tsv";
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool SameContent(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string content;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content.size() == size && (size == 0 || std::memcmp(content.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = TempPath();
  if (!WriteAll(path, data, size)) return 0;

  CPriceSeries series;
  if (!series.ReadFile(path.c_str())) std::abort();  // the file exists and opens
  // Every bar must be reachable and every query answerable.
  for (int32_t i = 0; i <= series.LastIndex(); ++i)
    if (series.GetBar(i) == nullptr) std::abort();
  (void)series.LowestLow();
  (void)series.HighestHigh();
  (void)series.MovingAverage(series.LastIndex(), 5);

  if (!SameContent(path, data, size)) std::abort();
  return 0;
}
