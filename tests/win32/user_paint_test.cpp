// Painting, update regions and window DCs.
#include "tests/win32/user_fixture.h"

namespace {

using namespace user_test;

TEST_F(UserTest, PaintErasesWithTheClassBrushFirst) {
  SPaintRecord record;
  // The closure keeps a pointer to record, so record has to live as long as messages can reach the
  // handler.
  m_state.handler = PaintWhite(RECT{1, 1, 3, 2}, &record);
  HWND window = CreateCovered(4, 3);
  ASSERT_TRUE(InvalidateRect(window, nullptr, TRUE));
  m_state.log.clear();
  // CreateCovered has already painted once through this handler, so the count starts over here.
  record.count = 0;
  ASSERT_TRUE(UpdateWindow(window));
  // WM_ERASEBKGND comes second because BeginPaint sends it from inside the WM_PAINT handler.
  EXPECT_EQ(Messages(m_state.log), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_EQ(record.count, 1);
  EXPECT_FALSE(record.fErase) << "the class brush erased";
  EXPECT_EQ(record.rcPaint.right, 4);
  EXPECT_EQ(record.rcPaint.bottom, 3);
  // Right and bottom edges are exclusive: {1, 1, 3, 2} whitens x 1 and 2 of row 1 and nothing
  // else.
  ExpectPixels(window, {"gggg", "gwwg", "gggg"});
  m_state.log.clear();
  UpdateWindow(window);
  EXPECT_TRUE(m_state.log.empty()) << "nothing left to paint";
}

TEST_F(UserTest, PaintWithoutClassBrushLeavesTheEraseToTheProcedure) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 1, 1}, &record);
  HWND window = CreateShown(0, nullptr, 2, 2);
  UpdateWindow(window);
  // With a null class brush the default erase does nothing, so BeginPaint reports the erase as
  // still owed. The pixels outside the white one stay black.
  EXPECT_TRUE(record.fErase);
  ExpectPixels(window, {"w.", ".."});
}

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
  t::Cover(RECT{0, 0, 4, 2});
  InvalidateRect(window, nullptr, TRUE);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  // The g pixels prove that the later FALSE did not cancel the erase asked for by the earlier
  // TRUE.
  ExpectPixels(window, {"wwgg", "gggg"});
}

TEST_F(UserTest, PaintReachesOnlyTheUpdateRegion) {
  SPaintRecord record;
  m_state.handler = PaintWhite(RECT{0, 0, 4, 3}, &record);
  HWND window = CreateCovered(4, 3);

  RECT left = {0, 0, 1, 3};
  RECT corner = {3, 2, 4, 3};
  InvalidateRect(window, &left, FALSE);
  InvalidateRect(window, &corner, TRUE);
  UpdateWindow(window);
  // rcPaint is the box around both rectangles, x 0 to 4, while drawing is clipped to the
  // rectangles themselves, so the middle stays covered.
  EXPECT_EQ(record.rcPaint.left, 0);
  EXPECT_EQ(record.rcPaint.right, 4);
  ExpectPixels(window, {"wccc", "wccc", "wccw"});
}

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
  // BeginPaint has already emptied the update region, so the inner paint is limited to this one
  // pixel.
  InvalidateRect(window, &part, FALSE);
  PAINTSTRUCT inner;
  HDC innerDC = BeginPaint(window, &inner);
  ASSERT_NE(innerDC, nullptr);
  FillRect(innerDC, &part, white);
  EndPaint(window, &inner);

  RECT last = {3, 0, 4, 1};
  // Pixel 3 lies outside the inner paint's region; it turns white only if the outer DC kept its
  // own clip and target.
  EXPECT_NE(FillRect(outerDC, &last, white), 0);
  EndPaint(window, &outer);
  ExpectPixels(window, {"wggw"});
}

TEST_F(UserTest, InvalidatingEveryWindowErasesThemAtOnce) {
  SPaintRecord record;
  // An empty rectangle paints nothing, so the gray seen below comes from the erase alone.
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
  // The edges are sorted on each axis: x 3 and 1 become 1 to 3, y 2 and 1 become 1 to 2.
  RECT inverted = {3, 2, 1, 1};
  ASSERT_TRUE(InvalidateRect(window, &inverted, FALSE));
  UpdateWindow(window);
  EXPECT_EQ(record.rcPaint.left, 1);
  EXPECT_EQ(record.rcPaint.top, 1);
  EXPECT_EQ(record.rcPaint.right, 3);
  EXPECT_EQ(record.rcPaint.bottom, 2);
  ExpectPixels(window, {"cccc", "cwwc", "cccc"});
}

TEST_F(UserTest, WindowDCDrawsIntoTheClientFramebuffer) {
  HWND window = CreateShown(0, Gray(), 3, 1);
  UpdateWindow(window);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  RECT r = {1, 0, 2, 1};
  EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  ReleaseDC(window, dc);
  ExpectPixels(window, {"gwg"});
}

}  // namespace
