#include "storage/storage.h"

#include "storage/available_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>

namespace {

constexpr int64_t kMiB = int64_t(1) << 20;

// Refuses the second request it is asked about.
int requestsAsked = 0;
bool RefusesTheSecond() { return ++requestsAsked == 2; }
bool RefusesAll() { return true; }

TEST(StorageTest, TheFailureCheckIsAskedBeforeEveryRequestUntilRemoved) {
  requestsAsked = 0;
  SetAllocFailureCheck(&RefusesTheSecond);
  void* first = TakeStorage(8);
  void* second = TakeStorage(8);
  void* third = TakeStorage(8);
  EXPECT_EQ(TakeStorage(0), nullptr);
  SetAllocFailureCheck(nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(requestsAsked, 3) << "a request for nothing is refused before the check";
  void* unchecked = TakeStorage(8);
  EXPECT_NE(unchecked, nullptr);
  EXPECT_EQ(requestsAsked, 3);
  for (void* p : {first, third, unchecked}) ReturnStorage(p);
}

// A class without a base that takes the pooled allocation functions.
class CPlain {
 public:
  QUORVANE_POOLED_OPERATORS
  double m_dValue = 1.5;
};

TEST(StorageTest, PooledOperatorsAnswerAnExhaustedHeapByTheirForm) {
  SetAllocFailureCheck(&RefusesAll);
  EXPECT_EQ(new (std::nothrow) CPlain, nullptr);
  EXPECT_THROW(new CPlain, std::bad_alloc);
  SetAllocFailureCheck(nullptr);

  CPlain* plain = new (std::nothrow) CPlain;
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_dValue, 1.5);
  SAllocStats stats = {};
  if (GetAllocStats(&stats)) {
    EXPECT_GE(stats.nInUse, int64_t(sizeof(CPlain)));
  }
  delete plain;
}

class StorageBudgetTest : public testing::Test {
 protected:
  void TearDown() override { SetAvailableMemoryProbe(nullptr); }

  static int64_t SixtyFourMiB() { return 64 * kMiB; }
  static int64_t Nothing() { return 0; }
};

// With 64 MiB available, a budget allows 48 MiB more than was held when it
// began, and nothing beyond once it has ended.
TEST_F(StorageBudgetTest, ABudgetRefusesWhatGoesBeyondThreeQuartersOfTheAvailable) {
  SetAvailableMemoryProbe(&SixtyFourMiB);
  void* first = nullptr;
  void* second = nullptr;
  {
    // Allows weighs what is in use; the pool's free storage held at the
    // start is room too.
    SAllocStats stats = {};
    const int64_t spare = GetAllocStats(&stats) ? stats.nHeld - stats.nInUse : 0;
    const CStorageBudget budget;
    EXPECT_TRUE(budget.Allows(40 * kMiB));
    EXPECT_FALSE(budget.Allows(49 * kMiB + spare));
    EXPECT_FALSE(budget.Allows(-1));
    first = TakeStorage(40 * kMiB);
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(budget.Allows(9 * kMiB + spare));
    EXPECT_EQ(TakeStorage(12 * kMiB), nullptr);
    {
      // An inner budget, though it sees 48 MiB more to come, keeps the
      // outer one's bound.
      const CStorageBudget inner;
      EXPECT_FALSE(inner.Allows(12 * kMiB));
      EXPECT_EQ(TakeStorage(12 * kMiB), nullptr);
    }
    EXPECT_EQ(TakeStorage(12 * kMiB), nullptr);
  }
  second = TakeStorage(12 * kMiB);
  EXPECT_NE(second, nullptr);
  ReturnStorage(first);
  ReturnStorage(second);
}

TEST_F(StorageBudgetTest, NothingAvailableRefusesAllButWhatIsHeldAlready) {
  SetAvailableMemoryProbe(&Nothing);
  SAllocStats stats = {};
  const int64_t spare = GetAllocStats(&stats) ? stats.nHeld - stats.nInUse : 0;
  const CStorageBudget budget;
  EXPECT_FALSE(budget.Allows(spare + 1));
  EXPECT_EQ(TakeStorage(8 * kMiB), nullptr);
}

// The system's figure heeds the process's own limits: in a child limited to
// its address space now and 256 MiB more, no more than that is available.
TEST(AvailableMemoryTest, TheAddressSpaceLimitBoundsTheFigure) {
  EXPECT_GT(AvailableMemory(), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%llu", &pages) != 1) _exit(2);
    std::fclose(statm);
    const rlim_t limit = pages * sysconf(_SC_PAGESIZE) + 256 * kMiB;
    const rlimit rl = {limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
    const int64_t available = AvailableMemory();
    _exit(available > 0 && available <= 256 * kMiB ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

#if UINTPTR_MAX <= 0xFFFFFFFFu
// The bytes of this process's mappings, as it sees them (under qemu-user its
// own, not the emulator's).
int64_t Mapped() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return -1;
  int64_t mapped = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long long first = 0, end = 0;
    if (std::sscanf(line, "%llx-%llx", &first, &end) == 2) mapped += int64_t(end - first);
  }
  std::fclose(maps);
  return mapped;
}

// A process whose pointers have 32 bits can map 4 GiB at most, whatever the
// machine has: its figure is at most what is left of those, and a budget
// refuses that much.
TEST(AvailableMemoryTest, AThirtyTwoBitProcessCountsTheAddressSpaceItHasLeft) {
  const int64_t mapped = Mapped();
  ASSERT_GT(mapped, 0);
  const int64_t room = (int64_t(1) << 32) - mapped;
  const int64_t available = AvailableMemory();
  EXPECT_GT(available, 0);
  EXPECT_LE(available, room);
  const CStorageBudget budget;
  EXPECT_FALSE(budget.Allows(room));
  EXPECT_FALSE(budget.Allows(int64_t(4) << 30));
}
#endif

}  // namespace
