/*
 * Opens first and then tests the descriptor, not the path, so the file checked is the file
 * returned even if the path changes meanwhile.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

int OpenRegular(const char* path, int flags, unsigned mode) {
  if (path == nullptr) return -1;
  int fd;
  do {
    fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info;
  const int status = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
  // Status is -1 alike for a failed fstat, a non-regular file and a failed F_GETFL.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularToRead(const char* path) {
  const int fd = OpenRegular(path, O_RDONLY, 0);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  // fdopen takes over the descriptor only on success; otherwise it would leak here.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace files
