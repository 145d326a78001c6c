// The default font's glyphs, as a table that win32/tools/fontgen generates at
// build time from the unifont hex files. Only the text rasteriser reads it.
#pragma once

#include <cstdint>

#include "win32/cp932.h"

namespace w32::font {

// Glyph 0 stands for a byte that forms no character (8 wide); glyph 1 for a
// double-byte code that has no glyph (16 wide).
constexpr uint16_t kNarrowReplacement = 0;
constexpr uint16_t kWideReplacement = 1;

// The 60 lead bytes (cp932::IsLeadByte) and the 188 trail bytes
// (cp932::IsTrailByte).
constexpr int kLeadCount = 60;
constexpr int kTrailCount = 188;

// The slot of a lead or trail byte in kDoubleByteGlyph, or -1 for a byte that
// cannot be one.
constexpr int LeadSlot(uint8_t byte) {
  if (!cp932::IsLeadByte(byte)) return -1;
  return byte <= 0x9F ? byte - 0x81 : byte - 0xE0 + 0x1F;
}

constexpr int TrailSlot(uint8_t byte) {
  if (!cp932::IsTrailByte(byte)) return -1;
  return byte <= 0x7E ? byte - 0x40 : byte - 0x80 + 0x3F;
}

// The glyph of each single byte; lead bytes and bytes without a character
// hold kNarrowReplacement.
extern const uint16_t kSingleByteGlyph[256];

// The glyph of each lead and trail pair, at LeadSlot * kTrailCount + TrailSlot.
extern const uint16_t kDoubleByteGlyph[kLeadCount * kTrailCount];

// Glyph g's rows are the bytes kGlyphBits[kGlyphOffset[g]] up to
// kGlyphBits[kGlyphOffset[g + 1]]: 16 rows top first, each one byte (8 pixels
// wide) or two (16 pixels wide), the most significant bit leftmost. So the
// glyph's width in pixels is half its size in bytes.
extern const int kGlyphCount;
extern const uint32_t kGlyphOffset[];
extern const uint8_t kGlyphBits[];

}  // namespace w32::font
