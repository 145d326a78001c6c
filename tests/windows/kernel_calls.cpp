// The kernel calls of the canvas's BMP files and lstrlenA, made alike on our
// layer and on Windows, in a folder of the program's own (its working
// folder): each line is one call with what it returned.
#include "tests/support/probe.h"

namespace {

using probe::Line;

const char* Opened(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? "INVALID_HANDLE_VALUE" : "handle";
}

HANDLE OpenToRead(const char* path) {
  return CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE Create(const char* path, DWORD disposition) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void Read(HANDLE file, DWORD count) {
  char buffer[32] = {};
  DWORD read = 99;
  BOOL ok = ReadFile(file, buffer, count, &read, nullptr);
  char bytes[3 * sizeof buffer + 1] = {};
  for (DWORD k = 0; k < read && k < sizeof buffer; ++k) {
    std::snprintf(bytes + 3 * k, 4, " %02x", static_cast<unsigned char>(buffer[k]));
  }
  Line("ReadFile of %lu bytes: %d, read %lu:%s", static_cast<unsigned long>(count), ok,
       static_cast<unsigned long>(read), bytes);
}

void Size(HANDLE file) {
  DWORD high = 99;
  DWORD low = GetFileSize(file, &high);
  Line("GetFileSize: %lu, high %lu", static_cast<unsigned long>(low),
       static_cast<unsigned long>(high));
}

}  // namespace

int main() {
  Line("lstrlenA(\"abc\"): %d", lstrlenA("abc"));
  Line("lstrlenA of a double-byte text: %d", lstrlenA("A\x8a\x4a"));
  Line("lstrlenA(\"\"): %d", lstrlenA(""));
  Line("lstrlenA(NULL): %d", lstrlenA(nullptr));

  Line("CreateFileA of a missing file: %s", Opened(OpenToRead("missing.bmp")));
  Line("CreateFileA of a folder: %s", Opened(OpenToRead(".")));

  const char bytes[] = "BM\x00\x01\xff tail";
  HANDLE out = Create("data.bmp", CREATE_ALWAYS);
  Line("CreateFileA(CREATE_ALWAYS): %s", Opened(out));
  DWORD written = 99;
  BOOL ok = WriteFile(out, bytes, 10, &written, nullptr);
  Line("WriteFile of 10 bytes: %d, written %lu", ok, static_cast<unsigned long>(written));
  written = 99;
  ok = WriteFile(out, bytes, 0, &written, nullptr);
  Line("WriteFile of no bytes: %d, written %lu", ok, static_cast<unsigned long>(written));
  Size(out);
  Read(out, 4);  // opened for writing only
  Line("CloseHandle: %d", CloseHandle(out));
  Line("CreateFileA(CREATE_NEW) of an existing file: %s", Opened(Create("data.bmp", CREATE_NEW)));

  HANDLE in = OpenToRead("data.bmp");
  Line("CreateFileA(OPEN_EXISTING): %s", Opened(in));
  Line("GetFileSize without the high part: %lu",
       static_cast<unsigned long>(GetFileSize(in, nullptr)));
  Read(in, 4);
  Read(in, 20);  // past the end: what is left
  Read(in, 20);  // at the end: nothing, and still success
  written = 99;
  ok = WriteFile(in, bytes, 1, &written, nullptr);  // opened for reading only
  Line("WriteFile to a file opened for reading: %d, written %lu", ok,
       static_cast<unsigned long>(written));
  Line("CloseHandle: %d", CloseHandle(in));

  // The handle just closed names nothing now.
  Line("CloseHandle again: %d", CloseHandle(in));
  Read(in, 4);
  Size(in);
  written = 99;
  ok = WriteFile(in, bytes, 1, &written, nullptr);
  Line("WriteFile to a closed handle: %d, written %lu", ok, static_cast<unsigned long>(written));

  HANDLE empty = Create("empty.bmp", CREATE_ALWAYS);
  Line("CloseHandle of a new empty file: %d", CloseHandle(empty));
  empty = OpenToRead("empty.bmp");
  Size(empty);
  Read(empty, 8);
  Line("CloseHandle: %d", CloseHandle(empty));

  // Handles of another kind, and none.
  HBRUSH brush = CreateSolidBrush(0);
  Read(brush, 4);
  Size(brush);
  Line("CloseHandle of a brush: %d", CloseHandle(brush));
  Line("DeleteObject of that brush: %d", DeleteObject(brush));
  Line("CloseHandle(NULL): %d", CloseHandle(nullptr));
  Size(nullptr);
  return 0;
}
