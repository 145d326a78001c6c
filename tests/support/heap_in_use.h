// The program's memory by its allocators' own figures, each allocator apart:
// the storage pool (storage/storage.h), which maps its regions from the
// system itself, and the C library's heap, which serves everything else.
// The one place that knows which allocators those are, so that a measure
// built on it follows a change of allocator.
#pragma once

#include <cstddef>

#include "storage/sanitizers.h"
#include "storage/storage.h"

#ifndef QUORVANE_ASAN
#include <malloc.h>
#endif

namespace heap {

struct SAmount {
  size_t inUse = 0;  // bytes handed out to the program
  size_t held = 0;   // bytes taken from the system and not given back
};

struct SFigures {
  // Whether the pool serves the storage requests. Where it does not, every
  // request goes to the global allocation operator and so to the heap
  // below, and `pool` stays zero.
  bool hasPool = false;
  SAmount pool;
  // The C library's heap, or under AddressSanitizer the sanitizer's
  // allocator, which stands in for it. That one keeps freed blocks in
  // quarantine on purpose, a quarter gigabyte of them, so that a use after
  // free is seen: what it holds says nothing of the program, and its held
  // figure is what is in use.
  SAmount library;
};

inline SFigures Now() {
  SFigures figures;
  SAllocStats pool = {};
  if (GetAllocStats(&pool)) {
    figures.hasPool = true;
    figures.pool = {static_cast<size_t>(pool.nInUse), static_cast<size_t>(pool.nHeld)};
  }
#ifdef QUORVANE_ASAN
  const size_t bytes = __sanitizer_get_current_allocated_bytes();
  figures.library = {bytes, bytes};
#else
  // Chunks in use in the arenas and the blocks mapped on their own; the
  // arenas' whole extent and those blocks.
  const struct mallinfo2 info = mallinfo2();
  figures.library = {info.uordblks + info.hblkhd, info.arena + info.hblkhd};
#endif
  return figures;
}

}  // namespace heap
