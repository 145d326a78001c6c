// Menus: bars and pop-ups of string items and separators, and the reading
// of a menu tree that backends use to show it.
#include "win32/user_state.h"

#include <algorithm>
#include <new>
#include <utility>

namespace w32 {
namespace {

// AppendMenuA flags whose item data is not a string; the layer has no such items.
constexpr UINT kMenuBitmap = 0x00000004;
constexpr UINT kMenuOwnerDraw = 0x00000100;

bool Reaches(HMENU from, HMENU target, int depth) {
  if (from == target) return true;
  Menu* m = LookupMenu(from);
  if (m == nullptr || depth > 64) return false;
  for (const MenuItem& item : m->items) {
    if (item.popup && Reaches(item.submenu, target, depth + 1)) return true;
  }
  return false;
}

}  // namespace

// ================================================================ backend.h

int MenuItemCount(HMENU menu) {
  Menu* m = LookupMenu(menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : 0;
}

bool MenuItemAt(HMENU menu, int index, MenuItemInfo* info) {
  Menu* m = LookupMenu(menu);
  if (m == nullptr || info == nullptr || index < 0 || index >= static_cast<int>(m->items.size())) {
    return false;
  }
  const MenuItem& item = m->items[size_t(index)];
  *info = MenuItemInfo{};
  info->separator = item.separator;
  info->popup = item.popup;
  info->id = item.popup ? 0 : item.id;
  info->submenu = item.popup ? item.submenu : nullptr;
  info->textCp932 = item.separator ? nullptr : item.text.c_str();
  return true;
}

}  // namespace w32

using namespace w32;

HMENU WINAPI CreateMenu(void) {
  Menu* m = new (std::nothrow) Menu;
  if (m == nullptr) return nullptr;
  HMENU menu = static_cast<HMENU>(AddHandle(m));
  if (menu != nullptr) TheUserState().menus.push_back(menu);
  return menu;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* m = LookupMenu(hMenu);
  if (m == nullptr) return FALSE;
  if (uFlags & (kMenuBitmap | kMenuOwnerDraw)) return FALSE;
  MenuItem item;
  if (uFlags & MF_SEPARATOR) {
    item.separator = true;
  } else {
    if (lpNewItem == nullptr) return FALSE;
    if (uFlags & MF_POPUP) {
      HMENU submenu = reinterpret_cast<HMENU>(uIDNewItem);
      // A pop-up that contains its parent would make the tree a cycle.
      if (LookupMenu(submenu) == nullptr || Reaches(submenu, hMenu, 0)) return FALSE;
      item.popup = true;
      item.submenu = submenu;
    } else {
      item.id = uIDNewItem;
    }
    try {
      item.text = lpNewItem;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  try {
    m->items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
  Window* w = LookupWindow(hWnd);
  if (w == nullptr) return FALSE;
  if (hMenu != nullptr && LookupMenu(hMenu) == nullptr) return FALSE;
  // The menu that was attached before is not destroyed, as on Win32.
  w->menu = hMenu;
  if (Backend* backend = CurrentBackend()) backend->SetMenuBar(hWnd, hMenu);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd) {
  Window* w = LookupWindow(hWnd);
  return w != nullptr ? w->menu : nullptr;
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  Menu* m = LookupMenu(hMenu);
  if (m == nullptr) return FALSE;
  std::vector<HMENU> submenus;
  for (const MenuItem& item : m->items) {
    if (item.popup) submenus.push_back(item.submenu);
  }
  UserState& s = TheUserState();
  s.menus.erase(std::remove(s.menus.begin(), s.menus.end(), hMenu), s.menus.end());
  RemoveHandle(hMenu);
  // A pop-up shared by two parents is already gone the second time; the
  // handle check makes that harmless.
  for (HMENU submenu : submenus) DestroyMenu(submenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) { return LookupMenu(hMenu) != nullptr ? TRUE : FALSE; }
