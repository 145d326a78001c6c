/*
 * Builds the one state the USER sources share, turns handles into windows and menus, and on a
 * reset empties the windows, menus, classes and posted messages without itself sending any
 * message.
 */
#include "win32/user_state.h"

#include "win32/gdi_internal.h"
#include "win32/user_internal.h"

namespace w32 {

// Built on first use, like the rest of the layer: the program's static
// chart view runs GDI before main.
UserState& TheUserState() {
  static UserState* state = [] {
    // Never deleted, so static objects destroyed at exit can still reach it.
    UserState* s = new UserState;
    SetWindowSurfaceProvider(&ClientFramebuffer);
    return s;
  }();
  return *state;
}

Window* LookupWindow(HWND hwnd) { return Lookup<Window>(hwnd, Kind::Window); }
Menu* LookupMenu(HMENU menu) { return Lookup<Menu>(menu, Kind::Menu); }

RECT ClientRect(const Window& w) { return RECT{0, 0, w.clientWidth, w.clientHeight}; }

void ResetUser() {
  UserState& s = TheUserState();
  std::vector<HWND> windows;
  windows.swap(s.windows);
  for (HWND hwnd : windows) {
    Window* w = LookupWindow(hwnd);
    if (w == nullptr) continue;
    // The DCs of open paints draw into the window's framebuffer, so they go before its handle
    // does.
    ReleasePaints(w);
    if (Backend* backend = CurrentBackend()) backend->DestroyTopLevel(hwnd);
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
