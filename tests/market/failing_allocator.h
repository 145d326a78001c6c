#pragma once

// Replaces the global allocation functions of a test program so that a test
// can make the n-th allocation from now fail, as an exhausted heap would.
// Include it in exactly one source of a test program. The storage comes from
// malloc and goes back to free on every path, so sanitizers see matching
// pairs.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_allocator {

// Allocations still to succeed before one fails; negative: none fails.
inline long allocationsBeforeFailure = -1;

// Called at every allocation while set, before it is made or failed: for
// probes that look at who allocates. It must not allocate with new itself.
inline void (*onAllocation)() = nullptr;

// Makes the allocation after the next `count` ones fail, once.
inline void FailAfter(long count) { allocationsBeforeFailure = count; }

inline void Disarm() { allocationsBeforeFailure = -1; }

inline void* Allocate(std::size_t size) {
  if (onAllocation != nullptr) onAllocation();
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    return nullptr;
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  void* p = failing_allocator::Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return failing_allocator::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return failing_allocator::Allocate(size);
}

// Kept out of line: inlined next to a replaced operator new, the compiler
// would take the free for a mismatch.
namespace failing_allocator {
[[gnu::noinline]] inline void Release(void* p) { std::free(p); }
}  // namespace failing_allocator

void operator delete(void* p) noexcept { failing_allocator::Release(p); }

void operator delete[](void* p) noexcept { failing_allocator::Release(p); }

void operator delete(void* p, std::size_t) noexcept { failing_allocator::Release(p); }

void operator delete[](void* p, std::size_t) noexcept { failing_allocator::Release(p); }

void operator delete(void* p, const std::nothrow_t&) noexcept { failing_allocator::Release(p); }

void operator delete[](void* p, const std::nothrow_t&) noexcept { failing_allocator::Release(p); }
