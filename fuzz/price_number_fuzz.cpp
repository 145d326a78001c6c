// libFuzzer target: the price numbers read as the C library reads them in
// the C locale. Every text of our syntax must give exactly strtod's double
// (the correctly rounded value, an infinity or a zero, with its sign), and
// every integer strtoll's value saturated to 32 bits.
//
// Long runs are what break exponents, and a fuzzer's inputs are short, so
// the input is a recipe: '#' and the two bytes after it stand for that many
// zeros (high byte first, up to 65535), '~' and two bytes for as many
// nines; every other byte stands for itself. The bytes with which strtod
// would read hexadecimal, an infinity or a not-a-number are no numbers of
// ours, and become 'z'.
#include <locale.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "market/price_number.h"

namespace {

// Enough for runs far longer than a double's digits, small enough that a
// run takes no time.
constexpr size_t kLongestText = size_t(1) << 20;

std::string Expand(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && text.size() < kLongestText; ++i) {
    const char c = static_cast<char>(data[i]);
    if ((c == '#' || c == '~') && i + 2 < size) {
      const size_t count = size_t(data[i + 1]) << 8 | data[i + 2];
      text.append(std::min(count, kLongestText - text.size()), c == '#' ? '0' : '9');
      i += 2;
    } else if (c != '\0' && std::strchr("xXiInN", c) != nullptr) {
      text += 'z';
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string text = Expand(data, size);
  const char* p = text.c_str();  // ends at the first NUL, as a field does

  const double ours = price_number::ParseDecimal(p);
  const double theirs = strtod_l(p, nullptr, cLocale);
  if (std::memcmp(&ours, &theirs, sizeof ours) != 0) {
    std::fprintf(stderr, "ParseDecimal gives %.17g, strtod %.17g, for %zu bytes: %.200s\n", ours,
                 theirs, std::strlen(p), p);
    std::abort();
  }

  long long wide = strtoll_l(p, nullptr, 10, cLocale);
  if (wide > std::numeric_limits<int32_t>::max()) wide = std::numeric_limits<int32_t>::max();
  if (wide < std::numeric_limits<int32_t>::min()) wide = std::numeric_limits<int32_t>::min();
  if (price_number::ParseInteger(p) != wide) {
    std::fprintf(stderr, "ParseInteger gives %d, strtoll %lld, for: %.200s\n",
                 price_number::ParseInteger(p), wide, p);
    std::abort();
  }
  return 0;
}
