// Operations of the text library are built on one another through the
// virtual interface: a class derived from CByteString or CStringList that
// overrides one operation changes every operation built on it. Each class
// here overrides one operation in a way that shows in the result, and the
// table checks each operation built on it.
#include "text/byte_string.h"

#include "tests/support/string_probe.h"
#include "text/string_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The length comes from count and not from a terminating zero, so zero bytes inside the text are
// kept. The count must not be negative, because the cast to size_t would turn it into a huge
// length. Each byte passes through unsigned char since std::toupper is undefined for negative
// values other than EOF.
std::string Upper(const char* bytes, int32_t count) {
  std::string upper(bytes, static_cast<size_t>(count));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Finds no occurrence of any pattern.
class CBlindFind : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Find;
  // Declaring this overload would hide the others; the using declaration keeps them callable. They
  // are expected to end up here, so Find("b", 1) on "abc" gives -1 where a plain CByteString would
  // give 1.
  int32_t Find(int32_t, const char*, int32_t) const override { return -1; }
};

// Finds no byte anywhere. FindChar('b') on "abc" giving -1 shows that the overload without a
// position calls the one with a position.
class CBlindFindChar : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::FindChar;
  int32_t FindChar(int32_t, char) const override { return -1; }
};

// Counts nothing while Find still works. A ReplaceAll that returns 0 on "a-b" therefore relied on
// the count and not on a search of its own.
class CNoMatches : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::CountMatches;
  int32_t CountMatches(int32_t, const char*, int32_t) const override { return 0; }
};

// Hands out its entries back to front.
class CBackToFrontList : public CStringList {
 public:
  // With three entries, index 0 gives entry 2 and index 2 gives entry 0. An index outside the
  // range stays outside: -1 becomes Count() and Count() becomes -1.
  CByteString* Get(int32_t index) const override { return CStringList::Get(Count() - 1 - index); }
};

// Keeps its last entry to itself.
class CShortList : public CStringList {
 public:
  // The hidden entry is still stored and Get can still reach it; only loops bounded by Count miss
  // it. ReplaceAll on "a-b-c" then sees two of three pieces, so it returns 1 and leaves "a+b". An
  // empty list stays at 0 instead of going to -1.
  int32_t Count() const override {
    const int32_t count = CStringList::Count();
    return count > 0 ? count - 1 : 0;
  }
};

// Splits as a CByteString does, into a list of its own kind.
template <typename List>
class CSplitInto : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Split;
  // The caller owns the returned list and has to delete it. A null from the base is handed on, so
  // refusals look the same as in CByteString.
  CStringList* Split(const char* separator, int32_t count) const override {
    CStringList* pieces = CByteString::Split(separator, count);
    if (pieces == nullptr) return nullptr;
    CStringList* list = new List;
    // The source is the base's own list, so the order and count seen here do not come from List's
    // overrides. Those act when the caller reads the result.
    for (int32_t i = 0; i < pieces->Count(); ++i) list->Add(pieces->Get(i));
    delete pieces;
    return list;
  }
};

// Clears to a mark, which shows where an operation cleared the string and
// appended to it, and counts the calls, which show where it assigned.
class CMarkingClear : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  // The string holds "#" after a call, not nothing, so whatever is appended next lands behind the
  // mark: ReplaceAll on "a-b" leaves "#a+b". The mark is added by a qualified call, which does not
  // go through virtual dispatch.
  bool Clear() override {
    ++m_nClears;
    CByteString::Clear();
    return CByteString::Append('#');
  }
  // An operation that overwrites the string after clearing it leaves no mark. Assigning "xy" to
  // "abc" ends as plain "xy", and only this counter shows that Clear ran.
  int32_t m_nClears = 0;
};

// The number of times an operation cleared a CMarkingClear.
std::string Clears(CByteString& s, const std::function<void()>& operation) {
  // The reference cast throws std::bad_cast for a string of another class, so only rows made with
  // CMarkingClear may use this helper.
  CMarkingClear& marking = dynamic_cast<CMarkingClear&>(s);
  // The result is a difference, so clears from before the operation do not count.
  const int32_t before = marking.m_nClears;
  operation();
  return std::to_string(marking.m_nClears - before);
}

// Appends in upper case, which sets the new bytes apart from those already held: "ab" with "cd"
// appended becomes "abCD". In ReplaceAll every piece and replacement is appended, hence "AXB" from
// "a-b".
class CUpperAppend : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Append;
  bool Append(const char* bytes, int32_t count) override {
    // Upper can take neither a null pointer nor a negative count, so such arguments go to the base
    // unchanged and get its usual answer.
    if (bytes == nullptr || count < 1) return CByteString::Append(bytes, count);
    // The temporary string lives until the end of the full expression, so its data stays valid
    // during the call. It is also a separate copy, which matters when bytes points into this very
    // string, as in Append(&s).
    return CByteString::Append(Upper(bytes, count).data(), count);
  }
};

// Assigns in upper case. ReplaceRange on "abc" yields "AXC" and not "aXc", which shows that the
// whole new text, and not just the replaced byte, goes through Assign.
class CUpperAssign : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Assign;
  bool Assign(const char* bytes, int32_t count) override {
    // As in CUpperAppend, null and empty input bypasses Upper.
    if (bytes == nullptr || count < 1) return CByteString::Assign(bytes, count);
    return CByteString::Assign(Upper(bytes, count).data(), count);
  }
};

// Refuses only the overload that takes a string object; assigning from a text still works. Since
// operator= must leave "abc" untouched here, it may not clear the string before this overload has
// run. It still returns the string itself, so the refusal does not show in its result.
class CRefusingAssign : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Assign;
  bool Assign(const CStringBase*) override { return false; }
};

// Refuses every change of size. Insert and an Erase of the tail must then return false with the
// bytes unchanged, so nothing may be moved before Resize has succeeded.
class CRefusingResize : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  bool Resize(int32_t) override { return false; }
};

// Refuses only the overload that takes a single position; Erase(1, 1) is expected to hand over to
// it. TrimLeading and CollapseRuns must stop at the refusal and count only bytes really removed,
// hence 0 for "xxa" and "axxb".
class CRefusingErase : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  using CByteString::Erase;
  bool Erase(int32_t) override { return false; }
};

// Stores the byte after the one it is given.
class CNextByteSetAt : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  // AdjustBytes adds 1 and this override adds 1 more, so "ab" becomes "cd". A result of "bc" would
  // mean that the bytes were written without SetAt.
  bool SetAt(int32_t pos, char c) override { return CByteString::SetAt(pos, char(c + 1)); }
};

// Hides the last byte from the operations that take positions.
class CShortLastIndex : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  // Length stays the same. On "abc" the last index is 1, so SetAt, Erase and Insert refuse
  // position 2, and AdjustBytes on "ab" changes one byte and gives "bb".
  int32_t LastIndex() const override { return CByteString::LastIndex() - 1; }
};

// Hides the last byte from whoever reads the string as data and length.
class CShortLength : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  // Reads the field and not another accessor; the test for zero keeps an empty string at 0 instead
  // of -1.
  int32_t Length() const override { return m_nLength > 0 ? m_nLength - 1 : 0; }
};

// Shifts the start without shortening the length, so Data and Length no longer describe the same
// range. Substring(0, 2) of "abcd" reads from the shifted start and gives "bc".
class CDataFromSecondByte : public CByteString {
 public:
  using CByteString::CByteString;
  using CByteString::operator=;
  const char* Data() const override { return m_pData != nullptr ? m_pData + 1 : nullptr; }
};

// T needs a constructor from pointer and length, which the classes above inherit. The result is
// deleted through a CByteString pointer, which relies on that class having a virtual destructor.
template <typename T>
std::unique_ptr<CByteString> Make(const std::string& bytes) {
  return std::make_unique<T>(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// A pointer converts to bool implicitly, so a pointer type without an overload of its own would
// land here and read as "true" whenever it is not null.
std::string Result(bool b) { return b ? "true" : "false"; }
std::string Result(int32_t n) { return std::to_string(n); }

// The pieces joined by "|"; the list is deleted.
std::string Result(CStringList* list) {
  // The marker tells a missing list from one whose only piece is empty, which joins to "".
  if (list == nullptr) return "<null>";
  std::string joined;
  // The pieces are copied into standard strings before the list is deleted.
  const std::vector<std::string> pieces = Pieces(*list);
  for (size_t i = 0; i < pieces.size(); ++i) joined += (i > 0 ? "|" : "") + pieces[i];
  delete list;
  return joined;
}

// The bytes a string holds, read past any override of Data and Length.
std::string OwnBytes(const CByteString& s) {
  // Qualified names switch off virtual dispatch. Read virtually, "abcd" in a CDataFromSecondByte
  // would come out as "bcd" and the byte behind it.
  if (s.CByteString::Data() == nullptr) return std::string();
  return std::string(s.CByteString::Data(), static_cast<size_t>(s.CByteString::Length()));
}

// Takes ownership like the list overload: the bytes are copied out first, then the string is
// deleted.
std::string Result(CByteString* s) {
  if (s == nullptr) return "<null>";
  const std::string bytes = Bytes(*s);
  delete s;
  return bytes;
}

// Whether an operator gave back the string it was applied to.
std::string Itself(const CByteString& result, const CByteString& s) {
  // Compares addresses, because a copy with equal bytes would not do for a chained assignment.
  return &result == &s ? "itself" : "another";
}

// A string built from another's Data and Length.
std::string CopyOf(const CStringBase& other) {
  // The target is a plain CByteString, so the only overrides that can shape the result are those
  // of the source.
  CByteString copy;
  copy.Assign(&other);
  return Bytes(copy);
}

TEST(CByteStringOverrideTest, OperationsFollowTheOverridesTheyAreBuiltOn) {
  // The result is what the operation returned, as text; after is what the string really holds once
  // it has run. The first two fields serve only the failure message.
  struct Case {
    const char* overrides;
    const char* operation;
    std::function<std::unique_ptr<CByteString>(const std::string&)> make;
    std::string bytes;
    std::function<std::string(CByteString&)> run;
    std::string result;
    std::string after;
  };
  // Some rows capture this string by reference, so it has to outlive the loop that runs them.
  const CByteString xy("xy", 2);
  const Case cases[] = {
      {"Find", "Find from 0", Make<CBlindFind>, "abc",
       [](CByteString& s) { return Result(s.Find("b", 1)); }, "-1", "abc"},
      {"Find", "Find of a text", Make<CBlindFind>, "abc",
       [](CByteString& s) { return Result(s.Find(1, "b")); }, "-1", "abc"},
      {"Find", "CountMatches", Make<CBlindFind>, "aaa",
       [](CByteString& s) { return Result(s.CountMatches("a", 1)); }, "0", "aaa"},
      {"Find", "Split", Make<CBlindFind>, "a-b",
       [](CByteString& s) { return Result(s.Split("-")); }, "a-b", "a-b"},
      {"Find", "ReplaceAll", Make<CBlindFind>, "a-b",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "+")); }, "0", "a-b"},
      {"FindChar", "FindChar from 0", Make<CBlindFindChar>, "abc",
       [](CByteString& s) { return Result(s.FindChar('b')); }, "-1", "abc"},
      {"CountMatches", "CountMatches from 0", Make<CNoMatches>, "aaa",
       [](CByteString& s) { return Result(s.CountMatches("a", 1)); }, "0", "aaa"},
      {"CountMatches", "ReplaceAll", Make<CNoMatches>, "a-b",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "+")); }, "0", "a-b"},
      {"Split and the list's Get", "ReplaceAll", Make<CSplitInto<CBackToFrontList>>, "a-b-c",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "+")); }, "2", "c+b+a"},
      {"Split and the list's Get", "Split of a text", Make<CSplitInto<CBackToFrontList>>, "a-b-c",
       [](CByteString& s) { return Result(s.Split("-")); }, "c|b|a", "a-b-c"},
      {"Split and the list's Count", "ReplaceAll", Make<CSplitInto<CShortList>>, "a-b-c",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "+")); }, "1", "a+b"},
      {"Clear", "ReplaceAll", Make<CMarkingClear>, "a-b",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "+")); }, "1", "#a+b"},
      {"Clear", "operator=", Make<CMarkingClear>, "abc",
       [&xy](CByteString& s) { return Clears(s, [&] { s = xy; }); }, "1", "xy"},
      {"Clear", "Resize to 0", Make<CMarkingClear>, "abc",
       [](CByteString& s) { return Result(s.Resize(0)); }, "true", "#"},
      {"Clear", "Assign of a null text", Make<CMarkingClear>, "abc",
       [](CByteString& s) { return Result(s.Assign(static_cast<const char*>(nullptr))); }, "true",
       "#"},
      {"Clear", "Erase of everything", Make<CMarkingClear>, "abc",
       [](CByteString& s) { return Result(s.Erase(0, 3)); }, "true", "#"},
      {"Clear", "Erase of the only byte", Make<CMarkingClear>, "a",
       [](CByteString& s) { return Result(s.Erase(0)); }, "true", "#"},
      {"Append", "ReplaceAll", Make<CUpperAppend>, "a-b",
       [](CByteString& s) { return Result(s.ReplaceAll("-", "x")); }, "1", "AXB"},
      {"Append", "Append of a text", Make<CUpperAppend>, "ab",
       [](CByteString& s) { return Result(s.Append("cd")); }, "true", "abCD"},
      {"Append", "Append of the string itself", Make<CUpperAppend>, "ab",
       [](CByteString& s) { return Result(s.Append(&s)); }, "true", "abAB"},
      {"Append", "Concat", Make<CUpperAppend>, "ab",
       [&xy](CByteString& s) { return Result(s.Concat(&xy)); }, "true", "abXY"},
      {"Append", "operator+= of a string", Make<CUpperAppend>, "ab",
       [&xy](CByteString& s) { return Itself(s += xy, s); }, "itself", "abXY"},
      {"Append", "operator+= of a text", Make<CUpperAppend>, "ab",
       [](CByteString& s) { return Itself(s += "cd", s); }, "itself", "abCD"},
      {"Assign", "Assign of a text", Make<CUpperAssign>, "abc",
       [](CByteString& s) { return Result(s.Assign("xy")); }, "true", "XY"},
      {"Assign", "Assign of a string", Make<CUpperAssign>, "abc",
       [&xy](CByteString& s) { return Result(s.Assign(&xy)); }, "true", "XY"},
      {"Assign", "operator=", Make<CUpperAssign>, "abc",
       [&xy](CByteString& s) { return Itself(s = xy, s); }, "itself", "XY"},
      {"Assign", "operator= of a text", Make<CUpperAssign>, "abc",
       [](CByteString& s) { return Itself(s = "xy", s); }, "itself", "XY"},
      {"Assign", "ReplaceRange", Make<CUpperAssign>, "abc",
       [](CByteString& s) { return Result(s.ReplaceRange(1, 1, "x", 1)); }, "true", "AXC"},
      // A failed assignment leaves the string as it was.
      {"Assign of a string", "operator=", Make<CRefusingAssign>, "abc",
       [&xy](CByteString& s) { return Itself(s = xy, s); }, "itself", "abc"},
      {"Assign of a string", "ReplaceRange", Make<CRefusingAssign>, "abc",
       [](CByteString& s) { return Result(s.ReplaceRange(1, 1, "x", 1)); }, "false", "abc"},
      {"Resize", "Insert", Make<CRefusingResize>, "abc",
       [](CByteString& s) { return Result(s.Insert(1, 'x')); }, "false", "abc"},
      {"Resize", "Erase of the tail", Make<CRefusingResize>, "abcde",
       [](CByteString& s) { return Result(s.Erase(3, 2)); }, "false", "abcde"},
      {"Erase of a byte", "Erase of one byte", Make<CRefusingErase>, "abc",
       [](CByteString& s) { return Result(s.Erase(1, 1)); }, "false", "abc"},
      {"Erase of a byte", "TrimLeading", Make<CRefusingErase>, "xxa",
       [](CByteString& s) { return Result(s.TrimLeading('x')); }, "0", "xxa"},
      {"Erase of a byte", "CollapseRuns", Make<CRefusingErase>, "axxb",
       [](CByteString& s) { return Result(s.CollapseRuns('x')); }, "0", "axxb"},
      {"SetAt", "AdjustBytes", Make<CNextByteSetAt>, "ab",
       [](CByteString& s) { return Result(s.AdjustBytes(0, 255, 1)); }, "2", "cd"},
      {"LastIndex", "SetAt", Make<CShortLastIndex>, "abc",
       [](CByteString& s) { return Result(s.SetAt(2, 'x')); }, "false", "abc"},
      {"LastIndex", "Erase", Make<CShortLastIndex>, "abc",
       [](CByteString& s) { return Result(s.Erase(2)); }, "false", "abc"},
      {"LastIndex", "Insert", Make<CShortLastIndex>, "abc",
       [](CByteString& s) { return Result(s.Insert(2, 'x')); }, "false", "abc"},
      {"LastIndex", "AdjustBytes", Make<CShortLastIndex>, "ab",
       [](CByteString& s) { return Result(s.AdjustBytes(0, 255, 1)); }, "1", "bb"},
      {"Length", "Assign of it to another", Make<CShortLength>, "abc",
       [](CByteString& s) { return CopyOf(s); }, "ab", "abc"},
      {"Data", "Substring", Make<CDataFromSecondByte>, "abcd",
       [](CByteString& s) { return Result(s.Substring(0, 2)); }, "bc", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.operation << " over an override of " << c.overrides
                                    << ", on '" << c.bytes << "'");
    // Each row gets a fresh string, so no row sees changes made by an earlier one.
    std::unique_ptr<CByteString> s = c.make(c.bytes);
    // An override that already spoiled construction would make the row meaningless. The assertion
    // ends the whole test, so later rows do not run either.
    ASSERT_EQ(OwnBytes(*s), c.bytes);
    EXPECT_EQ(c.run(*s), c.result);
    // Has to follow the run, and is checked for refused operations too, which must leave the bytes
    // alone.
    EXPECT_EQ(OwnBytes(*s), c.after);
  }
}

}  // namespace
