// The headless backend: windows without a display, for tests.
//
// Top-level windows exist only as the core's client framebuffers. In place
// of a user there is a script: a queue of steps that the message loop runs
// one at a time whenever it has nothing else to do, and answers for the
// open-file dialog, taken in the same order. When the script is used up,
// WaitForEvents reports that no event can ever come, so a test that does
// not end its message loop fails at once instead of hanging.
//
// A library of its own (win32_headless), linked into tests only; the test
// driver's Reset installs it.
// Not part of the Win32 API; only the layer's tests and test driver include this.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "win32/backend.h"

namespace w32::headless {

Backend* Instance();

// A scripted step: runs when the message loop is idle.
using Step = std::function<void()>;

// An answer to the open-file dialog: receives the block exactly as the
// program passed it; true with the chosen path and the 1-based filter index
// the user had selected, or false for cancel. It may also give a step that
// runs once the dialog has delivered the path, before the program goes on.
using OpenAnswer = std::function<bool(const OPENFILENAMEA& ofn, std::string* path,
                                      DWORD* filterIndex, Step* afterDelivery)>;

void QueueStep(Step step);
void QueueOpenAnswer(OpenAnswer answer);

// Steps and answers not yet taken.
size_t PendingCount();

// Whether an open-file dialog is open (its answer is running).
bool DialogOpen();

// Sets the client size of a top-level window as a user's resize would; the
// outer size follows. False when the window does not exist.
bool ResizeClient(HWND window, int width, int height);

// Forgets the script and every window record.
void Reset();

}  // namespace w32::headless
