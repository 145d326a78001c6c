/*
 * Checks how a byte string's capacity follows its length, which calls are refused, and that a
 * refusal leaves the contents alone. The tests build a string, call an operation and compare
 * Length, Capacity and the bytes, with KeepsInvariants as a further check. The assign and append
 * tests run tables of lambdas, each case on a fresh string. Two subclasses bend the class for one
 * test each: one overstates its capacity, the other refuses every resize. Allocation failure is
 * armed and disarmed around a single call, since that switch is not tied to the string under test.
 */
#include "text/byte_string.h"

#include "tests/support/failing_allocator.h"
#include "tests/support/string_probe.h"
#include "text/alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using std::string_literals::operator""s;

TEST(CByteStringTest, SingleByteAppendsDoubleTheCapacity) {
  CProbeString s;
  // Storage holds the length and a terminating zero. Length 1 needs 2 bytes; length 2 needs 3 and
  // doubles to 4; length 4 needs 5 and doubles to 8; length 8 needs 9 and doubles to 16. In
  // between, the capacity stays.
  const int32_t expected[] = {2, 4, 4, 8, 8, 8, 8, 16};
  for (int32_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(s.Append(static_cast<char>('a' + i)));
    EXPECT_EQ(s.Length(), i + 1);
    EXPECT_EQ(s.Capacity(), expected[i]) << "length " << i + 1;
  }
  EXPECT_EQ(Bytes(s), "abcdefgh");
  EXPECT_TRUE(KeepsInvariants(s));
}

TEST(CByteStringTest, ResizeKeepsStorageBetweenHalfAndCapacity) {
  struct Step {
    int32_t length;
    // From a capacity of 11, length 5 is the last that shrinks, as 11 / 2 is 5 in whole numbers.
    // Length 11 needs 12 bytes, which a doubling to 22 covers; length 30 needs 31, which 22 does
    // not.
    int32_t capacity;
    const char* bytes;  // the leading bytes that must survive
  };
  // Each step starts from ten bytes in eleven bytes of storage.
  const Step steps[] = {
      {5, 6, "01234"},         // at most half: moves into exactly length + 1
      {6, 11, "012345"},       // above half: stays
      {10, 11, "0123456789"},  // the same length: nothing changes
      {11, 22, "0123456789"},  // outgrown: doubles
      {30, 31, "0123456789"},  // beyond double: exactly length + 1
      {1, 2, "0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "Resize(" << step.length << ")");
    CProbeString s;
    ASSERT_TRUE(s.Assign("0123456789"));
    // Ten bytes and their zero. The capacities in the table hold only from this start, so a
    // different one ends the test here.
    ASSERT_EQ(s.Capacity(), 11);
    ASSERT_TRUE(s.Resize(step.length));
    EXPECT_EQ(s.Length(), step.length);
    EXPECT_EQ(s.Capacity(), step.capacity);
    // Only the leading bytes are compared; what a longer Resize puts into the new tail is not
    // looked at.
    EXPECT_EQ(Bytes(s).substr(0, std::string(step.bytes).size()), step.bytes);
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringTest, EmptyingReleasesTheStorage) {
  CProbeString s("abc");
  // Resize(0) and Clear are two ways into the same empty state, and the invariants have to hold
  // after either.
  ASSERT_TRUE(s.Resize(0));
  EXPECT_TRUE(KeepsInvariants(s));
  ASSERT_TRUE(s.Assign("abc"));
  ASSERT_TRUE(s.Clear());
  EXPECT_TRUE(KeepsInvariants(s));
  // An empty string gives a null pointer, not a pointer to an empty text, so callers must allow
  // for null before they use it as a C string.
  EXPECT_EQ(s.CStr(), nullptr);
  EXPECT_EQ(s.LastIndex(), -1);
}

TEST(CByteStringTest, ResizeRefusesLengthsItCannotHold) {
  CProbeString s("abc");
  EXPECT_FALSE(s.Resize(-1));
  // The terminating zero would need a capacity beyond INT32_MAX.
  EXPECT_FALSE(s.Resize(INT32_MAX));
  EXPECT_EQ(Bytes(s), "abc");
  // Three bytes and the zero: the refused calls replaced no storage.
  EXPECT_EQ(s.Capacity(), 4);
  CProbeString empty;
  // The same refusal must work when there is no storage yet to fall back on.
  EXPECT_FALSE(empty.Resize(INT32_MAX));
  EXPECT_TRUE(KeepsInvariants(empty));
}

TEST(CByteStringTest, LengthsThatWouldOverflowFailWithoutTouchingTheString) {
  CProbeString s("abc");
  // The counts below overstate this single byte, so the refusal has to come before anything is
  // read through the pointer.
  const char byte = 'x';
  // Only the count is looked at: the sum with the length exceeds INT32_MAX.
  EXPECT_FALSE(s.Append(&byte, INT32_MAX));
  // The smallest count that overflows here: 3 + (INT32_MAX - 2) is INT32_MAX + 1.
  EXPECT_FALSE(s.Append(&byte, INT32_MAX - 2));
  EXPECT_FALSE(s.Insert(0, &byte, INT32_MAX));
  EXPECT_EQ(Bytes(s), "abc");
  EXPECT_EQ(s.Capacity(), 4);
}

// Two bytes of real storage that claim a capacity near the largest one, to
// drive the doubling rule to its limit without allocating gigabytes.
class CHugeClaimString : public CProbeString {
 public:
  using CProbeString::operator=;
  explicit CHugeClaimString(int32_t claimedCapacity) : CProbeString("ab") {
    // Changes the claim only. The allocation keeps its real size, so writing up to the claimed
    // capacity would run far past it.
    m_nCapacity = claimedCapacity;
  }
};

TEST(CByteStringTest, DoublingNearTheLargestCapacityDoesNotOverflow) {
  // 0x60000000 is 1610612736. Twice that is 3221225472, above the 2147483647 of INT32_MAX but
  // still within 32 unsigned bits.
  CHugeClaimString s(0x60000000);
  // Growing asks for twice the claimed capacity, which exceeds INT32_MAX;
  // that request is made to fail.
  failing_allocator::FailAfter(0);
  // The length equals the claimed capacity, so the terminating zero needs one byte more and the
  // string has to grow.
  EXPECT_FALSE(s.Resize(0x60000000));
  // Disarmed straight after the one call under test, so that later allocations are not made to
  // fail as well.
  failing_allocator::Disarm();
  EXPECT_EQ(s.Capacity(), 0x60000000);
  EXPECT_EQ(Bytes(s), "ab");
}

TEST(CByteStringTest, AccessOutsideTheStringIsRefused) {
  CProbeString s("abc");
  struct Case {
    int32_t pos;
    // What CharAt gives. A 0 is also the answer outside the string, so the value alone cannot tell
    // a refusal from a stored zero byte.
    char at;
    bool settable;
  };
  // With length 3, the positions -1 and 3 are the nearest ones outside. Position 3 is where the
  // terminating zero sits, and it must not be settable.
  const Case cases[] = {{-1, 0, false}, {0, 'a', true}, {2, 'c', true}, {3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.pos);
    EXPECT_EQ(s.CharAt(c.pos), c.at);
    // Writes back the byte that was just read, so one string can serve all cases and still be
    // compared after the loop.
    EXPECT_EQ(s.SetAt(c.pos, c.at), c.settable);
  }
  EXPECT_EQ(Bytes(s), "abc");
  // A zero may be stored inside the string. The length stays 3, while a C function stops after the
  // first byte.
  ASSERT_TRUE(s.SetAt(1, 0));
  EXPECT_EQ(Bytes(s), "a\0c"s);
  EXPECT_STREQ(s.CStr(), "a");
  CProbeString empty;
  EXPECT_EQ(empty.CharAt(0), 0);
  EXPECT_FALSE(empty.SetAt(0, 'x'));
}

TEST(CByteStringTest, AssignFormsReplaceTheContents) {
  const CProbeString other("x\0y"s);
  const CProbeString nothing;
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer, which is why the other
    // strings come in as parameters.
    bool (*assign)(CByteString& s, const CByteString& other, const CByteString& nothing);
    bool result;
    std::string bytes;
  };
  // Null text counts as empty text and succeeds. A null byte pointer with a count of 2, a negative
  // count and a null string are refused, and then the bytes stay "abc".
  const Case cases[] = {
      {"text",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign("pq"); }, true,
       "pq"},
      {"null text",
       [](CByteString& s, const CByteString&, const CByteString&) {
         // A bare nullptr would fit both the text and the string overload; the cast chooses the
         // text one.
         return s.Assign(static_cast<const char*>(nullptr));
       },
       true, ""},
      {"empty text",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign(""); }, true,
       ""},
      {"byte", [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign('z'); },
       true, "z"},
      {"bytes with a zero",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign("1\0002", 3); },
       true, "1\0002"s},
      {"no bytes",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign("12", 0); },
       true, ""},
      {"null bytes",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign(nullptr, 2); },
       false, "abc"},
      {"negative count",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign("12", -1); },
       false, "abc"},
      {"other string",
       [](CByteString& s, const CByteString& o, const CByteString&) { return s.Assign(&o); }, true,
       "x\0y"s},
      {"empty string",
       [](CByteString& s, const CByteString&, const CByteString& n) { return s.Assign(&n); }, true,
       ""},
      {"null string",
       [](CByteString& s, const CByteString&, const CByteString&) {
         // The same null, but cast to the string overload, which refuses it where the text
         // overload empties the string.
         return s.Assign(static_cast<const CStringBase*>(nullptr));
       },
       false, "abc"},
      {"itself",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Assign(&s); }, true,
       "abc"},
      {"its own tail",
       [](CByteString& s, const CByteString&, const CByteString&) {
         // The source lies inside the storage that is being replaced. Releasing or overwriting it
         // before the copy is done would lose "bc".
         return s.Assign(s.Data() + 1, 2);
       },
       true, "bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh string for each case, so a refused assignment can be recognised by the untouched
    // "abc".
    CProbeString s("abc");
    EXPECT_EQ(c.assign(s, other, nothing), c.result);
    EXPECT_EQ(Bytes(s), c.bytes);
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringTest, AppendFormsAddToTheEnd) {
  const CProbeString other("x\0y"s);
  const CProbeString nothing;
  struct Case {
    const char* name;
    bool (*append)(CByteString& s, const CByteString& other, const CByteString& nothing);
    bool result;
    std::string bytes;
  };
  // Unlike Assign, appending nothing reports false: empty or null text, a count of zero and an
  // empty string all leave "ab" as it was.
  const Case cases[] = {
      {"text",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append("pq"); }, true,
       "abpq"},
      {"empty text",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append(""); }, false,
       "ab"},
      {"null text",
       [](CByteString& s, const CByteString&, const CByteString&) {
         return s.Append(static_cast<const char*>(nullptr));
       },
       false, "ab"},
      {"byte",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append('\0'); }, true,
       "ab\0"s},
      {"bytes with a zero",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append("1\0002", 3); },
       true, "ab1\0002"s},
      {"no bytes",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append("12", 0); },
       false, "ab"},
      {"null bytes",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append(nullptr, 1); },
       false, "ab"},
      {"other string",
       [](CByteString& s, const CByteString& o, const CByteString&) { return s.Append(&o); }, true,
       "abx\0y"s},
      {"empty string",
       [](CByteString& s, const CByteString&, const CByteString& n) { return s.Append(&n); }, false,
       "ab"},
      {"null string",
       [](CByteString& s, const CByteString&, const CByteString&) {
         return s.Append(static_cast<const CStringBase*>(nullptr));
       },
       false, "ab"},
      {"itself",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append(&s); }, true,
       "abab"},
      {"its own bytes",
       [](CByteString& s, const CByteString&, const CByteString&) { return s.Append(s.Data(), 2); },
       true, "abab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two bytes and their zero fill three bytes of storage. Both cases that append the string to
    // itself need five, so the source is outgrown during the very call that reads it.
    CProbeString s("ab");
    EXPECT_EQ(c.append(s, other, nothing), c.result);
    EXPECT_EQ(Bytes(s), c.bytes);
    EXPECT_TRUE(KeepsInvariants(s));
  }
}

TEST(CByteStringTest, AppendingToAnEmptyStringGivesExactStorage) {
  CProbeString s;
  ASSERT_TRUE(s.Append("abcde"));
  // Five bytes and the zero. With no capacity to double, the exact need decides.
  EXPECT_EQ(s.Capacity(), 6);
  CProbeString empty;
  // An empty string appended to itself is still nothing to append, so the call reports false.
  EXPECT_FALSE(empty.Append(&empty));
  EXPECT_TRUE(KeepsInvariants(empty));
}

TEST(CByteStringTest, ConstructionFormsStartFromEmpty) {
  EXPECT_TRUE(KeepsInvariants(CProbeString()));
  // A lone number is a length. The terminating zero must then sit at index 4, just behind the
  // counted bytes.
  const CByteString sized(4);
  EXPECT_EQ(sized.Length(), 4);
  EXPECT_EQ(sized.Data()[4], 0);
  const CByteString negative(-3);
  EXPECT_EQ(negative.Length(), 0);
  EXPECT_EQ(negative.Data(), nullptr);
  const CByteString fromBytes("a\0b", 3);
  EXPECT_EQ(Bytes(fromBytes), "a\0b"s);
  // A constructor has no result to report a refusal with, so null bytes with a count of 3 leave
  // the string empty.
  const CByteString fromNull(nullptr, 3);
  EXPECT_EQ(fromNull.Length(), 0);
  const CByteString copy(fromBytes);
  EXPECT_EQ(Bytes(copy), "a\0b"s);
  // The copy owns storage of its own; a shared pointer would be released by both destructors.
  EXPECT_NE(copy.Data(), fromBytes.Data());
}

// Short copies are made in place, by bands of length; every length up to
// past the last band must come through whole.
TEST(CByteStringTest, EveryShortLengthIsCopiedWhole) {
  std::string source;
  // The values lie between 1 and 251, so none is zero, and all 80 differ because 251 is prime. A
  // skipped, doubled or shifted byte therefore shows in the comparison.
  for (int32_t i = 0; i < 80; ++i) source += static_cast<char>(1 + i * 7 % 251);
  for (int32_t length = 1; length <= 80; ++length) {
    SCOPED_TRACE(length);
    const CByteString constructed(source.data(), length);
    EXPECT_EQ(Bytes(constructed), source.substr(0, length));
    CProbeString appended;
    // The byte in front makes the following copy start at offset 1 in the storage and shows
    // whether it spills backwards.
    ASSERT_TRUE(appended.Append("<"));
    ASSERT_TRUE(appended.Append(source.data(), length));
    EXPECT_EQ(Bytes(appended), "<" + source.substr(0, length));
    EXPECT_TRUE(KeepsInvariants(appended));
  }
}

TEST(CByteStringTest, ZeroBytesAreOrdinaryBytes) {
  const std::string bytes = "ab\0cd\0"s;
  CProbeString s(bytes);
  EXPECT_EQ(s.Length(), 6);
  // Both calls move the bytes: 20 needs 21, more than twice the 7 in use, and 6 is less than half
  // of 21. A move that stopped at a zero byte would lose "cd".
  ASSERT_TRUE(s.Resize(20));
  ASSERT_TRUE(s.Resize(6));
  EXPECT_EQ(Bytes(s), bytes);
  EXPECT_STREQ(s.CStr(), "ab");
  CProbeString copy;
  ASSERT_TRUE(copy.Assign(&s));
  EXPECT_EQ(Bytes(copy), bytes);
}

// Overriding one operation changes every operation built on it.
class CRefusingString : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  // Changes nothing and refuses, so an operation that asks here for room has to hand the failure
  // on.
  bool Resize(int32_t) override { return false; }
};

TEST(CByteStringTest, OperationsGrowThroughTheVirtualResize) {
  CRefusingString s;
  EXPECT_FALSE(s.Assign("abc"));
  EXPECT_FALSE(s.Assign('a'));
  EXPECT_FALSE(s.Append("abc"));
  EXPECT_FALSE(s.Append('a'));
  // An operation that raised the length before it had the room would leave something other than 0
  // here.
  EXPECT_EQ(s.Length(), 0);
}

}  // namespace
