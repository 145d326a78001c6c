// The exact arithmetic of one-pixel lines, with no pixels and no platform.
//
// A line runs `major` steps along its major axis (the one with the larger
// extent) and `minor` (0 <= minor <= major) along the other. Step i, for
// 0 <= i < major, sets the pixel whose minor offset is i * minor / major
// rounded to the nearest integer. Products of two extents need more than 64
// bits, so the set-up computes in Wide; the stepping itself stays in 64.
#pragma once

#include "linemath/wide_int.h"

#include <cstdint>

namespace linemath {

// The compiler's own 128-bit type where it has one, CWideInt elsewhere.
#ifdef __SIZEOF_INT128__
using Wide = __int128;
#else
using Wide = CWideInt;
#endif

// a / b rounded up, for b > 0, whatever the sign of a.
Wide CeilDiv(Wide a, Wide b);

// Where a step lies exactly midway between two minor offsets (a tie), the
// rounding goes down, to the smaller offset, or up, to the larger one.
enum class Tie { kDown, kUp };

// Windows' rule: a tie sets the pixel with the smaller minor coordinate,
// whichever way the line runs; that is the smaller offset when the minor
// coordinate grows along the line (minorSign > 0) and the larger one when
// it shrinks.
Tie PlatformTie(int minorSign);

// An inclusive range of steps or offsets; empty when first > last.
struct Range {
  int64_t first;
  int64_t last;
};

// The offsets k >= 0 for which start + sign * k (sign +1 or -1) lies in
// [0, size).
Range OffsetsInside(int64_t start, int sign, int64_t size);

// The minor offset of step i >= 0 and the state an incremental stepper
// carries from there: offset = floor((2 i minor + major - t) / (2 major))
// with t = 1 for Tie::kDown and 0 for Tie::kUp, and remainder the rest of
// that division, in [0, 2 major). Each further step adds 2 minor to the
// remainder and moves the offset on by one whenever it reaches 2 major.
// With Tie::kUp a remainder of 0 marks a tie.
struct Step {
  int64_t offset;
  int64_t remainder;
};
Step StepAt(int64_t i, int64_t major, int64_t minor, Tie tie);

// The first step whose minor offset is at least k, for minor > 0:
// ceil(((2k - 1) major + t) / (2 minor)). The offsets never decrease along
// the line, so the steps with offsets in [a, b] are those from
// FirstStepReaching(a) to FirstStepReaching(b + 1) - 1.
Wide FirstStepReaching(int64_t k, int64_t major, int64_t minor, Tie tie);

// The functions above for any wide type W: Wide, and in the tests CWideInt
// beside the compiler's type, which must give the same results.
namespace generic {

template <typename W>
W CeilDiv(W a, W b) {
  const W q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

template <typename W>
Step StepAt(int64_t i, int64_t major, int64_t minor, Tie tie) {
  const int64_t t = tie == Tie::kDown ? 1 : 0;
  const W twoMajor = W(2) * major;
  const W numerator = W(2) * i * minor + major - t;
  const W offset = numerator / twoMajor;
  return Step{static_cast<int64_t>(offset), static_cast<int64_t>(numerator - offset * twoMajor)};
}

template <typename W>
W FirstStepReaching(int64_t k, int64_t major, int64_t minor, Tie tie) {
  const int64_t t = tie == Tie::kDown ? 1 : 0;
  return CeilDiv(W(2 * k - 1) * major + t, W(2) * minor);
}

}  // namespace generic
}  // namespace linemath
