// The posted-message queue and the message loop.
#include "win32/user_state.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace w32 {
namespace {

// Win32 keeps at most this many posted messages in a thread's queue.
constexpr size_t kMaxPostedMessages = 10000;

// Both bounds at zero mean no filter. Otherwise the range is inclusive at both ends, so 5 to 9
// admits 5 and 9, and a minimum above the maximum admits nothing.
bool InFilter(UINT message, UINT minMessage, UINT maxMessage) {
  if (minMessage == 0 && maxMessage == 0) return true;
  return message >= minMessage && message <= maxMessage;
}

}  // namespace

// Runs the window procedure directly on the caller's stack, bypassing the queue. The 0 for a stale
// handle looks the same as a procedure that returned 0.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = LookupWindow(hwnd);
  if (w == nullptr) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

// The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
DWORD TickCount() {
  auto elapsed = std::chrono::steady_clock::now() - TheUserState().start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace w32

using namespace w32;

// Sources are tried in a fixed order: posted messages, a pending quit, painting, then waiting on
// the backend. The error result -1 is nonzero, so a loop that only tests for nonzero keeps running
// on it.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) return -1;
  if (hWnd != nullptr && LookupWindow(hWnd) == nullptr) return -1;
  for (;;) {
    UserState& s = TheUserState();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
      if (hWnd != nullptr && it->hwnd != hWnd) continue;
      // A posted WM_QUIT passes any message range, but the window test above still applies to it.
      if (it->message != WM_QUIT && !InFilter(it->message, wMsgFilterMin, wMsgFilterMax)) continue;
      *lpMsg = *it;
      s.posted.erase(it);
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    }
    // Reached only when no posted message matches, so those are delivered first. Clearing the flag
    // reports each quit once, whatever the filters.
    if (s.quitPending) {
      s.quitPending = false;
      *lpMsg = MSG{};
      lpMsg->message = WM_QUIT;
      lpMsg->wParam = static_cast<WPARAM>(static_cast<INT_PTR>(s.quitCode));
      lpMsg->time = TickCount();
      return FALSE;
    }
    if (InFilter(WM_PAINT, wMsgFilterMin, wMsgFilterMax)) {
      // WM_PAINT is made up here and never queued, so a window is reported again on later calls
      // for as long as NeedsPaint holds.
      for (HWND window : s.windows) {
        if (hWnd != nullptr && window != hWnd) continue;
        Window* w = LookupWindow(window);
        if (w == nullptr || !NeedsPaint(*w)) continue;
        *lpMsg = MSG{};
        lpMsg->hwnd = window;
        lpMsg->message = WM_PAINT;
        lpMsg->time = TickCount();
        return TRUE;
      }
    }
    Backend* backend = CurrentBackend();
    if (backend == nullptr) {
      std::fprintf(stderr,
                   "GetMessageA: no message is pending and no backend is installed, so none "
                   "can ever arrive. Aborting instead of waiting forever.\n");
      std::fflush(stderr);
      std::abort();
    }
    // After a successful wait the loop searches every source again, since the events may have
    // posted messages or invalidated a window.
    if (!backend->WaitForEvents()) {
      std::fprintf(stderr,
                   "GetMessageA: no message is pending and the backend reports that none can "
                   "ever arrive. Aborting instead of waiting forever.\n");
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
  // A null window is accepted; DispatchMessageA drops such a message, so only the message loop
  // itself can act on it.
  if (hWnd != nullptr && LookupWindow(hWnd) == nullptr) return FALSE;
  UserState& s = TheUserState();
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
  UserState& s = TheUserState();
  // A flag rather than a queue entry, so it works even when the queue is full. A second call
  // before delivery replaces the exit code.
  s.quitPending = true;
  s.quitCode = nExitCode;
}
