#include "linemath/line_math.h"

#include "tests/support/line_reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

using linemath::CWideInt;
using linemath::Line;
using linemath::Range;
using linemath::Tie;

template <typename W>
std::string Text(W v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  for (; v != 0; v /= 10) {
    digits.insert(digits.begin(), char('0' + static_cast<int64_t>(negative ? -(v % 10) : v % 10)));
  }
  return negative ? "-" + digits : digits;
}

// The line maths for each wide type it may be built with: the portable one
// everywhere, and the compiler's own where there is one.
template <typename W>
class LineMathTest : public testing::Test {};
#ifdef __SIZEOF_INT128__
using WideTypes = testing::Types<CWideInt, __int128>;
#else
using WideTypes = testing::Types<CWideInt>;
#endif
class WideNames {
 public:
  template <typename W>
  static std::string GetName(int) {
    return std::is_same_v<W, CWideInt> ? "CWideInt" : "int128";
  }
};
TYPED_TEST_SUITE(LineMathTest, WideTypes, WideNames);

TYPED_TEST(LineMathTest, CeilingDivisionRoundsUpForEitherSign) {
  using W = TypeParam;
  const W big = W(1) << 70;
  const struct {
    W a, b, ceil;
  } cases[] = {
      {7, 2, 4},
      {-7, 2, -3},
      {6, 3, 2},
      {-6, 3, -2},
      {0, 5, 0},
      {-1, W(1) << 40, 0},
      {1, W(1) << 40, 1},
      {-(big + 1), 2, -(big / 2)},
      {big * 3 + 1, big, 4},
      {-(big * 3) - 1, big, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.a) + " / " + Text(c.b));
    EXPECT_EQ(Text(linemath::generic::CeilDiv(c.a, c.b)), Text(c.ceil));
  }
  EXPECT_EQ(Text(big), "1180591620717411303424");
  EXPECT_EQ(Text(-(big << 50) / 7), "-189889713683559410414829580040049225");
}

TYPED_TEST(LineMathTest, ATieGoesToTheSmallerMinorCoordinateOnTheGivenSide) {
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
      // Products beyond 64 bits: 2 i minor is about 2^93.
      {(int64_t(1) << 62) - 1, int64_t(1) << 62, (int64_t(1) << 30) + 1, Tie::kUp,
       (int64_t(1) << 30) + 1, (int64_t(1) << 62) - (int64_t(1) << 31) - 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.i << " of " << c.minor << "/" << c.major
                                    << (c.tie == Tie::kDown ? " down" : " up"));
    const linemath::Step step = linemath::generic::StepAt<TypeParam>(c.i, c.major, c.minor, c.tie);
    EXPECT_EQ(step.offset, c.offset);
    EXPECT_EQ(step.remainder, c.remainder);
  }
}

// FirstStepReaching inverts the stepping: it names the first step whose
// offset, as StepAt rounds it, is at least k.
TYPED_TEST(LineMathTest, FirstStepReachingIsTheFirstStepAtOrBeyondAnOffset) {
  using W = TypeParam;
  for (Tie tie : {Tie::kDown, Tie::kUp}) {
    for (int64_t major = 1; major <= 9; ++major) {
      for (int64_t minor = 1; minor <= major; ++minor) {
        for (int64_t k = -2; k <= minor + 1; ++k) {
          SCOPED_TRACE(testing::Message() << "offset " << k << " of " << minor << "/" << major
                                          << (tie == Tie::kDown ? " down" : " up"));
          int64_t first = 0;
          while (first < 2 * major &&
                 linemath::generic::StepAt<W>(first, major, minor, tie).offset < k) {
            ++first;
          }
          const W reached = linemath::generic::FirstStepReaching<W>(k, major, minor, tie);
          EXPECT_EQ(Text(reached < 0 ? W(0) : reached), Text(W(first)));
        }
      }
    }
  }
  // Slope 1/4 reaches offset 1 at step 3 when the tie at step 2 rounds down.
  EXPECT_EQ(Text(linemath::generic::FirstStepReaching<W>(1, 4, 1, Tie::kDown)), "3");
  EXPECT_EQ(Text(linemath::generic::FirstStepReaching<W>(1, 4, 1, Tie::kUp)), "2");
}

// The functions the layer and the canvas call are those of the type the
// build picked.
TEST(LineMathWideTest, TheBuildsFunctionsAreTheGenericOnesOfItsWideType) {
  EXPECT_EQ(Text(linemath::CeilDiv(-7, 2)), "-3");
  EXPECT_EQ(linemath::StepAt(3, 4, 1, Tie::kDown).remainder, 1);
  EXPECT_EQ(Text(linemath::FirstStepReaching(1, 4, 1, Tie::kUp)), "2");
}

// Values of every width, sign and word boundary, and a spread of others,
// made with the operations of W itself.
template <typename W>
std::vector<W> SampleValues() {
  std::vector<W> values;
  for (int64_t v : {int64_t(0), int64_t(1), int64_t(-1), int64_t(2), int64_t(7), int64_t(-10),
                    INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1}) {
    values.push_back(v);
  }
  for (int bits : {32, 63, 64, 65, 96, 126}) {
    const W power = W(1) << bits;
    for (W v : {power, power - 1, power + 1, -power, -power + 1, -(power + 1)}) values.push_back(v);
  }
  // The ends of the range, without a shift into the sign bit.
  const W half = W(1) << 126;
  for (W v : {(half - 1) * 2 + 1, -half * 2, -half * 2 + 1}) values.push_back(v);
  // A linear congruential sequence, each value cut to a varying width.
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 60; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const uint64_t high = state;
    state = state * 6364136223846793005u + 1442695040888963407u;
    const W word = (W(static_cast<int64_t>(high >> 1)) << 64) +
                   (W(static_cast<int64_t>(state >> 32)) << 32) +
                   W(static_cast<int64_t>(state & 0xFFFFFFFFu));
    values.push_back(word / (W(1) << (i * 2 % 126)) * W(high & 1 ? -1 : 1));
  }
  return values;
}

bool IsLowest(CWideInt v) { return v == -(CWideInt(1) << 126) * 2; }

// What every target can check of its CWideInt: division and multiplication
// undo one another, and the remainder is smaller than the divisor and of
// the dividend's sign.
TEST(LineMathWideTest, ThePortableTypeDividesAndMultipliesConsistently) {
  const std::vector<CWideInt> values = SampleValues<CWideInt>();
  const CWideInt limit = CWideInt(1) << 63;
  for (CWideInt a : values) {
    for (CWideInt b : values) {
      if (b == 0 || (IsLowest(a) && b == -1)) continue;
      SCOPED_TRACE(Text(a) + " and " + Text(b));
      const CWideInt q = a / b;
      const CWideInt r = a % b;
      EXPECT_EQ(Text(q * b + r), Text(a));
      // |r| < |b|, which holds for any r when b is the lowest value.
      EXPECT_TRUE(IsLowest(b) || (r < 0 ? (b < 0 ? b < r : -b < r) : (b < 0 ? r < -b : r < b)));
      EXPECT_TRUE(r == 0 || (r < 0) == (a < 0));
      if (a < limit && -limit < a && b < limit && -limit < b) {
        EXPECT_EQ(Text(a * b / b), Text(a));
      }
    }
  }
}

#ifdef __SIZEOF_INT128__
// Where the compiler has a 128-bit type, the portable one gives its results
// for every operation, pair by pair. The compiler's sums and products are
// taken unsigned, where overflow wraps as the portable type's does.
TEST(LineMathWideTest, ThePortableTypeGivesTheCompilersResults) {
  using Unsigned = unsigned __int128;
  const std::vector<CWideInt> portable = SampleValues<CWideInt>();
  const std::vector<__int128> native = SampleValues<__int128>();
  ASSERT_EQ(portable.size(), native.size());
  for (size_t i = 0; i < portable.size(); ++i) {
    ASSERT_EQ(Text(portable[i]), Text(native[i]));
    for (size_t j = 0; j < portable.size(); ++j) {
      const CWideInt a = portable[i];
      const CWideInt b = portable[j];
      const __int128 na = native[i];
      const __int128 nb = native[j];
      SCOPED_TRACE(Text(a) + " and " + Text(b));
      EXPECT_EQ(Text(a + b), Text(__int128(Unsigned(na) + Unsigned(nb))));
      EXPECT_EQ(Text(a - b), Text(__int128(Unsigned(na) - Unsigned(nb))));
      EXPECT_EQ(Text(a * b), Text(__int128(Unsigned(na) * Unsigned(nb))));
      EXPECT_EQ(Text(-a), Text(__int128(-Unsigned(na))));
      EXPECT_EQ(a < b, na < nb);
      EXPECT_EQ(a <= b, na <= nb);
      EXPECT_EQ(a == b, na == nb);
      EXPECT_EQ(static_cast<int64_t>(a), static_cast<int64_t>(na));
      if (nb != 0 && !(IsLowest(a) && nb == -1)) {
        EXPECT_EQ(Text(a / b), Text(na / nb));
        EXPECT_EQ(Text(a % b), Text(na % nb));
      }
    }
  }
}
#endif

TEST(LineMathTest, OffsetsInsideCountFromTheStartInItsDirection) {
  const struct {
    int64_t start;
    int sign;
    int64_t size, first, last;
  } cases[] = {
      {2, 1, 5, 0, 2},     // from inside, forwards
      {2, -1, 5, 0, 2},    // from inside, backwards
      {-3, 1, 5, 3, 7},    // from before the start
      {7, -1, 5, 3, 7},    // from beyond the end
      {9, 1, 5, 0, -5},    // beyond the end, moving away: empty
      {-1, -1, 5, 0, -1},  // before the start, moving away: empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.sign > 0 ? " forwards" : " backwards"));
    const linemath::Range r = linemath::OffsetsInside(c.start, c.sign, c.size);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
}

TEST(LineStepsTest, LineBetweenPicksTheMajorAxisAndTheDirections) {
  const struct {
    int64_t x0, y0, x1, y1;
    Line line;
  } cases[] = {
      {0, 0, 5, 2, {true, 0, 1, 5, 0, 1, 2}},
      {3, 1, -3, -5, {true, 3, -1, 6, 1, -1, 6}},  // equal extents: x leads
      {2, 5, 1, 0, {false, 5, -1, 5, 2, -1, 1}},
      {4, -2, 4, 7, {false, -2, 1, 9, 4, 1, 0}},  // vertical: the minor sign is +1
      {7, 3, -1, 3, {true, 7, -1, 8, 3, 1, 0}},   // horizontal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")");
    const Line l = linemath::LineBetween(c.x0, c.y0, c.x1, c.y1);
    const Line& w = c.line;
    EXPECT_EQ(
        std::tie(l.xMajor, l.majorStart, l.majorSign, l.major, l.minorStart, l.minorSign, l.minor),
        std::tie(w.xMajor, w.majorStart, w.majorSign, w.major, w.minorStart, w.minorSign, w.minor));
  }
}

// From any step on, the stepper gives each step's pixel as StepAt rounds it,
// and says where the line passes exactly midway between two pixels: where
// twice the exact offset, 2 i minor / major, is odd.
TEST(LineStepsTest, StepThroughGivesEachStepsPixelAndItsTies) {
  for (Tie tie : {Tie::kDown, Tie::kUp}) {
    for (int sign : {1, -1}) {
      for (int64_t major = 1; major <= 8; ++major) {
        for (int64_t minor = 0; minor <= major; ++minor) {
          const Line line{true, 10, sign, major, -20, -sign, minor};
          for (int64_t first = 0; first < major; ++first) {
            SCOPED_TRACE(testing::Message() << minor << "/" << major << " from step " << first
                                            << (sign > 0 ? " forwards" : " backwards")
                                            << (tie == Tie::kDown ? " down" : " up"));
            int64_t i = first;
            linemath::StepThrough(
                line, Range{first, major - 1}, tie, [&](int64_t u, int64_t v, bool tied) {
                  const int64_t offset = linemath::StepAt(i, major, minor, tie).offset;
                  EXPECT_EQ(u, 10 + sign * i);
                  EXPECT_EQ(v, -20 - sign * offset);
                  EXPECT_EQ(tied, 2 * i * minor % (2 * major) == major);
                  ++i;
                });
            EXPECT_EQ(i, major);
          }
        }
      }
    }
  }
  int calls = 0;
  linemath::StepThrough(Line{true, 0, 1, 4, 0, 1, 1}, Range{3, 2}, Tie::kUp,
                        [&](int64_t, int64_t, bool) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// Every line between points around a 4 x 3 surface: the visible steps are
// one range, and exactly the one the set-up finds, for each rounding of a
// tie and for both at once.
TEST(LineStepsTest, VisibleStepsAreExactlyTheStepsOnTheSurface) {
  const int64_t width = 4;
  const int64_t height = 3;
  for (int64_t x0 = -4; x0 <= 7; ++x0) {
    for (int64_t y0 = -4; y0 <= 6; ++y0) {
      for (int64_t x1 = -4; x1 <= 7; ++x1) {
        for (int64_t y1 = -4; y1 <= 6; ++y1) {
          if (x0 == x1 && y0 == y1) continue;
          SCOPED_TRACE(testing::Message()
                       << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
          const Line line = linemath::LineBetween(x0, y0, x1, y1);
          const int64_t majorSize = line.xMajor ? width : height;
          const int64_t minorSize = line.xMajor ? height : width;
          Range either{line.major, -1};
          for (Tie tie : {Tie::kDown, Tie::kUp}) {
            std::vector<int64_t> visible;
            for (int64_t i = 0; i < line.major; ++i) {
              const int64_t u = line.majorStart + line.majorSign * i;
              const int64_t v =
                  line.minorStart +
                  line.minorSign * linemath::StepAt(i, line.major, line.minor, tie).offset;
              if (u >= 0 && u < majorSize && v >= 0 && v < minorSize) visible.push_back(i);
            }
            const Range found = linemath::VisibleSteps(line, majorSize, minorSize, tie);
            if (visible.empty()) {
              EXPECT_GT(found.first, found.last);
              continue;
            }
            EXPECT_EQ(visible.back() - visible.front() + 1, int64_t(visible.size()));
            EXPECT_EQ(found.first, visible.front());
            EXPECT_EQ(found.last, visible.back());
            either.first = std::min(either.first, visible.front());
            either.last = std::max(either.last, visible.back());
          }
          const Range found = linemath::VisibleStepsEitherTie(line, majorSize, minorSize);
          if (either.first > either.last) {
            EXPECT_GT(found.first, found.last);
          } else {
            EXPECT_EQ(found.first, either.first);
            EXPECT_EQ(found.last, either.last);
          }
        }
      }
    }
  }
}

// Lines whose end points lie far out, whose steps' products need more than
// 64 bits: the visible steps and the stepper give the reference's pixels.
TEST(LineStepsTest, FarLinesGiveTheReferencesPixels) {
  constexpr int kWidth = 7;
  constexpr int kHeight = 5;
  const int64_t far = int64_t(1) << 40;
  const struct {
    int64_t x0, y0, x1, y1;
  } cases[] = {
      {-far, -2, far + 3, 9},              // shallow, across the surface
      {far, 9, -far, -4},                  // the other way
      {-far, -far + 2, far, far + 2},      // a diagonal
      {3, -far, 0, far + 1},               // steep
      {-far, 1, far, 1},                   // horizontal
      {-far, 2 * far + 3, far, -far + 1},  // a slope with ties on the surface
      {-far, -far, far, -far / 2},         // passes below the surface
      {-far, far, far, far - 1},           // far beyond it, hardly sloping
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")");
    const Line line = linemath::LineBetween(c.x0, c.y0, c.x1, c.y1);
    const Tie tie = linemath::PlatformTie(line.minorSign);
    const Range steps = line.xMajor ? linemath::VisibleSteps(line, kWidth, kHeight, tie)
                                    : linemath::VisibleSteps(line, kHeight, kWidth, tie);
    std::vector<uint32_t> drawn(kWidth * kHeight, 0);
    linemath::StepThrough(line, steps, tie, [&](int64_t u, int64_t v, bool) {
      const int64_t x = line.xMajor ? u : v;
      const int64_t y = line.xMajor ? v : u;
      ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight);
      drawn[size_t(y * kWidth + x)] = 1;
    });
    EXPECT_EQ(drawn, line_reference::Evaluated(kWidth, kHeight, c.x0, c.y0, c.x1, c.y1, 1, 0));
  }
}

}  // namespace
