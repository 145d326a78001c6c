// Windows: creation, destruction, showing, the client size and the default
// handling of a window's messages.
#include "win32/user_state.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "win32/region.h"
#include "win32/user_internal.h"

namespace w32 {
namespace {

// The size a window gets for CW_USEDEFAULT as its width.
constexpr int kDefaultWidth = 640;
// Used only together with the default width: when the width is CW_USEDEFAULT, CreateWindowExA
// ignores the height it was given and takes this one.
constexpr int kDefaultHeight = 480;

}  // namespace

// Allocates and fills the new framebuffer before it touches the window, so running out of memory
// leaves size, pixels and update region as they were. The window pointer is looked up again after
// EraseNow, because the window procedure runs there and may destroy the window.
void ApplyClientSize(HWND hwnd, int width, int height) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr) return;
  int oldWidth = w->clientWidth;
  int oldHeight = w->clientHeight;
  if (width == oldWidth && height == oldHeight) return;
  try {
    size_t count = std::max<size_t>(1, size_t(width) * size_t(height));
    std::vector<uint32_t> fresh(count, 0);
    int keepWidth = std::min(width, oldWidth);
    int keepHeight = std::min(height, oldHeight);
    for (int y = 0; y < keepHeight; ++y) {
      // Row by row, since the row length changes with the width: going from 640 to 800 pixels, row
      // 1 moves from index 640 to index 800. Pixels beyond the old area stay 0.
      std::memcpy(&fresh[size_t(y) * size_t(width)], &w->pixels[size_t(y) * size_t(oldWidth)],
                  size_t(keepWidth) * sizeof(uint32_t));
    }
    // This replaces the buffer that paint DCs draw into through a raw pointer. ClosePaintDC
    // therefore applies a pending size only once the window's list of open paints is empty.
    w->pixels.swap(fresh);
  } catch (const std::bad_alloc&) {
    return;  // The window keeps its old size.
  }
  w->clientWidth = width;
  w->clientHeight = height;

  RECT client = ClientRect(*w);
  std::vector<RECT> clipped;
  for (const RECT& r : w->update) {
    RECT c = region::Intersect(r, client);
    if (!region::IsEmpty(c)) clipped.push_back(c);
  }
  // Parts of the update region that a smaller client area cut off are dropped, so the stored
  // rectangles stay inside the framebuffer that OpenPaintDC and ClosePaintDC index with them.
  w->update.swap(clipped);

  bool redrawAll = ((w->classStyle & CS_HREDRAW) && width != oldWidth) ||
                   ((w->classStyle & CS_VREDRAW) && height != oldHeight);
  if (redrawAll) {
    // With CS_HREDRAW or CS_VREDRAW a change in that direction invalidates everything, even when
    // the window shrinks. Otherwise a shrinking side adds nothing: from 800 to 640 wide, the strip
    // 640-800 lies outside the new client area and is clipped away.
    Invalidate(hwnd, client, true);
  } else {
    // Only what was not there before needs painting.
    Invalidate(hwnd, RECT{oldWidth, 0, width, height}, true);
    Invalidate(hwnd, RECT{0, oldHeight, width, height}, true);
  }
  EraseNow(hwnd);
  w = LookupWindow(hwnd);
  if (w != nullptr && !w->creating) {
    Send(hwnd, WM_SIZE, kSizeRestored, MAKELPARAM(width, height));
  }
}

// The open paint DCs go first, while the framebuffer they point into still exists. The menu handle
// is read before RemoveHandle, after which the window is no longer touched, and the menu is
// destroyed last, when no handle leads to its window any more. Queued messages for the window are
// dropped so that none is delivered to a dead handle.
void FinishDestroy(HWND hwnd) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr) return;
  ReleasePaints(w);
  HMENU menu = w->menu;
  if (Backend* backend = CurrentBackend()) backend->DestroyTopLevel(hwnd);
  UserState& s = TheUserState();
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd; }),
                 s.posted.end());
  s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), hwnd), s.windows.end());
  RemoveHandle(hwnd);
  if (menu != nullptr) DestroyMenu(menu);
}

// ================================================================ user_internal.h

void BeginModal(HWND owner) {
  // A depth rather than a flag, so that nested dialogs of one owner each take back only their own
  // step.
  Window* w = LookupWindow(owner);
  if (w != nullptr) ++w->modalDepth;
}

void EndModal(HWND owner) {
  Window* w = LookupWindow(owner);
  if (w != nullptr && w->modalDepth > 0) --w->modalDepth;
}

// Returns a copy: InvalidateRect walks it while EraseNow runs window procedures, which may create
// or destroy windows and so change the original list.
std::vector<HWND> TopLevelWindows() { return TheUserState().windows; }

bool WindowCaption(HWND window, std::string* caption) {
  Window* w = LookupWindow(window);
  if (w == nullptr) return false;
  if (caption != nullptr) *caption = w->caption;
  return true;
}

}  // namespace w32

using namespace w32;

// The handle is registered before any message is sent, so the procedure can already use it during
// WM_NCCREATE. Every Send may destroy the window, which is why the handle is looked up again after
// each one and the early pointer is not reused.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
  // Without a backend a window could never be shown or take input.
  Backend* backend = CurrentBackend();
  if (backend == nullptr) return nullptr;
  WindowClass* c = FindClass(lpClassName);
  if (c == nullptr) return nullptr;
  if (hMenu != nullptr && LookupMenu(hMenu) == nullptr) return nullptr;

  Window* w = new (std::nothrow) Window;
  if (w == nullptr) return nullptr;
  try {
    w->caption = lpWindowName != nullptr ? lpWindowName : "";
  } catch (const std::bad_alloc&) {
    delete w;
    return nullptr;
  }
  // Copied out of the class, because the class pointer leads into a vector that may move its
  // elements when a procedure registers another class.
  w->proc = c->wc.lpfnWndProc;
  w->classStyle = c->wc.style;
  w->background = c->wc.hbrBackground;
  w->style = dwStyle;
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) {
    nWidth = kDefaultWidth;
    nHeight = kDefaultHeight;
  }
  w->outerWidth = std::max(nWidth, 0);
  w->outerHeight = std::max(nHeight, 0);
  w->menu = hMenu;
  HWND hwnd = static_cast<HWND>(AddHandle(w));
  if (hwnd == nullptr) return nullptr;
  TheUserState().windows.push_back(hwnd);

  backend->CreateTopLevel(hwnd, w->caption.c_str(), w->outerWidth, w->outerHeight);
  if (hMenu != nullptr) backend->SetMenuBar(hwnd, hMenu);

  CREATESTRUCTA cs = {};
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hWndParent;
  cs.cy = nHeight;
  // The procedure sees the requested size with defaults filled in but not clamped: a width of -5
  // arrives as -5 here, while outerWidth is 0.
  cs.cx = nWidth;
  cs.y = Y;
  cs.x = X;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = dwExStyle;

  // A zero answer refuses the window. It then gets WM_NCDESTROY but no WM_DESTROY, and the flag
  // set first makes a DestroyWindow call from inside that message return FALSE.
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (LookupWindow(hwnd) != nullptr) {
      LookupWindow(hwnd)->destroying = true;
      Send(hwnd, WM_NCDESTROY, 0, 0);
      FinishDestroy(hwnd);
    }
    return nullptr;
  }
  if (LookupWindow(hwnd) == nullptr) return nullptr;
  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The procedure may have destroyed its window while handling WM_CREATE.
  w = LookupWindow(hwnd);
  if (w == nullptr || w->destroying) return nullptr;
  // Up to here ApplyClientSize sends no WM_SIZE; a window that is not yet shown hears of its size
  // from ShowWindow.
  w->creating = false;
  if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr || w->destroying) return FALSE;
  // Set before the messages go out, so that a procedure calling DestroyWindow again from
  // WM_DESTROY gets FALSE instead of a second round of messages.
  w->destroying = true;
  Send(hWnd, WM_DESTROY, 0, 0);
  Send(hWnd, WM_NCDESTROY, 0, 0);
  FinishDestroy(hWnd);
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr) return FALSE;
  bool wasVisible = w->visible;
  bool show = nCmdShow != SW_HIDE;
  if (show == wasVisible || w->destroying) return wasVisible ? TRUE : FALSE;
  Send(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  w = LookupWindow(hWnd);
  if (w == nullptr || w->destroying) return wasVisible ? TRUE : FALSE;
  // Must precede Invalidate and EraseNow: the first asks the backend for a paint only when the
  // window is visible, and the second does nothing for a hidden one.
  w->visible = show;
  if (Backend* backend = CurrentBackend()) backend->ShowTopLevel(hWnd, show);
  if (show) {
    // A window that appears has nothing on screen yet: all of it needs
    // painting, and its background is erased at once.
    Invalidate(hWnd, ClientRect(*w), true);
    EraseNow(hWnd);
    w = LookupWindow(hWnd);
    if (w != nullptr && !w->destroying && !w->shownBefore) {
      // Set before the send, so that hiding and showing the window from within WM_SIZE does not
      // send this first size again.
      w->shownBefore = true;
      Send(hWnd, WM_SIZE, kSizeRestored, MAKELPARAM(w->clientWidth, w->clientHeight));
    }
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr) return FALSE;
  // Sent straight to the procedure, not queued, so the painting is done when the call returns. A
  // hidden window or an empty update region gets no message.
  if (NeedsPaint(*w)) Send(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  *lpRect = ClientRect(*w);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return LookupWindow(hWnd) != nullptr ? TRUE : FALSE; }

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      // Zero here would make CreateWindowExA give up the window.
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system itself.
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND: {
      // Zero reports the background as not erased, which BeginPaint passes on to the procedure as
      // fErase.
      if (w->background == nullptr) return 0;
      RECT client = ClientRect(*w);
      return FillRect(reinterpret_cast<HDC>(wParam), &client, w->background) ? 1 : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing drawn, this pair empties the update region; without it NeedsPaint would
      // stay true and WM_PAINT would be sent again on the next round.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    default:
      return 0;
  }
}
