#include "win32/process_start.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using w32::DisplayEnvironment;
using w32::kLeastDescriptors;
using w32::kRaisedDescriptors;

TEST(ProcessStartTest, DescriptorLimitIsRaisedWhereTheHardLimitAllows) {
  struct Case {
    rlim_t soft;
    rlim_t hard;
    rlim_t expected;
  };
  const Case cases[] = {
      {1024, 1024 * 1024, 1024},  // enough as it is
      {kLeastDescriptors, kLeastDescriptors, kLeastDescriptors},
      {RLIM_INFINITY, RLIM_INFINITY, RLIM_INFINITY},
      {8, 1024 * 1024, kRaisedDescriptors},  // raised, but not past the usual default
      {8, RLIM_INFINITY, kRaisedDescriptors},
      {8, 100, 100},  // raised as far as it may go
      {8, kLeastDescriptors, kLeastDescriptors},
      {8, kLeastDescriptors - 1, 0},  // not enough, whatever is done
      {kLeastDescriptors - 1, kLeastDescriptors - 1, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soft << " under " << c.hard);
    EXPECT_EQ(w32::SoftDescriptorLimit(c.soft, c.hard), c.expected);
  }
}

bool IsNullDevice(int fd) {
  struct stat device;
  struct stat null;
  return fstat(fd, &device) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(device.st_mode) &&
         device.st_rdev == null.st_rdev;
}

// In a child of its own, since the test closes its standard descriptors:
// the closed ones become /dev/null, the open one stays what it was, and no
// descriptor past them is taken.
TEST(ProcessStartTest, ClosedStandardDescriptorsBecomeTheNullDevice) {
  EXPECT_EXIT(
      {
        const int kept = open("/dev/zero", O_RDONLY);
        dup2(kept, 1);
        close(kept);
        const int firstFree = open("/dev/null", O_RDONLY);
        close(firstFree);
        close(0);
        close(2);
        w32::OpenStandardDescriptors();
        const bool outKept = fcntl(1, F_GETFD) != -1 && !IsNullDevice(1);
        const int next = open("/dev/null", O_RDONLY);
        const bool nothingMore = next == firstFree;
        std::_Exit(IsNullDevice(0) && IsNullDevice(2) && outKept && nothingMore ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ProcessStartTest, DisplayFailureNamesWhatWasTried) {
#if !defined(GDK_WINDOWING_WAYLAND) || !defined(GDK_WINDOWING_X11)
  GTEST_SKIP() << "GTK is built without Wayland or without X11";
#endif
  struct Case {
    DisplayEnvironment environment;  // GDK_BACKEND, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DISPLAY
    const char* message;
  };
  const Case cases[] = {
      {{nullptr, nullptr, nullptr, nullptr}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {{nullptr, nullptr, nullptr, ""}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {{nullptr, "wayland-5", "/run/user/1000", nullptr},
       "tried Wayland WAYLAND_DISPLAY=wayland-5; DISPLAY is not set"},
      {{nullptr, nullptr, nullptr, ":1"}, "tried X11 DISPLAY=:1; WAYLAND_DISPLAY is not set"},
      {{nullptr, "wayland-5", "/run/user/1000", ":1"},
       "tried Wayland WAYLAND_DISPLAY=wayland-5 and X11 DISPLAY=:1"},
      // Without WAYLAND_DISPLAY the toolkit tries Wayland's default socket.
      {{nullptr, nullptr, "/run/user/1000", ":1"},
       "tried Wayland wayland-0 (WAYLAND_DISPLAY is not set) and X11 DISPLAY=:1"},
      // Without a runtime folder it does not try Wayland at all.
      {{nullptr, "wayland-5", nullptr, nullptr},
       "WAYLAND_DISPLAY=wayland-5 is not tried without XDG_RUNTIME_DIR; DISPLAY is not set"},
      // GDK_BACKEND chooses which are tried, and in which order.
      {{"x11", "wayland-5", "/run/user/1000", ":1"}, "tried X11 DISPLAY=:1; GDK_BACKEND=x11"},
      {{"x11,wayland", "wayland-5", "/run/user/1000", ":1"},
       "tried X11 DISPLAY=:1 and Wayland WAYLAND_DISPLAY=wayland-5; GDK_BACKEND=x11,wayland"},
      {{"wayland", nullptr, nullptr, ":1"}, "WAYLAND_DISPLAY is not set; GDK_BACKEND=wayland"},
      {{"broadway", "wayland-5", "/run/user/1000", ":1"},
       "GDK_BACKEND=broadway names neither Wayland nor X11"},
      {{"*", nullptr, nullptr, ":1"}, "tried X11 DISPLAY=:1; WAYLAND_DISPLAY is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(w32::DisplaysTried(c.environment), c.message);
  }
}

}  // namespace
