#include "market/price_series.h"
#include "tests/support/failing_allocator.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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

// Where an allocation of a read falls, told by the functions on the stack
// that make it.
enum class Phase { kText, kLineEnds, kLines, kFields, kBars, kOther };

const char* Name(Phase phase) {
  switch (phase) {
    case Phase::kText:
      return "text";
    case Phase::kLineEnds:
      return "line ends";
    case Phase::kLines:
      return "lines";
    case Phase::kFields:
      return "fields";
    case Phase::kBars:
      return "bars";
    case Phase::kOther:
      return "other";
  }
  return "?";
}

// Records the phase of every allocation while it is installed. The functions
// are recognised by their symbols, which the test program exports; the two
// splits of the reader by their call sites, the first one seen being that of
// the lines. Storage is reserved up front: the probe runs inside operator new.
class CPhaseProbe {
 public:
  CPhaseProbe() {
    m_phases.reserve(kCapacity);
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside an allocation
    probe = this;
    failing_allocator::onAllocation = [] { probe->Record(); };
  }
  ~CPhaseProbe() {
    failing_allocator::onAllocation = nullptr;
    probe = nullptr;
  }
  const std::vector<Phase>& Phases() const { return m_phases; }

 private:
  static constexpr size_t kCapacity = 1024;
  static inline CPhaseProbe* probe = nullptr;

  static bool Is(const char* symbol, const char* prefix) {
    return symbol != nullptr && std::strncmp(symbol, prefix, std::strlen(prefix)) == 0;
  }

  void Record() {
    if (m_phases.size() < kCapacity) m_phases.push_back(Classify());
  }

  Phase Classify() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    bool inSplit = false;
    for (int i = 0; i < count; ++i) {
      Dl_info info = {};
      const char* symbol = dladdr(frames[i], &info) != 0 ? info.dli_sname : nullptr;
      if (Is(symbol, "_ZNK11CByteString5Split")) {
        inSplit = true;
        continue;
      }
      if (inSplit) {
        if (m_pLinesCallSite == nullptr) m_pLinesCallSite = frames[i];
        return frames[i] == m_pLinesCallSite ? Phase::kLines : Phase::kFields;
      }
      if (Is(symbol, "_ZN11CByteString8LoadFile")) return Phase::kText;
      if (Is(symbol, "_ZN11CByteString10ReplaceAll")) return Phase::kLineEnds;
      if (Is(symbol, "_ZN12CPriceSeries6Append")) return Phase::kBars;
    }
    return Phase::kOther;
  }

  std::vector<Phase> m_phases;
  void* m_pLinesCallSite = nullptr;
};

// The phases in order, each run of allocations of one phase as one entry.
std::vector<Phase> Runs(const std::vector<Phase>& phases) {
  std::vector<Phase> runs;
  for (Phase phase : phases) {
    if (runs.empty() || runs.back() != phase) runs.push_back(phase);
  }
  return runs;
}

std::string Describe(const std::vector<Phase>& phases) {
  std::string text;
  for (Phase phase : phases) text += std::string(text.empty() ? "" : ", ") + Name(phase);
  return text;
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
  std::vector<Phase> phases;
  {
    CPhaseProbe probe;
    CPriceSeries series;
    ASSERT_TRUE(series.ReadFile(path.c_str()));
    phases = probe.Phases();
  }
  // Where the allocations of this file fall, in order.
  const std::vector<Phase> expected = {
      Phase::kText,      // the file's bytes
      Phase::kLineEnds,  // the text rebuilt with LF line ends
      Phase::kLines,     // the list of lines, with a copy of each
      Phase::kFields,    // line 1
      Phase::kBars,
      Phase::kFields,  // line 3, two fields and no record, then line 4
      Phase::kBars,
      Phase::kFields,  // line 5
      Phase::kBars,
  };
  EXPECT_EQ(Describe(Runs(phases)), Describe(expected));

  for (size_t failing = 0; failing <= phases.size(); ++failing) {
    const bool fails = failing < phases.size();
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails, in "
                                    << (fails ? Name(phases[failing]) : "none"));
    CPriceSeries series = MakeSeries(4);
    failing_allocator::FailAfter(static_cast<long>(failing));
    const bool read = series.ReadFile(path.c_str());
    failing_allocator::Disarm();
    if (fails) {
      EXPECT_FALSE(read);
      ExpectCloses(series, 4);
    } else {
      EXPECT_TRUE(read);
      ExpectCloses(series, 3);
    }
  }
  std::remove(path.c_str());
}

}  // namespace
