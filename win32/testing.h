// The headless test driver: stands in for the user of a program that runs
// on the layer's headless backend. Linked only into tests.
//
// A test calls Reset, queues what the user will do, runs the program's
// message loop (the real WinMain, say) and then looks at what its windows
// show. Queued steps run in order, one each time the message loop has
// nothing else to do: every posted message handled and every window
// painted. Once they are used up, a message loop that would wait aborts the
// test binary with a message on stderr instead of hanging, so each script
// must end the program, for instance with File > Exit or the close box.
//
// User actions go to the target window: the oldest top-level window alive
// when the action runs. The immediate forms act at once and may be called
// from a queued callback or from within an open-dialog answer; they return
// false when the action could not be carried out (no window, no such menu
// item, or input disabled because the window's open dialog is showing).
// A queued action that cannot be carried out is a test failure.
//
// Framebuffer coordinates: x from the left, y from the top row of the
// client area; pixels 0x00RRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/win32.h"

namespace w32::testing {

// What Cover leaves in the covered pixels: the picture of whatever covered
// the window, which only a repaint removes.
constexpr uint32_t kCoveredPixel = 0x00FF00FF;

// Installs the headless backend and returns the layer to its state at
// process start: no window, class or menu, nothing posted or queued.
void Reset();

// The oldest top-level window alive, or null.
HWND TargetWindow();
// The first top-level window with this caption (code page 932 bytes), or null.
HWND FindTopLevel(const char* captionCp932);

// --- Immediate user actions on the target window. ---
// The menu item with this command id, wherever it is in the menu bar's tree.
bool ChooseMenuCommand(UINT id);
// Access keys as typed after Alt: "FX" is Alt+F (the menu bar item whose
// text holds "&F") then X (the item of that pop-up marked "&X"), without
// regard to ASCII case. Ends with the chosen command item; keys that only
// open pop-ups choose nothing and give true.
bool PressMenuKeys(const std::string& keys);
bool PressCloseBox();
// A user's resize that gives the client area this size.
bool ResizeClient(int width, int height);
// Another window covers the area (its pixels become kCoveredPixel) or
// moves off it again (the area is exposed and must be repainted). While
// the open dialog is showing, the exposed area is repainted at once, as
// the dialog's modal loop would.
bool Cover(const RECT& area);
bool Uncover(const RECT& area);

// --- The same actions, queued. ---
void QueueMenuCommand(UINT id);
void QueueMenuKeys(const std::string& keys);
void QueueCloseBox();
void QueueResizeClient(int width, int height);
void QueueCover(const RECT& area);
void QueueUncover(const RECT& area);
// Any check or action of the test's own, e.g. looking at pixels mid-run.
void QueueCallback(std::function<void()> callback);

// --- The open-file dialog. ---
// The next dialog the program opens takes the next queued step, which must
// be one of these (a mismatch aborts with a message).
struct OpenAnswer {
  bool chosen = false;    // false: the user cancelled
  std::string path;       // code page 932
  DWORD filterIndex = 1;  // 1-based: the filter the user had selected
};
// The answer receives the block exactly as the program passed it: title,
// filters, flags, nFilterIndex and the current content of lpstrFile.
void QueueOpenAnswer(std::function<OpenAnswer(const OPENFILENAMEA& ofn)> answer);
void QueueOpenPath(const std::string& path, DWORD filterIndex = 1);
void QueueOpenCancel();
// The user chooses the path; once the dialog has closed and handed it over,
// before the program can read it, `meanwhile` runs: what another program
// does to the file in between, such as removing it.
void QueueOpenPathThen(const std::string& path, std::function<void()> meanwhile);
// Whether the program's open dialog is showing (an answer is running).
bool DialogOpen();

// Steps queued and not yet run.
size_t PendingSteps();

// --- What a window shows. ---
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// A copy of the window's client framebuffer; false when the window does not exist.
bool ReadFramebuffer(HWND window, Framebuffer* out);

// --- What the layer holds. ---
struct HandleTable {
  int live = 0;      // objects alive behind handles, stock objects excluded
  size_t slots = 0;  // slots the table has grown to, in use or free
};
HandleTable HandleTableFigures();

}  // namespace w32::testing
