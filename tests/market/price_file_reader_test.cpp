/*
 * Feeds exact bytes to CPriceSeries::ReadFile and compares what the series then holds with
 * hand-written records. The fixture writes each input to a temporary file, reads it into a series
 * and flattens the result into plain Bar values that compare and print as a whole. Tests that need
 * a series to survive or be replaced call ReadFile on one object several times instead. Two tests
 * change process-wide state, the allocation hook and memory probe in one and the locale in the
 * other, and put it back before they end.
 */
#include "market/price_series.h"

#include "storage/available_memory.h"
#include "tests/support/failing_allocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Bar {
  int32_t part1, part2, part3;
  double open, high, low, close;
};

// Doubles are compared exactly, with no tolerance: a price that parses one bit off counts as a
// different record.
bool operator==(const Bar& a, const Bar& b) {
  return a.part1 == b.part1 && a.part2 == b.part2 && a.part3 == b.part3 && a.open == b.open &&
         a.high == b.high && a.low == b.low && a.close == b.close;
}

// GoogleTest finds this operator by argument lookup and prints readable records when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Bar& b) {
  return os << "(" << b.part1 << "," << b.part2 << "," << b.part3 << " " << b.open << " " << b.high
            << " " << b.low << " " << b.close << ")";
}

// An empty series has LastIndex() -1, so the loop does not run and the result is empty.
std::vector<Bar> Bars(const CPriceSeries& series) {
  std::vector<Bar> out;
  for (int32_t i = 0; i <= series.LastIndex(); ++i) {
    const CPriceBar* b = series.GetBar(i);
    const CDate* d = b->GetDate();
    out.push_back({d->GetPart1(), d->GetPart2(), d->GetPart3(), b->GetOpen(), b->GetHigh(),
                   b->GetLow(), b->GetClose()});
  }
  return out;
}

class PriceFileReaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& p : m_paths) std::remove(p.c_str());
  }

  // The process id keeps parallel test runs apart, and the number of paths so far keeps the files
  // of one test apart, so the path must be built before it is added to m_paths.
  std::string WriteFile(const std::string& bytes) {
    std::string path = ::testing::TempDir() + "reader_" + std::to_string(getpid()) + "_" +
                       std::to_string(m_paths.size()) + ".tsv";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a caller reads it. Binary mode keeps CR and LF as given.
    std::ofstream(path, std::ios::binary) << bytes;
    m_paths.push_back(path);
    return path;
  }

  std::vector<Bar> Read(const std::string& bytes) {
    CPriceSeries series;
    EXPECT_TRUE(series.ReadFile(WriteFile(bytes).c_str()));
    return Bars(series);
  }

  std::vector<std::string> m_paths;
};

const Bar kFirst = {2024, 1, 4, 1523.1, 1548.2, 1518.6, 1537.5};
const Bar kSecond = {2024, 1, 5, 1531, 1555, 1529.2, 1551.4};
const char kFirstLine[] = "2024\t1\t4\t1523.1\t1548.2\t1518.6\t1537.5";
const char kSecondLine[] = "2024\t1\t5\t1531.0\t1555.0\t1529.2\t1551.4";

TEST_F(PriceFileReaderTest, LineEndsAndEmptyLinesDoNotChangeTheRecords) {
  std::string a = kFirstLine, b = kSecondLine;
  const std::string files[] = {
      a + "\r\n" + b + "\r\n",
      a + "\n" + b + "\n",
      a + "\r\n" + b + "\n",
      a + "\n" + b,  // no line end on the last record
      "\n\r\n" + a + "\n\n\r\n" + b + "\n\n\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(::testing::PrintToString(file));
    EXPECT_EQ(Read(file), (std::vector<Bar>{kFirst, kSecond}));
  }
}

// The count of tabs decides, not the content: seven titles make a record of zeros, four make none.
// Two records joined by a lone CR form one line of 13 fields and vanish. The explicit length 18 in
// the last case keeps the bytes behind the zero byte, where a plain C string would end at "4.5".
TEST_F(PriceFileReaderTest, OnlyLinesOfExactlySevenFieldsAreRecords) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Bar> expected;
  } cases[] = {
      {"empty file", "", {}},
      {"record followed by a tab", std::string(kFirstLine) + "\t\n", {}},
      {"six fields", "1\t2\t3\t4\t5\t6\n", {}},
      {"six tabs alone", "\t\t\t\t\t\t\n", {{0, 0, 0, 0, 0, 0, 0}}},
      {"empty low", "1\t2\t3\t4\t5\t\t7\n", {{1, 2, 3, 4, 5, 0, 7}}},
      {"seven titles",
       "Y\tM\tD\tOpen\tHigh\tLow\tClose\n" + std::string(kFirstLine),
       {{0, 0, 0, 0, 0, 0, 0}, kFirst}},
      {"four titles", "Date\tOpen\tHigh\tLow\n" + std::string(kFirstLine), {kFirst}},
      {"lone CR between records", std::string(kFirstLine) + "\r" + kSecondLine + "\r", {}},
      {"one record ending in a lone CR", std::string(kFirstLine) + "\r", {kFirst}},
      {"byte order mark",
       "\xef\xbb\xbf" + std::string(kFirstLine),
       {{0, 1, 4, 1523.1, 1548.2, 1518.6, 1537.5}}},
      {"out of order and equal dates, high below low",
       "3\t1\t1\t1\t1\t9\t1\n1\t1\t1\t2\t2\t2\t2\n1\t1\t1\t3\t3\t3\t3\n",
       {{3, 1, 1, 1, 1, 9, 1}, {1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 3, 3, 3, 3}}},
      {"field syntax", " 7\t+7\t7\t12.5abc\t1e3\t1,234.5\tabc\n", {{7, 7, 7, 12.5, 1000, 1, 0}}},
      {"negative first date number", "-1\t5\t7\t1\t2\t3\t4\n", {{0, 0, 0, 1, 2, 3, 4}}},
      {"negative second date number", "5\t-1\t7\t1\t2\t3\t4\n", {{5, 0, 7, 1, 2, 3, 4}}},
      {"zero byte inside a field",
       std::string("1\t2\t3\t4.5\0"
                   "9\t5\t6\t7\n",
                   18),
       {{1, 2, 3, 4.5, 5, 6, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.file), c.expected);
  }
}

// A successful read replaces the old records, while a failed one must leave both in place.
TEST_F(PriceFileReaderTest, FailureLeavesTheSeriesAsItWas) {
  CPriceSeries series;
  ASSERT_TRUE(series.ReadFile(WriteFile(std::string(kFirstLine) + "\n" + kSecondLine).c_str()));
  EXPECT_FALSE(series.ReadFile(nullptr));
  EXPECT_FALSE(series.ReadFile((::testing::TempDir() + "no_such_dir/none.tsv").c_str()));
  EXPECT_EQ(Bars(series), (std::vector<Bar>{kFirst, kSecond}));

  // A readable file without any record empties the series and still succeeds.
  EXPECT_TRUE(series.ReadFile(WriteFile("no records here\n").c_str()));
  EXPECT_EQ(series.LastIndex(), -1);
}

int64_t SixtyFourMiB() { return int64_t(64) << 20; }

// With 64 MiB available the read may take 48 MiB. A file of 4 MiB of empty
// lines would need 128 MiB for its lines alone: it is refused before one is
// made, with the series as it was. A file that fits is read all the same.
TEST_F(PriceFileReaderTest, AFileBeyondTheBudgetIsRefusedBeforeItsLinesAreMade) {
  // 4 << 20 is 4194304 line ends; at 128 MiB for the lines, that is 32 bytes for each empty one.
  const std::string emptyLines = WriteFile(std::string(size_t(4) << 20, '\n'));
  const std::string fits = WriteFile(std::string(kFirstLine) + "\n\n" + kSecondLine + "\n");
  CPriceSeries series;
  ASSERT_TRUE(series.ReadFile(WriteFile(std::string(kFirstLine) + "\n").c_str()));
  SetAvailableMemoryProbe(&SixtyFourMiB);
  // Static, because the hook is a plain function pointer and its lambda can capture nothing.
  static long requests = 0;
  failing_allocator::onAllocation = [] { ++requests; };
  const bool read = series.ReadFile(emptyLines.c_str());
  // Unhooked before the checks, so that allocations made by GoogleTest are not counted.
  failing_allocator::onAllocation = nullptr;
  EXPECT_FALSE(read);
  // The file's bytes and the text made of them.
  EXPECT_LE(requests, 4);
  EXPECT_EQ(Bars(series), std::vector<Bar>{kFirst});
  // Still under the 64 MiB probe, which shows that the refusal depends on the file's size.
  EXPECT_TRUE(series.ReadFile(fits.c_str()));
  SetAvailableMemoryProbe(nullptr);
  EXPECT_EQ(Bars(series), (std::vector<Bar>{kFirst, kSecond}));
}

TEST_F(PriceFileReaderTest, ReadingNeverWritesTheFile) {
  const std::string content = std::string(kFirstLine) + "\r\n" + kSecondLine + "\r\n";
  std::string path = WriteFile(content);
  CPriceSeries series;
  ASSERT_TRUE(series.ReadFile(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  std::stringstream back;
  back << in.rdbuf();
  EXPECT_EQ(back.str(), content);
}

TEST_F(PriceFileReaderTest, ReadsTheSameUnderACommaDecimalLocale) {
  // Copied into a string, since a later setlocale call may overwrite the storage behind the
  // returned pointer.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale leaves the locale unchanged, so skipping needs no restore.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is missing; scripts/setup --tests makes it";
  }
  std::vector<Bar> bars = Read(std::string(kFirstLine) + "\n");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(bars, (std::vector<Bar>{kFirst}));
}

}  // namespace
