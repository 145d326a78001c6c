#include "win32/process_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
      {8, 100, 100},                                     // raised as far as it may go
      {8, kLeastDescriptors, kLeastDescriptors},
      {8, kLeastDescriptors - 1, 0},                     // not enough, whatever is done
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

}  // namespace
