// Writes a price file that looks like a real market: trading days (weekdays)
// from 4 January 2024, a random walk of the close with daily moves of about
// 1.4 % that is slowly pulled back towards its starting level (so that a
// file of a million bars keeps prices of four digits), gaps at the open, and
// highs and lows around the body. Deterministic for a given seed, so the bundled sample can be made
// again byte for byte:
//
//   generate_sample [bars [seed]] > data/sample.tsv
//
// Each line: year, month, day, open, high, low, close, TAB-separated, CR LF.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// xorshift64*: the same numbers on every platform and standard library.
struct Random {
  uint64_t state;
  double Uniform() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    uint64_t v = state * 0x2545F4914F6CDD1DULL;
    return (static_cast<double>(v >> 11) + 0.5) / 9007199254740992.0;
  }
  double Normal() {
    double u = Uniform();
    double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }
};

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

struct Day {
  int year = 2024, month = 1, day = 4;
  int weekday = 4;  // 0 Sunday; 4 January 2024 was a Thursday
  void Next() {
    weekday = (weekday + 1) % 7;
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  void NextTradingDay() {
    do {
      Next();
    } while (weekday == 0 || weekday == 6);
  }
};

double Tick(double price) { return std::round(price * 10.0) / 10.0; }

}  // namespace

int main(int argc, char** argv) {
  long bars = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
  unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240104;
  if (bars < 0) return 2;
  Random random{seed * 2654435761ULL + 1};
  Day day;
  const double level = std::log(1520.0);
  double close = 1520.0;
  for (long i = 0; i < bars; ++i) {
    double open = close * (1.0 + 0.004 * random.Normal());
    double pull = -0.01 * (std::log(open) - level);
    close = open * std::exp(pull + 0.014 * random.Normal());
    double high = std::fmax(open, close) * (1.0 + 0.006 * std::fabs(random.Normal()));
    double low = std::fmin(open, close) * (1.0 - 0.006 * std::fabs(random.Normal()));
    std::printf("%d\t%d\t%d\t%.1f\t%.1f\t%.1f\t%.1f\r\n", day.year, day.month, day.day, Tick(open),
                Tick(high), Tick(low), Tick(close));
    day.NextTradingDay();
  }
  return std::ferror(stdout) ? 1 : 0;
}
