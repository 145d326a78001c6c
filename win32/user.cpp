// The USER core of the layer: window classes, windows with their client
// framebuffers and update regions, menus, the posted-message queue, the
// message loop and painting. A backend (backend.h) gives top-level windows
// a presence and feeds user input back in through the On* calls.
//
// Rectangles are half-open (right and bottom exclusive) in client
// coordinates, row 0 at the top.
#include "win32/user_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "win32/backend.h"
#include "win32/gdi_internal.h"
#include "win32/handles.h"
#include "win32/headless_backend.h"

namespace w32 {
namespace {

// Win32 keeps at most this many posted messages in a thread's queue.
constexpr size_t kMaxPostedMessages = 10000;
// An update region of more rectangles than this becomes their bounding box.
constexpr size_t kMaxUpdateRects = 16;
// String atoms, which class atoms are, lie in 0xC000-0xFFFF.
constexpr ATOM kFirstClassAtom = 0xC000;
// The size a window gets for CW_USEDEFAULT as its width.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr WPARAM kSizeRestored = 0;
// AppendMenuA flags whose item data is not a string; the layer has no such items.
constexpr UINT kMenuBitmap = 0x00000004;
constexpr UINT kMenuOwnerDraw = 0x00000100;
constexpr UINT_PTR kIdiApplication = 32512;
constexpr UINT_PTR kIdcArrow = 32512;

bool IsIntResource(const void* name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  WNDCLASSA wc = {};
};

// A BeginPaint whose EndPaint has not come yet. Drawing through its DC is
// limited to the region it validated: pixels outside it are put back from
// the copy taken at BeginPaint, unless the region is the whole client area.
struct ActivePaint {
  HDC dc = nullptr;
  std::vector<RECT> region;
  bool wholeClient = false;
  std::vector<uint32_t> saved;
};

struct Window : Object {
  Window() : Object(Kind::Window) {}

  WNDPROC proc = nullptr;
  UINT classStyle = 0;
  HBRUSH background = nullptr;
  std::string caption;
  DWORD style = 0;
  int outerWidth = 0;
  int outerHeight = 0;
  HMENU menu = nullptr;
  bool creating = true;
  bool destroying = false;
  bool visible = false;
  // A window created hidden hears of its size when it is first shown.
  bool shownBefore = false;
  int modalDepth = 0;

  // The client framebuffer: top-down rows 0x00RRGGBB. Never empty, so its
  // data pointer is valid even for a client area of no pixels.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(1, 0);
  int clientWidth = 0;
  int clientHeight = 0;

  std::vector<RECT> update;
  // WM_ERASEBKGND is still to be sent for the update region.
  bool erase = false;
  // It was sent before the paint, and the procedure left the background as
  // it was: the paint is told to erase it (fErase).
  bool unerased = false;

  std::vector<ActivePaint> paints;
  // A size that arrived while a paint's DC was drawing into the framebuffer.
  bool sizePending = false;
  int pendingWidth = 0;
  int pendingHeight = 0;
};

struct MenuItem {
  bool separator = false;
  bool popup = false;
  UINT_PTR id = 0;
  HMENU submenu = nullptr;
  std::string text;
};

struct Menu : Object {
  Menu() : Object(Kind::Menu) {}
  std::vector<MenuItem> items;
};

struct StockResource : Object {
  explicit StockResource(Kind k) : Object(k) { stock = true; }
};

struct State {
  Backend* backend = nullptr;
  std::vector<WindowClass> classes;
  ATOM nextAtom = kFirstClassAtom;
  std::vector<HWND> windows;  // oldest first
  std::vector<HMENU> menus;
  std::deque<MSG> posted;
  bool quitPending = false;
  int quitCode = 0;
  HICON applicationIcon = nullptr;
  HCURSOR arrowCursor = nullptr;
  bool paintingPending = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Built on first use, like the rest of the layer: the program's static
// chart view runs GDI before main.
State& S() {
  static State* state = [] {
    State* s = new State;
    SetWindowSurfaceProvider(&ClientFramebuffer);
    return s;
  }();
  return *state;
}

Window* FindWin(HWND hwnd) { return Lookup<Window>(hwnd, Kind::Window); }
Menu* FindMenu(HMENU menu) { return Lookup<Menu>(menu, Kind::Menu); }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Class names compare without regard to ASCII case, as on Win32.
bool SameClassName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

WindowClass* FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (WindowClass& c : S().classes) {
    if (IsIntResource(name)) {
      if (c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return &c;
    } else if (SameClassName(c.name, name)) {
      return &c;
    }
  }
  return nullptr;
}

DWORD TickCount() {
  auto elapsed = std::chrono::steady_clock::now() - S().start;
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

Backend* TheBackend() { return CurrentBackend(); }

// ------------------------------------------------------------ rectangles

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT Bounds(const std::vector<RECT>& region) {
  if (region.empty()) return RECT{0, 0, 0, 0};
  RECT b = region.front();
  for (const RECT& r : region) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

RECT ClientRect(const Window& w) { return RECT{0, 0, w.clientWidth, w.clientHeight}; }

void AddToRegion(std::vector<RECT>* region, const RECT& r) {
  for (const RECT& existing : *region)
    if (Contains(existing, r)) return;
  region->erase(std::remove_if(region->begin(), region->end(),
                               [&](const RECT& existing) { return Contains(r, existing); }),
                region->end());
  region->push_back(r);
  if (region->size() > kMaxUpdateRects) {
    RECT b = Bounds(*region);
    region->assign(1, b);
  }
}

// Adds the rectangle, clipped to the client area, to the update region.
// An inverted rectangle counts as the one between its corners, as a region
// made of it does on Win32.
void Invalidate(HWND hwnd, const RECT& area, bool erase) {
  Window* w = FindWin(hwnd);
  if (w == nullptr) return;
  RECT ordered = {std::min(area.left, area.right), std::min(area.top, area.bottom),
                  std::max(area.left, area.right), std::max(area.top, area.bottom)};
  RECT clipped = Intersect(ordered, ClientRect(*w));
  if (IsEmpty(clipped)) return;
  AddToRegion(&w->update, clipped);
  if (erase) w->erase = true;
  if (w->visible && !w->destroying) TheBackend()->RequestPaint(hwnd);
}

// ------------------------------------------------------------ messages

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWin(hwnd);
  if (w == nullptr) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

bool InFilter(UINT message, UINT minMessage, UINT maxMessage) {
  if (minMessage == 0 && maxMessage == 0) return true;
  return message >= minMessage && message <= maxMessage;
}

bool NeedsPaint(const Window& w) { return w.visible && !w.destroying && !w.update.empty(); }

// ------------------------------------------------------------ framebuffer

void ReleasePaints(Window* w) {
  for (ActivePaint& p : w->paints) DeleteDC(p.dc);
  w->paints.clear();
}

void ApplyClientSize(HWND hwnd, int width, int height);

// A DC that draws into the window's framebuffer within the region only,
// until ClosePaintDC; null when none can be made.
HDC OpenPaintDC(Window* w, std::vector<RECT> region) {
  ActivePaint paint;
  paint.region.swap(region);
  RECT client = ClientRect(*w);
  for (const RECT& r : paint.region)
    if (Contains(r, client)) paint.wholeClient = true;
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
  Window* w = FindWin(hwnd);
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
    for (const RECT& r : paint.region)
      for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(&paint.saved[size_t(y) * size_t(width) + size_t(r.left)],
                    &now[size_t(y) * size_t(width) + size_t(r.left)],
                    size_t(r.right - r.left) * sizeof(uint32_t));
    std::copy(paint.saved.begin(), paint.saved.end(), now.begin());
  }

  RECT changed = Bounds(paint.region);
  bool resize = w->paints.empty() && w->sizePending;
  int width = w->pendingWidth;
  int height = w->pendingHeight;
  if (resize) w->sizePending = false;
  if (present && !IsEmpty(changed)) TheBackend()->Present(hwnd, changed);
  if (resize) ApplyClientSize(hwnd, width, height);
}

// Sends the WM_ERASEBKGND that the update region asks for now rather than
// from the next BeginPaint, as Win32 does when a window appears or changes
// size: the window's background is erased before it hears of its new size.
// The picture reaches the screen with the paint that follows.
void EraseNow(HWND hwnd) {
  Window* w = FindWin(hwnd);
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
  w = FindWin(hwnd);
  if (w == nullptr) return;
  w->unerased = !erased;
  ClosePaintDC(hwnd, dc, false);
}

void ApplyClientSize(HWND hwnd, int width, int height) {
  Window* w = FindWin(hwnd);
  if (w == nullptr) return;
  int oldWidth = w->clientWidth;
  int oldHeight = w->clientHeight;
  if (width == oldWidth && height == oldHeight) return;
  try {
    size_t count = std::max<size_t>(1, size_t(width) * size_t(height));
    std::vector<uint32_t> fresh(count, 0);
    int keepWidth = std::min(width, oldWidth);
    int keepHeight = std::min(height, oldHeight);
    for (int y = 0; y < keepHeight; ++y)
      std::memcpy(&fresh[size_t(y) * size_t(width)], &w->pixels[size_t(y) * size_t(oldWidth)],
                  size_t(keepWidth) * sizeof(uint32_t));
    w->pixels.swap(fresh);
  } catch (const std::bad_alloc&) {
    return;  // The window keeps its old size.
  }
  w->clientWidth = width;
  w->clientHeight = height;

  RECT client = ClientRect(*w);
  std::vector<RECT> clipped;
  for (const RECT& r : w->update) {
    RECT c = Intersect(r, client);
    if (!IsEmpty(c)) clipped.push_back(c);
  }
  w->update.swap(clipped);

  bool redrawAll = ((w->classStyle & CS_HREDRAW) && width != oldWidth) ||
                   ((w->classStyle & CS_VREDRAW) && height != oldHeight);
  if (redrawAll) {
    Invalidate(hwnd, client, true);
  } else {
    // Only what was not there before needs painting.
    Invalidate(hwnd, RECT{oldWidth, 0, width, height}, true);
    Invalidate(hwnd, RECT{0, oldHeight, width, height}, true);
  }
  EraseNow(hwnd);
  w = FindWin(hwnd);
  if (w != nullptr && !w->creating)
    Send(hwnd, WM_SIZE, kSizeRestored, MAKELPARAM(width, height));
}

// Removes a window that is being destroyed, after its messages were sent.
void FinishDestroy(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (w == nullptr) return;
  ReleasePaints(w);
  HMENU menu = w->menu;
  TheBackend()->DestroyTopLevel(hwnd);
  State& s = S();
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd; }),
                 s.posted.end());
  s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), hwnd), s.windows.end());
  RemoveHandle(hwnd);
  if (menu != nullptr) DestroyMenu(menu);
}

// ------------------------------------------------------------ menus

bool Reaches(HMENU from, HMENU target, int depth) {
  if (from == target) return true;
  Menu* m = FindMenu(from);
  if (m == nullptr || depth > 64) return false;
  for (const MenuItem& item : m->items)
    if (item.popup && Reaches(item.submenu, target, depth + 1)) return true;
  return false;
}

}  // namespace

// ================================================================ backend.h

Backend* SetBackend(Backend* backend) {
  State& s = S();
  Backend* previous = s.backend;
  s.backend = backend;
  return previous;
}

Backend* CurrentBackend() {
  State& s = S();
  return s.backend != nullptr ? s.backend : headless::Instance();
}

int MenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : 0;
}

bool MenuItemAt(HMENU menu, int index, MenuItemInfo* info) {
  Menu* m = FindMenu(menu);
  if (m == nullptr || info == nullptr || index < 0 || index >= static_cast<int>(m->items.size()))
    return false;
  const MenuItem& item = m->items[size_t(index)];
  *info = MenuItemInfo{};
  info->separator = item.separator;
  info->popup = item.popup;
  info->id = item.popup ? 0 : item.id;
  info->submenu = item.popup ? item.submenu : nullptr;
  info->textCp932 = item.separator ? nullptr : item.text.c_str();
  return true;
}

void OnClientSize(HWND window, int width, int height) {
  Window* w = FindWin(window);
  if (w == nullptr || w->destroying) return;
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (!w->paints.empty()) {
    // A paint's DC still draws into the framebuffer; resize after EndPaint.
    w->sizePending = true;
    w->pendingWidth = width;
    w->pendingHeight = height;
    return;
  }
  ApplyClientSize(window, width, height);
}

void OnExpose(HWND window, const RECT& area) {
  Window* w = FindWin(window);
  if (w == nullptr || w->destroying) return;
  Invalidate(window, area, true);
}

void OnMenuCommand(HWND window, UINT id) {
  Window* w = FindWin(window);
  if (w == nullptr || w->destroying || w->modalDepth > 0) return;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(LOWORD(id), 0), 0);
}

void OnCloseRequest(HWND window) {
  Window* w = FindWin(window);
  if (w == nullptr || w->destroying || w->modalDepth > 0) return;
  // The close box is a system command; the default handling of SC_CLOSE
  // sends WM_CLOSE, whose default handling destroys the window.
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void PaintPendingWindows() {
  State& s = S();
  if (s.paintingPending) return;
  s.paintingPending = true;
  std::vector<HWND> snapshot = s.windows;
  for (HWND hwnd : snapshot) {
    Window* w = FindWin(hwnd);
    if (w != nullptr && NeedsPaint(*w)) Send(hwnd, WM_PAINT, 0, 0);
  }
  S().paintingPending = false;
}

bool IsWindowDisabledByModal(HWND window) {
  Window* w = FindWin(window);
  return w != nullptr && w->modalDepth > 0;
}

bool ClientFramebuffer(HWND window, uint32_t** pixels, int* width, int* height) {
  Window* w = FindWin(window);
  if (w == nullptr) return false;
  if (pixels != nullptr) *pixels = w->pixels.data();
  if (width != nullptr) *width = w->clientWidth;
  if (height != nullptr) *height = w->clientHeight;
  return true;
}

// ================================================================ user_internal.h

void BeginModal(HWND owner) {
  Window* w = FindWin(owner);
  if (w != nullptr) ++w->modalDepth;
}

void EndModal(HWND owner) {
  Window* w = FindWin(owner);
  if (w != nullptr && w->modalDepth > 0) --w->modalDepth;
}

std::vector<HWND> TopLevelWindows() { return S().windows; }

bool WindowCaption(HWND window, std::string* caption) {
  Window* w = FindWin(window);
  if (w == nullptr) return false;
  if (caption != nullptr) *caption = w->caption;
  return true;
}

void ResetUser() {
  State& s = S();
  std::vector<HWND> windows;
  windows.swap(s.windows);
  for (HWND hwnd : windows) {
    Window* w = FindWin(hwnd);
    if (w == nullptr) continue;
    ReleasePaints(w);
    TheBackend()->DestroyTopLevel(hwnd);
    RemoveHandle(hwnd);
  }
  std::vector<HMENU> menus;
  menus.swap(s.menus);
  for (HMENU menu : menus) RemoveHandle(menu);
  s.classes.clear();
  s.nextAtom = kFirstClassAtom;
  s.posted.clear();
  s.quitPending = false;
  s.quitCode = 0;
  s.paintingPending = false;
}

}  // namespace w32

using namespace w32;

// ================================================================ classes and windows

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr) return 0;
  LPCSTR name = lpWndClass->lpszClassName;
  if (name == nullptr || IsIntResource(name) || name[0] == '\0') return 0;
  State& s = S();
  if (FindClass(name) != nullptr || s.nextAtom == 0) return 0;
  WindowClass c;
  try {
    c.name = name;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  c.atom = s.nextAtom;
  c.wc = *lpWndClass;
  c.wc.lpszClassName = nullptr;  // the caller's storage may not outlive the call
  c.wc.lpszMenuName = nullptr;
  s.classes.push_back(std::move(c));
  s.nextAtom = static_cast<ATOM>(s.nextAtom == 0xFFFF ? 0 : s.nextAtom + 1);
  return s.classes.back().atom;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  WindowClass* c = FindClass(lpClassName);
  if (c == nullptr) return nullptr;
  if (hMenu != nullptr && FindMenu(hMenu) == nullptr) return nullptr;

  Window* w = new (std::nothrow) Window;
  if (w == nullptr) return nullptr;
  try {
    w->caption = lpWindowName != nullptr ? lpWindowName : "";
  } catch (const std::bad_alloc&) {
    delete w;
    return nullptr;
  }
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
  S().windows.push_back(hwnd);

  Backend* backend = TheBackend();
  backend->CreateTopLevel(hwnd, w->caption.c_str(), w->outerWidth, w->outerHeight);
  if (hMenu != nullptr) backend->SetMenuBar(hwnd, hMenu);

  CREATESTRUCTA cs = {};
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hWndParent;
  cs.cy = nHeight;
  cs.cx = nWidth;
  cs.y = Y;
  cs.x = X;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = dwExStyle;

  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (FindWin(hwnd) != nullptr) {
      FindWin(hwnd)->destroying = true;
      Send(hwnd, WM_NCDESTROY, 0, 0);
      FinishDestroy(hwnd);
    }
    return nullptr;
  }
  if (FindWin(hwnd) == nullptr) return nullptr;
  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The procedure may have destroyed its window while handling WM_CREATE.
  w = FindWin(hwnd);
  if (w == nullptr || w->destroying) return nullptr;
  w->creating = false;
  if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window* w = FindWin(hWnd);
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  Send(hWnd, WM_DESTROY, 0, 0);
  Send(hWnd, WM_NCDESTROY, 0, 0);
  FinishDestroy(hWnd);
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window* w = FindWin(hWnd);
  if (w == nullptr) return FALSE;
  bool wasVisible = w->visible;
  bool show = nCmdShow != SW_HIDE;
  if (show == wasVisible || w->destroying) return wasVisible ? TRUE : FALSE;
  Send(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  w = FindWin(hWnd);
  if (w == nullptr || w->destroying) return wasVisible ? TRUE : FALSE;
  w->visible = show;
  TheBackend()->ShowTopLevel(hWnd, show);
  if (show) {
    // A window that appears has nothing on screen yet: all of it needs
    // painting, and its background is erased at once.
    Invalidate(hWnd, ClientRect(*w), true);
    EraseNow(hWnd);
    w = FindWin(hWnd);
    if (w != nullptr && !w->destroying && !w->shownBefore) {
      w->shownBefore = true;
      Send(hWnd, WM_SIZE, kSizeRestored, MAKELPARAM(w->clientWidth, w->clientHeight));
    }
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  Window* w = FindWin(hWnd);
  if (w == nullptr) return FALSE;
  if (NeedsPaint(*w)) Send(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = FindWin(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  *lpRect = ClientRect(*w);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return FindWin(hWnd) != nullptr ? TRUE : FALSE; }

// ================================================================ menus

HMENU WINAPI CreateMenu(void) {
  Menu* m = new (std::nothrow) Menu;
  if (m == nullptr) return nullptr;
  HMENU menu = static_cast<HMENU>(AddHandle(m));
  if (menu != nullptr) S().menus.push_back(menu);
  return menu;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* m = FindMenu(hMenu);
  if (m == nullptr) return FALSE;
  if (uFlags & (kMenuBitmap | kMenuOwnerDraw)) return FALSE;
  MenuItem item;
  if (uFlags & MF_SEPARATOR) {
    item.separator = true;
  } else {
    if (lpNewItem == nullptr) return FALSE;
    if (uFlags & MF_POPUP) {
      HMENU submenu = reinterpret_cast<HMENU>(uIDNewItem);
      // A pop-up that contains its parent would make the tree a cycle.
      if (FindMenu(submenu) == nullptr || Reaches(submenu, hMenu, 0)) return FALSE;
      item.popup = true;
      item.submenu = submenu;
    } else {
      item.id = uIDNewItem;
    }
    try {
      item.text = lpNewItem;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  try {
    m->items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
  Window* w = FindWin(hWnd);
  if (w == nullptr) return FALSE;
  if (hMenu != nullptr && FindMenu(hMenu) == nullptr) return FALSE;
  // The menu that was attached before is not destroyed, as on Win32.
  w->menu = hMenu;
  TheBackend()->SetMenuBar(hWnd, hMenu);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd) {
  Window* w = FindWin(hWnd);
  return w != nullptr ? w->menu : nullptr;
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  Menu* m = FindMenu(hMenu);
  if (m == nullptr) return FALSE;
  std::vector<HMENU> submenus;
  for (const MenuItem& item : m->items)
    if (item.popup) submenus.push_back(item.submenu);
  State& s = S();
  s.menus.erase(std::remove(s.menus.begin(), s.menus.end(), hMenu), s.menus.end());
  RemoveHandle(hMenu);
  // A pop-up shared by two parents is already gone the second time; the
  // handle check makes that harmless.
  for (HMENU submenu : submenus) DestroyMenu(submenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) { return FindMenu(hMenu) != nullptr ? TRUE : FALSE; }

// ================================================================ messages

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) return -1;
  if (hWnd != nullptr && FindWin(hWnd) == nullptr) return -1;
  for (;;) {
    State& s = S();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
      if (hWnd != nullptr && it->hwnd != hWnd) continue;
      if (it->message != WM_QUIT && !InFilter(it->message, wMsgFilterMin, wMsgFilterMax)) continue;
      *lpMsg = *it;
      s.posted.erase(it);
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    }
    if (s.quitPending) {
      s.quitPending = false;
      *lpMsg = MSG{};
      lpMsg->message = WM_QUIT;
      lpMsg->wParam = static_cast<WPARAM>(static_cast<INT_PTR>(s.quitCode));
      lpMsg->time = TickCount();
      return FALSE;
    }
    if (InFilter(WM_PAINT, wMsgFilterMin, wMsgFilterMax)) {
      for (HWND window : s.windows) {
        if (hWnd != nullptr && window != hWnd) continue;
        Window* w = FindWin(window);
        if (w == nullptr || !NeedsPaint(*w)) continue;
        *lpMsg = MSG{};
        lpMsg->hwnd = window;
        lpMsg->message = WM_PAINT;
        lpMsg->time = TickCount();
        return TRUE;
      }
    }
    if (!CurrentBackend()->WaitForEvents()) {
      std::fprintf(stderr,
                   "GetMessageA: no message is pending and the backend reports that none can "
                   "ever arrive (headless: the test script has no step left; the program's "
                   "message loop never ended). Aborting instead of waiting forever.\n");
      std::fflush(stderr);
      std::abort();
    }
  }
}

BOOL WINAPI TranslateMessage(const MSG*) {
  // No keyboard input reaches the layer as key messages, so there is never
  // a character message to make.
  return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
  return Send(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd != nullptr && FindWin(hWnd) == nullptr) return FALSE;
  State& s = S();
  if (s.posted.size() >= kMaxPostedMessages) return FALSE;
  MSG m = {};
  m.hwnd = hWnd;
  m.message = Msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = TickCount();
  try {
    s.posted.push_back(m);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return Send(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) {
  State& s = S();
  s.quitPending = true;
  s.quitCode = nExitCode;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
  Window* w = FindWin(hWnd);
  if (w == nullptr) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system itself.
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND: {
      if (w->background == nullptr) return 0;
      RECT client = ClientRect(*w);
      return FillRect(reinterpret_cast<HDC>(wParam), &client, w->background) ? 1 : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    default:
      return 0;
  }
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  // Only the system's stock icons exist; the program has no resources.
  if (hInstance != nullptr || !IsIntResource(lpIconName) ||
      reinterpret_cast<uintptr_t>(lpIconName) != kIdiApplication)
    return nullptr;
  State& s = S();
  if (s.applicationIcon == nullptr)
    s.applicationIcon = static_cast<HICON>(AddHandle(new (std::nothrow) StockResource(Kind::Icon)));
  return s.applicationIcon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance != nullptr || !IsIntResource(lpCursorName) ||
      reinterpret_cast<uintptr_t>(lpCursorName) != kIdcArrow)
    return nullptr;
  State& s = S();
  if (s.arrowCursor == nullptr)
    s.arrowCursor = static_cast<HCURSOR>(AddHandle(new (std::nothrow) StockResource(Kind::Cursor)));
  return s.arrowCursor;
}

// ================================================================ painting

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* w = FindWin(hWnd);
  if (w == nullptr || lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};

  // The update region is validated first; the erase comes after.
  std::vector<RECT> region;
  region.swap(w->update);
  RECT bounds = Bounds(region);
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
  Window* w = FindWin(hWnd);
  if (w == nullptr) return FALSE;
  Invalidate(hWnd, lpRect != nullptr ? *lpRect : ClientRect(*w), bErase != FALSE);
  return TRUE;
}
