// Painting: update regions, BeginPaint and EndPaint on the client
// framebuffer, and invalidation.
#include "win32/user_state.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "win32/gdi_internal.h"
#include "win32/region.h"
#include "win32/user_internal.h"

namespace w32 {
namespace {

// A DC that draws into the window's framebuffer within the region only,
// until ClosePaintDC; null when none can be made.
HDC OpenPaintDC(Window* w, std::vector<RECT> region) {
  ActivePaint paint;
  paint.region.swap(region);
  RECT client = ClientRect(*w);
  for (const RECT& r : paint.region) {
    if (region::Contains(r, client)) paint.wholeClient = true;
  }
  if (!paint.wholeClient) {
    try {
      paint.saved = w->pixels;
    } catch (const std::bad_alloc&) {
      paint.wholeClient = true;  // Unclipped is better than no paint at all.
    }
  }
  paint.dc = CreateSurfaceDC(w->pixels.data(), w->clientWidth, w->clientHeight);
  if (paint.dc == nullptr) return nullptr;
  HDC dc = paint.dc;
  try {
    w->paints.push_back(std::move(paint));
  } catch (const std::bad_alloc&) {
    DeleteDC(dc);
    return nullptr;
  }
  return dc;
}

// Ends the drawing through a DC of OpenPaintDC: what was drawn inside its
// region stays, the rest of the framebuffer is put back; the backend shows
// the region when asked to. A size that came meanwhile is applied once no
// drawing is open. A DC that is none of the window's is ignored.
void ClosePaintDC(HWND hwnd, HDC dc, bool present) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr) return;
  auto it = std::find_if(w->paints.begin(), w->paints.end(),
                         [&](const ActivePaint& p) { return p.dc == dc; });
  if (it == w->paints.end()) return;
  ActivePaint paint = std::move(*it);
  w->paints.erase(it);
  DeleteDC(paint.dc);

  if (!paint.wholeClient) {
    // Copied, not swapped: the DC of another paint still open may draw into
    // this very buffer.
    std::vector<uint32_t>& now = w->pixels;
    const int width = w->clientWidth;
    for (const RECT& r : paint.region) {
      for (LONG y = r.top; y < r.bottom; ++y) {
        std::memcpy(&paint.saved[size_t(y) * size_t(width) + size_t(r.left)],
                    &now[size_t(y) * size_t(width) + size_t(r.left)],
                    size_t(r.right - r.left) * sizeof(uint32_t));
      }
    }
    std::copy(paint.saved.begin(), paint.saved.end(), now.begin());
  }

  RECT changed = region::Bounds(paint.region);
  bool resize = w->paints.empty() && w->sizePending;
  int width = w->pendingWidth;
  int height = w->pendingHeight;
  if (resize) w->sizePending = false;
  Backend* backend = CurrentBackend();
  if (present && backend != nullptr && !region::IsEmpty(changed)) backend->Present(hwnd, changed);
  if (resize) ApplyClientSize(hwnd, width, height);
}

}  // namespace

void Invalidate(HWND hwnd, const RECT& area, bool erase) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr) return;
  RECT ordered = {std::min(area.left, area.right), std::min(area.top, area.bottom),
                  std::max(area.left, area.right), std::max(area.top, area.bottom)};
  RECT clipped = region::Intersect(ordered, ClientRect(*w));
  if (region::IsEmpty(clipped)) return;
  region::Add(&w->update, clipped);
  if (erase) w->erase = true;
  Backend* backend = CurrentBackend();
  if (backend != nullptr && w->visible && !w->destroying) backend->RequestPaint(hwnd);
}

bool NeedsPaint(const Window& w) { return w.visible && !w.destroying && !w.update.empty(); }

void ReleasePaints(Window* w) {
  for (ActivePaint& p : w->paints) DeleteDC(p.dc);
  w->paints.clear();
}

void EraseNow(HWND hwnd) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr || !w->erase || !NeedsPaint(*w)) return;
  // Failing that, BeginPaint erases.
  std::vector<RECT> region;
  try {
    region = w->update;
  } catch (const std::bad_alloc&) {
    return;
  }
  HDC dc = OpenPaintDC(w, std::move(region));
  if (dc == nullptr) return;
  w->erase = false;
  bool erased = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  w = LookupWindow(hwnd);
  if (w == nullptr) return;
  w->unerased = !erased;
  ClosePaintDC(hwnd, dc, false);
}

// ================================================================ backend.h

void PaintPendingWindows() {
  UserState& s = TheUserState();
  if (s.paintingPending) return;
  s.paintingPending = true;
  std::vector<HWND> snapshot = s.windows;
  for (HWND hwnd : snapshot) {
    Window* w = LookupWindow(hwnd);
    if (w != nullptr && NeedsPaint(*w)) Send(hwnd, WM_PAINT, 0, 0);
  }
  TheUserState().paintingPending = false;
}

bool ClientFramebuffer(HWND window, uint32_t** pixels, int* width, int* height) {
  Window* w = LookupWindow(window);
  if (w == nullptr) return false;
  if (pixels != nullptr) *pixels = w->pixels.data();
  if (width != nullptr) *width = w->clientWidth;
  if (height != nullptr) *height = w->clientHeight;
  return true;
}

}  // namespace w32

using namespace w32;

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr || lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};

  // The update region is validated first; the erase comes after.
  std::vector<RECT> region;
  region.swap(w->update);
  RECT bounds = region::Bounds(region);
  bool erase = w->erase;
  bool unerased = w->unerased;
  w->erase = false;
  w->unerased = false;
  HDC dc = OpenPaintDC(w, std::move(region));
  if (dc == nullptr) return nullptr;
  lpPaint->hdc = dc;
  lpPaint->rcPaint = bounds;
  // fErase tells the procedure that the background still needs erasing.
  if (erase) unerased = Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  lpPaint->fErase = unerased ? TRUE : FALSE;
  return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  // Documented to succeed whatever it is given.
  if (lpPaint != nullptr) ClosePaintDC(hWnd, lpPaint->hdc, true);
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (hWnd == nullptr) {
    // Null stands for every window, whose background is erased before the
    // call returns, whether or not the caller asked for it.
    for (HWND window : TopLevelWindows()) {
      InvalidateRect(window, lpRect, TRUE);
      EraseNow(window);
    }
    return TRUE;
  }
  Window* w = LookupWindow(hWnd);
  if (w == nullptr) return FALSE;
  Invalidate(hWnd, lpRect != nullptr ? *lpRect : ClientRect(*w), bErase != FALSE);
  return TRUE;
}
