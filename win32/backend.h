// The seam between the USER core of the layer and what shows its windows.
//
// The core (user_*.cpp) keeps windows, classes, menus, the message queue
// and each window's client framebuffer; a backend gives top-level windows a
// real presence (GTK, the program's) or none (headless, for tests) and
// feeds user input back into the core through the calls at the end of this
// header. Exactly one backend is chosen at start-up, before
// the first window is created; the core knows no backend of its own.
#pragma once

#include <cstdint>

#include "win32/win32.h"

namespace w32 {

class Backend {
 public:
  virtual ~Backend() = default;

  // A top-level window was created with this caption (code page 932 bytes)
  // and outer size. The backend answers the client size it gives the window
  // through OnClientSize, at once or later.
  virtual void CreateTopLevel(HWND window, const char* captionCp932, int outerWidth,
                              int outerHeight) = 0;
  virtual void DestroyTopLevel(HWND window) = 0;
  virtual void ShowTopLevel(HWND window, bool visible) = 0;

  // The window's menu bar changed (menu may be null). The backend reads the
  // tree through MenuItemCount and MenuItemAt.
  virtual void SetMenuBar(HWND window, HMENU menu) = 0;

  // The client area has an update region: the backend should arrange for the
  // core to paint soon (the core paints from GetMessageA when idle).
  virtual void RequestPaint(HWND window) = 0;

  // The window procedure has painted: the framebuffer now holds new pixels
  // in the given client rectangle, which the backend shows.
  virtual void Present(HWND window, const RECT& changed) = 0;

  // Waits until at least one input event has been fed into the core, or a
  // paint was requested. Returns false when no event can ever come (a
  // headless run with nothing left to do), so the message loop fails loudly
  // instead of hanging.
  virtual bool WaitForEvents() = 0;

  // Runs the open-file dialog, modal to ofn->hwndOwner, on the caller's
  // thread. The core has already checked the block; the backend returns the
  // chosen path in the file system's own bytes, which the program hands
  // unchanged to the C library and the kernel calls, or false on cancel or
  // failure. While the dialog is open the backend keeps dispatching the
  // owner's paints through PaintPendingWindows.
  virtual bool ChooseOpenFile(const OPENFILENAMEA& ofn, char* pathOut, int pathCapacity) = 0;

  // After ChooseOpenFile returned true: the 1-based index, in the block's
  // filter list, of the filter the user had selected, which the core writes
  // to nFilterIndex. 0 when the backend cannot tell; the index is then left
  // as the program set it.
  virtual DWORD ChosenFilterIndex() { return 0; }

  // GetOpenFileNameA is about to hand the chosen path to the program: the
  // dialog is closed and its checks are passed.
  virtual void OpenFileDelivered() {}
};

// Installs the backend (the layer does not own it) and returns the previous
// one. With none installed, CreateWindowExA fails, GetOpenFileNameA returns
// FALSE and a message loop that would wait aborts: no event can come.
Backend* SetBackend(Backend* backend);
// The installed backend, or null.
Backend* CurrentBackend();

// --- Reading a menu tree (for backends). ---
struct MenuItemInfo {
  bool separator = false;
  bool popup = false;
  UINT_PTR id = 0;                  // command id of a string item
  HMENU submenu = nullptr;          // of a pop-up item
  const char* textCp932 = nullptr;  // with "&" access-key markers; null for a separator
};
int MenuItemCount(HMENU menu);
bool MenuItemAt(HMENU menu, int index, MenuItemInfo* info);

// --- Input from a backend into the core. ---
// The backend's client area for the window has this size; the core resizes
// the framebuffer (new pixels need painting) and, for CS_HREDRAW/CS_VREDRAW
// classes, invalidates the whole client area with erase.
void OnClientSize(HWND window, int width, int height);
// Part of the client area was uncovered: invalidate it with erase.
void OnExpose(HWND window, const RECT& area);
// A menu item was chosen: posts WM_COMMAND with the id in the low word.
void OnMenuCommand(HWND window, UINT id);
// The close box was pressed: WM_CLOSE goes to the window procedure.
void OnCloseRequest(HWND window);
// Paints every window with a non-empty update region now (WM_ERASEBKGND and
// WM_PAINT through the window procedure). Used by modal loops, such as the
// open-file dialog's, that run outside GetMessageA.
void PaintPendingWindows();
// Whether input to the window is disabled because a modal dialog it owns is open.
bool IsWindowDisabledByModal(HWND window);

// The window's client framebuffer: top-down 32-bit rows 0x00RRGGBB, the
// client size; null when the window does not exist.
bool ClientFramebuffer(HWND window, uint32_t** pixels, int* width, int* height);

}  // namespace w32
