#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "tests/canvas/failing_new.h"
#include "tests/support/canvas_picture.h"

namespace {

// No colour: what a canvas whose Clear paints nothing has for background.
constexpr Color kNoBackground = 0xFFFFFFFFu;

// What a canvas shows and keeps: its size, every raw pixel, its key and the
// colour that Clear paints.
struct SState {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  int32_t key = -1;
  Color background = 0;
};

testing::AssertionResult Same(const SState& actual, const SState& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return testing::AssertionFailure() << actual.width << " x " << actual.height << " instead of "
                                       << expected.width << " x " << expected.height;
  }
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    if (actual.pixels[i] != expected.pixels[i]) {
      return testing::AssertionFailure()
             << "pixel " << i % actual.width << ", row " << i / actual.width << " is "
             << Hex(actual.pixels[i]) << " instead of " << Hex(expected.pixels[i]);
    }
  }
  if (actual.key != expected.key) {
    return testing::AssertionFailure()
           << "key " << Hex(actual.key) << " instead of " << Hex(expected.key);
  }
  if (actual.background != expected.background) {
    return testing::AssertionFailure()
           << "background " << Hex(actual.background) << " instead of " << Hex(expected.background);
  }
  return testing::AssertionSuccess();
}

// Reads the pixels and the key, then clears the canvas to see what its
// background brush paints: the canvas is not used afterwards.
SState StateOf(CCanvas& canvas) {
  SState state = {canvas.GetWidth(), canvas.GetHeight(), AllPixels(canvas), canvas.GetKeyColor(),
                  kNoBackground};
  if (canvas.Clear() != 0) state.background = canvas.GetColor(0, 0);
  return state;
}

// A 4 x 3 canvas of distinct pixels, a key and a green background.
void Prepare(CCanvas& canvas) {
  ASSERT_TRUE(canvas.Create(4, 3, 0));
  FillDistinct(canvas);
  canvas.SetKeyColor(0x123456);
  canvas.SetBackColor(0x00FF00);
}

struct SCanvasCase {
  const char* name;
  // Operations without a result either happen whole or not at all.
  bool hasResult;
  std::function<bool(CCanvas&)> run;
};

// Every allocation of an operation fails in turn, the first one first. A
// false result must leave the canvas exactly as it was; a true one, or an
// operation without a result that got past a failure, must give exactly
// what the operation gives when nothing fails.
void Sweep(const SCanvasCase& c) {
  SCOPED_TRACE(c.name);
  CCanvas clean;
  Prepare(clean);
  ASSERT_TRUE(c.run(clean));
  const SState expected = StateOf(clean);
  CCanvas untouched;
  Prepare(untouched);
  const SState before = StateOf(untouched);
  for (long failing = 0;; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    CCanvas canvas;
    Prepare(canvas);
    failing_new::FailAfter(failing);
    const bool result = c.run(canvas);
    const bool failed = failing_new::allocationsBeforeFailure < 0;
    failing_new::Disarm();
    const SState after = StateOf(canvas);
    if (!failed) {
      EXPECT_TRUE(result);
      EXPECT_TRUE(Same(after, expected));
      return;
    }
    if (!c.hasResult) {
      EXPECT_TRUE(Same(after, before) || Same(after, expected));
    } else if (result) {
      EXPECT_TRUE(Same(after, expected));
    } else {
      EXPECT_TRUE(Same(after, before));
    }
  }
}

TEST(CCanvasAllocationTest, OperationsThatRunOutOfMemoryLeaveTheCanvasAsItWas) {
  CCanvas source;
  Prepare(source);
  source.SetRawPixel(1, 1, 0xFF00FF00u);
  source.SetBackColor(0x0000FF);
  source.SetKeyColor(-1);
  const std::string bmp = testing::TempDir() + "canvas_oom_" + std::to_string(getpid()) + ".bmp";
  ASSERT_TRUE(source.SaveFile(bmp.c_str()));

  const SCanvasCase cases[] = {
      // A line whose pen cannot be made would be drawn with the pen the DC
      // holds, in another colour.
      {"DrawLine", true, [](CCanvas& c) { return c.DrawLine(0, 0, 3, 2, 0x0000FF); }},
      {"SetBackColor", false,
       [](CCanvas& c) {
         c.SetBackColor(0xFF0000);
         return true;
       }},
      {"Create of another size", true, [](CCanvas& c) { return c.Create(5, 2, 0x808080); }},
      {"CopyFrom", true, [&source](CCanvas& c) { return c.CopyFrom(&source); }},
      {"LoadFile", true, [&bmp](CCanvas& c) { return c.LoadFile(bmp.c_str()); }},
  };
  for (const SCanvasCase& c : cases) Sweep(c);
  std::remove(bmp.c_str());
}

}  // namespace
