// The program's heap, by its allocators' own figures: the one place that
// knows which allocators those are, so that a measure built on it follows a
// change of allocator.
#pragma once

#include <cstddef>

#include "storage/sanitizers.h"
#include "storage/storage.h"

#ifndef QUORVANE_ASAN
#include <malloc.h>
#endif

namespace heap {

struct SFigures {
  size_t inUse = 0;  // bytes handed out to the program
  size_t held = 0;   // bytes the allocators have taken and not given back
};

inline SFigures Now() {
#ifdef QUORVANE_ASAN
  // AddressSanitizer's allocator stands in for every other, the text
  // library's pool included.
  const size_t bytes = __sanitizer_get_current_allocated_bytes();
  return {bytes, bytes};
#else
  // The C library's chunks in use in its arenas and the blocks it mapped on
  // their own. The storage pool takes its regions from there and
  // hands out blocks inside them: what it holds is counted there, what it
  // hands out is its own figure.
  const struct mallinfo2 info = mallinfo2();
  const size_t library = info.uordblks + info.hblkhd;
  SAllocStats pool = {};
  if (!GetAllocStats(&pool)) return {library, library};
  return {library - static_cast<size_t>(pool.nHeld) + static_cast<size_t>(pool.nInUse), library};
#endif
}

}  // namespace heap
