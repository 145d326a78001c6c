/*
 * Prepares the process for the toolkit and words the messages shown when it cannot start.
 * EnsureDescriptorLimit reads the process's limit, lets SoftDescriptorLimit decide by arithmetic
 * alone, then applies the result or explains it. In the same way CurrentDisplayEnvironment takes a
 * snapshot of the variables and DisplaysTried turns a snapshot into text, so both decisions can be
 * run on made-up values. Nothing is kept between calls.
 */
#include "win32/process_start.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gdk/gdk.h>

namespace w32 {

void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // F_GETFD merely probes the number. EBADF is the one error that means it is closed.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, as those below it are open.
    // Not close-on-exec: the programs the toolkit starts want them too.
    const int opened = open("/dev/null", O_RDWR);
    // A failed open gives -1, and any other number would be a stray descriptor. Either way the
    // loop gives up silently.
    if (opened != fd) {
      if (opened >= 0) close(opened);
      return;
    }
  }
}

rlim_t SoftDescriptorLimit(rlim_t soft, rlim_t hard) {
  // RLIM_INFINITY is the largest value, above any count.
  if (soft >= kLeastDescriptors) return soft;
  if (hard < kLeastDescriptors) return 0;
  // With a soft limit of 16, a hard limit of 4096 gives 1024, one of 64 gives 64, and one of 20
  // has already given 0 above.
  return std::min(hard, kRaisedDescriptors);
}

bool EnsureDescriptorLimit(std::string* problem) {
  rlimit limit;
  // A limit that cannot be read does not stop the program.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
  const rlim_t soft = SoftDescriptorLimit(limit.rlim_cur, limit.rlim_max);
  if (soft == limit.rlim_cur) return true;
  if (soft != 0) {
    // The hard limit is passed back unchanged, since an unprivileged process could not raise it
    // again. If the call is refused, control falls through to the message.
    const rlimit raised = {soft, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return true;
  }
  std::string text = "too few file descriptors: the limit is " + std::to_string(limit.rlim_cur);
  if (limit.rlim_max != limit.rlim_cur) text += " (at most " + std::to_string(limit.rlim_max) + ")";
  text += ", and the program needs at least " + std::to_string(kLeastDescriptors);
  if (problem != nullptr) *problem = text;
  return false;
}

// The pointers lead into the process environment and are not copies, so the snapshot must be used
// before any variable is changed.
DisplayEnvironment CurrentDisplayEnvironment() {
  DisplayEnvironment environment;
  environment.gdkBackend = std::getenv("GDK_BACKEND");
  environment.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  environment.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  environment.x11Display = std::getenv("DISPLAY");
  return environment;
}

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace

std::string DisplaysTried(const DisplayEnvironment& environment) {
  bool wayland = false;
  bool x11 = false;
#ifdef GDK_WINDOWING_WAYLAND
  constexpr bool kHasWayland = true;
#else
  constexpr bool kHasWayland = false;
#endif
#ifdef GDK_WINDOWING_X11
  constexpr bool kHasX11 = true;
#else
  constexpr bool kHasX11 = false;
#endif
  // The toolkit tries the backends that GDK_BACKEND lists, in its order,
  // "*" standing for all of them, Wayland first; without it, all.
  std::vector<std::string> order;
  const std::string backends = IsSet(environment.gdkBackend) ? environment.gdkBackend : "*";
  // Each pass steps past the comma. For "x11,wayland", of length 11, start goes 0, 4, 12 and the
  // loop ends; the last name needs no comma after it.
  for (size_t start = 0; start <= backends.size();) {
    size_t end = backends.find(',', start);
    if (end == std::string::npos) end = backends.size();
    const std::string name = backends.substr(start, end - start);
    start = end + 1;
    // "*" passes both tests, and the flags keep a backend from being listed twice: "x11,*" gives
    // x11, then wayland. Other names are skipped.
    if ((name == "*" || name == "wayland") && kHasWayland && !wayland) {
      wayland = true;
      order.push_back("wayland");
    }
    if ((name == "*" || name == "x11") && kHasX11 && !x11) {
      x11 = true;
      order.push_back("x11");
    }
  }

  std::vector<std::string> tried;
  std::vector<std::string> notes;
  bool waylandUnset = false;
  bool x11Unset = false;
  for (const std::string& backend : order) {
    if (backend == "wayland") {
      // Wayland's sockets are in XDG_RUNTIME_DIR, and without one the
      // toolkit does not try it at all; WAYLAND_DISPLAY names the socket,
      // wayland-0 when it is not set.
      if (!IsSet(environment.runtimeDir)) {
        if (environment.waylandDisplay != nullptr) {
          notes.push_back(std::string("WAYLAND_DISPLAY=") + environment.waylandDisplay +
                          " is not tried without XDG_RUNTIME_DIR");
        } else {
          waylandUnset = true;
        }
      } else if (environment.waylandDisplay != nullptr) {
        tried.push_back(std::string("Wayland WAYLAND_DISPLAY=") + environment.waylandDisplay);
      } else {
        tried.push_back("Wayland wayland-0 (WAYLAND_DISPLAY is not set)");
      }
    } else if (IsSet(environment.x11Display)) {
      tried.push_back(std::string("X11 DISPLAY=") + environment.x11Display);
    } else {
      x11Unset = true;
    }
  }

  std::vector<std::string> parts;
  if (!tried.empty()) parts.push_back("tried " + Joined(tried, " and "));
  parts.insert(parts.end(), notes.begin(), notes.end());
  // The flags were held back until here so that two missing variables make one phrase. With
  // GDK_BACKEND=x11 and no DISPLAY, the text is "DISPLAY is not set; GDK_BACKEND=x11".
  if (waylandUnset && x11Unset && tried.empty()) {
    parts.push_back("neither WAYLAND_DISPLAY nor DISPLAY is set");
  } else {
    if (waylandUnset) parts.push_back("WAYLAND_DISPLAY is not set");
    if (x11Unset) parts.push_back("DISPLAY is not set");
  }
  // GDK_BACKEND is mentioned when it may have narrowed the choice; a plain "*" changes nothing and
  // is left out.
  if (order.empty()) {
    parts.push_back("GDK_BACKEND=" + backends + " names neither Wayland nor X11");
  } else if (IsSet(environment.gdkBackend) && backends != "*") {
    parts.push_back(std::string("GDK_BACKEND=") + environment.gdkBackend);
  }
  return Joined(parts, "; ");
}

}  // namespace w32
