// The default font of a memory DC: 16-pixel-high bitmap glyphs, 8 pixels
// wide for single-byte characters and 16 for double-byte ones, covering the
// bytes of code page 932. Pure memory: no DC, no display.
#pragma once

#include <cstdint>

namespace w32 {

constexpr int kFontHeight = 16;

// Draws count bytes of text, decoded as code page 932, with the top-left
// corner of the first character cell at column x, memory row y (row 0 at the
// top) of a top-down surface of width x height 32-bit pixels. Only the
// glyphs' set pixels are written, each with the value pixel; everything else
// is left as it was, and nothing outside the surface is touched. A byte that
// forms no character (a control byte, a lead byte without a trail byte after
// it) is an 8-pixel cell with the replacement glyph; a lead and trail pair
// that the font has no glyph for is a 16-pixel one. A zero byte within count
// is drawn like any other. Returns the total advance in pixels (0 for a null
// text or a count of 0 or less), capped at INT_MAX; a null or empty surface
// only measures.
int DrawTextCp932(uint32_t* pixels, int width, int height, int x, int y, const char* text,
                  int count, uint32_t pixel);

// Advance in pixels of the text without drawing it.
int MeasureTextCp932(const char* text, int count);

}  // namespace w32
