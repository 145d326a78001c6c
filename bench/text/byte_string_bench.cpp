// The text pipeline of the price file reader over files of 10^4 to 10^6
// lines of about 40 bytes, next to the same work done with the standard
// library on the same bytes.
#include "text/byte_string.h"
#include "text/string_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int64_t kFindLines = 1000000;  // 40 MB

// Price-file lines, the same for every run: three date numbers and four
// prices separated by tabs, ending in `lineEnd`.
const std::string& PriceText(int64_t lines, const char* lineEnd) {
  static std::map<std::pair<int64_t, std::string>, std::string> texts;
  std::string& text = texts[{lines, lineEnd}];
  if (!text.empty()) return text;
  uint32_t seed = 12345;
  char line[96];
  for (int64_t i = 0; i < lines; ++i) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t price = 1000 + (seed >> 8) % 9000;
    std::snprintf(line, sizeof line, "%d\t%d\t%d\t%u.%02u\t%u.%02u\t%u.%02u\t%u.%02u%s",
                  2000 + static_cast<int>(i % 25), 1 + static_cast<int>(i % 12),
                  1 + static_cast<int>(i % 28), price, seed % 100, price + 12, (seed >> 3) % 100,
                  price - 9, (seed >> 5) % 100, price + 3, (seed >> 7) % 100, lineEnd);
    text += line;
  }
  return text;
}

// The price text with `needle` as its last bytes, so that a search crosses
// the whole text.
std::string TextEndingIn(const std::string& needle) {
  std::string text = PriceText(kFindLines, "\n");
  text.replace(text.size() - needle.size(), needle.size(), needle);
  return text;
}

// Patterns for Find: one whose first byte is rare, one whose first byte (a
// tab) starts a window on almost every field.
const char* const kPatterns[] = {"#end#", "\t#end"};

void BM_Find(benchmark::State& state) {
  const std::string pattern = kPatterns[state.range(0)];
  const std::string text = TextEndingIn(pattern);
  const CByteString s(text.data(), static_cast<int32_t>(text.size()));
  for (auto _ : state) {
    int32_t found = s.Find(pattern.data(), static_cast<int32_t>(pattern.size()));
    benchmark::DoNotOptimize(found);
    if (found != static_cast<int32_t>(text.size() - pattern.size())) state.SkipWithError("wrong");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Find)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StringViewFind(benchmark::State& state) {
  const std::string pattern = kPatterns[state.range(0)];
  const std::string text = TextEndingIn(pattern);
  const std::string_view view(text);
  for (auto _ : state) {
    size_t found = view.find(pattern);
    benchmark::DoNotOptimize(found);
    if (found != text.size() - pattern.size()) state.SkipWithError("wrong");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringViewFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindChar(benchmark::State& state) {
  const std::string text = TextEndingIn("#");
  const CByteString s(text.data(), static_cast<int32_t>(text.size()));
  for (auto _ : state) {
    int32_t found = s.FindChar('#');
    benchmark::DoNotOptimize(found);
    if (found != static_cast<int32_t>(text.size() - 1)) state.SkipWithError("wrong");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FindChar)->Unit(benchmark::kMillisecond);

void BM_StringViewFindChar(benchmark::State& state) {
  const std::string text = TextEndingIn("#");
  const std::string_view view(text);
  for (auto _ : state) {
    size_t found = view.find('#');
    benchmark::DoNotOptimize(found);
    if (found != text.size() - 1) state.SkipWithError("wrong");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringViewFindChar)->Unit(benchmark::kMillisecond);

void LineCounts(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// Split into lines, and delete the list, as the reader does.
void BM_Split(benchmark::State& state) {
  const std::string& text = PriceText(state.range(0), "\n");
  const CByteString s(text.data(), static_cast<int32_t>(text.size()));
  for (auto _ : state) {
    CStringList* lines = s.Split("\n");
    if (lines == nullptr || lines->Count() != state.range(0) + 1) state.SkipWithError("wrong");
    delete lines;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Split)->Apply(LineCounts);

// The same split written by hand with the standard library.
void BM_HandSplit(benchmark::State& state) {
  const std::string& text = PriceText(state.range(0), "\n");
  const std::string_view view(text);
  for (auto _ : state) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
      const size_t end = view.find('\n', start);
      if (end == std::string_view::npos) {
        lines.emplace_back(view.substr(start));
        break;
      }
      lines.emplace_back(view.substr(start, end - start));
      start = end + 1;
    }
    if (lines.size() != static_cast<size_t>(state.range(0)) + 1) state.SkipWithError("wrong");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HandSplit)->Apply(LineCounts);

// Line-end normalisation of a CR LF text; each run starts from a fresh copy,
// assigned outside the timing to a string that lives through all runs, as
// the reader's text lives through its read: what one run lets go of is
// there for the next, as it is for the rest of a read.
void BM_ReplaceAll(benchmark::State& state) {
  const std::string& text = PriceText(state.range(0), "\r\n");
  CByteString s;
  for (auto _ : state) {
    state.PauseTiming();
    s.Assign(text.data(), static_cast<int32_t>(text.size()));
    state.ResumeTiming();
    if (s.ReplaceAll("\r\n", "\n") != state.range(0)) state.SkipWithError("wrong");
    benchmark::DoNotOptimize(s.Data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceAll)->Apply(LineCounts);

}  // namespace
