// The message queue and the message loop.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

TEST_F(UserTest, GetMessageGivesPostedThenQuitThenPaint) {
  HWND window = CreateShown(0, Gray(), 4, 3);
  PostMessageA(window, WM_USER + 1, 0, 0);
  PostMessageA(window, WM_USER + 2, 0, 0);
  PostQuitMessage(7);

  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.hwnd, window);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);

  // The window was shown, so it needs its first paint; dispatching it
  // reaches the default handling, which validates.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_FALSE(TranslateMessage(&msg));
  DispatchMessageA(&msg);
  ExpectPixels(window, {"gggg", "gggg", "gggg"});
  PostQuitMessage(0);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "no second paint after validation";
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}

// The dying statement runs in a forked child rather than in the test
// program started again, which an emulator such as qemu-user cannot do; the
// headless backend starts no threads that a fork would leave behind.
using UserDeathTest = UserTest;

TEST_F(UserDeathTest, MessageLoopWithNothingToComeAborts) {
  GTEST_FLAG_SET(death_test_style, "fast");
  CreateShown(0, Gray(), 2, 2);
  EXPECT_DEATH(
      {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
      },
      "the test script has no step left.*none can ever arrive");
}

TEST_F(UserDeathTest, MessageLoopWithoutABackendAborts) {
  GTEST_FLAG_SET(death_test_style, "fast");
  w32::SetBackend(nullptr);
  EXPECT_DEATH(
      {
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
      },
      "no backend is installed");
}

}  // namespace
