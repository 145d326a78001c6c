/*
 * Checks the edits of CByteString against the exact bytes they must leave. Insert, Erase and
 * ReplaceRange go through one runner, which builds a fresh string for each table row, applies the
 * edit and compares the returned flag, the bytes and the invariants. Other tests compare counts of
 * affected bytes, new strings or capacity themselves. The operator and assignment tests work on
 * one string step by step, so the order of their lines matters.
 */
#include "text/byte_string.h"

#include "tests/support/string_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using std::string_literals::operator""s;

// One edit applied to a fresh string: its result and the bytes it leaves. A
// failing edit must leave the bytes as they were.
struct SEditCase {
  const char* name;
  std::string text;
  bool (*edit)(CByteString& s);
  bool result;
  // Not read when result is false, so refused rows leave it empty; the bytes are then compared
  // with text.
  std::string expected;
};

void RunEdits(const SEditCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const SEditCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.name << " on '" << c.text << "'");
    CProbeString s(c.text);
    EXPECT_EQ(c.edit(s), c.result);
    EXPECT_EQ(Bytes(s), c.result ? c.expected : c.text);
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringEditTest, InsertPutsBytesBeforeAnExistingByte) {
  // The position must name an existing byte, 0 to 2 for abc, so inserting at the end or into an
  // empty string is refused. In the last row the source is the string's own buffer, which the edit
  // itself changes: a, abc, bc gives aabcbc.
  const SEditCase cases[] = {
      {"Insert(0, x)", "abc", [](CByteString& s) { return s.Insert(0, 'x'); }, true, "xabc"},
      {"Insert(1, x)", "abc", [](CByteString& s) { return s.Insert(1, 'x'); }, true, "axbc"},
      {"Insert(2, x)", "abc", [](CByteString& s) { return s.Insert(2, 'x'); }, true, "abxc"},
      {"Insert(3, x)", "abc", [](CByteString& s) { return s.Insert(3, 'x'); }, false, ""},
      {"Insert(-1, x)", "abc", [](CByteString& s) { return s.Insert(-1, 'x'); }, false, ""},
      {"Insert(0, x)", "", [](CByteString& s) { return s.Insert(0, 'x'); }, false, ""},
      {"Insert(2, xy)", "abc", [](CByteString& s) { return s.Insert(2, "xy", 2); }, true, "abxyc"},
      {"Insert(0, zero)", "abc", [](CByteString& s) { return s.Insert(0, "\0", 1); }, true,
       "\0abc"s},
      {"Insert(3, xy)", "abc", [](CByteString& s) { return s.Insert(3, "xy", 2); }, false, ""},
      {"Insert(0, xy, 0)", "abc", [](CByteString& s) { return s.Insert(0, "xy", 0); }, false, ""},
      {"Insert(0, null)", "abc", [](CByteString& s) { return s.Insert(0, nullptr, 1); }, false, ""},
      {"Insert own bytes", "abc", [](CByteString& s) { return s.Insert(1, s.Data(), 3); }, true,
       "aabcbc"},
  };
  RunEdits(cases, std::size(cases));
}

TEST(CByteStringEditTest, EraseRemovesExistingBytes) {
  // The range must lie wholly inside the string: (4, 2) on five bytes is refused, not cut short.
  // With INT32_MAX, position plus count does not fit 32 bits. A count of 0 is refused on abcde but
  // succeeds at position 0 of an empty string.
  const SEditCase cases[] = {
      {"Erase(0)", "abc", [](CByteString& s) { return s.Erase(0); }, true, "bc"},
      {"Erase(2)", "abc", [](CByteString& s) { return s.Erase(2); }, true, "ab"},
      {"Erase(3)", "abc", [](CByteString& s) { return s.Erase(3); }, false, ""},
      {"Erase(-1)", "abc", [](CByteString& s) { return s.Erase(-1); }, false, ""},
      {"Erase(0)", "a", [](CByteString& s) { return s.Erase(0); }, true, ""},
      {"Erase(0)", "", [](CByteString& s) { return s.Erase(0); }, false, ""},
      {"Erase(1, 2)", "abcde", [](CByteString& s) { return s.Erase(1, 2); }, true, "ade"},
      {"Erase(3, 2)", "abcde", [](CByteString& s) { return s.Erase(3, 2); }, true, "abc"},
      {"Erase(0, 5)", "abcde", [](CByteString& s) { return s.Erase(0, 5); }, true, ""},
      {"Erase(1, 1)", "abcde", [](CByteString& s) { return s.Erase(1, 1); }, true, "acde"},
      {"Erase(4, 2)", "abcde", [](CByteString& s) { return s.Erase(4, 2); }, false, ""},
      {"Erase(1, 0)", "abcde", [](CByteString& s) { return s.Erase(1, 0); }, false, ""},
      {"Erase(-1, 2)", "abcde", [](CByteString& s) { return s.Erase(-1, 2); }, false, ""},
      {"Erase(1, INT32_MAX)", "abcde", [](CByteString& s) { return s.Erase(1, INT32_MAX); }, false,
       ""},
      {"Erase(0, 0)", "", [](CByteString& s) { return s.Erase(0, 0); }, true, ""},
  };
  RunEdits(cases, std::size(cases));
}

TEST(CByteStringEditTest, ErasingTheTailFollowsTheCapacityPolicy) {
  CProbeString s("0123456789");
  ASSERT_TRUE(s.Erase(5, 5));
  EXPECT_EQ(Bytes(s), "01234");
  // Five bytes and the closing zero: erasing the tail shrinks the storage to fit, from 11 to 6.
  EXPECT_EQ(s.Capacity(), 6);
  // In the middle the storage stays.
  CProbeString t("0123456789");
  ASSERT_TRUE(t.Erase(1, 5));
  EXPECT_EQ(Bytes(t), "06789");
  EXPECT_EQ(t.Capacity(), 11);
}

TEST(CByteStringEditTest, ReplaceRangeIsAllOrNothing) {
  // A count of 0 to replace is refused in abcd but works at position 0 of an empty string. Null
  // with length 0 turns the call into an erase, abcd to ad. The last row replaces a by the
  // string's own cd, which must be read before it is moved or overwritten: cd, then bcd.
  const SEditCase cases[] = {
      {"(1, 2, xyz)", "abcd", [](CByteString& s) { return s.ReplaceRange(1, 2, "xyz", 3); }, true,
       "axyzd"},
      {"(2, 2, xyz)", "abcd", [](CByteString& s) { return s.ReplaceRange(2, 2, "xyz", 3); }, true,
       "abxyz"},
      {"(0, 4, x)", "abcd", [](CByteString& s) { return s.ReplaceRange(0, 4, "x", 1); }, true, "x"},
      {"(1, 2, null, 0)", "abcd", [](CByteString& s) { return s.ReplaceRange(1, 2, nullptr, 0); },
       true, "ad"},
      {"(1, 0, x)", "abcd", [](CByteString& s) { return s.ReplaceRange(1, 0, "x", 1); }, false, ""},
      {"(0, 0, x)", "", [](CByteString& s) { return s.ReplaceRange(0, 0, "x", 1); }, true, "x"},
      {"(1, 2, null, 1)", "abcd", [](CByteString& s) { return s.ReplaceRange(1, 2, nullptr, 1); },
       false, ""},
      {"(1, 2, x, -1)", "abcd", [](CByteString& s) { return s.ReplaceRange(1, 2, "x", -1); }, false,
       ""},
      {"(3, 2, x)", "abcd", [](CByteString& s) { return s.ReplaceRange(3, 2, "x", 1); }, false, ""},
      {"(-1, 1, x)", "abcd", [](CByteString& s) { return s.ReplaceRange(-1, 1, "x", 1); }, false,
       ""},
      {"(1, INT32_MAX, x)", "abcd",
       [](CByteString& s) { return s.ReplaceRange(1, INT32_MAX, "x", 1); }, false, ""},
      {"own bytes", "abcd", [](CByteString& s) { return s.ReplaceRange(0, 1, s.Data() + 2, 2); },
       true, "cdbcd"},
  };
  RunEdits(cases, std::size(cases));
}

TEST(CByteStringEditTest, TrimLeadingRemovesTheLeadingRun) {
  struct Case {
    std::string text;
    int32_t removed;
    std::string expected;
  };
  // Only a run that starts at position 0 is removed, so axx loses nothing. Removing all of xx must
  // also give up the storage.
  const Case cases[] = {{"xxax", 2, "ax"}, {"xx", 2, ""}, {"axx", 0, "axx"}, {"", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CProbeString s(c.text);
    EXPECT_EQ(s.TrimLeading('x'), c.removed);
    EXPECT_EQ(Bytes(s), c.expected);
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringEditTest, CollapseRunsKeepsOneByteOfEveryRun) {
  struct Case {
    std::string text;
    int32_t removed;
    std::string expected;
  };
  // The count is of removed bytes, not runs: xxaxxxbx loses one x, then two, which makes 3. Runs
  // of other bytes stay, as in aaa.
  const Case cases[] = {
      {"xxaxxxbx", 3, "xaxbx"}, {"xaxbx", 0, "xaxbx"}, {"xx", 1, "x"}, {"xxxx", 3, "x"},
      {"axx", 1, "ax"},         {"axxbxx", 2, "axbx"}, {"x", 0, "x"},  {"", 0, ""},
      {"aaa", 0, "aaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CProbeString s(c.text);
    EXPECT_EQ(s.CollapseRuns('x'), c.removed);
    EXPECT_EQ(Bytes(s), c.expected);
  }
}

TEST(CByteStringEditTest, SubstringCopiesARangeIntoANewString) {
  const CProbeString s("abcd");
  std::unique_ptr<CByteString> part(s.Substring(1, 2));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(Bytes(*part), "bc");
  EXPECT_EQ(part->Data()[2], 0);
  std::unique_ptr<CByteString> whole(s.Substring(0, 4));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(Bytes(*whole), "abcd");
  // Substring does not clip: (3, 2) would end one byte past abcd, and (4, 1) starts at its end. A
  // count of 0 gives null, not an empty string.
  const struct {
    int32_t pos;
    int32_t count;
  } refused[] = {{3, 2}, {0, 0}, {-1, 1}, {1, INT32_MAX}, {4, 1}};
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << "Substring(" << r.pos << ", " << r.count << ")");
    EXPECT_EQ(s.Substring(r.pos, r.count), nullptr);
  }
}

TEST(CByteStringEditTest, AdjustBytesClampsWithinTheRange) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t low;
    int32_t high;
    int32_t delta;
    int32_t adjusted;
    std::string expected;
  };
  // low and high select bytes by value, taken as 0 to 255: \xfa is 250, so adding 10 gives 260,
  // which stops at 255. A selected byte counts even if clamping leaves it as it was, but a delta
  // of 0 counts none. With INT32_MAX the sum 1 + delta does not fit 32 bits, yet the byte must end
  // at 255. The s suffix keeps zero bytes in the literals.
  const Case cases[] = {
      {"both clamped up", "\xfa\x05"s, 0, 255, 10, 2, "\xff\x0f"s},
      {"clamped down", "\x05"s, 0, 255, -10, 1, "\x00"s},
      {"empty range", "\x05"s, 100, 50, 1, 0, "\x05"s},
      {"only inside", "\x10\x20\x30"s, 0x18, 0x28, 1, 1, "\x10\x21\x30"s},
      {"wide range", "\x00\xff"s, -5, 300, -1, 2, "\x00\xfe"s},
      {"clamping still counts", "\xff"s, 0, 255, 1, 1, "\xff"s},
      {"no delta", "\x05"s, 0, 255, 0, 0, "\x05"s},
      {"low above 255", "\xff"s, 256, 300, 1, 0, "\xff"s},
      {"high below 0", "\x00"s, -9, -1, 1, 0, "\x00"s},
      {"extreme delta", "\x01\x02"s, 0, 255, INT32_MAX, 2, "\xff\xff"s},
      {"extreme negative delta", "\x01"s, 0, 255, INT32_MIN, 1, "\x00"s},
      {"empty string", "", 0, 255, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeString s(c.bytes);
    EXPECT_EQ(s.AdjustBytes(c.low, c.high, c.delta), c.adjusted);
    EXPECT_EQ(Bytes(s), c.expected);
  }
}

TEST(CByteStringEditTest, OperatorsChainOnTheStringItself) {
  CProbeString s;
  // Each operator must return the string itself: with a copy returned, the later parts would go to
  // a temporary and s would stay at ab.
  CByteString& result = ((s = "ab") += 'c') += "de";
  EXPECT_EQ(&result, &s);
  EXPECT_EQ(Bytes(s), "abcde");
  const CProbeString tail("fg");
  s += tail;
  EXPECT_EQ(Bytes(s), "abcdefg");
  // Source and target are one string, so its 7 bytes must be taken once, even if growing moves the
  // storage.
  s += s;
  EXPECT_EQ(Bytes(s), "abcdefgabcdefg");
  EXPECT_TRUE(s.Concat(&tail));
  EXPECT_FALSE(s.Concat(nullptr));
  EXPECT_EQ(Bytes(s), "abcdefgabcdefgfg");
}

TEST(CByteStringEditTest, CopyAssignmentGivesStorageThatFits) {
  CProbeString target;
  ASSERT_TRUE(target.Assign("a longer earlier text"));
  const CProbeString source("abc");
  target = source;
  EXPECT_EQ(Bytes(target), "abc");
  // Three bytes and the closing zero: the larger storage of the earlier text is not kept.
  EXPECT_EQ(target.Capacity(), 4);
  EXPECT_NE(target.Data(), source.Data());
  // Through this reference the string is assigned to itself, so its bytes must not be given up
  // before they are copied.
  const CByteString& itself = target;
  target = itself;
  EXPECT_EQ(Bytes(target), "abc");
  target = CProbeString();
  EXPECT_TRUE(KeepsInvariants(target));
  target = "xy";
  EXPECT_EQ(Bytes(target), "xy");
  // The cast selects the assignment from a C string; null must leave the string empty.
  target = static_cast<const char*>(nullptr);
  EXPECT_EQ(target.Length(), 0);
}

}  // namespace
