// The messages of a window like the program's main window, made alike on
// our layer and on Windows: each line is a message that the window
// procedure received (those the program handles or relies on, with what
// they carried) or a call with what it returned.
//
// A scripted user acts on the window. Each step runs when the message loop
// has nothing else to do. On our layer the headless test driver runs the
// steps (win32/testing.h). On Windows the program is its own user: its loop
// runs the next step whenever no message is waiting, and a step acts as a
// person would, through SendInput: the menu command is Alt+F then the
// item's key, the close box a click in the middle of the part of the
// caption that the window's hit test calls the close box. A resize is
// MoveWindow, which is how a drag of the frame ends.
//
// Built with WINDOW_MESSAGES_GTK, the same program runs on our layer's GTK
// backend, on a display: a step runs when GLib's main loop has nothing
// left to do and the X server has sent everything, and acts on the GTK
// window as the user's input would reach it: the menu item is activated,
// the close box asks GTK to close the window, a resize asks the X server
// for the size and waits until the window has it.
#include "tests/support/probe.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#if defined(WINDOW_MESSAGES_GTK)
#include <gtk/gtk.h>

#include "win32/backend.h"
#include "win32/gtk_backend.h"
#elif !defined(_WIN32)
#include "win32/testing.h"
#endif

namespace {

constexpr char kClassName[] = "MessagesWindow";
constexpr WORD kCommandOpen = 1;
constexpr WORD kCommandExit = 2;

HWND window = nullptr;  // null until CreateWindowExA returns
HMENU menuBar = nullptr;
HMENU fileMenu = nullptr;
// The procedure leaves the background alone until the next paint.
bool leaveBackground = false;

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// ------------------------------------------------------------ the user

#ifdef _WIN32

std::deque<std::function<void()>> steps;

void StartUser() {}

void QueueStep(std::function<void()> step) { steps.push_back(std::move(step)); }

BOOL NextMessage(MSG* msg) {
  while (!PeekMessageA(msg, nullptr, 0, 0, PM_NOREMOVE) && !steps.empty()) {
    std::function<void()> step = std::move(steps.front());
    steps.pop_front();
    step();
  }
  return GetMessageA(msg, nullptr, 0, 0);
}

bool SendInputs(std::vector<INPUT> inputs) {
  // Input goes to the foreground window, as a user's does.
  SetForegroundWindow(window);
  UINT count = static_cast<UINT>(inputs.size());
  return SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

// Keys pressed and released in turn, with Alt held down around the first.
bool PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  add(VK_MENU, false);
  for (WORD key : keys) {
    add(key, false);
    add(key, true);
    if (inputs.size() == 3) add(VK_MENU, true);
  }
  return SendInputs(std::move(inputs));
}

bool MenuKeys(char item) { return PressKeys({'F', static_cast<WORD>(item)}); }

bool CloseBox() {
  RECT outer;
  if (!GetWindowRect(window, &outer)) return false;
  // The caption buttons are at the top right.
  long count = 0;
  long sumX = 0;
  long sumY = 0;
  for (LONG y = outer.top; y < outer.top + 64; ++y) {
    for (LONG x = outer.right - 128; x < outer.right; ++x) {
      if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) continue;
      ++count;
      sumX += x;
      sumY += y;
    }
  }
  if (count == 0) return false;
  // Absolute positions run from 0 to 65536 across the screen.
  const long width = GetSystemMetrics(SM_CXSCREEN);
  const long height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs;
  for (DWORD action : {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (sumX / count * 65536 + width - 1) / width;
    input.mi.dy = (sumY / count * 65536 + height - 1) / height;
    input.mi.dwFlags = action | MOUSEEVENTF_ABSOLUTE;
    inputs.push_back(input);
  }
  return SendInputs(std::move(inputs));
}

bool ResizeClient(int width, int height) {
  RECT client;
  RECT outer;
  if (!GetClientRect(window, &client) || !GetWindowRect(window, &outer)) return false;
  return MoveWindow(window, outer.left, outer.top, outer.right - outer.left + width - client.right,
                    outer.bottom - outer.top + height - client.bottom, TRUE) != FALSE;
}

#elif defined(WINDOW_MESSAGES_GTK)

std::deque<std::function<void()>> steps;
guint stepSource = 0;

gboolean RunStep(gpointer) {
  // Whatever the server still has for us comes first.
  GdkDisplay* display = gdk_display_get_default();
  gdk_display_sync(display);
  if (gdk_display_has_pending(display)) return G_SOURCE_CONTINUE;
  stepSource = 0;
  if (steps.empty()) return G_SOURCE_REMOVE;
  std::function<void()> step = std::move(steps.front());
  steps.pop_front();
  step();
  if (!steps.empty() && stepSource == 0) {
    stepSource = g_idle_add_full(G_PRIORITY_LOW, RunStep, nullptr, nullptr);
  }
  return G_SOURCE_REMOVE;
}

void QueueStep(std::function<void()> step) {
  steps.push_back(std::move(step));
  if (stepSource == 0) stepSource = g_idle_add_full(G_PRIORITY_LOW, RunStep, nullptr, nullptr);
}

BOOL NextMessage(MSG* msg) { return GetMessageA(msg, nullptr, 0, 0); }

GtkWindow* GtkWindowOf(const char* title) {
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* it = windows; it != nullptr; it = it->next) {
    GtkWindow* candidate = GTK_WINDOW(it->data);
    const char* name = gtk_window_get_title(candidate);
    if (name != nullptr && std::string(name) == title &&
        gtk_widget_get_visible(GTK_WIDGET(candidate))) {
      found = candidate;
    }
  }
  g_list_free(windows);
  return found;
}

// The widget of this type inside the container, depth first.
GtkWidget* FindWidget(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* it = children; it != nullptr && found == nullptr; it = it->next) {
    found = FindWidget(GTK_WIDGET(it->data), type);
  }
  g_list_free(children);
  return found;
}

// The item of the menu shell whose access key is this letter.
GtkWidget* MenuItemWithKey(GtkWidget* shell, char key) {
  GtkWidget* found = nullptr;
  GList* items = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* it = items; it != nullptr && found == nullptr; it = it->next) {
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(it->data));
    if (label != nullptr && GTK_IS_LABEL(label) &&
        gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(label))) ==
            gdk_keyval_to_lower(gdk_unicode_to_keyval(static_cast<guint32>(key)))) {
      found = GTK_WIDGET(it->data);
    }
  }
  g_list_free(items);
  return found;
}

bool MenuKeys(char item) {
  GtkWindow* top = GtkWindowOf("Messages");
  GtkWidget* bar = top != nullptr ? FindWidget(GTK_WIDGET(top), GTK_TYPE_MENU_BAR) : nullptr;
  GtkWidget* file = bar != nullptr ? MenuItemWithKey(bar, 'F') : nullptr;
  GtkWidget* menu = file != nullptr ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(file)) : nullptr;
  GtkWidget* chosen = menu != nullptr ? MenuItemWithKey(menu, item) : nullptr;
  if (chosen == nullptr) return false;
  gtk_menu_item_activate(GTK_MENU_ITEM(chosen));
  return true;
}

bool CloseBox() {
  GtkWindow* top = GtkWindowOf("Messages");
  if (top == nullptr) return false;
  gtk_window_close(top);
  return true;
}

bool ResizeClient(int width, int height) {
  GtkWindow* top = GtkWindowOf("Messages");
  RECT client;
  if (top == nullptr || !GetClientRect(window, &client)) return false;
  int outerWidth = 0;
  int outerHeight = 0;
  gtk_window_get_size(top, &outerWidth, &outerHeight);
  gtk_window_resize(top, outerWidth + width - client.right, outerHeight + height - client.bottom);
  // As MoveWindow does, the step ends once the window has its new size.
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (GetClientRect(window, &client) && (client.right != width || client.bottom != height)) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

#else

namespace t = w32::testing;

// The driver's backend shows the windows.
void StartUser() { t::Reset(); }

void QueueStep(std::function<void()> step) { t::QueueCallback(std::move(step)); }

BOOL NextMessage(MSG* msg) { return GetMessageA(msg, nullptr, 0, 0); }

bool MenuKeys(char item) { return t::PressMenuKeys(std::string("F") + item); }
bool CloseBox() { return t::PressCloseBox(); }
bool ResizeClient(int width, int height) { return t::ResizeClient(width, height); }

#endif

// A step of the script: its name, then what it does.
void Step(const char* name, std::function<void()> act) {
  QueueStep([name, act = std::move(act)] {
    probe::Line("-- %s", name);
    act();
  });
}

void UserStep(const char* name, std::function<bool()> act) {
  Step(name, [name, act = std::move(act)] {
    if (!act()) probe::Line("%s: could not be done", name);
  });
}

// ------------------------------------------------------------ the window

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      probe::Line("WM_CREATE: %d x %d, \"%s\", before CreateWindowExA returns: %s", cs->cx, cs->cy,
                  cs->lpszName, window == nullptr ? "yes" : "no");
      return 0;
    }
    case WM_SIZE: {
      RECT client = {};
      GetClientRect(hwnd, &client);
      bool same = client.right == LOWORD(lParam) && client.bottom == HIWORD(lParam);
      probe::Line("WM_SIZE: type %u, %u x %u, the client area: %s", static_cast<unsigned>(wParam),
                  LOWORD(lParam), HIWORD(lParam), same ? "yes" : "no");
      break;
    }
    case WM_ERASEBKGND: {
      if (leaveBackground) {
        probe::Line("WM_ERASEBKGND: left as it is, 0");
        return 0;
      }
      LRESULT erased = DefWindowProcA(hwnd, message, wParam, lParam);
      probe::Line("WM_ERASEBKGND: DefWindowProcA %d", static_cast<int>(erased));
      return erased;
    }
    case WM_PAINT: {
      probe::Line("WM_PAINT");
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      probe::Line("BeginPaint: %s, rcPaint %s, fErase %d", probe::Handle(dc),
                  Text(paint.rcPaint).c_str(), paint.fErase);
      probe::Line("EndPaint: %d", EndPaint(hwnd, &paint));
      leaveBackground = false;
      return 0;
    }
    case WM_COMMAND:
      probe::Line("WM_COMMAND: id %u, high word %u, lParam %d", LOWORD(wParam), HIWORD(wParam),
                  static_cast<int>(lParam));
      // As the program's Open and Exit do.
      if (LOWORD(wParam) == kCommandOpen) {
        probe::Line("InvalidateRect(whole, no erase): %d", InvalidateRect(hwnd, nullptr, FALSE));
      }
      if (LOWORD(wParam) == kCommandExit) probe::Line("DestroyWindow: %d", DestroyWindow(hwnd));
      return 0;
    case WM_CLOSE:
      probe::Line("WM_CLOSE");
      break;
    case WM_DESTROY:
      probe::Line("WM_DESTROY: IsWindow %d", IsWindow(hwnd));
      PostQuitMessage(0);
      return 0;
    default:
      if (message > WM_USER && message < WM_USER + 16) {
        probe::Line("WM_USER+%u: %d, %d", message - WM_USER, static_cast<int>(wParam),
                    static_cast<int>(lParam));
        return 0;
      }
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The program's start: the window of 560 x 480, its File menu, shown and
// painted once.
void OpenWindow() {
  window = nullptr;
  HWND created = CreateWindowExA(0, kClassName, "Messages", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 560, 480, nullptr, nullptr, nullptr, nullptr);
  probe::Line("CreateWindowExA: %s", probe::Handle(created));
  window = created;
  menuBar = CreateMenu();
  fileMenu = CreateMenu();
  BOOL open = AppendMenuA(fileMenu, MF_STRING, kCommandOpen, "&Open");
  BOOL separator = AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
  BOOL exit = AppendMenuA(fileMenu, MF_STRING, kCommandExit, "E&xit");
  BOOL popup = AppendMenuA(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu), "&File");
  probe::Line("AppendMenuA: %d %d %d %d", open, separator, exit, popup);
  probe::Line("SetMenu: %d", SetMenu(window, menuBar));
  probe::Line("ShowWindow(SW_SHOWNORMAL): %d", ShowWindow(window, SW_SHOWNORMAL));
  probe::Line("UpdateWindow: %d", UpdateWindow(window));
}

// The program's message loop, until its window is gone: a quit message
// that comes while the window is still there ends only this round.
void RunMessageLoop() {
  MSG msg = {};
  for (;;) {
    BOOL got = NextMessage(&msg);
    if (got == -1) {
      probe::Line("GetMessageA: -1");
      return;
    }
    if (got == 0) {
      probe::Line("GetMessageA: 0, %s, wParam %d", msg.message == WM_QUIT ? "WM_QUIT" : "another",
                  static_cast<int>(msg.wParam));
      if (!IsWindow(window)) return;
      continue;
    }
    TranslateMessage(&msg);
    LRESULT result = DispatchMessageA(&msg);
    if (msg.hwnd == nullptr) {
      probe::Line("a message for no window: WM_USER+%u, %d, %d, DispatchMessageA %d",
                  msg.message - WM_USER, static_cast<int>(msg.wParam), static_cast<int>(msg.lParam),
                  static_cast<int>(result));
    }
  }
}

void Invalidate(RECT r, BOOL erase) {
  probe::Line("InvalidateRect(%s, %s): %d", Text(r).c_str(), erase ? "erase" : "no erase",
              InvalidateRect(window, &r, erase));
}

// The first window: painting, the queue, a resize, the menu command and
// the close box.
void FirstWindow() {
  Step("part of the window, with erase", [] { Invalidate({10, 10, 50, 30}, TRUE); });
  Step("the whole window, without erase", [] {
    probe::Line("InvalidateRect(whole, no erase): %d", InvalidateRect(window, nullptr, FALSE));
  });
  Step("two parts, one partly outside, one with erase", [] {
    Invalidate({10, 10, 50, 30}, FALSE);
    Invalidate({-5, 100, 30, 300}, TRUE);
  });
  Step("an inverted, an empty and an outside rectangle", [] {
    Invalidate({50, 40, 30, 20}, TRUE);
    Invalidate({5, 5, 5, 9}, TRUE);
    Invalidate({2000, 0, 2100, 10}, TRUE);
  });
  Step("an erase the procedure leaves undone", [] {
    leaveBackground = true;
    Invalidate({0, 0, 20, 20}, TRUE);
  });
  Step("posted messages against a pending paint, and a quit", [] {
    probe::Line("InvalidateRect(whole, no erase): %d", InvalidateRect(window, nullptr, FALSE));
    probe::Line("PostMessageA: %d", PostMessageA(window, WM_USER + 1, 1, 2));
    PostQuitMessage(7);
    probe::Line("PostMessageA: %d", PostMessageA(window, WM_USER + 2, 3, 4));
  });
  Step("a message for no window",
       [] { probe::Line("PostMessageA(null): %d", PostMessageA(nullptr, WM_USER + 5, 6, 7)); });
  Step("every window", [] {
    // Null stands for every window, whose background is erased at once.
    probe::Line("InvalidateRect(null window): %d", InvalidateRect(nullptr, nullptr, FALSE));
  });
  UserStep("a resize to 600 x 450, the background left alone", [] {
    leaveBackground = true;
    return ResizeClient(600, 450);
  });
  UserStep("a resize to 520 x 410", [] { return ResizeClient(520, 410); });
  UserStep("File > Open, from the keyboard", [] { return MenuKeys('O'); });
  UserStep("the close box", [] { return CloseBox(); });
}

// The second window ends by File > Exit, after handles of the wrong kind.
void SecondWindow() {
  Step("handles of the wrong kind", [] {
    HWND notWindow = reinterpret_cast<HWND>(menuBar);
    HMENU notMenu = reinterpret_cast<HMENU>(window);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    PAINTSTRUCT paint = {};
    MSG msg = {};
    probe::Line("IsWindow(menu): %d, IsMenu(window): %d", IsWindow(notWindow), IsMenu(notMenu));
    probe::Line("ShowWindow(menu): %d", ShowWindow(notWindow, SW_SHOW));
    probe::Line("UpdateWindow(menu): %d", UpdateWindow(notWindow));
    probe::Line("InvalidateRect(brush): %d, PostMessageA(menu): %d",
                InvalidateRect(reinterpret_cast<HWND>(brush), nullptr, TRUE),
                PostMessageA(notWindow, WM_USER + 3, 0, 0));
    probe::Line("SetMenu(window, brush): %d, GetMenu(menu): %s",
                SetMenu(window, reinterpret_cast<HMENU>(brush)), probe::Handle(GetMenu(notWindow)));
    probe::Line("AppendMenuA(window): %d, DestroyMenu(window): %d",
                AppendMenuA(notMenu, MF_STRING, 9, "x"), DestroyMenu(notMenu));
    probe::Line("DestroyWindow(brush): %d", DestroyWindow(reinterpret_cast<HWND>(brush)));
    probe::Line("BeginPaint(menu): %s", probe::Handle(BeginPaint(notWindow, &paint)));
    paint.hdc = reinterpret_cast<HDC>(brush);
    probe::Line("EndPaint(window, a brush for its DC): %d", EndPaint(window, &paint));
    probe::Line("GetMessageA(menu): %d", GetMessageA(&msg, notWindow, 0, 0));
    DeleteObject(brush);
  });
  UserStep("File > Exit, from the keyboard", [] { return MenuKeys('X'); });
}

// Calls on the second window after it is gone.
void StaleWindow() {
  HWND gone = window;
  RECT r = {};
  MSG msg = {};
  PAINTSTRUCT paint = {};
  probe::Line("IsWindow: %d, DestroyWindow: %d, ShowWindow: %d", IsWindow(gone),
              DestroyWindow(gone), ShowWindow(gone, SW_SHOW));
  probe::Line("UpdateWindow: %d", UpdateWindow(gone));
  probe::Line("InvalidateRect: %d, GetClientRect: %d", InvalidateRect(gone, nullptr, TRUE),
              GetClientRect(gone, &r));
  probe::Line("PostMessageA: %d, SendMessageA: %d", PostMessageA(gone, WM_USER + 4, 0, 0),
              static_cast<int>(SendMessageA(gone, WM_USER + 4, 0, 0)));
  probe::Line("SetMenu(null): %d", SetMenu(gone, nullptr));
  probe::Line("GetMenu: %s, BeginPaint: %s", probe::Handle(GetMenu(gone)),
              probe::Handle(BeginPaint(gone, &paint)));
  probe::Line("EndPaint: %d", EndPaint(gone, &paint));
  probe::Line("DefWindowProcA(WM_CLOSE): %d",
              static_cast<int>(DefWindowProcA(gone, WM_CLOSE, 0, 0)));
  probe::Line("GetMessageA: %d", GetMessageA(&msg, gone, 0, 0));
  msg.hwnd = gone;
  msg.message = WM_USER + 4;
  probe::Line("DispatchMessageA: %d", static_cast<int>(DispatchMessageA(&msg)));
}

}  // namespace

int main() {
#ifdef WINDOW_MESSAGES_GTK
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "window_messages: cannot open the display\n");
    return 1;
  }
  w32::SetBackend(new w32::GtkBackend());
#else
  StartUser();
#endif
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = kClassName;
  probe::Line("RegisterClassA: %s", RegisterClassA(&windowClass) != 0 ? "an atom" : "0");
  probe::Line("RegisterClassA again: %d", RegisterClassA(&windowClass));
  probe::Line("LoadIconA(unknown): %s, LoadCursorA(unknown): %s",
              probe::Handle(LoadIconA(nullptr, MAKEINTRESOURCEA(1))),
              probe::Handle(LoadCursorA(nullptr, MAKEINTRESOURCEA(1))));
  probe::Line("null window: IsWindow %d, DestroyWindow %d, DefWindowProcA %d, SendMessageA %d",
              IsWindow(nullptr), DestroyWindow(nullptr),
              static_cast<int>(DefWindowProcA(nullptr, WM_CLOSE, 0, 0)),
              static_cast<int>(SendMessageA(nullptr, WM_CLOSE, 0, 0)));
  probe::Line("CreateWindowExA(unknown class): %s",
              probe::Handle(CreateWindowExA(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10,
                                            10, nullptr, nullptr, nullptr, nullptr)));

  FirstWindow();
  OpenWindow();
  RunMessageLoop();
  probe::Line("after the close box: IsWindow %d, IsMenu %d %d", IsWindow(window), IsMenu(menuBar),
              IsMenu(fileMenu));

  SecondWindow();
  OpenWindow();
  RunMessageLoop();
  StaleWindow();
  return 0;
}
