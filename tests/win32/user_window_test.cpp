// Windows: creation, showing, sizes and destruction.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

// The handler runs inside CreateWindowExA, so what it stores is the view a procedure has before
// the caller owns a handle. Comparing that stored handle with the returned one proves both name
// the same window.
TEST_F(UserTest, CreateWindowSendsCreateBeforeReturningTheHandle) {
  ASSERT_NE(Register(0, nullptr), 0);
  // The fixture's class is registered by now, so the null result comes from the unknown name and
  // not from an empty class table.
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);

  HWND seenInCreate = nullptr;
  CREATESTRUCTA seen = {};
  RECT clientInCreate = {};
  m_state.handler = [&](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_CREATE) return false;
    seenInCreate = window;
    // The structure is copied by value because lParam points at data that is only good while
    // WM_CREATE is being handled; the checks below read it after creation has returned.
    seen = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
    GetClientRect(window, &clientInCreate);
    *result = 0;
    return true;
  };
  int param = 0;
  HWND window = CreateWindowExA(0, kClassName, "Caption", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 560, 480, nullptr, nullptr, nullptr, &param);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(seenInCreate, window);
  // The address itself is compared: the last argument of CreateWindowExA must arrive unchanged,
  // since programs pass an object pointer through it.
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.cx, 560);
  EXPECT_EQ(seen.cy, 480);
  EXPECT_STREQ(seen.lpszName, "Caption");
  EXPECT_EQ(clientInCreate.right, 560 - kFrameWidth) << "the client size is known in WM_CREATE";
  EXPECT_EQ(clientInCreate.bottom, 480 - kFrameHeight);
  // A window created hidden hears of its size only when it is first shown.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(t::FindTopLevel("Caption"), window);
}

// The core has no backend of its own to fall back on.
TEST_F(UserTest, WithoutABackendNoWindowIsMadeAndNoFileChosen) {
  // With the class registered first, the missing backend is the only thing left that can make
  // creation fail.
  ASSERT_NE(Register(0, nullptr), 0);
  // SetBackend hands back the backend it replaces. It has to be kept and put back below, or the
  // last Create could not succeed.
  w32::Backend* headless = w32::SetBackend(nullptr);
  EXPECT_EQ(Create(100, 100), nullptr);
  EXPECT_TRUE(m_state.log.empty()) << "the procedure hears nothing";
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);

  char path[64] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  // The queued path is an answer waiting for a dialog. Had GetOpenFileNameA shown one, it would
  // have used up the step, and the count of pending steps below would be 0 instead of 1.
  t::QueueOpenPath("/chosen.tsv");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_STREQ(path, "");
  EXPECT_EQ(t::PendingSteps(), 1u) << "no dialog was shown";

  w32::SetBackend(headless);
  EXPECT_NE(Create(100, 100), nullptr);
}

TEST_F(UserTest, CreateReturningMinusOneDestroysTheWindow) {
  ASSERT_NE(Register(0, nullptr), 0);
  // The lambda writes -1 for each message but returns true for WM_CREATE alone, so only there does
  // the value count as the procedure's answer. WM_NCCREATE passes normally, which is why the log
  // goes on to WM_CREATE before the destruction.
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    *result = -1;
    return message == WM_CREATE;
  };
  EXPECT_EQ(Create(100, 100), nullptr);
  EXPECT_EQ(Messages(m_state.log),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);
  EXPECT_EQ(t::TargetWindow(), nullptr);
}

TEST_F(UserTest, DestroyWindowSendsDestroyAndTakesTheMenusWithIt) {
  ASSERT_NE(Register(0, nullptr), 0);
  HWND window = Create(100, 100);
  HMENU bar = CreateMenu();
  HMENU popup = CreateMenu();
  ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 7, "&Seven"));
  // The popup hangs from the bar and the bar from the window, so a single DestroyWindow has to
  // free the whole chain.
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu"));
  ASSERT_TRUE(SetMenu(window, bar));
  EXPECT_EQ(GetMenu(window), bar);
  // Left in the queue on purpose: nothing fetches it before the window is destroyed, and the Drain
  // at the end shows that it is never delivered.
  PostMessageA(window, WM_USER, 0, 0);

  bool aliveDuringDestroy = false;
  m_state.handler = [&](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
    // IsWindow is asked from within the message because the handle must still work while
    // WM_DESTROY is handled and be dead once DestroyWindow returns.
    if (message == WM_DESTROY) aliveDuringDestroy = IsWindow(w);
    return false;
  };
  m_state.log.clear();
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_TRUE(aliveDuringDestroy);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(popup));

  // Every call on the stale handle fails and reaches no procedure.
  m_state.log.clear();
  RECT r;
  PAINTSTRUCT ps;
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_FALSE(UpdateWindow(window));
  EXPECT_FALSE(GetClientRect(window, &r));
  EXPECT_FALSE(SetMenu(window, nullptr));
  EXPECT_EQ(GetMenu(window), nullptr);
  EXPECT_FALSE(InvalidateRect(window, nullptr, TRUE));
  EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(BeginPaint(window, &ps), nullptr);
  EXPECT_TRUE(EndPaint(window, &ps)) << "documented never to fail";
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 1, "x"));
  // The message is built by hand so that DispatchMessageA itself meets the dead handle, without
  // relying on the queue to deliver one.
  MSG stale = {};
  stale.hwnd = window;
  stale.message = WM_USER;
  EXPECT_EQ(DispatchMessageA(&stale), 0);
  EXPECT_TRUE(m_state.log.empty());

  // The message posted to the window went with it.
  Drain();
  EXPECT_TRUE(m_state.log.empty());
}

TEST_F(UserTest, ShowingErasesAtOnceAndGivesTheSizeTheFirstTime) {
  SPaintRecord record;
  // Right and bottom are exclusive, so {1, 1, 3, 2} is the two pixels x = 1 and 2 of row 1, the
  // "gwwg" expected below.
  m_state.handler = PaintWhite(RECT{1, 1, 3, 2}, &record);
  ASSERT_NE(Register(0, Gray()), 0);
  HWND window = Create(4, 3);
  m_state.log.clear();
  // ShowWindow returns whether the window was visible before, so FALSE here means "was hidden" and
  // not "failed".
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND, WM_SIZE}));
  ExpectPixels(window, {"gggg", "gggg", "gggg"});

  m_state.log.clear();
  ASSERT_TRUE(UpdateWindow(window));
  // Showing has already erased the background, so the update brings WM_PAINT with no second
  // WM_ERASEBKGND. The whole 4 x 3 client is still due for painting, as rcPaint shows.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_PAINT}));
  EXPECT_FALSE(record.fErase) << "the class brush erased";
  EXPECT_EQ(record.rcPaint.right, 4);
  EXPECT_EQ(record.rcPaint.bottom, 3);
  ExpectPixels(window, {"gggg", "gwwg", "gggg"});

  // Shown again after hiding: erased again, with no size this time.
  ShowWindow(window, SW_HIDE);
  m_state.log.clear();
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND}));
}

TEST_F(UserTest, ResizeInvalidatesByClassStyle) {
  // Client 4 x 2 painted gray with a white top-left pixel, then resized.
  struct SCase {
    const char* name;
    UINT style;
    int width;
    int height;
    int paints;  // how many WM_PAINTs the resize brings
    std::vector<std::string> expected;
  };
  // In the pictures w is white, g gray and c a covered pixel the resize kept. Going from 4 to 5
  // wide without styles invalidates only column 4, giving "wcccg"; with the redraw styles the
  // whole client is erased and painted, giving "wgggg". Growing taller leaves the width alone, so
  // CS_HREDRAW has no effect there. Shrinking without styles uncovers nothing and brings no paint.
  const SCase cases[] = {
      {"wider, redraw styles", CS_HREDRAW | CS_VREDRAW, 5, 2, 1, {"wgggg", "ggggg"}},
      {"wider, no styles", 0, 5, 2, 1, {"wcccg", "gcccg"}},
      {"taller, horizontal style only", CS_HREDRAW, 4, 3, 1, {"wccc", "gccc", "gggg"}},
      {"narrower, no styles", 0, 3, 2, 0, {"wcc", "gcc"}},
      {"narrower, redraw styles", CS_HREDRAW | CS_VREDRAW, 3, 2, 1, {"wgg", "ggg"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own class style, so the state of the previous case is dropped before the
    // class is registered again.
    t::Reset();
    m_state = SProcedureState{};
    SPaintRecord record;
    m_state.handler = PaintWhite(RECT{0, 0, 1, 1}, &record);
    HWND window = CreateShown(c.style, Gray(), 4, 2);
    UpdateWindow(window);
    // Marks columns 1 to 3 after the first paint, so that kept pixels can be told from repainted
    // ones. Column 0 keeps its white and gray.
    t::Cover(RECT{1, 0, 4, 2});
    // Forgets the paint that came from showing the window; only those caused by the resize are
    // counted.
    record.count = 0;
    ASSERT_TRUE(t::ResizeClient(c.width, c.height));
    UpdateWindow(window);
    EXPECT_EQ(record.count, c.paints);
    ExpectPixels(window, c.expected);
  }
}

TEST_F(UserTest, ResizeKeepsWhatFitsAndErasesTheNewPartsAtOnce) {
  HWND window = CreateCovered(2, 2);
  // A procedure that does not paint: the pixels stay as the resize left them.
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    *result = 0;
    // WM_PAINT is swallowed without a BeginPaint, so the gray in the new row and column can only
    // come from the resize itself.
    return message == WM_PAINT;
  };
  m_state.log.clear();
  ASSERT_TRUE(t::ResizeClient(3, 3));
  ExpectPixels(window, {"ccg", "ccg", "ggg"});
  // The background is erased before the window hears of its new size.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_ERASEBKGND, WM_SIZE}));
}

TEST_F(UserTest, CloseBoxGoesThroughTheDefaultHandlingToDestroy) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_DESTROY) return false;
    // PostQuitMessage makes GetMessageA return 0 and puts the exit code 3 in msg.wParam. Without
    // it the loop would not end.
    PostQuitMessage(3);
    *result = 0;
    return true;
  };
  t::QueueCloseBox();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(IsWindow(window));
  std::vector<UINT> messages = Messages(m_state.log);
  std::vector<UINT> expectedTail = {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY};
  // Must be an ASSERT: with fewer than four messages, end() - 4 below would point before the start
  // of the vector. The log still holds the messages of creation and showing, hence the look at the
  // tail alone.
  ASSERT_GE(messages.size(), expectedTail.size());
  EXPECT_EQ(std::vector<UINT>(messages.end() - 4, messages.end()), expectedTail);
}

TEST_F(UserTest, DefaultCloseDestroysAndOtherMessagesGiveZero) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  EXPECT_EQ(DefWindowProcA(window, WM_USER, 1, 2), 0);
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
