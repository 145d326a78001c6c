// What the rest of the layer (common dialog, headless backend, test driver)
// needs from the USER core beyond the Win32 API and backend.h.
// Not part of the Win32 API; only the layer itself includes this.
#pragma once

#include <string>
#include <vector>

#include "win32/win32.h"

namespace w32 {

// A modal dialog owned by the window opens or closes: while at least one is
// open, the window takes no menu commands and no close requests. Nests; a
// null or stale handle is ignored.
void BeginModal(HWND owner);
void EndModal(HWND owner);

// The live top-level windows, oldest first.
std::vector<HWND> TopLevelWindows();

// The window's caption bytes (code page 932); false when it does not exist.
bool WindowCaption(HWND window, std::string* caption);

// Back to the state at process start: every window and menu is destroyed
// without a message to any window procedure (whose state may already be
// gone), every class unregistered, the posted queue emptied and a pending
// quit forgotten. GDI objects and the installed backend are left alone.
void ResetUser();

}  // namespace w32
