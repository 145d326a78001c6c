/*
 * Builds the chart canvas, registers the window class, creates the window with its menu and then
 * pumps messages until quit. Windows calls MainWndProc both during creation, where it fills the
 * open dialog's block, and later through the message loop. An Open command redraws the shared
 * chart and invalidates the window, so the new picture reaches the screen with the next WM_PAINT.
 */
#include "app/main_window.h"

#include "app/open_command.h"
#include "app/texts.h"

CCandleChart chartView;
HINSTANCE instanceHandle = nullptr;
HWND mainWindow = nullptr;
HMENU menuBar = nullptr;
HMENU fileMenu = nullptr;

namespace {

// Exit codes for a start-up that cannot get its window: without one no quit
// message could ever arrive, so the message loop is never entered.
constexpr int kExitNoWindowClass = 1;
constexpr int kExitNoWindow = 2;

// Outer sizes: frame, caption and menu bar are taken out of them, leaving a smaller client area
// for the chart.
constexpr int kWindowWidth = 560;
constexpr int kWindowHeight = 480;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  instanceHandle = instance;
  chartView.Create(kChartWidth, kChartHeight, kChartWhite);

  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instanceHandle;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = texts::kWindowClass;
  if (RegisterClassA(&windowClass) == 0) return kExitNoWindowClass;

  // WM_CREATE is handled inside this call, and PrepareOpenDialog copies instanceHandle there, so
  // that handle must be set earlier.
  mainWindow = CreateWindowExA(0, texts::kWindowClass, texts::kCaption, WS_OVERLAPPEDWINDOW,
                               CW_USEDEFAULT, CW_USEDEFAULT, kWindowWidth, kWindowHeight, nullptr,
                               nullptr, instanceHandle, nullptr);
  if (mainWindow == nullptr) return kExitNoWindow;

  menuBar = CreateMenu();
  fileMenu = CreateMenu();
  AppendMenuA(fileMenu, MF_STRING, kCommandOpen, texts::kOpenItem);
  AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(fileMenu, MF_STRING, kCommandExit, texts::kExitItem);
  // With MF_POPUP the id parameter carries the submenu's handle; the bar then owns fileMenu, and
  // the window destroys both with itself.
  AppendMenuA(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu), texts::kFileMenu);
  SetMenu(mainWindow, menuBar);

  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);

  MSG message = {};
  // WM_QUIT makes GetMessageA return 0; its wParam is the 0 given to PostQuitMessage, which
  // becomes the exit code.
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PrepareOpenDialog(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      // The whole canvas goes to the top-left corner whatever needs
      // repainting; the class brush has erased the rest.
      PAINTSTRUCT paint;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      chartView.PaintTo(dc, 0, 0);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCommandOpen:
          RunOpenCommand();
          break;
        case kCommandExit:
          // Sends WM_DESTROY before returning, so Exit ends through the same PostQuitMessage as
          // closing the window.
          DestroyWindow(mainWindow);
          break;
        default:
          break;
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
