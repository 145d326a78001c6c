// The fixture of the USER tests: a window class whose procedure logs the
// messages it sees and lets a test handle them, and the client area compared
// with a sketch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/sketch.h"
#include "win32/backend.h"
#include "win32/frame_metrics.h"
#include "win32/handles.h"
#include "win32/testing.h"
#include "win32/win32.h"

namespace user_test {

namespace t = w32::testing;
using w32::kFrameHeight;
using w32::kFrameWidth;
using w32::kMenuBarHeight;

constexpr char kClassName[] = "TestWindow";
constexpr uint32_t kGray = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;

struct SMessage {
  UINT message;
  WPARAM wParam;
};

// What the test window procedure saw, and what a test wants it to do.
struct SProcedureState {
  std::vector<SMessage> log;
  // Called before the default handling; returning true means handled, with
  // *result as the procedure's result.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;
};
inline SProcedureState* procedure = nullptr;

inline LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure != nullptr) {
    procedure->log.push_back(SMessage{message, wParam});
    LRESULT result = 0;
    if (procedure->handler && procedure->handler(window, message, wParam, lParam, &result)) {
      return result;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

inline std::vector<UINT> Messages(const std::vector<SMessage>& log) {
  std::vector<UINT> messages;
  for (const SMessage& m : log) messages.push_back(m.message);
  return messages;
}

// WM_PAINT that fills `paintArea` with white through BeginPaint's DC and
// remembers what BeginPaint reported.
struct SPaintRecord {
  int count = 0;
  BOOL fErase = FALSE;
  RECT rcPaint = {};
};

inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> PaintWhite(RECT paintArea,
                                                                            SPaintRecord* record) {
  return [=](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    FillRect(dc, &paintArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(window, &ps);
    ++record->count;
    record->fErase = ps.fErase;
    record->rcPaint = ps.rcPaint;
    *result = 0;
    return true;
  };
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::Reset();
    procedure = &m_state;
  }
  void TearDown() override {
    t::Reset();
    procedure = nullptr;
  }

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
    return CreateWindowExA(0, kClassName, "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           width + kFrameWidth, height + kFrameHeight, nullptr, nullptr, nullptr,
                           nullptr);
  }

  HWND CreateShown(UINT style, HBRUSH brush, int width, int height) {
    EXPECT_NE(Register(style, brush), 0);
    HWND window = Create(width, height);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
  }

  // A gray window, shown and painted, then covered whole: every pixel the
  // test sees afterwards was drawn again.
  HWND CreateCovered(int width, int height) {
    HWND window = CreateShown(0, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), width, height);
    UpdateWindow(window);
    t::Cover(RECT{0, 0, width, height});
    return window;
  }

  // Runs the message loop until it has nothing left to do, without waiting.
  void Drain() {
    t::QueueCallback([] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  SProcedureState m_state;
};

inline HBRUSH Gray() { return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)); }

// Compares the client area with a sketch, one string per row: '.' black,
// 'g' gray, 'w' white, 'c' covered. Reports the first differing pixel.
inline void ExpectPixels(HWND window, const sketch::Sketch& picture) {
  t::Framebuffer fb;
  ASSERT_TRUE(t::ReadFramebuffer(window, &fb));
  EXPECT_TRUE(
      sketch::MatchesSketch(fb.width, fb.height, [&](int x, int y) { return fb.At(x, y); }, picture,
                            {{'.', 0}, {'g', kGray}, {'w', kWhite}, {'c', t::kCoveredPixel}}));
}

}  // namespace user_test
