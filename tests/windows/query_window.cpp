// Looks at the windows of another program under Wine, for the tests that
// drive the real quorvane.exe: what a screenshot cannot tell reliably.
// Windows only. Captions are given in the ANSI code page; texts are printed
// in UTF-8, as the user reads them.
//
//   query_window client CLASS CAPTION
//       The client area of the top-level window on the screen:
//       "left top width height".
//   query_window filters CAPTION
//       The open-file dialog with this caption: its file type list, one
//       filter a line, then "selected N" with the 0-based index of the one
//       chosen.
//   query_window dialogs
//       Every dialog on the screen (a message box is one): its caption, then
//       the texts of its controls, one a line, and an empty line after each.
//   query_window wait CLASS CAPTION
//       The program of the top-level window, however it was started: the
//       path of its executable at once, then, once it has ended, "exit N"
//       with its exit code. A program started through a shortcut is not the
//       child of the command that opened the shortcut, which cannot tell
//       how it ended.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The file type list of the open-file dialog, by its documented control
// identifier (cmb1).
constexpr int kFileTypeList = 0x470;

// Prints a text of the wide forms, null-terminated, as a line of UTF-8.
void PrintLine(const std::vector<wchar_t>& text) {
  std::vector<char> utf8(text.size() * 3, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  std::printf("%s\n", utf8.data());
}

int Client(const char* windowClass, const char* caption) {
  HWND window = FindWindowA(windowClass, caption);
  RECT client;
  POINT origin = {0, 0};
  if (window == nullptr || !GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
    std::fprintf(stderr, "query_window: no window of class %s named %s\n", windowClass, caption);
    return 1;
  }
  std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  return 0;
}

int Filters(const char* caption) {
  HWND dialog = FindWindowA(nullptr, caption);
  HWND list = dialog != nullptr ? GetDlgItem(dialog, kFileTypeList) : nullptr;
  if (list == nullptr) {
    std::fprintf(stderr, "query_window: no open-file dialog named %s\n", caption);
    return 1;
  }
  // The wide forms: Wine hands another process the ANSI form of an item
  // unconverted.
  LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, i, 0);
    if (length < 0) return 1;
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    PrintLine(text);
  }
  std::printf("selected %d\n", static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)));
  return 0;
}

void PrintText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  PrintLine(text);
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  if (GetWindowTextLengthW(control) > 0) PrintText(control);
  return TRUE;
}

BOOL CALLBACK PrintDialog(HWND window, LPARAM) {
  char windowClass[16] = "";
  GetClassNameA(window, windowClass, sizeof windowClass);
  if (IsWindowVisible(window) && std::strcmp(windowClass, "#32770") == 0) {
    PrintText(window);
    EnumChildWindows(window, PrintControl, 0);
    std::printf("\n");
  }
  return TRUE;
}

int Dialogs() {
  EnumWindows(PrintDialog, 0);
  return 0;
}

int Wait(const char* windowClass, const char* caption) {
  HWND window = FindWindowA(windowClass, caption);
  DWORD id = 0;
  if (window != nullptr) GetWindowThreadProcessId(window, &id);
  // The handle keeps the exit code of the process once it has ended.
  HANDLE process =
      id != 0 ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id) : nullptr;
  if (process == nullptr) {
    std::fprintf(stderr, "query_window: no process of a window of class %s named %s\n", windowClass,
                 caption);
    return 1;
  }
  std::vector<wchar_t> path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
    std::fprintf(stderr, "query_window: the window's process names no executable\n");
    return 1;
  }
  PrintLine(path);
  // The caller waits for the path before it lets the program end.
  std::fflush(stdout);
  DWORD code = 0;
  if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process, &code)) {
    std::fprintf(stderr, "query_window: cannot wait for the window's process\n");
    return 1;
  }
  CloseHandle(process);
  std::printf("exit %lu\n", static_cast<unsigned long>(code));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "client") == 0) return Client(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "filters") == 0) return Filters(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "dialogs") == 0) return Dialogs();
  if (argc == 4 && std::strcmp(argv[1], "wait") == 0) return Wait(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: query_window client CLASS CAPTION | query_window filters CAPTION |"
               " query_window dialogs | query_window wait CLASS CAPTION\n");
  return 2;
}
