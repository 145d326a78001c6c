#include "storage/system_pages.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace system_pages {

// The system aligns a mapping to its own page only, so a mapping one
// alignment longer is made and the parts before and after the aligned run
// are given back.
void* Map(int64_t bytes, int64_t alignment) {
  const size_t length = static_cast<size_t>(bytes + alignment);
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(mapped);
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  char* aligned = start + ((alignment - static_cast<int64_t>(address % alignment)) % alignment);
  if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
  char* end = aligned + bytes;
  if (end < start + length) munmap(end, static_cast<size_t>(start + length - end));
  return aligned;
}

void Unmap(void* p, int64_t bytes) { munmap(p, static_cast<size_t>(bytes)); }

// The pages read as zeros when next touched, and cost nothing until then.
void Purge(void* p, int64_t bytes) { madvise(p, static_cast<size_t>(bytes), MADV_DONTNEED); }

bool Commit(void*, int64_t) { return true; }

}  // namespace system_pages
