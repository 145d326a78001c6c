/*
 * Turns scripted user actions into the calls with which a backend feeds input to the USER core.
 * The immediate actions look up the target window and its menu, then post a message, resize the
 * client area or expose a part of it; Cover instead writes into the framebuffer itself. The queued
 * forms wrap the immediate ones in headless steps, so window and menu are looked up when the step
 * runs, not when it is queued. Nothing is stored here: windows and messages belong to the USER
 * core, steps to the headless backend, and Reset clears both.
 */
#include "win32/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "win32/backend.h"
#include "win32/cp932.h"
#include "win32/handles.h"
#include "win32/headless_backend.h"
#include "win32/user_internal.h"

namespace w32::testing {
namespace {

// The access key of a menu text: the character after a single "&" ("&&"
// is a literal "&"). The text is read as code page 932, so the trail byte
// of a double-byte character is never taken for either. 0 when none.
char AccessKey(const char* text) {
  if (text == nullptr) return 0;
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length;) {
    // Reading text[i + 1] stays within the string, since at the last character it is the
    // terminating zero. In "a&&b&Exit" the pair at 1 is skipped, and the "&" at 4 gives 'e'.
    if (text[i] == '&' && text[i + 1] == '&') {
      i += 2;
    } else if (text[i] == '&') {
      unsigned char key = static_cast<unsigned char>(text[i + 1]);
      // A double-byte character cannot be typed as one key.
      return cp932::IsLeadByte(key) ? 0 : cp932::AsciiLower(static_cast<char>(key));
    } else {
      i += cp932::CharLength(text, length, i);
    }
  }
  return 0;
}

// Searches the tree depth first. MenuItemAt reports id 0 for a pop-up, so a pop-up is searched and
// its own id never compared. Commands nested more than 64 pop-ups deep count as absent.
bool FindCommand(HMENU menu, UINT id, int depth) {
  if (depth > 64) return false;
  for (int i = 0; i < MenuItemCount(menu); ++i) {
    MenuItemInfo item;
    if (!MenuItemAt(menu, i, &item) || item.separator) continue;
    if (item.popup ? FindCommand(item.submenu, id, depth + 1) : item.id == id) return true;
  }
  return false;
}

// The target window if it takes input now, else null.
HWND InputWindow() {
  HWND window = TargetWindow();
  if (window == nullptr || IsWindowDisabledByModal(window)) return nullptr;
  return window;
}

// While the dialog is showing, its modal loop repaints at once.
void PaintIfModal() {
  if (headless::DialogOpen()) PaintPendingWindows();
}

// A failed step is recorded as a non-fatal test failure, so the steps after it still run.
void QueueChecked(std::function<bool()> action, std::string description) {
  headless::QueueStep([action = std::move(action), description = std::move(description)] {
    if (!action()) ADD_FAILURE() << "scripted step could not be carried out: " << description;
  });
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

}  // namespace

// The backend is installed first because ResetUser tells the current backend about each window it
// removes. Those windows get no WM_DESTROY.
void Reset() {
  SetBackend(headless::Instance());
  ResetUser();
  headless::Reset();
}

HWND TargetWindow() {
  std::vector<HWND> windows = TopLevelWindows();
  return windows.empty() ? nullptr : windows.front();
}

HWND FindTopLevel(const char* captionCp932) {
  if (captionCp932 == nullptr) return nullptr;
  for (HWND window : TopLevelWindows()) {
    std::string caption;
    if (WindowCaption(window, &caption) && caption == captionCp932) return window;
  }
  return nullptr;
}

// True means that the item exists and the command was handed over. WM_COMMAND is only posted, so
// the program handles it later, from its message loop.
bool ChooseMenuCommand(UINT id) {
  HWND window = InputWindow();
  if (window == nullptr || !FindCommand(GetMenu(window), id, 0)) return false;
  OnMenuCommand(window, id);
  return true;
}

// Walks down one menu level per key. For "FX", 'f' matches a pop-up and its submenu becomes the
// menu to search; 'x' then matches a command there, which is posted.
bool PressMenuKeys(const std::string& keys) {
  HWND window = InputWindow();
  if (window == nullptr || keys.empty()) return false;
  HMENU menu = GetMenu(window);
  for (size_t k = 0; k < keys.size(); ++k) {
    char key = cp932::AsciiLower(keys[k]);
    MenuItemInfo match;
    bool found = false;
    // Of several items with the same key, the first one is picked.
    for (int i = 0; i < MenuItemCount(menu) && !found; ++i) {
      MenuItemInfo item;
      if (MenuItemAt(menu, i, &item) && !item.separator && key != 0 &&
          AccessKey(item.textCp932) == key) {
        match = item;
        found = true;
      }
    }
    if (!found) return false;
    if (match.popup) {
      menu = match.submenu;
      continue;
    }
    // Tested before the command is posted, so a sequence that is too long has no effect on the
    // program.
    if (k + 1 != keys.size()) return false;  // keys left over after a command
    OnMenuCommand(window, static_cast<UINT>(match.id));
    return true;
  }
  return true;
}

// The window is still alive on return: the request is posted as a system command, and the program
// may handle WM_CLOSE in its own way.
bool PressCloseBox() {
  HWND window = InputWindow();
  if (window == nullptr) return false;
  OnCloseRequest(window);
  return true;
}

// Takes TargetWindow rather than InputWindow, so a resize also works while the open dialog
// disables input.
bool ResizeClient(int width, int height) {
  HWND window = TargetWindow();
  if (window == nullptr || !headless::ResizeClient(window, width, height)) return false;
  PaintIfModal();
  return true;
}

// Invalidates nothing and sends no message, so the program does not learn that its pixels were
// overwritten until Uncover exposes them.
bool Cover(const RECT& area) {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  if (!ClientFramebuffer(TargetWindow(), &pixels, &width, &height)) return false;
  // An area partly outside is cut to the client area, and one wholly outside leaves the loops
  // nothing to do, which still counts as success.
  LONG left = std::max<LONG>(area.left, 0);
  LONG top = std::max<LONG>(area.top, 0);
  LONG right = std::min<LONG>(area.right, width);
  LONG bottom = std::min<LONG>(area.bottom, height);
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x)
      pixels[size_t(y) * size_t(width) + size_t(x)] = kCoveredPixel;
  }
  return true;
}

bool Uncover(const RECT& area) {
  HWND window = TargetWindow();
  if (window == nullptr) return false;
  OnExpose(window, area);
  PaintIfModal();
  return true;
}

void QueueMenuCommand(UINT id) {
  QueueChecked([id] { return ChooseMenuCommand(id); }, "menu command " + std::to_string(id));
}

void QueueMenuKeys(const std::string& keys) {
  QueueChecked([keys] { return PressMenuKeys(keys); }, "menu keys Alt+" + keys);
}

void QueueCloseBox() {
  QueueChecked([] { return PressCloseBox(); }, "close box");
}

void QueueResizeClient(int width, int height) {
  QueueChecked([=] { return ResizeClient(width, height); },
               "resize to " + std::to_string(width) + " x " + std::to_string(height));
}

void QueueCover(const RECT& area) {
  QueueChecked([area] { return Cover(area); }, "cover " + Describe(area));
}

void QueueUncover(const RECT& area) {
  QueueChecked([area] { return Uncover(area); }, "uncover " + Describe(area));
}

void QueueCallback(std::function<void()> callback) { headless::QueueStep(std::move(callback)); }

void QueueOpenAnswer(std::function<OpenAnswer(const OPENFILENAMEA& ofn)> answer) {
  headless::QueueOpenAnswer([answer = std::move(answer)](const OPENFILENAMEA& ofn,
                                                         std::string* path, DWORD* filterIndex,
                                                         headless::Step*) {
    OpenAnswer a = answer(ofn);
    // On a cancel neither output is written.
    if (!a.chosen) return false;
    *path = a.path;
    *filterIndex = a.filterIndex;
    return true;
  });
}

void QueueOpenPath(const std::string& path, DWORD filterIndex) {
  QueueOpenAnswer([=](const OPENFILENAMEA&) { return OpenAnswer{true, path, filterIndex}; });
}

void QueueOpenCancel() {
  QueueOpenAnswer([](const OPENFILENAMEA&) { return OpenAnswer{}; });
}

// The callback is handed to the backend instead of being called here, because the program does not
// have the path yet while the answer is still running.
void QueueOpenPathThen(const std::string& path, std::function<void()> meanwhile) {
  headless::QueueOpenAnswer(
      [path, meanwhile = std::move(meanwhile)](const OPENFILENAMEA&, std::string* chosen, DWORD*,
                                               headless::Step* afterDelivery) {
        *chosen = path;
        *afterDelivery = meanwhile;
        return true;
      });
}

bool DialogOpen() { return headless::DialogOpen(); }

size_t PendingSteps() { return headless::PendingCount(); }

bool ReadFramebuffer(HWND window, Framebuffer* out) {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  if (out == nullptr || !ClientFramebuffer(window, &pixels, &width, &height)) return false;
  out->width = width;
  out->height = height;
  // Copied because a later paint changes these pixels and a resize replaces the buffer. A 3 x 2
  // client area gives 6 pixels; one of zero width gives none, although the window's own buffer
  // keeps one element.
  out->pixels.assign(pixels, pixels + size_t(width) * size_t(height));
  return true;
}

HandleTable HandleTableFigures() { return HandleTable{CountAllHandles(), HandleSlots()}; }

}  // namespace w32::testing
