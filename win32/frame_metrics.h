// What the frame, caption and borders of an overlapped window take, as on
// the platform: a top-level window of outer size W x H has a client area of
// W - kFrameWidth by H - kFrameHeight, and kMenuBarHeight less in height
// with a menu bar. The backends give windows these sizes (GTK measures its
// own menu bar); tests size windows by them.
// Not part of the Win32 API; only the backends and their tests include this.
#pragma once

namespace w32 {

constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 39;
constexpr int kMenuBarHeight = 20;

}  // namespace w32
