/*
 * Checks a list that keeps its own copies of the byte strings added to it and hands them out by
 * index. The tests add probe strings and read them back through Get, whose null answer marks an
 * index outside the list.
 */
#include "text/string_list.h"

#include "tests/support/string_probe.h"
#include "text/byte_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CStringListTest, NewListIsEmpty) {
  const CStringList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(CStringListTest, GetReturnsEntriesInsideTheListOnly) {
  CStringList list;
  const CProbeString a("a");
  const CProbeString b("b");
  ASSERT_TRUE(list.Add(&a));
  ASSERT_TRUE(list.Add(&b));
  const struct {
    int32_t index;
    const char* expected;  // null: no entry
  } cases[] = {{-1, nullptr}, {0, "a"}, {1, "b"}, {2, nullptr}, {INT32_MAX, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Get(" << c.index << ")");
    const CByteString* entry = list.Get(c.index);
    if (c.expected == nullptr) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(Bytes(*entry), c.expected);
    }
  }
}

TEST(CStringListTest, AddKeepsACopyOfItsOwn) {
  CStringList list;
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_EQ(list.Count(), 0);
  {
    CProbeString original("abc");
    ASSERT_TRUE(list.Add(&original));
    // Changed after the add: an entry that shared the original's storage would change with it.
    ASSERT_TRUE(original.Assign("changed"));
    EXPECT_EQ(Bytes(*list.Get(0)), "abc");
    EXPECT_NE(list.Get(0), &original);
  }
  // The original has been destroyed by now, so only a copy owned by the list can still hold these
  // bytes.
  EXPECT_EQ(Bytes(*list.Get(0)), "abc");
  const CProbeString empty;
  ASSERT_TRUE(list.Add(&empty));
  EXPECT_EQ(list.Count(), 2);
  // An empty string is an entry too: Get gives an object of length 0, not null.
  ASSERT_NE(list.Get(1), nullptr);
  EXPECT_EQ(list.Get(1)->Length(), 0);
}

TEST(CStringListTest, ClearEmptiesTheListForReuse) {
  CStringList list;
  EXPECT_TRUE(list.Clear());
  const CProbeString a("a");
  ASSERT_TRUE(list.Add(&a));
  ASSERT_TRUE(list.Add(&a));
  EXPECT_TRUE(list.Clear());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  const CProbeString b("b");
  ASSERT_TRUE(list.Add(&b));
  EXPECT_EQ(Pieces(list), std::vector<std::string>{"b"});
}

TEST(CStringListTest, ManyAddsKeepTheirOrder) {
  // Enough entries for the array to be replaced many times over.
  CStringList list;
  const int32_t count = 100000;
  for (int32_t i = 0; i < count; ++i) {
    const CProbeString entry(std::to_string(i));
    ASSERT_TRUE(list.Add(&entry));
  }
  ASSERT_EQ(list.Count(), count);
  // Samples every 997th entry, 101 in all from 0 to 99700. The last entry, 99999, is not among
  // them and gets its own check.
  for (int32_t i = 0; i < count; i += 997) EXPECT_EQ(Bytes(*list.Get(i)), std::to_string(i));
  EXPECT_EQ(Bytes(*list.Get(count - 1)), std::to_string(count - 1));
}

}  // namespace
