#include "market/price_number.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace price_number {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a digit; above 9 for any other byte.
uint32_t DigitValue(char c) { return uint32_t(static_cast<unsigned char>(c)) - '0'; }

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// Exponent digits are read whole: once the value passes kExponentCap it
// stays below ten times that, which no count of a text's digits can cancel
// (a text that long fits no memory) and no sum with such a count
// overflows, and which is far beyond the powers of ten of a double.
constexpr int64_t kExponentCap = 100000000000000000;  // 10^17

// The exponent digits from p on, and the first byte after them.
const char* ReadExponentDigits(const char* p, int64_t* value) {
  int64_t e = 0;
  for (uint32_t d; (d = DigitValue(*p)) <= 9; ++p) {
    if (e < kExponentCap) e = e * 10 + d;
  }
  *value = e;
  return p;
}

// The power of ten of the first non-zero digit of a number of our syntax
// (digits, an optional ".", an optional exponent), with the exponent read
// as ReadExponentDigits reads it.
int64_t DecimalExponent(const char* p, const char* end) {
  int64_t exponent = 0;
  int64_t fractionDigits = 0;
  bool found = false;
  bool seenPoint = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    if (seenPoint) ++fractionDigits;
    if (!found) {
      if (*p != '0') {
        found = true;
        exponent = seenPoint ? -fractionDigits : 0;
      }
    } else if (!seenPoint) {
      ++exponent;
    }
  }
  if (p < end) {  // the exponent part
    ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t e = 0;
    ReadExponentDigits(p, &e);
    exponent += negative ? -e : e;
  }
  return exponent;
}

// Significant digits enough to round any decimal number to a double
// correctly: no number halfway between two doubles has more than 767.
constexpr int kKeptDigits = 800;
// Beyond these powers of ten of its first non-zero digit a number is an
// infinity or a zero as a double.
constexpr int64_t kOverflowPower = 310;
constexpr int64_t kUnderflowPower = -330;

// A long number, as the general conversion is given it: its first
// kKeptDigits significant digits, a last 1 when a later digit is not zero
// (which only tells the rounding that the rest is not nothing), and the
// power of ten that puts them in place. The library's conversion weighs
// only so many of an exponent's digits, which a long enough run of a
// fraction's zeros would then cancel; given this, it sees a short text with
// a small exponent, whatever the number's length, and rounds it as the
// whole number rounds.
double ParseCompacted(const char* start, const char* end) {
  char compact[kKeptDigits + 32];
  int kept = 0;
  bool more = false;
  for (const char* p = start; p < end && (*p | 0x20) != 'e'; ++p) {
    if (*p == '.' || (kept == 0 && *p == '0')) continue;
    if (kept < kKeptDigits) {
      compact[kept++] = *p;
    } else if (*p != '0') {
      more = true;
      break;
    }
  }
  if (kept == 0) return 0.0;
  const int64_t power = DecimalExponent(start, end);
  if (power > kOverflowPower) return std::numeric_limits<double>::infinity();
  if (power < kUnderflowPower) return 0.0;
  if (more) compact[kept++] = '1';
  compact[kept] = 'e';
  char* last = std::to_chars(compact + kept + 1, compact + sizeof compact, power - (kept - 1)).ptr;
  double value = 0.0;
  if (std::from_chars(compact, last, value).ec == std::errc::result_out_of_range) {
    value = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// The numbers that the exact path cannot give: more significant digits
// than a double holds exactly, or a power of ten beyond the exact ones.
// `start` is the first digit or the point, `end` just past the number; the
// result is the magnitude. Kept apart so that the common path, which needs
// no call, saves no registers for this one.
[[gnu::noinline]] double ParseGeneral(const char* start, const char* end) {
  if (end - start > kKeptDigits) return ParseCompacted(start, end);
  double value = 0.0;
  std::from_chars_result r = std::from_chars(start, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it does not fit; whether it
    // overflowed or underflowed follows from the decimal exponent of the
    // leading non-zero digit.
    value = DecimalExponent(start, end) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kLargestExactPower = 22;
// Significands of up to this many digits are exact integers below 2^53.
constexpr int kExactDigits = 15;

// Whether an operation on doubles is rounded once, to a double, as SSE2 and
// the floating-point units of the other targets round it. The x87 rounds
// first to the 64-bit significand it keeps between steps, and again when
// the value is stored as a double (FLT_EVAL_METHOD 2).
constexpr bool kRoundsOnceToDouble = FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1;

// Whether a value of a wider significand lies exactly midway between two
// doubles: its bits below a double's 53 are one half exactly.
bool MidwayBetweenDoubles(long double value) {
  int exponent = 0;
  const long double bits = std::ldexp(std::frexp(value, &exponent), DBL_MANT_DIG + 1);
  return bits == std::floor(bits) && std::fmod(bits, 2.0L) == 1.0L;
}

// significand * 10^exponent, for a significand below 2^53 and a power of ten
// that a double holds exactly, where doubles are rounded twice. The product
// or quotient is taken in long double, rounded once to its 64 bits; rounding
// that to a double again gives the double nearest the exact value unless
// the first rounding landed exactly midway between two doubles, where the
// second would go to the even one whichever side the exact value lay on.
// There the exact value's side is the sign of the operation's residual,
// which a fused multiply-add gives exactly, and one step of the 64-bit
// significand towards it leaves the midway point on that side.
double ExactByExtended(uint64_t significand, int64_t exponent) {
  const long double m = static_cast<long double>(significand);
  const long double power = kExactPowers[exponent < 0 ? -exponent : exponent];
  const long double value = exponent < 0 ? m / power : m * power;
  if (!MidwayBetweenDoubles(value)) return static_cast<double>(value);
  // Exact value minus value, scaled by the power when dividing.
  const long double residual =
      exponent < 0 ? std::fma(-value, power, m) : std::fma(m, power, -value);
  if (residual == 0) return static_cast<double>(value);
  return static_cast<double>(std::nextafter(value, residual > 0 ? HUGE_VALL : -HUGE_VALL));
}

// The numbers read without the general conversion where doubles are
// rounded twice: every significand below 2^53 with a power of ten that a
// double holds exactly, or that it comes to when the significand takes
// some of the power. The general conversion may take those through a
// floating-point multiplication or division of its own, which would round
// twice; the others it reads with integers alone. False for the others.
// Unused where doubles are rounded once.
[[maybe_unused]] bool ReadByExtended(uint64_t significand, int64_t significantDigits,
                                     int64_t exponent, double* value) {
  constexpr uint64_t kExactSignificands = uint64_t(1) << 53;
  if (significantDigits > 19 || significand > kExactSignificands) return false;
  if (significand == 0) {
    *value = 0.0;
    return true;
  }
  for (; exponent > kLargestExactPower && significand <= kExactSignificands / 10; --exponent) {
    significand *= 10;
  }
  if (exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
  *value = ExactByExtended(significand, exponent);
  return true;
}

}  // namespace

int32_t ParseInteger(const char* text) {
  if (text == nullptr) return 0;
  const char* p = SkipSpace(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The magnitude grows in 64 bits, and the digits after it passes the
  // 32-bit range change nothing, so that any number of digits is safe.
  const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
  uint64_t magnitude = 0;
  for (uint32_t d; (d = DigitValue(*p)) <= 9; ++p) {
    magnitude = magnitude * 10 + d;
    if (magnitude >= limit) break;
  }
  if (negative) {
    return magnitude >= limit ? std::numeric_limits<int32_t>::min()
                              : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  }
  return magnitude >= limit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

// The number is read once: its syntax, its significand and its power of
// ten together. Most prices have a handful of digits, so that the
// significand is an exact integer and its power of ten exact too, and one
// correctly rounded multiplication or division gives the correctly rounded
// value; the general conversion reads the others.
double ParseDecimal(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = SkipSpace(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  // Leading zeros add nothing, so the significand wraps only past 19
  // significant digits, when it is not used.
  const char* start = p;
  uint64_t significand = 0;
  for (uint32_t d; (d = DigitValue(*p)) <= 9; ++p) significand = significand * 10 + d;
  int64_t digits = p - start;
  int64_t exponent = 0;
  if (*p == '.') {
    const char* fraction = ++p;
    for (uint32_t d; (d = DigitValue(*p)) <= 9; ++p) significand = significand * 10 + d;
    exponent = fraction - p;
    digits += p - fraction;
  }
  if (digits == 0) return 0.0;
  const char* end = p;
  if ((*p | 0x20) == 'e') {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
    if (IsDigit(*q)) {
      int64_t e = 0;
      end = ReadExponentDigits(q, &e);
      exponent += negativeExponent ? -e : e;
    }
  }
  int64_t significantDigits = digits;
  if (digits > kExactDigits) {
    for (const char* z = start; z < end && (*z == '0' || *z == '.'); ++z) {
      if (*z == '0') --significantDigits;
    }
  }

  double value;
  if constexpr (kRoundsOnceToDouble) {
    if (significantDigits <= kExactDigits && exponent >= -kLargestExactPower &&
        exponent <= kLargestExactPower) {
      const double m = static_cast<double>(significand);
      value = exponent < 0 ? m / kExactPowers[-exponent] : m * kExactPowers[exponent];
    } else {
      value = ParseGeneral(start, end);
    }
  } else if (!ReadByExtended(significand, significantDigits, exponent, &value)) {
    value = ParseGeneral(start, end);
  }
  return negative ? -value : value;
}

}  // namespace price_number
