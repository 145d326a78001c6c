#include "files/regular_file.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace files {

// What is no regular file (a device such as NUL or CON, a pipe) is refused
// once it is open, before anything is read.
std::FILE* OpenRegularToRead(const char* path) {
  if (path == nullptr) return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace files
