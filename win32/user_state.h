// The USER core of the layer, shared by its sources: window classes
// (user_class.cpp), windows with their client framebuffers (user_window.cpp),
// menus (user_menu.cpp), the posted-message queue and the message loop
// (user_message.cpp), painting and update regions (user_paint.cpp, with the
// region maths of region.h) and the calls through which a backend feeds
// user input in (user_input.cpp). A backend (backend.h) gives top-level
// windows a presence.
// Only the USER sources include this.
//
// Rectangles are half-open (right and bottom exclusive) in client
// coordinates, row 0 at the top.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "win32/backend.h"
#include "win32/handles.h"
#include "win32/win32.h"

namespace w32 {

// String atoms, which class atoms are, lie in 0xC000-0xFFFF.
constexpr ATOM kFirstClassAtom = 0xC000;
constexpr WPARAM kSizeRestored = 0;

inline bool IsIntResource(const void* name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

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

struct UserState {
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

// The one USER state of the process, built on first use.
UserState& TheUserState();

// The window or menu behind a handle, or null for a stale or wrong handle.
Window* LookupWindow(HWND hwnd);
Menu* LookupMenu(HMENU menu);
RECT ClientRect(const Window& w);

// --- Window classes (user_class.cpp). ---
WindowClass* FindClass(LPCSTR name);

// --- Windows (user_window.cpp). ---
// Resizes the client framebuffer; new pixels need painting.
void ApplyClientSize(HWND hwnd, int width, int height);
// Removes a window that is being destroyed, after its messages were sent.
void FinishDestroy(HWND hwnd);

// --- Messages (user_message.cpp). ---
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD TickCount();

// --- Painting (user_paint.cpp). ---
// Adds the rectangle, clipped to the client area, to the update region.
// An inverted rectangle counts as the one between its corners, as a region
// made of it does on Win32.
void Invalidate(HWND hwnd, const RECT& area, bool erase);
bool NeedsPaint(const Window& w);
void ReleasePaints(Window* w);
// Sends the WM_ERASEBKGND that the update region asks for now rather than
// from the next BeginPaint, as Win32 does when a window appears or changes
// size: the window's background is erased before it hears of its new size.
// The picture reaches the screen with the paint that follows.
void EraseNow(HWND hwnd);

}  // namespace w32
