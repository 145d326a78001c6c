#include "win32/process_start.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace w32 {

void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, as those below it are open.
    // Not close-on-exec: the programs the toolkit starts want them too.
    const int opened = open("/dev/null", O_RDWR);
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
  return std::min(hard, kRaisedDescriptors);
}

bool EnsureDescriptorLimit(std::string* problem) {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
  const rlim_t soft = SoftDescriptorLimit(limit.rlim_cur, limit.rlim_max);
  if (soft == limit.rlim_cur) return true;
  if (soft != 0) {
    const rlimit raised = {soft, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return true;
  }
  std::string text = "too few file descriptors: the limit is " + std::to_string(limit.rlim_cur);
  if (limit.rlim_max != limit.rlim_cur) text += " (at most " + std::to_string(limit.rlim_max) + ")";
  text += ", and the program needs at least " + std::to_string(kLeastDescriptors);
  if (problem != nullptr) *problem = text;
  return false;
}

}  // namespace w32
