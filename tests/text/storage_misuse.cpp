// storage_misuse: does one thing that a program must never do with the
// storage of a byte string, for the sanitizer build to catch and report.
//
//   storage_misuse use-after-free | double-free | overflow
//
// Exits 0 only if nothing caught it, 2 for a wrong argument.
#include "text/alloc.h"
#include "text/byte_string.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads and writes through a pointer the compiler cannot see the origin of.
volatile char sink;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  CByteString s("price\tfile", 10);
  char* storage = const_cast<char*>(s.Data());
  if (std::strcmp(argv[1], "use-after-free") == 0) {
    s.Clear();
    sink = storage[3];
  } else if (std::strcmp(argv[1], "double-free") == 0) {
    s.Clear();
    FreeBytes(storage);
  } else if (std::strcmp(argv[1], "overflow") == 0) {
    // The storage of a first assignment is exactly the length and its zero.
    storage[s.Length() + 1] = 'x';
  } else {
    return 2;
  }
  std::puts("not caught");
  return 0;
}
