/*
 * Drives window classes, windows, menus, the message loop, painting and resizing through Win32
 * calls, and judges them by the messages a window procedure received and the pixels left in the
 * client area. TestProc logs each message into the state that the global pointer names, offers it
 * to the test's handler, and passes it to DefWindowProcA if the handler declines. The fixture
 * points that global at its own state and resets the w32 layer before and after each test, since
 * classes, handles and queued steps outlive a single call. A typical test creates a window, clears
 * the log, performs one action and compares log and pixels. The last tests use a window with a
 * full menu tree to check how access keys pick commands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/sketch.h"
#include "win32/backend.h"
#include "win32/handles.h"
#include "win32/frame_metrics.h"
#include "win32/testing.h"
#include "win32/win32.h"

namespace {

namespace testing = w32::testing;
using w32::kFrameHeight;
using w32::kFrameWidth;
using w32::kMenuBarHeight;

constexpr char kClassName[] = "TestWindow";
// This has to equal the colour of the stock GRAY_BRUSH, which the tests use as class brush. Its
// three bytes are the same, as are those of white, so the order of the colour channels does not
// matter in comparisons.
constexpr uint32_t kGray = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;

// lParam is left out on purpose of the comparison: for messages such as WM_CREATE it is a pointer
// that is good only during the call. A test that needs it reads it in its handler.
struct SMessage {
  UINT message;
  WPARAM wParam;
};

// What the test window procedure saw, and what a test wants it to do.
struct SProcedureState {
  // Holds handled and unhandled messages alike, in the order the procedure was entered.
  std::vector<SMessage> log;
  // Called before the default handling; returning true means handled, with
  // *result as the procedure's result.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;
};
// A window procedure has no parameter for test data, so it finds the current test's state here.
// Null between tests, when TestProc falls through to the default handling.
SProcedureState* procedure = nullptr;

// The message is logged before it is handled. One sent from within the handling therefore stands
// after the one that caused it, as WM_ERASEBKGND does after WM_PAINT when BeginPaint erases.
LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure != nullptr) {
    procedure->log.push_back(SMessage{message, wParam});
    LRESULT result = 0;
    // result counts only when the handler returns true. A handler may thus write *result first and
    // decide afterwards whether the message is its own.
    if (procedure->handler && procedure->handler(window, message, wParam, lParam, &result))
      return result;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Drops wParam so that a whole log can be compared with a plain list of message numbers, order and
// repeats included.
std::vector<UINT> Messages(const std::vector<SMessage>& log) {
  std::vector<UINT> messages;
  for (const SMessage& m : log) messages.push_back(m.message);
  return messages;
}

// WM_PAINT that fills `paintArea` with white through BeginPaint's DC and
// remembers what BeginPaint reported.
struct SPaintRecord {
  int count = 0;
  // TRUE means that the background was still not erased when BeginPaint returned.
  BOOL fErase = FALSE;
  RECT rcPaint = {};
};

// Builds a handler for SProcedureState. The rectangle is copied into it but record is kept as a
// pointer, so the caller's record must outlive every message the handler may receive.
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> PaintWhite(RECT paintArea,
                                                                     SPaintRecord* record) {
  return [=](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
    // Declining the rest leaves erasing, sizing and destruction to the default handling, whose
    // effects the tests look at.
    if (message != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    FillRect(dc, &paintArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // BeginPaint and EndPaint bracket the drawing even if paintArea is empty. BeginPaint is what
    // validates the update region; a handler that skipped it would leave the window still needing
    // a paint.
    EndPaint(window, &ps);
    ++record->count;
    record->fErase = ps.fErase;
    record->rcPaint = ps.rcPaint;
    *result = 0;
    return true;
  };
}

// Each test gets a fresh object and with it an empty log and no handler. The helpers build on each
// other: Register and Create feed CreateShown, which feeds CreateCovered.
class UserTest : public ::testing::Test {
 protected:
  // The reset comes first so that nothing an earlier test left can write into this test's log.
  void SetUp() override {
    testing::Reset();
    procedure = &m_state;
  }
  void TearDown() override {
    testing::Reset();
    // m_state dies with the fixture, so the global must not keep pointing at it.
    procedure = nullptr;
  }

  // Every call uses the same class name, so a second call in one test gives 0 unless a reset lies
  // between. A null brush makes a class that does not erase its background.
  ATOM Register(UINT style, HBRUSH brush) {
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = TestProc;
    wc.hbrBackground = brush;
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
  }

  // A window whose client area is width x height (no menu bar).
  HWND Create(int width, int height) {
    // CreateWindowExA takes the outer size, so the frame is added to the wanted client size. A
    // menu set later takes its height out of that client area, as the outer size does not grow.
    return CreateWindowExA(0, kClassName, "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, width + kFrameWidth, height + kFrameHeight, nullptr,
                           nullptr, nullptr, nullptr);
  }

  HWND CreateShown(UINT style, HBRUSH brush, int width, int height) {
    // Failures are recorded with EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns a handle.
    EXPECT_NE(Register(style, brush), 0);
    HWND window = Create(width, height);
    EXPECT_NE(window, nullptr);
    // Showing erases the client area but leaves WM_PAINT pending; a test that wants a quiet window
    // calls UpdateWindow next.
    ShowWindow(window, SW_SHOW);
    return window;
  }

  // A gray window, shown and painted, then covered whole: every pixel the
  // test sees afterwards was drawn again.
  HWND CreateCovered(int width, int height) {
    HWND window = CreateShown(0, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), width, height);
    // Uses up the first paint. Otherwise it would still be pending and mix with the one the test
    // provokes.
    UpdateWindow(window);
    testing::Cover(RECT{0, 0, width, height});
    return window;
  }

  // Runs the message loop until it has nothing left to do, without waiting.
  void Drain() {
    // Steps run in the order they were queued, so this quit comes after those already waiting.
    // Without it GetMessageA would abort the program once no message could come any more.
    testing::QueueCallback([] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  SProcedureState m_state;
};

// A stock brush belongs to the system, so no test deletes it.
HBRUSH Gray() { return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)); }

// Compares the client area with a sketch, one string per row: '.' black,
// 'g' gray, 'w' white, 'c' covered. Reports the first differing pixel.
void ExpectPixels(HWND window, const sketch::Sketch& picture) {
  testing::Framebuffer fb;
  // The ASSERT leaves only this helper, not the test that called it, so the caller's later checks
  // still run after a failed read.
  ASSERT_TRUE(testing::ReadFramebuffer(window, &fb));
  EXPECT_TRUE(sketch::MatchesSketch(
      fb.width, fb.height, [&](int x, int y) { return fb.At(x, y); }, picture,
      {{'.', 0}, {'g', kGray}, {'w', kWhite}, {'c', testing::kCoveredPixel}}));
}

// The bad classes are copies of the good one with a single field changed, so each refusal has one
// possible cause. They go first because a class refused for its contents must not be mistaken for
// a duplicate.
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
  HWND window = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", 0, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  // The atom goes in where a class name is expected, packed by MAKEINTRESOURCEA into the pointer's
  // low word.
  EXPECT_TRUE(IsWindow(window));
}

// Checks what the procedure can rely on during WM_CREATE: the handle, the creation parameters and
// the client size are all there before CreateWindowExA returns.
TEST_F(UserTest, CreateWindowSendsCreateBeforeReturningTheHandle) {
  ASSERT_NE(Register(0, nullptr), 0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);

  HWND seenInCreate = nullptr;
  CREATESTRUCTA seen = {};
  RECT clientInCreate = {};
  m_state.handler = [&](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_CREATE) return false;
    seenInCreate = window;
    // The structure is copied out because lParam points at it only while the message is being
    // handled.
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
  // The last argument of CreateWindowExA arrives as the same pointer, which is how a program hands
  // its own data to WM_CREATE.
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.cx, 560);
  EXPECT_EQ(seen.cy, 480);
  EXPECT_STREQ(seen.lpszName, "Caption");
  EXPECT_EQ(clientInCreate.right, 560 - kFrameWidth) << "the client size is known in WM_CREATE";
  EXPECT_EQ(clientInCreate.bottom, 480 - kFrameHeight);
  // A window created hidden hears of its size only when it is first shown.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(testing::FindTopLevel("Caption"), window);
}

// The core has no backend of its own to fall back on.
TEST_F(UserTest, WithoutABackendNoWindowIsMadeAndNoFileChosen) {
  ASSERT_NE(Register(0, nullptr), 0);
  // SetBackend returns the backend it replaces, kept here so that it can be put back below.
  w32::Backend* headless = w32::SetBackend(nullptr);
  EXPECT_EQ(Create(100, 100), nullptr);
  EXPECT_TRUE(m_state.log.empty()) << "the procedure hears nothing";
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);

  char path[64] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  // The queued answer acts as a probe: had a dialog been shown, it would have taken this step, so
  // one step still pending proves that none was.
  testing::QueueOpenPath("/chosen.tsv");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_STREQ(path, "");
  EXPECT_EQ(testing::PendingSteps(), 1u) << "no dialog was shown";

  w32::SetBackend(headless);
  // The class registered before the swap is still known, so only the missing backend stood in the
  // way.
  EXPECT_NE(Create(100, 100), nullptr);
}

TEST_F(UserTest, CreateReturningMinusOneDestroysTheWindow) {
  ASSERT_NE(Register(0, nullptr), 0);
  // *result is set to -1 for every message, but it takes effect for WM_CREATE alone, where the
  // handler returns true.
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    *result = -1;
    return message == WM_CREATE;
  };
  EXPECT_EQ(Create(100, 100), nullptr);
  // WM_CREATE has run, so the procedure gets the destroy messages as well and can release what it
  // had set up.
  EXPECT_EQ(Messages(m_state.log),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);
  // The failed window must not stay behind as the one the driver's actions go to.
  EXPECT_EQ(testing::TargetWindow(), nullptr);
}

TEST_F(UserTest, DestroyWindowSendsDestroyAndTakesTheMenusWithIt) {
  ASSERT_NE(Register(0, nullptr), 0);
  HWND window = Create(100, 100);
  HMENU bar = CreateMenu();
  HMENU popup = CreateMenu();
  ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 7, "&Seven"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu"));
  ASSERT_TRUE(SetMenu(window, bar));
  EXPECT_EQ(GetMenu(window), bar);
  // Left undelivered on purpose: the end of the test checks that destroying the window removes it
  // from the queue.
  PostMessageA(window, WM_USER, 0, 0);

  bool aliveDuringDestroy = false;
  m_state.handler = [&](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
    // Returning false afterwards lets the default handling go on; the handler only observes that
    // the handle is still valid in WM_DESTROY.
    if (message == WM_DESTROY) aliveDuringDestroy = IsWindow(w);
    return false;
  };
  m_state.log.clear();
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_TRUE(aliveDuringDestroy);
  EXPECT_FALSE(IsWindow(window));
  // bar goes because it was set on the window, and popup because it hangs under bar. A program
  // must not destroy either one again.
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
  // On a live window WM_CLOSE would destroy it; on a stale handle the default handling just gives
  // 0.
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 1, "x"));
  // A message built by hand can carry a dead handle past the queue, so DispatchMessageA has to
  // check the window itself.
  MSG stale = {};
  stale.hwnd = window;
  stale.message = WM_USER;
  EXPECT_EQ(DispatchMessageA(&stale), 0);
  EXPECT_TRUE(m_state.log.empty());

  // The message posted to the window went with it.
  Drain();
  EXPECT_TRUE(m_state.log.empty());
}

// Popups are linked by handle, so an append must check that the handle is a menu and that the new
// link does not lead back to the menu being extended. The separator may have null text, a string
// item may not.
TEST_F(UserTest, AppendMenuBuildsTheTreeAndRefusesCycles) {
  HMENU bar = CreateMenu();
  HMENU popup = CreateMenu();
  ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 1, "&Open"));
  ASSERT_TRUE(AppendMenuA(popup, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File"));
  EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "loop"));
  EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "self"));
  EXPECT_FALSE(AppendMenuA(bar, MF_POPUP, 12345, "not a menu"));
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 3, nullptr));

  // The refused appends to popup must leave its two items untouched.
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
  // Index 1 is one past the only item, as the refused appends to bar added nothing.
  EXPECT_FALSE(w32::MenuItemAt(bar, 1, &item));

  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(popup)) << "submenus go with their menu";
  // Counting handles catches a leak that checking the two known handles could miss.
  EXPECT_EQ(w32::CountHandles(w32::Kind::Menu), 0);
}

// For Create(200, 100) the client ends at 100 - kMenuBarHeight once the menu is set, while the
// width stays 200.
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
  EXPECT_EQ(after.bottom, before.bottom - kMenuBarHeight);
  // Stops the test before log[0] is read if no message came.
  ASSERT_EQ(m_state.log.size(), 1u);
  EXPECT_EQ(m_state.log[0].message, static_cast<UINT>(WM_SIZE));
}

// The order is by kind, not by time: the window needed painting before anything was posted, yet
// WM_PAINT comes last.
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
  // WM_QUIT makes GetMessageA return zero but still fills msg, so the exit code 7 can be read from
  // wParam.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);

  // The window was shown, so it needs its first paint; dispatching it
  // reaches the default handling, which validates.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, window);
  // Only key messages are translated, and WM_PAINT is not one.
  EXPECT_FALSE(TranslateMessage(&msg));
  DispatchMessageA(&msg);
  ExpectPixels(window, {"gggg", "gggg", "gggg"});
  PostQuitMessage(0);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "no second paint after validation";
  // The error value is -1, not 0, so a loop that tests only for nonzero would take it for a
  // message.
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}

// The first WM_SIZE is held back until the window is shown, and the erase happens inside
// ShowWindow without waiting for WM_PAINT.
TEST_F(UserTest, ShowingErasesAtOnceAndGivesTheSizeTheFirstTime) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{1, 1, 3, 2}, &record);
  ASSERT_NE(Register(0, Gray()), 0);
  HWND window = Create(4, 3);
  m_state.log.clear();
  // The return value tells whether the window was visible before, so FALSE here is no failure.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND, WM_SIZE}));
  ExpectPixels(window, {"gggg", "gggg", "gggg"});

  m_state.log.clear();
  ASSERT_TRUE(UpdateWindow(window));
  // No WM_ERASEBKGND this time, since showing has already erased and BeginPaint finds nothing
  // owed.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_PAINT}));
  EXPECT_FALSE(record.fErase) << "the class brush erased";
  EXPECT_EQ(record.rcPaint.right, 4);
  EXPECT_EQ(record.rcPaint.bottom, 3);
  ExpectPixels(window, {"gggg",
                        "gwwg",
                        "gggg"});

  // Shown again after hiding: erased again, with no size this time.
  ShowWindow(window, SW_HIDE);
  m_state.log.clear();
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND}));
}

// Here the erase is still owed when the paint starts, so BeginPaint sends it. It has to come
// before the fill, or the gray would wipe out the white pixels.
TEST_F(UserTest, PaintErasesWithTheClassBrushFirst) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{1, 1, 3, 2}, &record);
  HWND window = CreateCovered(4, 3);
  ASSERT_TRUE(InvalidateRect(window, nullptr, TRUE));
  m_state.log.clear();
  // The paint made by CreateCovered went through the same handler and was counted.
  record.count = 0;
  ASSERT_TRUE(UpdateWindow(window));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_EQ(record.count, 1);
  EXPECT_FALSE(record.fErase) << "the class brush erased";
  EXPECT_EQ(record.rcPaint.right, 4);
  EXPECT_EQ(record.rcPaint.bottom, 3);
  ExpectPixels(window, {"gggg",
                        "gwwg",
                        "gggg"});
  m_state.log.clear();
  UpdateWindow(window);
  EXPECT_TRUE(m_state.log.empty()) << "nothing left to paint";
}

// fErase stays TRUE only because nobody erased. Of the 2 x 2 client the handler paints pixel (0,
// 0) white and the others keep the black they started with.
TEST_F(UserTest, PaintWithoutClassBrushLeavesTheEraseToTheProcedure) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 1, 1}, &record);
  HWND window = CreateShown(0, nullptr, 2, 2);
  UpdateWindow(window);
  EXPECT_TRUE(record.fErase);
  ExpectPixels(window, {"w.", ".."});
}

// Covered pixels act as a marker: any c left after the paint was not touched by an erase or by
// drawing.
TEST_F(UserTest, InvalidateWithoutEraseKeepsThePixelsUnderThePaint) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 2, 1}, &record);
  HWND window = CreateCovered(4, 2);

  m_state.log.clear();
  ASSERT_TRUE(InvalidateRect(window, nullptr, FALSE));
  UpdateWindow(window);
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_PAINT}));
  EXPECT_FALSE(record.fErase);
  ExpectPixels(window, {"wwcc", "cccc"});

  // Once asked for, the erase stays asked for until the paint.
  testing::Cover(RECT{0, 0, 4, 2});
  InvalidateRect(window, nullptr, TRUE);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  ExpectPixels(window, {"wwgg", "gggg"});
}

// The two rectangles do not touch, which sets the region apart from its bounding box. The handler
// tries to fill all 4 x 3 pixels, but only column 0 and the pixel at (3, 2) turn white.
TEST_F(UserTest, PaintReachesOnlyTheUpdateRegion) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 4, 3}, &record);
  HWND window = CreateCovered(4, 3);

  RECT left = {0, 0, 1, 3};
  RECT corner = {3, 2, 4, 3};
  InvalidateRect(window, &left, FALSE);
  InvalidateRect(window, &corner, TRUE);
  UpdateWindow(window);
  EXPECT_EQ(record.rcPaint.left, 0);
  EXPECT_EQ(record.rcPaint.right, 4);
  ExpectPixels(window, {"wccc",
                        "wccc",
                        "wccw"});
}

// The inner paint must neither end the outer one nor take over its DC. Pixel 0 is drawn by the
// inner paint, pixel 3 by the outer one, and 1 and 2 stay gray.
TEST_F(UserTest, APaintStillOpenDrawsIntoTheWindowAfterANestedPaintEnds) {
  HWND window = CreateShown(0, Gray(), 4, 1);
  UpdateWindow(window);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

  InvalidateRect(window, nullptr, FALSE);
  PAINTSTRUCT outer;
  HDC outerDC = BeginPaint(window, &outer);
  ASSERT_NE(outerDC, nullptr);
  // A second paint of part of the window, begun and ended inside the first.
  RECT part = {0, 0, 1, 1};
  InvalidateRect(window, &part, FALSE);
  PAINTSTRUCT inner;
  HDC innerDC = BeginPaint(window, &inner);
  ASSERT_NE(innerDC, nullptr);
  FillRect(innerDC, &part, white);
  EndPaint(window, &inner);

  RECT last = {3, 0, 4, 1};
  EXPECT_NE(FillRect(outerDC, &last, white), 0);
  EndPaint(window, &outer);
  ExpectPixels(window, {"wggw"});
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
  // The old columns 1 to 3 are covered before the resize. Growing to 5 x 2 without styles repaints
  // only the new column 4, hence wcccg; with CS_HREDRAW the width change invalidates everything
  // and no c is left. In the taller case the width stays 4, so CS_HREDRAW has no effect and only
  // the new row is erased. Shrinking without styles uncovers nothing and brings no paint.
  const SCase cases[] = {
      {"wider, redraw styles", CS_HREDRAW | CS_VREDRAW, 5, 2, 1, {"wgggg", "ggggg"}},
      {"wider, no styles", 0, 5, 2, 1, {"wcccg", "gcccg"}},
      {"taller, horizontal style only", CS_HREDRAW, 4, 3, 1, {"wccc", "gccc", "gggg"}},
      {"narrower, no styles", 0, 3, 2, 0, {"wcc", "gcc"}},
      {"narrower, redraw styles", CS_HREDRAW | CS_VREDRAW, 3, 2, 1, {"wgg", "ggg"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case registers the same class name with another style, which works only after a reset
    // has removed the class.
    testing::Reset();
    // Assigning keeps the address of m_state, so the global pointer set in SetUp stays right. It
    // also drops the handler that points at the previous round's record.
    m_state = SProcedureState{};
    SPaintRecord record;
    m_state.handler = PaintWhite(RECT{0, 0, 1, 1}, &record);
    HWND window = CreateShown(c.style, Gray(), 4, 2);
    UpdateWindow(window);
    // Column 0 stays uncovered so that the white pixel of the first paint shows up in each
    // expected picture.
    testing::Cover(RECT{1, 0, 4, 2});
    // Forgets the first paint, so that count matches what the resize alone brings.
    record.count = 0;
    ASSERT_TRUE(testing::ResizeClient(c.width, c.height));
    UpdateWindow(window);
    EXPECT_EQ(record.count, c.paints);
    ExpectPixels(window, c.expected);
  }
}

// Growing from 2 x 2 to 3 x 3 keeps the four covered pixels and erases the new column and row to
// gray, before any WM_PAINT is handled.
TEST_F(UserTest, ResizeKeepsWhatFitsAndErasesTheNewPartsAtOnce) {
  HWND window = CreateCovered(2, 2);
  // A procedure that does not paint: the pixels stay as the resize left them.
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    *result = 0;
    return message == WM_PAINT;
  };
  m_state.log.clear();
  ASSERT_TRUE(testing::ResizeClient(3, 3));
  ExpectPixels(window, {"ccg", "ccg", "ggg"});
  // The background is erased before the window hears of its new size.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_ERASEBKGND, WM_SIZE}));
}

// The handler's rectangle is empty, so the gray can only come from the erase made inside
// InvalidateRect. The WM_PAINT that follows has no erase left to report.
TEST_F(UserTest, InvalidatingEveryWindowErasesThemAtOnce) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 0, 0}, &record);
  HWND window = CreateCovered(2, 1);
  m_state.log.clear();
  // Null stands for every window; the erase comes whether asked for or not.
  ASSERT_TRUE(InvalidateRect(nullptr, nullptr, FALSE));
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_ERASEBKGND}));
  ExpectPixels(window, {"gg"});
  UpdateWindow(window);
  EXPECT_FALSE(record.fErase);
}

TEST_F(UserTest, AnInvertedRectangleInvalidatesTheAreaBetweenItsCorners) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 4, 3}, &record);
  HWND window = CreateCovered(4, 3);
  // Left 3 and right 1 are swapped, as are top 2 and bottom 1, so the area becomes {1, 1, 3, 2}:
  // two pixels in row 1.
  RECT inverted = {3, 2, 1, 1};
  ASSERT_TRUE(InvalidateRect(window, &inverted, FALSE));
  UpdateWindow(window);
  EXPECT_EQ(record.rcPaint.left, 1);
  EXPECT_EQ(record.rcPaint.top, 1);
  EXPECT_EQ(record.rcPaint.right, 3);
  EXPECT_EQ(record.rcPaint.bottom, 2);
  ExpectPixels(window, {"cccc",
                        "cwwc",
                        "cccc"});
}

// The click arrives as WM_SYSCOMMAND, whose default handling leads to WM_CLOSE, whose default
// handling destroys the window. The program adds only the quit in WM_DESTROY; without that the
// loop would not end.
TEST_F(UserTest, CloseBoxGoesThroughTheDefaultHandlingToDestroy) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  m_state.handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_DESTROY) return false;
    PostQuitMessage(3);
    *result = 0;
    return true;
  };
  testing::QueueCloseBox();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  // After the loop msg still holds WM_QUIT, and its wParam is the code given to PostQuitMessage.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(IsWindow(window));
  std::vector<UINT> messages = Messages(m_state.log);
  std::vector<UINT> expectedTail = {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY};
  // Guards the subtraction below, as end() - 4 is undefined for a shorter log. Only the tail is
  // compared because showing and painting are logged first.
  ASSERT_GE(messages.size(), expectedTail.size());
  EXPECT_EQ(std::vector<UINT>(messages.end() - 4, messages.end()), expectedTail);
}

TEST_F(UserTest, DefaultCloseDestroysAndOtherMessagesGiveZero) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  EXPECT_EQ(DefWindowProcA(window, WM_USER, 1, 2), 0);
  // WM_CLOSE also gives 0, so the return value does not tell that the window is gone; IsWindow
  // does.
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(UserTest, WindowDCDrawsIntoTheClientFramebuffer) {
  HWND window = CreateShown(0, Gray(), 3, 1);
  // With the first paint done, the whole client is gray and nothing is pending that could draw
  // over the white pixel.
  UpdateWindow(window);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  RECT r = {1, 0, 2, 1};
  EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  ReleaseDC(window, dc);
  ExpectPixels(window, {"gwg"});
}

TEST_F(UserTest, StockIconAndCursorOnly) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), icon);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, "named"), nullptr);
  // The arrow id is a good one, so the non-null instance must be what is refused.
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(&icon), IDC_ARROW), nullptr);
}

TEST_F(UserTest, ResetLeavesNothingBehind) {
  HWND window = CreateShown(0, Gray(), 2, 2);
  SetMenu(window, CreateMenu());
  // This menu belongs to no window, so the reset has to find it by itself and not through a
  // window's menu bar.
  CreateMenu();
  PostQuitMessage(1);
  testing::QueueCloseBox();
  m_state.log.clear();
  testing::Reset();
  EXPECT_TRUE(m_state.log.empty()) << "no procedure is called by a reset";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(w32::CountHandles(w32::Kind::Window), 0);
  EXPECT_EQ(w32::CountHandles(w32::Kind::Menu), 0);
  EXPECT_EQ(testing::PendingSteps(), 0u);
  // Registering the same name twice gives 0, so success here shows that the old class is gone.
  EXPECT_NE(Register(0, nullptr), 0) << "the class was unregistered";
  // Neither the quit nor the close box survived: the loop has nothing to do.
  testing::QueueCallback([] { PostMessageA(nullptr, WM_USER, 0, 0); });
  // The steps run one after the other: WM_USER is delivered first, then the quit. A quit surviving
  // from before the reset would end the first GetMessageA with code 1 instead.
  testing::QueueCallback([] { PostQuitMessage(5); });
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
}

// The dying statement runs in a forked child rather than in the test
// program started again, which an emulator such as qemu-user cannot do; the
// headless backend starts no threads that a fork would leave behind.
using UserDeathTest = UserTest;

// The loop takes the one pending paint, and after that no message, paint or queued step remains.
// Aborting with a message is what keeps such a test from hanging.
TEST_F(UserDeathTest, MessageLoopWithNothingToComeAborts) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // Created before the dying statement; the forked child starts with a copy of this window.
  CreateShown(0, Gray(), 2, 2);
  EXPECT_DEATH(
      {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
      },
      "none can ever arrive");
}

// Needs no window: the missing backend is enough to stop GetMessageA.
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

// --- The driver's menu picking. ---

class MenuKeysTest : public UserTest {
 protected:
  // File (&F): Open (&O) 1, separator, Exit (&X) 2; View (&V): Zoom (&Z)
  // pop-up with In (&I) 3; Tools with no access key: Run (&R) 4.
  HWND CreateWithMenus() {
    // The submenus are filled before they are linked or soon after, and the bar is set on the
    // window last, when the tree is complete.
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
    // A doubled ampersand stands for a literal one and marks no access key, so Tools cannot be
    // reached by keys although Run inside it has one.
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "Tools && more");
    SetMenu(window, bar);
    // Finishes the first paint now, before the tests press keys or queue commands.
    UpdateWindow(window);
    return window;
  }

  // The WM_COMMAND ids the window received.
  std::vector<WORD> Commands() {
    std::vector<WORD> ids;
    for (const SMessage& m : m_state.log) {
      if (m.message == WM_COMMAND) {
        // The high word tells the source of a command: 0 for a menu, 1 for an accelerator.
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
  // VZI opens View, then Zoom, then picks In, giving 3; fo shows that case does not matter. F
  // alone is accepted but only opens a menu. FXO is refused as a whole: X is already a command
  // with nothing below it, and its id 2 is not sent either. X is no key of the bar itself.
  const SCase cases[] = {
      {"FX", true, {2}},   {"fo", true, {1}},      {"VZI", true, {3}},
      {"F", true, {}},     {"FQ", false, {}},      {"FXO", false, {}},
      {"X", false, {}},    {"TR", false, {}},      {"", false, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.keys);
    testing::Reset();
    m_state = SProcedureState{};
    CreateWithMenus();
    EXPECT_EQ(testing::PressMenuKeys(c.keys), c.accepted);
    // Runs the loop so that a command waiting in the queue reaches the procedure before the log is
    // read.
    Drain();
    EXPECT_EQ(Commands(), c.commands);
  }
}

// Direct commands and key sequences share one queue, so VZI gives its 3 between 4 and 1.
TEST_F(MenuKeysTest, QueuedActionsRunInOrderWhenIdle) {
  CreateWithMenus();
  testing::QueueMenuCommand(4);
  testing::QueueMenuKeys("VZI");
  testing::QueueMenuCommand(1);
  Drain();
  EXPECT_EQ(Commands(), (std::vector<WORD>{4, 3, 1}));
  EXPECT_FALSE(testing::ChooseMenuCommand(99)) << "no such item in the menus";
}

}  // namespace
