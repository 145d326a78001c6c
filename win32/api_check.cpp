// Compile-time checks that our layer's API has the shapes of the real one.
//
// This file is built against win32/win32.h twice: into the layer on Linux,
// and against the system's headers in the native Windows build. Every
// assertion states a documented fact of the 64-bit API, so a build that
// passes on both sides has the two agree on the types, structure layouts,
// constants and signatures the program uses.
#include "win32/win32.h"

#include <cstddef>
#include <type_traits>

namespace {

// True only when both types are identical, with no conversions applied, so a missing const,
// swapped parameters of different types or another return type fails the build. Typedefs are
// transparent: two names for one type still match. decltype(&F) only names the function's pointer
// type and calls nothing, but F must not be overloaded, or its address has no single type.
template <typename Expected, typename Actual>
constexpr bool kSame = std::is_same<Expected, Actual>::value;

// Basic types: LLP64.
static_assert(sizeof(BOOL) == 4 && sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4,
              "basic types");
static_assert(sizeof(UINT) == 4 && sizeof(COLORREF) == 4 && sizeof(ATOM) == 2, "basic types");
// These carry handles and pointers through messages, such as the CREATESTRUCTA pointer in
// WM_CREATE's LPARAM; a 32-bit type would cut off the upper half in a 64-bit build.
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
                  sizeof(LRESULT) == sizeof(void*) && sizeof(UINT_PTR) == sizeof(void*),
              "pointer-sized types");
// The size checks can't see signedness, yet it decides how a 32-bit value widens: -1 held in an
// int stays -1 as an LPARAM, while 0xFFFFFFFF held in a DWORD becomes 4294967295.
static_assert(std::is_unsigned<DWORD>::value && std::is_unsigned<WPARAM>::value &&
                  std::is_signed<LPARAM>::value && std::is_signed<LONG>::value,
              "signedness");

// Structure layouts of a 64-bit build.
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16, "POINT, RECT");
// BITMAPINFO ends in a colour table declared with one entry, hence 40 + 4 = 44.
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFO) == 44,
              "BITMAPINFO");
// The sizeof(void*) != 8 guard makes a check pass trivially in a 32-bit build, where pointers
// shrink the structure. Here four LONGs and two WORDs take 20 bytes, 4 of padding align the
// pointer, and the pointer brings it to 32.
static_assert(sizeof(void*) != 8 || sizeof(BITMAP) == 32, "BITMAP");
static_assert(offsetof(BITMAP, bmBits) == 24 || sizeof(void*) != 8, "BITMAP");
// Handle 8, message 4 plus 4 of padding, two parameters 16, time 4 and point 8 make 44, rounded up
// to 48 for pointer alignment.
static_assert(sizeof(void*) != 8 || sizeof(MSG) == 48, "MSG");
// Needs no guard: the message field is padded up to pointer size, so wParam sits at 16 with 8-byte
// pointers and at 8 with 4-byte ones.
static_assert(offsetof(MSG, wParam) == 2 * sizeof(void*), "MSG");
// 8 + 4 + 16 + 4 + 4 + 32 = 68, rounded up to 72 because the HDC needs 8-byte alignment.
static_assert(sizeof(void*) != 8 || sizeof(PAINTSTRUCT) == 72, "PAINTSTRUCT");
static_assert(sizeof(void*) != 8 || sizeof(WNDCLASSA) == 72, "WNDCLASSA");
// Four pointers (32), four ints (16), the style padded to 8, two string pointers (16) and the
// extended style padded to 8 give 80.
static_assert(sizeof(void*) != 8 || sizeof(CREATESTRUCTA) == 80, "CREATESTRUCTA");
// The full block is the 136 bytes checked below plus a pointer and two DWORDs. GetOpenFileNameA
// accepts either size in lStructSize.
static_assert(sizeof(void*) != 8 || sizeof(OPENFILENAMEA) == 152, "OPENFILENAMEA");
// The block without the fields of later versions, OPENFILENAME_SIZE_VERSION_400A
// (which the system headers compute in a form that is no constant expression):
// 76 bytes on 32-bit Windows, 136 in a 64-bit build.
static_assert(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) ==
                  (sizeof(void*) == 8 ? 136 : 76),
              "OPENFILENAMEA up to lpTemplateName");
// GetOpenFileNameA writes the chosen filter here. In 64 bits, lStructSize padded to 8, four
// pointers and one DWORD come first: 8 + 32 + 4 = 44.
static_assert(offsetof(OPENFILENAMEA, nFilterIndex) == (sizeof(void*) == 8 ? 44 : 24),
              "OPENFILENAMEA");

// Constants the program and the canvas pass.
static_assert(WM_CREATE == 0x0001 && WM_DESTROY == 0x0002 && WM_PAINT == 0x000F &&
                  WM_CLOSE == 0x0010 && WM_QUIT == 0x0012 && WM_ERASEBKGND == 0x0014 &&
                  WM_COMMAND == 0x0111,
              "messages");
static_assert(CS_VREDRAW == 1 && CS_HREDRAW == 2, "class styles");
// The literal 0x80000000 is unsigned; the cast gives the most negative int, the form the int
// position and size parameters take.
static_assert(WS_OVERLAPPEDWINDOW == 0x00CF0000L && CW_USEDEFAULT == int(0x80000000), "windows");
// MF_STRING is zero, so no bit test can find it: a string item is recognised by the absence of the
// other type flags.
static_assert(MF_STRING == 0 && MF_POPUP == 0x10 && MF_SEPARATOR == 0x800, "menus");
static_assert(GRAY_BRUSH == 2 && SW_SHOWDEFAULT == 10, "stock objects, show commands");
static_assert(BI_RGB == 0 && DIB_RGB_COLORS == 0 && PS_SOLID == 0 && TRANSPARENT == 1, "GDI");
static_assert(OFN_FILEMUSTEXIST == 0x1000 && OFN_HIDEREADONLY == 0x4, "dialog flags");
static_assert(GENERIC_READ == 0x80000000L && GENERIC_WRITE == 0x40000000L && OPEN_EXISTING == 3 &&
                  CREATE_ALWAYS == 2 && FILE_ATTRIBUTE_NORMAL == 0x80,
              "files");

// Signatures.
static_assert(kSame<decltype(&WinMain), int(WINAPI*)(HINSTANCE, HINSTANCE, LPSTR, int)>, "WinMain");
static_assert(kSame<decltype(&RegisterClassA), ATOM(WINAPI*)(const WNDCLASSA*)>, "RegisterClassA");
static_assert(
    kSame<decltype(&CreateWindowExA), HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int,
                                                    int, HWND, HMENU, HINSTANCE, LPVOID)>,
    "CreateWindowExA");
static_assert(kSame<decltype(&CreateMenu), HMENU(WINAPI*)()>, "CreateMenu");
// The third parameter is UINT_PTR because with MF_POPUP it holds a submenu handle instead of a
// command id.
static_assert(kSame<decltype(&AppendMenuA), BOOL(WINAPI*)(HMENU, UINT, UINT_PTR, LPCSTR)>,
              "AppendMenuA");
static_assert(kSame<decltype(&SetMenu), BOOL(WINAPI*)(HWND, HMENU)>, "SetMenu");
static_assert(kSame<decltype(&ShowWindow), BOOL(WINAPI*)(HWND, int)>, "ShowWindow");
static_assert(kSame<decltype(&UpdateWindow), BOOL(WINAPI*)(HWND)>, "UpdateWindow");
// BOOL is an int, and this result has three cases: 0 for WM_QUIT, -1 for an error, nonzero
// otherwise.
static_assert(kSame<decltype(&GetMessageA), BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT)>, "GetMessageA");
static_assert(kSame<decltype(&TranslateMessage), BOOL(WINAPI*)(const MSG*)>, "TranslateMessage");
static_assert(kSame<decltype(&DispatchMessageA), LRESULT(WINAPI*)(const MSG*)>, "DispatchMessageA");
static_assert(kSame<decltype(&DefWindowProcA), LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM)>,
              "DefWindowProcA");
static_assert(kSame<decltype(&DestroyWindow), BOOL(WINAPI*)(HWND)>, "DestroyWindow");
static_assert(kSame<decltype(&PostQuitMessage), void(WINAPI*)(int)>, "PostQuitMessage");
static_assert(kSame<decltype(&LoadIconA), HICON(WINAPI*)(HINSTANCE, LPCSTR)>, "LoadIconA");
static_assert(kSame<decltype(&LoadCursorA), HCURSOR(WINAPI*)(HINSTANCE, LPCSTR)>, "LoadCursorA");
static_assert(kSame<decltype(&GetStockObject), HGDIOBJ(WINAPI*)(int)>, "GetStockObject");
static_assert(kSame<decltype(&BeginPaint), HDC(WINAPI*)(HWND, LPPAINTSTRUCT)>, "BeginPaint");
static_assert(kSame<decltype(&EndPaint), BOOL(WINAPI*)(HWND, const PAINTSTRUCT*)>, "EndPaint");
static_assert(kSame<decltype(&InvalidateRect), BOOL(WINAPI*)(HWND, const RECT*, BOOL)>,
              "InvalidateRect");
static_assert(kSame<decltype(&GetOpenFileNameA), BOOL(WINAPI*)(LPOPENFILENAMEA)>,
              "GetOpenFileNameA");
static_assert(kSame<decltype(&GetDC), HDC(WINAPI*)(HWND)>, "GetDC");
static_assert(kSame<decltype(&ReleaseDC), int(WINAPI*)(HWND, HDC)>, "ReleaseDC");
static_assert(kSame<decltype(&CreateCompatibleDC), HDC(WINAPI*)(HDC)>, "CreateCompatibleDC");
static_assert(kSame<decltype(&DeleteDC), BOOL(WINAPI*)(HDC)>, "DeleteDC");
static_assert(kSame<decltype(&CreateDIBSection),
                    HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD)>,
              "CreateDIBSection");
static_assert(kSame<decltype(&SelectObject), HGDIOBJ(WINAPI*)(HDC, HGDIOBJ)>, "SelectObject");
static_assert(kSame<decltype(&DeleteObject), BOOL(WINAPI*)(HGDIOBJ)>, "DeleteObject");
static_assert(kSame<decltype(&CreateSolidBrush), HBRUSH(WINAPI*)(COLORREF)>, "CreateSolidBrush");
static_assert(kSame<decltype(&FillRect), int(WINAPI*)(HDC, const RECT*, HBRUSH)>, "FillRect");
static_assert(kSame<decltype(&CreatePen), HPEN(WINAPI*)(int, int, COLORREF)>, "CreatePen");
static_assert(kSame<decltype(&MoveToEx), BOOL(WINAPI*)(HDC, int, int, LPPOINT)>, "MoveToEx");
static_assert(kSame<decltype(&LineTo), BOOL(WINAPI*)(HDC, int, int)>, "LineTo");
static_assert(kSame<decltype(&SetTextColor), COLORREF(WINAPI*)(HDC, COLORREF)>, "SetTextColor");
static_assert(kSame<decltype(&SetBkMode), int(WINAPI*)(HDC, int)>, "SetBkMode");
static_assert(kSame<decltype(&TextOutA), BOOL(WINAPI*)(HDC, int, int, LPCSTR, int)>, "TextOutA");
static_assert(kSame<decltype(&lstrlenA), int(WINAPI*)(LPCSTR)>, "lstrlenA");
static_assert(
    kSame<decltype(&SetDIBitsToDevice), int(WINAPI*)(HDC, int, int, DWORD, DWORD, int, int, UINT,
                                                     UINT, const void*, const BITMAPINFO*, UINT)>,
    "SetDIBitsToDevice");
static_assert(kSame<decltype(&SetPixel), COLORREF(WINAPI*)(HDC, int, int, COLORREF)>, "SetPixel");
static_assert(kSame<decltype(&GetObjectA), int(WINAPI*)(HANDLE, int, LPVOID)>, "GetObjectA");
// The BITMAPINFO is writable here, unlike in SetDIBitsToDevice, since GetDIBits can fill in the
// header.
static_assert(
    kSame<decltype(&GetDIBits), int(WINAPI*)(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT)>,
    "GetDIBits");
static_assert(
    kSame<decltype(&CreateFileA),
          HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)>,
    "CreateFileA");
// The result is the low 32 bits of the size; the high half goes through the pointer.
static_assert(kSame<decltype(&GetFileSize), DWORD(WINAPI*)(HANDLE, LPDWORD)>, "GetFileSize");
static_assert(
    kSame<decltype(&ReadFile), BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED)>,
    "ReadFile");
static_assert(
    kSame<decltype(&WriteFile), BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED)>,
    "WriteFile");
static_assert(kSame<decltype(&CloseHandle), BOOL(WINAPI*)(HANDLE)>, "CloseHandle");

}  // namespace
