#include "linemath/line_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using linemath::CWideInt;
using linemath::Tie;

template <typename W>
std::string Text(W v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  for (; v != 0; v /= 10)
    digits.insert(digits.begin(), char('0' + static_cast<int64_t>(negative ? -(v % 10) : v % 10)));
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
          while (first < 2 * major && linemath::generic::StepAt<W>(first, major, minor, tie).offset < k)
            ++first;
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
                    INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1})
    values.push_back(v);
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
