#include "linemath/line_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using linemath::Tie;
using linemath::Wide;

std::string Text(Wide v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  for (; v != 0; v /= 10) digits.insert(digits.begin(), char('0' + (negative ? -(v % 10) : v % 10)));
  return negative ? "-" + digits : digits;
}

TEST(LineMathTest, CeilingDivisionRoundsUpForEitherSign) {
  const Wide big = Wide(1) << 70;
  const struct {
    Wide a, b, ceil;
  } cases[] = {
      {7, 2, 4},
      {-7, 2, -3},
      {6, 3, 2},
      {-6, 3, -2},
      {0, 5, 0},
      {-1, Wide(1) << 40, 0},
      {1, Wide(1) << 40, 1},
      {-(big + 1), 2, -(big / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.a) + " / " + Text(c.b));
    EXPECT_EQ(Text(linemath::CeilDiv(c.a, c.b)), Text(c.ceil));
  }
}

TEST(LineMathTest, ATieGoesToTheSmallerMinorCoordinateOnTheGivenSide) {
  EXPECT_EQ(linemath::PlatformTie(1), Tie::kDown);
  EXPECT_EQ(linemath::PlatformTie(-1), Tie::kUp);
  // Slope 1/4: step 2 lies exactly midway between offsets 0 and 1, step 1
  // and step 3 do not.
  const struct {
    int64_t i, major, minor;
    Tie tie;
    int64_t offset, remainder;
  } cases[] = {
      {2, 4, 1, Tie::kDown, 0, 7},
      {2, 4, 1, Tie::kUp, 1, 0},
      {1, 4, 1, Tie::kDown, 0, 5},
      {1, 4, 1, Tie::kUp, 0, 6},
      {3, 4, 1, Tie::kDown, 1, 1},
      {3, 4, 1, Tie::kUp, 1, 2},
      // A diagonal never ties; steps far along keep their exact state.
      {5, 5, 5, Tie::kDown, 5, 4},
      {int64_t(1) << 33, int64_t(1) << 34, 1, Tie::kUp, 1, 0},
      {int64_t(1) << 33, int64_t(1) << 34, 1, Tie::kDown, 0, (int64_t(1) << 35) - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.i << " of " << c.minor << "/" << c.major
                                    << (c.tie == Tie::kDown ? " down" : " up"));
    const linemath::Step step = linemath::StepAt(c.i, c.major, c.minor, c.tie);
    EXPECT_EQ(step.offset, c.offset);
    EXPECT_EQ(step.remainder, c.remainder);
  }
}

// FirstStepReaching inverts the stepping: it names the first step whose
// offset, as StepAt rounds it, is at least k.
TEST(LineMathTest, FirstStepReachingIsTheFirstStepAtOrBeyondAnOffset) {
  for (Tie tie : {Tie::kDown, Tie::kUp}) {
    for (int64_t major = 1; major <= 9; ++major) {
      for (int64_t minor = 1; minor <= major; ++minor) {
        for (int64_t k = -2; k <= minor + 1; ++k) {
          SCOPED_TRACE(testing::Message() << "offset " << k << " of " << minor << "/" << major
                                          << (tie == Tie::kDown ? " down" : " up"));
          int64_t first = 0;
          while (first < 2 * major && linemath::StepAt(first, major, minor, tie).offset < k) ++first;
          const Wide reached = linemath::FirstStepReaching(k, major, minor, tie);
          EXPECT_EQ(Text(reached < 0 ? 0 : reached), Text(first));
        }
      }
    }
  }
  // Slope 1/4 reaches offset 1 at step 3 when the tie at step 2 rounds down.
  EXPECT_EQ(Text(linemath::FirstStepReaching(1, 4, 1, Tie::kDown)), "3");
  EXPECT_EQ(Text(linemath::FirstStepReaching(1, 4, 1, Tie::kUp)), "2");
}

TEST(LineMathTest, OffsetsInsideCountFromTheStartInItsDirection) {
  const struct {
    int64_t start;
    int sign;
    int64_t size, first, last;
  } cases[] = {
      {2, 1, 5, 0, 2},      // from inside, forwards
      {2, -1, 5, 0, 2},     // from inside, backwards
      {-3, 1, 5, 3, 7},     // from before the start
      {7, -1, 5, 3, 7},     // from beyond the end
      {9, 1, 5, 0, -5},     // beyond the end, moving away: empty
      {-1, -1, 5, 0, -1},   // before the start, moving away: empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.sign > 0 ? " forwards" : " backwards"));
    const linemath::Range r = linemath::OffsetsInside(c.start, c.sign, c.size);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
}

}  // namespace
