#include "storage/storage.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(StorageTest, TheHookFailsTheNthRequestOnce) {
  SetAllocFailureHook(2);
  void* first = TakeStorage(8);
  void* second = TakeStorage(8);
  void* third = TakeStorage(8);
  SetAllocFailureHook(0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  ReturnStorage(first);
  ReturnStorage(third);
}

// A class without a base that takes the pooled allocation functions.
class CPlain {
 public:
  QUORVANE_POOLED_OPERATORS
  double m_dValue = 1.5;
};

TEST(StorageTest, PooledOperatorsAnswerAnExhaustedHeapByTheirForm) {
  SetAllocFailureHook(1);
  EXPECT_EQ(new (std::nothrow) CPlain, nullptr);
  SetAllocFailureHook(1);
  EXPECT_THROW(new CPlain, std::bad_alloc);
  SetAllocFailureHook(0);

  CPlain* plain = new (std::nothrow) CPlain;
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_dValue, 1.5);
  SAllocStats stats = {};
  if (GetAllocStats(&stats)) EXPECT_GE(stats.nInUse, int64_t(sizeof(CPlain)));
  delete plain;
}

}  // namespace
