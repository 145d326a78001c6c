#include "text/byte_string.h"

#include "files/regular_file.h"
#include "text/alloc.h"

#include <cstdio>

namespace {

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
  std::FILE* file = files::OpenRegularToRead(path);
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
  const bool written = length == 0 || std::fwrite(Data(), 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
