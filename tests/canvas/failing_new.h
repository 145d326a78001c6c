#pragma once

// Replaces the global allocation functions of a test program so that a test
// can make the n-th allocation from now fail, as an exhausted heap would:
// for the canvas and our layer, which allocate with new. (The text library,
// the price data and the chart take their storage through AllocBytes; their
// tests fail it there, with tests/support/failing_allocator.h.) Include it in
// exactly one source of a test program. The storage comes from malloc and
// goes back to free on every path, so sanitizers see matching pairs.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_new {

// Allocations still to succeed before one fails; negative: none fails.
inline long allocationsBeforeFailure = -1;

// Makes the allocation after the next `count` ones fail, once.
inline void FailAfter(long count) { allocationsBeforeFailure = count; }

inline void Disarm() { allocationsBeforeFailure = -1; }

inline void* Allocate(std::size_t size) {
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    return nullptr;
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace failing_new

void* operator new(std::size_t size) {
  void* p = failing_new::Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return failing_new::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return failing_new::Allocate(size);
}

// Kept out of line: inlined next to a replaced operator new, the compiler
// would take the free for a mismatch.
namespace failing_new {
[[gnu::noinline]] inline void Release(void* p) { std::free(p); }
}  // namespace failing_new

void operator delete(void* p) noexcept { failing_new::Release(p); }

void operator delete[](void* p) noexcept { failing_new::Release(p); }

void operator delete(void* p, std::size_t) noexcept { failing_new::Release(p); }

void operator delete[](void* p, std::size_t) noexcept { failing_new::Release(p); }

void operator delete(void* p, const std::nothrow_t&) noexcept { failing_new::Release(p); }

void operator delete[](void* p, const std::nothrow_t&) noexcept { failing_new::Release(p); }
