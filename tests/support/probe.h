// What the platform programs print: one line a call, "<what>: <result>",
// alike on both sides, so that the outputs compare line by line. Handles
// print as "handle" or "null", never as values, which differ by nature.
#pragma once

#include "win32/win32.h"

#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace probe {

inline void Line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::putchar('\n');
}

inline const char* Handle(const void* handle) { return handle != nullptr ? "handle" : "null"; }

// Whether a returned handle is the one expected, for results that name an
// object (the one SelectObject replaced, say).
inline const char* Same(const void* got, const void* expected) {
  return got == expected ? "the same" : got == nullptr ? "null" : "another";
}

// FNV-1a over 32-bit pixels, the fourth byte included.
inline uint64_t Hash(const uint32_t* pixels, size_t count) {
  uint64_t h = 0xcbf29ce484222325u;
  for (size_t i = 0; i < count; ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      h ^= (pixels[i] >> shift) & 0xFF;
      h *= 0x100000001b3u;
    }
  }
  return h;
}

inline BITMAPINFO Info32(LONG width, LONG height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A 32-bit DIB section selected into a memory DC, every pixel set to
// `fill`: top-down, the way the canvas holds its surface, or bottom-up.
struct Surface {
  Surface(int width, int height, uint32_t fill, bool bottomUp = false)
      : width(width), height(height) {
    BITMAPINFO info = Info32(width, bottomUp ? height : -height);
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    Fill(fill);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void Fill(uint32_t value) {
    for (int i = 0; pixels != nullptr && i < width * height; ++i) pixels[i] = value;
  }
  uint64_t Hash() const { return probe::Hash(pixels, static_cast<size_t>(width) * height); }

  int width;
  int height;
  HBITMAP bitmap = nullptr;
  uint32_t* pixels = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
};

}  // namespace probe
