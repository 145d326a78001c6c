// What the USER part of the layer needs from GDI, and GDI from USER.
// Not part of the Win32 API; only the layer itself includes this.
#pragma once

#include <cstdint>

#include "win32/win32.h"

namespace w32 {

// A DC whose drawing target is memory its caller owns: height top-down rows
// of width 32-bit pixels, no gap between rows. BeginPaint hands such a DC on
// a window's client framebuffer to the window procedure. DeleteDC or
// ReleaseDC releases it; the memory stays the caller's.
HDC CreateSurfaceDC(uint32_t* pixels, int width, int height);

// GetDC for a window asks USER for the window's client framebuffer through
// this hook; without one, GetDC of a window fails.
using WindowSurfaceFn = bool (*)(HWND window, uint32_t** pixels, int* width, int* height);
void SetWindowSurfaceProvider(WindowSurfaceFn provider);

}  // namespace w32
