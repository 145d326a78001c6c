// The default font's expected pixels for tests, built independently of the
// rasteriser: text is decoded with iconv, and each glyph is read from the
// unifont hex files that the font table is generated from.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace unifont_reference {

// The Japanese forms come first.
constexpr const char* kHexFiles[] = {"/usr/share/unifont/unifont_jp.hex",
                                     "/usr/share/unifont/unifont.hex"};

inline const std::map<uint32_t, std::string>& HexGlyphs() {
  static const std::map<uint32_t, std::string> glyphs = [] {
    std::map<uint32_t, std::string> loaded;
    for (const char* path : kHexFiles) {
      std::ifstream in(path);
      std::string line;
      while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        loaded.emplace(std::stoul(line.substr(0, colon), nullptr, 16), line.substr(colon + 1));
      }
    }
    return loaded;
  }();
  return glyphs;
}

// The characters of code page 932 text. The converter writes UTF-32LE, whose
// code units are assembled from their bytes, least significant first, in
// whatever order the machine keeps its words.
inline std::vector<uint32_t> DecodeCp932(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-32LE", "CP932");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  std::string input = bytes;
  std::vector<unsigned char> utf32(bytes.size() * 4);
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = reinterpret_cast<char*>(utf32.data());
  size_t outLeft = utf32.size();
  size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  EXPECT_NE(result, static_cast<size_t>(-1)) << "not code page 932";
  std::vector<uint32_t> output;
  for (size_t i = 0; i + 4 <= utf32.size() - outLeft; i += 4) {
    output.push_back(uint32_t(utf32[i]) | uint32_t(utf32[i + 1]) << 8 |
                     uint32_t(utf32[i + 2]) << 16 | uint32_t(utf32[i + 3]) << 24);
  }
  return output;
}

struct SPoint {
  int64_t x;
  int64_t y;
};

// Adds the set pixels of the unifont glyph of code with its cell's top-left
// corner at (x, y); returns the glyph's width.
inline int AddGlyph(uint32_t code, int64_t x, int64_t y, std::vector<SPoint>& points) {
  auto found = HexGlyphs().find(code);
  if (found == HexGlyphs().end()) {
    ADD_FAILURE() << "no glyph for U+" << std::hex << code;
    return 0;
  }
  const std::string& hex = found->second;
  int width = static_cast<int>(hex.size()) / 4;
  int digitsPerRow = width / 4;
  for (int row = 0; row < 16; ++row) {
    uint32_t bits = std::stoul(hex.substr(row * digitsPerRow, digitsPerRow), nullptr, 16);
    for (int column = 0; column < width; ++column) {
      if (bits & (1u << (width - 1 - column))) points.push_back({x + column, y + row});
    }
  }
  return width;
}

// The glyph pixels of valid code page 932 text drawn at (x, y), and its advance.
inline std::vector<SPoint> ReferenceText(const std::string& bytes, int64_t x, int64_t y,
                                         int64_t* advance) {
  std::vector<SPoint> points;
  int64_t penX = x;
  for (uint32_t code : DecodeCp932(bytes)) penX += AddGlyph(code, penX, y, points);
  *advance = penX - x;
  return points;
}

}  // namespace unifont_reference
