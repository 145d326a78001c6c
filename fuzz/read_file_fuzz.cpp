// libFuzzer target: every byte sequence is a valid price file. The reader
// must neither crash, read out of bounds, leak nor hang on any of them, must
// never write to the file it reads, and must make a bar of every record: of
// every line, once CR LF pairs are LF, with exactly six TABs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "market/price_series.h"

namespace {

// The records of a file as the format describes them: the text with every
// CR LF turned into LF, cut at every LF, the lines with exactly six TABs.
std::vector<std::string> Records(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
    text += static_cast<char>(data[i]);
  }
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t tabs = 0;
    for (char c : line) tabs += c == '\t';
    if (tabs == 6) records.push_back(line);
    start = end + 1;
  }
  return records;
}

// A field of up to nine plain digits, whose value every reading agrees on;
// -1 for any other field.
long PlainNumber(const std::string& record, int field) {
  size_t start = 0;
  for (int f = 0; f < field; ++f) start = record.find('\t', start) + 1;
  const size_t end = std::min(record.find('\t', start), record.size());
  if (end == start || end - start > 9) return -1;
  long value = 0;
  for (size_t i = start; i < end; ++i) {
    if (record[i] < '0' || record[i] > '9') return -1;
    value = value * 10 + (record[i] - '0');
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratch_file::Path("prices.tsv");
  if (!scratch_file::Write(path, data, size)) return 0;

  CPriceSeries series;
  if (!series.ReadFile(path.c_str())) std::abort();  // the file exists and opens
  // Every record became a bar, in file order, and every bar is reachable.
  const std::vector<std::string> records = Records(data, size);
  if (series.LastIndex() + 1 != static_cast<int32_t>(records.size())) std::abort();
  for (int32_t i = 0; i <= series.LastIndex(); ++i) {
    const CPriceBar* bar = series.GetBar(i);
    if (bar == nullptr) std::abort();
    const std::string& record = records[static_cast<size_t>(i)];
    const long part1 = PlainNumber(record, 0);
    const long close = PlainNumber(record, 6);
    if (part1 >= 0 && bar->GetDate()->GetPart1() != part1) std::abort();
    if (close >= 0 && bar->GetClose() != static_cast<double>(close)) std::abort();
  }
  (void)series.LowestLow();
  (void)series.HighestHigh();
  (void)series.MovingAverage(series.LastIndex(), 5);

  if (!scratch_file::Holds(path, data, size)) std::abort();
  return 0;
}
