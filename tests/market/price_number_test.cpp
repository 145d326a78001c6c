#include "market/price_number.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using price_number::ParseDecimal;
using price_number::ParseInteger;

// An exponent counts only with digits after it, so "1e+" gives 1. Hexadecimal and "inf" are not
// numbers here: "0x1A" stops after its leading 0.
TEST(PriceNumberTest, DecimalsReadTheLongestNumberAtTheStart) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"12.5", 12.5},   {"12.5abc", 12.5},  {"1e3", 1000.0}, {"1E+3", 1000.0},  {"2.5e-1x", 0.25},
      {"1,234.5", 1.0}, {"12,5", 12.0},     {" 7", 7.0},     {"\v\f\r7", 7.0},  {"+7", 7.0},
      {"-7.25", -7.25}, {".5", 0.5},        {"5.", 5.0},     {"-.5", -0.5},     {"1e", 1.0},
      {"1e+", 1.0},     {"1.5E-x", 1.5},    {"", 0.0},       {"abc", 0.0},      {".", 0.0},
      {"-", 0.0},       {"+.e5", 0.0},      {"e5", 0.0},     {"1.2.3", 1.2},    {"12.5\r", 12.5},
      {"0x1A", 0.0},    {"inf", 0.0},       {"nan", 0.0},    {"infinity", 0.0}, {"1 2", 1.0},
      {"--1", 0.0},     {"00012.50", 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), c.expected);
  }
  EXPECT_EQ(ParseDecimal(nullptr), 0.0);
}

TEST(PriceNumberTest, DecimalsOutOfRangeSaturate) {
  EXPECT_EQ(ParseDecimal("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDecimal("-1e400"), -std::numeric_limits<double>::infinity());
  // The exponent alone exceeds 64 bits, so reading it must not wrap round to a small or negative
  // value.
  EXPECT_EQ(ParseDecimal("123.4e99999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDecimal(std::string(400, '9').c_str()), std::numeric_limits<double>::infinity());
  double tiny = ParseDecimal("1e-400");
  EXPECT_EQ(tiny, 0.0);
  // Since -0.0 equals 0.0, only signbit shows that an underflow keeps the sign of the text.
  EXPECT_FALSE(std::signbit(tiny));
  double negativeTiny = ParseDecimal("-0.000001e-400");
  EXPECT_EQ(negativeTiny, 0.0);
  EXPECT_TRUE(std::signbit(negativeTiny));
}

// Every zero of a fraction moves the point and every digit of an exponent
// counts, however long either is: a far exponent that the fraction's zeros
// nearly cancel, or that is far beyond them, gives strtod's double in the C
// locale, the correctly rounded value, an infinity or a zero.
TEST(PriceNumberTest, LongZeroRunsAndFarExponentsReadAsStrtod) {
  const double infinity = std::numeric_limits<double>::infinity();
  const std::string zeros99999(99999, '0');
  EXPECT_EQ(ParseDecimal(("0." + zeros99999 + "1e1000005").c_str()), infinity);
  EXPECT_EQ(ParseDecimal(("0." + zeros99999 + "1e100000").c_str()), 1.0);
  EXPECT_EQ(ParseDecimal(("0." + zeros99999 + "1e100010").c_str()), 1e10);
  EXPECT_EQ(ParseDecimal(("1" + zeros99999 + "e-99999").c_str()), 1.0);

  const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  ASSERT_NE(cLocale, locale_t(0));
  const long zeroRuns[] = {0, 1, 22, 309, 400, 99999, 100000, 100001, 250000};
  // Exponents of 1 to 20 digits, some with leading zeros, and beyond.
  const std::string farExponents[] = {"0",
                                      "1",
                                      "22",
                                      "308",
                                      "330",
                                      "100000",
                                      "1000000",
                                      "1000005",
                                      "1000000000",
                                      "1000000000000000000",
                                      "10000000000000000000",
                                      "99999999999999999999",
                                      "000000000000000000000000000000012"};
  for (long zeros : zeroRuns) {
    const std::string run(static_cast<size_t>(zeros), '0');
    // A fraction behind the zeros, short and past a double's digits; leading
    // zeros of the integer part; integer digits that a negative exponent
    // cancels.
    const std::string mantissas[] = {"0." + run + "1", "0." + run + "1234567890123456789012345",
                                     run + "7.25", "1" + run + ".5"};
    std::vector<std::string> exponents;
    for (const std::string& e : farExponents) {
      exponents.push_back(e);
      exponents.push_back("-" + e);
    }
    for (long near : {-309L, -23L, -1L, 0L, 1L, 22L, 23L, 308L, 309L, 330L}) {
      exponents.push_back(std::to_string(zeros + near));
      exponents.push_back(std::to_string(-zeros - near));
    }
    for (const std::string& mantissa : mantissas) {
      for (const std::string& exponent : exponents) {
        const std::string text = mantissa + "e" + exponent;
        SCOPED_TRACE(testing::Message()
                     << zeros << " zeros, e" << exponent << ", " << text.substr(0, 40));
        const double expected = strtod_l(text.c_str(), nullptr, cLocale);
        const double value = ParseDecimal(text.c_str());
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
            << value << " where strtod gives " << expected;
      }
    }
  }
  freelocale(cLocale);
}

// Values beyond int32_t clamp to the nearer limit, so "2147483648" gives 2147483647. The literal
// with the byte order mark is split because the escape \xbf would otherwise take the 5 as a
// further hex digit.
TEST(PriceNumberTest, IntegersStopAtTheFirstNonDigit) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"2024", 2024},
      {" 7", 7},
      {"+7", 7},
      {"-1", -1},
      {"12.5", 12},
      {"1e3", 1},
      {"", 0},
      {"x1", 0},
      {"\xef\xbb\xbf"
       "5",
       0},
      {"-", 0},
      {"007", 7},
      {"3\r", 3},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"99999999999999999999999999", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.expected);
  }
  EXPECT_EQ(ParseInteger(nullptr), 0);
}

// Short numbers take a fast path; it must give exactly the correctly
// rounded double, as the C library's strtod reads it (the process locale is
// "C" here), whatever the floating-point unit keeps between steps.
TEST(PriceNumberTest, DecimalsAreCorrectlyRounded) {
  uint64_t state = 88172645463325252ULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    int digits = 1 + int(next() % 18);
    std::string text;
    for (int d = 0; d < digits; ++d) text += char('0' + next() % 10);
    if (next() % 4 != 0) text.insert(next() % (text.size() + 1), ".");
    if (next() % 3 == 0) text += "e" + std::to_string(int(next() % 61) - 30);
    if (text[0] == '.' && (text.size() == 1 || text[1] == 'e')) continue;  // no digits
    const double expected = std::strtod(text.c_str(), nullptr);
    SCOPED_TRACE(text);
    ASSERT_EQ(ParseDecimal(text.c_str()), expected);
  }
}

// Quotients and products of the fast path that, rounded first to the x87's
// 64-bit significand, lie exactly midway between two doubles, so that a
// second rounding to a double goes the wrong way: the last hexadecimal
// digit of each would be one off.
TEST(PriceNumberTest, DecimalsRoundedTwiceOnTheX87AreReadRight) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"6413.6939797", 0x1.90db1a8a75397p+12},       {"832609.29074425", 0x1.968c294dc6e2bp+19},
      {"0.803331172615736", 0x1.9b4e39347bdc9p-1},   {"2.05515885233883", 0x1.070f71fd70a95p+1},
      {"27267748810694e-18", 0x1.c97a16e1712e3p-16}, {"4.322866e-13", 0x1.e6b6211b55af7p-42},
      {"68961642151e20", 0x1.5c2ad55bdda49p+102},    {"64747222205880e10", 0x1.12371437e73f3p+79},
      {"45708104e18", 0x1.2e788a4346affp+85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), c.expected);
    EXPECT_EQ(ParseDecimal(("-" + std::string(c.text)).c_str()), -c.expected);
    EXPECT_EQ(std::strtod(c.text, nullptr), c.expected);
  }
}

// The GUI toolkit sets the process locale from the environment at start-up;
// a user whose decimal separator is a comma must still read "12.5" as 12.5.
TEST(PriceNumberTest, ConversionIgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is missing; scripts/setup --tests makes it";
  }
  EXPECT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(ParseDecimal("12.5"), 12.5);
  EXPECT_EQ(ParseDecimal("12,5"), 12.0);
  EXPECT_EQ(ParseDecimal("1.5e2"), 150.0);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
