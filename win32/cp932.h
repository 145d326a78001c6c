// Rules of the byte text that the layer handles: code page 932, as the
// program's texts are, with ASCII in its single bytes. Not part of the
// Win32 API; the layer and its tools include this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w32::cp932 {

// A byte that starts a double-byte character: 0x81-0x9F and 0xE0-0xFC. The
// byte after it is the character's trail byte, whatever its value.
constexpr bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The bytes of the character that starts at text[at], of a text of `length`
// bytes: 2 for a lead byte with a byte after it, whatever that byte is, as
// the system steps through a text one character at a time; 1 otherwise.
constexpr size_t CharLength(const char* text, size_t length, size_t at) {
  return IsLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < length ? 2 : 1;
}

// A byte that can end a double-byte character: 0x40-0x7E and 0x80-0xFC.
constexpr bool IsTrailByte(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The bytes of the character that starts at text[at] when a text is turned
// into glyphs: a lead byte pairs only with a byte that can be a trail byte.
// Before any other byte (a TAB, a space, the end of a name) the lead byte is
// a character of its own, which has no glyph, and the next byte starts a
// character, so that one damaged byte costs the picture one cell and not
// the character after it.
constexpr size_t GlyphCharLength(const char* text, size_t length, size_t at) {
  return IsLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < length &&
                 IsTrailByte(static_cast<uint8_t>(text[at + 1]))
             ? 2
             : 1;
}

// The ASCII capitals A-Z as small letters; any other byte as it is.
constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace w32::cp932
