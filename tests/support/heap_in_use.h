// The bytes the program's allocator reports in use: the one place that
// knows which allocator that is, so that a measure built on it follows a
// change of allocator.
#pragma once

#include <cstddef>

#include "tests/support/sanitizers.h"

#ifdef QUORVANE_ASAN
// The sanitizer runtime's own figure; declared here, since GCC ships the
// runtime without its interface headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace heap {

inline size_t InUse() {
#ifdef QUORVANE_ASAN
  // AddressSanitizer's allocator stands in for the C library's.
  return __sanitizer_get_current_allocated_bytes();
#else
  // Chunks in use in the arenas, and the blocks mapped on their own.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace heap
