#include "text/byte_string.h"

#include "text/alloc.h"

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdio>

namespace {

// Opens a file for reading only when it is a regular file: a FIFO, a device
// or a socket is refused before anything is read, since reading one may
// never end. On POSIX systems the open itself must not wait, as it does for
// a FIFO without a writer, so the descriptor is opened non-blocking, and
// made blocking again once it is known to be a regular file (for which the
// flag means nothing). Null when the file cannot be opened or is no regular
// file.
std::FILE* OpenRegularFile(const char* path) {
#ifdef _WIN32
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return nullptr;
  }
  return file;
#else
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat info;
  const int flags = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
  std::FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0
                        ? ::fdopen(fd, "rb")
                        : nullptr;
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

// The size of an open file, measured in 64 bits so that a file beyond the
// longest string is recognised as such; -1 when it cannot be measured. The
// file is left at its start.
int64_t FileSize(std::FILE* file) {
#ifdef _WIN32
  if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
  const int64_t size = _ftelli64(file);
#else
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  const int64_t size = ftello(file);
#endif
  std::rewind(file);
  return size;
}

}  // namespace

bool CByteString::LoadFile(const char* path) {
  if (path == nullptr) return false;
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return false;
  const int64_t size = FileSize(file);
  // The longest string leaves room for its terminating zero.
  if (size < 0 || size >= INT32_MAX) {
    std::fclose(file);
    return false;
  }
  if (size == 0) {
    std::fclose(file);
    return Clear();
  }
  char* buffer = static_cast<char*>(AllocBytes(size));
  if (buffer == nullptr) {
    std::fclose(file);
    return false;
  }
  const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  const bool loaded = !failed && Assign(buffer, static_cast<int32_t>(read));
  FreeBytes(buffer);
  return loaded;
}

bool CByteString::SaveFile(const char* path) const {
  if (path == nullptr) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  // A short write or a failed close (a full disk) loses data, so it fails.
  const std::size_t length = static_cast<std::size_t>(m_nLength);
  const bool written = length == 0 || std::fwrite(m_pData, 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
