// File > Open when memory runs out: the read is refused, the chart stays and
// the program goes on answering.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/open_command.h"
#include "market/price_series.h"
#include "storage/available_memory.h"
#include "storage/sanitizers.h"
#include "tests/support/e2e_support.h"
#include "tests/support/failing_allocator.h"
#include "text/byte_string.h"

namespace {

using namespace e2e;
namespace t = w32::testing;

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { t::Reset(); }
  void TearDown() override { t::Reset(); }
};

// The number of allocations that an action makes.
long CountAllocations(const std::function<void()>& action) {
  static long count;
  count = 0;
  failing_allocator::onAllocation = [] { ++count; };
  action();
  failing_allocator::onAllocation = nullptr;
  return count;
}

// Whether two canvases of one size hold the same pixels, row by row.
bool SamePixels(const CCanvas& a, const CCanvas& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  const size_t rowBytes = size_t(a.GetWidth()) * sizeof(uint32_t);
  for (int row = 0; row < a.GetHeight(); ++row) {
    if (std::memcmp(a.GetScanLine(row), b.GetScanLine(row), rowBytes) != 0) return false;
  }
  return true;
}

// Every allocation that an Open makes before it draws fails in turn: the
// read of the file and the chart view's copy of its series. Each must leave
// the chart view and the window with the chart of the file opened before.
TEST_F(OutOfMemoryTest, AnOpenThatRunsOutOfMemoryKeepsTheChart) {
  TempFile first(Lines(12, 100.0));
  TempFile second(Lines(8, 400.0));
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(first.path());
  t::QueueCallback([&] {
    const ExpectedChart firstChart(first.path());
    CPriceSeries series;
    const long reading =
        CountAllocations([&] { ASSERT_TRUE(series.ReadFile(second.path().c_str())); });
    const long copying = CountAllocations([&] { delete new CPriceSeries(series); });
    for (long failing = 0; failing < reading + copying; ++failing) {
      SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
      failing_allocator::FailAfter(failing);
      const bool opened = OpenAndChart(second.path().c_str());
      failing_allocator::Disarm();
      EXPECT_FALSE(opened);
      EXPECT_TRUE(SamePixels(chartView, firstChart));
    }
  });
  // Nothing was invalidated; a repaint of the whole client area still shows
  // the first chart.
  t::QueueCover(RECT{0, 0, 1000, 1000});
  t::QueueUncover(RECT{0, 0, 1000, 1000});
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(first.path()))); });
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(second.path());
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(second.path()))); });
  t::QueueMenuKeys("FX");
  EXPECT_EQ(RunProgram(), 0);
}

int64_t SixtyFourMiB() { return int64_t(64) << 20; }

// Records of 41 bytes with LF line ends, so that the text itself needs no
// rebuilding: its lines, fields and bars need several times its size.
bool MakeRecords(const std::string& path, size_t bytes);

// The machine says it has 64 MiB available, so a read may take 48 MiB: a
// file of 16 MiB of records needs more than that for its lines and bars
// where pointers have 8 bytes, and one of 32 MiB where they have 4, whose
// strings, list slots and bars are smaller. Its Open is refused and the
// chart stays, and a small file opened next under the same figure is
// charted.
TEST_F(OutOfMemoryTest, AFileBeyondTheReadBudgetKeepsTheChart) {
  TempFile first(Lines(30, 100.0));
  TempFile last(Lines(50, 300.0));
  const std::string records = first.path() + ".records";
  ASSERT_TRUE(MakeRecords(records, (size_t(16) << 20) * 8 / sizeof(void*)));
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(first.path());
  t::QueueCallback([] { SetAvailableMemoryProbe(&SixtyFourMiB); });
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(records);
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(first.path()))); });
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(last.path());
  t::QueueCallback([&] {
    SetAvailableMemoryProbe(nullptr);
    EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(last.path())));
  });
  t::QueueMenuKeys("FX");
  EXPECT_EQ(RunProgram(), 0);
  SetAvailableMemoryProbe(nullptr);
  std::remove(records.c_str());
}

bool MakeRecords(const std::string& path, size_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string record = "2024\t12\t31\t1523.25\t1548.50\t1518.75\t1537.5\n";
  std::string block;
  while (block.size() < (size_t(1) << 20)) block += record;
  bool written = true;
  for (size_t done = 0; done < bytes && written; done += block.size()) {
    written = std::fwrite(block.data(), 1, block.size(), f) == block.size();
  }
  return std::fclose(f) == 0 && written;
}

// AddressSanitizer's shadow memory does not fit an address-space limit: the
// sanitizer build has no such test.
#ifndef QUORVANE_ASAN
// The bytes of the process's address space now.
uint64_t AddressSpaceInUse() {
  unsigned long long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Writes a file of `size` bytes without writing its bytes: a sparse file of
// zeros.
bool MakeSparse(const std::string& path, off_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool sized = ftruncate(fileno(f), size) == 0;
  return std::fclose(f) == 0 && sized;
}

// A child process limited in its address space opens a file far larger than
// the limit, and one that loads but whose lines and bars cannot all be had;
// it keeps its chart through both and then opens and charts another file.
TEST_F(OutOfMemoryTest, UnderAnAddressSpaceLimitALargeFileKeepsTheChartAndTheProgramGoesOn) {
  constexpr uint64_t kHeadroom = uint64_t(256) << 20;
  TempFile first(Lines(60, 100.0));
  TempFile last(Lines(90, 700.0));
  const std::string huge = first.path() + ".huge";
  const std::string records = first.path() + ".records";
  ASSERT_TRUE(MakeSparse(huge, off_t(1536) << 20));
  ASSERT_TRUE(MakeRecords(records, size_t(96) << 20));

  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uint64_t limit = AddressSpaceInUse() + kHeadroom;
    const rlimit rl = {limit, limit};
    EXPECT_EQ(setrlimit(RLIMIT_AS, &rl), 0);
    {
      // The second file fits as a text: what cannot be had is its lines.
      CByteString text;
      EXPECT_TRUE(text.LoadFile(records.c_str()));
    }
    t::QueueMenuCommand(kCommandOpen);
    t::QueueOpenPath(first.path());
    for (const std::string* path : {&huge, &records}) {
      t::QueueMenuCommand(kCommandOpen);
      t::QueueOpenPath(*path);
      t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(first.path()))); });
    }
    t::QueueMenuCommand(kCommandOpen);
    t::QueueOpenPath(last.path());
    t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(last.path()))); });
    t::QueueMenuKeys("FX");
    EXPECT_EQ(RunProgram(), 0);
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (see its output above)";
  std::remove(huge.c_str());
  std::remove(records.c_str());
}
#endif

}  // namespace
