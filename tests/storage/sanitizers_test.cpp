/*
 * Checks that two macros agree on whether AddressSanitizer is built in and, where it is, that its
 * count of allocated bytes follows a heap block's life.
 */
#include "storage/sanitizers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace {

TEST(SanitizersTest, AddressSanitizerIsDetectedExactlyInTheBuildThatHasIt) {
#ifdef QUORVANE_ASAN
  constexpr bool detected = true;
#else
  constexpr bool detected = false;
#endif
  EXPECT_EQ(detected, QUORVANE_BUILT_WITH_ASAN != 0);
}

#ifdef QUORVANE_ASAN
TEST(SanitizersTest, TheSanitizersFigureFollowsTheBlocksHandedOut) {
  constexpr size_t kBlock = size_t(1) << 20;
  const size_t before = __sanitizer_get_current_allocated_bytes();
  auto block = std::make_unique<char[]>(kBlock);
  EXPECT_GE(__sanitizer_get_current_allocated_bytes(), before + kBlock);
  block.reset();
  // A freed block that still counted would keep the figure at 1,048,576 bytes or more above the
  // start.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes(), before + kBlock);
}
#endif

}  // namespace
