#include "storage/block_pool.h"

#include "storage/sanitizers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kMiB = int64_t(1) << 20;

struct SBlock {
  unsigned char* pBytes;
  int64_t nBytes;
  unsigned char nMark;
};

// A pool of the test's own, given back whole at the end; every block it
// hands out is filled with a mark and checked before it is freed, so that
// blocks that overlap, or a span that is reused while in use, show.
class CBlockPoolTest : public testing::Test {
 protected:
  void TearDown() override {
    for (const SBlock& block : m_blocks) m_pool.Free(block.pBytes);
    EXPECT_EQ(m_pool.Stats().nInUse, 0);
    m_pool.ReleaseAll();
    EXPECT_EQ(m_pool.Stats().nHeld, 0);
  }

  SBlock Take(int64_t bytes) {
    void* p = m_pool.Allocate(bytes);
    EXPECT_NE(p, nullptr) << bytes << " bytes";
    SBlock block = {static_cast<unsigned char*>(p), bytes, static_cast<unsigned char>(++m_nMarks)};
    if (p != nullptr) std::memset(p, block.nMark, static_cast<size_t>(bytes));
    return block;
  }

  void Keep(int64_t bytes) { m_blocks.push_back(Take(bytes)); }

  static bool Intact(const SBlock& block) {
    for (int64_t i = 0; i < block.nBytes; ++i) {
      if (block.pBytes[i] != block.nMark) return false;
    }
    return true;
  }

  void Give(const SBlock& block) {
    EXPECT_TRUE(Intact(block)) << block.nBytes << " bytes";
    m_pool.Free(block.pBytes);
  }

  void GiveAll() {
    for (const SBlock& block : m_blocks) Give(block);
    m_blocks.clear();
  }

  CBlockPool m_pool;
  std::vector<SBlock> m_blocks;
  unsigned m_nMarks = 0;
};

TEST_F(CBlockPoolTest, BlocksOfEverySizeAreAlignedAndKeepTheirBytes) {
  // Each size class at both ends, the limit of the small blocks, a page
  // less its header, and blocks of many pages.
  const int64_t sizes[] = {1,    7,    8,    9,    16,    24,    40,     48,       120,
                           128,  129,  160,  161,  256,   257,   1000,   1024,     4097,
                           8191, 8192, 8193, 9000, 65472, 65473, 200000, 3 * kMiB, 5 * kMiB};
  for (int round = 0; round < 3; ++round) {
    for (int64_t bytes : sizes) {
      Keep(bytes);
      const uintptr_t address = reinterpret_cast<uintptr_t>(m_blocks.back().pBytes);
      EXPECT_EQ(address % 8, 0u) << bytes;
      if (bytes % 16 == 0) {
        EXPECT_EQ(address % 16, 0u) << bytes;
      }
    }
  }
  EXPECT_GE(m_pool.Stats().nInUse, 3 * (8 * kMiB + 200000));
  GiveAll();
  EXPECT_EQ(m_pool.Stats().nInUse, 0);
}

// Many blocks of mixed sizes taken and given back in random order: none
// overlaps another, and every byte stays as written.
TEST_F(CBlockPoolTest, MixedRequestsInRandomOrderNeverOverlap) {
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  std::vector<SBlock> live;
  for (int step = 0; step < 40000; ++step) {
    if (live.size() > 2000 || (!live.empty() && next() % 3 == 0)) {
      const size_t i = next() % live.size();
      Give(live[i]);
      live[i] = live.back();
      live.pop_back();
      continue;
    }
    const uint32_t kind = next() % 100;
    const uint32_t largest = kind < 90 ? 200 : kind < 98 ? 9000 : 400000;
    const int64_t bytes = 1 + next() % largest;
    live.push_back(Take(bytes));
  }
  for (const SBlock& block : live) Give(block);
  EXPECT_EQ(m_pool.Stats().nInUse, 0);
}

// The pages of a freed large block hold the small blocks asked for next,
// and the same work done again needs no more storage.
TEST_F(CBlockPoolTest, FreedStorageServesTheNextRequestsOfAnyKind) {
  Give(Take(3 * kMiB));
  const int64_t held = m_pool.Stats().nHeld;
  for (int i = 0; i < 40000; ++i) Keep(48);
  EXPECT_EQ(m_pool.Stats().nHeld, held);
  GiveAll();

  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200000; ++i) Keep(24 + 8 * (i % 4));
    Keep(20 * kMiB);
    if (round == 0) {
      GiveAll();
      continue;
    }
    const int64_t heldBefore = m_pool.Stats().nHeld;
    GiveAll();
    for (int i = 0; i < 200000; ++i) Keep(24 + 8 * (i % 4));
    Keep(20 * kMiB);
    EXPECT_EQ(m_pool.Stats().nHeld, heldBefore) << "round " << round;
    GiveAll();
  }
}

// Once a large piece of work is done and only a little stays in use, the
// pool keeps no more free storage than its floor besides that little.
TEST_F(CBlockPoolTest, AfterLargeWorkOnlyTheFloorStaysBesidesWhatIsInUse) {
  std::vector<SBlock> large;
  for (int i = 0; i < 400000; ++i) large.push_back(Take(48 + 8 * (i % 3)));
  for (int i = 0; i < 4; ++i) large.push_back(Take(10 * kMiB));
  for (int i = 0; i < 1000; ++i) Keep(48);
  EXPECT_GT(m_pool.Stats().nHeld, 60 * kMiB);
  for (const SBlock& block : large) Give(block);
  const CBlockPool::SStats stats = m_pool.Stats();
  EXPECT_LE(stats.nHeld, stats.nInUse + CBlockPool::kIdleFloor + 4 * kMiB);
}

// The resident memory of this process.
int64_t ResidentBytes() {
  long long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const bool read = std::fscanf(statm, "%lld %lld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * sysconf(_SC_PAGESIZE) : -1;
}

// A small block that stays, made while the common regions were full, sits
// in a large block's region and keeps it from going back whole. Its free
// pages go back all the same: what the pool keeps of its memory is little
// beyond the floor and what is in use, and so is the process's resident
// memory.
TEST_F(CBlockPoolTest, FreePagesOfARegionThatASmallBlockKeepsGoBack) {
  [[maybe_unused]] const int64_t residentBefore = ResidentBytes();
  {
    std::vector<SBlock> temporary;
    for (int i = 0; i < 1000000; ++i) temporary.push_back(Take(40));
    const SBlock large = Take(24 * kMiB);
    Give(large);
    for (int i = 0; i < 100000; ++i) temporary.push_back(Take(40));
    Keep(48);
    for (const SBlock& block : temporary) Give(block);
  }
  const CBlockPool::SStats stats = m_pool.Stats();
  EXPECT_GE(stats.nHeld, 24 * kMiB);
  EXPECT_LE(stats.nHeld - stats.nPurged, stats.nInUse + CBlockPool::kIdleFloor + 4 * kMiB);
#ifndef QUORVANE_ASAN
  // The sanitizer's quarantine keeps the test's own freed memory.
  EXPECT_LE(ResidentBytes(), residentBefore + CBlockPool::kIdleFloor + 8 * kMiB);
#endif
  // The pages given back serve again.
  for (int i = 0; i < 3; ++i) Keep(10 * kMiB);
  for (int i = 0; i < 20000; ++i) Keep(40);
}

// Under a bound, a request that needs a new region beyond it is refused,
// while the regions held already still serve; lifting the bound lets the
// pool grow again.
TEST_F(CBlockPoolTest, ABoundOnWhatIsHeldRefusesOnlyNewRegionsBeyondIt) {
  Keep(100);
  const int64_t held = m_pool.Stats().nHeld;
  m_pool.SetHeldLimit(held + 8 * kMiB);
  EXPECT_EQ(m_pool.Allocate(9 * kMiB), nullptr);
  Keep(6 * kMiB);
  for (int i = 0; i < 1000; ++i) Keep(64);
  EXPECT_LE(m_pool.Stats().nHeld, held + 8 * kMiB);
  EXPECT_EQ(m_pool.Allocate(4 * kMiB), nullptr);
  m_pool.SetHeldLimit(INT64_MAX);
  Keep(9 * kMiB);
}

TEST_F(CBlockPoolTest, RefusesWhatNoRegionCouldHold) {
  EXPECT_EQ(m_pool.Allocate(INT64_MAX), nullptr);
  EXPECT_EQ(m_pool.Allocate(int64_t(1) << 50), nullptr);
  m_pool.Free(nullptr);
  EXPECT_EQ(m_pool.Stats().nHeld, 0);
}

}  // namespace
