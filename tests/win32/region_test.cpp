/*
 * Checks rectangle arithmetic and the list of rectangles that makes up a region. Rectangles are
 * half-open, and one without width or height, or with its edges inverted, counts as empty. Add
 * changes the list in place, and its results are compared element by element, so the order of the
 * rectangles matters as well as their values.
 */
#include "win32/region.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Printed as (left, top)-(right, bottom) in failure messages.
std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// Needed by EXPECT_EQ, both for single rectangles and for vectors of them. It stays outside the
// unnamed namespace so that gtest and the standard library can find it through the type of its
// arguments.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

namespace region = w32::region;

// An empty intersection must be exactly this value, not just some empty rectangle. For the pair
// sharing an edge, the larger left and smaller right would give {10, 0, 10, 10}, yet the result
// has to be all zeros.
constexpr RECT kNone = {0, 0, 0, 0};

TEST(RegionTest, IntersectKeepsTheCommonPartOfHalfOpenRectangles) {
  struct Case {
    const char* name;
    RECT a;
    RECT b;
    RECT common;
  };
  const Case cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 3, 20, 8}, {5, 3, 10, 8}},
      {"one inside the other", {0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}},
      {"sharing only an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, kNone},
      {"apart", {0, 0, 2, 2}, {5, 5, 8, 8}, kNone},
      {"with an inverted one", {0, 0, 10, 10}, {8, 8, 2, 2}, kNone},
      {"at negative coordinates", {-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(region::Intersect(c.a, c.b), c.common);
    EXPECT_EQ(region::Intersect(c.b, c.a), c.common);
  }
  EXPECT_TRUE(region::IsEmpty(kNone));
  EXPECT_TRUE(region::IsEmpty(RECT{3, 0, 3, 5})) << "no width";
  EXPECT_TRUE(region::IsEmpty(RECT{0, 5, 3, 4})) << "inverted";
  EXPECT_FALSE(region::IsEmpty(RECT{0, 0, 1, 1}));
}

TEST(RegionTest, BoundsHoldEveryRectangle) {
  EXPECT_EQ(region::Bounds({}), kNone);
  EXPECT_EQ(region::Bounds({RECT{1, 2, 3, 4}}), (RECT{1, 2, 3, 4}));
  EXPECT_EQ(region::Bounds({RECT{5, 0, 6, 1}, RECT{-1, 3, 2, 9}, RECT{0, 1, 4, 2}}),
            (RECT{-1, 0, 6, 9}));
}

TEST(RegionTest, AddKeepsNoRectangleThatAnotherHolds) {
  struct Case {
    const char* name;
    std::vector<RECT> before;
    RECT added;
    std::vector<RECT> after;
  };
  // A rectangle already held leaves the list as it was. One that holds others removes them, keeps
  // the rest in their order and goes to the end.
  const Case cases[] = {
      {"to the empty region", {}, {1, 1, 3, 3}, {{1, 1, 3, 3}}},
      {"held by a rectangle of the region", {{0, 0, 10, 10}}, {2, 2, 5, 5}, {{0, 0, 10, 10}}},
      {"the same again", {{0, 0, 10, 10}}, {0, 0, 10, 10}, {{0, 0, 10, 10}}},
      {"holding rectangles of the region",
       {{1, 1, 2, 2}, {20, 20, 30, 30}, {3, 3, 4, 4}},
       {0, 0, 10, 10},
       {{20, 20, 30, 30}, {0, 0, 10, 10}}},
      {"overlapping without holding",
       {{0, 0, 10, 10}},
       {5, 5, 15, 15},
       {{0, 0, 10, 10}, {5, 5, 15, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RECT> r = c.before;
    region::Add(&r, c.added);
    EXPECT_EQ(r, c.after);
  }
}

TEST(RegionTest, ARegionOfTooManyRectanglesBecomesItsBounds) {
  std::vector<RECT> r;
  const LONG limit = static_cast<LONG>(region::kMaxRects);
  // Unit squares with a gap of one between them, so none holds another and each Add lengthens the
  // list.
  for (LONG i = 0; i < limit; ++i) region::Add(&r, RECT{i * 2, 0, i * 2 + 1, 1});
  EXPECT_EQ(r.size(), region::kMaxRects) << "up to the limit each rectangle is kept";
  region::Add(&r, RECT{0, 5, 1, 6});
  // The last square ends at 2 * (limit - 1) + 1 = 2 * limit - 1; with a limit of 4 that would be
  // 7. The bottom edge, 6, comes from the rectangle just added.
  EXPECT_EQ(r, (std::vector<RECT>{RECT{0, 0, 2 * limit - 1, 6}}));
}

}  // namespace
