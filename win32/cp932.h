// Rules of the byte text that the layer handles: code page 932, as the
// program's texts are, with ASCII in its single bytes. Not part of the
// Win32 API; the layer and its tools include this.
#pragma once

#include <cstdint>

namespace w32::cp932 {

// A byte that starts a double-byte character: 0x81-0x9F and 0xE0-0xFC. The
// byte after it is the character's trail byte, whatever its value.
constexpr bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The ASCII capitals A-Z as small letters; any other byte as it is.
constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace w32::cp932
