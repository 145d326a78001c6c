// The objects behind the GDI handles of the layer: bitmaps, pens, brushes,
// fonts and device contexts. Only the layer's own sources include this.
#pragma once

#include <cstdint>

#include "win32/handles.h"
#include "win32/raster.h"
#include "win32/win32.h"

namespace w32 {

// Pens, brushes and fonts may be selected into any number of DCs at once;
// while any DC holds one, DeleteObject refuses it.
struct GdiObject : Object {
  using Object::Object;
  int selections = 0;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(Kind::Bitmap) {}
  ~BitmapObject() override;

  uint32_t* bits = nullptr;  // owned: from calloc, or mapped when mappedBytes > 0
  size_t mappedBytes = 0;
  int width = 0;
  int height = 0;
  bool bottomUp = false;
  int bitsPixel = 32;          // as GetObjectA reports it
  bool dibSection = false;     // the caller addresses bits directly
  HDC selectedInto = nullptr;  // a bitmap is selected into at most one DC

  raster::Surface Pixels() const { return raster::MakeSurface(bits, width, height, bottomUp); }
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(Kind::Pen) {}
  COLORREF color = 0;
  bool draws = true;  // false for the stock null pen
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(Kind::Brush) {}
  COLORREF color = 0;
  bool paints = true;  // false for the stock null brush
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(Kind::Font) {}
};

struct DeviceContext : Object {
  enum class Target {
    Memory,   // draws into the selected bitmap
    Screen,   // GetDC(NULL): a one-pixel scratch surface nobody sees
    Window,   // GetDC(hwnd): the window's client framebuffer, asked for on each use
    External  // CreateSurfaceDC: memory the creator owns
  };

  explicit DeviceContext(Target t) : Object(Kind::DC), target(t) {}
  ~DeviceContext() override;  // releases what is selected, deletes none of it

  const Target target;
  HBITMAP bitmap = nullptr;  // memory DCs only
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = 0;           // black
  COLORREF backColor = 0x00FFFFFF;  // white
  int backMode = OPAQUE;
  POINT position = {0, 0};

  HWND window = nullptr;         // Target::Window
  uint32_t* external = nullptr;  // Target::External
  int externalWidth = 0;
  int externalHeight = 0;
  uint32_t scratch = 0;  // Target::Screen
};

}  // namespace w32
