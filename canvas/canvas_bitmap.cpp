// Import and export: 24-bit BMP images in memory and on disk, bare 24-bit
// rows, platform bitmaps and other canvases.
//
// A 24-bit row of w pixels is 3 * w bytes (blue, green, red) padded to a
// multiple of 4, its stride. Rows run bottom-up: the first row of the data
// is the image's bottom row, the last lands on memory row 0.
#include "canvas/canvas.h"

#include "canvas/canvas_clip.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace {

// BITMAPFILEHEADER and BITMAPINFOHEADER as stored: 14 + 40 bytes.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

// Field offsets in the file.
constexpr size_t kSignatureAt = 0;
constexpr size_t kFileSizeAt = 2;
constexpr size_t kRowsOffsetAt = 10;
constexpr size_t kInfoSizeAt = 14;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kPlanesAt = 26;
constexpr size_t kBitCountAt = 28;

// A word as stored in little-endian byte order, read on this machine.
uint32_t LittleEndian(uint32_t stored) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&stored);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) {
  const uint32_t bits = ReadU32(p);
  int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = uint8_t(v >> (8 * i));
  }
}

uint64_t Stride24(int64_t width) { return uint64_t(3 * width + 3) / 4 * 4; }

// Whether a file image of size bytes holds the whole 24-bit picture its
// header declares: positive sizes, and rows that start inside the file and
// end by its end. A negative height (top-down rows) is refused here too.
bool RowsWithin(const uint8_t* image, uint64_t size) {
  if (size < kHeadersSize || ReadU16(image + kBitCountAt) != 24) {
    return false;
  }
  const int32_t offset = ReadI32(image + kRowsOffsetAt);
  const int32_t width = ReadI32(image + kWidthAt);
  const int32_t height = ReadI32(image + kHeightAt);
  if (offset < 0 || width <= 0 || height <= 0) {
    return false;
  }
  const uint64_t rowBytes = Stride24(width) * uint64_t(height);
  return uint64_t(offset) <= size && rowBytes <= size - uint64_t(offset);
}

}  // namespace

bool CCanvas::PutBlock24(int x, int y, int width, int height, const void* rows) {
  if (int64_t(width) * height < 1 || !rows) {
    return false;
  }
  if (int64_t(x) + width <= 0 || int64_t(y) + height <= 0 || x >= m_nWidth || y >= m_nHeight) {
    return false;
  }
  if (height <= 0) {
    return true;
  }
  // Only the block's pixels that land inside are visited; the rest would be
  // skipped one by one.
  const uint8_t* data = static_cast<const uint8_t*>(rows);
  const uint64_t stride = Stride24(width);
  const auto [rowFirst, rowEnd] = canvas_internal::SpanOnSurface(y, height, m_nHeight);
  const auto [colFirst, colEnd] = canvas_internal::SpanOnSurface(x, width, m_nWidth);
  const bool direct = HasOwnPixelOperations();
  for (int64_t i = rowFirst; i < rowEnd; ++i) {
    const uint8_t* row = data + uint64_t(height - 1 - i) * stride;
    if (direct) {
      uint32_t* dest = m_pPixels + size_t(y + i) * size_t(m_nWidth) + x;
      int64_t j = colFirst;
      // Four pixels are twelve bytes: three little-endian words, taken apart.
      for (; j + 4 <= colEnd; j += 4) {
        uint32_t w[3];
        std::memcpy(w, row + 3 * j, sizeof w);
        dest[j] = LittleEndian(w[0]) & 0xFFFFFF;
        dest[j + 1] = (LittleEndian(w[0]) >> 24 | LittleEndian(w[1]) << 8) & 0xFFFFFF;
        dest[j + 2] = (LittleEndian(w[1]) >> 16 | LittleEndian(w[2]) << 16) & 0xFFFFFF;
        dest[j + 3] = LittleEndian(w[2]) >> 8;
      }
      for (; j < colEnd; ++j) {
        const uint8_t* bgr = row + 3 * j;
        dest[j] = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
      }
      continue;
    }
    for (int64_t j = colFirst; j < colEnd; ++j) {
      const uint8_t* bgr = row + 3 * j;
      SetColor(int(x + j), int(y + i), Color(bgr[2]) << 16 | Color(bgr[1]) << 8 | bgr[0]);
    }
  }
  return true;
}

bool CCanvas::LoadBmpImage(const void* data, int format) {
  if (!data || format != FORMAT_BMP_IMAGE) {
    return false;
  }
  const uint8_t* image = static_cast<const uint8_t*>(data);
  if (ReadU16(image + kBitCountAt) != 24) {
    return false;
  }
  const int32_t offset = ReadI32(image + kRowsOffsetAt);
  const int32_t width = ReadI32(image + kWidthAt);
  const int32_t height = ReadI32(image + kHeightAt);
  // A negative height means top-down rows, which are not read.
  if (int64_t(width) * height < 1) {
    return false;
  }
  // An offset is a position in the file; a negative one would point before
  // the image.
  if (offset < 0) {
    return false;
  }
  if (!Create(width, height, 0)) {
    return false;
  }
  PutBlock24(0, 0, GetWidth(), GetHeight(), image + offset);
  return true;
}

bool CCanvas::LoadFile(const char* path) {
  if (!path) {
    return false;
  }
  HANDLE file =
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Files of 4 GiB and more cannot be read in one call.
  DWORD sizeHigh = 0;
  const DWORD size = GetFileSize(file, &sizeHigh);
  if (sizeHigh != 0 || size == INVALID_FILE_SIZE || size < kHeadersSize) {
    CloseHandle(file);
    return false;
  }
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) {
    CloseHandle(file);
    return false;
  }
  DWORD read = 0;
  const BOOL readOk = ReadFile(file, buffer.get(), size, &read, nullptr);
  CloseHandle(file);
  if (!readOk || read != size) {
    return false;
  }
  // The image loader trusts its header; here the file's length is known, so
  // a header that claims more than the file holds is refused first.
  if (!RowsWithin(buffer.get(), size)) {
    return false;
  }
  return LoadBmpImage(buffer.get(), FORMAT_BMP_IMAGE);
}

bool CCanvas::SaveFile(const char* path) const {
  if (!path || int64_t(m_nWidth) * m_nHeight < 1) {
    return false;
  }
  const uint64_t stride = Stride24(m_nWidth);
  const uint64_t size = kHeadersSize + stride * uint64_t(m_nHeight);
  // The file size field and the one write both take 32 bits.
  if (size > 0xFFFFFFFFu || size > uint64_t(SIZE_MAX)) {
    return false;
  }
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(size)]);
  if (!buffer) {
    return false;
  }
  uint8_t* image = buffer.get();
  std::memset(image, 0, kHeadersSize);
  image[kSignatureAt] = 'B';
  image[kSignatureAt + 1] = 'M';
  WriteU32(image + kFileSizeAt, uint32_t(size));
  WriteU32(image + kRowsOffsetAt, kHeadersSize);
  WriteU32(image + kInfoSizeAt, kInfoHeaderSize);
  WriteU32(image + kWidthAt, uint32_t(m_nWidth));
  WriteU32(image + kHeightAt, uint32_t(m_nHeight));  // positive: bottom-up rows
  WriteU16(image + kPlanesAt, 1);
  WriteU16(image + kBitCountAt, 24);
  // Compression BI_RGB, image size, resolutions and colour counts stay 0.
  const uint64_t rowBytes = 3 * uint64_t(m_nWidth);
  const bool direct = HasOwnPixelOperations();
  for (int i = 0; i < m_nHeight; ++i) {
    uint8_t* row = image + kHeadersSize + uint64_t(i) * stride;
    const int r = m_nHeight - 1 - i;
    if (direct) {
      const uint32_t* source = m_pPixels + size_t(r) * size_t(m_nWidth);
      for (int j = 0; j < m_nWidth; ++j) {
        row[3 * j] = uint8_t(source[j]);
        row[3 * j + 1] = uint8_t(source[j] >> 8);
        row[3 * j + 2] = uint8_t(source[j] >> 16);
      }
    } else {
      for (int j = 0; j < m_nWidth; ++j) {
        row[3 * j] = GetBlue(j, r);
        row[3 * j + 1] = GetGreen(j, r);
        row[3 * j + 2] = GetRed(j, r);
      }
    }
    std::memset(row + rowBytes, 0, size_t(stride - rowBytes));
  }
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  WriteFile(file, image, DWORD(size), &written, nullptr);
  CloseHandle(file);
  return written == size;
}

bool CCanvas::LoadRawPixels(const void* data, int format) {
  if (!data || format != FORMAT_RAW_BGR24) {
    return false;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const uint64_t stride = Stride24(m_nWidth);
  for (int i = 0; i < m_nHeight; ++i) {
    uint32_t* row = GetRowPixels(i);
    if (!row) {
      continue;
    }
    const uint8_t* source = bytes + uint64_t(m_nHeight - 1 - i) * stride;
    for (int j = 0; j < m_nWidth; ++j) {
      const uint8_t* bgr = source + 3 * j;
      row[j] = (row[j] & 0xFF000000u) | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
    }
  }
  return true;
}

bool CCanvas::LoadFromBitmap(HBITMAP bitmap) {
  if (!bitmap) {
    return false;
  }
  // Re-creating the surface clears it, so reading this canvas's own bitmap
  // afterwards would only find zeros: the picture is already what it asks for.
  if (bitmap == m_hBitmap) {
    return true;
  }
  BITMAP description = {};
  if (GetObjectA(bitmap, int(sizeof(BITMAP)), &description) == 0) {
    return false;
  }
  const LONG width = description.bmWidth;
  const LONG height = description.bmHeight;
  if (int64_t(width) * height < 1) {
    return false;
  }
  if (!Create(width, height, 0)) {
    return false;
  }
  // The rows arrive straight in the pixel memory, top-down as it is laid
  // out. Where the query delivers nothing the surface keeps its zeros.
  BITMAPINFO query = m_bmi;
  GetDIBits(GetMemoryDC(), bitmap, 0, UINT(height), m_pPixels, &query, DIB_RGB_COLORS);
  return true;
}

bool CCanvas::CopyFrom(const CCanvas* other) {
  if (!other) {
    return false;
  }
  if (other == this) {
    return true;
  }
  const int width = other->GetWidth();
  const int height = other->GetHeight();
  // The background's brush is made first: once the surface is re-created,
  // nothing may fail any more.
  HBRUSH brush = CreateSolidBrush(other->m_backColor);
  if (!brush) {
    return false;
  }
  if (!Create(width, height, 0)) {
    DeleteObject(brush);
    return false;
  }
  for (int r = 0; r < height; ++r) {
    uint32_t* dest = GetScanLine(r);
    const uint32_t* source = other->GetScanLine(r);
    if (dest && source) {
      std::memcpy(dest, source, size_t(width) * sizeof(uint32_t));
    }
  }
  SetKeyColor(other->GetKeyColor());
  TakeBackBrush(brush, other->m_backColor);
  m_bCreated = other->IsCreated();
  return true;
}
