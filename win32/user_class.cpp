// Window classes, and the stock icon and cursor that a class names.
#include "win32/user_state.h"

#include <cstring>
#include <new>
#include <utility>

#include "win32/cp932.h"

namespace w32 {
namespace {

constexpr UINT_PTR kIdiApplication = 32512;
constexpr UINT_PTR kIdcArrow = 32512;

struct StockResource : Object {
  explicit StockResource(Kind k) : Object(k) { stock = true; }
};

// The system's resource with this integer id, made on first use and kept
// in *loaded; null for an instance's resource or another id.
template <typename Handle>
Handle LoadStock(HINSTANCE instance, LPCSTR name, UINT_PTR id, Kind kind, Handle* loaded) {
  if (instance != nullptr || !IsIntResource(name) || reinterpret_cast<uintptr_t>(name) != id) {
    return nullptr;
  }
  if (*loaded == nullptr) {
    *loaded = static_cast<Handle>(AddHandle(new (std::nothrow) StockResource(kind)));
  }
  return *loaded;
}

// Class names compare without regard to ASCII case, as on Win32.
bool SameClassName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (cp932::AsciiLower(a[i]) != cp932::AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

WindowClass* FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (WindowClass& c : TheUserState().classes) {
    if (IsIntResource(name)) {
      if (c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return &c;
    } else if (SameClassName(c.name, name)) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace w32

using namespace w32;

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr) return 0;
  LPCSTR name = lpWndClass->lpszClassName;
  if (name == nullptr || IsIntResource(name) || name[0] == '\0') return 0;
  UserState& s = TheUserState();
  if (FindClass(name) != nullptr || s.nextAtom == 0) return 0;
  WindowClass c;
  try {
    c.name = name;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  c.atom = s.nextAtom;
  c.wc = *lpWndClass;
  c.wc.lpszClassName = nullptr;  // the caller's storage may not outlive the call
  c.wc.lpszMenuName = nullptr;
  s.classes.push_back(std::move(c));
  s.nextAtom = static_cast<ATOM>(s.nextAtom == 0xFFFF ? 0 : s.nextAtom + 1);
  return s.classes.back().atom;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  // Only the system's stock icons exist; the program has no resources.
  return LoadStock(hInstance, lpIconName, kIdiApplication, Kind::Icon,
                   &TheUserState().applicationIcon);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  return LoadStock(hInstance, lpCursorName, kIdcArrow, Kind::Cursor, &TheUserState().arrowCursor);
}
