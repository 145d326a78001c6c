/*
 * Instantiates the generic step arithmetic for Wide; the tie rule and the surface range need no
 * wide type.
 */
#include "linemath/line_math.h"

namespace linemath {

Wide CeilDiv(Wide a, Wide b) { return generic::CeilDiv(a, b); }

Tie PlatformTie(int minorSign) { return minorSign > 0 ? Tie::kDown : Tie::kUp; }

Range OffsetsInside(int64_t start, int sign, int64_t size) {
  Range r = sign > 0 ? Range{-start, size - 1 - start} : Range{start - (size - 1), start};
  // A line starting past the edge it runs towards keeps a negative last, so its range is empty:
  // start 12, sign 1, size 10 gives 0 to -3.
  if (r.first < 0) r.first = 0;
  return r;
}

Step StepAt(int64_t i, int64_t major, int64_t minor, Tie tie) {
  return generic::StepAt<Wide>(i, major, minor, tie);
}

Wide FirstStepReaching(int64_t k, int64_t major, int64_t minor, Tie tie) {
  return generic::FirstStepReaching<Wide>(k, major, minor, tie);
}

}  // namespace linemath
