#include "market/price_series.h"
#include "tests/market/failing_allocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

CPriceSeries MakeSeries(int32_t count) {
  CPriceSeries series;
  CPriceBar bar;
  for (int32_t i = 0; i < count; ++i) {
    bar.Set(2024, 1, i + 1, i, i + 2, i - 1, i + 1);
    series.Append(&bar);
  }
  return series;
}

void ExpectCloses(const CPriceSeries& series, int32_t count) {
  ASSERT_EQ(series.LastIndex(), count - 1);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(series.GetBar(i)->GetClose(), i + 1) << "bar " << i;
}

TEST(CPriceSeriesAllocationTest, AppendReportsAFailedBarCopyAndKeepsTheSeries) {
  CPriceSeries series = MakeSeries(3);
  CPriceBar bar;
  failing_allocator::FailAfter(0);
  EXPECT_FALSE(series.Append(&bar));
  failing_allocator::Disarm();
  ExpectCloses(series, 3);
}

TEST(CPriceSeriesAllocationTest, AppendReportsAFailedArrayGrowthAndKeepsTheSeries) {
  CPriceSeries series;
  CPriceBar bar;
  // Appending to an empty series needs the bar and then the array.
  failing_allocator::FailAfter(1);
  EXPECT_FALSE(series.Append(&bar));
  failing_allocator::Disarm();
  EXPECT_EQ(series.LastIndex(), -1);
  EXPECT_TRUE(series.Append(&bar));
  EXPECT_EQ(series.LastIndex(), 0);
}

TEST(CPriceSeriesAllocationTest, FailedCopyFromLeavesTheTargetAsItWas) {
  const CPriceSeries source = MakeSeries(10);
  CPriceSeries target = MakeSeries(4);
  // Every step of the copy in turn: the array, then each bar.
  for (long failing = 0; failing <= 10; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    failing_allocator::FailAfter(failing);
    EXPECT_FALSE(target.CopyFrom(&source));
    failing_allocator::Disarm();
    ExpectCloses(target, 4);
  }
  EXPECT_TRUE(target.CopyFrom(&source));
  ExpectCloses(target, 10);
}

TEST(CPriceSeriesAllocationTest, FailedCopyConstructionGivesAnEmptySeries) {
  const CPriceSeries source = MakeSeries(5);
  failing_allocator::FailAfter(3);
  CPriceSeries copy(source);
  failing_allocator::Disarm();
  EXPECT_EQ(copy.LastIndex(), -1);
}

// Every allocation of a read fails in turn, from loading the text to the
// last bar: each must refuse with the series whole, and the read that needs
// no more than the armed count must deliver every record.
TEST(CPriceSeriesAllocationTest, ReadFileRefusesWhereverMemoryRunsOutAndKeepsTheSeries) {
  const std::string path = testing::TempDir() + "oom_" + std::to_string(getpid()) + ".tsv";
  std::ofstream(path, std::ios::binary) << "2024\t1\t1\t1\t3\t0\t1\r\n"
                                           "\r\n"
                                           "title\tonly\n"
                                           "2024\t1\t2\t2\t4\t1\t2\r\n"
                                           "2024\t1\t3\t3\t5\t2\t3";
  long refusals = 0;
  for (long failing = 0;; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    CPriceSeries series = MakeSeries(4);
    failing_allocator::FailAfter(failing);
    const bool read = series.ReadFile(path.c_str());
    const bool failed = failing_allocator::allocationsBeforeFailure < 0;
    failing_allocator::Disarm();
    if (failed) {
      EXPECT_FALSE(read);
      ExpectCloses(series, 4);
      ++refusals;
      continue;
    }
    EXPECT_TRUE(read);
    ExpectCloses(series, 3);
    break;
  }
  // The text, its lines, the fields of five lines and three bars at least.
  EXPECT_GT(refusals, 10);
  std::remove(path.c_str());
}

}  // namespace
