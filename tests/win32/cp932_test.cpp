/*
 * Compares two rules for stepping through a text, one for characters and one for glyphs, and
 * checks the font table's slots against the tests for lead and trail bytes. The two rules part
 * where a lead byte is followed by something that is no trail byte.
 */
#include "win32/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/font_table.h"

namespace {

using w32::cp932::CharLength;
using w32::cp932::GlyphCharLength;

// The lengths of the characters a text is stepped through, one rule or the
// other.
template <typename Rule>
std::vector<size_t> Steps(const std::string& text, Rule rule) {
  std::vector<size_t> steps;
  // Each step moves on by the length just stored, so a rule must never give 0, or the loop would
  // not end.
  for (size_t at = 0; at < text.size(); at += steps.back()) {
    steps.push_back(rule(text.data(), text.size(), at));
  }
  return steps;
}

TEST(Cp932Test, CharactersPairALeadByteWithTheNextAndGlyphsOnlyWithATrailByte) {
  struct SCase {
    const char* name;
    std::string text;
    std::vector<size_t> characters;
    std::vector<size_t> glyphs;
  };
  // For 0x83, TAB, "A" the character rule pairs the first two bytes and gives 2, 1. The glyph rule
  // sees no trail byte in the TAB and gives 1, 1, 1. A lead byte at the very end counts as 1 under
  // both.
  const SCase cases[] = {
      {"ASCII", "Ab", {1, 1}, {1, 1}},
      {"first and last lead bytes", "\x81\x40\x9F\xFC\xE0\x80\xFC\x7E", {2, 2, 2, 2}, {2, 2, 2, 2}},
      {"half-width katakana and bytes that lead nothing",
       "\xA0\xDF\x80\xFD\x40",
       {1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1}},
      {"a lead byte that ends the text", "a\x83", {1, 1}, {1, 1}},
      {"a lead byte before a TAB", "\x83\tA", {2, 1}, {1, 1, 1}},
      {"a lead byte before a space", "\x8a\x20\x82\xad", {2, 2}, {1, 1, 2}},
      {"a lead byte before 0x7F", "\x83\x7F", {2}, {1, 1}},
      {"a lead byte before 0xFD",
       "\x83\xFD"
       "a",
       {2, 1},
       {1, 1, 1}},
      {"a lead byte before another", "\x81\x81\x40", {2, 1}, {2, 1}},
      {"a lead byte before a zero byte", std::string("\x83\0", 2), {2}, {1, 1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Steps(c.text, CharLength), c.characters);
    EXPECT_EQ(Steps(c.text, GlyphCharLength), c.glyphs);
  }
}

// The font table is laid out by the same lead and trail bytes: each has a
// slot of its own, and every slot has its byte.
TEST(Cp932Test, LeadAndTrailBytesEachTakeOneSlotOfTheFontTable) {
  // One counter for each slot. All must end at exactly 1: a 0 would be a slot without a byte, a 2
  // a slot shared by two bytes.
  std::vector<int> leads(w32::font::kLeadCount, 0);
  std::vector<int> trails(w32::font::kTrailCount, 0);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const int lead = w32::font::LeadSlot(uint8_t(byte));
    const int trail = w32::font::TrailSlot(uint8_t(byte));
    EXPECT_EQ(lead >= 0, w32::cp932::IsLeadByte(uint8_t(byte)));
    EXPECT_EQ(trail >= 0, w32::cp932::IsTrailByte(uint8_t(byte)));
    if (lead >= 0) {
      // Asserted before the counter is touched, since a slot past the end would write outside the
      // vector.
      ASSERT_LT(lead, w32::font::kLeadCount);
      ++leads[lead];
    }
    if (trail >= 0) {
      ASSERT_LT(trail, w32::font::kTrailCount);
      ++trails[trail];
    }
  }
  EXPECT_EQ(leads, std::vector<int>(w32::font::kLeadCount, 1));
  EXPECT_EQ(trails, std::vector<int>(w32::font::kTrailCount, 1));
}

}  // namespace
