// The storage of the sanitizer builds: every block is the global allocation
// operator's own, so that the sanitizer sees each use after free, double
// free and overflow, and a budget weighs the sanitizer's figure of the bytes
// allocated, where there is one.
#include "storage/storage.h"

#include "storage/sanitizers.h"
#include "storage/storage_variant.h"

#include <cstddef>
#include <new>

namespace {

int64_t heldLimit = INT64_MAX;

int64_t Weighed() {
#ifdef QUORVANE_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return 0;
#endif
}

}  // namespace

namespace storage_internal {

void* TakePlain(int64_t count) {
  if (static_cast<uint64_t>(count) > PTRDIFF_MAX) return nullptr;
  if (heldLimit != INT64_MAX && Weighed() > heldLimit - count) return nullptr;
  return ::operator new(static_cast<std::size_t>(count), std::nothrow);
}

void ReturnPlain(void* p) { ::operator delete(p); }

bool Figures(SAllocStats*) { return false; }

void Bound(int64_t limit) { heldLimit = limit; }

int64_t Held() { return Weighed(); }

int64_t InUse() { return Weighed(); }

}  // namespace storage_internal
