/*
 * Fails storage requests one at a time under string and list operations: a round lets nth - 1
 * requests through and refuses the next, and rounds go on until the operation succeeds. Each round
 * builds its objects first, arms the global countdown in failing_allocator, runs one operation and
 * disarms before looking at the outcome, so that setup and checks lose no request. A failed round
 * must leave no partial result. Copy construction is tried with a single refusal instead.
 */
#include "text/alloc.h"

#include "tests/support/failing_allocator.h"
#include "tests/support/string_probe.h"
#include "text/byte_string.h"
#include "text/string_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every storage request an operation makes is failed in turn, the first one
// first. An operation whose request fails must report it and leave its object
// exactly as it was (same bytes, same storage); once no request fails, it
// must succeed. Requests beyond kMaxRequests are not expected.
constexpr int32_t kMaxRequests = 64;

// Sources made before any request is failed.
const CByteString tenDigits("0123456789", 10);
const CByteString xyz("xyz", 3);

// One byte is the smallest size served. FreeBytes has to accept null as well as a real block.
TEST(AllocBytesTest, RefusesSizesBelowOne) {
  EXPECT_EQ(AllocBytes(0), nullptr);
  EXPECT_EQ(AllocBytes(-1), nullptr);
  void* p = AllocBytes(1);
  EXPECT_NE(p, nullptr);
  FreeBytes(p);
  FreeBytes(nullptr);
}

template <typename String>
String Holding(const std::string& bytes) {
  // The choice has to be made at compile time: a CByteString does not convert to the CProbeString
  // that the other instantiation returns. Passing the size keeps zero bytes in the text.
  if constexpr (std::is_same_v<String, CProbeString>) {
    return CProbeString(bytes);
  } else {
    return CByteString(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
}

struct SStringCase {
  const char* name;
  std::string start;
  // A plain function pointer, so the lambdas can capture nothing and reach other sources only
  // through static storage. True means success.
  bool (*run)(CByteString& s);
  std::string expected;
};

class CAllocationFailureTest : public testing::Test {
 protected:
  // Disarms once more because the countdown is global: left armed, it would fail a request of a
  // later test. m_path stays empty in tests that write no file.
  void TearDown() override {
    failing_allocator::Disarm();
    if (!m_path.empty()) std::remove(m_path.c_str());
  }

  // Each case runs on a CByteString exactly and on a derived class, for
  // which the operations built on others take the way through the virtual
  // interface; only the derived class shows its capacity.
  static void Sweep(const SStringCase& c) {
    SCOPED_TRACE(c.name);
    SweepOn<CByteString>(c);
    SweepOn<CProbeString>(c);
  }

  template <typename String>
  static void SweepOn(const SStringCase& c) {
    constexpr bool kProbe = std::is_same_v<String, CProbeString>;
    SCOPED_TRACE(kProbe ? "derived class" : "CByteString");
    for (int32_t nth = 1; nth <= kMaxRequests; ++nth) {
      SCOPED_TRACE(testing::Message() << "request " << nth << " fails");
      String s = Holding<String>(c.start);
      // Kept to tell a string left alone from one moved to new storage with equal bytes.
      const char* data = s.Data();
      int32_t capacity = 0;
      if constexpr (kProbe) capacity = s.Capacity();
      // An operation that needs two requests fails in rounds 1 and 2. In round 3 the countdown
      // starts at 2, both requests pass, and it is disarmed before it refuses any.
      failing_allocator::FailAfter(nth - 1);
      const bool result = c.run(s);
      failing_allocator::Disarm();
      if (result) {
        // Success in round 1 would mean that the operation asked for no storage or hid the
        // refusal. So a case belongs in the table only if it needs at least one request, even when
        // it shortens the string.
        EXPECT_GT(nth, 1) << "succeeded although its first request failed";
        EXPECT_EQ(Bytes(s), c.expected);
        if constexpr (kProbe) {
          EXPECT_TRUE(KeepsInvariants(s));
        }
        return;
      }
      EXPECT_EQ(Bytes(s), c.start);
      EXPECT_EQ(s.Data(), data);
      if constexpr (kProbe) {
        EXPECT_EQ(s.Capacity(), capacity);
      }
    }
    ADD_FAILURE() << "never succeeded";
  }

  std::string m_path;
};

TEST_F(CAllocationFailureTest, StringOperationsFailWithTheStringUnchanged) {
  const SStringCase cases[] = {
      {"Assign longer text", "abcdefghij",
       [](CByteString& s) { return s.Assign("0123456789abcdef"); }, "0123456789abcdef"},
      {"Assign shorter text", "abcdefghij", [](CByteString& s) { return s.Assign("xy"); }, "xy"},
      {"Assign to empty", "", [](CByteString& s) { return s.Assign("xy"); }, "xy"},
      {"Assign byte", "abcdefghij", [](CByteString& s) { return s.Assign('x'); }, "x"},
      {"Assign string", "ab", [](CByteString& s) { return s.Assign(&tenDigits); }, "0123456789"},
      {"Assign own bytes", "abcdefghij", [](CByteString& s) { return s.Assign(s.Data() + 8, 2); },
       "ij"},
      {"Append bytes", "abcdefghij", [](CByteString& s) { return s.Append("klm", 3); },
       "abcdefghijklm"},
      {"Append byte", "abcdefghij", [](CByteString& s) { return s.Append('k'); }, "abcdefghijk"},
      {"Append itself", "abc", [](CByteString& s) { return s.Append(&s); }, "abcabc"},
      {"Append own bytes", "abc", [](CByteString& s) { return s.Append(s.Data(), 3); }, "abcabc"},
      {"Resize smaller", "abcdefghij", [](CByteString& s) { return s.Resize(3); }, "abc"},
      {"Erase tail", "abcdefghij", [](CByteString& s) { return s.Erase(2, 8); }, "ab"},
      {"Insert byte", "abc", [](CByteString& s) { return s.Insert(1, 'x'); }, "axbc"},
      {"Insert own bytes", "abc", [](CByteString& s) { return s.Insert(0, s.Data() + 1, 2); },
       "bcabc"},
      {"ReplaceRange", "abcdefghij", [](CByteString& s) { return s.ReplaceRange(1, 2, "xyz", 3); },
       "axyzdefghij"},
      {"ReplaceRange at the end", "abcd",
       [](CByteString& s) { return s.ReplaceRange(2, 2, "xyz", 3); }, "abxyz"},
      {"ReplaceAll", "a\r\nb\r\nc", [](CByteString& s) { return s.ReplaceAll("\r\n", "\n") == 2; },
       "a\nb\nc"},
      {"ReplaceAll longer", "a-b-c", [](CByteString& s) { return s.ReplaceAll("-", "==") == 2; },
       "a==b==c"},
      {"ReplaceAll by own bytes", "a-b-c",
       [](CByteString& s) { return s.ReplaceAll(s.Data() + 1, 1, s.Data() + 2, 1) == 2; }, "abbbc"},
      {"copy assignment", "abcdefghij",
       [](CByteString& s) {
         // Assignment returns no success flag, so the length has to tell: 10 before, 3 once xyz
         // has arrived.
         s = xyz;
         return s.Length() == 3;
       },
       "xyz"},
  };
  for (const SStringCase& c : cases) Sweep(c);
}

TEST_F(CAllocationFailureTest, LoadFileFailsWithTheStringUnchanged) {
  // Set before the file is written, so that TearDown removes it even if the assertion below ends
  // the test.
  m_path = testing::TempDir() + "text_allocation_load";
  ASSERT_TRUE(CProbeString("file\r\nbytes").SaveFile(m_path.c_str()));
  // Static, because a lambda that becomes a plain function pointer cannot capture a local but may
  // name a static.
  static std::string path;
  path = m_path;
  Sweep({"LoadFile", "abc", [](CByteString& s) { return s.LoadFile(path.c_str()); },
         "file\r\nbytes"});
}

// A refusal at any request must give null, not a shorter list. The empty text between the two
// adjacent newlines is a piece too, so success means four pieces.
TEST_F(CAllocationFailureTest, SplitGivesNoListRatherThanOneWithPiecesMissing) {
  const CProbeString s("a\nbb\n\nccc");
  for (int32_t nth = 1; nth <= kMaxRequests; ++nth) {
    SCOPED_TRACE(testing::Message() << "request " << nth << " fails");
    failing_allocator::FailAfter(nth - 1);
    std::unique_ptr<CStringList> list(s.Split("\n"));
    failing_allocator::Disarm();
    EXPECT_EQ(Bytes(s), "a\nbb\n\nccc");
    if (list != nullptr) {
      EXPECT_GT(nth, 1);
      EXPECT_EQ(Pieces(*list), (std::vector<std::string>{"a", "bb", "", "ccc"}));
      return;
    }
  }
  ADD_FAILURE() << "never succeeded";
}

TEST_F(CAllocationFailureTest, SubstringGivesNoPartialString) {
  const CProbeString s("abcdef");
  for (int32_t nth = 1; nth <= kMaxRequests; ++nth) {
    SCOPED_TRACE(testing::Message() << "request " << nth << " fails");
    failing_allocator::FailAfter(nth - 1);
    std::unique_ptr<CByteString> part(s.Substring(1, 3));
    failing_allocator::Disarm();
    if (part != nullptr) {
      EXPECT_EQ(Bytes(*part), "bcd");
      return;
    }
  }
  ADD_FAILURE() << "never succeeded";
}

// A constructor has no return value to report with, so a refused copy shows as an empty string
// without storage, not as part of abc.
TEST_F(CAllocationFailureTest, CopyConstructionGivesAnEmptyString) {
  const CProbeString s("abc");
  failing_allocator::FailAfter(0);
  const CByteString copy(s);
  failing_allocator::Disarm();
  EXPECT_EQ(copy.Length(), 0);
  EXPECT_EQ(copy.Data(), nullptr);
}

TEST_F(CAllocationFailureTest, AddFailsWithTheListUnchanged) {
  // Two entries fill the array; the third needs a larger array and a copy.
  for (int32_t nth = 1; nth <= kMaxRequests; ++nth) {
    SCOPED_TRACE(testing::Message() << "request " << nth << " fails");
    CStringList list;
    const CProbeString a("a");
    ASSERT_TRUE(list.Add(&a));
    ASSERT_TRUE(list.Add(&a));
    // Built before arming, so that the requests counted are those of Add alone.
    const CProbeString c("c");
    failing_allocator::FailAfter(nth - 1);
    const bool added = list.Add(&c);
    failing_allocator::Disarm();
    if (added) {
      EXPECT_GT(nth, 1);
      EXPECT_EQ(Pieces(list), (std::vector<std::string>{"a", "a", "c"}));
      return;
    }
    EXPECT_EQ(Pieces(list), (std::vector<std::string>{"a", "a"}));
  }
  ADD_FAILURE() << "never succeeded";
}

}  // namespace
