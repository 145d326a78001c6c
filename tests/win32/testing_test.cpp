// The test driver: its reset and its menu picking.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

TEST_F(UserTest, ResetLeavesNothingBehind) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  SetMenu(window, CreateMenu());
  CreateMenu();
  PostQuitMessage(1);
  t::QueueCloseBox();
  m_state.log.clear();
  t::Reset();
  EXPECT_TRUE(m_state.log.empty()) << "no procedure is called by a reset";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Menu), 0);
  EXPECT_EQ(t::PendingSteps(), 0u);
  EXPECT_NE(Register(0, nullptr), 0) << "the class was unregistered";
  // Neither the quit nor the close box survived: the loop has nothing to do.
  t::QueueCallback([] { PostMessageA(nullptr, WM_USER, 0, 0); });
  t::QueueCallback([] { PostQuitMessage(5); });
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
}

// --- The driver's menu picking. ---

class MenuKeysTest : public UserTest {
 protected:
  // File (&F): Open (&O) 1, separator, Exit (&X) 2; View (&V): Zoom (&Z)
  // pop-up with In (&I) 3; Tools with no access key: Run (&R) 4.
  HWND CreateWithMenus() {
    HWND window = CreateShown(0, Gray(), 2, 2);
    HMENU bar = CreateMenu();
    HMENU file = CreateMenu();
    HMENU view = CreateMenu();
    HMENU zoom = CreateMenu();
    HMENU tools = CreateMenu();
    // ファイル（&F）, 開く（&O）, 終了（&X） in code page 932, as the program has them.
    AppendMenuA(file, MF_STRING, 1, "\x8a\x4a\x82\xad\x81\x69&O\x81\x6a");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 2, "\x8f\x49\x97\xb9\x81\x69&X\x81\x6a");
    AppendMenuA(zoom, MF_STRING, 3, "&In");
    AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "&Zoom");
    AppendMenuA(tools, MF_STRING, 4, "&Run");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file),
                "\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x69&F\x81\x6a");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "Tools && more");
    SetMenu(window, bar);
    UpdateWindow(window);
    return window;
  }

  // The WM_COMMAND ids the window received.
  std::vector<WORD> Commands() {
    std::vector<WORD> ids;
    for (const SMessage& m : m_state.log) {
      if (m.message == WM_COMMAND) {
        EXPECT_EQ(HIWORD(m.wParam), 0) << "menu commands carry 0 in the high word";
        ids.push_back(LOWORD(m.wParam));
      }
    }
    return ids;
  }
};

TEST_F(MenuKeysTest, AccessKeysWalkTheMenuTree) {
  struct SCase {
    const char* keys;
    bool accepted;
    std::vector<WORD> commands;
  };
  const SCase cases[] = {
      {"FX", true, {2}},  {"fo", true, {1}}, {"VZI", true, {3}}, {"F", true, {}}, {"FQ", false, {}},
      {"FXO", false, {}}, {"X", false, {}},  {"TR", false, {}},  {"", false, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.keys);
    t::Reset();
    m_state = SProcedureState{};
    CreateWithMenus();
    EXPECT_EQ(t::PressMenuKeys(c.keys), c.accepted);
    Drain();
    EXPECT_EQ(Commands(), c.commands);
  }
}

TEST_F(MenuKeysTest, QueuedActionsRunInOrderWhenIdle) {
  CreateWithMenus();
  t::QueueMenuCommand(4);
  t::QueueMenuKeys("VZI");
  t::QueueMenuCommand(1);
  Drain();
  EXPECT_EQ(Commands(), (std::vector<WORD>{4, 3, 1}));
  EXPECT_FALSE(t::ChooseMenuCommand(99)) << "no such item in the menus";
}

}  // namespace
