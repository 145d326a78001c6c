// The part of a block of pixels that lands on a canvas, for the canvas's
// own sources.
#pragma once

#include <cstdint>

namespace canvas_internal {

// The indices [first, end) of a block's `count` columns (or rows), placed
// with its first at `offset`, that land on a surface `size` wide (or high):
// those i with 0 <= offset + i < size. Empty when first >= end. Worked out
// in 64 bits, where no sum of 32-bit offsets and sizes overflows.
struct SSpan {
  int64_t first;
  int64_t end;
};

inline SSpan SpanOnSurface(int64_t offset, int64_t count, int64_t size) {
  return {offset < 0 ? -offset : 0, count < size - offset ? count : size - offset};
}

}  // namespace canvas_internal
