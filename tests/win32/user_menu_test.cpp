// Menus and the menu bar.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

TEST_F(UserTest, AppendMenuBuildsTheTreeAndRefusesCycles) {
  HMENU bar = CreateMenu();
  HMENU popup = CreateMenu();
  ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 1, "&Open"));
  ASSERT_TRUE(AppendMenuA(popup, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File"));
  // bar already holds popup, so this link would close the ring bar, popup, bar, and a walk that
  // follows submenus would have no end.
  EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "loop"));
  EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "self"));
  EXPECT_FALSE(AppendMenuA(bar, MF_POPUP, 12345, "not a menu"));
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 3, nullptr));

  // Still 2, the string and the separator: the refused appends left no item behind.
  ASSERT_EQ(w32::MenuItemCount(popup), 2);
  w32::MenuItemInfo item;
  ASSERT_TRUE(w32::MenuItemAt(popup, 0, &item));
  EXPECT_EQ(item.id, 1u);
  EXPECT_STREQ(item.textCp932, "&Open");
  ASSERT_TRUE(w32::MenuItemAt(popup, 1, &item));
  EXPECT_TRUE(item.separator);
  ASSERT_TRUE(w32::MenuItemAt(bar, 0, &item));
  EXPECT_TRUE(item.popup);
  EXPECT_EQ(item.submenu, popup);
  EXPECT_FALSE(w32::MenuItemAt(bar, 1, &item));

  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(popup)) << "submenus go with their menu";
  // Zero shows that both handles were freed, though only bar was destroyed by name.
  EXPECT_EQ(w32::CountHandles(w32::Kind::Menu), 0);
}

TEST_F(UserTest, MenuBarTakesItsHeightFromTheClientArea) {
  ASSERT_NE(Register(0, nullptr), 0);
  HWND window = Create(200, 100);
  RECT before;
  GetClientRect(window, &before);
  m_state.log.clear();
  ASSERT_TRUE(SetMenu(window, CreateMenu()));
  RECT after;
  GetClientRect(window, &after);
  EXPECT_EQ(after.right, before.right);
  // The outer size stays as created, so the bar's height comes off the client's bottom edge, even
  // for a menu with no items. That change of size is why WM_SIZE is the one message logged.
  EXPECT_EQ(after.bottom, before.bottom - kMenuBarHeight);
  ASSERT_EQ(m_state.log.size(), 1u);
  EXPECT_EQ(m_state.log[0].message, static_cast<UINT>(WM_SIZE));
}

}  // namespace
