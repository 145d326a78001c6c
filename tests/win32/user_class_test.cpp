// Window classes and the stock icon and cursor.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

// The refused classes are tried before the good one is registered. noProc shares its name, so
// after that point it could be refused as a duplicate and the missing procedure would go
// unchecked.
TEST_F(UserTest, RegisterClassRefusesBadAndDuplicateClasses) {
  WNDCLASSA good = {};
  good.lpfnWndProc = TestProc;
  good.lpszClassName = kClassName;
  WNDCLASSA noName = good;
  noName.lpszClassName = nullptr;
  WNDCLASSA emptyName = good;
  emptyName.lpszClassName = "";
  WNDCLASSA noProc = good;
  noProc.lpfnWndProc = nullptr;
  WNDCLASSA otherCase = good;
  otherCase.lpszClassName = "TESTWINDOW";

  EXPECT_EQ(RegisterClassA(nullptr), 0);
  EXPECT_EQ(RegisterClassA(&noName), 0);
  EXPECT_EQ(RegisterClassA(&emptyName), 0);
  EXPECT_EQ(RegisterClassA(&noProc), 0);
  ATOM atom = RegisterClassA(&good);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(RegisterClassA(&good), 0);
  EXPECT_EQ(RegisterClassA(&otherCase), 0) << "class names ignore case";

  // The class can be named by its atom as well.
  HWND window = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", 0, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(UserTest, StockIconAndCursorOnly) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_NE(icon, nullptr);
  // Asking twice gives the same handle: the stock icon is shared, not made anew for each caller.
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), icon);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, "named"), nullptr);
  // The address of icon serves as some non-null instance. IDC_ARROW loaded with a null one above,
  // so the instance alone causes this refusal.
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(&icon), IDC_ARROW), nullptr);
}

}  // namespace
