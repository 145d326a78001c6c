// libFuzzer target: CCanvas::LoadFile on arbitrary bytes. Nothing may crash,
// read outside the file or leak. What loads must save and load again to the
// same pixels; what is refused must leave the canvas exactly as it was; the
// file read is never written.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "canvas/canvas.h"
#include "fuzz/scratch_file.h"

namespace {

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
  for (int r = 0; r < state.height; ++r) {
    for (int x = 0; x < state.width; ++x) state.pixels.push_back(canvas.GetRawPixel(x, r));
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = scratch_file::Path("in.bmp");
  static const std::string saved = scratch_file::Path("saved.bmp");
  if (!scratch_file::Write(input, data, size)) return 0;

  // A picture of its own, every pixel distinct with a fourth byte, and a key.
  CCanvas canvas;
  if (!canvas.Create(3, 2, 0)) std::abort();
  for (int r = 0; r < 2; ++r) {
    for (int x = 0; x < 3; ++x) canvas.SetRawPixel(x, r, 0xA5000000u | uint32_t(r << 8 | x));
  }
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
        loaded.pixels != reloaded.pixels) {
      std::abort();
    }
  }
  if (!scratch_file::Holds(input, data, size)) std::abort();
  return 0;
}
