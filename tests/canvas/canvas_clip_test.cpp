/*
 * Checks that SpanOnSurface turns a block's offset and count on one axis into the range of its own
 * indices that lie on a surface. With offset -2, count 5 and size 10, index 2 lands on 0, so the
 * range is 2 up to, not including, 5.
 */
#include "canvas/canvas_clip.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(CanvasClipTest, ABlockKeepsTheIndicesThatLandOnTheSurface) {
  struct SCase {
    const char* name;
    int64_t offset, count, size;
    // An empty span may have first above end: the last case gives 2147483648 and 2147483647.
    int64_t first, end;
  };
  const SCase cases[] = {
      {"inside", 2, 3, 10, 0, 3},
      {"over the left edge", -2, 5, 10, 2, 5},
      {"over the right edge", 8, 5, 10, 0, 2},
      {"over both edges", -3, 20, 10, 3, 13},
      {"just beyond the right edge", 10, 5, 10, 0, 0},
      {"just before the left edge", -5, 5, 10, 5, 5},
      {"far from a surface at the 32-bit limits", INT32_MIN, INT32_MAX, INT32_MAX,
       -int64_t(INT32_MIN), INT32_MAX},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const canvas_internal::SSpan span = canvas_internal::SpanOnSurface(c.offset, c.count, c.size);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.end, c.end);
  }
}

}  // namespace
