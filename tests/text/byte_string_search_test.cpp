/*
 * Checks searching, counting, splitting and replacing in byte strings, mostly with tables whose
 * rows each get a string of their own. Texts and patterns travel as pointer and length, so zero
 * bytes count as ordinary content. The operations form a chain: Split and CountMatches search
 * through Find, and ReplaceAll gives the text that splitting and rejoining would give. Counting
 * includes overlapping matches, whereas splitting and replacing continue behind the match they
 * have used. The last test makes the chain visible by counting calls of the virtual Find.
 */
#include "text/byte_string.h"

#include "tests/support/string_probe.h"
#include "text/string_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::string_literals::operator""s;

// A match must fit completely behind the start: "bc" from 2 in "abc" would need bytes 2 and 3, but
// the last index is 2. Start positions that are negative or at the end give -1.
TEST(CByteStringSearchTest, FindGivesTheLeftmostOccurrenceAtOrAfterFrom) {
  struct Case {
    std::string text;
    int32_t from;
    std::string pattern;
    int32_t expected;
  };
  const Case cases[] = {
      {"xacab", 0, "ab", 3},  // the window at 1 ends in c, absent from the pattern: skipped
      {"abcabc", 1, "abc", 3},
      {"abc", 0, "abc", 0},    // the whole string
      {"abc", 0, "abcd", -1},  // longer than the string
      {"abc", 2, "bc", -1},    // from + count beyond the end
      {"abc", 3, "c", -1},
      {"abc", -1, "a", -1},
      {"aab", 0, "ab", 1},  // the first byte matches twice in a row
      {"bab", 0, "ab", 1},  // a skipped window must not hide a later start
      {"abxaby", 0, "aby", 3},
      {"a\0b\0c"s, 1, "\0c"s, 3},                // zero bytes match like any other
      {"\x82\xa0\x82\xa0"s, 0, "\xa0\x82"s, 1},  // bytes, not characters
      {"", 0, "a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.pattern << "' in '" << c.text << "' from " << c.from);
    const CProbeString s(c.text);
    EXPECT_EQ(s.Find(c.from, c.pattern.data(), static_cast<int32_t>(c.pattern.size())), c.expected);
    // The text overload ends its pattern at the first zero byte, so "\0c" would arrive there as an
    // empty pattern and could not match.
    if (c.pattern.find('\0') == std::string::npos) {
      EXPECT_EQ(s.Find(c.from, c.pattern.c_str()), c.expected);
    }
  }
}

TEST(CByteStringSearchTest, FindRefusesPatternsItCannotMatch) {
  const CProbeString s("abc");
  EXPECT_EQ(s.Find(static_cast<const char*>(nullptr), 1), -1);
  EXPECT_EQ(s.Find("a", 0), -1);
  EXPECT_EQ(s.Find("a", -1), -1);
  EXPECT_EQ(s.Find(0, static_cast<const char*>(nullptr)), -1);
  // An empty pattern is not found at all, unlike in std::string::find, which would return 0.
  EXPECT_EQ(s.Find(""), -1);
  // from + count would overflow 32 bits.
  EXPECT_EQ(s.Find(INT32_MAX, "a", 1), -1);
  EXPECT_EQ(s.Find(1, "a", INT32_MAX), -1);
  // Where Find answers -1, the count answers 0, so a caller never gets a negative count.
  EXPECT_EQ(s.CountMatches(INT32_MAX, "a", 1), 0);
  EXPECT_EQ(s.Find("bc"), 1);
  EXPECT_EQ(s.Find("bc", 2), 1);
}

TEST(CByteStringSearchTest, FindCharScansFromAPosition) {
  // The s suffix keeps the zero byte; as a plain literal the text would end after the first "a".
  // The four bytes are a, zero, b and a, so position 4 is already past the end.
  const CProbeString s("a\0ba"s);
  struct Case {
    int32_t from;
    char c;
    int32_t expected;
  };
  const Case cases[] = {{0, 'a', 0},  {1, 'a', 3},   {0, '\0', 1},        {0, 'z', -1},
                        {4, 'a', -1}, {-1, 'a', -1}, {INT32_MAX, 'a', -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from);
    EXPECT_EQ(s.FindChar(c.from, c.c), c.expected);
  }
  EXPECT_EQ(s.FindChar('b'), 2);
  EXPECT_EQ(CProbeString().FindChar('a'), -1);
}

// The search moves on by one byte after a hit. "aa" is found in "aaaa" at 0, 1 and 2, which makes
// 3, though only two of these could be replaced.
TEST(CByteStringSearchTest, CountMatchesIncludesOverlappingOccurrences) {
  struct Case {
    std::string text;
    int32_t from;
    std::string pattern;
    int32_t expected;
  };
  const Case cases[] = {
      {"aaaa", 0, "aa", 3}, {"aaaa", 1, "aa", 2}, {"abab", 0, "ab", 2}, {"abab", 0, "ba", 1},
      {"abc", 0, "x", 0},   {"", 0, "a", 0},      {"a", 0, "aa", 0},    {"aa", -1, "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.pattern << "' in '" << c.text << "' from " << c.from);
    const CProbeString s(c.text);
    EXPECT_EQ(s.CountMatches(c.from, c.pattern.data(), static_cast<int32_t>(c.pattern.size())),
              c.expected);
  }
  EXPECT_EQ(CProbeString("aaaa").CountMatches("aa", 2), 3);
  EXPECT_EQ(CProbeString("aaaa").CountMatches(nullptr, 2), 0);
}

// A suffix longer than the text must be refused before any comparison, since the start of the
// compared range, 3 - 4 for "xabc", would lie before the string.
TEST(CByteStringSearchTest, EndsWithComparesTheLastBytes) {
  struct Case {
    std::string text;
    std::string suffix;
    bool expected;
  };
  const Case cases[] = {{"abc", "bc", true},  {"abc", "abc", true},   {"abc", "c", true},
                        {"abc", "ab", false}, {"abc", "xabc", false}, {"", "a", false},
                        {"a\0"s, "\0"s, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' ends with '" << c.suffix << "'");
    EXPECT_EQ(CProbeString(c.text).EndsWith(c.suffix.data(), static_cast<int32_t>(c.suffix.size())),
              c.expected);
  }
  EXPECT_FALSE(CProbeString("abc").EndsWith(nullptr, 1));
  // A suffix of no bytes is refused, although "ends with nothing" could be taken as true.
  EXPECT_FALSE(CProbeString("abc").EndsWith("c", 0));
}

// The number of pieces is one more than the number of separators used, so separators at either end
// or side by side yield empty pieces. "aaaa" on "aa" is cut at 0 and 2, giving three empty pieces.
TEST(CByteStringSearchTest, SplitKeepsEveryPieceBetweenSeparators) {
  struct Case {
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a\nb\n", "\n", {"a", "b", ""}},
      {"\n", "\n", {"", ""}},
      {"\nab", "\n", {"", "ab"}},
      {"a\n\nb", "\n", {"a", "", "b"}},
      {"abc", "\n", {"abc"}},
      {"aaaa", "aa", {"", "", ""}},
      {"1\t2\t", "\t", {"1", "2", ""}},
      {"x\r\ny\r\n", "\r\n", {"x", "y", ""}},
      {"a\0b\0"s, "\0"s, {"a", "b", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' on '" << c.separator << "'");
    const CProbeString s(c.text);
    // The list belongs to the caller, and the smart pointer deletes it even when an assertion ends
    // the test early.
    std::unique_ptr<CStringList> list(
        s.Split(c.separator.data(), static_cast<int32_t>(c.separator.size())));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Pieces(*list), c.pieces);
    EXPECT_EQ(Bytes(s), c.text);
  }
}

// No match and no list are different answers: "abc" on "\n" gives a list with one piece, but an
// empty string, or a separator that is empty, null or longer than the text, gives null. Callers
// have to check before using the list.
TEST(CByteStringSearchTest, SplitGivesNoListWhenNothingCanBeSplit) {
  const CProbeString s("ab");
  EXPECT_EQ(CProbeString().Split("\n"), nullptr);
  EXPECT_EQ(s.Split("abc"), nullptr);
  EXPECT_EQ(s.Split(""), nullptr);
  EXPECT_EQ(s.Split(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(s.Split("a", 0), nullptr);
  EXPECT_EQ(s.Split(nullptr, 1), nullptr);
}

// Matches are taken from left to right without overlap: in "aaa" the first "aa" becomes X and the
// single a left over stays, giving "Xa" and a count of 1. An empty replacement deletes the
// matches.
TEST(CByteStringSearchTest, ReplaceAllRebuildsTheTextOnce) {
  struct Case {
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
    int32_t replaced;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n", 2},
      {"a\nb\n", "\r\n", "\n", "a\nb\n", 0},
      {"aaa", "aa", "X", "Xa", 1},
      {"x-y", "-", "--", "x--y", 1},  // the replacement is not searched again
      {"a-b-", "-", "", "ab", 2},
      {"--", "-", "", "", 2},
      {"abc", "abc", "", "", 1},
      {"abc", "", "x", "abc", 0},
      {"", "a", "b", "", 0},
      {"a\0b"s, "\0"s, "\0\0"s, "a\0\0b"s, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.pattern << "' by '" << c.replacement << "' in '" << c.text << "'");
    CProbeString s(c.text);
    EXPECT_EQ(s.ReplaceAll(c.pattern.data(), static_cast<int32_t>(c.pattern.size()),
                           c.replacement.data(), static_cast<int32_t>(c.replacement.size())),
              c.replaced);
    EXPECT_EQ(Bytes(s), c.expected);
    // Rows that end with an empty text matter here too, as the string must stay consistent after
    // losing all its bytes.
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringSearchTest, ReplaceAllWithoutAMatchLeavesEvenTheStorage) {
  CProbeString s;
  ASSERT_TRUE(s.Assign("0123456789"));
  // Shrinking keeps the storage, so six bytes now sit in a capacity of 11. A needless rebuild
  // could show as a different pointer or capacity.
  ASSERT_TRUE(s.Resize(6));
  ASSERT_EQ(s.Capacity(), 11);
  const char* data = s.Data();
  EXPECT_EQ(s.ReplaceAll("x", "y"), 0);
  EXPECT_EQ(s.Data(), data);
  EXPECT_EQ(s.Capacity(), 11);
}

TEST(CByteStringSearchTest, ReplaceAllRefusesNullAndNegativeArguments) {
  CProbeString s("aba");
  EXPECT_EQ(s.ReplaceAll(nullptr, "x"), 0);
  EXPECT_EQ(s.ReplaceAll("a", nullptr), 0);
  EXPECT_EQ(s.ReplaceAll("a", -1, "x", 1), 0);
  EXPECT_EQ(s.ReplaceAll("a", 1, "x", -1), 0);
  // A null replacement is refused even with length 0; deleting matches takes a pointer that is not
  // null, such as "".
  EXPECT_EQ(s.ReplaceAll("a", 1, nullptr, 0), 0);
  EXPECT_EQ(Bytes(s), "aba");
  EXPECT_EQ(s.ReplaceAll("a", "xy"), 2);
  EXPECT_EQ(Bytes(s), "xybxy");
}

// The arguments must stay readable until the new text is complete, so clearing or overwriting the
// string first would destroy the pattern and the replacement.
TEST(CByteStringSearchTest, ReplaceAllAcceptsArgumentsFromItsOwnBytes) {
  CProbeString s("a-b-c");
  // The pattern "-" and the replacement "b" both point into the string.
  EXPECT_EQ(s.ReplaceAll(s.Data() + 1, 1, s.Data() + 2, 1), 2);
  EXPECT_EQ(Bytes(s), "abbbc");
}

// Counts the searches, to show that counting and splitting go through the
// virtual Find.
class CCountingString : public CProbeString {
 public:
  using CProbeString::CProbeString;
  using CProbeString::operator=;
  using CByteString::Find;
  int32_t Find(int32_t from, const char* bytes, int32_t count) const override {
    ++m_nSearches;
    return CByteString::Find(from, bytes, count);
  }
  // Mutable because Find is const and still has to count its calls.
  mutable int32_t m_nSearches = 0;
};

TEST(CByteStringSearchTest, CountingAndSplittingSearchThroughTheVirtualFind) {
  CCountingString s(std::string("a,b,c"));
  EXPECT_EQ(s.CountMatches(",", 1), 2);
  EXPECT_EQ(s.m_nSearches, 3);  // two hits and the search that finds none
  // Reset so that the next figure covers Split alone.
  s.m_nSearches = 0;
  std::unique_ptr<CStringList> list(s.Split(","));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 3);
  // Split also needs a last, failing search to learn that the rest is one piece.
  EXPECT_EQ(s.m_nSearches, 3);
}

}  // namespace
