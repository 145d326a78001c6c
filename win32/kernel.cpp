// Kernel calls of the layer: files as handles over POSIX descriptors, and
// lstrlenA. Sharing modes, security attributes, flags and templates are
// accepted and not enforced; overlapped I/O is not offered.
#include "win32/win32.h"

#include "files/regular_file.h"
#include "win32/handles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace w32 {
namespace {

struct FileObject : Object {
  FileObject(int descriptor, bool readable, bool writable)
      : Object(Kind::File), fd(descriptor), canRead(readable), canWrite(writable) {}
  ~FileObject() override { ::close(fd); }

  const int fd;
  const bool canRead;
  const bool canWrite;
};

FileObject* LookupFile(HANDLE h) { return Lookup<FileObject>(h, Kind::File); }

// One read(2) or write(2) is capped below 2 GiB by Linux; larger requests loop.
constexpr size_t kMaxChunk = 1u << 30;

// A whole file read into one large fresh buffer spends most of its time
// faulting the buffer in, 4 KB at a time; asking for huge pages on the
// buffer's aligned interior first makes that a few faults. Advice only: the
// memory stays the caller's, and nothing changes when it is refused.
constexpr size_t kHugePage = size_t(2) << 20;

void AdviseHugePages(void* buffer, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes < 2 * kHugePage) return;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)buffer;
  (void)bytes;
#endif
}

}  // namespace
}  // namespace w32

using namespace w32;

extern "C" {

int WINAPI lstrlenA(LPCSTR lpString) {
  if (lpString == nullptr) return 0;
  size_t n = std::strlen(lpString);
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD, HANDLE) {
  if (lpFileName == nullptr) return INVALID_HANDLE_VALUE;
  const bool read = (dwDesiredAccess & GENERIC_READ) != 0;
  const bool write = (dwDesiredAccess & GENERIC_WRITE) != 0;

  // Only a regular file is taken, opened without waiting, so that no open,
  // read or write can block.
  int flags = 0;
  bool truncates = false;
  switch (dwCreationDisposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      truncates = true;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!write) return INVALID_HANDLE_VALUE;  // truncation needs write access
      flags |= O_TRUNC;
      truncates = true;
      break;
    default:
      return INVALID_HANDLE_VALUE;
  }
  // POSIX leaves truncation through a read-only descriptor undefined, so a
  // read-only handle that truncates opens the descriptor for writing too;
  // the handle still refuses WriteFile.
  if (write) {
    flags |= read ? O_RDWR : O_WRONLY;
  } else {
    flags |= truncates ? O_RDWR : O_RDONLY;
  }

  const int fd = files::OpenRegular(lpFileName, flags, 0666);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  auto* file = new (std::nothrow) FileObject(fd, read, write);
  if (file == nullptr) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = AddHandle(file);
  return h != nullptr ? h : INVALID_HANDLE_VALUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  FileObject* file = LookupFile(hFile);
  struct stat st;
  if (file == nullptr || ::fstat(file->fd, &st) != 0) return INVALID_FILE_SIZE;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  FileObject* file = LookupFile(hFile);
  if (file == nullptr || !file->canRead || lpOverlapped != nullptr ||
      (lpBuffer == nullptr && nNumberOfBytesToRead > 0)) {
    return FALSE;
  }
  auto* out = static_cast<char*>(lpBuffer);
  AdviseHugePages(out, nNumberOfBytesToRead);
  DWORD done = 0;
  BOOL ok = TRUE;
  while (done < nNumberOfBytesToRead) {
    size_t want = nNumberOfBytesToRead - done;
    if (want > kMaxChunk) want = kMaxChunk;
    ssize_t got = ::read(file->fd, out + done, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = FALSE;
      break;
    }
    if (got == 0) break;  // end of file: success with what was read
    done += static_cast<DWORD>(got);
  }
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
  return ok;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
  FileObject* file = LookupFile(hFile);
  if (file == nullptr || !file->canWrite || lpOverlapped != nullptr ||
      (lpBuffer == nullptr && nNumberOfBytesToWrite > 0)) {
    return FALSE;
  }
  auto* in = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  BOOL ok = TRUE;
  while (done < nNumberOfBytesToWrite) {
    size_t want = nNumberOfBytesToWrite - done;
    if (want > kMaxChunk) want = kMaxChunk;
    ssize_t put = ::write(file->fd, in + done, want);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ok = FALSE;
      break;
    }
    done += static_cast<DWORD>(put);
  }
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
  return ok;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (LookupFile(hObject) == nullptr) return FALSE;
  return RemoveHandle(hObject) ? TRUE : FALSE;
}

}  // extern "C"
