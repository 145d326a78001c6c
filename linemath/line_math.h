// The exact arithmetic of one-pixel lines and their stepping, with no pixels
// and no platform: the caller says what a step sets.
//
// A line runs `major` steps along its major axis (the one with the larger
// extent) and `minor` (0 <= minor <= major) along the other. Step i, for
// 0 <= i < major, sets the pixel whose minor offset is i * minor / major
// rounded to the nearest integer. Products of two extents need more than 64
// bits, so the set-up computes in Wide; the stepping itself stays in 64.
#pragma once

#include "linemath/wide_int.h"

#include <algorithm>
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

// A line placed on a surface, in the terms above: step i, for 0 <= i < major,
// sets the pixel whose major coordinate is majorStart + majorSign * i and
// whose minor coordinate is minorStart + minorSign * offset(i). The signs
// are +1 or -1; 0 <= minor <= major and major > 0.
struct Line {
  bool xMajor;
  int64_t majorStart;
  int majorSign;
  int64_t major;
  int64_t minorStart;
  int minorSign;
  int64_t minor;
};

// The line from (x0, y0) up to but not including (x1, y1). x is its major
// axis where the extents are equal; two equal points give a line of no
// steps (major 0), which the functions below do not take. Coordinates lie
// within +-2^61, so that twice an extent fits in 64 bits.
inline Line LineBetween(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// The steps of line whose pixels lie on a surface of majorSize x minorSize
// pixels ([0, size) on each axis), with ties rounded as tie says. They form
// one range, since the offsets never decrease along the line; it is found
// from the surface's edges, so its cost does not depend on the line's length.
[[gnu::always_inline]] inline Range VisibleSteps(const Line& line, int64_t majorSize,
                                                 int64_t minorSize, Tie tie);

// The steps whose pixels lie on the surface for one rounding of a tie or the
// other: for a caller that leaves the ties to someone else's rule.
[[gnu::always_inline]] inline Range VisibleStepsEitherTie(const Line& line, int64_t majorSize,
                                                          int64_t minorSize);

// Calls plot(u, v, tied) for each step in steps (a part of [0, major)), in
// order along the line, with the major and minor coordinates u and v of its
// pixel, ties rounded as tie says. tied tells that the line passes exactly
// midway between v and the pixel beside it on the minor axis. Only the first
// step's state is computed exactly; each further one costs a few additions.
template <typename Plot>
void StepThrough(const Line& line, Range steps, Tie tie, Plot plot);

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

// What follows is inline, and the visible steps always so, as the
// rasteriser's lines are short and many: a line that misses the surface
// costs a few comparisons, and one that meets it no call before its loop.
inline Line LineBetween(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = x1 >= x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 >= y0 ? y1 - y0 : y0 - y1;
  const int sx = x1 >= x0 ? 1 : -1;
  const int sy = y1 >= y0 ? 1 : -1;
  if (dx >= dy) return Line{true, x0, sx, dx, y0, sy, dy};
  return Line{false, y0, sy, dy, x0, sx, dx};
}

namespace detail {

// The steps whose offsets reach the surface's first minor offset when a tie
// rounds as lowTie says, and do not pass its last when it rounds as highTie
// says.
[[gnu::always_inline]] inline Range StepsReaching(const Line& line, int64_t majorSize,
                                                  int64_t minorSize, Tie lowTie, Tie highTie) {
  const Range along = OffsetsInside(line.majorStart, line.majorSign, majorSize);
  const Range steps{along.first, std::min(line.major - 1, along.last)};
  if (steps.first > steps.last) return steps;
  const Range across = OffsetsInside(line.minorStart, line.minorSign, minorSize);
  const int64_t lowOffset = across.first;
  const int64_t highOffset = std::min(across.last, line.minor);
  if (lowOffset > highOffset) return Range{0, -1};
  if (line.minor == 0) return steps;
  // Both offsets lie in [0, minor], so the steps that reach them lie within
  // about 1.5 major of the start, well inside 64 bits.
  const int64_t first =
      static_cast<int64_t>(FirstStepReaching(lowOffset, line.major, line.minor, lowTie));
  const int64_t next =
      static_cast<int64_t>(FirstStepReaching(highOffset + 1, line.major, line.minor, highTie));
  return Range{std::max(steps.first, first), std::min(steps.last, next - 1)};
}

}  // namespace detail

inline Range VisibleSteps(const Line& line, int64_t majorSize, int64_t minorSize, Tie tie) {
  return detail::StepsReaching(line, majorSize, minorSize, tie, tie);
}

inline Range VisibleStepsEitherTie(const Line& line, int64_t majorSize, int64_t minorSize) {
  return detail::StepsReaching(line, majorSize, minorSize, Tie::kUp, Tie::kDown);
}

template <typename Plot>
void StepThrough(const Line& line, Range steps, Tie tie, Plot plot) {
  if (steps.first > steps.last) return;
  // Copies, which plot's stores cannot change, so that they stay in
  // registers: an int may share memory with the unsigned pixels it writes.
  const int64_t majorSign = line.majorSign;
  const int64_t minorSign = line.minorSign;
  const int64_t twoMajor = 2 * line.major;
  const int64_t twoMinor = 2 * line.minor;
  // Rounded up, a tie leaves no remainder; rounded down, the most there is.
  const int64_t tiedRemainder = tie == Tie::kUp ? 0 : twoMajor - 1;
  const Step start = StepAt(steps.first, line.major, line.minor, tie);
  int64_t remainder = start.remainder;
  int64_t u = line.majorStart + majorSign * steps.first;
  int64_t v = line.minorStart + minorSign * start.offset;
  for (int64_t i = steps.first; i <= steps.last; ++i) {
    plot(u, v, remainder == tiedRemainder);
    u += majorSign;
    remainder += twoMinor;
    const bool minorStep = remainder >= twoMajor;
    remainder -= minorStep ? twoMajor : 0;
    v += minorStep ? minorSign : 0;
  }
}

}  // namespace linemath
