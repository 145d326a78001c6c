// The backend: installing it, and the calls through which it feeds the
// user's input into the core.
#include "win32/user_state.h"

#include <algorithm>

namespace w32 {

Backend* SetBackend(Backend* backend) {
  UserState& s = TheUserState();
  Backend* previous = s.backend;
  s.backend = backend;
  return previous;
}

Backend* CurrentBackend() { return TheUserState().backend; }

void OnClientSize(HWND window, int width, int height) {
  Window* w = LookupWindow(window);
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
  Window* w = LookupWindow(window);
  if (w == nullptr || w->destroying) return;
  Invalidate(window, area, true);
}

void OnMenuCommand(HWND window, UINT id) {
  Window* w = LookupWindow(window);
  if (w == nullptr || w->destroying || w->modalDepth > 0) return;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(LOWORD(id), 0), 0);
}

void OnCloseRequest(HWND window) {
  Window* w = LookupWindow(window);
  if (w == nullptr || w->destroying || w->modalDepth > 0) return;
  // The close box is a system command; the default handling of SC_CLOSE
  // sends WM_CLOSE, whose default handling destroys the window.
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool IsWindowDisabledByModal(HWND window) {
  Window* w = LookupWindow(window);
  return w != nullptr && w->modalDepth > 0;
}

}  // namespace w32
