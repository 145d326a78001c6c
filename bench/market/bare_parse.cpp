// bare_parse: the least a reader of a price file can do, as the yardstick
// for chart_file. One fread of the whole file, memchr for the line and field
// ends, std::from_chars for the numbers, the bars into a vector reserved for
// the most records the file can hold. No strings, no lists, no picture.
//
//   bare_parse INPUT.tsv
//
// Prints the number of bars and the sum of their closes (so that none of
// the work can be left out); exit code 0 on success, 1 when the file cannot
// be read, 2 for wrong arguments.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct SBar {
  int32_t part1, part2, part3;
  double open, high, low, close;
};

// The shortest record: seven one-digit fields, six TABs and an LF.
constexpr long kShortestRecord = 14;

template <typename T>
T Field(const char* begin, const char* end) {
  T value = 0;
  std::from_chars(begin, end, value);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_parse INPUT.tsv\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 1;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::rewind(file);
  if (size < 0) return 1;
  std::unique_ptr<char[]> text(new char[static_cast<size_t>(size) + 1]);
  const size_t read = std::fread(text.get(), 1, static_cast<size_t>(size), file);
  std::fclose(file);

  std::vector<SBar> bars;
  bars.reserve(static_cast<size_t>(size / kShortestRecord + 1));
  const char* p = text.get();
  const char* const end = p + read;
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (lineEnd == nullptr) lineEnd = end;
    const char* fields[8];
    int count = 0;
    for (const char* f = p;;) {
      if (count == 7) {
        count = 8;  // more than a record has
        break;
      }
      fields[count++] = f;
      const char* tab = static_cast<const char*>(std::memchr(f, '\t', lineEnd - f));
      if (tab == nullptr) break;
      f = tab + 1;
    }
    if (count == 7) {
      fields[7] = lineEnd + 1;
      // Each field ends one byte before the next begins (its TAB or LF).
      SBar bar;
      bar.part1 = Field<int32_t>(fields[0], fields[1] - 1);
      bar.part2 = Field<int32_t>(fields[1], fields[2] - 1);
      bar.part3 = Field<int32_t>(fields[2], fields[3] - 1);
      bar.open = Field<double>(fields[3], fields[4] - 1);
      bar.high = Field<double>(fields[4], fields[5] - 1);
      bar.low = Field<double>(fields[5], fields[6] - 1);
      bar.close = Field<double>(fields[6], fields[7] - 1);
      bars.push_back(bar);
    }
    p = lineEnd + 1;
  }

  double closes = 0;
  for (const SBar& bar : bars) closes += bar.close;
  std::printf("%zu bars, closes %.2f\n", bars.size(), closes);
  return 0;
}
