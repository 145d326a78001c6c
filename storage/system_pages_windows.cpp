#include "storage/system_pages.h"

#include <windows.h>

namespace system_pages {

// Reservations start at the system's allocation granularity, 64 KiB, which
// is all the alignment the pool asks for.
void* Map(int64_t bytes, int64_t alignment) {
  void* p =
      VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (p != nullptr && reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(alignment) != 0) {
    VirtualFree(p, 0, MEM_RELEASE);
    return nullptr;
  }
  return p;
}

void Unmap(void* p, int64_t) { VirtualFree(p, 0, MEM_RELEASE); }

// Decommitted pages leave the working set and the commit charge; touching
// them faults until they are committed again.
void Purge(void* p, int64_t bytes) { VirtualFree(p, static_cast<SIZE_T>(bytes), MEM_DECOMMIT); }

bool Commit(void* p, int64_t bytes) {
  return VirtualAlloc(p, static_cast<SIZE_T>(bytes), MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

}  // namespace system_pages
