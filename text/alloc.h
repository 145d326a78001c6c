#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// All storage of the text library comes from here, so that an exhausted heap
// is reported as a null result instead of an exception.
//
// The requests are served by a pool of size classes for one thread (see
// text/block_pool.h), which takes its storage from the global allocation
// operator in regions of pages; sanitizer builds pass every request to the
// global allocation operator, where the sanitizer watches each block.

// Returns `count` bytes of uninitialised storage, or null when `count` < 1 or
// the allocation fails.
void* AllocBytes(int64_t count);

// Releases storage obtained from AllocBytes; null is ignored.
void FreeBytes(void* p);

// The storage's own figures: bytes handed out, and bytes taken from the
// system and not given back. False, and nothing is stored, when requests go
// straight to the global allocation operator (sanitizer builds).
struct SAllocStats {
  int64_t nInUse;
  int64_t nHeld;
};
bool GetAllocStats(SAllocStats* stats);

// For tests only: makes the nth call of AllocBytes from now on fail (1 is the
// next call), once. 0 disarms it.
void SetAllocFailureHook(int32_t nth);

// For tests only: a function that AllocBytes asks before every request; the
// request fails when it answers true. Null removes it, as does
// SetAllocFailureHook, which installs one of its own.
void SetAllocFailureCheck(bool (*check)());

// A base for classes whose heap objects take their storage from AllocBytes
// too: the strings and lists of the text library, the price bars and
// series. The nothrow form of new gives null when AllocBytes does; the plain
// form throws std::bad_alloc.
class CPooled {
 public:
  static void* operator new(std::size_t size) {
    void* p = AllocBytes(static_cast<int64_t>(size));
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocBytes(static_cast<int64_t>(size));
  }
  static void operator delete(void* p) noexcept { FreeBytes(p); }
  static void operator delete(void* p, const std::nothrow_t&) noexcept { FreeBytes(p); }
};

// An allocator for standard containers over AllocBytes; it throws
// std::bad_alloc when AllocBytes has no storage.
template <typename T>
class CPoolAllocator {
 public:
  using value_type = T;
  CPoolAllocator() = default;
  template <typename U>
  CPoolAllocator(const CPoolAllocator<U>&) {}

  T* allocate(std::size_t count) {
    void* p = count <= PTRDIFF_MAX / sizeof(T) ? AllocBytes(static_cast<int64_t>(count * sizeof(T)))
                                               : nullptr;
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { FreeBytes(p); }

  template <typename U>
  bool operator==(const CPoolAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const CPoolAllocator<U>&) const { return false; }
};
