// The program's one window: its program-wide state, entry point and window
// procedure.
#pragma once

#include "chart/candle_chart.h"
#include "win32/win32.h"

// The chart whose canvas is the window's picture. A static object, built
// before WinMain runs and destroyed at process exit.
extern CCandleChart chartView;

extern HINSTANCE instanceHandle;
extern HWND mainWindow;  // null until CreateWindowExA returns, also during WM_CREATE
extern HMENU menuBar;
extern HMENU fileMenu;

// Menu command ids.
constexpr WORD kCommandOpen = 1;
constexpr WORD kCommandExit = 2;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
