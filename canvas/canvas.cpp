// The surface, its transfer to a device context and the drawing primitives.
#include "canvas/canvas.h"

#include "linemath/line_math.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Pixels that Create stores one by one before it copies them in blocks.
constexpr size_t kFillSeed = 1024;

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

int64_t Smaller(int64_t a, int64_t b) { return a < b ? a : b; }

int64_t Larger(int64_t a, int64_t b) { return a > b ? a : b; }

// Windows documents its device space as 2^27 pixels each way. Lines whose
// end points lie further out are not drawn true there: under Wine, beyond
// 2^28, their pixels stray from the ideal line. The canvas hands such lines
// to DrawFarLine instead.
constexpr int64_t kDeviceLimit = int64_t(1) << 27;

bool InDeviceSpace(int64_t v) { return v >= -kDeviceLimit && v < kDeviceLimit; }

// Draws, with the pen selected into dc, the part on a width x height surface
// of the line from (ax, ar) to (bx, br), end point left out, when an end
// point lies outside the device space (so also when its memory row does not
// fit the int that LineTo takes).
//
// The line cannot be handed over cut at the surface's edges: a shorter
// segment with other end points has another slope and in general other
// pixels, unless both its ends are pixel centres on the line itself, which
// is tried first. Otherwise its pixels are worked out here, exactly, for
// the steps along the major axis that can reach the surface, and drawn as
// axis-parallel runs, whose pixels the platform sets exactly. At a step
// where the ideal line passes exactly midway between two pixels, the choice
// is the platform's own: that step is drawn by a two-step line of slope 1/2
// in the same direction, which has a midpoint tie at the same place and the
// correct pixel before it.
void DrawFarLine(HDC dc, int64_t ax, int64_t ar, int64_t bx, int64_t br, int64_t width,
                 int64_t height) {
  // (u, v): the major and the minor axis.
  const linemath::Line line = linemath::LineBetween(ax, ar, bx, br);
  const int64_t su = line.majorSign;
  const int64_t sv = line.minorSign;
  auto segment = [&](int64_t u1, int64_t v1, int64_t u2, int64_t v2) {
    if (line.xMajor) {
      MoveToEx(dc, static_cast<int>(u1), static_cast<int>(v1), nullptr);
      LineTo(dc, static_cast<int>(u2), static_cast<int>(v2));
    } else {
      MoveToEx(dc, static_cast<int>(v1), static_cast<int>(u1), nullptr);
      LineTo(dc, static_cast<int>(v2), static_cast<int>(u2));
    }
  };

  // The steps that can put a pixel on the surface, however the platform
  // rounds a tie.
  const linemath::Range visible = line.xMajor
                                      ? linemath::VisibleStepsEitherTie(line, width, height)
                                      : linemath::VisibleStepsEitherTie(line, height, width);
  if (visible.first > visible.last) {
    return;
  }

  // The ideal line passes through a pixel centre every major / gcd steps.
  // Between two such points, one at or before the first visible step and
  // one after the last, it is a short line with the same pixels, ties
  // included, which the platform draws in one call when its end points
  // lie in the device space: a diagonal or an axis-parallel line always.
  const int64_t common = std::gcd(line.major, line.minor);
  const int64_t period = line.major / common;
  const int64_t rise = line.minor / common;
  const int64_t from = visible.first / period;
  const int64_t to = visible.last / period + 1;
  const int64_t fromU = line.majorStart + su * from * period;
  const int64_t fromV = line.minorStart + sv * from * rise;
  const int64_t toU = line.majorStart + su * to * period;
  const int64_t toV = line.minorStart + sv * to * rise;
  if (InDeviceSpace(fromU) && InDeviceSpace(fromV) && InDeviceSpace(toU) && InDeviceSpace(toV)) {
    segment(fromU, fromV, toU, toV);
    return;
  }

  // Steps off a tie gather into runs along the major axis; a tie, rounded
  // up here, lies midway between v - sv and v.
  bool inRun = false;
  int64_t runFirst = 0;
  int64_t runLast = 0;
  int64_t runV = 0;
  auto flush = [&]() {
    if (inRun) {
      segment(runFirst, runV, runLast + su, runV);
      inRun = false;
    }
  };
  linemath::StepThrough(line, visible, linemath::Tie::kUp, [&](int64_t u, int64_t v, bool tied) {
    if (tied) {
      flush();
      segment(u - su, v - sv, u + su, v);
      return;
    }
    if (inRun && v != runV) {
      flush();
    }
    if (!inRun) {
      inRun = true;
      runFirst = u;
      runV = v;
    }
    runLast = u;
  });
  flush();
}

}  // namespace

CCanvas::CCanvas() {
  m_hBackBrush = CreateSolidBrush(m_backColor);
  Create(128, 128, 0);
}

CCanvas::~CCanvas() {
  ReleaseSurface();
  DeleteObject(m_hBackBrush);
}

void CCanvas::ReleaseSurface() {
  if (!m_pPixels) {
    return;
  }
  SelectObject(m_hMemDC, m_hOldBitmap);
  DeleteObject(m_hBitmap);
  DeleteDC(m_hMemDC);
  m_pPixels = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_hMemDC = nullptr;
}

bool CCanvas::Create(int width, int height, Color fill) {
  if (int64_t(width) * height < 1) {
    return false;
  }
  m_bCreated = true;
  const uint64_t count = uint64_t(int64_t(width) * height);
  if (!(width == m_nWidth && height == m_nHeight && m_pPixels)) {
    // A top-down header negates the height; INT32_MIN has no negation.
    if (!FitsInt(-int64_t(height)) || count > uint64_t(SIZE_MAX) / 4) {
      return false;
    }
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
      return false;
    }
    if (!bits) {
      DeleteObject(bitmap);
      return false;
    }
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!dc) {
      DeleteObject(bitmap);
      return false;
    }
    // Selected before the old surface goes, so that a refusal still leaves it.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    if (!oldBitmap || oldBitmap == HGDI_ERROR) {
      DeleteDC(dc);
      DeleteObject(bitmap);
      return false;
    }
    ReleaseSurface();
    m_pPixels = static_cast<uint32_t*>(bits);
    m_bmi = bmi;
    m_hMemDC = dc;
    m_hBitmap = bitmap;
    m_hOldBitmap = oldBitmap;
    m_nWidth = width;
    m_nHeight = height;
  }
  if (fill == 0) {
    std::memset(m_pPixels, 0, size_t(count) * 4);
  } else if (!HasOwnPixelOperations()) {
    // A derived canvas may have its own SetRawPixel; the fill goes through it.
    for (int r = 0; r < height; ++r) {
      for (int j = 0; j < width; ++j) {
        SetRawPixel(j, r, fill);
      }
    }
  } else {
    // Every pixel holds the whole 32-bit fill, exactly what SetRawPixel
    // would store, written directly since each point is inside. A short run
    // is stored one by one and then doubled with block copies, which move
    // far more than one pixel a store.
    const size_t total = size_t(count);
    size_t done = total < kFillSeed ? total : kFillSeed;
    std::fill_n(m_pPixels, done, fill);
    while (done < total) {
      const size_t chunk = done < total - done ? done : total - done;
      std::memcpy(m_pPixels + done, m_pPixels, chunk * sizeof(uint32_t));
      done += chunk;
    }
  }
  return true;
}

int CCanvas::Clear() {
  RECT all = {0, 0, m_nWidth, m_nHeight};
  return FillRect(m_hMemDC, &all, m_hBackBrush);
}

int CCanvas::GetWidth() const { return m_nWidth; }

int CCanvas::GetHeight() const { return m_nHeight; }

const BITMAPINFO* CCanvas::GetBitmapInfo() const { return &m_bmi; }

HDC CCanvas::GetDeviceContext() const { return m_hMemDC; }

HDC CCanvas::GetMemoryDC() const { return m_hMemDC; }

HBITMAP CCanvas::GetBitmap() const { return m_hBitmap; }

bool CCanvas::PaintTo(HDC dc, int x, int y) const {
  if (!m_pPixels) {
    return true;
  }
  if (m_keyColor == -1) {
    SetDIBitsToDevice(dc, x, y, DWORD(m_nWidth), DWORD(m_nHeight), 0, 0, 0, UINT(m_nHeight),
                      m_pPixels, &m_bmi, DIB_RGB_COLORS);
    return true;
  }
  for (int r = 0; r < m_nHeight; ++r) {
    const int64_t deviceY = int64_t(y) + r;
    if (!FitsInt(deviceY)) {
      break;
    }
    for (int j = 0; j < m_nWidth; ++j) {
      const int64_t deviceX = int64_t(x) + j;
      if (!FitsInt(deviceX)) {
        break;
      }
      if (!IsTransparent(j, r)) {
        SetPixel(dc, int(deviceX), int(deviceY), GetPlatformColor(j, r));
      }
    }
  }
  return true;
}

bool CCanvas::DrawLine(int x1, int y1, int x2, int y2, Color c) {
  if (x1 == x2 && y1 == y2) {
    return false;
  }
  // Without a pen of its own the line would take the colour of whatever pen
  // the DC holds; it is not drawn at all.
  HPEN pen = CreatePen(PS_SOLID, 1, ToPlatformColor(c));
  if (!pen) {
    return false;
  }
  HGDIOBJ oldPen = SelectObject(m_hMemDC, pen);
  const int64_t r1 = int64_t(m_nHeight) - 1 - y1;
  const int64_t r2 = int64_t(m_nHeight) - 1 - y2;
  if (InDeviceSpace(x1) && InDeviceSpace(r1) && InDeviceSpace(x2) && InDeviceSpace(r2)) {
    MoveToEx(m_hMemDC, x1, int(r1), nullptr);
    LineTo(m_hMemDC, x2, int(r2));
  } else if (m_pPixels) {
    DrawFarLine(m_hMemDC, x1, r1, x2, r2, m_nWidth, m_nHeight);
  }
  SelectObject(m_hMemDC, oldPen);
  DeleteObject(pen);
  return true;
}

bool CCanvas::DrawFrame(int x1, int y1, int x2, int y2, Color c) {
  bool drawn = DrawLine(x1, y1, x2, y1, c);
  drawn = DrawLine(x2, y1, x2, y2, c) || drawn;
  drawn = DrawLine(x2, y2, x1, y2, c) || drawn;
  drawn = DrawLine(x1, y2, x1, y1, c) || drawn;
  return drawn;
}

bool CCanvas::FillBox(int x1, int y1, int x2, int y2, Color c) {
  if (x1 == x2 || y1 == y2) {
    return DrawLine(x1, y1, x2, y2, c);
  }
  // Rows off the surface would change nothing; only the surface's rows are
  // visited, in the order from y1 to y2.
  const int64_t top = int64_t(m_nHeight) - 1;
  if (y1 < y2) {
    const int64_t last = Smaller(y2, top);
    for (int64_t y = Larger(y1, 0); y <= last; ++y) {
      DrawLine(x1, int(y), x2, int(y), c);
    }
  } else {
    const int64_t last = Larger(y2, 0);
    for (int64_t y = Smaller(y1, top); y >= last; --y) {
      DrawLine(x1, int(y), x2, int(y), c);
    }
  }
  return true;
}

bool CCanvas::PutText(int x, int y, const char* text, Color c) {
  if (!text) {
    return false;
  }
  SetTextColor(m_hMemDC, ToPlatformColor(c));
  SetBkMode(m_hMemDC, TRANSPARENT);
  // A top that does not fit an int lies billions of rows below the surface.
  const int64_t top = int64_t(m_nHeight) - 1 - y;
  if (FitsInt(top)) {
    TextOutA(m_hMemDC, x, int(top), text, lstrlenA(text));
  }
  return true;
}

void CCanvas::SetBackColor(Color c) { SetBackPlatformColor(ToPlatformColor(c)); }

void CCanvas::SetBackPlatformColor(COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  // Refused, the canvas keeps its colour with the brush that paints it, so
  // that Clear never paints with no brush at all.
  if (brush) {
    TakeBackBrush(brush, c);
  }
}

void CCanvas::TakeBackBrush(HBRUSH brush, COLORREF c) {
  DeleteObject(m_hBackBrush);
  m_hBackBrush = brush;
  m_backColor = c;
}

bool CCanvas::IsCreated() const { return m_bCreated; }

COLORREF CCanvas::ToPlatformColor(Color c) {
  return COLORREF(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}
