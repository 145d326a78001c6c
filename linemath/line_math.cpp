#include "linemath/line_math.h"

namespace linemath {

Wide CeilDiv(Wide a, Wide b) {
  const Wide q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

Tie PlatformTie(int minorSign) { return minorSign > 0 ? Tie::kDown : Tie::kUp; }

Range OffsetsInside(int64_t start, int sign, int64_t size) {
  Range r = sign > 0 ? Range{-start, size - 1 - start} : Range{start - (size - 1), start};
  if (r.first < 0) r.first = 0;
  return r;
}

Step StepAt(int64_t i, int64_t major, int64_t minor, Tie tie) {
  const int64_t t = tie == Tie::kDown ? 1 : 0;
  const Wide twoMajor = Wide(2) * major;
  const Wide numerator = Wide(2) * i * minor + major - t;
  const Wide offset = numerator / twoMajor;
  return Step{static_cast<int64_t>(offset), static_cast<int64_t>(numerator - offset * twoMajor)};
}

Wide FirstStepReaching(int64_t k, int64_t major, int64_t minor, Tie tie) {
  const int64_t t = tie == Tie::kDown ? 1 : 0;
  return CeilDiv(Wide(2 * k - 1) * major + t, Wide(2) * minor);
}

}  // namespace linemath
