// libFuzzer target: CCanvas::LoadFile on arbitrary bytes. Nothing may crash,
// read outside the file or leak. What loads must save and load again to the
// same pixels; what is refused must leave the canvas exactly as it was; the
// file read is never written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "canvas/canvas.h"

namespace {

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/quorvane_fuzz_" + std::to_string(getpid()) +
         "_" + name;
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

std::string ReadAll(const std::string& path) {
  std::string content;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return content;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

// What a canvas holds: its size, every raw pixel and its key.
struct SState {
  int width;
  int height;
  int32_t key;
  std::vector<uint32_t> pixels;

  bool operator==(const SState& o) const {
    return width == o.width && height == o.height && key == o.key && pixels == o.pixels;
  }
};

SState StateOf(const CCanvas& canvas) {
  SState state{canvas.GetWidth(), canvas.GetHeight(), canvas.GetKeyColor(), {}};
  for (int r = 0; r < state.height; ++r)
    for (int x = 0; x < state.width; ++x) state.pixels.push_back(canvas.GetRawPixel(x, r));
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("in.bmp");
  static const std::string saved = TempPath("saved.bmp");
  if (!WriteAll(input, data, size)) return 0;

  // A picture of its own, every pixel distinct with a fourth byte, and a key.
  CCanvas canvas;
  if (!canvas.Create(3, 2, 0)) std::abort();
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x) canvas.SetRawPixel(x, r, 0xA5000000u | uint32_t(r << 8 | x));
  canvas.SetKeyColor(0x123456);
  const SState before = StateOf(canvas);

  if (!canvas.LoadFile(input.c_str())) {
    if (!(StateOf(canvas) == before)) std::abort();
  } else {
    const SState loaded = StateOf(canvas);
    if (!canvas.SaveFile(saved.c_str())) std::abort();
    CCanvas again;
    if (!again.LoadFile(saved.c_str())) std::abort();
    const SState reloaded = StateOf(again);
    if (loaded.width != reloaded.width || loaded.height != reloaded.height ||
        loaded.pixels != reloaded.pixels)
      std::abort();
  }
  const std::string content = ReadAll(input);
  if (content.size() != size || (size > 0 && std::memcmp(content.data(), data, size) != 0))
    std::abort();
  return 0;
}
