// The one platform header of Quorvane.
//
// On Windows it is the system's own API and nothing else. Elsewhere it
// declares our Win32-compatible layer: the types, constants and ANSI
// functions that the program and its canvas call, with the documented
// names, signatures and values, so that the same sources build on both.
// The layer covers exactly what the program uses; it is not a general Win32.
#pragma once

#ifdef _WIN32

// The common dialogs' header needs the types of the main one first.
#include <windows.h>

#include <commdlg.h>

#else

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Basic types, with the sizes they have on 64-bit Windows (LLP64): DWORD and
// LONG stay 32 bits, the _PTR types follow the pointer.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits because a plain long has 64 on most 64-bit Unix systems, which would change the
// layout of RECT and the bitmap headers.
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
// Wide enough for a pointer or handle: WM_ERASEBKGND carries its HDC here, and WM_NCCREATE and
// WM_CREATE carry a CREATESTRUCTA pointer in the LPARAM.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
// Signed, so that a procedure can answer WM_CREATE with -1 to stop the creation.
typedef LONG_PTR LRESULT;
// Red is in the lowest byte, 0x00BBGGRR, while the client framebuffer holds 0x00RRGGBB. Copying
// one into the other without swapping exchanges red and blue.
typedef DWORD COLORREF;
typedef WORD ATOM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles: distinct pointer types, as with STRICT on Windows. The layer
// validates every handle it is given; a stale or wrong-kind handle gets the
// documented failure result.
typedef void* HANDLE;
// An untyped pointer, so brushes, pens, fonts and bitmaps convert to it implicitly, but the result
// of SelectObject or GetStockObject needs a cast back in C++.
typedef void* HGDIOBJ;
// Gives each handle its own struct, so that passing an HDC where an HWND is expected fails to
// compile. HWND, for example, becomes a pointer to struct HWND__.
#define QUORVANE_DECLARE_HANDLE(name) \
  struct name##__ {                   \
    int unused;                       \
  };                                  \
  typedef struct name##__* name
QUORVANE_DECLARE_HANDLE(HWND);
QUORVANE_DECLARE_HANDLE(HINSTANCE);
QUORVANE_DECLARE_HANDLE(HMENU);
QUORVANE_DECLARE_HANDLE(HICON);
QUORVANE_DECLARE_HANDLE(HDC);
QUORVANE_DECLARE_HANDLE(HBITMAP);
QUORVANE_DECLARE_HANDLE(HBRUSH);
QUORVANE_DECLARE_HANDLE(HPEN);
QUORVANE_DECLARE_HANDLE(HFONT);
#undef QUORVANE_DECLARE_HANDLE
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;

// All bits set, not null: a failed CreateFileA is missed by a null test and has to be compared
// with this value.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)(-1))

// Carries a 16-bit number in a string pointer, which must not be dereferenced. IsIntResource tells
// the two apart by the value being at most 0xFFFF.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// The result is unsigned: a coordinate of -5 packed into a message comes out as 65531 and needs a
// cast to a signed 16-bit type.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
// For a 640 by 480 client area the result is 0x01E00280, height in the upper half. The high word
// is widened to DWORD before the shift, and the DWORD cast keeps a large height from turning the
// LPARAM negative. Each value is cut to 16 bits.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
// RGB(255, 128, 0) gives 0x000080FF. Each component is cut to a byte, so 256 counts as 0.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

// ---------------------------------------------------------------- structures

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

// Brace initialisers such as RECT{0, oldHeight, width, height} depend on this field order. Width
// is right minus left, with nothing added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

// The fields fill 40 bytes without padding, as the two WORDs share one 32-bit slot; the same block
// in a bitmap file can be read straight into it.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: top-down rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

// Blue comes first in memory, so on a little-endian machine an entry read as one DWORD is
// 0x00RRGGBB, the reverse of a COLORREF.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Only the first entry is declared. A bitmap with a longer colour table, or with the three masks
  // of BI_BITFIELDS, needs a larger block allocated around this struct.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *LPBITMAP;

// What the result means depends on the message: zero refuses WM_NCCREATE, -1 refuses WM_CREATE,
// and zero for WM_ERASEBKGND says the background was not erased.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // When null, DefWindowProcA fills nothing and leaves the background to the window's own
  // painting.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

// The pairs run backwards, cy before cx and y before x, so fill it by field name. CreateWindowExA
// keeps it on its stack: a procedure may copy values out but must not keep the pointer.
typedef struct tagCREATESTRUCTA {
  // The last argument of CreateWindowExA, unchanged; a program can hand its own object to the
  // procedure this way.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
  // EndPaint finds the open paint by this handle, so it has to come back unchanged.
  HDC hdc;
  BOOL fErase;
  // The bounds of the whole update region. With two separate dirty rectangles it also covers the
  // space between them, where drawing is undone at EndPaint.
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// The block without the three fields added in later versions.
#define OPENFILENAME_SIZE_VERSION_400A (offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR))

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Left incomplete, so code using this header can pass a null pointer to ReadFile and WriteFile but
// cannot create such an object.
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

// ----------------------------------------------------------------- constants

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_CHAR 0x0102
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
// Message numbers from here up to 0x7FFF are free for a window class to define.
#define WM_USER 0x0400

// Its low four bits are zero, which the comparison in DefWindowProcA needs: 0xF063 masked with
// 0xFFF0 also gives 0xF060.
#define SC_CLOSE 0xF060

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// With a 64-bit long this constant is positive, but in the signed 32-bit style field of
// CREATESTRUCTA the same bit makes the value negative.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Does not include WS_VISIBLE, so a window made with it alone stays hidden until ShowWindow.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
// The smallest int, so it cannot be mistaken for a real position or size. CreateWindowExA looks
// for it in X and nWidth only.
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
// The layer's ShowWindow tells only SW_HIDE from the rest, so the commands that show a window all
// act alike.
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10

// Menus.
#define MF_STRING 0x00000000L
#define MF_POPUP 0x00000010L
#define MF_SEPARATOR 0x00000800L

// Stock resources.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
// The same number as IDI_APPLICATION; whether it means an icon or a cursor follows from the
// function it is given to.
#define IDC_ARROW MAKEINTRESOURCEA(32512)

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// GDI.
#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define PS_SOLID 0
#define TRANSPARENT 1
#define OPAQUE 2
// Not a possible colour, since RGB leaves the top byte zero. Test for it before splitting a
// result, as each component would read as 255.
#define CLR_INVALID 0xFFFFFFFF
#define HGDI_ERROR ((HANDLE)(LONG_PTR)(-1))

// Kernel files.
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
// The creation modes are alternatives, not bits to combine: CREATE_NEW fails if the file exists,
// while CREATE_ALWAYS discards its contents.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// Common dialog flags.
#define OFN_READONLY 0x00000001
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// ----------------------------------------------------------------- functions

extern "C" {

// The program's entry point; the layer's main calls it.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

// GDI.
HDC WINAPI GetDC(HWND hWnd);
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
HDC WINAPI CreateCompatibleDC(HDC hdc);
// For DCs from CreateCompatibleDC; one from GetDC goes back through ReleaseDC, and one from
// BeginPaint through EndPaint.
BOOL WINAPI DeleteDC(HDC hdc);
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD offset);
// Returns the object selected before, which callers keep and select again before deleting their
// own.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
BOOL WINAPI DeleteObject(HGDIOBJ ho);
HGDIOBJ WINAPI GetStockObject(int i);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL WINAPI LineTo(HDC hdc, int x, int y);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
int WINAPI SetBkMode(HDC hdc, int mode);
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const void* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage);

// Kernel.
int WINAPI lstrlenA(LPCSTR lpString);
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// Success does not mean a full buffer: at the end of a file it returns TRUE with a count of zero,
// so check the count too.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL WINAPI CloseHandle(HANDLE hObject);

// USER.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
BOOL WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI IsWindow(HWND hWnd);
HMENU WINAPI CreateMenu(void);
// With MF_POPUP the item's id parameter holds the submenu's handle, hence its pointer-sized type.
BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);
HMENU WINAPI GetMenu(HWND hWnd);
// A menu still attached to a window is destroyed along with it by FinishDestroy, so it needs no
// call of its own.
BOOL WINAPI DestroyMenu(HMENU hMenu);
BOOL WINAPI IsMenu(HMENU hMenu);
// Returns 0 for WM_QUIT but -1 on an error, so a loop that only tests for nonzero would go on
// after a failure.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
// Closes what BeginPaint opened: it keeps the drawing inside the update region, shows it, and
// applies a size that arrived meanwhile once no other paint of the window is open.
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A null rectangle means the whole client area, a null window every top-level window.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);

// Common dialogs.
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn);

}  // extern "C"

#endif  // _WIN32
