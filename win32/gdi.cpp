// GDI of the layer: device contexts, DIB sections, pens, brushes, fonts and
// the drawing calls, all in memory. Handles are validated on every call; a
// stale, null or wrong-kind handle gets the documented failure result.
#include "win32/win32.h"

#include "win32/gdi_internal.h"
#include "win32/gdi_objects.h"
#include "win32/handles.h"
#include "win32/raster.h"
#include "win32/text_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace w32 {

BitmapObject::~BitmapObject() {
  if (mappedBytes > 0) {
    munmap(bits, mappedBytes);
  } else {
    std::free(bits);
  }
}

namespace {

// Large surfaces are mapped on their own and asked for huge pages: a
// 4000 x 4000 surface is 64 MB, and touching it page by page in 4 KB pages
// costs more than filling it.
constexpr uint64_t kMapThreshold = uint64_t(4) << 20;

uint32_t* AllocatePixels(uint64_t bytes, size_t* mappedBytes) {
  *mappedBytes = 0;
  if (bytes >= kMapThreshold) {
    void* p = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(p, static_cast<size_t>(bytes), MADV_HUGEPAGE);
#endif
    *mappedBytes = static_cast<size_t>(bytes);
    return static_cast<uint32_t*>(p);
  }
  return static_cast<uint32_t*>(std::calloc(static_cast<size_t>(bytes / 4), sizeof(uint32_t)));
}

}  // namespace

namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

struct StockObjects {
  HGDIOBJ objects[kStockCount] = {};
  // A new memory DC holds a 1 x 1 monochrome bitmap; one stock bitmap serves
  // every DC, as a stock object may be selected into any number of them.
  HBITMAP defaultBitmap = nullptr;
};

HGDIOBJ AddStock(GdiObject* object) {
  if (object == nullptr) return nullptr;
  object->stock = true;
  return AddHandle(object);
}

HGDIOBJ StockBrush(COLORREF color, bool paints) {
  auto* brush = new (std::nothrow) BrushObject;
  if (brush == nullptr) return nullptr;
  brush->color = color;
  brush->paints = paints;
  return AddStock(brush);
}

HGDIOBJ StockPen(COLORREF color, bool draws) {
  auto* pen = new (std::nothrow) PenObject;
  if (pen == nullptr) return nullptr;
  pen->color = color;
  pen->draws = draws;
  return AddStock(pen);
}

StockObjects MakeStock() {
  StockObjects s;
  s.objects[WHITE_BRUSH] = StockBrush(0xFFFFFF, true);
  s.objects[LTGRAY_BRUSH] = StockBrush(0xC0C0C0, true);
  s.objects[GRAY_BRUSH] = StockBrush(0x808080, true);
  s.objects[DKGRAY_BRUSH] = StockBrush(0x404040, true);
  s.objects[BLACK_BRUSH] = StockBrush(0x000000, true);
  s.objects[NULL_BRUSH] = StockBrush(0x000000, false);
  s.objects[WHITE_PEN] = StockPen(0xFFFFFF, true);
  s.objects[BLACK_PEN] = StockPen(0x000000, true);
  s.objects[NULL_PEN] = StockPen(0x000000, false);
  s.objects[SYSTEM_FONT] = AddStock(new (std::nothrow) FontObject);
  s.objects[DEFAULT_GUI_FONT] = AddStock(new (std::nothrow) FontObject);

  auto* mono = new (std::nothrow) BitmapObject;
  if (mono != nullptr) {
    mono->bits = static_cast<uint32_t*>(std::calloc(1, sizeof(uint32_t)));
    mono->width = mono->bits != nullptr ? 1 : 0;
    mono->height = mono->width;
    mono->bitsPixel = 1;
  }
  s.defaultBitmap = static_cast<HBITMAP>(AddStock(mono));
  return s;
}

// Built on first use: the program's static canvas makes DCs before main.
// Handles only, so nothing runs at exit.
const StockObjects& Stock() {
  static const StockObjects stock = MakeStock();
  return stock;
}

WindowSurfaceFn windowSurfaceProvider = nullptr;

DeviceContext* LookupDC(HDC hdc) { return Lookup<DeviceContext>(hdc, Kind::DC); }

GdiObject* LookupGdi(const void* handle, Kind kind) {
  return static_cast<GdiObject*>(LookupHandle(handle, kind));
}

// Moves one selection count from the old object to the new one.
template <typename H>
H Reselect(H* slot, const void* handle, Kind kind) {
  H old = *slot;
  if (GdiObject* o = LookupGdi(old, kind)) --o->selections;
  if (GdiObject* n = LookupGdi(handle, kind)) ++n->selections;
  *slot = static_cast<H>(const_cast<void*>(handle));
  return old;
}

HDC NewDC(DeviceContext* dc) {
  if (dc == nullptr) return nullptr;
  const StockObjects& stock = Stock();
  if (dc->target == DeviceContext::Target::Memory) dc->bitmap = stock.defaultBitmap;
  Reselect(&dc->pen, stock.objects[BLACK_PEN], Kind::Pen);
  Reselect(&dc->brush, stock.objects[WHITE_BRUSH], Kind::Brush);
  Reselect(&dc->font, stock.objects[SYSTEM_FONT], Kind::Font);
  return static_cast<HDC>(AddHandle(dc));
}

// The pixels a DC draws into at this moment.
bool TargetOf(DeviceContext* dc, raster::Surface* out) {
  switch (dc->target) {
    case DeviceContext::Target::Memory: {
      auto* bitmap = Lookup<BitmapObject>(dc->bitmap, Kind::Bitmap);
      if (bitmap == nullptr) return false;
      *out = bitmap->Pixels();
      return true;
    }
    case DeviceContext::Target::Screen:
      *out = raster::MakeSurface(&dc->scratch, 1, 1, false);
      return true;
    case DeviceContext::Target::Window: {
      uint32_t* pixels = nullptr;
      int width = 0;
      int height = 0;
      if (windowSurfaceProvider == nullptr ||
          !windowSurfaceProvider(dc->window, &pixels, &width, &height) || width < 0 || height < 0 ||
          (pixels == nullptr && width > 0 && height > 0)) {
        return false;
      }
      *out = raster::MakeSurface(pixels, width, height, false);
      return true;
    }
    case DeviceContext::Target::External:
      *out = raster::MakeSurface(dc->external, dc->externalWidth, dc->externalHeight, false);
      return true;
  }
  return false;
}

bool TargetOf(HDC hdc, DeviceContext** dc, raster::Surface* out) {
  *dc = LookupDC(hdc);
  return *dc != nullptr && TargetOf(*dc, out);
}

// Our DIBs are 32 bits per pixel, uncompressed, with a BITMAPINFOHEADER.
bool IsOurDibFormat(const BITMAPINFO* info) {
  if (info == nullptr) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biBitCount == 32 && h.biCompression == BI_RGB &&
         h.biWidth > 0 && h.biHeight != 0;
}

// DIB_RGB_COLORS or DIB_PAL_COLORS; 32-bit DIBs have no colour table, so
// the two mean the same here.
bool IsColorUse(UINT usage) { return usage <= 1; }

// The largest pixel store a DIB section may have: its size must fit the
// DWORD biSizeImage that describes it.
constexpr uint64_t kMaxDibBytes = 0xFFFFFFFFu;

}  // namespace

DeviceContext::~DeviceContext() {
  if (auto* b = Lookup<BitmapObject>(bitmap, Kind::Bitmap)) {
    if (!b->stock) b->selectedInto = nullptr;
  }
  if (GdiObject* o = LookupGdi(pen, Kind::Pen)) --o->selections;
  if (GdiObject* o = LookupGdi(brush, Kind::Brush)) --o->selections;
  if (GdiObject* o = LookupGdi(font, Kind::Font)) --o->selections;
}

HDC CreateSurfaceDC(uint32_t* pixels, int width, int height) {
  if (width < 0 || height < 0 || (pixels == nullptr && width > 0 && height > 0)) return nullptr;
  auto* dc = new (std::nothrow) DeviceContext(DeviceContext::Target::External);
  if (dc == nullptr) return nullptr;
  dc->external = pixels;
  dc->externalWidth = width;
  dc->externalHeight = height;
  return NewDC(dc);
}

void SetWindowSurfaceProvider(WindowSurfaceFn provider) { windowSurfaceProvider = provider; }

}  // namespace w32

using namespace w32;

extern "C" {

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd == nullptr)
    return NewDC(new (std::nothrow) DeviceContext(DeviceContext::Target::Screen));
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  if (windowSurfaceProvider == nullptr || !windowSurfaceProvider(hWnd, &pixels, &width, &height)) {
    return nullptr;
  }
  auto* dc = new (std::nothrow) DeviceContext(DeviceContext::Target::Window);
  if (dc == nullptr) return nullptr;
  dc->window = hWnd;
  return NewDC(dc);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
  DeviceContext* dc = LookupDC(hDC);
  if (dc == nullptr || dc->target == DeviceContext::Target::Memory) return 0;
  return RemoveHandle(hDC) ? 1 : 0;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  if (hdc != nullptr && LookupDC(hdc) == nullptr) return nullptr;
  return NewDC(new (std::nothrow) DeviceContext(DeviceContext::Target::Memory));
}

BOOL WINAPI DeleteDC(HDC hdc) {
  if (LookupDC(hdc) == nullptr) return FALSE;
  return RemoveHandle(hdc) ? TRUE : FALSE;
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD) {
  if (ppvBits != nullptr) *ppvBits = nullptr;
  if (!IsOurDibFormat(pbmi) || !IsColorUse(usage) || hSection != nullptr) return nullptr;
  const int64_t width = pbmi->bmiHeader.biWidth;
  const int64_t height = std::abs(int64_t(pbmi->bmiHeader.biHeight));
  if (height > INT32_MAX) return nullptr;  // biHeight was INT32_MIN
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * sizeof(uint32_t);
  if (bytes > kMaxDibBytes) return nullptr;

  size_t mappedBytes = 0;
  uint32_t* bits = AllocatePixels(bytes, &mappedBytes);
  if (bits == nullptr) return nullptr;
  auto* bitmap = new (std::nothrow) BitmapObject;
  if (bitmap == nullptr) {
    if (mappedBytes > 0) {
      munmap(bits, mappedBytes);
    } else {
      std::free(bits);
    }
    return nullptr;
  }
  bitmap->bits = bits;
  bitmap->mappedBytes = mappedBytes;
  bitmap->width = static_cast<int>(width);
  bitmap->height = static_cast<int>(height);
  bitmap->bottomUp = pbmi->bmiHeader.biHeight > 0;
  bitmap->dibSection = true;
  HBITMAP handle = static_cast<HBITMAP>(AddHandle(bitmap));
  if (handle != nullptr && ppvBits != nullptr) *ppvBits = bits;
  return handle;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = LookupDC(hdc);
  if (dc == nullptr) return nullptr;
  switch (HandleKind(h)) {
    case Kind::Bitmap: {
      if (dc->target != DeviceContext::Target::Memory) return nullptr;
      auto* bitmap = Lookup<BitmapObject>(h, Kind::Bitmap);
      HBITMAP old = dc->bitmap;
      if (h == old) return old;
      if (!bitmap->stock && bitmap->selectedInto != nullptr) return nullptr;
      if (auto* previous = Lookup<BitmapObject>(old, Kind::Bitmap)) {
        if (!previous->stock) previous->selectedInto = nullptr;
      }
      if (!bitmap->stock) bitmap->selectedInto = hdc;
      dc->bitmap = static_cast<HBITMAP>(h);
      return old;
    }
    case Kind::Pen:
      return Reselect(&dc->pen, h, Kind::Pen);
    case Kind::Brush:
      return Reselect(&dc->brush, h, Kind::Brush);
    case Kind::Font:
      return Reselect(&dc->font, h, Kind::Font);
    default:
      return nullptr;
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  Kind kind = HandleKind(ho);
  if (kind != Kind::Bitmap && kind != Kind::Pen && kind != Kind::Brush && kind != Kind::Font) {
    return FALSE;
  }
  GdiObject* object = LookupGdi(ho, kind);
  if (object->stock) return TRUE;
  // An object still selected into a DC stays: the DC would draw with it.
  if (kind == Kind::Bitmap && static_cast<BitmapObject*>(object)->selectedInto != nullptr) {
    return FALSE;
  }
  if (object->selections > 0) return FALSE;
  return RemoveHandle(ho) ? TRUE : FALSE;
}

HGDIOBJ WINAPI GetStockObject(int i) {
  if (i < 0 || i >= kStockCount) return nullptr;
  return Stock().objects[i];
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  auto* brush = new (std::nothrow) BrushObject;
  if (brush == nullptr) return nullptr;
  brush->color = color & 0x00FFFFFF;
  return static_cast<HBRUSH>(AddHandle(brush));
}

// Only one-pixel solid pens: a wider or patterned pen is refused rather
// than drawn as something it is not.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle != PS_SOLID || cWidth < 0 || cWidth > 1) return nullptr;
  auto* pen = new (std::nothrow) PenObject;
  if (pen == nullptr) return nullptr;
  pen->color = color & 0x00FFFFFF;
  return static_cast<HPEN>(AddHandle(pen));
}

// The right and bottom sides are left out, also of an inverted rectangle:
// with right < left the columns right + 1 .. left are filled, as Windows
// fills them, and likewise the rows when bottom < top.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc;
  raster::Surface target;
  auto* brush = Lookup<BrushObject>(hbr, Kind::Brush);
  if (lprc == nullptr || brush == nullptr || !TargetOf(hDC, &dc, &target)) return 0;
  auto span = [](int64_t from, int64_t to, int64_t* first, int64_t* end) {
    *first = from <= to ? from : to + 1;
    *end = from <= to ? to : from + 1;
  };
  int64_t left, right, top, bottom;
  span(lprc->left, lprc->right, &left, &right);
  span(lprc->top, lprc->bottom, &top, &bottom);
  if (brush->paints) {
    raster::FillRect(target, left, top, right, bottom, raster::PixelFromColorRef(brush->color));
  }
  return 1;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DeviceContext* dc = LookupDC(hdc);
  if (dc == nullptr) return FALSE;
  if (lppt != nullptr) *lppt = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc;
  raster::Surface target;
  if (!TargetOf(hdc, &dc, &target)) return FALSE;
  auto* pen = Lookup<PenObject>(dc->pen, Kind::Pen);
  if (pen != nullptr && pen->draws) {
    raster::DrawLine(target, dc->position.x, dc->position.y, x, y,
                     raster::PixelFromColorRef(pen->color));
  }
  dc->position = POINT{x, y};
  return TRUE;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->textColor;
  dc->textColor = color;
  return old;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDC(hdc);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->backMode;
  dc->backMode = mode;
  return old;
}

// The point is the top-left corner of the text cell. Only the font's set
// pixels take the text colour; in OPAQUE mode the cell is first filled with
// the background colour.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  DeviceContext* dc;
  raster::Surface target;
  if (c < 0 || (lpString == nullptr && c > 0) || !TargetOf(hdc, &dc, &target)) return FALSE;
  if (c == 0) return TRUE;

  const int64_t advance = MeasureTextCp932(lpString, c);
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t(x) + advance, target.width);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + kFontHeight, target.height);
  if (left >= right || top >= bottom) return TRUE;

  if (dc->backMode == OPAQUE) {
    raster::FillRect(target, x, y, int64_t(x) + advance, int64_t(y) + kFontHeight,
                     raster::PixelFromColorRef(dc->backColor));
  }

  const uint32_t pixel = raster::PixelFromColorRef(dc->textColor);
  if (target.stride == target.width) {
    DrawTextCp932(target.top, target.width, target.height, x, y, lpString, c, pixel);
    return TRUE;
  }
  // Rows that are not top-down and contiguous (a bottom-up DIB): draw the
  // visible part of the cell into a scratch block first, marked with a value
  // the glyphs never write, then carry the glyph pixels over.
  const int w = static_cast<int>(right - left);
  const int h = static_cast<int>(bottom - top);
  const uint32_t marker = ~pixel;
  const size_t size = static_cast<size_t>(w) * h;
  std::unique_ptr<uint32_t[]> block(new (std::nothrow) uint32_t[size]);
  if (!block) return FALSE;
  std::fill(block.get(), block.get() + size, marker);
  DrawTextCp932(block.get(), w, h, static_cast<int>(x - left), static_cast<int>(y - top), lpString,
                c, pixel);
  for (int row = 0; row < h; ++row) {
    uint32_t* out = target.Row(top + row) + left;
    const uint32_t* in = &block[static_cast<size_t>(row) * w];
    for (int col = 0; col < w; ++col) {
      if (in[col] != marker) out[col] = in[col];
    }
  }
  return TRUE;
}

// Scan lines count from the bottom row of the image, whatever the DIB's row
// order, and (xSrc, ySrc) is the lower-left corner of the source rectangle.
// lpvBits holds scan lines StartScan .. StartScan + cLines - 1 in the DIB's
// own row order; only those rows of the source rectangle are drawn.
//
// The count returned is the one Windows gives: 0 when the source rectangle
// has no column in the image or starts above the band; otherwise, for a
// bottom-up DIB, the band's lines from StartScan up to the rectangle's top
// edge, and for a top-down DIB all the band's lines, unless the rectangle
// is empty and starts above StartScan.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const void* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse) {
  DeviceContext* dc;
  raster::Surface target;
  if (lpvBits == nullptr || !IsOurDibFormat(lpbmi) || !IsColorUse(ColorUse) ||
      !TargetOf(hdc, &dc, &target)) {
    return 0;
  }
  const int64_t imageHeight = std::abs(int64_t(lpbmi->bmiHeader.biHeight));
  if (StartScan >= imageHeight) return 0;
  const int64_t lines = std::min<int64_t>(cLines, imageHeight - StartScan);
  if (lines == 0) return 0;
  if (lines > INT32_MAX) return 0;

  const bool bottomUp = lpbmi->bmiHeader.biHeight > 0;
  const int64_t bandEnd = int64_t(StartScan) + lines;  // one above the band's top line
  const bool reachesImage =
      w > 0 && xSrc < lpbmi->bmiHeader.biWidth && int64_t(xSrc) + int64_t(w) > 0;
  int64_t set = 0;
  if (reachesImage && ySrc < bandEnd) {
    if (bottomUp) {
      set = h == 0 ? 0 : std::max<int64_t>(0, std::min(bandEnd, int64_t(ySrc) + h) - StartScan);
    } else {
      set = h > 0 || ySrc <= int64_t(StartScan) ? lines : 0;
    }
  }
  if (set == 0) return 0;

  raster::ConstSurface band =
      raster::MakeConstSurface(static_cast<const uint32_t*>(lpvBits), lpbmi->bmiHeader.biWidth,
                               static_cast<int>(lines), bottomUp);
  // Band row 0 is image row imageHeight - StartScan - lines counted from the
  // top; the source rectangle's top row is imageHeight - ySrc - h.
  const int64_t bandY = int64_t(StartScan) + lines - ySrc - int64_t(h);
  if (!raster::CopyRect(target, xDest, yDest, band, xSrc, bandY, w, h)) return 0;
  return static_cast<int>(set);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc;
  raster::Surface target;
  if (!TargetOf(hdc, &dc, &target) || x < 0 || y < 0 || x >= target.width || y >= target.height) {
    return CLR_INVALID;
  }
  const uint32_t pixel = raster::PixelFromColorRef(color);
  target.Row(y)[x] = pixel;
  return raster::ColorRefFromPixel(pixel);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc;
  raster::Surface target;
  if (!TargetOf(hdc, &dc, &target) || x < 0 || y < 0 || x >= target.width || y >= target.height) {
    return CLR_INVALID;
  }
  return raster::ColorRefFromPixel(target.Row(y)[x]);
}

// Bitmaps only: the layer has no pens, brushes or fonts to describe.
int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  auto* bitmap = Lookup<BitmapObject>(h, Kind::Bitmap);
  if (bitmap == nullptr) return 0;
  if (pv == nullptr) return sizeof(BITMAP);
  if (c < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info = {};
  info.bmType = 0;
  info.bmWidth = bitmap->width;
  info.bmHeight = bitmap->height;
  // Rows are padded to a 16-bit boundary in this description.
  info.bmWidthBytes = static_cast<LONG>((int64_t(bitmap->width) * bitmap->bitsPixel + 15) / 16 * 2);
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
  info.bmBits = bitmap->dibSection ? bitmap->bits : nullptr;
  std::memcpy(pv, &info, sizeof info);
  return sizeof(BITMAP);
}

// Scan lines count from the bottom row of the bitmap, as for
// SetDIBitsToDevice; the buffer receives them in the row order the header
// asks for (negative biHeight: top-down).
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage) {
  auto* bitmap = Lookup<BitmapObject>(hbm, Kind::Bitmap);
  if (LookupDC(hdc) == nullptr || bitmap == nullptr || lpbmi == nullptr || !IsColorUse(usage) ||
      lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    return 0;
  }

  if (lpvBits == nullptr) {
    // Asked for its own format (biBitCount 0), Windows describes a 32-bit
    // bitmap as BI_BITFIELDS.
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const bool ownFormat = header.biBitCount == 0;
    header.biWidth = bitmap->width;
    header.biHeight = bitmap->height;
    header.biPlanes = 1;
    if (ownFormat) header.biBitCount = static_cast<WORD>(bitmap->bitsPixel);
    header.biCompression = ownFormat && header.biBitCount == 32 ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = static_cast<DWORD>((uint64_t(bitmap->width) * header.biBitCount + 31) /
                                            32 * 4 * uint64_t(bitmap->height));
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    return bitmap->height;
  }

  if (!IsOurDibFormat(lpbmi) || start >= static_cast<UINT>(bitmap->height)) return 0;
  const int64_t lines = std::min<int64_t>({int64_t(cLines), int64_t(bitmap->height) - start,
                                           std::abs(int64_t(lpbmi->bmiHeader.biHeight))});
  if (lines <= 0) return 0;
  raster::Surface out =
      raster::MakeSurface(static_cast<uint32_t*>(lpvBits), lpbmi->bmiHeader.biWidth,
                          static_cast<int>(lines), lpbmi->bmiHeader.biHeight > 0);
  if (!raster::CopyRect(out, 0, 0, raster::AsConst(bitmap->Pixels()), 0,
                        int64_t(bitmap->height) - start - lines, lpbmi->bmiHeader.biWidth, lines)) {
    return 0;
  }
  return static_cast<int>(lines);
}

}  // extern "C"
