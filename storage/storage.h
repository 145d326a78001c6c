#pragma once

#include "storage/block_pool.h"

#include <cstddef>
#include <cstdint>
#include <new>

// Storage for the program's many small objects, for one thread: the text
// library's strings and lists, the price bars and series. An exhausted heap
// is reported as a null result instead of an exception.
//
// The requests are served by a pool of size classes (storage/block_pool.h),
// which takes its storage from the system in regions of pages; sanitizer
// builds pass every request to the global allocation operator, where the
// sanitizer watches each block.

namespace storage_internal {

// The failure hooks' check, asked before every request while set.
extern bool (*failureCheck)();
#ifdef QUORVANE_PLAIN_STORAGE
void* TakePlain(int64_t count);
void ReturnPlain(void* p);
#else
extern CBlockPool pool;
#endif

}  // namespace storage_internal

// Returns `count` bytes of uninitialised storage, or null when `count` < 1 or
// the storage cannot be obtained. Inline, since a read of a price file makes
// tens of millions of requests, and most take a block of a slab and no more.
inline void* TakeStorage(int64_t count) {
  if (count < 1) return nullptr;
  if (storage_internal::failureCheck != nullptr && storage_internal::failureCheck()) {
    return nullptr;
  }
#ifdef QUORVANE_PLAIN_STORAGE
  return storage_internal::TakePlain(count);
#else
  return storage_internal::pool.Allocate(count);
#endif
}

// Gives back storage obtained from TakeStorage; null is ignored.
inline void ReturnStorage(void* p) {
#ifdef QUORVANE_PLAIN_STORAGE
  storage_internal::ReturnPlain(p);
#else
  storage_internal::pool.Free(p);
#endif
}

// The storage's own figures: bytes handed out, and bytes taken from the
// system and not given back. False, and nothing is stored, when requests go
// straight to the global allocation operator (sanitizer builds).
struct SAllocStats {
  int64_t nInUse;
  int64_t nHeld;
};
bool GetAllocStats(SAllocStats* stats);

// For tests only: a function that TakeStorage asks before every request; the
// request fails when it answers true, as for an exhausted heap. Null
// removes it. (tests/support/failing_allocator.h builds a test's failures
// on it.)
void SetAllocFailureCheck(bool (*check)());

// A budget for a piece of work that may need more memory than the machine
// has, such as reading a file: while one exists, the storage refuses a
// request (null, as for an exhausted heap) before it would hold more, beyond
// what it held when the budget was made, than three quarters of the memory
// available then (AvailableMemory, storage/available_memory.h). Budgets
// nest; the inner one never allows more than the outer.
class CStorageBudget {
 public:
  CStorageBudget();
  ~CStorageBudget();
  CStorageBudget(const CStorageBudget&) = delete;
  CStorageBudget& operator=(const CStorageBudget&) = delete;

  // Whether `bytes` more in use would stay within the budget: for work that
  // knows early how much it will need at the least.
  bool Allows(int64_t bytes) const;

 private:
  int64_t m_nOuterLimit;
};

// The class allocation functions of an object whose heap storage comes from
// TakeStorage, for the body of a class. The nothrow form of new gives null
// when TakeStorage does; the plain form throws std::bad_alloc. A macro, so
// that a class that must have no base class takes them as well.
#define QUORVANE_POOLED_OPERATORS                                               \
  static void* operator new(std::size_t size) {                                 \
    void* p = TakeStorage(static_cast<int64_t>(size));                          \
    if (p == nullptr) throw std::bad_alloc();                                   \
    return p;                                                                   \
  }                                                                             \
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { \
    return TakeStorage(static_cast<int64_t>(size));                             \
  }                                                                             \
  static void operator delete(void* p) noexcept { ReturnStorage(p); }           \
  static void operator delete(void* p, const std::nothrow_t&) noexcept { ReturnStorage(p); }

// A base for classes that have bases already, such as the strings and lists
// of the text library.
class CPooled {
 public:
  QUORVANE_POOLED_OPERATORS
};

// An allocator for standard containers over TakeStorage; it throws
// std::bad_alloc when TakeStorage has no storage.
template <typename T>
class CPoolAllocator {
 public:
  using value_type = T;
  CPoolAllocator() = default;
  template <typename U>
  CPoolAllocator(const CPoolAllocator<U>&) {}

  T* allocate(std::size_t count) {
    void* p = count <= PTRDIFF_MAX / sizeof(T)
                  ? TakeStorage(static_cast<int64_t>(count * sizeof(T)))
                  : nullptr;
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { ReturnStorage(p); }

  template <typename U>
  bool operator==(const CPoolAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const CPoolAllocator<U>&) const {
    return false;
  }
};
