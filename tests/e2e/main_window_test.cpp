#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/texts.h"
#include "tests/support/e2e_support.h"

namespace {

using namespace e2e;
namespace t = w32::testing;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { t::Reset(); }
  void TearDown() override { t::Reset(); }
};

// A white 500 x 400 canvas, the picture before any file is opened.
struct WhiteCanvas : CCanvas {
  WhiteCanvas() { Create(kChartWidth, kChartHeight, kChartWhite); }
};

TEST_F(MainWindowTest, StartsWithTheWhiteChartOverGrayAndExitsWithZero) {
  t::QueueCallback([] {
    HWND window = t::FindTopLevel(texts::kCaption);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, mainWindow);
    t::Framebuffer fb = Client();
    EXPECT_GT(fb.width, kChartWidth);
    EXPECT_GT(fb.height, kChartHeight);
    EXPECT_TRUE(ShowsCanvas(fb, WhiteCanvas()));
  });
  t::QueueMenuKeys("FX");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(t::PendingSteps(), 0u);
  EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(MainWindowTest, ResizingNeverMovesOrScalesTheChart) {
  struct Step {
    int width, height;
  } steps[] = {{800, 600}, {300, 200}, {500, 400}, {1, 1}, {640, 410}};
  for (const Step& s : steps) {
    t::QueueResizeClient(s.width, s.height);
    t::QueueCallback([s] {
      SCOPED_TRACE(::testing::Message() << s.width << " x " << s.height);
      t::Framebuffer fb = Client();
      ASSERT_EQ(fb.width, s.width);
      ASSERT_EQ(fb.height, s.height);
      EXPECT_TRUE(ShowsCanvas(fb, WhiteCanvas()));
    });
  }
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(MainWindowTest, CoveredPartsArePaintedAgain) {
  t::QueueCover({400, 300, 700, 420});
  t::QueueUncover({400, 300, 700, 420});
  t::QueueCallback([] { EXPECT_TRUE(ShowsCanvas(Client(), WhiteCanvas())); });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(MainWindowTest, TheCloseBoxEndsTheProgramLikeExit) {
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_FALSE(IsMenu(menuBar));
  EXPECT_FALSE(IsMenu(fileMenu));
}

TEST_F(MainWindowTest, CommandsGoByTheLowWordOnly) {
  t::QueueCallback([] {
    // Ids other than 1 and 2 do nothing and give 0, whatever the high word.
    const WPARAM others[] = {
        0, 3, 0xFFFF, MAKEWPARAM(0, 1), MAKEWPARAM(3, 2), MAKEWPARAM(0x101, 0)};
    for (WPARAM w : others) {
      SCOPED_TRACE(w);
      EXPECT_EQ(SendMessageA(mainWindow, WM_COMMAND, w, 0), 0);
      EXPECT_TRUE(IsWindow(mainWindow));
      EXPECT_FALSE(t::DialogOpen());
    }
  });
  // Open with a high word of its own still opens the dialog.
  t::QueueCallback(
      [] { EXPECT_EQ(SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(1, 0xBEEF), 0), 0); });
  t::QueueOpenCancel();
  t::QueueCallback([] {
    EXPECT_TRUE(IsWindow(mainWindow));
    EXPECT_TRUE(ShowsCanvas(Client(), WhiteCanvas()));
  });
  // So does Exit, which ends the program.
  t::QueueCallback(
      [] { EXPECT_EQ(SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(2, 0x8000), 0), 0); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(t::PendingSteps(), 0u);
}

TEST_F(MainWindowTest, TheMenuBarHoldsTheFileMenu) {
  t::QueueCallback([] {
    EXPECT_EQ(GetMenu(mainWindow), menuBar);
    EXPECT_TRUE(IsMenu(fileMenu));
  });
  // Access keys are found from the menu texts, in either case.
  t::QueueMenuKeys("fx");
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(MainWindowTest, StartUpWithoutItsWindowClassEndsWithAnError) {
  // Another class of the same name is there already, so registration fails;
  // the program must not enter a loop that no quit message could end.
  WNDCLASSA other = {};
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = texts::kWindowClass;
  ASSERT_NE(RegisterClassA(&other), 0);
  EXPECT_NE(RunProgram(), 0);
  EXPECT_EQ(t::TargetWindow(), nullptr);
}

}  // namespace
