// What the layer's main makes sure of before the program runs, however it
// was started: a launcher or a service manager may hand it closed standard
// descriptors, a low descriptor limit or no display at all.
// Not part of the Win32 API; only the layer's main and its tests include this.
#pragma once

#include <sys/resource.h>

#include <string>

namespace w32 {

// Opens /dev/null onto each of the descriptors 0, 1 and 2 that is closed,
// as daemons and shells do. Otherwise the next descriptor opened, such as
// the display connection, takes the number, and what the toolkit writes to
// standard error goes into it. Runs before anything else can open one.
void OpenStandardDescriptors();

// The least descriptor limit the program and its open dialog work with,
// with room for what a desktop session adds (its message bus, the
// accessibility bus, input methods): the toolkit aborts, in the middle of
// the user's work, when it runs out.
constexpr rlim_t kLeastDescriptors = 32;

// The soft limit raised to where the hard limit allows, but not past the
// common default.
constexpr rlim_t kRaisedDescriptors = 1024;

// What start-up does with a descriptor limit: the soft limit to set (the
// same as now when it is enough), or 0 when even the hard limit is too low.
rlim_t SoftDescriptorLimit(rlim_t soft, rlim_t hard);

// Raises the process's soft descriptor limit where it is too low and the
// hard limit allows; false, with a message for the user, when the program
// cannot have enough descriptors.
bool EnsureDescriptorLimit(std::string* problem);

// The displays that the toolkit tries, as the environment names them, for
// the message of a program that cannot open one: "tried Wayland
// WAYLAND_DISPLAY=wayland-1 and X11 DISPLAY=:0", or what was not set.
// Null stands for a variable that is not set.
struct DisplayEnvironment {
  const char* gdkBackend = nullptr;      // GDK_BACKEND, the toolkit's own choice
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* runtimeDir = nullptr;      // XDG_RUNTIME_DIR, where Wayland sockets are
  const char* x11Display = nullptr;      // DISPLAY
};
DisplayEnvironment CurrentDisplayEnvironment();
std::string DisplaysTried(const DisplayEnvironment& environment);

}  // namespace w32
