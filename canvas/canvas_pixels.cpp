// Single pixels, colour channels, the transparent key, row pointers and the
// transfer onto another canvas. Points are (column, memory row); a point is
// inside when 0 <= x < width and 0 <= y < height, with no wrap-around.
#include "canvas/canvas.h"

#include "canvas/canvas_clip.h"

#include <cstddef>
#include <typeinfo>

namespace {

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 0;

uint8_t Channel(uint32_t pixel, int shift) { return uint8_t((pixel >> shift) & 0xFF); }

int ClampToInt(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : int(v));
}

// Truncation toward zero; every product that is not positive (NaN
// included) becomes 0 and every one beyond the int range the largest int,
// both of which the channel setters clamp as they would the exact value.
int TruncateProduct(double product) {
  if (!(product > 0)) {
    return 0;
  }
  if (product >= 2147483647.0) {
    return INT32_MAX;
  }
  return int(product);
}

// Replaces one channel of a pixel known to be inside, through the canvas's
// own raw pixel operations.
void StoreChannel(CCanvas& canvas, int x, int y, int value, int shift) {
  const uint32_t clamped = value < 0 ? 0u : (value > 255 ? 255u : uint32_t(value));
  const uint32_t pixel = canvas.GetRawPixel(x, y);
  canvas.SetRawPixel(x, y, (pixel & ~(0xFFu << shift)) | (clamped << shift));
}

}  // namespace

bool CCanvas::IsInside(int x, int y) const {
  return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight;
}

bool CCanvas::HasOwnPixelOperations() const { return typeid(*this) == typeid(CCanvas); }

uint32_t CCanvas::GetRawPixel(int x, int y) const {
  if (!IsInside(x, y)) {
    return 0;
  }
  return m_pPixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
}

Color CCanvas::GetColor(int x, int y) const { return GetRawPixel(x, y) & 0x00FFFFFF; }

COLORREF CCanvas::GetPlatformColor(int x, int y) const {
  return COLORREF(GetRed(x, y)) | COLORREF(GetGreen(x, y)) << 8 | COLORREF(GetBlue(x, y)) << 16;
}

uint8_t CCanvas::GetRed(int x, int y) const { return Channel(GetRawPixel(x, y), kRedShift); }

uint8_t CCanvas::GetGreen(int x, int y) const { return Channel(GetRawPixel(x, y), kGreenShift); }

uint8_t CCanvas::GetBlue(int x, int y) const { return Channel(GetRawPixel(x, y), kBlueShift); }

bool CCanvas::IsTransparent(int x, int y) const {
  if (m_keyColor == -1 || !IsInside(x, y)) {
    return false;
  }
  return GetColor(x, y) == uint32_t(m_keyColor);
}

bool CCanvas::SetRawPixel(int x, int y, uint32_t value) {
  if (!IsInside(x, y)) {
    return false;
  }
  m_pPixels[size_t(y) * size_t(m_nWidth) + size_t(x)] = value;
  return true;
}

bool CCanvas::SetColor(int x, int y, Color c) { return SetRawPixel(x, y, c & 0x00FFFFFF); }

bool CCanvas::SetRed(int x, int y, int value) {
  if (!IsInside(x, y)) {
    return false;
  }
  StoreChannel(*this, x, y, value, kRedShift);
  return true;
}

bool CCanvas::SetGreen(int x, int y, int value) {
  if (!IsInside(x, y)) {
    return false;
  }
  StoreChannel(*this, x, y, value, kGreenShift);
  return true;
}

bool CCanvas::SetBlue(int x, int y, int value) {
  if (!IsInside(x, y)) {
    return false;
  }
  StoreChannel(*this, x, y, value, kBlueShift);
  return true;
}

// The sum is formed in 64 bits: a delta near the int limits must clamp, not
// wrap around.
bool CCanvas::AddRed(int x, int y, int delta) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetRed(x, y, ClampToInt(int64_t(GetRed(x, y)) + delta));
  return true;
}

bool CCanvas::AddGreen(int x, int y, int delta) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetGreen(x, y, ClampToInt(int64_t(GetGreen(x, y)) + delta));
  return true;
}

bool CCanvas::AddBlue(int x, int y, int delta) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetBlue(x, y, ClampToInt(int64_t(GetBlue(x, y)) + delta));
  return true;
}

bool CCanvas::ScaleRed(int x, int y, double factor) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetRed(x, y, TruncateProduct(GetRed(x, y) * factor));
  return true;
}

bool CCanvas::ScaleGreen(int x, int y, double factor) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetGreen(x, y, TruncateProduct(GetGreen(x, y) * factor));
  return true;
}

bool CCanvas::ScaleBlue(int x, int y, double factor) {
  if (!IsInside(x, y)) {
    return false;
  }
  SetBlue(x, y, TruncateProduct(GetBlue(x, y) * factor));
  return true;
}

bool CCanvas::BlendColor(int x, int y, Color target, double amount) {
  if (!IsInside(x, y)) {
    return false;
  }
  if (!(amount >= 0.0 && amount <= 1.0)) {
    return false;
  }
  const double keep = 1.0 - amount;
  const double red = GetRed(x, y);
  const double green = GetGreen(x, y);
  const double blue = GetBlue(x, y);
  SetRed(x, y, TruncateProduct(red * keep + Channel(target, kRedShift) * amount));
  SetGreen(x, y, TruncateProduct(green * keep + Channel(target, kGreenShift) * amount));
  SetBlue(x, y, TruncateProduct(blue * keep + Channel(target, kBlueShift) * amount));
  return true;
}

int32_t CCanvas::GetKeyColor() const { return m_keyColor; }

bool CCanvas::SetKeyColor(int32_t key) {
  m_keyColor = key;
  return true;
}

uint32_t* CCanvas::GetScanLine(int row) const {
  if (row < 0 || row >= m_nHeight) {
    return nullptr;
  }
  return m_pPixels + size_t(row) * size_t(m_nWidth);
}

uint32_t* CCanvas::GetRowPixels(int row) const {
  if (row < 0 || row >= m_nHeight) {
    return nullptr;
  }
  return m_pPixels + size_t(row) * size_t(m_nWidth);
}

bool CCanvas::PaintToCanvas(CCanvas* target, int x, int y) const {
  if (!target) {
    return false;
  }
  const int32_t key = GetKeyColor();
  if (key == -1) {
    return PaintTo(target->GetMemoryDC(), x, y);
  }
  // The part of this canvas that lands on the target, in this canvas's
  // columns and rows.
  const auto [colFirst, colEnd] = canvas_internal::SpanOnSurface(x, m_nWidth, target->GetWidth());
  const auto [rowFirst, rowEnd] = canvas_internal::SpanOnSurface(y, m_nHeight, target->GetHeight());
  if (colFirst >= colEnd || rowFirst >= rowEnd) {
    return true;
  }
  // Onto itself, rows and columns are walked against the shift, so that
  // every pixel is read before anything is written over it.
  const bool self = target == this;
  const bool rowsBackward = self && y > 0;
  const bool colsBackward = self && y == 0 && x > 0;
  const int64_t rowCount = rowEnd - rowFirst;
  const int64_t colCount = colEnd - colFirst;
  for (int64_t rowStep = 0; rowStep < rowCount; ++rowStep) {
    const int64_t r = rowsBackward ? rowEnd - 1 - rowStep : rowFirst + rowStep;
    const uint32_t* source = GetScanLine(int(r));
    uint32_t* dest = target->GetScanLine(int(r + y));
    if (!source || !dest) {
      continue;
    }
    for (int64_t colStep = 0; colStep < colCount; ++colStep) {
      const int64_t j = colsBackward ? colEnd - 1 - colStep : colFirst + colStep;
      const uint32_t color = source[j] & 0x00FFFFFF;
      if (color != uint32_t(key)) {
        dest[j + x] = color;
      }
    }
  }
  return true;
}
